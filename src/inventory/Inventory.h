#pragma once
// The inventory module: the tables filled once at start-up (category names,
// report columns, import field tables), the loading of the five lists, the
// report options, and the look-ups other windows make in the lists.
#include "inventory/InventoryModel.h"
#include "common/StateReset.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace qv {

// ---- tables (filled by initInventoryTables) ----
inline QStringList invCategoryNames;
inline std::array<int, kInvCategoryCount> invReportColumnCount{};
inline std::array<int, kInvCategoryCount> invCommentColumn{};
inline std::array<double, 9> invReportHeadingShift{};                        // report column 1..8
inline std::array<std::array<double, 9>, kInvCategoryCount> invReportColumnX{}; // category, column 1..8
inline std::array<int, kInvCategoryCount> invImportFieldCount{};
inline std::array<std::array<QString, 12>, kInvCategoryCount> invImportFieldNames{}; // field 0..11
inline std::array<std::array<int, 12>, kInvCategoryCount> invImportFieldFormats{};   // field 1..11
inline std::array<int, 4> invOldFieldCount{};
inline std::array<std::array<QString, 9>, 4> invOldFieldNames{}; // field 1..8
inline std::array<std::array<int, 9>, 4> invOldFieldFormats{};

// Sub-item index of the "Reorder Qty" column of each list.
inline constexpr std::array<int, kInvCategoryCount> reorderQtyColumn = {10, 8, 7, 9, 7};

// ---- the inventory's mutable state besides its lists ----
struct InventoryState {
    // Report options ("Inventory" section).
    std::array<int, kInvCategoryCount> invPrintCategories = {1, 1, 1, 1, 1};
    int invPrintNonZeroOnly = 0;
    int invPrintNewPage = 0;
    int invPrintComments = 0;
    // Whether the category has edits not yet written to its file. The inventory
    // window keeps it for its current tab; an import and Check Inventory set it too.
    bool dataChanged = false;
    // A Restore Inventory committed by its journal whose files could not all
    // be put in place: the next start finishes it. Until then no list is
    // written over the files the journal guards.
    bool restorePending = false;

    void reset() { *this = InventoryState{}; }
};
inline InventoryState inventoryState;

inline std::array<int, kInvCategoryCount>& invPrintCategories = inventoryState.invPrintCategories;
inline int& invPrintNonZeroOnly = inventoryState.invPrintNonZeroOnly;
inline int& invPrintNewPage = inventoryState.invPrintNewPage;
inline int& invPrintComments = inventoryState.invPrintComments;
void loadInvReportOptions();
void saveInvReportOptions();

// Fills the tables and loads the five inventory lists (once per run).
// Returns 0; the loaders report their own failures.
int initInventoryTables();
// Reports 1 (with its file form) and 7, from the inventory lists.
void registerInventoryReports();

// The preferred units of a new installation: metric or not. Runs each time the
// inventory is loaded, before the files are read (and so before the stored
// preferences replace them at start-up).
void setDefaultUnits();

// Loads the five lists from their files unless that was done in this run.
void ensureInventoryLoaded();
bool inventoryLoaded();
// Empties the lists and reads the five files again (after a restore).
void reloadInventory();
// Forgets the loaded state (tests).
void resetInventoryForTests();
inline const StateReset inventoryReset{[] {
    resetInventoryForTests();
    inventoryState.reset();
}};

inline bool& dataChanged = inventoryState.dataChanged;
inline bool& inventoryRestorePending = inventoryState.restorePending;

// ---- look-ups (first item whose text equals the name, both lower-cased) ----

// Quantity on hand in the recipe's unit (an index into the category's unit
// list), converted where both units are weights or both volumes; none when
// the item is kept in a unit that does not convert into the recipe's. cost
// takes the item's unit cost, per the item's own unit, when that is above 0.
// 0 when not found.
std::optional<double> findInInventory(int category, const QString& itemName, int recipeUnit, double& cost);
// The name of the unit an item is kept in.
QString invItemUnitName(int category, int row);
// Sets the quantity on hand ("0.0#", no padding). Does not mark the list changed.
void changeInventoryQty(int category, const QString& itemName, double quantity);
// By name, else the first item whose Mash column is mashText and whose colour
// lies in [colorLow, colorHigh]. -1 when none.
int findInvItem(int category, const QString& itemName, double colorLow, double colorHigh, const QString& mashText);

// The unit index of an item's Units text in its category's list.
int invItemUnitIndex(int category, int row);

} // namespace qv
