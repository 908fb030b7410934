// The recipe list and the loading of recipes from a library of 10,000 stored
// recipes, each next to reading the bytes it reads the way a plain reader
// would. Set QV_BENCH_DIR to keep the generated library (in its "library"
// folder) for comparing with other readers of the files.
#include "BenchFolder.h"
#include "BenchRecipes.h"
#include "FreshChild.h"
#include "common/AppPaths.h"
#include "common/RecipeRecords.h"
#include "common/FileIO.h"
#include "library/RecipeCodec.h"
#include "library/RecipeStore.h"
#include "library/RecipeTree.h"
#include "preferences/Measures.h"
#include "kit/UiItemModels.h"
#include "batchlog/BatchLog.h"
#include "library/RecipeLibrary.h"
#include "library/frmRecipeList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>
#include <vector>

using namespace qv;

namespace {

constexpr int kRecipes = 10000;

// Names, styles and dates as varied as a brewer's own library: about one
// name in twenty is taken twice (the list numbers those).
const char* const kStyles[] = {"American Pale Ale", "Dry Stout", "Bohemian Pilsener", "Weizen", "Munich Dunkel",
                               "English Bitter", "Belgian Tripel", "Robust Porter", "American IPA", "Scottish Export",
                               "Oktoberfest", "Saison", "Irish Red Ale", "Bock", "Kolsch", "Witbier", "Barleywine",
                               "Brown Porter", "California Common", "Doppelbock", ""};
const char* const kFirstWords[] = {"Golden", "Old",   "Black", "Harvest", "Summer", "Winter", "Red",
                                   "Hoppy",  "Smoky", "Little", "Big",    "Hazy",   "Copper", "Pale"};
const char* const kSecondWords[] = {"Dog", "River", "Moon", "Barn", "Oak", "Bell", "Fox", "Mill", "Anchor", "Gate", "Hill"};
const char* const kKinds[] = {"Ale", "Lager", "Stout", "Bitter", "Porter", "Wheat", "Brew"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

template <typename T, size_t N> const T& pick(const T (&list)[N], uint32_t n) { return list[n % N]; }

// A small fixed sequence of numbers, so every run makes the same library.
uint32_t mixed(uint32_t n)
{
    n ^= n >> 16;
    n *= 0x7feb352d;
    n ^= n >> 15;
    n *= 0x846ca68b;
    n ^= n >> 16;
    return n;
}

// Ingredients (4 to 12) and comment chunks (0 to 3) of a generated recipe.
int itemsOf(int slot) { return 4 + int(mixed(uint32_t(slot) * 3 + 1) % 9); }
int commentsOf(int slot) { return int(mixed(uint32_t(slot) * 5 + 2) % 4); }

// The recipe record of a generated recipe.
RecipeRecord generatedRecipe(int slot)
{
    const uint32_t m = mixed(uint32_t(slot));
    RecipeRecord r;
    r.recipeId = static_cast<int16_t>(slot);
    QString name = QStringLiteral("%1 %2 %3").arg(QLatin1String(pick(kFirstWords, m)),
                                                  QLatin1String(pick(kSecondWords, m >> 4)),
                                                  QLatin1String(pick(kKinds, m >> 8)));
    if ((m >> 12) % 20 != 0) name += QStringLiteral(" No. %1").arg(slot);
    r.recipeName = name;
    r.styleName = QLatin1String(pick(kStyles, m >> 16));
    r.recipeType = static_cast<int16_t>((m >> 20) % 3);
    r.mashType = static_cast<int16_t>((m >> 22) % 3);
    r.itemCount = static_cast<int16_t>(itemsOf(slot));
    r.commentChunks = static_cast<int16_t>(commentsOf(slot));
    r.recipeVolumeUnits = 1;
    r.initialVolume = 6.5;
    r.finalVolume = 5;
    r.dateCreated = QStringLiteral("%1-%2-%3")
                        .arg(QLatin1String(pick(kMonths, m >> 24)))
                        .arg(1 + int((m >> 8) % 28), 2, 10, QLatin1Char('0'))
                        .arg(1998 + int((m >> 3) % 29));
    return r;
}

// Laid out as a library filled by saving one recipe after another: each
// recipe's ingredients and comment chunks follow the previous recipe's. The
// batch-log file holds 10,000 logs, two for every odd-numbered recipe.
class Library {
public:
    Library() : folder_(QStringLiteral("library"))
    {
        paths::setProgramFolder(folder_.path());
        QDir().mkpath(paths::dataFolder());
        initMeasureTables();

        QByteArray recipes, items, comments, logs;
        firstItem_.resize(kRecipes + 1);
        firstComment_.resize(kRecipes + 1);
        int itemsSoFar = 0, commentsSoFar = 0;
        for (int slot = 1; slot <= kRecipes; ++slot) {
            const RecipeRecord r = generatedRecipe(slot);
            recipes += encodeRecipeRecord(r);
            firstItem_[size_t(slot)] = itemsSoFar + 1;
            firstComment_[size_t(slot)] = commentsSoFar + 1;
            appendRecipeRows(r, items, comments);
            itemsSoFar += r.itemCount;
            commentsSoFar += r.commentChunks;
        }
        for (int n = 0; n < kRecipes; ++n) {
            BatchLogRec log = newBatchLogRecord(static_cast<int16_t>((n % (kRecipes / 2)) * 2 + 1),
                                                static_cast<int16_t>(n / (kRecipes / 2) + 1), QStringLiteral("May-03-2008"), 10);
            logs += encodeBatchLog(log);
        }
        saveWholeFile(paths::dataFile(QString::fromLatin1(kRecipeFileName)), recipes);
        saveWholeFile(paths::dataFile(QString::fromLatin1(kRecipeItemFileName)), items);
        saveWholeFile(paths::dataFile(QString::fromLatin1(kCommentFileName)), comments);
        saveWholeFile(paths::dataFile(QString::fromLatin1(kBatchLogFileName)), logs);
        bytes_ = recipes.size() + items.size() + comments.size();
        QDir().mkpath(empty_.path() + QStringLiteral("/Data"));
    }
    qint64 bytes() const { return bytes_; }
    const QString& folder() const { return folder_.path(); }
    // A program folder with no recipes at all.
    const QString& emptyFolder() const { return empty_.path(); }
    int firstItem(int slot) const { return firstItem_[size_t(slot)]; }
    int firstComment(int slot) const { return firstComment_[size_t(slot)]; }

private:
    BenchFolder folder_;
    BenchFolder empty_{QStringLiteral("empty")};
    qint64 bytes_ = 0;
    std::vector<int> firstItem_, firstComment_;
};

// Each benchmark works in the library's folder (another may have moved elsewhere).
Library& library()
{
    static Library lib;
    paths::setProgramFolder(lib.folder());
    return lib;
}

void BM_LoadAllRecipes(benchmark::State& state)
{
    library();
    RecipeStore store;
    RecipeData recipe;
    for (auto _ : state) {
        for (int slot = 1; slot <= kRecipes; ++slot) {
            if (store.loadRecipe(slot, recipe) != LoadOutcome::Loaded) state.SkipWithError("load failed");
        }
        benchmark::DoNotOptimize(recipe.recipe.itemCount);
    }
    state.counters["recipes"] = kRecipes;
}
BENCHMARK(BM_LoadAllRecipes)->Unit(benchmark::kMillisecond)->Iterations(3);

// One load, by where the recipe lies in the library: every load reads the
// ingredient and comment files from the start up to the recipe's records.
void BM_LoadOneRecipe(benchmark::State& state)
{
    library();
    RecipeStore store;
    const int slot = static_cast<int>(state.range(0));
    RecipeData recipe;
    for (auto _ : state) {
        if (store.loadRecipe(slot, recipe) != LoadOutcome::Loaded) state.SkipWithError("load failed");
        benchmark::DoNotOptimize(recipe.recipe.itemCount);
    }
}
BENCHMARK(BM_LoadOneRecipe)->Arg(1)->Arg(kRecipes / 2)->Arg(kRecipes)->Unit(benchmark::kMicrosecond);

// The reference for one load: the recipe's own records read straight from
// where the generator put them (its record, ingredients and comment chunks),
// the three files opened as a load opens them.
void BM_ReadOneRecipesRecords(benchmark::State& state)
{
    library();
    const int slot = static_cast<int>(state.range(0));
    for (auto _ : state) {
        RandomAccessFile recipes(paths::dataFile(QString::fromLatin1(kRecipeFileName)), kRecipeRecordLength);
        RandomAccessFile items(paths::dataFile(QString::fromLatin1(kRecipeItemFileName)), kRecipeItemRecordLength);
        RandomAccessFile comments(paths::dataFile(QString::fromLatin1(kCommentFileName)), kCommentRecordLength);
        QByteArray a, b, c;
        if (recipes.open(false) || items.open(false) || comments.open(false) || recipes.readRecords(slot, 1, a) ||
            items.readRecords(library().firstItem(slot), itemsOf(slot), b) ||
            comments.readRecords(library().firstComment(slot), commentsOf(slot), c))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(a.size() + b.size() + c.size());
    }
}
BENCHMARK(BM_ReadOneRecipesRecords)->Arg(1)->Arg(kRecipes / 2)->Arg(kRecipes)->Unit(benchmark::kMicrosecond);

// The three files read whole, once: the floor any reader of them pays.
void BM_ReadFilesWhole(benchmark::State& state)
{
    library();
    for (auto _ : state) {
        qint64 total = 0;
        for (const char* name : {kRecipeFileName, kRecipeItemFileName, kCommentFileName}) {
            QByteArray data;
            readWholeFile(paths::dataFile(QString::fromLatin1(name)), data);
            total += data.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(state.iterations() * library().bytes());
}
BENCHMARK(BM_ReadFilesWhole)->Unit(benchmark::kMillisecond);

// The recipe list of the whole library in one sort mode, as the window shows
// it: the reading, the numbering of names, the groups, the sorted tree, the
// view's model following it, the view laying out its rows and painting them.
class ShownList {
public:
    ShownList()
    {
        view_.setHeaderHidden(true);
        view_.setUniformRowHeights(true);
        view_.resize(400, 600);
        showTree(&view_, &tree_);
    }
    // Builds the list; false when a recipe is missing from the tree or the view.
    bool build(int mode, int recipes)
    {
        RecipeListNodes read = readRecipeListNodes(mode, {});
        tree_.build(std::move(read.nodes), read.groupKeys);
        view_.doItemsLayout();
        view_.render(&image_); // the rows a user sees, painted
        benchmark::DoNotOptimize(view_.indexAt(QPoint(10, 10)));
        return tree_.recipeNodeCount() == recipes && view_.model()->rowCount() == tree_.topLevel().size();
    }

private:
    RecipeTree tree_;
    QTreeView view_;
    QImage image_{400, 600, QImage::Format_ARGB32_Premultiplied};
};

void BM_BuildRecipeList(benchmark::State& state)
{
    library();
    const int mode = static_cast<int>(state.range(0));
    ShownList list;
    for (auto _ : state)
        if (!list.build(mode, kRecipes)) state.SkipWithError("recipes missing from the list");
    state.counters["recipes"] = kRecipes;
}
BENCHMARK(BM_BuildRecipeList)->DenseRange(0, kRecipeSortModes - 1)->Unit(benchmark::kMillisecond);

// The reference of the list: the recipe file, the only one it reads, read
// once in 64 KB blocks into one reused buffer.
qint64 readInBlocks(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return -1;
    static QByteArray block(64 * 1024, '\0');
    qint64 total = 0, got = 0;
    while ((got = f.read(block.data(), block.size())) > 0) total += got;
    return total;
}

void BM_ReadRecipeFileInBlocks(benchmark::State& state)
{
    library();
    const QString path = paths::dataFile(QString::fromLatin1(kRecipeFileName));
    for (auto _ : state) benchmark::DoNotOptimize(readInBlocks(path));
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_ReadRecipeFileInBlocks)->Unit(benchmark::kMillisecond);

// The recipe list window rebuilt by name, without (0) and with (1) "Show
// Batch Log Count": the counts kept from the first build, the file checked
// once per build.
void BM_RecipeListWindow(benchmark::State& state)
{
    library();
    frmRecipeList* w = frmRecipeList::instance();
    if (w->mnuSortLogCount->isChecked() != (state.range(0) != 0)) w->mnuSortLogCount_Click();
    w->mnuSortBy_Click(sortByName);
    for (auto _ : state) {
        recipeLibrary().reload();
        if (recipeLibrary().tree().recipeNodeCount() != kRecipes) state.SkipWithError("recipes missing from the list");
    }
    state.counters["recipes"] = kRecipes;
}
BENCHMARK(BM_RecipeListWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Runs the fresh-process measure beside this program; its printed numbers.
QList<double> runChild(const QStringList& args) { return runFreshChild(QStringLiteral("qv_bench_recipe_list_child"), args); }

// The list as a user meets it the first time in a run, each run in a process
// of its own: from the command to the window painted with 10,000 recipes,
// less the same with no recipes (the window's own making), next to reading
// the recipe file once in 64 KB blocks, also in a process of its own; then
// the first recipe opened from the list (slot 5,000), and one opened with no
// list built first, next to reading that recipe's own records in a process of
// its own. The best of five runs of each, taken in turns.
void BM_RecipeListFreshProcess(benchmark::State& state)
{
    library();
    constexpr double none = 1e9;
    double full = none, empty = none, read = none, open = none, coldOpen = none, records = none, peak = 0;
    for (auto _ : state) {
        for (int run = 0; run < 5; ++run) {
            const QList<double> a = runChild({QStringLiteral("list"), library().folder(), QStringLiteral("5000")});
            const QList<double> b = runChild({QStringLiteral("list"), library().emptyFolder(), QStringLiteral("1")});
            const QList<double> c = runChild({QStringLiteral("read"), library().folder()});
            const QList<double> d = runChild({QStringLiteral("open"), library().folder(), QStringLiteral("5000")});
            const QList<double> e = runChild({QStringLiteral("records"), library().folder(), QStringLiteral("5000"),
                                              QString::number(library().firstItem(5000)), QString::number(itemsOf(5000)),
                                              QString::number(library().firstComment(5000)),
                                              QString::number(commentsOf(5000))});
            if (a.size() < 4 || a[2] != kRecipes || b.isEmpty() || c.isEmpty() || d.isEmpty() || e.isEmpty()) {
                state.SkipWithError("a fresh-process run failed");
                return;
            }
            full = std::min(full, a[0]);
            peak = std::max(peak, a[3]);
            open = std::min(open, a[1]);
            empty = std::min(empty, b[0]);
            read = std::min(read, c[0]);
            coldOpen = std::min(coldOpen, d[0]);
            records = std::min(records, e[0]);
        }
    }
    state.counters["list_ms"] = full;
    state.counters["empty_ms"] = empty;
    state.counters["net_ms"] = full - empty;
    state.counters["read_ms"] = read;
    state.counters["first_open_ms"] = open;
    state.counters["cold_open_ms"] = coldOpen;
    state.counters["records_ms"] = records;
    state.counters["peak_mb"] = peak;
}
BENCHMARK(BM_RecipeListFreshProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

// How the recipe list grows with the library, by name, from 1,000 recipes to
// 32,000 (slots are 16-bit numbers: a library holds at most 32,767 recipes).
// Only the recipe file is written: the list reads nothing else.
void BM_BuildRecipeListGrowth(benchmark::State& state)
{
    library();
    const int count = static_cast<int>(state.range(0));
    QTemporaryDir folder;
    paths::setProgramFolder(folder.path());
    QDir().mkpath(paths::dataFolder());
    QByteArray recipes;
    for (int slot = 1; slot <= count; ++slot) recipes += encodeRecipeRecord(generatedRecipe(slot));
    saveWholeFile(paths::dataFile(QString::fromLatin1(kRecipeFileName)), recipes);
    ShownList list;
    for (auto _ : state)
        if (!list.build(sortByName, count)) state.SkipWithError("recipes missing from the list");
    state.SetComplexityN(count);
    paths::setProgramFolder(library().folder());
}
BENCHMARK(BM_BuildRecipeListGrowth)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Arg(16000)
    ->Arg(32000)
    ->Complexity(benchmark::oNLogN)
    ->Unit(benchmark::kMillisecond);

} // namespace
