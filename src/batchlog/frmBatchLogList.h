#pragma once
// The "Batch Log List" window: a view of the batch log document's list of a
// recipe's logs, and the door to them (open, add, delete) and to the blank
// Brewing Day Form.
#include "kit/UiForm.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;

namespace qv {

class DrawTarget;
class RecipeDocument;

class frmBatchLogList : public QWidget {
    Q_OBJECT
    template <class T>
    friend T* formInstance();

public:
    static frmBatchLogList* instance();
    static frmBatchLogList* loaded();
    ~frmBatchLogList() override;
    // Lets the print preview draw report 8 through the loaded list.
    static void registerReport();

    // The recipe window's batch-log command: the recipe's logs under its title, shown.
    static void showForRecipe(const RecipeDocument& recipe, const QString& recipeTitle);
    QString title() const;

    // Report 8.
    void printBrewingDayForm(DrawTarget& target, double& scale);

    // ---- handlers ----
    void lvBatch_Click();
    void lvBatch_DblClick();
    void cmdAddNew_Click();
    void cmdDelete_Click();
    void cmdBrewForm_Click();
    void cmdClose_Click();
    void cmdHelp_Click();

    // The list's selected row (-1 for none); tests select through it.
    int selectedRow() const;
    void selectRow(int row);

    QLabel* lblTitle = nullptr;
    QPushButton* cmdBrewForm = nullptr;
    QTableView* lvBatch = nullptr;
    QPushButton* cmdAddNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdHelp = nullptr;

private:
    frmBatchLogList();
    // Before another log replaces the editor's: false when the user cancels
    // or the unsaved log could not be saved.
    bool editorMayChange();
    void showEditor();
    FormLife life_;
};

} // namespace qv
