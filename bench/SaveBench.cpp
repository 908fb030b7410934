// What a save costs as the library grows: a recipe stored new, re-saved and
// deleted in libraries of 1,000, 10,000 and 32,000 recipes; Restore All of a
// data folder with 32,000 recipes and full inventories; the inventory's own
// restore; a save of the style pair; a batch log saved and deleted in a file
// of 10,000 logs. Each is one change through its journal,
// as the program makes it, and counts the syncs it asks for ("syncs", per
// change): what a save costs on a slow disk is mostly those. The recipe
// changes also count the bytes they read (as the system counts this thread's
// reads) and their CPU time.
#include "BenchFolder.h"
#include "BenchRecipes.h"
#include "batchlog/BatchLog.h"
#include "batchlog/BatchLogRecord.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/RecipeRecords.h"
#include "common/Transaction.h"
#include "inventory/InventoryBackup.h"
#include "library/RecipeCodec.h"
#include "library/RecipeStore.h"
#include "library/RecipeTree.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "services/DatabaseBackup.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>

using namespace qv;

namespace {

// Counts the syncs (fsync of a file or a folder) the file code asks for
// while a benchmark's timing runs, and makes them as the program does.
class SyncCount : public FileWrites {
public:
    SyncCount() : inner_(platform::fileWrites()) { platform::setFileWrites(this); }
    ~SyncCount() override { platform::setFileWrites(nullptr); }
    qint64 write(QFileDevice& file, const QString& path, const char* data, qint64 n, qint64 growth) override
    {
        return inner_.write(file, path, data, n, growth);
    }
    int step(FileStep kind, const QString& path, const std::function<int()>& run) override
    {
        if (kind == FileStep::Sync && counting_) ++syncs_;
        return inner_.step(kind, path, run);
    }
    // Only what runs between pause() and resume() goes uncounted.
    void pause() { counting_ = false; }
    void resume() { counting_ = true; }
    // Syncs per iteration, as a benchmark counter.
    void report(benchmark::State& state) const
    {
        state.counters["syncs"] = state.iterations() ? double(syncs_) / double(state.iterations()) : 0;
    }

private:
    FileWrites& inner_;
    qint64 syncs_ = 0;
    bool counting_ = true;
};

// The three recipe files of `count` recipes, each with 4 to 12 ingredients
// and 0 to 3 comment chunks, laid out as saved one after another.
void writeRecipeFiles(const QString& dataFolder, int count)
{
    QByteArray recipes, items, comments;
    for (int slot = 1; slot <= count; ++slot) {
        const uint32_t m = uint32_t(slot) * 2654435761u;
        RecipeRecord r;
        r.recipeId = int16_t(slot);
        r.recipeName = QStringLiteral("Bench Ale No. %1").arg(slot);
        r.itemCount = int16_t(4 + m % 9);
        r.commentChunks = int16_t((m >> 8) % 4);
        r.recipeVolumeUnits = 1;
        r.initialVolume = 6.5;
        r.finalVolume = 5;
        recipes += encodeRecipeRecord(r);
        appendRecipeRows(r, items, comments);
    }
    const QDir dir(dataFolder);
    saveWholeFile(dir.filePath(QString::fromLatin1(kRecipeFileName)), recipes);
    saveWholeFile(dir.filePath(QString::fromLatin1(kRecipeItemFileName)), items);
    saveWholeFile(dir.filePath(QString::fromLatin1(kCommentFileName)), comments);
}

// A data folder of `count` recipes, made once per size.
const QString& libraryOf(int count)
{
    static std::map<int, std::unique_ptr<BenchFolder>> made;
    auto& folder = made[count];
    if (!folder) {
        folder = std::make_unique<BenchFolder>(QStringLiteral("saves-%1").arg(count));
        paths::setDataRoot(folder->path());
        QDir().mkpath(paths::dataFolder());
        QDir().mkpath(paths::backupsFolder());
        writeRecipeFiles(paths::dataFolder(), count);
    }
    paths::setDataRoot(folder->path());
    initMeasureTables();
    return folder->path();
}

// The store opened as the program opens it: by the recipe list's build.
void openStore(RecipeStore& store)
{
    store.setNextFreeSlot(readRecipeListNodes(0, {}, &store).nextFree);
}

// Bytes this thread has read from files so far (0 where the system does not say).
qint64 bytesRead()
{
    QFile io(QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : io.readAll().split('\n'))
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toLongLong();
    return 0;
}

// The bytes read by the timed part of each iteration, out of the timing:
// counted from pause to pause, less what reading the count itself reads.
class ReadCount {
public:
    ReadCount()
    {
        const qint64 first = bytesRead();
        own_ = bytesRead() - first;
    }
    // Call with the timing running: pauses it to read the count.
    void begin(benchmark::State& state)
    {
        state.PauseTiming();
        from_ = bytesRead();
        state.ResumeTiming();
    }
    void end(benchmark::State& state)
    {
        state.PauseTiming();
        total_ += bytesRead() - from_ - own_;
        state.ResumeTiming();
    }
    void report(benchmark::State& state) const
    {
        state.counters["KB_read"] = benchmark::Counter(double(total_) / 1024, benchmark::Counter::kAvgIterations);
    }

private:
    qint64 own_ = 0, from_ = 0, total_ = 0;
};

RecipeData newRecipe(RecipeStore& store)
{
    RecipeData r;
    RecipeStore::initNewRecipe(r);
    r.recipe.recipeName = QStringLiteral("A New Brew");
    r.recipe.itemCount = 8;
    for (int i = 1; i <= 8; ++i) r.items[i].itemName = QStringLiteral("Malt %1").arg(i);
    r.comments = QString(300, QLatin1Char('n'));
    r.recipe.recipeId = int16_t(store.findNextRecipeSlot());
    return r;
}

// A recipe in the middle of the library, its name changed, saved again.
void BM_RecipeResave(benchmark::State& state)
{
    const int count = int(state.range(0));
    libraryOf(count);
    RecipeStore store;
    openStore(store);
    RecipeData r;
    if (store.loadRecipe(count / 2, r) != LoadOutcome::Loaded) state.SkipWithError("load failed");
    int n = 0;
    ReadCount reads;
    SyncCount syncs;
    for (auto _ : state) {
        r.recipe.recipeName = QStringLiteral("Bench Ale, Take %1").arg(++n);
        reads.begin(state);
        if (!store.saveRecipe(r).saved) state.SkipWithError("save failed");
        reads.end(state);
    }
    reads.report(state);
    state.counters["recipes"] = count;
    syncs.report(state);
}
BENCHMARK(BM_RecipeResave)->Arg(1000)->Arg(10000)->Arg(32000)->Unit(benchmark::kMillisecond);

// A new recipe stored (appended); it is deleted again out of the timing.
void BM_RecipeNew(benchmark::State& state)
{
    const int count = int(state.range(0));
    libraryOf(count);
    RecipeStore store;
    openStore(store);
    ReadCount reads;
    SyncCount syncs;
    for (auto _ : state) {
        reads.begin(state);
        RecipeData r = newRecipe(store);
        const SaveOutcome saved = store.saveRecipe(r, SaveKind::FirstSave);
        if (!saved.saved) state.SkipWithError("save failed");
        reads.end(state);
        state.PauseTiming();
        syncs.pause();
        store.deleteRecipe(saved.slot);
        syncs.resume();
        state.ResumeTiming();
    }
    reads.report(state);
    state.counters["recipes"] = count;
    syncs.report(state);
}
BENCHMARK(BM_RecipeNew)->Arg(1000)->Arg(10000)->Arg(32000)->Unit(benchmark::kMillisecond);

// A recipe deleted; it was stored out of the timing.
void BM_RecipeDelete(benchmark::State& state)
{
    const int count = int(state.range(0));
    libraryOf(count);
    RecipeStore store;
    openStore(store);
    ReadCount reads;
    SyncCount syncs;
    for (auto _ : state) {
        state.PauseTiming();
        syncs.pause();
        RecipeData r = newRecipe(store);
        const SaveOutcome saved = store.saveRecipe(r, SaveKind::FirstSave);
        if (!saved.saved) state.SkipWithError("save failed");
        syncs.resume();
        state.ResumeTiming();
        reads.begin(state);
        if (!store.deleteRecipe(saved.slot)) state.SkipWithError("delete failed");
        reads.end(state);
    }
    reads.report(state);
    state.counters["recipes"] = count;
    syncs.report(state);
}
BENCHMARK(BM_RecipeDelete)->Arg(1000)->Arg(10000)->Arg(32000)->Unit(benchmark::kMillisecond);

// A file of `size` bytes of no particular content: a restore copies bytes.
QByteArray filler(qint64 size, char seed)
{
    QByteArray b(qsizetype(size), '\0');
    for (qsizetype i = 0; i < b.size(); ++i) b[i] = char(seed + i * 7 + (i >> 9));
    return b;
}

// The data folder of a full library: 32,000 recipes, 32,767 items in each
// inventory file, 10,000 batch logs; and a backup of it.
struct FullData {
    BenchFolder root{QStringLiteral("restore")};
    QString backup;
    qint64 bytes = 0;
    FullData()
    {
        paths::setDataRoot(root.path());
        QDir().mkpath(paths::dataFolder());
        QDir().mkpath(paths::backupsFolder());
        writeRecipeFiles(paths::dataFolder(), 32000);
        const std::pair<const char*, qint64> sizes[] = {
            {"QVInvHops.dat", 32767LL * 160}, {"QVInvMalt.dat", 32767LL * 200},   {"QVInvOther.dat", 32767LL * 180},
            {"QVInvYeast.dat", 32767LL * 190}, {"QVInvSupplies.dat", 32767LL * 150}, {"QVBatchLog.dat", 10000LL * 1400},
            {"QVCategory.dat", 3000},          {"QVStyle.dat", 90000}};
        char seed = 'a';
        for (const auto& [name, size] : sizes)
            saveWholeFile(paths::dataFile(QString::fromLatin1(name)), filler(size, seed++));
        backup = root.path() + QStringLiteral("/backup");
        QDir().mkpath(backup);
        for (const QString& name : databaseFileNames()) {
            QFile::copy(paths::dataFile(name), QDir(backup).filePath(name));
            bytes += QFileInfo(paths::dataFile(name)).size();
        }
    }
};

FullData& fullData()
{
    static FullData data;
    paths::setDataRoot(data.root.path());
    return data;
}

void restoreBench(benchmark::State& state, const RestoreSet& set)
{
    FullData& d = fullData();
    SyncCount syncs;
    for (auto _ : state) {
        const DataSetRestore r = restoreDataSet(d.backup, paths::dataFolder(), paths::backupsFolder(), set);
        if (r.error != 0) state.SkipWithError("restore failed");
        state.PauseTiming();
        QDir(r.keptFolder).removeRecursively();
        state.ResumeTiming();
    }
    syncs.report(state);
    qint64 bytes = 0;
    for (const QString& name : set.fileNames) bytes += QFileInfo(QDir(d.backup).filePath(name)).size();
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_RestoreAll(benchmark::State& state) { restoreBench(state, fullRestoreSet()); }
BENCHMARK(BM_RestoreAll)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_RestoreInventory(benchmark::State& state) { restoreBench(state, inventoryRestoreSet()); }
BENCHMARK(BM_RestoreInventory)->Unit(benchmark::kMillisecond)->Iterations(10);

// The style pair saved as one, at the size of the shipped database.
void BM_StylePairSave(benchmark::State& state)
{
    FullData& d = fullData();
    (void)d;
    const QString cat = paths::dataFile(QStringLiteral("QVCategory.dat"));
    const QString sty = paths::dataFile(QStringLiteral("QVStyle.dat"));
    const QList<std::pair<QString, QByteArray>> pairs[] = {{{cat, filler(3000, 'k')}, {sty, filler(90000, 'k')}},
                                                            {{cat, filler(3000, 'm')}, {sty, filler(90000, 'm')}}};
    int n = 0;
    SyncCount syncs;
    for (auto _ : state)
        if (saveFileSet(paths::dataFile(QStringLiteral("QVStyle.jnl")), pairs[++n % 2]) != 0)
            state.SkipWithError("save failed");
    syncs.report(state);
}
BENCHMARK(BM_StylePairSave)->Unit(benchmark::kMillisecond);

// A file of 10,000 batch logs, 2,000 recipes of five.
const QString& batchLogFolder()
{
    static BenchFolder folder(QStringLiteral("batchlog-saves"));
    static const bool made = [] {
        paths::setDataRoot(folder.path());
        QDir().mkpath(paths::dataFolder());
        QByteArray bytes;
        for (int n = 0; n < 10000; ++n)
            bytes += encodeBatchLog(newBatchLogRecord(int16_t(n % 2000 + 1), int16_t(n / 2000 + 1),
                                                      QStringLiteral("May-03-2008"), 10));
        return saveWholeFile(paths::dataFile(QString::fromLatin1(kBatchLogFileName)), bytes) == 0;
    }();
    (void)made;
    paths::setDataRoot(folder.path());
    return folder.path();
}

// A log in the middle of the file saved again in place.
void BM_BatchLogSave(benchmark::State& state)
{
    batchLogFolder();
    BatchLogRec r = newBatchLogRecord(1, 3, QStringLiteral("May-03-2008"), 10);
    int n = 0;
    SyncCount syncs;
    for (auto _ : state) {
        r.generalComments = QStringLiteral("Take %1").arg(++n);
        if (writeBatchLogRecord(5000, r) != 0) state.SkipWithError("save failed");
    }
    syncs.report(state);
}
BENCHMARK(BM_BatchLogSave)->Unit(benchmark::kMillisecond);

// The same log deleted (its owner field freed); it is saved again out of the timing.
void BM_BatchLogDelete(benchmark::State& state)
{
    batchLogFolder();
    const BatchLogRec r = newBatchLogRecord(1, 3, QStringLiteral("May-03-2008"), 10);
    SyncCount syncs;
    for (auto _ : state) {
        state.PauseTiming();
        syncs.pause();
        if (writeBatchLogRecord(5000, r) != 0) state.SkipWithError("save failed");
        syncs.resume();
        state.ResumeTiming();
        if (freeBatchLog(5000) != 0) state.SkipWithError("delete failed");
    }
    syncs.report(state);
}
BENCHMARK(BM_BatchLogDelete)->Unit(benchmark::kMillisecond);

// An inventory list of 200 KB saved whole over the one there, as the
// inventory window saves a list (the file as it was kept on disk beside it
// until the save is).
void BM_InventoryListSave(benchmark::State& state)
{
    batchLogFolder();
    const QString list = paths::dataFile(QStringLiteral("QVInvHops.dat"));
    const QByteArray bytes[] = {filler(200000, 'h'), filler(200000, 'i')};
    int n = 0;
    SyncCount syncs;
    for (auto _ : state)
        if (saveDataFile(list, bytes[++n % 2]) != 0) state.SkipWithError("save failed");
    syncs.report(state);
}
BENCHMARK(BM_InventoryListSave)->Unit(benchmark::kMillisecond);

} // namespace
