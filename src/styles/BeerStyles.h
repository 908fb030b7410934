#pragma once
// The beer-style database in memory and on disk: the category table, the style
// table, and the style list that the style browser shows (the only home of the
// style comments while the program runs). Both files of the Data folder are
// rewritten whole after every change, as one set change (common/SetChange.h):
// a kill or a power cut leaves the old pair or the new one, whole, and the
// new one once the save has answered.
//
// Plain use from other windows (recipe window, malt formulator, new-recipe
// wizard):
//   for (int i = 0; i < BeerStyles::StyleCount; ++i) {
//       const BeerStyleRec& s = BeerStyles::Styles[i];
//       trimBlanks(s.styleName);   // the name
//       s.og[0], s.og[1];          // low, high (index 0 = low, 1 = high)
//       s.srm[0] ...               // colour in SRM
//       BeerStyles::getCategoryName(s.categoryIndex, true);
//   }
// The tables are loaded once at start-up (LoadBeerStyles); a style's position
// can change when styles are deleted, its styleIndex does not (findStyle).
#include "styles/StyleRanges.h"
#include "common/StateReset.h"
#include "common/Transaction.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace qv {

inline constexpr int kMaxCategories = 51; // positions 0 .. 50
inline constexpr int kMaxStyles = 251;    // positions 0 .. 250
// The most styles the program keeps: the style editor adds none and the
// import reads none past it, and the load reports a file that holds more.
// The table has room for one more, so a file with one more still loads whole.
inline constexpr int kStyleLimit = 250;
static_assert(kStyleLimit < kMaxStyles);
inline constexpr int kCategoryRecordSize = 146;
inline constexpr int kStyleRecordSize = 188;
inline constexpr int kMaxCommentLength = 32767;

inline constexpr char kCategoryFileName[] = "QVCategory.dat";
inline constexpr char kStyleFileName[] = "QVStyle.dat";
// The journal of a save of the two style files (they change as one).
inline constexpr char kStyleJournalFileName[] = "QVStyle.jnl";

enum StyleSource : int16_t { sourceCustom = 0, sourceAOB = 1, sourceBJCP = 2 };

struct BeerCategoryRec {
    int16_t controlCode = 200;
    int16_t categorySource = 0;
    QString categoryId;  // 20, blank-padded
    QString category;    // 50
    QString subCategory; // 50
    int16_t categoryIndex = 0;
    QByteArray spareText = QByteArray(18, '\0');
    int16_t endControlCode = 299;
};

struct BeerStyleRec {
    int16_t controlCode = 200;
    int16_t styleSource = 0;
    QString styleId;   // 20
    QString styleName; // 60
    int16_t categoryIndex = -1;
    // Range pairs: [0] low, [1] high.
    std::array<double, 2> og{0, 0};
    std::array<double, 2> fg{0, 0};
    std::array<double, 2> ibu{0, 0};
    std::array<double, 2> srm{0, 0};
    std::array<double, 2> abv{0, 0};
    int16_t styleIndex = 0;
    QByteArray spareText = QByteArray(18, '\0');
    int16_t endControlCode = 299;
};

// One item of the browser's style list.
struct StyleListItem {
    QString key;        // "B" + styleIndex
    QString text;       // category display text, as made when the item was made or changed
    QString sourceName; // sub-item 1
    QString styleName;  // sub-item 2, trimmed
    QString tag;        // the comment
};

// How the browser list is sorted: by a column's text, once the user sorted.
struct StyleListSort {
    bool sorted = false;
    int column = 0; // 0 Category, 1 Source, 2 Beer Style
    bool descending = false;
};

// The whole database as one value (the import works on a copy of it).
struct StyleDatabase {
    std::array<BeerCategoryRec, kMaxCategories> categories{};
    int16_t categoryCount = 0;
    std::array<BeerStyleRec, kMaxStyles> styles{};
    int16_t styleCount = 0;
    QList<StyleListItem> list; // in the list's shown order
    StyleListSort sort;
    int selected = -1; // selected list row, -1 none

    int findCategory(int indexNumber) const;
    int findStyle(int indexNumber) const;
    QString getCategoryName(int index, bool byIndexNumber) const;
    // The row of the list item with that key, -1 when none.
    int listRow(const QString& key) const;
    // The style position of a list row (through its key), -1 when none.
    int styleOfRow(int row) const;
    // An index number no style carries: the highest + 1 (0 when empty).
    int16_t nextStyleIndex() const;
    // Puts the list into its sort order (stable), keeping the selected item.
    void applySort();
    // Adds an item; a sorted list places it in order. Returns its row.
    int addListItem(const StyleListItem& item);
};

namespace BeerStyles {

// The style subsystem's mutable state: the one database of the running
// program and the style editor's parameter.
struct StyleState {
    StyleDatabase db;
    // The style editor's parameter: the position being edited, -1 when adding.
    int16_t EditStyleIndex = -1;

    void reset() { *this = StyleState{}; }
};
inline StyleState styleState;
inline const StateReset styleStateReset{[] { styleState.reset(); }};

inline StyleDatabase& db = styleState.db;
// The module's names onto it, for plain reading.
inline auto& Categories = db.categories;
inline int16_t& CategoryCount = db.categoryCount;
inline auto& Styles = db.styles;
inline int16_t& StyleCount = db.styleCount;
inline int16_t& EditStyleIndex = styleState.EditStyleIndex;

inline std::array<std::array<QString, 15>, 2> StyleFieldNames;
inline std::array<QString, 5> CategoryFieldNames;
inline std::array<QString, 3> StyleSourceNames;
void initStyleFieldNames();
// The source's name, empty for a code outside 0 .. 2.
QString sourceName(int source);

// The words in which the editor, the import and the load tell the limit:
// "Maximum Number of Beer Styles Reached ( 250)".
QString styleLimitText();

// Reads both files of the Data folder into db and fills its list (first item
// selected). Reports its failures through logError ("LoadBeerStyles").
void LoadBeerStyles();
// Report 5, the styles of db.
void registerReport();

// Rewrites both files from db. Before writing, the categories are numbered
// by their positions (a category with an empty name is dropped) and every
// style's link follows its category (-1 when its category is gone), so the
// links survive the next load. Returns 0 or the error number (not reported),
// and names in *failedFile the file of the pair it failed on.
int saveStyleDatabase(QString* failedFile = nullptr);
// The same, with a failure reported under procName naming that file and
// retried as the report's answer asks.
int saveStyleDatabaseReported(const QString& procName);
// One try at making a change made on a copy of db (an edit, a delete, an
// import, the category editor's work) the files' and db's: both files are
// written from it, and db takes it once the files hold it or the pair's
// journal stood (the next start puts it there). What happened comes back as
// a value; the window asks whether to try again (commitStyleDatabase in
// UiStyleSave.h). `committed` is kept across the tries of one change: set by
// the try whose journal stood, cleared only if a later try found that change
// put back.
struct StyleSaveTry {
    int error = 0;      // 0, or the error number of this try
    QString failedFile; // the file it failed on
    // The try failed as the pair's journal was saved, and may be on disk all
    // the same: the next start settles it and tells which.
    bool mayBeOnDisk = false;
};
StyleSaveTry trySaveStyleChange(const StyleDatabase& changed, bool& committed);

int findCategory(int indexNumber);
int findStyle(int indexNumber);
QString getCategoryName(int index, bool byIndexNumber);
bool isRangeInvalid(double low, double high, double min, double max);

// The ranges a style import accepts, in the order it checks them, each with
// the warning its log gives a style outside it.
struct StyleRangeCheck {
    std::array<double, 2> BeerStyleRec::*range;
    double min;
    double max;
    const char* warning;
};
const std::array<StyleRangeCheck, 5>& styleRangeChecks();

// What the recipe window compares with and lists: the ranges of the style at a
// table position (none outside the table), and the styles as (source, name) in
// table order.
std::optional<StyleRanges> styleRangesAt(int position);
QList<std::pair<int, QString>> styleSourcesAndNames();

// At a start where the data folder holds neither style file (or both empty,
// as a first start on a full disk left them), copies the shipped ones from
// initialData as one set. Never overwrites a file that holds data. Returns
// true when it copied; a failed copy sets *error (and names in *failedFile the
// file it failed on) and leaves the folder as it was.
bool installInitialStyles(const QString& initialDataFolder, const QString& dataFolder, int* error = nullptr,
                          QString* failedFile = nullptr);

// Finishes or drops a save of the pair that the end of the program cut
// short, so the folder holds the old pair or the new one. Returns 0 or the
// error, and names in *failedFile the file it is about; a save that could not
// be finished is put back; *notice tells what was done unless it was kept
// under Backups (told from the mark it left there, see untoldChanges).
int recoverStyleFiles(const QString& dataFolder, QString* failedFile = nullptr, QString* notice = nullptr);
// What is told of a save of the pair a start finished, put back or kept.
QString styleChangeNotice(const TransactionOutcome& outcome);

// ---- records and files (no global state) ----
QByteArray encodeCategory(const BeerCategoryRec& r);
BeerCategoryRec decodeCategory(const QByteArray& bytes); // exactly 146 bytes
QByteArray encodeStyle(const BeerStyleRec& r);
BeerStyleRec decodeStyle(const QByteArray& bytes); // exactly 188 bytes

// The bytes of both files for a database (renumbering done by the caller).
QByteArray categoryFileBytes(const StyleDatabase& d);
QByteArray styleFileBytes(const StyleDatabase& d);
// Renumbers categories by position (dropping blank names) and remaps links.
void renumberCategories(StyleDatabase& d);
// Writes both files of a database into a folder (used by saveStyleDatabase
// and by the build's initial-database tool). Returns 0 or the error number;
// *committed tells that the pair's journal stands (see saveFileSet).
int writeStyleFiles(StyleDatabase& d, const QString& folder, QString* failedFile = nullptr,
                    bool* committed = nullptr, bool* mayBeOnDisk = nullptr);

// What a load met, for the reports of LoadBeerStyles.
struct LoadReport {
    bool badRecord = false;
    bool full = false;
    bool recordsLeft = false; // the table filled up before the file's end
    // The file ends inside a record (the record is lost) or inside the last
    // style's comment (the comment is cut).
    bool cutRecord = false;
    bool cutComment = false;
};
// Parses the files' bytes into d (list included, no selection). Each bad
// record is counted; a full table stops the reading.
LoadReport parseCategoryFile(const QByteArray& bytes, StyleDatabase& d);
LoadReport parseStyleFile(const QByteArray& bytes, StyleDatabase& d);
// The list item for a style at a position, with the comment.
StyleListItem listItemFor(const StyleDatabase& d, int position, const QString& comment);

} // namespace BeerStyles
} // namespace qv
