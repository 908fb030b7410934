#pragma once
// The in-memory inventory: five category lists, each item a row of texts in
// list-column order (position 1, the item text, is the name; position n is
// sub-item n - 1). The inventory window shows these lists; the files, the
// report, the look-ups and the import all work on them. There is no other
// copy of the inventory while the program runs. A list read from its file
// keeps the file's bytes and makes a row from its entry when a reader first
// asks for it: a list may hold tens of thousands of items, and the window
// shows a few dozen of them.

#include "common/FileIO.h"
#include "common/TextRules.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace qv {

enum InvCategory : int16_t { invMalt = 0, invHops = 1, invOther = 2, invYeast = 3, invSupplies = 4 };
inline constexpr int kInvCategoryCount = 5;

inline bool isInvCategory(int category) { return category >= 0 && category < kInvCategoryCount; }

// "Malt", "Hops", "Other", "Yeast", "Supplies".
const QStringList& invCategoryNameList();

// ---- columns ----

// Column keys of a category in list order: "Item", "Qty", "Units", "Cost", ...
const QStringList& invColumnKeys(int category);
int invColumnCount(int category);
// 1-based position of the column with that key; 0 when the category has none.
int invColumnPosition(int category, const QString& key);
// The column's caption; the item column is captioned with the category name.
QString invColumnCaption(int category, int position);
QString invKeyCaption(const QString& key);
bool invColumnRightAligned(const QString& key);

// ---- text forms ----

// Pads a number text on the left to `width` characters. A longer text is kept
// whole, so no digit of a large value is lost.
QString rightJustify(const QString& text, int width);
// The amount in a cost text: blanks, the currency sign and digit grouping as
// the regional settings write them ("  $1,250.00" is 1250); 0 for a blank or
// a text that is no amount. A list's texts are the program's own (a box
// passes the list numbers), never read by their leading digits.
double invCostValue(const QString& text);
// The number a column's text shows ("   10.0" is 10); 0 for a blank or a
// text that is no number.
double invNumberValue(const QString& text);
// A cost per unit as a category's list and edit panel show it: the currency
// form with the decimals the value needs at the precision its record keeps
// (a 64-bit real for malt, a 32-bit one for the others), so a cost below a
// cent is shown and saved as it was typed.
QString invCostText(int category, double value);
// That precision in significant digits: 15 for malt, 7 for the others.
int invCostDigits(int category);
// The significant digits a column's number is kept with in its record: 7
// for a 32-bit field (the quantity, cost, alpha and attenuation of all but
// malt), 15 for the rest.
int invNumberDigits(int category, const QString& key);

// ---- the lists ----

using InvItem = QStringList; // texts by column position - 1

// The most columns a category has.
inline constexpr int kInvMaxColumns = 11;

// The text of a number read from an inventory file, in the column's form:
// "   10.0" (quantity), "  $1.20" (cost), "1.036" (extract), "   2.0" (colour,
// alpha), "72" (attenuation, already in percent), "2.5" (reorder columns).
QString invNumberText(int category, int subItemIndex, double value);
// Whether the column holds a number (quantity, cost, extract, ...).
bool invNumberColumn(int category, int subItemIndex);

// A row of a list. A number read from a file or worked out by the program is
// kept as a number: its text, made when it is first asked for, only shows it
// (a list may hold tens of thousands of items, and the window shows a few
// dozen of them), and the save and every computation take the number, never
// the rounded text. A number column takes the numbers its box passes (setNumber).
struct InvRow {
    InvRow() = default;
    explicit InvRow(InvItem t) : texts(std::move(t)) {}
    // Keeps the column's number; its text is made by invNumberText when asked for.
    void setNumber(int subItemIndex, double value)
    {
        numbers[static_cast<size_t>(subItemIndex)] = value;
        const auto bit = static_cast<uint16_t>(1u << subItemIndex);
        pending |= bit;
        held |= bit;
    }
    // The column's number, when the row holds one (not a typed text).
    std::optional<double> heldNumber(int subItemIndex) const
    {
        if (subItemIndex < 0 || subItemIndex >= kInvMaxColumns || !(held & (1u << subItemIndex))) return std::nullopt;
        return numbers[static_cast<size_t>(subItemIndex)];
    }
    // Makes the text of a column whose number the row still holds; of all of them.
    void makeText(int category, int subItemIndex);
    void makeTexts(int category);

    InvItem texts;
    std::array<double, kInvMaxColumns> numbers{};
    uint16_t pending = 0; // bit n: column n's text is still to be made from numbers[n]
    uint16_t held = 0;    // bit n: numbers[n] is column n's value, its text only shows it
};

// A column's text as the comma-separated export writes it: a number column's
// number (the one the row holds, as a save writes it: a 32-bit field's at the
// digits that save back as the same value) in its column's form where that
// reads back as it, else with every decimal it has, without padding, grouping
// or a currency sign the file cannot hold (fileCsvNumber, fileCsvCurrency); a
// blank text stays blank, any other column's text is written as it stands.
QString invFileText(int category, int subItemIndex, const InvRow& row);

class InventoryModel : public QObject {
    Q_OBJECT
public:
    InventoryModel();

    int count(int category) const;
    // The category's rows as texts (every text made).
    std::vector<InvItem> items(int category) const;
    // The category's rows as they stand: a number not yet shown stays a number.
    std::vector<InvRow> rows(int category) const;
    const InvItem& item(int category, int row) const;

    // Texts by sub-item index (0 is the item text); "" outside the row.
    QString subItem(int category, int row, int index) const;
    void setSubItem(int category, int row, int index, const QString& text);
    // Texts by column key.
    QString text(int category, int row, const QString& key) const;
    void setText(int category, int row, const QString& key, const QString& text);
    // A number column's value: the number the row holds, at the digits its
    // record keeps it with (a 32-bit 1.251 is 1.251), or what its text shows
    // (invCostValue, invNumberValue); 0 outside the list.
    double number(int category, int row, const QString& key) const;
    // The item's cost per its unit, with the digits its record keeps it at.
    UnitCost unitCost(int category, int row) const;
    // Keeps a number in a number column; its text shows it.
    void setNumber(int category, int row, const QString& key, double value);
    // Keeps the number a box passed, shown by the box's text (as the panel
    // writes it into the column); the save and every computation take the number.
    void setNumber(int category, int row, const QString& key, double value, const QString& shown);

    // Appends a row with this item text and empty columns; returns its row.
    int append(int category, const QString& itemText);
    int appendItem(int category, InvItem item);
    // Appends a row read from a file (its numbers' texts made when asked for).
    int appendRow(int category, InvRow row);
    // Appends the items of a file's good entries (decodeInvEntry with this
    // fallback unit). Into an empty list the list keeps the file's bytes and
    // decodes each row when it is first asked for; told as one reset. Into a
    // list with items they are decoded now.
    void appendFileEntries(int category, FileCopy file, std::vector<int32_t> entries, int16_t fallbackUnit);
    void remove(int category, int row);
    void clear(int category);
    void replaceAll(int category, std::vector<InvItem> items);
    void replaceAll(int category, std::vector<InvRow> rows);

    // The list's own text sort on one column (sub-item index), stable.
    // Returns where each row went: result[oldRow] = newRow.
    std::vector<int> sort(int category, int subItemIndex, bool ascending);

    // First row whose item text equals `name` when both are lower-cased
    // (nothing trimmed); -1 when none.
    int findByName(int category, const QString& name) const;

Q_SIGNALS:
    void itemInserted(int category, int row);
    void itemRemoved(int category, int row);
    void itemChanged(int category, int row, int subItem);
    void listReset(int category);

private:
    // A row of a list: made, or still the entry at `entry` of the category's
    // file bytes (made by the first reader that asks for it).
    struct Slot {
        std::unique_ptr<InvRow> row;
        int32_t entry = -1;
    };
    // The file bytes rows not yet made are read from, with the preferred
    // unit of when they were read: a row made later reads as it would have
    // then, whatever the preferences are now.
    struct Source {
        FileCopy file;
        int16_t fallbackUnit = 0;
        int unmade = 0; // released when no row needs them
    };
    InvItem blankItem(int category) const;
    // The one step every reader and writer of a row goes through.
    InvRow& made(int category, int row) const;
    void dropSource(int category);

    // Rows and texts are made on first use, by const readers too.
    mutable std::array<std::vector<Slot>, kInvCategoryCount> lists_;
    mutable std::array<Source, kInvCategoryCount> sources_;
};

// The program's inventory.
InventoryModel& inventory();

} // namespace qv
