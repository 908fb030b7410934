#pragma once
// The initial style database from the published style tables (one row a
// style: guide, category_id, category, style_id, name, og_min, og_max, fg_min,
// fg_max, ibu_min, ibu_max, color_min, color_max, color_unit, abv_min,
// abv_max): read, the listed typos of the tables corrected, built into the
// style store's tables and checked. The build stops on any problem, so the
// program never ships a style its own import would warn about.
#include "styles/BeerStyles.h"

#include <QList>
#include <QStringList>
#include <memory>
#include <vector>

namespace qv::initialstyles {

// Columns of a table row.
enum Column : int {
    colGuide = 0, colCategoryId, colCategory, colStyleId, colName, colOgMin, colOgMax, colFgMin, colFgMax,
    colIbuMin, colIbuMax, colColorMin, colColorMax, colColorUnit, colAbvMin, colAbvMax, columnCount
};

// The most styles the shipped database holds: the style store keeps at most
// kStyleLimit, and a new program leaves the brewer room for at least 30 of
// their own. The build stops when the styles chosen are more.
inline constexpr int kShippedStyleMost = 220;
static_assert(kShippedStyleMost + 30 <= kStyleLimit);

// The sections of the second guide left out of the shipped database.
const QStringList& leftOutSections();
// Removes the rows of those sections; a section the table does not hold is a
// problem (the table changed).
QStringList leaveOutSections(QList<QStringList>& rows, const QStringList& sections);

// A published value that is plainly a typo, and what is stored instead, for
// the named styles of one guide.
struct Correction {
    const char* guide;
    Column column;
    const char* published;
    const char* stored;
    std::vector<const char*> styles;
};
const std::vector<Correction>& corrections();

QStringList splitCsvLine(const QString& line);
// The rows of a table file, its header left out; false when the file cannot
// be read or a row is short.
bool readTable(const QString& path, QList<QStringList>& rows);

// Applies the corrections to the rows; a correction that finds no style of
// that name holding the published value is a problem (the table changed).
QStringList applyCorrections(QList<QStringList>& rows, const std::vector<Correction>& list);

// What the checks find wrong in the built database: each style's ranges
// against the ranges the style import accepts, and plain sense (final
// gravities from 0.990, no final gravity above the original one). A style
// the guide gives no numbers for (every range 0 to 0) is not checked.
QStringList styleDataProblems(const StyleDatabase& d);

struct Result {
    std::unique_ptr<StyleDatabase> db = std::make_unique<StyleDatabase>();
    int secondGuideRows = 0;
    QStringList problems; // empty: the database may ship
};

// The first table is taken whole (source BJCP), the second (source AOB) but
// its left-out sections; the styles chosen must fit in kShippedStyleMost.
Result build(const QString& firstGuide, const QString& secondGuide, const std::vector<Correction>& list = corrections(),
             const QStringList& sections = leftOutSections());

} // namespace qv::initialstyles
