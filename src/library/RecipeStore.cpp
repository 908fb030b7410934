#include "library/RecipeStore.h"
#include "services/Global.h"
#include "batchlog/BatchLog.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/RecordCodec.h"
#include "common/TextRules.h"
#include "library/RecipeCodec.h"
#include "library/RecipeJournal.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QtEndian>
#include <algorithm>
#include <functional>
#include <optional>

namespace qv {

namespace {

const QString kRecipeFile = QString::fromLatin1(kRecipeFileName);
const QString kItemFile = QString::fromLatin1(kRecipeItemFileName);
const QString kCommentFile = QString::fromLatin1(kCommentFileName);

const QString kProcFindSlot = QStringLiteral("frmRecipeList!findNextRecipeSlot");
const QString kProcLoad = QStringLiteral("frmRecipeList!loadRecipe");
const QString kProcSave = QStringLiteral("frmRecipeList!saveCurrentRecipe");
const QString kProcDelete = QStringLiteral("frmRecipeList!deleteRecipe");
const QString kProcRebuild = QStringLiteral("RecipeList!mnuSortBy_Click");

// A comment is cut into chunks counted by a 16-bit field.
constexpr int kMaxCommentChunks = 32767;

// One store operation: its procedure text for the error reporter and the
// error that stopped it. File statements are reported and retried a bounded
// number of times (Cancel on the report gives up); a silent operation only
// hands the error back.
struct Operation {
    QString proc; // empty = silent
    int error = 0;

    bool run(const QString& fileName, const std::function<int()>& statement)
    {
        // A read the device fails during a save or a delete stops it before
        // (or, through the journal, without) any change: told as a failing
        // disk (retry or cancel), never as the end of the program.
        const bool changes = proc == kProcSave || proc == kProcDelete;
        const auto checked = [&] {
            const int e = statement();
            return changes && e == errDeviceIO ? int(errDeviceFailing) : e;
        };
        const int e = proc.isEmpty() ? statement() : runWithRetry(checked, fileName, proc);
        if (e != 0) error = e;
        return e == 0;
    }
    void reportDamage(int code, const QString& fileName)
    {
        error = code;
        qv::reportDamage({code, paths::dataFile(fileName), proc, {}, fileName});
    }
};

// A scan whose reads the operation makes (reported and retried as it says).
RecordScanner scanner(RandomAccessFile& file, const QString& fileName, Operation& op, int first = 1)
{
    return RecordScanner(
        file, [&op, &fileName](const std::function<int()>& read) { return op.run(fileName, read) ? 0 : op.error; },
        first);
}

QString dataPath(const QString& name) { return paths::dataFile(name); }

using PoolIndex = RecipeStore::PoolIndex;

// The changes of each recipe file begun by any store of this process. An index
// is not trusted past another store's change, nor past a change of its own that
// did not finish, even where the file's stamp cannot tell (two writes within
// the file system's clock tick leave the same length and time).
QHash<QString, quint64> changesInProcess;

// One scan of a pool file: where each owner's records lie, the free records and the first damaged record.
bool scanPool(RandomAccessFile& file, const QString& name, Operation& op, PoolIndex& idx)
{
    PoolIndex fresh;
    fresh.path = file.path();
    fresh.recordLength = file.recordLength();
    fresh.stamp = FileStamp::of(file.path());
    fresh.changes = changesInProcess.value(file.path());
    // (owner, record number) of every owned record; sorted, each owner's
    // records come together in file order.
    std::vector<std::pair<int16_t, int32_t>> owned;
    owned.reserve(size_t(std::max(file.recordCount(), 0)));
    RecordScanner scan = scanner(file, name, op);
    while (const char* p = scan.next()) {
        if (!hasRecordCodes(p, file.recordLength()))
            fresh.firstDamaged = std::min(fresh.firstDamaged, scan.recordNumber());
        else if (const int16_t owner = recordOwner(p); owner > 0)
            owned.emplace_back(owner, scan.recordNumber());
        else if (owner == 0)
            fresh.free.insert(fresh.free.end(), scan.recordNumber());
    }
    if (op.error != 0) return false;
    std::sort(owned.begin(), owned.end());
    fresh.records.reserve(owned.size());
    for (const auto& [owner, record] : owned) fresh.records.push_back(record);
    // first[o]: where the records of owner o (and of every owner after it) start.
    fresh.first.assign(size_t(kMaxRecipeSlot) + 2, 0);
    size_t at = 0;
    for (size_t o = 0; o < fresh.first.size(); ++o) {
        while (at < owned.size() && size_t(owned[at].first) < o) ++at;
        fresh.first[o] = int32_t(at);
    }
    idx = std::move(fresh);
    return true;
}

bool ensureIndex(RandomAccessFile& file, const QString& name, Operation& op, PoolIndex& idx)
{
    if (idx.matches(file.path())) return true;
    return scanPool(file, name, op, idx);
}

// Makes a pool's index current; a missing file holds no records. False with
// the operation's error when the file cannot be read.
bool indexPool(const QString& name, int length, Operation& op, PoolIndex& idx)
{
    RandomAccessFile file(dataPath(name), length);
    if (idx.matches(file.path())) return true;
    if (!QFileInfo::exists(file.path())) {
        idx = PoolIndex();
        return true;
    }
    return op.run(name, [&] { return file.open(false); }) && scanPool(file, name, op, idx);
}

// Whether the ingredient or comment file holds records of the slot. A recipe
// cut off the end of the recipe file leaves such records behind: its slot is
// not handed out to a new recipe while they are there.
bool poolsHoldRecordsOf(int slot, Operation& op, PoolIndex& items, PoolIndex& comments)
{
    if (!indexPool(kItemFile, kRecipeItemRecordLength, op, items)) return false;
    if (!items.recordsOf(slot).isEmpty()) return true;
    return indexPool(kCommentFile, kCommentRecordLength, op, comments) && !comments.recordsOf(slot).isEmpty();
}

// A recipe's records of a pool, in file order and up to `wanted`, as a scan
// from the start would find them (stopping at a damaged record met first),
// but read straight from where the index says they are.
bool readOwned(RandomAccessFile& file, const QString& name, Operation& op, PoolIndex& idx, int slot, int wanted,
               QList<QByteArray>& got, bool& damaged)
{
    for (int attempt = 0;; ++attempt) {
        got.clear();
        if (!ensureIndex(file, name, op, idx)) return false;
        bool stale = false;
        for (int n : idx.recordsOf(slot)) {
            if (got.size() >= wanted || n > idx.firstDamaged) break;
            QByteArray rec;
            if (!op.run(name, [&] { return file.read(n, rec); })) return false;
            if (!hasRecordCodes(rec.constData(), file.recordLength()) || recordOwner(rec.constData()) != slot) {
                stale = true;
                break;
            }
            got.append(rec);
        }
        // A file changed behind the index is scanned again, once.
        if (stale && attempt == 0) {
            idx.invalidate();
            continue;
        }
        damaged = got.size() < wanted && idx.firstDamaged != std::numeric_limits<int>::max();
        return true;
    }
}

// Readers also serve a store they may not write; a missing file is created empty.
int openForReading(RandomAccessFile& file)
{
    return file.open(!QFileInfo::exists(file.path()));
}

int16_t checkedOrDefault(const QStringList& list, int16_t value, int16_t preferred)
{
    return checkedIndex(list, value, checkedIndex(list, preferred, 0));
}

// A stage's unit or vessel, or the ageing unit: -1 means "not used".
int16_t checkedOptional(const QStringList& list, int16_t value)
{
    return value == -1 ? value : checkedIndex(list, value, 0);
}

void checkLoadedItem(RecipeItemRecord& item)
{
    // An unknown kind is read as "other ingredient", whose unit list is the widest.
    if (item.itemType < 0 || item.itemType > 3) item.itemType = 2;
    switch (item.itemType) {
    case 0: item.units = checkedOrDefault(weightUnits, item.units, defaultSettings.MaltUnits); break;
    case 1: item.units = checkedOrDefault(weightUnits, item.units, defaultSettings.HopsUnits); break;
    case 2: item.units = checkedOrDefault(otherUnits, item.units, defaultSettings.OtherUnits); break;
    default: item.units = checkedOrDefault(yeastUnits, item.units, defaultSettings.YeastUnits); break;
    }
}

void showItemsNotLoaded()
{
    reportWarning({QStringLiteral("Not all the Recipe Items where loaded for this Recipe"), MsgIcon::Exclamation,
                   QStringLiteral("Warning")});
}

// Where a save puts its records in one pool file: the free records and the
// recipe's own records take the new pieces in file order, the rest of its own
// records are freed, and pieces left over are appended. A delete is a plan of
// no pieces.
struct PoolPlan {
    QList<int> targets; // one record number per piece; numbers >= firstAppend are appended
    QList<int> toFree;
    int firstAppend = 1;
    QList<int> takenFree; // the targets that were free records
};

// The plan from the index: the choice a scan of the whole file would make.
PoolPlan planFromIndex(const PoolIndex& idx, int owner, int pieces, int recordCount)
{
    PoolPlan plan;
    const QList<int> own = idx.recordsOf(owner);
    auto ownAt = own.cbegin();
    auto freeAt = idx.free.cbegin();
    while (plan.targets.size() < pieces) {
        const bool ownLeft = ownAt != own.cend();
        const bool freeLeft = freeAt != idx.free.cend();
        if (ownLeft && (!freeLeft || *ownAt < *freeAt)) {
            plan.targets.append(*ownAt++);
        } else if (freeLeft) {
            plan.targets.append(*freeAt);
            plan.takenFree.append(*freeAt++);
        } else {
            break;
        }
    }
    plan.toFree = QList<int>(ownAt, own.cend());
    plan.firstAppend = recordCount + 1;
    for (int next = plan.firstAppend; plan.targets.size() < pieces; ++next) plan.targets.append(next);
    return plan;
}

// Reads the records the plan writes over or frees, which must still be the
// recipe's own or free ones: an index the file has gone past never makes a
// save write over another recipe's records. `holds` is false when one is not.
bool checkPlan(RandomAccessFile& file, const QString& fileName, Operation& op, int owner, const PoolPlan& plan,
               bool& holds)
{
    holds = true;
    const auto is = [&](int n, bool freeToo) {
        QByteArray rec;
        if (!op.run(fileName, [&] { return file.read(n, rec); })) return false;
        const int16_t o = recordOwner(rec.constData());
        holds = hasRecordCodes(rec.constData(), file.recordLength()) && (o == owner || (freeToo && o == 0));
        return true;
    };
    for (int n : plan.targets)
        if (n < plan.firstAppend && (!is(n, true) || !holds)) return op.error == 0;
    for (int n : plan.toFree)
        if (!is(n, false) || !holds) return op.error == 0;
    return true;
}

// Plans a save or delete of the owner's records in an open pool file. A file
// holding a damaged record is not written (reported). The plan comes from the
// index, learned again when the file is not as indexed or the records to be
// written show it has gone past the index.
bool planPool(RandomAccessFile& file, const QString& fileName, int damageCode, Operation& op, PoolIndex& idx,
              int owner, int pieces, PoolPlan& plan)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0) idx.invalidate();
        if (!ensureIndex(file, fileName, op, idx)) return false;
        if (idx.firstDamaged != std::numeric_limits<int>::max()) {
            op.reportDamage(damageCode, fileName);
            return false;
        }
        plan = planFromIndex(idx, owner, pieces, file.recordCount());
        bool holds = false;
        if (!checkPlan(file, fileName, op, owner, plan, holds)) return false;
        if (holds) return true;
    }
    // Changed again between a scan and the reads right after it: something
    // else is writing the file now, and nothing is written beside it.
    idx.invalidate();
    op.error = errPathFileAccess;
    logError(op.error, 0, fileName, op.proc);
    return false;
}

// After this store's own change of a pool, made as planned: the recipe owns
// the plan's targets, what it freed is free. `wasCurrent`: the index held the
// file as it was before the change. A file that is not just the change's
// growth of the one indexed is learned again.
void noteChange(PoolIndex& idx, bool wasCurrent, int owner, const PoolPlan& plan)
{
    if (!wasCurrent) {
        idx.invalidate();
        return;
    }
    for (int n : plan.takenFree) idx.free.erase(n);
    for (int n : plan.toFree) idx.free.insert(n);
    idx.changed.insert(owner, plan.targets);
    qint64 size = idx.stamp.size;
    if (!plan.targets.isEmpty()) size = std::max(size, qint64(plan.targets.last()) * idx.recordLength);
    const FileStamp now = FileStamp::of(idx.path);
    if (now.device != idx.stamp.device || now.inode != idx.stamp.inode || now.size != size) {
        idx.invalidate();
        return;
    }
    idx.stamp = now;
    idx.changes = changesInProcess.value(idx.path);
}

// A free recipe record: the control codes and owner 0.
QByteArray freeRecipeRecord()
{
    RecipeRecord r;
    r.controlCode = controlCode;
    r.recipeId = 0;
    r.endControlCode = endControlCode;
    return encodeRecipeRecord(r);
}

// One record write of a change, in the order the change makes them.
struct PendingWrite {
    RandomAccessFile* file;
    const QString* name;
    qint64 offset;
    QByteArray bytes;
};

void addRecordWrite(QList<PendingWrite>& writes, RandomAccessFile& file, const QString& name, int recordNumber,
                    const QByteArray& record)
{
    QByteArray r = record;
    r.resize(file.recordLength(), '\0');
    writes.append({&file, &name, qint64(recordNumber - 1) * file.recordLength(), r});
}

// Frees a pool record: only its owner field changes, every other byte stays.
void addFreeWrite(QList<PendingWrite>& writes, RandomAccessFile& file, const QString& name, int recordNumber)
{
    writes.append({&file, &name, qint64(recordNumber - 1) * file.recordLength() + kOwnerFieldOffset, QByteArray(2, '\0')});
}

// Appends in record order, so the file never gets a gap.
void addAppends(QList<PendingWrite>& writes, RandomAccessFile& file, const QString& name, const PoolPlan& plan,
                const QList<QByteArray>& pieces)
{
    for (int i = 0; i < pieces.size(); ++i)
        if (plan.targets[i] >= plan.firstAppend) addRecordWrite(writes, file, name, plan.targets[i], pieces[i]);
}

void addInPlace(QList<PendingWrite>& writes, RandomAccessFile& file, const QString& name, const PoolPlan& plan,
                const QList<QByteArray>& pieces)
{
    for (int i = 0; i < pieces.size(); ++i)
        if (plan.targets[i] < plan.firstAppend) addRecordWrite(writes, file, name, plan.targets[i], pieces[i]);
    for (int n : plan.toFree) addFreeWrite(writes, file, name, n);
}

const QString kJournalFile = QString::fromLatin1(kRecipeJournalFileName);

// Makes the writes as one change: all of them, or (after a failure the user
// did not retry past, or the end of the process) none. Each write is reported
// and retried as the operation says. True once the change is on disk: the
// commit syncs the files, then marks the journal finished and syncs it. A
// change given up whose finish mark could not be taken back may be on disk
// all the same: that is told (`what` names it), and the next start settles it.
bool applyWrites(Operation& op, const QList<PendingWrite>& writes, const QString& what)
{
    RecipeJournal journal;
    QSet<QString> files;
    for (const PendingWrite& w : writes) {
        journal.addFile(*w.name, w.file);
        journal.protect(w.file, w.offset, w.bytes);
        files.insert(w.file->path());
    }
    // Counted before anything is written: an index of these files is stale
    // from here on, unless the change finishes and its store brings it along.
    for (const QString& path : files) ++changesInProcess[path];
    if (!op.run(kJournalFile, [&] { return journal.begin(); })) return false;
    for (const PendingWrite& w : writes) {
        if (!op.run(*w.name, [&] { return w.file->writeAt(w.offset, w.bytes); })) {
            journal.rollback();
            return false;
        }
    }
    if (!op.run(kJournalFile, [&] { return journal.commit(); })) {
        if (const int e = journal.rollback(); e != errNone && journal.mayBeOnDisk())
            reportWarning({mayBeOnDiskText(what, recipeJournalPath(), e), MsgIcon::Exclamation});
        return false;
    }
    return true;
}

// The recipe journal as the last change check found it.
FileStamp journalSeen;

// A change cut off by the end of the process is undone before the files are
// read or changed again.
bool recovered(Operation& op)
{
    // Putting a change back rewrites records in place: no index made before
    // it is trusted after. A journal that stays as it was changes nothing more.
    const FileStamp journal = FileStamp::of(recipeJournalPath());
    if (journal.exists() && !(journal == journalSeen)) {
        journalSeen = journal;
        for (const QString& name : {kRecipeFile, kItemFile, kCommentFile}) ++changesInProcess[dataPath(name)];
    }
    return op.run(kJournalFile, [] { return recoverRecipeFiles(); });
}

enum class SlotState {
    Free,    // a free record, or a slot at or past the append position
    Taken,   // a recipe is stored there
    Damaged, // a record without its control codes
    Invalid, // no slot at all
};

SlotState slotState(RandomAccessFile& recipes, Operation& op, int slot)
{
    const int count = recipes.recordCount();
    if (slot < 1 || slot > kMaxRecipeSlot) return SlotState::Invalid;
    // Past the end: a save fills the records in between with free ones.
    if (slot > count) return SlotState::Free;
    QByteArray rec;
    if (!op.run(kRecipeFile, [&] { return recipes.read(slot, rec); })) return SlotState::Invalid;
    if (!hasRecordCodes(rec.constData(), kRecipeRecordLength)) return SlotState::Damaged;
    return recordOwner(rec.constData()) == 0 ? SlotState::Free : SlotState::Taken;
}

} // namespace

void checkLoadedRecipe(RecipeRecord& r)
{
    r.recipeType = checkedOrDefault(recipeTypes, r.recipeType, defaultSettings.RecipeType);
    r.recipeUnitType = checkedOrDefault(measureSystems, r.recipeUnitType, defaultSettings.UnitMeasure);
    r.recipeVolumeUnits = checkedOrDefault(volumeUnits, r.recipeVolumeUnits, defaultSettings.VolumeUnits);
    r.mashType = checkedIndex(mashTypes, r.mashType, 0);
    for (int16_t& u : r.fermentUnits) u = checkedOptional(timeUnits, u);
    for (int16_t& v : r.fermentVessel) v = checkedOptional(fermenterMaterials, v);
    r.agingUnits = checkedOptional(timeUnits, r.agingUnits);
    if (r.primingContainer < 0 || r.primingContainer > 3) r.primingContainer = 0;
    if (r.carbonation < 0 || r.carbonation > 3) r.carbonation = 0;
    if (r.commentChunks < 0) r.commentChunks = 0;
}

RecipeRecord newRecipeRecord()
{
    const Preferences& p = defaultSettings;
    RecipeRecord r;
    r.controlCode = controlCode;
    r.recipeId = 0;
    r.recipeType = p.RecipeType;
    r.recipeUnitType = p.UnitMeasure;
    r.itemCount = 0;
    r.recipeName = fixedField(QStringLiteral("A Beer Recipe"), 60);
    r.styleName = fixedField(QString(), 60);
    r.initialVolume = p.InitialBoil;
    r.finalVolume = p.InitialFerm;
    r.recipeVolumeUnits = p.VolumeUnits;
    r.boilTime = p.BoilTime;
    r.mashType = 0;
    for (QString& s : r.mashComments) s = fixedField(QString(), 40);
    r.mashEfficiency = p.MashEff;
    r.primingComments = fixedField(QString(), 80);
    r.dateCreated = fixedField(formatRecordDate(platform::clock().now().date()), 11);
    r.idCode = fixedField(QString(), 10);
    r.labelText = fixedField(QString(), 35);
    r.spareText = fixedField(QString(), 150);
    r.endControlCode = endControlCode;
    return r;
}

QList<int> RecipePoolIndex::recordsOf(int owner) const
{
    if (const auto c = changed.constFind(owner); c != changed.constEnd()) return *c;
    if (owner < 1 || size_t(owner) + 1 >= first.size()) return {};
    return QList<int>(records.begin() + first[size_t(owner)], records.begin() + first[size_t(owner) + 1]);
}

bool RecipePoolIndex::matches(const QString& path) const
{
    return stamp.exists() && path == this->path && changes == changesInProcess.value(path) &&
           FileStamp::of(path) == stamp;
}

namespace {
// The orphaned-records check: once per data root and run once it found
// records to guard; a file that holds recipes is looked at once per run (its
// end may have been cut since the last one) and again when it has fewer
// records than then, a missing or empty one at every read.
QString orphansGuardedRoot;
QString orphansCheckedRoot;
int orphansCheckedCount = 0;

bool orphanCheckDue(int recipeCount)
{
    if (orphansGuardedRoot == paths::dataRoot()) return false;
    if (recipeCount > 0 && orphansCheckedRoot == paths::dataRoot() && recipeCount >= orphansCheckedCount) return false;
    orphansCheckedRoot = paths::dataRoot();
    orphansCheckedCount = recipeCount;
    return true;
}

// Whether the pool file holds a record owned by a recipe past recipeCount:
// answered by its index when that is current, else by a scan of the file.
bool ownedPastEnd(const QString& name, int length, int recipeCount, const PoolIndex* idx)
{
    const QString path = dataPath(name);
    if (idx && idx->changed.isEmpty() && idx->first.size() == size_t(kMaxRecipeSlot) + 2 && idx->matches(path))
        return recipeCount < kMaxRecipeSlot && idx->first[size_t(std::max(recipeCount, 0)) + 1] < idx->first.back();
    RandomAccessFile file(path, length);
    if (!QFileInfo::exists(file.path()) || file.open(false) != 0) return false;
    Operation op;
    RecordScanner scan = scanner(file, name, op);
    while (const char* p = scan.next()) {
        // Owned by a recipe the recipe file no longer holds: a new recipe
        // would be given that number and overwrite them.
        if (hasRecordCodes(p, length) && recordOwner(p) > recipeCount) return true;
    }
    return false;
}

// The data root where lost recipes were told, and the number of recipe
// records the file has had since (the count then, raised by every save that
// grew the file): a save meeting the same loss does not tell it again, one
// that finds the file shorter again tells the new loss.
QString lostToldRoot;
int lostToldCount = -1;

// Tells that the recipe file lost recipes whose ingredients or comments the
// pools still hold, with a copy of the three files. True when a copy is kept.
bool tellLostRecipes(int recipeCount, const QString& proc)
{
    orphansGuardedRoot = lostToldRoot = paths::dataRoot();
    lostToldCount = recipeCount;
    const QString what = recipeCount == 0 ? QStringLiteral("it is missing or empty")
                                          : QStringLiteral("it has lost recipes at its end");
    const QString folder =
        reportDamage({errBadRecipeRecord, dataPath(kRecipeFile), proc,
                      what + QStringLiteral(", while %1 and %2 still hold the ingredients and comments of stored "
                                            "recipes. New recipes are given other numbers, so those records are kept")
                                 .arg(kItemFile, kCommentFile),
                      kRecipeFile,
                      {},
                      {dataPath(kItemFile), dataPath(kCommentFile)}});
    return !folder.isEmpty();
}

// Whether a save that passes over `slots` past the end of the recipe file
// (of `recipeCount` records) must first tell a loss not told yet: the file
// lost recipes since the list was built, and the pools hold their records.
bool lostRecipesUntold(int recipeCount, const QList<int>& heldSlots)
{
    if (heldSlots.isEmpty()) return false;
    return lostToldRoot != paths::dataRoot() || recipeCount < lostToldCount;
}

// A save grew the recipe file to `recipeCount` records.
void noteRecipeFileGrown(int recipeCount)
{
    if (lostToldRoot == paths::dataRoot()) lostToldCount = std::max(lostToldCount, recipeCount);
}

bool guardOwnedPastEnd(int recipeCount, const PoolIndex* items, const PoolIndex* comments)
{
    if (!ownedPastEnd(kItemFile, kRecipeItemRecordLength, recipeCount, items) &&
        !ownedPastEnd(kCommentFile, kCommentRecordLength, recipeCount, comments))
        return false;
    return tellLostRecipes(recipeCount, kProcRebuild);
}

// The pools' own check at the list's build: once per data root and run
// while the recipe file holds recipes.
QString poolsCheckedRoot;

// How many stored recipes count ingredients, and how many comment chunks
// (read only when a pool is found empty).
std::pair<int, int> recipesWithPoolRecords()
{
    constexpr int kItemCountOffset = 8;
    constexpr int kCommentChunksOffset = 1240;
    RandomAccessFile file(dataPath(kRecipeFile), kRecipeRecordLength);
    QByteArray all;
    if (!QFileInfo::exists(file.path()) || file.open(false) != 0 ||
        file.readRecords(1, file.recordCount(), all) != 0)
        return {0, 0};
    std::pair<int, int> n{0, 0};
    for (qsizetype at = 0; at + kRecipeRecordLength <= all.size(); at += kRecipeRecordLength) {
        const char* p = all.constData() + at;
        if (!hasRecordCodes(p, kRecipeRecordLength) || recordOwner(p) <= 0) continue;
        if (qFromLittleEndian<qint16>(p + kItemCountOffset) > 0) ++n.first;
        if (qFromLittleEndian<qint16>(p + kCommentChunksOffset) > 0) ++n.second;
    }
    return n;
}

// An ingredient or comment file emptied, cut or holding a damaged record is
// told here, naming it, with a copy kept in Backups before any save; each
// load that meets the damage still reports it as it always did.
void tellDamagedPools(const PoolIndex& items, const PoolIndex& comments)
{
    std::optional<std::pair<int, int>> claimed;
    const struct {
        const QString& name;
        int length;
        const PoolIndex& idx;
        int code;
        bool ingredients;
    } pools[] = {{kItemFile, kRecipeItemRecordLength, items, errBadRecipeItem, true},
                 {kCommentFile, kCommentRecordLength, comments, errBadCommentRecord, false}};
    for (const auto& pool : pools) {
        const QString path = dataPath(pool.name);
        const QFileInfo info(path);
        if (!info.exists()) continue;
        const QString what = pool.ingredients ? QStringLiteral("ingredients") : QStringLiteral("comments");
        if (info.size() == 0) {
            if (!claimed) claimed = recipesWithPoolRecords();
            const int n = pool.ingredients ? claimed->first : claimed->second;
            if (n == 0) continue;
            // The recipe file's counts say what was lost: kept beside it.
            reportDamage({pool.code, path, kProcRebuild,
                          QStringLiteral("it is empty while %1 lists %2 with %3, so those %3 are lost")
                              .arg(kRecipeFile, n == 1 ? QStringLiteral("1 recipe") : QStringLiteral("%1 recipes").arg(n),
                                   what),
                          {},
                          {},
                          {dataPath(kRecipeFile)}});
        } else if (info.size() % pool.length != 0) {
            reportDamage({pool.code, path, kProcRebuild,
                          QStringLiteral("it ends in the middle of a record, so the last of its %1 could not be read")
                              .arg(what)});
        } else if (pool.idx.stamp.exists() && pool.idx.firstDamaged != std::numeric_limits<int>::max()) {
            reportDamage({pool.code, path, kProcRebuild,
                          QStringLiteral("its record %1 is damaged, so %2 stored after it cannot be read")
                              .arg(QString::number(pool.idx.firstDamaged), what)});
        }
    }
}

// Makes both pools' indexes current, without reports: a pool that cannot be
// read is reported by the load or save that needs it.
void indexPools(PoolIndex& items, PoolIndex& comments)
{
    const auto index = [](const QString& name, int length, PoolIndex& idx) {
        Operation silent;
        if (!indexPool(name, length, silent, idx)) idx.invalidate();
    };
    index(kItemFile, kRecipeItemRecordLength, items);
    index(kCommentFile, kCommentRecordLength, comments);
}

// The checks of the pools the list's build makes, with the indexes made for
// them (kept by a store for the recipes opened and saved next).
bool guardPools(int recipeCount, PoolIndex& items, PoolIndex& comments)
{
    const bool orphansDue = orphanCheckDue(recipeCount);
    const bool poolsDue = recipeCount > 0 && poolsCheckedRoot != paths::dataRoot();
    if (!orphansDue && !poolsDue) return false;
    indexPools(items, comments);
    const bool copied = orphansDue && guardOwnedPastEnd(recipeCount, &items, &comments);
    if (poolsDue) {
        poolsCheckedRoot = paths::dataRoot();
        tellDamagedPools(items, comments);
    }
    return copied;
}

} // namespace

bool guardOrphanedRecords(int recipeCount)
{
    PoolIndex items;
    PoolIndex comments;
    return guardPools(recipeCount, items, comments);
}

bool RecipeStore::guardOrphanedRecords(int recipeCount)
{
    const bool copied = guardPools(recipeCount, itemIndex_, commentIndex_);
    // The list's build opens the store: what each recipe owns is learned
    // here once, not at its first save.
    indexPools(itemIndex_, commentIndex_);
    return copied;
}

void RecipeStore::initNewRecipe(RecipeData& recipe)
{
    recipe.recipe = newRecipeRecord();
    recipe.comments.clear();
}

int RecipeStore::findNextRecipeSlot(int* errorNumber)
{
    if (errorNumber) *errorNumber = 0;
    Operation op; // no report of its own: file errors go back to the caller
    QList<int> damaged;
    int slot = 0;
    if (recovered(op)) {
        RandomAccessFile file(dataPath(kRecipeFile), kRecipeRecordLength);
        if (op.run(kRecipeFile, [&] { return openForReading(file); })) {
            // Never beyond the append position: a gap would read as damaged records.
            const int first = std::min(std::max(nextFreeSlot_, 1), file.recordCount() + 1);
            const int appendAt = file.recordCount() + 1;
            slot = appendAt;
            const auto held = [&](int n) { return poolsHoldRecordsOf(n, op, itemIndex_, commentIndex_); };
            // Most often the search starts at the free slot: that record is
            // read alone, not with the block of records after it.
            const bool firstFree = first < appendAt && slotState(file, op, first) == SlotState::Free && !held(first);
            if (firstFree) slot = first;
            RecordScanner scan = scanner(file, kRecipeFile, op, firstFree || op.error != 0 ? appendAt : first);
            while (const char* rec = scan.next()) {
                // A damaged record is not handed out: it may still hold most of a
                // recipe, and its slot may own ingredient and comment records.
                if (!hasRecordCodes(rec, kRecipeRecordLength)) {
                    damaged.append(scan.recordNumber());
                    continue;
                }
                if (recordOwner(rec) == 0 && !held(scan.recordNumber())) {
                    slot = scan.recordNumber();
                    break;
                }
                if (op.error != 0) break;
            }
            // Past the end, the slots of recipes the file lost are passed over
            // too; the save fills the records in between with free ones.
            if (slot == appendAt)
                while (op.error == 0 && slot <= kMaxRecipeSlot && held(slot)) ++slot;
        }
    }
    // One report for all the damaged records not reported before.
    QList<int> fresh;
    for (int d : damaged)
        if (!reportedDamagedSlots_.contains(d)) fresh.append(d);
    if (!fresh.isEmpty()) {
        for (int d : fresh) reportedDamagedSlots_.insert(d);
        reportDamage({errBadRecipeRecord, dataPath(kRecipeFile), kProcFindSlot, {}, kRecipeFile, fresh});
    }
    if (op.error == 0 && slot > kMaxRecipeSlot) op.error = errOverflow;
    if (op.error != 0) {
        if (errorNumber) *errorNumber = op.error;
        return 0;
    }
    nextFreeSlot_ = slot;
    return slot;
}

int RecipeStore::confirmNewRecipeSlot(RecipeRecord& recipe, int* errorNumber)
{
    if (errorNumber) *errorNumber = 0;
    SlotState state = SlotState::Invalid;
    {
        RandomAccessFile file(dataPath(kRecipeFile), kRecipeRecordLength);
        Operation op;
        if (!op.run(kRecipeFile, [&] { return openForReading(file); }) ||
            (state = slotState(file, op, recipe.recipeId), op.error != 0)) {
            if (errorNumber) *errorNumber = op.error;
            return 0;
        }
    }
    if (state == SlotState::Free) {
        Operation op;
        const bool held = poolsHoldRecordsOf(recipe.recipeId, op, itemIndex_, commentIndex_);
        if (op.error != 0) {
            if (errorNumber) *errorNumber = op.error;
            return 0;
        }
        if (!held) return recipe.recipeId;
    }
    const int fresh = findNextRecipeSlot(errorNumber);
    if (fresh != 0) recipe.recipeId = static_cast<int16_t>(fresh);
    return fresh;
}

LoadOutcome RecipeStore::loadRecipe(int slot, RecipeData& into)
{
    Operation op{kProcLoad};
    if (!recovered(op)) return LoadOutcome::NotLoaded;
    RecipeRecord rec;
    {
        RandomAccessFile file(dataPath(kRecipeFile), kRecipeRecordLength);
        if (!op.run(kRecipeFile, [&] { return openForReading(file); })) return LoadOutcome::NotLoaded;
        QByteArray bytes(kRecipeRecordLength, '\0'); // a slot that cannot exist reads as zero bytes
        if (slot >= 1 && slot <= kMaxRecipeSlot && !op.run(kRecipeFile, [&] { return file.read(slot, bytes); }))
            return LoadOutcome::NotLoaded;
        if (!decodeRecipeRecord(bytes, rec)) {
            file.close();
            op.reportDamage(errBadRecipeRecord, kRecipeFile);
            return LoadOutcome::NotLoaded;
        }
    }
    // The record is the recipe of the slot it was read from, so a save writes
    // it back there whatever its owner field says.
    rec.recipeId = static_cast<int16_t>(slot);
    checkLoadedRecipe(rec);
    const int storedCount = rec.itemCount;
    const int wanted = std::clamp(storedCount, 0, kMaxRecipeItems);
    into.recipe = rec;
    into.recipe.itemCount = 0;
    // Cleared now, so no text of the previous recipe survives a load that ends early.
    into.comments.clear();

    int found = 0;
    bool itemsDamaged = false;
    if (wanted > 0) {
        RandomAccessFile file(dataPath(kItemFile), kRecipeItemRecordLength);
        if (!op.run(kItemFile, [&] { return openForReading(file); })) return LoadOutcome::Damaged;
        QList<QByteArray> records;
        if (readOwned(file, kItemFile, op, itemIndex_, slot, wanted, records, itemsDamaged)) {
            for (const QByteArray& rec : records) {
                RecipeItemRecord& item = into.items[++found];
                decodeRecipeItem(rec, item);
                checkLoadedItem(item);
            }
        }
        file.close();
        if (op.error != 0) {
            into.recipe.itemCount = static_cast<int16_t>(found);
            return LoadOutcome::Damaged;
        }
    }
    // The count covers only what is really in into.items.
    into.recipe.itemCount = static_cast<int16_t>(found);
    if (itemsDamaged) {
        op.reportDamage(errBadRecipeItem, kItemFile);
        return LoadOutcome::Damaged;
    }
    const bool itemsMissing = found < storedCount;
    if (itemsMissing) showItemsNotLoaded();

    const int chunks = into.recipe.commentChunks;
    if (chunks > 0) {
        RandomAccessFile file(dataPath(kCommentFile), kCommentRecordLength);
        if (!op.run(kCommentFile, [&] { return openForReading(file); })) return LoadOutcome::Damaged;
        QString text;
        bool commentDamaged = false;
        QList<QByteArray> records;
        if (readOwned(file, kCommentFile, op, commentIndex_, slot, chunks, records, commentDamaged)) {
            for (const QByteArray& rec : records) {
                CommentRecord chunk;
                decodeCommentRecord(rec, chunk);
                text += chunk.commentText;
            }
        }
        file.close();
        into.comments = trimRightBlanks(text);
        if (op.error != 0) return LoadOutcome::Damaged;
        if (commentDamaged) {
            op.reportDamage(errBadCommentRecord, kCommentFile);
            return LoadOutcome::Damaged;
        }
    }
    return itemsMissing ? LoadOutcome::ItemsMissing : LoadOutcome::Loaded;
}

SaveOutcome RecipeStore::saveRecipe(RecipeData& recipe, SaveKind kind)
{
    Operation op{kProcSave};
    SaveOutcome out;
    out.requestedSlot = recipe.recipe.recipeId;
    out.slot = recipe.recipe.recipeId;
    auto fail = [&] {
        out.error = op.error;
        out.slot = recipe.recipe.recipeId;
        return out;
    };
    if (!recovered(op)) return fail();

    // The slot. A recipe not stored yet may have lost its slot to another one
    // stored meanwhile (an import): it then takes a fresh one. A stored recipe
    // keeps its slot, unless that slot cannot be written at all.
    SlotState state = SlotState::Invalid;
    {
        RandomAccessFile file(dataPath(kRecipeFile), kRecipeRecordLength);
        if (!op.run(kRecipeFile, [&] { return file.open(); })) return fail();
        state = slotState(file, op, recipe.recipe.recipeId);
        if (op.error != 0) return fail();
    }
    // A recipe not stored yet keeps its slot only while no records of a lost
    // recipe are there (confirmNewRecipeSlot asks).
    const bool keepSlot = kind == SaveKind::Stored && state != SlotState::Invalid;
    if (!keepSlot) {
        int err = 0;
        if (confirmNewRecipeSlot(recipe.recipe, &err) == 0) {
            op.error = err;
            logError(err, 0, kRecipeFile, kProcSave);
            return fail();
        }
        state = SlotState::Free;
    }
    const int slot = recipe.recipe.recipeId;
    out.slot = slot;

    // Never more ingredients than recipe.items holds.
    if (recipe.recipe.itemCount > kMaxRecipeItems) {
        recipe.recipe.itemCount = kMaxRecipeItems;
        reportWarning({QStringLiteral("Only the first 25 Recipe Items were saved for this Recipe"), MsgIcon::Exclamation,
                       QStringLiteral("Warning")});
    }
    if (recipe.recipe.itemCount < 0) recipe.recipe.itemCount = 0;
    const int itemCount = recipe.recipe.itemCount;

    // One byte per character, as stored; a text beyond what the 16-bit chunk
    // count can hold (nearly 4 million characters) is cut there.
    QString comment = fromCp1252(toCp1252(recipe.comments));
    comment.truncate(kMaxCommentChunks * kCommentChunkLength);
    const int chunks = int((comment.size() + kCommentChunkLength - 1) / kCommentChunkLength);
    recipe.recipe.commentChunks = static_cast<int16_t>(chunks);

    recipe.recipe.controlCode = controlCode;
    recipe.recipe.endControlCode = endControlCode;
    QList<QByteArray> itemRecords;
    for (int i = 1; i <= itemCount; ++i) {
        RecipeItemRecord& item = recipe.items[i];
        item.controlCode = controlCode;
        item.recipeId = static_cast<int16_t>(slot);
        item.endControlCode = endControlCode;
        itemRecords.append(encodeRecipeItem(item));
    }
    QList<QByteArray> commentRecords;
    for (int i = 0; i < chunks; ++i) {
        CommentRecord c;
        c.recipeId = static_cast<int16_t>(slot);
        c.commentText = comment.mid(qsizetype(i) * kCommentChunkLength, kCommentChunkLength);
        commentRecords.append(encodeCommentRecord(c));
    }

    // Everything is checked before the first write, so the save never stops
    // half-way on a damaged record.
    RandomAccessFile recipes(dataPath(kRecipeFile), kRecipeRecordLength);
    RandomAccessFile items(dataPath(kItemFile), kRecipeItemRecordLength);
    RandomAccessFile comments(dataPath(kCommentFile), kCommentRecordLength);
    PoolPlan itemPlan;
    PoolPlan commentPlan;
    if (!op.run(kRecipeFile, [&] { return recipes.open(); })) return fail();
    if (!op.run(kItemFile, [&] { return items.open(); })) return fail();
    if (!planPool(items, kItemFile, errBadRecipeItem, op, itemIndex_, slot, itemCount, itemPlan)) return fail();
    // An empty comment leaves the comment file alone: chunks stored earlier
    // keep their owner and are reused by the next non-empty comment.
    if (chunks > 0) {
        if (!op.run(kCommentFile, [&] { return comments.open(); })) return fail();
        if (!planPool(comments, kCommentFile, errBadCommentRecord, op, commentIndex_, slot, chunks, commentPlan))
            return fail();
    }

    // Write order. Appends come first, then a recipe already stored gets its
    // record, then the records in place; a recipe new on disk gets its record
    // last. The journal makes the whole of it one change.
    const QByteArray recipeRecord = encodeRecipeRecord(recipe.recipe);
    const bool recipeLast = state != SlotState::Taken;
    QList<PendingWrite> writes;
    addAppends(writes, items, kItemFile, itemPlan, itemRecords);
    addAppends(writes, comments, kCommentFile, commentPlan, commentRecords);
    // Slots passed over past the end (a lost recipe's records are still in the
    // pools) become free records, so the file has no gap.
    QList<int> heldSlots;
    const int firstGap = recipes.recordCount() + 1;
    for (int gap = recipes.recordCount() + 1; gap < slot; ++gap) {
        addRecordWrite(writes, recipes, kRecipeFile, gap, freeRecipeRecord());
        if (poolsHoldRecordsOf(gap, op, itemIndex_, commentIndex_)) heldSlots.append(gap);
        if (op.error != 0) return fail();
    }
    if (!recipeLast) addRecordWrite(writes, recipes, kRecipeFile, slot, recipeRecord);
    addInPlace(writes, items, kItemFile, itemPlan, itemRecords);
    addInPlace(writes, comments, kCommentFile, commentPlan, commentRecords);
    if (recipeLast) addRecordWrite(writes, recipes, kRecipeFile, slot, recipeRecord);
    // Once those free records are written no start could tell the recipes
    // lost: a loss that came while the program ran is told, with a copy of
    // the three files, before anything is written.
    if (lostRecipesUntold(recipes.recordCount(), heldSlots)) tellLostRecipes(recipes.recordCount(), kProcSave);
    const bool itemIndexCurrent = itemIndex_.matches(items.path());
    const bool commentIndexCurrent = commentIndex_.matches(comments.path());
    if (!applyWrites(op, writes, QStringLiteral("The Save of the Recipe \"%1\"").arg(trimBlanks(recipe.recipe.recipeName)))) {
        itemIndex_.invalidate();
        commentIndex_.invalidate();
        return fail();
    }
    noteRecipeFileGrown(std::max(recipes.recordCount(), slot));
    recipes.close();
    items.close();
    comments.close();
    noteChange(itemIndex_, itemIndexCurrent, slot, itemPlan);
    // An empty comment leaves the comment file and the chunks stored earlier alone.
    if (chunks > 0) noteChange(commentIndex_, commentIndexCurrent, slot, commentPlan);

    out.saved = true;
    if (slot > firstGap) out.firstLostSlot = firstGap;
    findNextRecipeSlot(); // moves past the slot just written when it was the free one
    return out;
}

bool RecipeStore::deleteRecipe(int slot)
{
    Operation op{kProcDelete};
    if (!recovered(op)) return false;
    RandomAccessFile recipes(dataPath(kRecipeFile), kRecipeRecordLength);
    if (!op.run(kRecipeFile, [&] { return recipes.open(); })) return false;
    QByteArray rec(kRecipeRecordLength, '\0');
    if (slot >= 1 && slot <= kMaxRecipeSlot && !op.run(kRecipeFile, [&] { return recipes.read(slot, rec); }))
        return false;
    if (!hasRecordCodes(rec.constData(), kRecipeRecordLength)) {
        recipes.close();
        op.reportDamage(errBadRecipeRecord, kRecipeFile);
        return false;
    }
    // The recipe record first, then its records in the pools; all checked
    // before anything is written, and written as one change.
    QList<PendingWrite> writes;
    addFreeWrite(writes, recipes, kRecipeFile, slot);
    RandomAccessFile items(dataPath(kItemFile), kRecipeItemRecordLength);
    RandomAccessFile comments(dataPath(kCommentFile), kCommentRecordLength);
    PoolPlan itemPlan;
    PoolPlan commentPlan;
    const struct {
        RandomAccessFile& file;
        const QString& name;
        int damageCode;
        PoolIndex& idx;
        PoolPlan& plan;
    } pools[] = {{items, kItemFile, errBadRecipeItem, itemIndex_, itemPlan},
                 {comments, kCommentFile, errBadCommentRecord, commentIndex_, commentPlan}};
    for (const auto& pool : pools) {
        if (!op.run(pool.name, [&] { return pool.file.open(); })) return false;
        // No pieces: every record of the recipe is freed.
        if (!planPool(pool.file, pool.name, pool.damageCode, op, pool.idx, slot, 0, pool.plan)) return false;
        for (int n : pool.plan.toFree) addFreeWrite(writes, pool.file, pool.name, n);
    }
    const bool itemIndexCurrent = itemIndex_.matches(items.path());
    const bool commentIndexCurrent = commentIndex_.matches(comments.path());
    RecipeRecord deleted;
    const QString name = decodeRecipeRecord(rec, deleted) ? trimBlanks(deleted.recipeName) : QString();
    const bool done = applyWrites(op, writes,
                                  name.isEmpty() ? QStringLiteral("The Deletion of the Recipe in Slot %1").arg(slot)
                                                 : QStringLiteral("The Deletion of the Recipe \"%1\"").arg(name));
    noteChange(itemIndex_, done && itemIndexCurrent, slot, itemPlan);
    noteChange(commentIndex_, done && commentIndexCurrent, slot, commentPlan);
    if (!done) return false;
    // Its batch logs are freed too: a recipe stored later in this slot starts without them.
    freeBatchLogsOfRecipe(static_cast<int16_t>(slot));
    return true;
}

} // namespace qv
