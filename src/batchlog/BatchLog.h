#pragma once
// The batch log store: every brewed batch of every recipe in QVBatchLog.dat.
// The store procedures work on plain records; the log being edited is
// BatchLogDocument (batchlog/BatchLogDocument.h).
//
// A save or delete writes one record (or one owner field) in place as one
// in-place change under its journal, QVBatchLog.jnl (common/InPlaceChange.h
// holds its states and promise), and answers done once the record is synced
// and the journal's finish mark is on disk. What an end leaves. A kill or a
// power cut at any step: the record as it was or as written, whole (the next
// start puts back or finishes what the journal guards), and as written once
// the save or delete has answered. Freeing the logs of a deleted recipe comes
// after the recipe's own change: an end between the two leaves those logs
// owned by its empty slot.
// A write or sync that fails fails the save or delete, told by its cause
// (Retry or Cancel; Retry makes the whole change again, never only syncs).
// On Cancel it is put back: "not saved" is what the next start shows, also
// on a disk that stays bad (the journal on disk puts back whatever the record
// holds). Where its finish mark may stand and could not be taken back, it is
// told as a change that may be on disk: the next start settles it one way or
// the other and tells which, and the next save or delete puts it back first.
// A folder that cannot be synced at all (EINVAL, ENOTSUP) counts as synced.
#include "batchlog/BatchLogRecord.h"

#include "batchlog/BatchLogRows.h"
#include "common/KeptChange.h"
#include "platform/Prompt.h"
#include "common/TextRules.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>

namespace qv {

inline constexpr char kBatchLogFileName[] = "QVBatchLog.dat";
// The journal of a change of it, in its folder.
inline constexpr char kBatchLogJournalFileName[] = "QVBatchLog.jnl";
// Record numbers are counted in 16 bits while the file is scanned.
inline constexpr int kMaxBatchLogRecords = 32767;

// ---- the batch list (lvBatch) -----------------------------------------------------

struct BatchListEntry {
    QString text;   // batch number
    QString date;   // brewing date
    QString status; // batchStates name
    QString key;    // "B" + record number
};

// The rows of the batch list window's list: "Batch #", "Brewing Date", "Status",
// keyed "B" and the record number.
class BatchListModel : public TextRows {
    Q_OBJECT
public:
    BatchListModel();
    void add(const BatchListEntry& e);
    void update(const QString& key, const QString& date, const QString& status);
    bool removeKey(const QString& key);
    QList<BatchListEntry> entries() const;
};

// The list entry of a log: its batch number, the date given, its status, its key.
BatchListEntry entryOf(int32_t recNo, const BatchLogRec& rec, const QString& date);

// The record number an entry's key names ("B12" gives 12), 0 for none.
int32_t recordNumberOfKey(const QString& key);

// ---- the store ------------------------------------------------------------------------

// What a scan of the file found for one recipe.
struct BatchLogScan {
    QList<BatchListEntry> entries; // in record order
    int16_t maxBatchNo = 0;
    int count = 0;      // valid logs of the recipe
    int bad = 0;        // records without the codes 200 and 299
    int error = 0;      // a file error that stopped the scan (reported)
};

// Reads the whole file once and collects the recipe's valid logs; reports
// nothing except file errors, which it reports itself under procName.
BatchLogScan scanBatchLogs(int16_t recipeId, const QString& procName);

// Fills the list with the recipe's logs; returns the highest batch number.
int16_t LoadLogList(int16_t recipeId, BatchListModel& list);
// Valid logs owned by recipeId. One scan counts every recipe's logs; the
// counts are kept until the file changes, so a recipe tree of thousands of
// recipes reads the file once (and reports damaged records once).
int16_t BatchLogCount(int16_t recipeId);
// Drops the kept counts (the next BatchLogCount reads the file again).
void forgetBatchLogCounts();
// The counts of every recipe as BatchLogCount gives them, with the file
// checked (and read when it changed) once: a caller that asks for thousands of
// recipes in a row, such as a build of the recipe tree, takes one of these
// instead of paying one file check per recipe.
class BatchLogCounts {
public:
    int16_t of(int16_t recipeId) const { return static_cast<int16_t>(std::min(counts_.value(recipeId), 32767)); }

private:
    friend BatchLogCounts batchLogCounts();
    QHash<int16_t, int> counts_;
};
BatchLogCounts batchLogCounts();

// The record number a new log takes: the first free record (owner 0) or the
// one after the last; 0 when the file cannot be read or is full (reported).
int32_t findFreeBatchLogRecord();
// The record that newBatchLog shows: today's date, the next batch number, the
// recipe's mashed grain weight.
BatchLogRec newBatchLogRecord(int16_t recipeId, int16_t batchNumber, const QString& today, double grainWeight);

// Writes one whole record at recNo in one write. An append that fails leaves
// the file as long as it was. Returns the error (reported), 0 when written; a
// record number past the file's last possible record gives errBadRecordNumber.
int writeBatchLogRecord(int32_t recNo, const BatchLogRec& rec);
// Reads one record; false (reported) when it cannot be read.
bool readBatchLogRecord(int32_t recNo, BatchLogRec& rec);
// Frees one log: only its owner field becomes 0.
int freeBatchLog(int32_t recNo);
// Frees every log a deleted recipe owned, so that a recipe stored later in the
// same slot starts without batches. Returns the error (reported), 0 when done.
int freeBatchLogsOfRecipe(int16_t recipeId);
// Settles a change of the file that the end of the process cut off (put back
// or finished, as InPlaceChange.h says), and one this process answered "may
// be on disk". 0, or the error (the journal then stays). With `notice` given
// (a start), what is to be told of a change settled whole goes there; one
// kept under Backups is told from its mark (untoldChanges). Without, it is
// told at once as a warning where it needs telling.
int recoverBatchLogFile(QString* notice = nullptr);
// What is told of a change of the batch logs that a start settled or kept.
QString batchLogChangeNotice(const TransactionOutcome& outcome);

// What a save of the open log came to: not saved after a write error
// (reported) or when the file has no room for a new log (the notice says so).
struct BatchLogSave {
    bool saved = false;
    std::optional<Notice> notice;
};

// ---- field helpers -----------------------------------------------------------------

// The gravities a log's boxes take: "1.050" and "1,050" are 1.05 in them on every desktop.
inline constexpr NumberRange kLogGravityRange{0.95, 1.3};

// The text for a reading-gravity box on leaving it: "" stays "", a value from
// 0.95 to 1.3 in the form "0.000", another number "1.000" (as the desktop
// writes it) and the notice to show before the box is reset; a text that is
// no number stays as typed (its box tells).
struct GravityReading {
    QString text;
    std::optional<Notice> notice;
};
GravityReading checkGravity(const QString& text);

// The reading type names in their order: "Primary", "Secondary", "Tertiary", "Final".
const QStringList& readingTypeNames();
// The reading type of a type name: "Primary" 0 .. "Final" 3, anything else 0.
int16_t fermTypeIndex(const QString& text);

// A brewing date as the list shows it: "mmm-dd-yyyy" when it reads as a date,
// else as stored.
QString listDateText(const QString& stored);
// A date box's text on leaving it: a text that reads as a date (readDate,
// two-digit years placed by today) becomes "mmm-dd-yyyy", the form the log
// stores and prints on every desktop. Anything else is refused, so the box
// can ask again. A blank text stays.
enum class DateText { Unchanged, Reformatted, Invalid };
DateText reformatDateText(const QString& text, const QDate& today, QString& out);

// The status name of a stored status (clamped).
QString batchStateName(int16_t status);

} // namespace qv
