/*
 * Holds a recipe's ingredients as one flat list of rows: four section headers and a total row,
 * with the item rows between them. An empty marker cell is what makes a row an item, and a row's
 * section is found by counting the marked rows, so no section positions are stored that could go
 * stale. A number cell has its shown text and, beside it, the number with all its digits, and the
 * setters keep the two together. Signals go out after the rows have changed, and adding or
 * removing rows ends in setCurrent, which brings the current cell back inside the grid.
 */
#include "recipe/IngredientGrid.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "recipe/Recipes.h"

#include <algorithm>
#include <utility>

namespace qv {

namespace {

const QString kExpanded = QStringLiteral("-");
const QString kCollapsed = QStringLiteral("+");

// Builds a header or total row from at most kGridColumns texts; cells beyond the list stay empty.
// The first text must not be empty, or the row would count as an item.
GridRow fixedRow(std::initializer_list<const char*> cells)
{
    GridRow r;
    int c = 0;
    for (const char* text : cells) r.cells[static_cast<size_t>(c++)] = QString::fromLatin1(text);
    return r;
}

// The bounds of both indexes of weightConversion.
bool validUnit(int unit) { return unit >= 0 && unit < 4; }

// How a number column shows its number in a row of the kind.
QString cellTextOf(int kind, int col, double v, int costDigits)
{
    switch (col) {
    case colQuantity: return shownQuantity(v);
    case colCost: return shownUnitCost({v, costDigits});
    case colExtraction:
        if (kind == kindMalt) return shownNumber(v, u"0.000");
        if (kind == kindHops) return shownNumber(v, u"0.0");
        return shownNumber(v, u"0");
    case colColor: return shownNumber(v, kind == kindHops ? u"0" : u"0.0");
    default: return plainNumber(v);
    }
}

// A typed text read as the edit panel's box reads it: an extraction "1.036"
// is 1.036 on every desktop.
std::optional<double> typedNumber(int kind, int col, const QString& text)
{
    if (col == colExtraction) return parseBoxNumber(text, kind == kindMalt ? NumberRange{0, 2} : NumberRange{0, 100});
    return parseBoxNumber(text);
}

} // namespace

bool isNumberColumn(int col) { return col == colQuantity || col == colCost || col == colExtraction || col == colColor; }

double GridRow::number(int col) const
{
    if (col < 0 || col >= kGridColumns) return 0;
    const std::optional<double>& v = values[static_cast<size_t>(col)];
    // The kept number wins over the text, which may be rounded. The text is read only when no
    // number is kept, and counts as 0 when it holds none.
    return v ? *v : parseBoxNumber(cells[static_cast<size_t>(col)]).value_or(0);
}

IngredientGrid::IngredientGrid() { reset(); }

void IngredientGrid::reset()
{
    rows_.clear();
    rows_.push_back(fixedRow({"-", "Malts", "Quantity", "Units", "Cost/Unit", "Extraction", "Color", "Mash"}));
    rows_.push_back(fixedRow({"-", "Hops", "Quantity", "Units", "Cost/Unit", "Alpha %", "Boil Time"}));
    rows_.push_back(fixedRow({"-", "Other Ingredients", "Quantity", "Units", "Cost/Unit"}));
    rows_.push_back(fixedRow({"-", "Yeast", "Quantity", "Units", "Cost/Unit", "Attenuation"}));
    GridRow total = fixedRow({"-", "Estimated Total Cost"});
    // The total is text only: value() gives 0 here because this is no item row.
    total.cells[colCost] = shownCurrency(0);
    rows_.push_back(total);
    row_ = 0;
    col_ = 1;
    colSel_ = 1;
    Q_EMIT rowsReset();
    Q_EMIT currentChanged(row_, col_, colSel_);
}

CellLook IngredientGrid::cellLook(int row, int col) const
{
    CellLook look;
    // Column 0 is the fixed marker column; header and total rows are bold on
    // the button face.
    const bool fixed = !isItemRow(row);
    look.selectable = col > 0;
    look.shaded = col == 0 || fixed;
    look.bold = fixed && col > 0;
    // Text reads left, numbers right, unless the row sets its own alignment.
    if (col == 0) {
        look.align = CellLook::Align::Center;
    } else if (fixed) {
        // A marked row counts itself, so the Malts header in row 0 gives 0, the Hops header 1 and
        // the total row 4.
        const int section = sectionOf(row);
        const bool right = ((section == kindMalt || section == kindHops) && (col == colExtraction || col == colColor)) ||
                           (section == kindYeast && col == colExtraction) || (section == 4 && col == colCost);
        if (right) look.align = CellLook::Align::Right;
    } else if (col == colName) {
        look.align = CellLook::Align::Left;
    } else if (col == colCost) {
        look.align = CellLook::Align::Right;
    } else if (col == colMash) {
        look.align = CellLook::Align::Center;
    }
    return look;
}

QString IngredientGrid::text(int row, int col) const
{
    if (!validRow(row) || col < 0 || col >= kGridColumns) return QString();
    return rows_[static_cast<size_t>(row)].cells[static_cast<size_t>(col)];
}

void IngredientGrid::setText(int row, int col, const QString& text, std::optional<double> held)
{
    if (!validRow(row) || col < 0 || col >= kGridColumns) return;
    GridRow& r = rows_[static_cast<size_t>(row)];
    QString& cell = r.cells[static_cast<size_t>(col)];
    // An unchanged text must leave the number alone: a malt extraction of 1.0364 shows as 1.036,
    // and setting that same text again would otherwise cut it to 1.036.
    if (cell == text) return;
    cell = text;
    if (isNumberColumn(col) && isItemRow(row)) {
        std::optional<double>& value = r.values[static_cast<size_t>(col)];
        // A text that reads as a number wins over the held one, and a blank text clears the
        // number. Any other text takes the held number, or without one leaves the earlier number
        // in place.
        if (const std::optional<double> typed = typedNumber(sectionOf(row), col, text))
            value = typed;
        else if (trimBlanks(text).isEmpty())
            value.reset();
        else if (held)
            value = held;
        // The digits belonged to the cost that was replaced; a cost entered as text gets 15.
        if (col == colCost) r.costDigits = 15;
    }
    Q_EMIT cellChanged(row, col);
}

// Gives only a number that is really kept, whereas value() falls back on the cell's text and then
// on 0.
std::optional<double> IngredientGrid::number(int row, int col) const
{
    if (!isItemRow(row) || !isNumberColumn(col)) return std::nullopt;
    return rows_[static_cast<size_t>(row)].values[static_cast<size_t>(col)];
}

double IngredientGrid::value(int row, int col) const
{
    return isItemRow(row) && isNumberColumn(col) ? rows_[static_cast<size_t>(row)].number(col) : 0;
}

void IngredientGrid::setValue(int row, int col, double value)
{
    if (!isItemRow(row) || !isNumberColumn(col)) return;
    GridRow& r = rows_[static_cast<size_t>(row)];
    r.values[static_cast<size_t>(col)] = value;
    const QString shown = cellTextOf(sectionOf(row), col, value, r.costDigits);
    // The number is stored even when its text stays the same: going from 1.0361 to 1.0364 a malt
    // extraction still shows 1.036, so no signal is sent.
    if (r.cells[static_cast<size_t>(col)] == shown) return;
    r.cells[static_cast<size_t>(col)] = shown;
    Q_EMIT cellChanged(row, col);
}

void IngredientGrid::setUnitCost(int row, UnitCost cost)
{
    if (!isItemRow(row)) return;
    // The digits must be set first, since setValue formats the cost with them.
    rows_[static_cast<size_t>(row)].costDigits = cost.digits;
    setValue(row, colCost, cost.amount);
}

UnitCost IngredientGrid::unitCost(int row) const
{
    return {value(row, colCost), isItemRow(row) ? rows_[static_cast<size_t>(row)].costDigits : kWholeCostDigits};
}

int IngredientGrid::rowData(int row) const { return validRow(row) ? rows_[static_cast<size_t>(row)].data : 0; }

void IngredientGrid::setRowData(int row, int value)
{
    // For an item this is the index of its unit. The unit's text is not touched and no signal goes
    // out, so the caller must set colUnit as well.
    if (validRow(row)) rows_[static_cast<size_t>(row)].data = value;
}

bool IngredientGrid::isRowHidden(int row) const { return validRow(row) && rows_[static_cast<size_t>(row)].hidden; }

bool IngredientGrid::isItemRow(int row) const
{
    // A row outside the grid is no item either, which lets callers ask about a neighbour without
    // checking bounds first.
    return validRow(row) && rows_[static_cast<size_t>(row)].cells[colMarker].isEmpty();
}

// Counts the marked rows from row 1 down to this one, leaving out the Malts header in row 0. Malt
// rows therefore give 0 and hop rows 1, the same numbers as the kinds.
int IngredientGrid::sectionOf(int row) const
{
    int count = 0;
    for (int r = 1; r <= row && r < rows(); ++r)
        if (!isItemRow(r)) ++count;
    return count;
}

// Gives the row just below the section's header. In an empty section that is the next marked row:
// in a fresh grid section 2 gives row 3, the Yeast header. Without such a row the result is 0.
int IngredientGrid::findSectionRow(int section) const
{
    int headers = 0;
    for (int r = 1; r < rows(); ++r) {
        if (headers == section) return r;
        if (!isItemRow(r)) ++headers;
    }
    return 0;
}

void IngredientGrid::setCurrent(int row, int col, int colSel)
{
    row_ = rows() > 0 ? std::clamp(row, 0, lastRow()) : 0;
    col_ = std::clamp(col, 0, kGridColumns - 1);
    colSel_ = std::clamp(colSel, 0, kGridColumns - 1);
    // Sent even when nothing moved, so after a removal listeners hear of the current cell although
    // its row number is the same.
    Q_EMIT currentChanged(row_, col_, colSel_);
}

bool IngredientGrid::addIngredient(int kind, const QString& name, double quantity, int unitIndex, double unitCost,
                                   double characteristic, double colorOrBoilTime, int mash)
{
    if (kind < kindMalt || kind > kindYeast) return false;
    const QStringList& units = unitListOfKind(kind);
    // Both checks come before any change, so a refused ingredient leaves the grid as it was.
    if (unitIndex < 0 || unitIndex >= units.size()) return false;

    GridRow item;
    auto& c = item.cells;
    // A tab would read as a cell break wherever the rows travel as text.
    c[colName] = QString(name).replace(QLatin1Char('\t'), QLatin1Char(' '));
    auto keep = [&](int col, double v) {
        item.values[static_cast<size_t>(col)] = v;
        c[static_cast<size_t>(col)] = cellTextOf(kind, col, v, item.costDigits);
    };
    keep(colQuantity, quantity);
    c[colUnit] = units[unitIndex];
    keep(colCost, unitCost);
    switch (kind) {
    case kindMalt:
        keep(colExtraction, characteristic);
        keep(colColor, colorOrBoilTime);
        c[colMash] = mash != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
        break;
    case kindHops:
        keep(colExtraction, characteristic);
        keep(colColor, colorOrBoilTime);
        break;
    case kindYeast:
        // Attenuation comes in as a fraction and is kept in percent: 0.75 becomes 75.
        keep(colExtraction, characteristic * 100.0);
        break;
    default:
        break;
    }
    item.data = unitIndex;

    // The end of the section is the next header (the total row for yeast).
    int at = lastRow();
    int headers = 0;
    for (int r = 1; r < rows(); ++r) {
        // Counting starts below the Malts header, so the header that ends a section is number kind
        // + 1. In a fresh grid a malt goes in at row 1, pushing the Hops header down; later malts
        // go below it.
        if (!isItemRow(r) && ++headers == kind + 1) {
            at = r;
            break;
        }
    }
    rows_.insert(rows_.begin() + at, std::move(item));
    Q_EMIT rowInserted(at);
    // Comes after rowInserted, so listeners know the row before it becomes the current one.
    setCurrent(at, colMash, colName);
    return true;
}

bool IngredientGrid::removeItemRow(int row)
{
    if (!isItemRow(row)) return false;
    rows_.erase(rows_.begin() + row);
    Q_EMIT rowRemoved(row);
    // The row below has moved up into this place, so the same row number now means the next row.
    setCurrent(row_, col_, colSel_);
    return true;
}

void IngredientGrid::clearIngredientRows()
{
    int r = 1;
    while (r < rows()) {
        if (isItemRow(r)) {
            // The next row slides into position r, so r stays where it is. Each rowRemoved gives
            // the position at that moment: two malts are reported as row 1 twice, and listeners
            // must apply the signals in order.
            rows_.erase(rows_.begin() + r);
            Q_EMIT rowRemoved(r);
        } else {
            ++r;
        }
    }
    setCurrent(row_, col_, colSel_);
}

bool IngredientGrid::toggleSection(int row)
{
    if (!validRow(row) || isItemRow(row)) return false;
    const QString marker = text(row, colMarker);
    bool hide;
    if (marker == kCollapsed)
        hide = false;
    else if (marker == kExpanded)
        hide = true;
    else
        return true;
    // Either marker is a non-empty text, so the row stays a header. On the total row only the
    // marker changes, as no items follow it.
    setText(row, colMarker, hide ? kCollapsed : kExpanded);
    for (int r = row + 1; r < rows() && isItemRow(r); ++r) {
        GridRow& g = rows_[static_cast<size_t>(r)];
        // Rows already in the wanted state send no signal.
        if (g.hidden == hide) continue;
        g.hidden = hide;
        Q_EMIT rowHiddenChanged(r, hide);
    }
    return true;
}

void IngredientGrid::swapRows(int a, int b)
{
    if (a == b || !isItemRow(a) || !isItemRow(b)) return;
    GridRow& ra = rows_[static_cast<size_t>(a)];
    GridRow& rb = rows_[static_cast<size_t>(b)];
    // Column 0 is left out because it is empty in both item rows. The hidden flag is not exchanged
    // either: it belongs to the place in the grid.
    for (int c = 1; c < kGridColumns; ++c) {
        std::swap(ra.cells[static_cast<size_t>(c)], rb.cells[static_cast<size_t>(c)]);
        std::swap(ra.values[static_cast<size_t>(c)], rb.values[static_cast<size_t>(c)]);
    }
    // Cost digits and unit index must travel with the ingredient, or its cost and weight would be
    // read with the other row's settings.
    std::swap(ra.costDigits, rb.costDigits);
    std::swap(ra.data, rb.data);
    Q_EMIT rowsSwapped(a, b);
    Q_EMIT rowChanged(a);
    Q_EMIT rowChanged(b);
}

// Only a neighbour that is an item will do, so an ingredient never leaves its section: row 1 has
// the Malts header above it and cannot move up.
bool IngredientGrid::canMoveUp(int row) const { return isItemRow(row) && isItemRow(row - 1); }

bool IngredientGrid::canMoveDown(int row) const { return isItemRow(row) && isItemRow(row + 1); }

// True when a belongs below b; the first key that differs decides. Rows equal in every key give
// false, so sortSections does not exchange them.
bool IngredientGrid::sortsAfter(const GridRow& a, const GridRow& b, GridSort order, int section) const
{
    // Boil time counts among hops only, since the same column holds the colour of a malt.
    if (order == GridSort::TimeQuantityName && section == kindHops) {
        const double ta = a.number(colColor);
        const double tb = b.number(colColor);
        if (ta != tb) return ta < tb; // longest boil first
    }
    if (order != GridSort::Name) {
        const double qa = a.number(colQuantity);
        const double qb = b.number(colQuantity);
        if (qa != qb) return qa < qb; // largest quantity first
    }
    // By character code: capitals before small letters.
    return QString::compare(a.cells[colName], b.cells[colName], Qt::CaseSensitive) > 0;
}

// Sorts each section by exchange and returns the number of exchanges, 0 when the order was already
// right. Malts of 1, 5 and 10 pounds by quantity take three: 5, 1, 10, then 10, 1, 5, then 10, 5,
// 1.
int IngredientGrid::sortSections(GridSort order)
{
    int exchanges = 0;
    int section = 0;
    // Row 0 and the total row stay out of the loop. The section number goes up at every header
    // passed and so starts at 0 for the malts.
    for (int i = 1; i <= rows() - 2; ++i) {
        if (!isItemRow(i)) {
            ++section;
            continue;
        }
        // Stops at the next header, so ingredients of different sections are never compared. After
        // this loop row i holds the item that comes first among those left.
        for (int j = i + 1; j <= rows() - 2 && isItemRow(j); ++j) {
            if (sortsAfter(rows_[static_cast<size_t>(i)], rows_[static_cast<size_t>(j)], order, section)) {
                swapRows(i, j);
                ++exchanges;
            }
        }
    }
    return exchanges;
}

// Returns a reference, so the empty list for an unknown kind has to be static to outlive the call.
const QStringList& unitListOfKind(int kind)
{
    static const QStringList none;
    switch (kind) {
    case kindMalt:
    case kindHops: return weightUnits;
    case kindOther: return otherUnits;
    case kindYeast: return yeastUnits;
    default: return none;
    }
}

WeightUnitChange convertWeightUnit(double quantity, double unitCost, int oldUnit, int newUnit)
{
    if (!validUnit(oldUnit) || !validUnit(newUnit)) return {quantity, unitCost};
    const double f = weightConversion[oldUnit][newUnit];
    // The cost per unit is divided by the factor that multiplies the quantity, so the row's total
    // cost holds: with a factor of 16, 1.5 at 2.00 becomes 24 at 0.125, both 3.00. Only the
    // quantity is rounded, which can shift the total slightly.
    return {roundToTwentieth(quantity * f), unitCost / f};
}

} // namespace qv
