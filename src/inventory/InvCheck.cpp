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
    switch (col) {
    case 0: return r.type;
    case 1: return r.item;
    case 2: return r.needed;
    case 3: return r.units;
    case 4: return r.onHand;
    case 5: return r.left;
    case 6: return r.toShop;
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

void InvCheckList::addItem(int cat, const QString& name, double qty, int unitIndex, double unitCost)
{
    const QString type = invCategoryNameList().value(cat);
    int at = -1;
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].type == type && rows_[i].item == name) at = static_cast<int>(i);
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
    r.needed = formatNumber(val(r.needed) + qty, u"0.0#");
    const double needed = val(r.needed);
    const QStringList& units = unitsOf(cat);
    r.unitIndex = checkedIndex(units, unitIndex, 0);
    r.units = units.value(r.unitIndex);

    double cost = unitCost;
    const double onHand = findInInventory(cat, name, r.unitIndex, cost);
    // A weight's cost is per the stock item's unit: brought to the row's unit.
    const int row = inventory().findByName(cat, name);
    if (row >= 0 && cost != unitCost && (cat == invMalt || cat == invHops)) {
        const int itemUnit = invItemUnitIndex(cat, row);
        if (itemUnit != r.unitIndex) cost /= weightConversion[itemUnit][r.unitIndex];
    }
    r.cost = cost;
    r.onHand = formatNumber(onHand, u"0.0#");
    if (needed - onHand <= 0) {
        r.left = formatNumber(onHand - needed, u"0.0#");
        r.toShop.clear();
    } else {
        r.toShop = formatNumber(needed - onHand, u"0.0#");
        r.left.clear();
    }
    Q_EMIT rowChanged(at);
}

std::vector<int> InvCheckList::updateInventory()
{
    std::set<int> changed;
    for (size_t i = 0; i < rows_.size(); ++i) {
        CheckRow& r = rows_[i];
        if (r.left.isEmpty() || r.category < invMalt || r.category > invYeast) continue;
        double stock = val(r.left);
        const int row = inventory().findByName(r.category, r.item);
        if (row >= 0 && (r.category == invMalt || r.category == invHops)) {
            const int itemUnit = invItemUnitIndex(r.category, row);
            if (itemUnit != r.unitIndex) stock *= weightConversion[r.unitIndex][itemUnit];
        }
        changeInventoryQty(r.category, r.item, stock);
        changed.insert(r.category);
        // The row shows the stock as it now stands, in the row's unit.
        double cost = r.cost;
        r.onHand = formatNumber(findInInventory(r.category, r.item, r.unitIndex, cost), u"0.0#");
        Q_EMIT rowChanged(static_cast<int>(i));
    }
    std::vector<int> written;
    for (int cat : changed) {
        saveInventory(cat);
        written.push_back(cat);
    }
    return written;
}

int InvCheckList::updateShoppingList()
{
    int added = 0;
    for (const CheckRow& r : rows_) {
        if (r.toShop.isEmpty()) continue;
        ++added;
        // What is missing is bought, not the whole need.
        shoppingList().addItem(findUnitIndex(invCategoryNameList(), 4, r.type, 0), r.item, val(r.toShop), true, r.units,
                               r.cost);
    }
    shoppingList().calcTotalCost();
    return added;
}

void InvCheckList::clear()
{
    rows_.clear();
    Q_EMIT rowsReset();
}

} // namespace qv
