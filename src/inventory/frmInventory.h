#pragma once
// The "Quintavelo Inventory" window: one tab per category, each with the
// category's list and an edit panel below it. The lists show the program's
// inventory (InventoryModel); every edit in the panel is written into the
// current item at once, and a changed category is written to its file when
// the user leaves its tab or closes the window. Closing only hides it.
// A command that copies the data files while the window holds changes not
// yet written (Backup All, Restore All) asks about them first.
#include "services/FindOwner.h"
#include "kit/UiForm.h"

#include <QMainWindow>
#include <optional>
#include <QMap>
#include <array>
#include <set>
#include <cstdint>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolBar;
class QTreeView;

namespace qv {

class QtInventoryListModel;

class frmInventory : public QMainWindow, public FindOwner, public UnsavedWork {
    Q_OBJECT
    template <class T>
    friend T* formInstance();

public:
    static frmInventory* instance();
    ~frmInventory() override;

    // The comment handed to and from the inventory comments window.
    QString itemComment;

    // ---- what other windows do with the window ----
    // Shows the window modeless; from the recipe window or the malt
    // formulator it shows the hint and enables "Add To Recipe".
    void showForAdding();
    // From the recipe list: hint hidden, "Add To Recipe" left as it is.
    void showFromRecipeList();
    // Shown as it is (main window).
    void showWindow();
    // The recipe window closing: hint hidden, "Add To Recipe" disabled.
    void switchOffAddToRecipe();
    bool addToRecipeEnabled() const;

    // ---- public procedures ----
    void lvInventory_Click(int index);
    void tbsOptions_Click();
    // Makes tab category + 1 the selected tab (runs tbsOptions_Click).
    void selectTab(int category);

    // ---- handlers ----
    void lvInventory_ColumnClick(int index, int column);
    void lvInventory_DblClick(int index);
    void mnuToolsSortBy_Click(int index);
    void mnuEditAddNew_Click();
    void mnuEditDelete_Click();
    void mnuEditAddRecipe_Click();
    void mnuFilePrint_Click(int index);
    void mnuFilePrintOptions_Click();
    void mnuFilePageSetup_Click();
    void mnuFileClose_Click();
    void mnuFileBackup_Click();
    void mnuFileRestore_Click();
    void mnuFileExport_Click();
    void mnuFileImport_Click(int index);
    void mnuToolsFind_Click();
    void mnuToolsShoppingListDisplay_Click();
    void mnuToolsShoppingListAdd_Click();
    void menuToolsShoppingListScan_Click();
    void tbToolBar_ButtonClick(const QString& key);

    // Edit panel, per category (cat) and field index.
    void txtItem_Change(int cat, int index);
    // A number field's box passed its number (no value for an empty box).
    void txtItem_NumberChange(int cat, int index, std::optional<double> value);
    void txtItem_GotFocus(int cat, int index);
    void txtItem_LostFocus(int cat, int index);
    void cboUnits_Click(int cat);
    void chkMash_Click();
    void cboYeastType_Click();
    void cmdComments_Click(int index);
    void cmdDelta_Click(int cat);

    // ---- state ----
    bool itemLoaded() const { return itemLoaded_; }
    // The list's selected row (-1 when none).
    int selectedRow(int category) const;
    void selectRow(int category, int row);

    // ---- controls ----
    QTabWidget* tbsOptions = nullptr;
    std::array<QTreeView*, 5> lvInventory{};
    QLabel* lblClick = nullptr;
    QToolBar* tbToolBar = nullptr;
    QMap<QString, QAction*> toolButtons;

    std::vector<QLineEdit*> txtMaltItem, txtHopsItem, txtOtherItem, txtYeastItem, txtSupplyItem;
    std::array<std::vector<QLineEdit*>*, 5> txtFields{};
    std::array<std::vector<QLabel*>, 5> lblFields{};
    std::array<QComboBox*, 5> cboUnits{};
    QCheckBox* chkMash = nullptr;
    QComboBox* cboYeastType = nullptr;
    QLabel* lblYeastType = nullptr;
    std::array<QPushButton*, 5> cmdDelta{};
    std::array<QPushButton*, 5> cmdComments{};

    QAction *mnuFileBackup = nullptr, *mnuFileRestore = nullptr, *mnuFileExport = nullptr,
            *mnuFilePageSetup = nullptr, *mnuFilePrintOptions = nullptr, *mnuFileClose = nullptr;
    std::array<QAction*, 2> mnuFileImport{};
    std::array<QAction*, 2> mnuFilePrint{};
    QAction *mnuEditAddNew = nullptr, *mnuEditDelete = nullptr, *mnuEditAddRecipe = nullptr;
    QAction *mnuToolsFind = nullptr, *mnuToolsShoppingListDisplay = nullptr, *mnuToolsShoppingListAdd = nullptr,
            *menuToolsShoppingListScan = nullptr;
    std::array<QAction*, 2> mnuToolsSortBy{};
    QAction *mnuHelpContents = nullptr, *mnuHelpIndex = nullptr, *mnuHelpSearch = nullptr;

    // ---- changes not yet written ----
    bool hasUnsavedWork() const override;
    MsgAnswer askToSaveWork() override;
    // Yes writes them; No reads the lists back from their files.
    bool settleUnsavedWork(MsgAnswer answer) override;
    bool savedAtItsClose() const override { return true; }

    // ---- Find ----
    int findItemCount(int list) const override;
    QString findItemText(int list, int item) const override;
    void findShowList(int list) override;
    void findSelectItem(int list, int item) override;
    void findItemClick(int list) override;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmInventory();
    void buildMenus();
    void buildToolBar();
    void buildTab(int cat);
    void loadUnitLists();
    void enableItemFields(bool enable, int focusIndex);
    // A field's text rewritten as leaving it does (Change writes it into the row).
    void rewriteField(int cat, int index);
    // The field the cursor is in takes its value as leaving it would, while
    // its item is still the panel's: every command that lets go of the item
    // or writes the list (a new item, another row or tab, a save, closing)
    // works on what the panel shows, wherever the cursor was left.
    void finishFieldEdit();
    void showItemDetails();
    // The inventory changed: the panel's item shows what the list now holds,
    // whichever window changed it, and follows its row when rows come or go.
    void itemChanged(int category, int row, int subItem);
    void itemInserted(int category, int row);
    void itemRemoved(int category, int row);
    void listReset(int category);
    // Lets go of the panel's item, whose row no longer holds it.
    void loseItem();
    void addNewItem();
    void setAddToRecipe(bool enabled);
    // Writes the current category when it has changes, and any whose write failed before.
    void saveCurrentCategory();
    int currentCategory() const { return currentInvCategory_ - 1; }
    // The item column's width the user left, in pixels (the default when none).
    int storedItemColumnWidth(int category) const;
    // Sizes a list's item column as stored and fits its columns to its texts, once.
    void fitColumns(int category);
    // Widens a shown list's columns for a row that came or changed (-1: the whole list anew).
    void fitChangedRows(int category, int row);

    std::array<QtInventoryListModel*, 5> models_{};
    std::set<int> unsaved_; // categories whose last write failed
    std::array<int, 5> sortColumn_{};
    std::array<bool, 5> sortAscending_{};
    std::array<bool, 5> columnsFitted_{};
    int currentInvCategory_ = 1;
    int currentCat_ = 0;
    int currentRow_ = -1;
    bool itemLoaded_ = false;
    // The window itself is changing the inventory: its panel holds the change.
    bool changingInventory_ = false;
    FormLife life_;
};

} // namespace qv
