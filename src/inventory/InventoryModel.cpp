/*
 * Keeps the inventory lists in memory and turns a column's number into the text a list shows or a
 * file holds, and back. A list loaded from a file starts as byte offsets: made() decodes a row
 * when something first needs it, and makeText() forms a number's text later still. In a row, a
 * pending bit marks a text still to be made and a held bit a number kept as it is. Typing another
 * text clears the held bit, and from then on the number is read from the text. Changes are
 * signalled once the list is up to date.
 */
#include "inventory/InventoryModel.h"

#include "common/TextRules.h"
#include "inventory/InventoryFiles.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace qv {

const QStringList& invCategoryNameList()
{
    static const QStringList names = {QStringLiteral("Malt"), QStringLiteral("Hops"), QStringLiteral("Other"),
                                      QStringLiteral("Yeast"), QStringLiteral("Supplies")};
    return names;
}

// The order of the keys is the order of a row's texts, so a key's index here is the sub-item index
// used throughout. An unknown category gets an empty list, hence no columns and no valid position.
const QStringList& invColumnKeys(int category)
{
    // Indexed by category number, in the same order as invCategoryNameList; the two must stay in
    // step.
    static const std::array<QStringList, kInvCategoryCount> keys = {
        QStringList{"Item", "Qty", "Units", "Cost", "Extract", "Color", "Mash", "Vintage", "Comments",
                    "ReorderThresh", "ReorderQty"},
        QStringList{"Item", "Qty", "Units", "Cost", "Alpha", "Vintage", "Comments", "ReorderThresh", "ReorderQty"},
        QStringList{"Item", "Qty", "Units", "Cost", "Vintage", "Comments", "ReorderThresh", "ReorderQty"},
        QStringList{"Item", "Qty", "Units", "Cost", "Atten", "Type", "Vintage", "Comments", "ReorderThresh",
                    "ReorderQty"},
        QStringList{"Item", "Qty", "Units", "Cost", "Vintage", "Comments", "ReorderThresh", "ReorderQty"},
    };
    static const QStringList none;
    return isInvCategory(category) ? keys[static_cast<size_t>(category)] : none;
}

int invColumnCount(int category) { return static_cast<int>(invColumnKeys(category).size()); }

// Positions count from 1, so "Cost" is 4 and its sub-item index 3. A key the category lacks gives
// 0, because indexOf returns -1; callers test for that before subtracting 1.
int invColumnPosition(int category, const QString& key) { return static_cast<int>(invColumnKeys(category).indexOf(key)) + 1; }

// "Item" has no entry and gives an empty caption, as its column is headed by the category's name
// instead (invColumnCaption).
QString invKeyCaption(const QString& key)
{
    static const QHash<QString, QString> captions = {
        {"Qty", "Quantity"},       {"Units", "Units"},        {"Cost", "Cost/Unit"},
        {"Extract", "Extract"},    {"Color", "Color"},        {"Mash", "Mash"},
        {"Alpha", "Alpha %"},      {"Atten", "Atten %"},      {"Type", "Type"},
        {"Vintage", "Vintage"},    {"Comments", "Comments"},  {"ReorderThresh", "Reorder At"},
        {"ReorderQty", "Reorder Qty"},
    };
    return captions.value(key);
}

QString invColumnCaption(int category, int position)
{
    if (position == 1) return invCategoryNameList().value(category);
    return invKeyCaption(invColumnKeys(category).value(position - 1));
}

bool invColumnRightAligned(const QString& key)
{
    static const QStringList right = {"Qty", "Cost", "Extract", "Color", "Alpha", "Atten", "ReorderThresh", "ReorderQty"};
    return right.contains(key);
}

// Pads on the left with blanks: "3.5" at width 6 gains three. A text already as wide is returned
// uncut, and width 0 changes nothing.
QString rightJustify(const QString& text, int width)
{
    if (text.size() >= width) return text;
    return QString(width - text.size(), QLatin1Char(' ')) + text;
}

// A blank text counts as 0. parseStrict has the first say; parseBoxNumber is tried on what it
// refuses, and 0 stands for a text neither can read.
double invCostValue(const QString& text)
{
    const QString t = trimBlanks(text);
    if (t.isEmpty()) return 0;
    if (const auto v = parseStrict(t)) return *v;
    return parseBoxNumber(t).value_or(0);
}

double invNumberValue(const QString& text) { return parseBoxNumber(text).value_or(0); }

// Malt records store the cost in a 64-bit field, the other categories in a 32-bit one, which
// carries about seven significant digits.
int invCostDigits(int category) { return category == invMalt ? 15 : 7; }

// Follows the field widths of the records: malt numbers are all doubles, while the other layouts
// keep quantity, cost, alpha and attenuation as floats but the reorder numbers as doubles. A
// changed field type in a record needs the same change here.
int invNumberDigits(int category, const QString& key)
{
    if (category == invMalt) return kDoubleDigits;
    return key == QLatin1String("Qty") || key == QLatin1String("Cost") || key == QLatin1String("Alpha") ||
                   key == QLatin1String("Atten")
               ? kSingleDigits
               : kDoubleDigits;
}

QString invCostText(int category, double value) { return shownUnitCost({value, invCostDigits(category)}); }

namespace {

enum class NumberForm : uint8_t { None, Quantity, Cost, Extract, Tenths, Percent, Reorder };

// Units and Mash fall through to None: their columns are handled as plain text although the
// records store integers for them.
NumberForm numberForm(const QString& key)
{
    if (key == QLatin1String("Qty")) return NumberForm::Quantity;
    if (key == QLatin1String("Cost")) return NumberForm::Cost;
    if (key == QLatin1String("Extract")) return NumberForm::Extract;
    if (key == QLatin1String("Color") || key == QLatin1String("Alpha")) return NumberForm::Tenths;
    if (key == QLatin1String("Atten")) return NumberForm::Percent;
    if (key == QLatin1String("ReorderThresh") || key == QLatin1String("ReorderQty")) return NumberForm::Reorder;
    return NumberForm::None;
}

// Gives the form of a column by its index, and None for a text column or for a category or index
// out of range, so callers need no check of their own.
NumberForm columnForm(int category, int subItemIndex)
{
    // Worked out once, at the first call, so that later lookups compare no key strings. Cells
    // beyond a category's last column keep the zero value, which is None.
    static const auto forms = [] {
        std::array<std::array<NumberForm, kInvMaxColumns>, kInvCategoryCount> t{};
        for (int c = 0; c < kInvCategoryCount; ++c)
            for (int i = 0; i < invColumnCount(c) && i < kInvMaxColumns; ++i)
                t[static_cast<size_t>(c)][static_cast<size_t>(i)] = numberForm(invColumnKeys(c)[i]);
        return t;
    }();
    if (!isInvCategory(category) || subItemIndex < 0 || subItemIndex >= kInvMaxColumns) return NumberForm::None;
    return forms[static_cast<size_t>(category)][static_cast<size_t>(subItemIndex)];
}

// The display pattern of a number column and the width it is padded to.
struct ColumnPattern {
    const char16_t* pattern;
    int width;
};

ColumnPattern columnPattern(NumberForm form)
{
    switch (form) {
    case NumberForm::Quantity: return {u"0.0#", 7};
    case NumberForm::Cost: return {u"Currency", 7};
    case NumberForm::Extract: return {u"0.000", 5};
    case NumberForm::Tenths: return {u"0.0", 6};
    case NumberForm::Percent: return {u"0.#", 0};
    case NumberForm::Reorder: return {u"0.##", 0};
    case NumberForm::None: break;
    }
    return {u"", 0};
}

} // namespace

// Quantities and costs have formatters of their own; the other forms use the column's pattern. The
// result is padded to the column's width, which leaves percent and reorder numbers unpadded, their
// width being 0.
QString invNumberText(int category, int subItemIndex, double value)
{
    const NumberForm form = columnForm(category, subItemIndex);
    const ColumnPattern p = columnPattern(form);
    // A quantity shows the decimals a small amount needs (0.025 Kg is not 0.03).
    QString text = form == NumberForm::Cost       ? invCostText(category, value)
                   : form == NumberForm::Quantity ? shownQuantity(value)
                                                  : shownNumber(value, p.pattern);
    return rightJustify(text, p.width);
}

bool invNumberColumn(int category, int subItemIndex) { return columnForm(category, subItemIndex) != NumberForm::None; }

namespace {

// The number a column's record keeps, as a file writes it whole: a 64-bit
// field's number itself; a 32-bit field's (invNumberDigits 7) at the fewest
// significant digits, from the seven the list shows on, that save back as
// the very same 32-bit value: 1.1, not the 1.100000023841858 it reads as.
double recordNumber(int category, const QString& key, double held)
{
    // A 64-bit field needs no shortening, and an infinity or NaN has no digits to round.
    if (invNumberDigits(category, key) > 7 || !std::isfinite(held)) return held;
    // A yeast's attenuation is kept as a fraction, shown in percent.
    const double scale = key == QLatin1String("Atten") ? 100.0 : 1.0;
    // The comparison is made in the stored unit. An attenuation stored as 0.753 is held as roughly
    // 75.3; rounded to seven digits it is 75.3, and 75.3 / 100 narrows to the same float, so 75.3
    // is returned.
    const float kept = static_cast<float>(held / scale);
    // Nine significant digits are enough to tell any two 32-bit floats apart, so there is no use
    // in trying more.
    for (int digits = 7; digits <= 9; ++digits) {
        const double v = roundSignificant(held, digits);
        if (static_cast<float>(v / scale) == kept) return v;
    }
    return held;
}

} // namespace

QString invFileText(int category, int subItemIndex, const InvRow& row)
{
    const NumberForm form = columnForm(category, subItemIndex);
    const std::optional<double> held = row.heldNumber(subItemIndex);
    const QString text = row.texts.value(subItemIndex);
    // A blank column stays blank; without this test a blank cost would be written as the 0 that
    // invCostValue reads from it.
    if (form == NumberForm::None || (!held && trimBlanks(text).isEmpty())) return text;
    // The number the row holds (as a save writes it), else the one typed.
    const double v = held ? recordNumber(category, invColumnKeys(category).value(subItemIndex), *held)
                     : form == NumberForm::Cost ? invCostValue(text)
                                                : invNumberValue(text);
    if (form == NumberForm::Cost) return fileCsvCurrency(v);
    // In the column's form where that holds the number whole: 0.025 is not
    // written 0.03, nor an alpha of 5.25 as 5.3.
    return fileCsvNumber(v, form == NumberForm::Quantity ? quantityPattern(v) : QString::fromUtf16(columnPattern(form).pattern));
}

// ---------------------------------------------------------------------------

InventoryModel::InventoryModel() = default;

// Gives 0 for an unknown category. The row checks elsewhere rely on this: row >= count(category)
// also turns away a bad category before lists_ is indexed with it.
int InventoryModel::count(int category) const
{
    return isInvCategory(category) ? static_cast<int>(lists_[static_cast<size_t>(category)].size()) : 0;
}

// Forms the text of one number column if it is still pending. The bit is cleared with it, so a
// text made or typed earlier is not overwritten by a later call. Index 3 is bit 8.
void InvRow::makeText(int category, int index)
{
    if (index < 0 || index >= kInvMaxColumns) return;
    const uint16_t bit = static_cast<uint16_t>(1u << index);
    if (!(pending & bit)) return;
    pending &= static_cast<uint16_t>(~bit);
    if (index < texts.size()) texts[index] = invNumberText(category, index, numbers[static_cast<size_t>(index)]);
}

void InvRow::makeTexts(int category)
{
    for (int i = 0; pending != 0 && i < kInvMaxColumns; ++i) makeText(category, i);
}

namespace {

// A row holds one text per column of its category.
void fitToColumns(InvRow& row, int n)
{
    while (row.texts.size() < n) row.texts.append(QString());
    while (row.texts.size() > n) row.texts.removeLast();
    // Keeps the low n bits, so that no flag points at a text just cut off: nine columns give the
    // mask 511.
    row.pending &= static_cast<uint16_t>((1u << n) - 1);
    row.held &= static_cast<uint16_t>((1u << n) - 1);
}

} // namespace

// Returns the row, decoding it from the file's bytes on first use. The category and row must be in
// range; callers check them. Although const, it fills the slot and counts down the rows still to
// be made. The reference outlasts an append or a sort, because the slot owns its row through a
// pointer, but not the row's removal.
InvRow& InventoryModel::made(int category, int row) const
{
    Slot& slot = lists_[static_cast<size_t>(category)][static_cast<size_t>(row)];
    if (!slot.row) {
        Source& source = sources_[static_cast<size_t>(category)];
        slot.row = std::make_unique<InvRow>(decodeInvEntry(category, source.file.bytes(), slot.entry, source.fallbackUnit));
        fitToColumns(*slot.row, invColumnCount(category));
        // Once the last row is made, no slot refers to an offset any more and the copy of the file
        // can go.
        if (--source.unmade == 0) source = Source{};
    }
    return *slot.row;
}

void InventoryModel::dropSource(int category) { sources_[static_cast<size_t>(category)] = Source{}; }

// Makes every row and all its texts, then copies the texts alone; the held numbers are not part of
// the result. Use rows() where these matter, as in a save.
std::vector<InvItem> InventoryModel::items(int category) const
{
    std::vector<InvItem> out;
    if (!isInvCategory(category)) return out;
    const int n = count(category);
    out.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) {
        InvRow& row = made(category, r);
        row.makeTexts(category);
        out.push_back(row.texts);
    }
    return out;
}

// Copies the rows with their numbers and flags. Texts still pending stay unmade in the copies too,
// which spares formatting them.
std::vector<InvRow> InventoryModel::rows(int category) const
{
    std::vector<InvRow> out;
    if (!isInvCategory(category)) return out;
    const int n = count(category);
    out.reserve(static_cast<size_t>(n));
    for (int r = 0; r < n; ++r) out.push_back(made(category, r));
    return out;
}

// Unlike subItem, which answers a bad position with an empty text, this throws std::out_of_range
// through at(); a negative row turns into a huge index and throws as well.
const InvItem& InventoryModel::item(int category, int row) const
{
    (void)lists_.at(static_cast<size_t>(category)).at(static_cast<size_t>(row));
    InvRow& r = made(category, row);
    r.makeTexts(category);
    return r.texts;
}

// Makes the one text asked for and leaves the row's other numbers pending.
QString InventoryModel::subItem(int category, int row, int index) const
{
    if (row < 0 || row >= count(category) || index < 0) return {};
    InvRow& r = made(category, row);
    r.makeText(category, index);
    return r.texts.value(index);
}

void InventoryModel::setSubItem(int category, int row, int index, const QString& text)
{
    if (row < 0 || row >= count(category) || index < 0 || index >= invColumnCount(category)) return;
    InvRow& r = made(category, row);
    // The text must exist before the comparison below. This also clears the pending bit, without
    // which a later makeText would write the old number over the typed text.
    r.makeText(category, index);
    // The text that shows the number changes nothing; another replaces it.
    if (r.texts[index] == text) return;
    r.texts[index] = text;
    // With the held bit gone, number() and invFileText read the typed text. If an alpha of 5.25 is
    // shown as 5.3, entering that same text, padding included, returned above and kept 5.25.
    if (index < kInvMaxColumns) r.held &= static_cast<uint16_t>(~(1u << index));
    Q_EMIT itemChanged(category, row, index);
}

// Prefers the held number, rounded to the digits its field carries: a float that reads as
// 1.100000023841858 gives 1.1 at seven digits. Otherwise the text is parsed. A missing row or a
// column the category lacks gives 0.
double InventoryModel::number(int category, int row, const QString& key) const
{
    const int pos = invColumnPosition(category, key);
    if (pos <= 0 || row < 0 || row >= count(category)) return 0;
    const InvRow& r = made(category, row);
    if (const std::optional<double> v = r.heldNumber(pos - 1)) return roundSignificant(*v, invNumberDigits(category, key));
    const QString text = subItem(category, row, pos - 1);
    return key == QLatin1String("Cost") ? invCostValue(text) : invNumberValue(text);
}

UnitCost InventoryModel::unitCost(int category, int row) const
{
    return {number(category, row, QStringLiteral("Cost")), invCostDigits(category)};
}

// Does nothing, and signals nothing, when the row already holds exactly this value. A column whose
// number was typed holds none, so there the value is set even if the text reads the same.
void InventoryModel::setNumber(int category, int row, const QString& key, double value)
{
    const int pos = invColumnPosition(category, key);
    if (pos <= 0 || pos > kInvMaxColumns || row < 0 || row >= count(category)) return;
    InvRow& r = made(category, row);
    const std::optional<double> had = r.heldNumber(pos - 1);
    if (had && *had == value) return;
    r.setNumber(pos - 1, value);
    r.makeText(category, pos - 1);
    Q_EMIT itemChanged(category, row, pos - 1);
}

// As above, but the column shows the caller's text in place of the one its pattern would give. A
// different text counts as a change even when the value is equal.
void InventoryModel::setNumber(int category, int row, const QString& key, double value, const QString& shown)
{
    const int pos = invColumnPosition(category, key);
    if (pos <= 0 || pos > kInvMaxColumns || row < 0 || row >= count(category)) return;
    InvRow& r = made(category, row);
    const int index = pos - 1;
    r.makeText(category, index);
    const std::optional<double> had = r.heldNumber(index);
    if (had && *had == value && r.texts.value(index) == shown) return;
    r.setNumber(index, value);
    // A bit left set would let the next makeText replace the caller's text with the pattern's.
    r.pending &= static_cast<uint16_t>(~(1u << index));
    if (index < r.texts.size()) r.texts[index] = shown;
    Q_EMIT itemChanged(category, row, index);
}

QString InventoryModel::text(int category, int row, const QString& key) const
{
    const int pos = invColumnPosition(category, key);
    return pos > 0 ? subItem(category, row, pos - 1) : QString();
}

void InventoryModel::setText(int category, int row, const QString& key, const QString& text)
{
    const int pos = invColumnPosition(category, key);
    if (pos > 0) setSubItem(category, row, pos - 1, text);
}

InvItem InventoryModel::blankItem(int category) const
{
    InvItem it;
    for (int i = 0; i < invColumnCount(category); ++i) it.append(QString());
    return it;
}

int InventoryModel::append(int category, const QString& itemText)
{
    InvItem it = blankItem(category);
    // For an unknown category the blank item has no texts at all, so index 0 must not be touched;
    // appendItem then returns -1.
    if (!it.isEmpty()) it[0] = itemText;
    return appendItem(category, std::move(it));
}

int InventoryModel::appendItem(int category, InvItem item) { return appendRow(category, InvRow(std::move(item))); }

// Returns the new row's index, counted from 0, or -1 for an unknown category. The row is cut or
// filled to the category's columns first, as other methods index its texts without checking their
// number.
int InventoryModel::appendRow(int category, InvRow row)
{
    if (!isInvCategory(category)) return -1;
    fitToColumns(row, invColumnCount(category));
    auto& list = lists_[static_cast<size_t>(category)];
    list.push_back(Slot{std::make_unique<InvRow>(std::move(row))});
    const int at = static_cast<int>(list.size()) - 1;
    Q_EMIT itemInserted(category, at);
    return at;
}

// Takes a file's good entries into a list. An empty list keeps the bytes and the offsets and
// decodes later; a list with rows has them decoded at once and signals each insertion.
void InventoryModel::appendFileEntries(int category, FileCopy file, std::vector<int32_t> entries,
                                       int16_t fallbackUnit)
{
    if (!isInvCategory(category)) return;
    auto& list = lists_[static_cast<size_t>(category)];
    if (!list.empty()) {
        // Rows still to be made read from the list's own bytes; these are made now.
        list.reserve(list.size() + entries.size());
        for (const int32_t entry : entries) appendRow(category, decodeInvEntry(category, file.bytes(), entry, fallbackUnit));
        return;
    }
    // An empty list filled from a file is told once, as a new list.
    list.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) list[i].entry = entries[i];
    Source& source = sources_[static_cast<size_t>(category)];
    source.unmade = static_cast<int>(entries.size());
    source.fallbackUnit = fallbackUnit;
    // The bytes are let go when the count of unmade rows falls to 0, which cannot happen if it
    // starts there, so a file without entries is not kept.
    if (source.unmade > 0) source.file = std::move(file);
    Q_EMIT listReset(category);
}

void InventoryModel::remove(int category, int row)
{
    if (row < 0 || row >= count(category)) return;
    auto& list = lists_[static_cast<size_t>(category)];
    // Noted before the erase destroys the slot. A row removed unmade has to be counted down as
    // made() would have done, or the file's bytes would stay after the last row that needs them.
    const bool unmade = !list[static_cast<size_t>(row)].row;
    list.erase(list.begin() + row);
    if (unmade && --sources_[static_cast<size_t>(category)].unmade == 0) dropSource(category);
    Q_EMIT itemRemoved(category, row);
}

void InventoryModel::clear(int category)
{
    if (!isInvCategory(category)) return;
    lists_[static_cast<size_t>(category)].clear();
    dropSource(category);
    Q_EMIT listReset(category);
}

void InventoryModel::replaceAll(int category, std::vector<InvItem> items)
{
    std::vector<InvRow> rows;
    rows.reserve(items.size());
    for (InvItem& it : items) rows.emplace_back(std::move(it));
    replaceAll(category, std::move(rows));
}

void InventoryModel::replaceAll(int category, std::vector<InvRow> rows)
{
    if (!isInvCategory(category)) return;
    const int n = invColumnCount(category);
    std::vector<Slot> list;
    list.reserve(rows.size());
    for (InvRow& r : rows) {
        fitToColumns(r, n);
        list.push_back(Slot{std::make_unique<InvRow>(std::move(r))});
    }
    lists_[static_cast<size_t>(category)] = std::move(list);
    // The offsets went with the old slots, and the new ones are all made. Dropping the source
    // before the signal lets listeners read a consistent list.
    dropSource(category);
    Q_EMIT listReset(category);
}

// Sorts by the shown text and returns, for each old row, its new index, so that callers can follow
// a selection. It makes every row on the way. Padding puts number texts of one width in numeric
// order, as a blank sorts before a digit: "  9.0" comes before " 10.0".
std::vector<int> InventoryModel::sort(int category, int subItemIndex, bool ascending)
{
    if (!isInvCategory(category)) return {};
    auto& list = lists_[static_cast<size_t>(category)];
    // The sort compares the texts the list shows, taken side by side once.
    std::vector<QString> keys(list.size());
    for (size_t r = 0; r < list.size(); ++r) {
        InvRow& row = made(category, static_cast<int>(r));
        row.makeText(category, subItemIndex);
        keys[r] = row.texts.value(subItemIndex);
    }
    std::vector<int> order(list.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // The list's own sort compares the texts without regard to letter case.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = QString::compare(keys[static_cast<size_t>(a)], keys[static_cast<size_t>(b)], Qt::CaseInsensitive);
        // Equal texts give false in both directions, so the stable sort keeps their present order
        // when descending too.
        return ascending ? c < 0 : c > 0;
    });
    std::vector<Slot> sorted;
    sorted.reserve(list.size());
    // The inverse of order. For the texts c, a, b ascending, order is 1, 2, 0 and moved becomes 2,
    // 0, 1: the old row 0 is now last.
    std::vector<int> moved(list.size());
    for (size_t n = 0; n < order.size(); ++n) {
        sorted.push_back(std::move(list[order[n]]));
        moved[order[n]] = static_cast<int>(n);
    }
    list = std::move(sorted);
    Q_EMIT listReset(category);
    return moved;
}

// Returns the first row whose whole name matches without regard to case, or -1. Rows are decoded
// up to the match, the rest stay unmade.
int InventoryModel::findByName(int category, const QString& name) const
{
    const QString wanted = name.toLower();
    for (int r = 0; r < count(category); ++r)
        if (made(category, r).texts.value(0).toLower() == wanted) return r;
    return -1;
}

InventoryModel& inventory()
{
    // Made at the first call and never deleted, so it can still be used while other static objects
    // are being destroyed at exit.
    static InventoryModel* model = new InventoryModel();
    return *model;
}

} // namespace qv
