// Listing and counting the logs of one recipe in a file of 10,000 batch logs,
// next to reading the same file's bytes. Set QV_BENCH_DIR to keep the file.
#include "BenchFolder.h"
#include "batchlog/BatchLog.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "preferences/Measures.h"
#include "recipe/RecipeDocument.h"

#include <QDir>
#include <benchmark/benchmark.h>

using namespace qv;

namespace {

constexpr int kLogs = 10000;
constexpr int kLogsPerRecipe = 5; // 2,000 recipes, their logs spread over the file

class LogFile {
public:
    LogFile()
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

private:
    BenchFolder folder_;
};

LogFile& logFile()
{
    static LogFile f;
    return f;
}

void BM_LoadLogList(benchmark::State& state)
{
    logFile();
    // The logs listed are those of the open recipe.
    RecipeData recipe;
    recipe.recipe.recipeId = 1000;
    currentRecipe().populateRecipeForm(recipe);
    for (auto _ : state) {
        LoadLogList();
        benchmark::DoNotOptimize(batchList().entries().size());
    }
    state.counters["logs"] = double(batchList().entries().size());
}
BENCHMARK(BM_LoadLogList)->Unit(benchmark::kMillisecond);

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

void BM_ReadLogFileBytes(benchmark::State& state)
{
    logFile();
    const QString path = paths::dataFile(QString::fromLatin1(kBatchLogFileName));
    for (auto _ : state) {
        QByteArray bytes;
        readWholeFile(path, bytes);
        benchmark::DoNotOptimize(bytes.size());
    }
}
BENCHMARK(BM_ReadLogFileBytes)->Unit(benchmark::kMillisecond);

} // namespace
