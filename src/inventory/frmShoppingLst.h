#pragma once
// The "Shopping List" window: shows the program's shopping list with its
// estimated total; edits, deletes and clears rows, sorts by type, prints it
// and exchanges it as a comma-separated file. Closing only hides it.
#include "common/TextRules.h"
#include "kit/UiForm.h"

#include <QMainWindow>
#include <QMap>
#include <array>
#include <cstdint>

class QAction;
class QCheckBox;
class QLabel;
class QTableView;
class QToolBar;

namespace qv {

class frmShoppingLst : public QMainWindow, public UnsavedWork {
    Q_OBJECT
    template <class T>
    friend T* formInstance();

public:
    static frmShoppingLst* instance();
    ~frmShoppingLst() override;

    // Adds or updates the row of `name`; see ShoppingList::addItem (what it
    // returns: why the row took no addition, else empty).
    QString addItem(int16_t cat, const QString& name, double qty, bool addToExisting, const QString& units,
                    UnitCost unitCost);
    // Recomputes the estimated total and the commands' states.
    void calcTotalCost();
    void showWindow();

    int selectedRow() const;
    void selectRow(int row);

    void mnuEditItem_Click();
    void mnuEditDelete_Click();
    void mnuEditClear_Click();
    void mnuFilePrint_Click(int index);
    void mnuFilePageSetup_Click();
    void mnuFileExport_Click();
    void mnuFileImport_Click(int index);
    void lvShopList_Click();
    void lvShopList_ColumnClick(int column);
    void tbToolBar_ButtonClick(const QString& key);

    // Quitting: the list lives only while the program runs, so a list neither
    // exported nor printed is asked about as unsaved work (Export..., Discard,
    // Cancel).
    bool hasUnsavedWork() const override;
    MsgAnswer askToSaveWork() override;
    bool settleUnsavedWork(MsgAnswer answer) override;
    bool keptInDataFiles() const override { return false; }

    QTableView* lvShopList = nullptr;
    QLabel* lblTotal = nullptr;
    QLabel* lblTotalCost = nullptr;
    QCheckBox* chkRounding = nullptr;
    QToolBar* tbToolBar = nullptr;
    QMap<QString, QAction*> toolButtons;
    QAction *mnuFileExport = nullptr, *mnuFilePageSetup = nullptr, *mnuFileClose = nullptr;
    std::array<QAction*, 2> mnuFileImport{};
    std::array<QAction*, 2> mnuFilePrint{};
    QAction *mnuEditItem = nullptr, *mnuEditDelete = nullptr, *mnuEditClear = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    frmShoppingLst();
    void enableListCommands(bool enable);
    // Exports the list to a file the user chooses; true once it is written.
    bool exportList();
    FormLife life_;
};

} // namespace qv
