#pragma once
// The comma-separated exchange of the inventory and the shopping list: the
// import engine with its counters, the status log QVStatus.log, and the
// export and import of one inventory category and of the shopping list.
// Imports work on a copy of the list and replace the list only when they
// complete, so a file that stops part-way changes nothing.
#include "common/ImportReader.h"
#include "inventory/InventoryModel.h"
#include "platform/Prompt.h"
#include "common/StateReset.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace qv {

// ---- engine state ----
struct ImportState {
    std::array<QString, 16> importFields;
    int importLineNumber = 1;
    int recordsImported = 0;
    int blankRecords = 0;
    int formatWarnings = 0;
    int badRecords = 0;
    int failedHeaderField = 0;
    bool clearTargetFirst = false;
    bool listFull = false; // stopped at kMaxImportItems
    // The data lines left out (and the bad lines), and those stored with a text cut.
    ImportTally tally;
};
inline ImportState importState;
inline const StateReset importStateReset{[] { importState = ImportState{}; }};

void initImportCounters(bool clearFirst);
// The most items a list holds (its item numbers and counts are 16-bit): an
// inventory or shopping-list import stops there.
inline constexpr int kMaxImportItems = 32767;
// True when the field breaks its format code (-2 money, -1 number, n length).
bool checkFieldFormat(const QString& field, int formatCode);

// A status log being written: lines, saved whole at the end.
struct StatusLog {
    QStringList lines;
    void add(const QString& line = QString()) { lines << line; }
    // What is said about one line of the file (one or more log lines). A file
    // of countless bad lines would make a log without end: past a bound the
    // findings are only counted, and one line says so.
    void note(const QStringList& finding);
    void note(const QString& line) { note(QStringList{line}); }
    // The title, the date-and-time line and an empty line.
    void open(const QString& title);
    int save() const;

private:
    qsizetype noted_ = 0;
    bool full_ = false;
};
// A count as the log writes numbers: a blank, the digits, a blank.
QString logNumber(int n);

// The engine over the records after the header of `file`: headerFields are
// the header's fields as importFields numbers them (0 the leading one).
// Result codes: 1 end of file, 0/2/4/6 end line (with findings), 16/24 header
// mismatch, -1 no result (nothing after the header), kImportCanceled when
// `progress` was told to stop.
inline constexpr int kImportCanceled = 32;
int importCsvFile(CsvRecordReader& file, const QStringList& headerFields, StatusLog& log, int fieldCount,
                  const QStringList& fieldNames, const std::vector<int>& fieldFormats, const QString& lineTag,
                  const QString& endTag, int recordLayout, std::vector<InvRow>& target, int category,
                  ImportProgress* progress = nullptr);
void logImportHeaderError(StatusLog& log, int failedField, int fieldCount, const QString& expected);
void logImportSummary(StatusLog& log, bool noFatalErrors);
// The counts, and that the user stopped the import.
void logImportCanceled(StatusLog& log);

// ---- commands ----
// What a command tells the user at its end (nothing when text is empty).
struct ExchangeOutcome {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    bool changed = false; // the list was replaced by the import
    bool written = false; // the export's file was written whole
};

// The lines of a file's bytes as ImportLineReader reads them; *replaced
// counts the characters replaced (decodeImportText).
QStringList fileLines(const QByteArray& bytes, int* replaced = nullptr);

// The imports read the file a line at a time and tell `progress` (when given)
// how far they are; a Cancel there leaves the list as it was.
// The two comma-separated formats, as their lines (written with CR LF).
// InventoryCsvFile: "Inventory" and the category's column captions, then a
// "qv" line per item. ShoppingListCsvFile: "Shopping List" and the column
// captions, a "qv" line per row and the "qvt" line of the estimated total.
using InventoryCsvFile = QStringList;
using ShoppingListCsvFile = QStringList;
InventoryCsvFile inventoryCsvFile(int category);
ShoppingListCsvFile shoppingListCsvFile();

ExchangeOutcome exportInventoryCsv(int category, const QString& path);
ExchangeOutcome importInventoryCsv(int category, const QString& path, bool replace, ImportProgress* progress = nullptr);
ExchangeOutcome exportShoppingListCsv(const QString& path);
ExchangeOutcome importShoppingListCsv(const QString& path, bool replace, ImportProgress* progress = nullptr);

} // namespace qv
