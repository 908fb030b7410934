#pragma once
// The comma-separated exchange of the inventory and the shopping list: the
// import engine with its counters, the status log QVStatus.log, and the
// export and import of one inventory category and of the shopping list.
// Imports work on a copy of the list and replace the list only when they
// complete, so a file that stops part-way changes nothing.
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
};
inline ImportState importState;
inline const StateReset importStateReset{[] { importState = ImportState{}; }};

void initImportCounters(bool clearFirst);
// The most items a list holds (its item numbers are 16-bit): an import stops there.
inline constexpr int kMaxImportItems = 32767;
// The first field of `line`, removed from it with its separator.
QString nextCsvField(QString& line);
// True when the field breaks its format code (-2 money, -1 number, n length).
bool checkFieldFormat(const QString& field, int formatCode);

// A status log being written: lines, saved whole at the end.
struct StatusLog {
    QStringList lines;
    void add(const QString& line = QString()) { lines << line; }
    // The title, the date-and-time line and an empty line.
    void open(const QString& title);
    int save() const;
};
// A count as the log writes numbers: a blank, the digits, a blank.
QString logNumber(int n);

// The engine over the lines of a file: headerRest is what is left of line 1
// after the fields the caller has read into importFields; the data lines
// follow line 1. Result codes: 1 end of file, 0/2/4/6 end line (with
// findings), 16/24 header mismatch, -1 no result (nothing after the header).
int importCsvFile(const QStringList& fileLines, QString headerRest, StatusLog& log, int fieldCount, int firstHeaderField,
                  const QStringList& fieldNames, const std::vector<int>& fieldFormats, const QString& lineTag,
                  const QString& endTag, int recordLayout, std::vector<InvItem>& target, int category);
void logImportHeaderError(StatusLog& log, int failedField, int fieldCount, const QString& expected);
void logImportSummary(StatusLog& log, bool noFatalErrors);

// ---- commands ----
// What a command tells the user at its end (nothing when text is empty).
struct ExchangeOutcome {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    bool changed = false; // the list was replaced by the import
};

// Splits a file's text into lines (CR LF, LF or CR). The text is read as
// decodeImportText reads it; *replaced counts the characters it replaced.
QStringList fileLines(const QByteArray& bytes, int* replaced = nullptr);

ExchangeOutcome exportInventoryCsv(int category, const QString& path);
ExchangeOutcome importInventoryCsv(int category, const QString& path, bool replace);
ExchangeOutcome exportShoppingListCsv(const QString& path);
ExchangeOutcome importShoppingListCsv(const QString& path, bool replace);

} // namespace qv
