#pragma once
// Check Inventory: the ingredients of the current recipe against the stock.
// Each row holds what the recipe needs, what is on hand and either what will
// be left or what is missing; from here the stock is reduced by the recipe
// and the shortfalls go to the shopping list.
#include "common/ItemModels.h"
#include "common/TextRules.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace qv {

// A row holds its quantities as numbers; their texts are made to show them.
struct CheckRow {
    QString type;
    QString item;
    double needed = 0;
    QString units;
    double onHand = 0;            // in the row's unit; in stockUnits when not comparable
    std::optional<double> left;   // when the stock covers the need
    std::optional<double> toShop; // when it does not: the shortfall
    UnitCost cost; // unit cost for the shopping list, per the row's unit
    int category = 0;
    int unitIndex = 0;
    // The stock is kept in a unit the need's does not convert into: onHand
    // shows it in its own unit, and neither update touches the row's item.
    bool comparable = true;
    QString stockUnits; // the unit the stock is kept in, when not comparable
};

// What the shopping-list update did.
struct CheckShopUpdate {
    int added = 0;
    // Shortfalls not added, each with the reason.
    QStringList notAdded;
};

class InvCheckList : public RowModel {
    Q_OBJECT
public:
    int rowCount() const override { return static_cast<int>(rows_.size()); }
    int columnCount() const override { return 7; }
    QString cellText(int row, int col) const override;
    QString headerText(int col) const override;
    CellLook cellLook(int row, int col) const override;
    const CheckRow& row(int r) const { return rows_.at(static_cast<size_t>(r)); }

    // Adds an ingredient of the recipe: the quantity in the recipe row's unit
    // (unitIndex, in its kind's unit list) and its unit cost per that unit.
    // An ingredient met again is one need with the earlier where the units
    // convert, summed as the shopping list sums (addAcrossUnits: in the
    // smaller unit), else a row of its own.
    void addItem(int cat, const QString& name, double qty, int unitIndex, UnitCost unitCost);
    // Sets the stock of every covered row to what is left and writes each
    // changed category. Returns the categories written.
    std::vector<int> updateInventory();
    // Sends every shortfall to the shopping list, except to an entry the list
    // keeps in a unit the shortfall's does not convert into.
    CheckShopUpdate updateShoppingList();
    // Names the rows whose units do not convert and why; empty when none.
    QString notComparableText() const;
    void clear();

private:
    std::vector<CheckRow> rows_;
};

} // namespace qv
