// Listing and counting the logs of one recipe in a file of 10,000 batch logs,
// next to reading the same file the way the scan reads it: in blocks of 24
// records (about 64 KB) into one reused buffer. Set QV_BENCH_DIR to keep the
// file (in its "batchlog" folder).
#include "BenchFolder.h"
#include "FreshChild.h"
#include "batchlog/BatchLog.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "preferences/Measures.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>

using namespace qv;

namespace {

constexpr int kLogs = 10000;
constexpr int kLogsPerRecipe = 5; // 2,000 recipes, their logs spread over the file

class LogFile {
public:
    LogFile() : folder_(QStringLiteral("batchlog"))
    {
        paths::setProgramFolder(folder_.path());
        QDir().mkpath(paths::dataFolder());
        initMeasureTables();
        QByteArray bytes;
        constexpr int recipes = kLogs / kLogsPerRecipe;
        for (int n = 0; n < kLogs; ++n) {
            BatchLogRec r = newBatchLogRecord(static_cast<int16_t>(n % recipes + 1),
                                              static_cast<int16_t>(n / recipes + 1), QStringLiteral("May-03-2008"), 10);
            r.readingCount = 3;
            r.generalComments = QStringLiteral("Brewed on a sunny day.");
            bytes += encodeBatchLog(r);
        }
        saveWholeFile(paths::dataFile(QString::fromLatin1(kBatchLogFileName)), bytes);
    }

    const QString& folder() const { return folder_.path(); }

private:
    BenchFolder folder_;
};

// Each benchmark works in this file's folder (another may have moved elsewhere).
LogFile& logFile()
{
    static LogFile f;
    paths::setProgramFolder(f.folder());
    return f;
}

void BM_LoadLogList(benchmark::State& state)
{
    logFile();
    // The logs listed are those of one recipe.
    BatchListModel list;
    for (auto _ : state) {
        LoadLogList(1000, list);
        benchmark::DoNotOptimize(list.entries().size());
    }
    state.counters["logs"] = double(list.entries().size());
}
BENCHMARK(BM_LoadLogList)->Unit(benchmark::kMillisecond);

// The batch-log list window of a recipe, the file holding 10,000 logs, in a process of its own.
void BM_BatchLogListFreshProcess(benchmark::State& state)
{
    freshWindowMeasure(state, {QStringLiteral("batchlogs"), logFile().folder(), QStringLiteral("1000")});
}
BENCHMARK(BM_BatchLogListFreshProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BatchLogCount(benchmark::State& state)
{
    logFile();
    int16_t n = 0;
    for (auto _ : state) {
        forgetBatchLogCounts(); // the scan itself, not the kept counts
        benchmark::DoNotOptimize(n = BatchLogCount(1000));
    }
    state.counters["logs"] = n;
}
BENCHMARK(BM_BatchLogCount)->Unit(benchmark::kMillisecond);

// The recipe tree asks the count of every recipe; after the first the counts are kept.
void BM_BatchLogCountAllRecipes(benchmark::State& state)
{
    logFile();
    for (auto _ : state) {
        forgetBatchLogCounts();
        int total = 0;
        for (int16_t id = 1; id <= kLogs / kLogsPerRecipe; ++id) total += BatchLogCount(id);
        benchmark::DoNotOptimize(total);
        state.counters["logs"] = total;
    }
}
BENCHMARK(BM_BatchLogCountAllRecipes)->Unit(benchmark::kMillisecond);

void BM_ReadLogFileInBlocks(benchmark::State& state)
{
    logFile();
    const QString path = paths::dataFile(QString::fromLatin1(kBatchLogFileName));
    QByteArray block(24 * kBatchLogRecordLength, '\0');
    for (auto _ : state) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) state.SkipWithError("read failed");
        qint64 total = 0, got = 0;
        while ((got = f.read(block.data(), block.size())) > 0) total += got;
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadLogFileInBlocks)->Unit(benchmark::kMillisecond);

} // namespace
