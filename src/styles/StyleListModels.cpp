/*
 * Feeds two tables with row counts, cell texts, captions and left alignment. The style list reads
 * the shared BeerStyles::db.list afresh on each call and keeps no copy, so row numbers hold until
 * that list changes. The match table reads its own rows member.
 */
#include "styles/StyleListModels.h"

#include "styles/BeerStyles.h"

namespace qv {

namespace {
CellLook leftAligned()
{
    CellLook look;
    look.align = CellLook::Align::Left;
    return look;
}
} // namespace

int StyleListModel::rowCount() const { return static_cast<int>(BeerStyles::db.list.size()); }

QString StyleListModel::cellText(int row, int col) const
{
    const auto& list = BeerStyles::db.list;
    if (row < 0 || row >= list.size()) return {};
    switch (col) {
    case 0: return list[row].text;
    case 1: return list[row].sourceName;
    default: return list[row].styleName;
    }
}

QString StyleListModel::headerText(int col) const
{
    static const char* captions[3] = {"Category", "Source", "Beer Style"};
    return col >= 0 && col < 3 ? QString::fromLatin1(captions[col]) : QString();
}

// Indexes the same list as cellText, so key and shown row agree while the list is unchanged; a row
// out of range gives an empty key.
QString StyleListModel::rowKey(int row) const
{
    const auto& list = BeerStyles::db.list;
    return row >= 0 && row < list.size() ? list[row].key : QString();
}

// Category texts such as "10B Porter" are text, not numbers.
CellLook StyleListModel::cellLook(int, int) const { return leftAligned(); }

// With no matches the count is still 1, for the message row cellText supplies; row 0 then has no
// entry in rows.
int StyleMatchModel::rowCount() const { return rows.isEmpty() ? 1 : static_cast<int>(rows.size()); }

QString StyleMatchModel::cellText(int row, int col) const
{
    if (rows.isEmpty()) return row == 0 && col == 0 ? QStringLiteral("No Matching Styles Found") : QString();
    if (row < 0 || row >= rows.size()) return {};
    // The name takes column 0, shifting results by one: column 1 (O.G.) reads results[0], column 5
    // (Alc %) results[4].
    return col == 0 ? rows[row].name : rows[row].results[static_cast<size_t>(col - 1)];
}

QString StyleMatchModel::headerText(int col) const
{
    static const char* captions[6] = {"Beer Style", "O.G.", "F.G.", "Bitter", "Color", "Alc %"};
    return col >= 0 && col < 6 ? QString::fromLatin1(captions[col]) : QString();
}

CellLook StyleMatchModel::cellLook(int, int) const { return leftAligned(); }

} // namespace qv
