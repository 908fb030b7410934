#pragma once
// The shopping list: one row per item name with its type, quantity, unit,
// unit cost and cost, and the estimated total. It lives only while the
// program runs; the shopping-list window shows it.
#include "services/DrawTarget.h"
#include "common/ItemModels.h"
#include "common/TextRules.h"

#include <QString>
#include <optional>
#include <vector>

namespace qv {

// A row holds its numbers; the list makes their texts only to show, print
// or write them, and never reads a text back to compute.
struct ShopRow {
    QString type;     // category name, set when the row is made
    QString item;     // identifies the row (exact comparison)
    double quantity = 0;
    QString units;
    // None when none was given; a cost worked out in another unit than it was
    // given in shows kConvertedCostDigits.
    std::optional<UnitCost> unitCost;

    // Quantity times unit cost, in whole cents as the row shows it; none
    // without a unit cost.
    std::optional<double> cost() const;
    QString quantityText() const;
    QString unitCostText() const;
    QString costText() const;
};

class ShoppingList : public RowModel {
    Q_OBJECT
public:
    enum Column { colType = 0, colItem, colQuantity, colUnits, colUnitCost, colTotal };

    int rowCount() const override { return static_cast<int>(rows_.size()); }
    int columnCount() const override { return 6; }
    QString cellText(int row, int col) const override;
    QString headerText(int col) const override;
    CellLook cellLook(int row, int col) const override;

    const ShopRow& row(int r) const { return rows_.at(static_cast<size_t>(r)); }
    const std::vector<ShopRow>& rows() const { return rows_; }

    // Adds or updates the row of `name` and recomputes the total. An addition
    // in another unit is summed by addAcrossUnits (in the smaller of the two
    // units: 50 g and 0.025 Kg are 75 g), and the unit cost follows into the
    // sum's unit. An addition in a unit the row's quantity does not convert
    // into (a teaspoon and grams, a piece and ounces) leaves the row as it
    // is: the text then says so (notConvertedText); empty when the row took
    // it. A unit cost of none (an empty cell) keeps the row's own.
    QString addItem(int cat, const QString& name, double qty, bool addToExisting, const QString& units,
                    std::optional<UnitCost> unitCost);
    // A row's quantity in `units`: converted where both are weights or both
    // volumes, as it is in the same unit, 0 for an empty row; none where the
    // units do not convert, so the row takes no addition in `units` as a
    // quantity of the same thing.
    static std::optional<double> quantityIn(const ShopRow& row, const QString& units);
    // "Irish Moss is listed in Tsp, which does not convert into g".
    static QString notConvertedText(const ShopRow& row, const QString& units);
    // The row of `name` (exact comparison), -1 when the list has none.
    int findRow(const QString& name) const;
    // What addItem does to a row: the quantity (added to the row's own when
    // addToExisting), units, unit cost and cost. For a copy of the rows that
    // an import fills before the list takes them. The same refusal as addItem.
    static QString applyAddition(ShopRow& row, double qty, bool addToExisting, const QString& units,
                                 std::optional<UnitCost> unitCost);
    // A new row of `name` under the category `cat`, as addItem makes one.
    static ShopRow newRow(int cat, const QString& name);
    // Takes rows filled from a copy of the list's (the rows it had first, in
    // their order, then the new ones): a sorted list puts the new ones in
    // their place, as addItem does; one total is worked out at the end.
    void replaceRows(std::vector<ShopRow> rows);
    // Sums the rows' costs as they show them.
    double calcTotalCost();
    double total() const { return total_; }
    QString totalText() const;

    void removeRow(int r);
    void clear();
    // Sorted by type; rows added while sorted take their place in the order.
    void sortByType(bool ascending);
    void sortOff() { sorted_ = false; }
    bool isSorted() const { return sorted_; }
    bool sortAscending() const { return ascending_; }

    // Printing: quantities rounded up to whole units when set.
    bool roundOnPrint = false;

    // The list ends with the program: it holds rows that changed since it
    // was last exported or printed.
    bool needsKeeping() const { return !rows_.empty() && !kept_; }
    // Exported or printed as it stands.
    void markKept() { kept_ = true; }

private:
    int findShopItem(int cat, const QString& name);
    void sortRows();
    std::vector<ShopRow> rows_;
    double total_ = 0;
    bool sorted_ = false;
    bool ascending_ = true;
    bool kept_ = true;
};

// The program's shopping list.
ShoppingList& shoppingList();

// Report 7 over the program's shopping list.
void printShoppingListReport(DrawTarget& target, double& scale);

} // namespace qv
