#include "batchlog/BatchLog.h"
#include "services/Global.h"
#include "batchlog/BatchLogCalc.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/Transaction.h"
#include "common/RecordCodec.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"

#include <QChar>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace qv {

namespace {

const QString kFile = QString::fromLatin1(kBatchLogFileName);
const QString kProcList = QStringLiteral("LoadLogList");
const QString kProcCount = QStringLiteral("BatchLogCount");
const QString kProcSave = QStringLiteral("BatchLog!SaveBatchLog");
const QString kProcNew = QStringLiteral("BatchLog!newBatchLog");
const QString kProcOpen = QStringLiteral("BatchLog!openBatchLog");
const QString kProcDelete = QStringLiteral("BatchLog!freeBatchLog");

// About 64 KB per read when the whole file is scanned.
constexpr int kRecordsPerBlock = 24;


QString filePath() { return paths::dataFile(kFile); }

QString journalPath() { return paths::dataFile(QString::fromLatin1(kBatchLogJournalFileName)); }

// Runs a file statement with the error reporter's bounded retry; 0 when done.
// A read the device fails while a log is saved, made or deleted stops that
// change before it writes: told as a failing disk (retry or cancel), never
// as the end of the program.
int run(const QString& proc, const std::function<int()>& statement, const QString& file = kFile)
{
    const bool changes = proc == kProcSave || proc == kProcNew || proc == kProcDelete;
    return runWithRetry(
        [&] {
            const int e = statement();
            return changes && e == errDeviceIO ? int(errDeviceFailing) : e;
        },
        file, proc);
}

// A save or delete: `writes` (offset, bytes) made in the file as one in-place
// change under the batch log's journal (common/InPlaceChange.h), each step
// reported and retried as run says. Given up, it is put back (the answer "not
// saved" is then what the next start shows), or, where its commit may stand
// and could not be taken back, told as a change that may be on disk (`what`
// names it), which the next start settles and tells.
int changeInPlace(RandomAccessFile& file, const QList<std::pair<qint64, QByteArray>>& writes, const QString& proc,
                  const QString& what)
{
    const QString journalName = QString::fromLatin1(kBatchLogJournalFileName);
    InPlaceChange change(journalPath());
    change.addFile(kFile, &file);
    for (const auto& [offset, bytes] : writes) change.protect(&file, offset, bytes);
    if (const int e = run(proc, [&] { return change.begin(); }, journalName)) return e;
    int e = 0;
    for (const auto& [offset, bytes] : writes)
        if ((e = run(proc, [&, offset = offset, &bytes = bytes] { return file.writeAt(offset, bytes); })) != 0) break;
    if (e == 0) e = run(proc, [&] { return change.commit(); }, journalName);
    if (e == 0) return 0;
    if (const int put = change.rollback(); put != errNone && change.mayBeOnDisk())
        reportWarning({mayBeOnDiskText(what, journalPath(), put), MsgIcon::Exclamation});
    return e;
}

// A change an end of the program cut off, or one this process answered "may
// be on disk", is settled before the file is changed again.
int recovered(const QString& proc)
{
    return run(proc, [] { return recoverBatchLogFile(); }, QString::fromLatin1(kBatchLogJournalFileName));
}

// Reads every record in blocks and hands each one to `visit` with its number.
// Returns the file error that stopped it (reported), 0 otherwise.
int forEachRecord(const QString& proc, const std::function<bool(int, const char*)>& visit)
{
    RandomAccessFile file(filePath(), kBatchLogRecordLength);
    if (int e = run(proc, [&] { return file.open(); })) return e;
    const int count = std::min(file.recordCount(), kMaxBatchLogRecords);
    QByteArray block;
    for (int first = 1; first <= count; first += kRecordsPerBlock) {
        const int n = std::min(kRecordsPerBlock, count - first + 1);
        if (int e = run(proc, [&] { return file.readRecords(first, n, block); })) return e;
        for (int i = 0; i < n; ++i)
            if (!visit(first + i, block.constData() + qsizetype(i) * kBatchLogRecordLength)) return 0;
    }
    return 0;
}

} // namespace

BatchListEntry entryOf(int32_t recNo, const BatchLogRec& rec, const QString& date)
{
    return {QString::number(rec.batchNumber), date, batchStateName(rec.logStatus), QStringLiteral("B") + QString::number(recNo)};
}

// ---- batch list ----------------------------------------------------------------

BatchListModel::BatchListModel()
    : TextRows({QStringLiteral("Batch #"), QStringLiteral("Brewing Date"), QStringLiteral("Status")})
{
}

void BatchListModel::add(const BatchListEntry& e) { append({e.text, e.date, e.status}, e.key); }

void BatchListModel::update(const QString& key, const QString& date, const QString& status)
{
    const int i = indexOfKey(key);
    if (i < 0) return;
    setCell(i, 1, date);
    setCell(i, 2, status);
}

bool BatchListModel::removeKey(const QString& key)
{
    const int i = indexOfKey(key);
    if (i < 0) return false;
    removeRow(i);
    return true;
}

QList<BatchListEntry> BatchListModel::entries() const
{
    QList<BatchListEntry> out;
    for (int i = 0; i < rowCount(); ++i) out.append({cellText(i, 0), cellText(i, 1), cellText(i, 2), rowKey(i)});
    return out;
}

int32_t recordNumberOfKey(const QString& key)
{
    if (key.size() < 2) return 0;
    // The program's own key ("B" and the record number).
    const double v = std::round(val(QStringView(key).mid(1)));
    return v >= 1 && v <= kMaxBatchLogRecords ? static_cast<int32_t>(v) : 0;
}


// ---- store ------------------------------------------------------------------------

BatchLogScan scanBatchLogs(int16_t recipeId, const QString& procName)
{
    BatchLogScan out;
    out.error = forEachRecord(procName, [&](int recNo, const char* p) {
        if (!hasRecordCodes(p, kBatchLogRecordLength)) {
            ++out.bad;
            return true;
        }
        if (batchLogOwner(p) != recipeId) return true;
        BatchLogRec rec;
        decodeBatchLog(QByteArray::fromRawData(p, kBatchLogRecordLength), rec);
        ++out.count;
        out.entries.append(entryOf(recNo, rec, listDateText(rec.dateBrewed)));
        out.maxBatchNo = std::max(out.maxBatchNo, rec.batchNumber);
        return true;
    });
    return out;
}

int16_t LoadLogList(int16_t recipeId, BatchListModel& list)
{
    list.clear();
    const BatchLogScan scan = scanBatchLogs(recipeId, kProcList);
    for (const BatchListEntry& e : scan.entries) list.add(e);
    if (scan.bad > 0) reportDamage({errBadBatchLogRecord, filePath(), kProcList, {}, kFile});
    return scan.maxBatchNo;
}

namespace {
struct CountCache {
    bool valid = false;
    QString path;
    qint64 size = -1;
    QDateTime modified;
    QHash<int16_t, int> counts;
};
CountCache& countCache()
{
    static CountCache c;
    return c;
}
} // namespace

void forgetBatchLogCounts() { countCache().valid = false; }

namespace {
// The kept counts, read again when the file changed since.
const QHash<int16_t, int>& currentCounts()
{
    CountCache& c = countCache();
    const QString path = filePath();
    const QFileInfo info(path);
    if (c.valid && c.path == path && info.exists() && info.size() == c.size && info.lastModified() == c.modified)
        return c.counts;

    QHash<int16_t, int> counts;
    int bad = 0;
    const int error = forEachRecord(kProcCount, [&](int, const char* p) {
        if (!hasRecordCodes(p, kBatchLogRecordLength)) ++bad;
        else ++counts[batchLogOwner(p)];
        return true;
    });
    const QFileInfo after(path);
    c.valid = error == 0;
    c.path = path;
    c.size = after.size();
    c.modified = after.lastModified();
    c.counts = std::move(counts);
    if (bad > 0) reportDamage({errBadBatchLogRecord, filePath(), kProcCount, {}, kFile});
    return c.counts;
}
} // namespace

int16_t BatchLogCount(int16_t recipeId)
{
    return static_cast<int16_t>(std::min(currentCounts().value(recipeId), 32767));
}

BatchLogCounts batchLogCounts()
{
    BatchLogCounts out;
    out.counts_ = currentCounts();
    return out;
}

int32_t findFreeBatchLogRecord()
{
    int32_t found = 0;
    int last = 0;
    const int e = forEachRecord(kProcNew, [&](int recNo, const char* p) {
        last = recNo;
        if (batchLogOwner(p) == 0) {
            found = recNo;
            return false;
        }
        return true;
    });
    if (e != 0) return 0;
    if (found == 0) found = last + 1;
    // A full file gives no record; the save then says so.
    return found > kMaxBatchLogRecords ? 0 : found;
}

BatchLogRec newBatchLogRecord(int16_t recipeId, int16_t batchNumber, const QString& today, double grainWeight)
{
    BatchLogRec r;
    r.recipeId = recipeId;
    r.batchNumber = batchNumber;
    r.dateBrewed = today;
    r.grainWeight = grainWeight;
    return r;
}

bool readBatchLogRecord(int32_t recNo, BatchLogRec& rec)
{
    RandomAccessFile file(filePath(), kBatchLogRecordLength);
    if (run(kProcOpen, [&] { return file.open(); })) return false;
    QByteArray bytes;
    if (recNo < 1 || run(kProcOpen, [&] { return file.read(recNo, bytes); })) return false;
    decodeBatchLog(bytes, rec);
    return true;
}

int writeBatchLogRecord(int32_t recNo, const BatchLogRec& rec)
{
    if (recNo < 1 || recNo > kMaxBatchLogRecords) return errBadRecordNumber;
    const QByteArray bytes = encodeBatchLog(rec);
    forgetBatchLogCounts();
    if (int e = recovered(kProcSave)) return e;
    RandomAccessFile file(filePath(), kBatchLogRecordLength);
    if (int e = run(kProcSave, [&] { return file.open(); })) return e;
    QByteArray record = bytes;
    record.resize(kBatchLogRecordLength, '\0');
    // Saved once it is on disk (a file this save made, with its name). A
    // record that could not be appended whole is cut back with the change,
    // so it never reads as a damaged log.
    return changeInPlace(file, {{qint64(recNo - 1) * kBatchLogRecordLength, record}}, kProcSave,
                         QStringLiteral("The Save of the Batch Log of Batch #%1").arg(rec.batchNumber));
}

int freeBatchLog(int32_t recNo)
{
    forgetBatchLogCounts();
    if (int e = recovered(kProcDelete)) return e;
    RandomAccessFile file(filePath(), kBatchLogRecordLength);
    if (int e = run(kProcDelete, [&] { return file.open(); })) return e;
    if (recNo < 1 || recNo > file.recordCount()) return errBadRecordNumber;
    return changeInPlace(file, {{qint64(recNo - 1) * kBatchLogRecordLength + kBatchOwnerOffset, QByteArray(2, '\0')}},
                         kProcDelete, QStringLiteral("The Deletion of a Batch Log"));
}

int freeBatchLogsOfRecipe(int16_t recipeId)
{
    if (recipeId == 0 || !QFileInfo::exists(filePath())) return 0;
    QList<int> owned;
    if (int e = forEachRecord(kProcDelete, [&](int recNo, const char* p) {
            if (batchLogOwner(p) == recipeId) owned.append(recNo);
            return true;
        }))
        return e;
    if (owned.isEmpty()) return 0;
    forgetBatchLogCounts();
    if (int e = recovered(kProcDelete)) return e;
    RandomAccessFile file(filePath(), kBatchLogRecordLength);
    if (int e = run(kProcDelete, [&] { return file.open(); })) return e;
    QList<std::pair<qint64, QByteArray>> writes;
    for (int recNo : owned) writes.append({qint64(recNo - 1) * kBatchLogRecordLength + kBatchOwnerOffset, QByteArray(2, '\0')});
    return changeInPlace(file, writes, kProcDelete,
                         QStringLiteral("Freeing the Batch Logs of the Recipe Deleted from Slot %1").arg(recipeId));
}

int recoverBatchLogFile(QString* notice)
{
    const TransactionOutcome out =
        undoInPlaceChange(journalPath(), paths::backupsFolder(), {QString::fromLatin1(kBatchLogFileName)});
    tellSettledChange(out, notice, batchLogChangeNotice);
    return out.error;
}

QString batchLogChangeNotice(const TransactionOutcome& out)
{
    const QString what = QStringLiteral("The Last Change to the Batch Logs");
    if (!out.problems.isEmpty() || out.notWhole) {
        TransactionOutcome told = out;
        // Put back but for the file left as found, or finished but for it.
        if (out.committed && !out.notWhole) told.putBack = false;
        return transactionNotice(what, told);
    }
    if (out.answeredMayBe)
        return what + QStringLiteral(", Which May Have Been on Disk All the Same, Was Put Back: the Batch Logs Are as "
                                     "They Were Before It.");
    if (out.committed)
        return what + QStringLiteral(", Begun Earlier, Was Found Made but Not Confirmed, and Was Finished: the Batch "
                                     "Logs Are as It Made Them.");
    return what + QStringLiteral(", Begun Earlier, Was Found Written but Not Confirmed, and Was Put Back: the Batch "
                                 "Logs Are as They Were Before It.");
}

// ---- field helpers ----------------------------------------------------------------------

GravityReading checkGravity(const QString& text)
{
    if (text.isEmpty()) return {text, std::nullopt};
    // A text that is no number is its box's to tell: it stays as typed.
    const std::optional<double> read = parseBoxNumber(text, kLogGravityRange);
    if (!read) return {text, std::nullopt};
    const double v = *read;
    if (v >= kLogGravityRange.min && v <= kLogGravityRange.max) return {shownNumber(v, u"0.000"), std::nullopt};
    // The value it is reset to, as the box shows it.
    const QString one = shownNumber(1, u"0.000");
    return {one, Notice{QStringLiteral("Unreasonable Specific Gravity Reading (") + text + QStringLiteral("), reset to ") + one,
                        MsgIcon::None, QStringLiteral("Specific Gravity Problem")}};
}

const QStringList& readingTypeNames()
{
    static const QStringList names{QStringLiteral("Primary"), QStringLiteral("Secondary"), QStringLiteral("Tertiary"),
                                   QStringLiteral("Final")};
    return names;
}

int16_t fermTypeIndex(const QString& text)
{
    static const char* const names[] = {"Primary", "Secondary", "Tertiary", "Final"};
    for (int i = 0; i < 4; ++i)
        if (text == QLatin1String(names[i])) return static_cast<int16_t>(i);
    return 0;
}

QString listDateText(const QString& stored)
{
    const std::optional<QDate> d = parseRecordDate(trimBlanks(stored));
    return d ? formatRecordDate(*d) : stored;
}

DateText reformatDateText(const QString& text, const QDate& today, QString& out)
{
    out = text;
    const QString t = trimBlanks(text);
    if (t.isEmpty()) return DateText::Unchanged;
    const std::optional<QDate> d = readDate(t, today);
    if (!d) return DateText::Invalid;
    out = formatRecordDate(*d);
    return DateText::Reformatted;
}

QString batchStateName(int16_t status)
{
    return batchStates.value(status >= 0 && status < kBatchStates ? status : 0);
}

} // namespace qv
