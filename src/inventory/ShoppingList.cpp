/*
 * Keeps the shopping list's rows and prints them as a report. An addition finds or makes the row
 * of its name, merges quantity, unit and cost into it, tells the views and sums the total again.
 * Changes to the rows clear kept_, the mark behind needsKeeping, except that clearing the list
 * sets it. While sorting is on, single insertions and whole replacements must both follow the same
 * order by type. The report reads the same rows but works out its own costs and total, since it
 * may round the quantities up.
 */
#include "inventory/ShoppingList.h"

#include "services/Printing.h"
#include "common/TextRules.h"
#include "inventory/InventoryModel.h"
#include "preferences/Measures.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

QString money(double v) { return shownCurrency(v); }

// An amount of money as it is shown and summed: in whole cents.
double wholeCents(double v) { return roundDecimals(v, std::max(regional().currencyDigits, 0)); }

} // namespace

// No unit cost gives no value rather than 0, so the cell stays blank. Otherwise the product is
// rounded to the currency's digits: with two of them, 3 at 1.254 is 3.762 and counts as 3.76.
std::optional<double> ShopRow::cost() const
{
    if (!unitCost) return std::nullopt;
    return wholeCents(quantity * unitCost->amount);
}

QString ShopRow::quantityText() const { return shownQuantity(quantity); }

QString ShopRow::unitCostText() const { return unitCost ? shownUnitCost(*unitCost) : QString(); }

QString ShopRow::costText() const
{
    const std::optional<double> c = cost();
    return c ? money(*c) : QString();
}

QString ShoppingList::cellText(int row, int col) const
{
    // Tested before the cast below, which would turn -1 into a huge index.
    if (row < 0 || row >= rowCount()) return {};
    const ShopRow& r = rows_[static_cast<size_t>(row)];
    switch (col) {
    case colType: return r.type;
    case colItem: return r.item;
    case colQuantity: return r.quantityText();
    case colUnits: return r.units;
    case colUnitCost: return r.unitCostText();
    case colTotal: return r.costText();
    default: return {};
    }
}

QString ShoppingList::headerText(int col) const
{
    // In the order of the Column enum; a new column needs its caption here, and the 6 below and in
    // columnCount raised.
    static const char* const captions[] = {"Type", "Item", "Quantity", "Units", "Cost/Unit", "Total Item Cost"};
    return (col >= 0 && col < 6) ? QLatin1String(captions[col]) : QString();
}

CellLook ShoppingList::cellLook(int, int col) const
{
    CellLook look;
    look.align = (col == colQuantity || col == colUnitCost || col == colTotal) ? CellLook::Align::Right : CellLook::Align::Left;
    return look;
}

int ShoppingList::findRow(const QString& name) const
{
    for (size_t i = 0; i < rows_.size(); ++i)
        if (rows_[i].item == name) return static_cast<int>(i);
    return -1;
}

// The name alone decides: a row found keeps its type, even when `cat` is another category. A new
// row is announced while its quantity is still 0; addItem fills it and then reports the change.
int ShoppingList::findShopItem(int cat, const QString& name)
{
    if (const int found = findRow(name); found >= 0) return found;
    const ShopRow r = newRow(cat, name);
    int at = rowCount();
    if (sorted_) {
        // A sorted list puts a new row in its place by type.
        at = 0;
        while (at < rowCount()) {
            const int c = QString::compare(rows_[static_cast<size_t>(at)].type, r.type, Qt::CaseInsensitive);
            // Stops at the first row whose type belongs after the new one, so the new row lands
            // behind those of its own type. Ascending, Hops added to Grain, Grain, Yeast goes in
            // at 2.
            if (ascending_ ? c > 0 : c < 0) break;
            ++at;
        }
    }
    rows_.insert(rows_.begin() + at, r);
    Q_EMIT rowInserted(at);
    return at;
}

ShopRow ShoppingList::newRow(int cat, const QString& name)
{
    ShopRow r;
    r.type = invCategoryNameList().value(cat);
    r.item = name;
    return r;
}

// The sum is tried before anything is written, so a refusal leaves the row untouched. Without
// addToExisting the quantity and unit simply replace the row's own. For a row of 50 g, adding
// 0.025 Kg at 4.00 per Kg gives 75 g at 0.004 per g.
QString ShoppingList::applyAddition(ShopRow& row, double qty, bool addToExisting, const QString& units,
                                   std::optional<UnitCost> unitCost)
{
    // The same malt bought in pounds and kilograms is one amount of malt; a
    // teaspoon and grams of it are no sum at all.
    QString target = units;
    if (addToExisting) {
        const std::optional<UnitSum> sum = addAcrossUnits(row.quantity, row.units, qty, units);
        if (!sum) return notConvertedText(row, units);
        qty = sum->quantity;
        target = sum->units;
    }
    // A cost per one unit is per the row's unit once it is worked out anew;
    // no cost given keeps the row's own.
    if (unitCost)
        row.unitCost = costPerUnit(*unitCost, units, target);
    else if (row.unitCost)
        row.unitCost = costPerUnit(*row.unitCost, row.units, target);
    // Written last: the cost conversion above still needs the row's old unit.
    row.quantity = qty;
    row.units = target;
    return {};
}

QString ShoppingList::notConvertedText(const ShopRow& row, const QString& units)
{
    return qv::notConvertedText(row.item, row.units, units);
}

std::optional<double> ShoppingList::quantityIn(const ShopRow& row, const QString& units)
{
    // Nothing to convert, so an empty row accepts any unit, even while its own is blank.
    if (row.quantity == 0) return 0.0;
    return convertUnitQuantity(row.quantity, row.units, units);
}

QString ShoppingList::addItem(int cat, const QString& name, double qty, bool addToExisting, const QString& units,
                              std::optional<UnitCost> unitCost)
{
    // An index, since the call may insert into the vector.
    const int r = findShopItem(cat, name);
    const QString refused = applyAddition(rows_[static_cast<size_t>(r)], qty, addToExisting, units, unitCost);
    if (!refused.isEmpty()) return refused;
    kept_ = false;
    Q_EMIT rowChanged(r);
    calcTotalCost();
    return {};
}

void ShoppingList::replaceRows(std::vector<ShopRow> rows)
{
    rows_ = std::move(rows);
    kept_ = false;
    // New rows follow the rows of their type, as findShopItem puts them.
    if (sorted_) sortRows();
    Q_EMIT rowsReset();
    calcTotalCost();
}

double ShoppingList::calcTotalCost()
{
    // The sum of the costs the rows show.
    double sum = 0;
    for (const ShopRow& r : rows_) sum += r.cost().value_or(0);
    total_ = sum;
    return sum;
}

QString ShoppingList::totalText() const { return money(total_); }

void ShoppingList::removeRow(int r)
{
    if (r < 0 || r >= rowCount()) return;
    rows_.erase(rows_.begin() + r);
    kept_ = false;
    Q_EMIT rowRemoved(r);
    calcTotalCost();
}

void ShoppingList::clear()
{
    rows_.clear();
    // An empty list has nothing left to export or print.
    kept_ = true;
    Q_EMIT rowsReset();
    calcTotalCost();
}

// Leaves kept_ and the total alone, as a new order changes no row's contents.
void ShoppingList::sortByType(bool ascending)
{
    sorted_ = true;
    ascending_ = ascending;
    sortRows();
    Q_EMIT rowsReset();
}

void ShoppingList::sortRows()
{
    // Stable, so rows of one type keep their order in both directions. The comparison ignores case
    // just as findShopItem's does; the two must stay alike or new rows would land out of order.
    std::stable_sort(rows_.begin(), rows_.end(), [asc = ascending_](const ShopRow& a, const ShopRow& b) {
        const int c = QString::compare(a.type, b.type, Qt::CaseInsensitive);
        return asc ? c < 0 : c > 0;
    });
}

ShoppingList& shoppingList()
{
    // Made on first use and never deleted, so the reference stays good even while other static
    // objects are destroyed at exit.
    static ShoppingList* list = new ShoppingList();
    return *list;
}

void printShoppingListReport(DrawTarget& target, double& scale)
{
    const ShoppingList& list = shoppingList();
    printScale = scale;
    printPageFrame(target, QStringLiteral("Quintavelo Shopping List"), QStringLiteral("date"), QString(), 0.75);
    if (list.rowCount() == 0) {
        target.setCurrentY(3);
        printCentered(target, QStringLiteral("There are currently no items in the Shopping List."));
        return;
    }
    // The costs stand at the right of the page; the items have the room between.
    constexpr double kQuantityX = 0.75;
    constexpr double kItemX = 1.82;
    const double costRight = rightEdge;
    // Draws the headings without leaving their line; the caller feeds the line afterwards.
    auto headings = [&] {
        target.setFontUnderline(true);
        target.setCurrentX(kQuantityX);
        target.print(QStringLiteral("Quantity"), false);
        target.setCurrentX(kItemX);
        target.print(QStringLiteral("Item"), false);
        target.setCurrentX(costRight - target.textWidth(QStringLiteral("Est. Cost")));
        target.print(QStringLiteral("Est. Cost"), false);
        target.setFontUnderline(false);
    };
    target.setCurrentY(1.5);
    headings();
    lineFeed(target, 1, 12, kQuantityX);

    const double gap = target.textWidth(QStringLiteral("  "));
    double reportTotal = 0;
    for (const ShopRow& r : list.rows()) {
        QString printedQty = r.quantityText();
        double qty = r.quantity;
        if (list.roundOnPrint) {
            // Up to the next whole unit from what the row shows: 2.0 stays 2,
            // 2.01 and 0.005 go up.
            qty = std::ceil(quantityAsShown(qty));
            printedQty = shownNumber(qty, u"0.##");
        }
        // Priced on the quantity as printed: 1.2 at 2.50 costs 3.00 in the list, but rounded up to
        // 2 it prints as 5.00. The report's total can therefore differ from the list's. A row
        // without a unit cost counts as 0.
        const double cost = wholeCents(r.unitCost.value_or(UnitCost{0}).amount * qty);
        const QString quantityText = QStringLiteral("[  ] - ") + printedQty + QLatin1Char(' ') + r.units;
        // A long quantity moves the item right; an item too long for its room
        // goes on over the next lines, never cut.
        const double itemX = std::max(kItemX, kQuantityX + target.textWidth(quantityText) + gap);
        // Measured in the same format as the cost printed below, so the item wraps short of it by
        // the gap.
        const double costLeft = costRight - target.textWidth(shownNumber(cost, QStringLiteral("Currency")));
        QStringList itemLines = wrapTextToWidth(target, r.item, costLeft - gap - itemX);
        // Keeps first() below valid when wrapping yields no lines.
        if (itemLines.isEmpty()) itemLines << QString();
        target.setCurrentX(kQuantityX);
        target.print(quantityText, false);
        target.setCurrentX(itemX);
        target.print(itemLines.first(), false);
        printRightAligned(target, cost, QStringLiteral("Currency"), costRight);
        printMoreLines(target, itemLines, itemX, [&] {
            headings();
            lineFeed(target, 1, 12, itemX);
        });
        reportTotal += cost;
        lineFeed(target, 1, 12, kQuantityX);
        // Checked right after the feed, so the headings stand above the next row, or above the
        // total after the last one.
        if (newPageStarted) {
            headings();
            lineFeed(target, 1, 12, kQuantityX);
        }
    }
    lineFeed(target, 1, 12, 2.0);
    target.print(QStringLiteral("Est. Total Cost"), false);
    printRightAligned(target, reportTotal, QStringLiteral("Currency"), costRight);
}

} // namespace qv
