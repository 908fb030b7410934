#pragma once
// The "Beer Styles" window: every style in a list on the left, the selected
// style's details on the right, and the commands of the style database.
// Loaded hidden at start-up; closing only hides it. The list shows the
// store's list (BeerStyles::db.list), which holds the comments.
#include "services/FindOwner.h"
#include "kit/UiForm.h"

#include <QMainWindow>
#include <QStringList>
#include <QMap>
#include <array>
#include <cstdint>

class QAction;
class QLabel;
class QPlainTextEdit;
class QToolBar;
class QTableView;

namespace qv {

class DrawTarget;
class StyleListModel;

class frmBeerStyles : public QMainWindow, public FindOwner {
    Q_OBJECT
    template <class T>
    friend T* formInstance();

public:
    static frmBeerStyles* instance();
    ~frmBeerStyles() override;

    // The source chosen for an import of the older format, -1 when none.
    int16_t importStyleSource = -1;
    void lvBeerStyles_Click();
    // Marks a wrong field name in the import's status log (the lines go to `log`).
    static void LogHighlight(QStringList& log, int16_t fieldIndex, const QStringList& fields, int16_t lastIndex,
                             const QString& expected);
    // Report 5: the style list as shown, on the printer or a preview page.
    static void printBeerStyles(DrawTarget& target, double zoom);
    void showStyle(const QString& name);

    // Shows the store's list again (after the store changed it).
    void refreshList();
    // The list as shown: row texts per column and the selected row.
    int listCount() const;
    QString listText(int row, int column) const;
    int selectedRow() const;
    void selectRow(int row);
    // The detail panel's value label i (0..9) and the comment box.
    QString detailValue(int i) const;
    QString detailComment() const;
    bool editCommandsEnabled() const;
    bool setRecipeEnabled() const;
    void setSetRecipeEnabled(bool on);
    int checkedSortItem() const { return checkedSortItem_; }

    // ---- handlers ----
    void lvBeerStyles_DblClick();
    void lvBeerStyles_ColumnClick(int column);
    void mnuToolsSortBy_Click(int index);
    void tbToolBar_ButtonClick(const QString& key);
    void mnuToolsFind_Click();
    void mnuFileClose_Click();
    void mnuFilePrint_Click(int index);
    void mnuFilePageSetup_Click();
    void mnuToolsStats_Click();
    void mnuEditEdit_Click();
    void mnuEditAddNew_Click();
    void mnuEditDelete_Click();
    void mnuEditCategories_Click();
    void mnuFileExport_Click();
    void mnuFileImportData_Click(int index);
    void mnuToolsCreate_Click();
    void mnuToolsSetRecipe_Click();

    // ---- FindOwner ----
    int findItemCount(int list) const override;
    QString findItemText(int list, int item) const override;
    QString findItemTag(int list, int item) const override;
    void findSelectItem(int list, int item) override;
    void findItemClick(int list) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    frmBeerStyles();
    void buildMenus();
    void buildToolBar();
    void buildControls();
    void Form_Load();
    void showStyleDetails();
    void enableStyleCommands(bool enabled);
    // Opens the style editor for a position (-1 adding) and waits.
    void runStyleEditor(int position);

    QTableView* lvBeerStyles = nullptr;
    StyleListModel* listModel_ = nullptr;
    std::array<QLabel*, 11> lblLabels{};
    std::array<QLabel*, 10> lblValues{};
    QPlainTextEdit* txtDetails = nullptr;
    QToolBar* tbToolBar = nullptr;
    QMap<QString, QAction*> toolButtons;

    QAction* mnuFileExport = nullptr;
    std::array<QAction*, 2> mnuFileImportData{};
    QAction* mnuFilePageSetup = nullptr;
    std::array<QAction*, 2> mnuFilePrint{};
    QAction* mnuFileClose = nullptr;
    QAction* mnuEditAddNew = nullptr;
    QAction* mnuEditDelete = nullptr;
    QAction* mnuEditEdit = nullptr;
    QAction* mnuEditCategories = nullptr;
    QAction* mnuToolsStats = nullptr;
    QAction* mnuToolsFind = nullptr;
    std::array<QAction*, 2> mnuToolsSortBy{};
    QAction* mnuToolsCreate = nullptr;
    QAction* mnuToolsSetRecipe = nullptr;

    int16_t checkedSortItem_ = -1;
    bool filling_ = false;
    FormLife life_;
};

} // namespace qv
