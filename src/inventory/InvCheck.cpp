#include "inventory/InvCheck.h"

#include "common/TextRules.h"
#include "inventory/Inventory.h"
#include "inventory/InventoryFiles.h"
#include "inventory/ShoppingList.h"
#include "preferences/Measures.h"

#include <set>

namespace qv {

namespace {
const QStringList& unitsOf(int cat)
{
    if (cat == invYeast) return yeastUnits;
    if (cat == invMalt || cat == invHops) return weightUnits;
    return otherUnits;
}
} // namespace

QString InvCheckList::cellText(int row, int col) const
{
    if (row < 0 || row >= rowCount()) return {};
    const CheckRow& r = rows_[static_cast<size_t>(row)];
    auto quantity = [&r](const std::optional<double>& q) {
        if (!r.comparable) return QStringLiteral("Not comparable");
        return q ? shownQuantity(*q) : QString();
    };
    switch (col) {
    case 0: return r.type;
    case 1: return r.item;
    case 2: return shownQuantity(r.needed);
    case 3: return r.units;
    case 4: return r.comparable ? shownQuantity(r.onHand) : shownQuantity(r.onHand) + QLatin1Char(' ') + r.stockUnits;
    case 5: return quantity(r.left);
    case 6: return quantity(r.toShop);
    default: return {};
    }
}

QString InvCheckList::headerText(int col) const
{
    static const char* const captions[] = {"Type", "Item", "Qty Needed", "Units", "Qty on Hand", "Qty Left", "To Shopping List"};
    return (col >= 0 && col < 7) ? QLatin1String(captions[col]) : QString();
}

CellLook InvCheckList::cellLook(int, int col) const
{
    CellLook look;
    look.align = (col == 2 || col >= 4) ? CellLook::Align::Right : CellLook::Align::Left;
    return look;
}

void InvCheckList::addItem(int cat, const QString& name, double qty, int unitIndex, UnitCost unitCost)
{
    const QString type = invCategoryNameList().value(cat);
    const QStringList& units = unitsOf(cat);
    const QString unitName = units.value(checkedIndex(units, unitIndex, 0));
    // 1 Kg and 1 Lbs of a malt are 3.2 Lbs of it, whichever comes first, as
    // on the shopping list; a teaspoon and a piece of the same thing are two needs.
    int at = -1;
    UnitSum sum{qty, unitName};
    for (size_t i = 0; i < rows_.size() && at < 0; ++i) {
        if (rows_[i].type != type || rows_[i].item != name) continue;
        if (const std::optional<UnitSum> s = addAcrossUnits(rows_[i].needed, rows_[i].units, qty, unitName)) {
            at = static_cast<int>(i);
            sum = *s;
        }
    }
    if (at < 0) {
        CheckRow r;
        r.type = type;
        r.item = name;
        r.category = cat;
        rows_.push_back(r);
        at = rowCount() - 1;
        Q_EMIT rowInserted(at);
    }
    CheckRow& r = rows_[static_cast<size_t>(at)];
    // The need is kept whole: what the row shows is made from it.
    r.needed = sum.quantity;
    const double needed = r.needed;
    r.units = sum.units;
    r.unitIndex = findUnitIndex(units, static_cast<int>(units.size()) - 1, sum.units, checkedIndex(units, unitIndex, 0));

    double stockCost = 0;
    const std::optional<double> onHand = findInInventory(cat, name, r.unitIndex, stockCost);
    const int stockRow = inventory().findByName(cat, name);
    r.cost = costPerUnit(unitCost, unitName, r.units);
    r.left.reset();
    r.toShop.reset();
    if (!onHand) {
        r.comparable = false;
        r.stockUnits = invItemUnitName(cat, stockRow);
        r.onHand = inventory().number(cat, stockRow, QStringLiteral("Qty"));
        Q_EMIT rowChanged(at);
        return;
    }
    r.comparable = true;
    r.stockUnits.clear();
    // The stock's cost is per the item's unit: brought to the row's unit.
    if (stockCost > 0) {
        const UnitCost stock{stockCost, invCostDigits(cat)};
        r.cost = stockRow >= 0 && cat != invSupplies ? costPerUnit(stock, invItemUnitName(cat, stockRow), r.units) : stock;
    }
    r.onHand = *onHand;
    if (needed - *onHand <= 0)
        r.left = *onHand - needed;
    else
        r.toShop = needed - *onHand;
    Q_EMIT rowChanged(at);
}

std::vector<int> InvCheckList::updateInventory()
{
    std::set<int> changed;
    for (size_t i = 0; i < rows_.size(); ++i) {
        CheckRow& r = rows_[i];
        if (!r.comparable || !r.left || r.category < invMalt || r.category > invYeast) continue;
        double stock = *r.left;
        // What is left goes back in the unit the item is kept in.
        const int row = inventory().findByName(r.category, r.item);
        if (row >= 0) {
            const std::optional<double> kept = convertUnitQuantity(stock, r.units, invItemUnitName(r.category, row));
            if (!kept) continue; // the stock changed its unit since the check
            stock = *kept;
        }
        changeInventoryQty(r.category, r.item, stock);
        changed.insert(r.category);
        // The row shows the stock as it now stands, in the row's unit.
        double cost = 0;
        r.onHand = findInInventory(r.category, r.item, r.unitIndex, cost).value_or(0);
        Q_EMIT rowChanged(static_cast<int>(i));
    }
    std::vector<int> written;
    for (int cat : changed) {
        saveInventory(cat);
        written.push_back(cat);
    }
    return written;
}

CheckShopUpdate InvCheckList::updateShoppingList()
{
    CheckShopUpdate done;
    ShoppingList& list = shoppingList();
    for (const CheckRow& r : rows_) {
        if (!r.comparable || !r.toShop) continue;
        // What is missing is bought, not the whole need. An entry kept in
        // teaspoons takes no grams: the list says so and stays as it is.
        const QString refused = list.addItem(findUnitIndex(invCategoryNameList(), 4, r.type, 0), r.item, *r.toShop, true,
                                             r.units, r.cost);
        if (refused.isEmpty()) ++done.added;
        else done.notAdded << refused;
    }
    list.calcTotalCost();
    return done;
}

QString InvCheckList::notComparableText() const
{
    QStringList items;
    for (const CheckRow& r : rows_)
        if (!r.comparable)
            items << r.item + QStringLiteral(" is needed in ") + r.units + QStringLiteral(" and kept in ") + r.stockUnits;
    if (items.isEmpty()) return {};
    return QStringLiteral("Not comparable: ") + items.join(QStringLiteral("; ")) +
           QStringLiteral(", units that do not convert. These items are neither taken from the Inventory nor put on "
                          "the Shopping List.");
}

void InvCheckList::clear()
{
    rows_.clear();
    Q_EMIT rowsReset();
}

} // namespace qv
