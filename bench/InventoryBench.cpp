// Opening the inventory window on five generated inventory files (1,000 items
// per category, and the format's limit of 32,767), next to reading the same
// five files in blocks, measured in the same run. The figure runs as the
// first opening in a program does: the lists read from their files, the
// window built, shown and painted; and that window at the limit less the
// same window on empty files (net). Set QV_BENCH_DIR to keep the files.
#include "BenchFolder.h"
#include "FreshChild.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "inventory/ImportExport.h"
#include "inventory/Inventory.h"
#include "inventory/InventoryFiles.h"
#include "inventory/frmInventory.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>

using namespace qv;

namespace {

constexpr int kItemLimit = 32767;

// Varied items, as a long-kept inventory has them: names of several words,
// amounts and costs of every size, some reorder points, vintages and comments.
InvItem generatedItem(int category, int n)
{
    static const char* const words[] = {"Pale", "Crystal", "Munich", "Vienna", "Chocolate", "Amber", "Wheat",
                                        "Cascade", "Saaz", "Fuggles", "London", "Irish", "Gypsum", "Caps"};
    const auto pick = [](int v, int m) { return (v * 2654435761u >> 7) % static_cast<unsigned>(m); };
    InvItem item(invColumnCount(category));
    item[0] = QStringLiteral("%1 %2 %3").arg(QLatin1String(words[pick(n, 14)]), QLatin1String(words[pick(n + 7, 14)])).arg(n);
    const auto set = [&](const char* key, const QString& text) {
        const int pos = invColumnPosition(category, QLatin1String(key));
        if (pos > 0) item[pos - 1] = text;
    };
    const QStringList& units = invUnitList(category);
    set("Qty", QString::number(pick(n, 5000) / 8.0));
    set("Units", units.value(static_cast<int>(pick(n, static_cast<int>(units.size())))));
    set("Cost", QStringLiteral("$%1").arg(pick(n + 3, 200000) / 100.0, 0, 'f', 2));
    set("Extract", QString::number(1.020 + pick(n, 20) / 1000.0));
    set("Color", QString::number(pick(n, 5000) / 10.0));
    set("Mash", n % 3 ? QStringLiteral("Yes") : QStringLiteral("No"));
    set("Alpha", QString::number(pick(n, 180) / 10.0));
    set("Atten", QString::number(60 + pick(n, 25)));
    set("Type", n % 2 ? QStringLiteral("Ale") : QStringLiteral("Lager"));
    set("Vintage", n % 4 ? QString::number(2000 + pick(n, 26)) : QString());
    set("Comments", n % 5 ? QString() : QStringLiteral("Kept in the cellar, bought on sale"));
    if (n % 6 == 0) {
        set("ReorderThresh", QString::number(pick(n, 50)));
        set("ReorderQty", QString::number(pick(n, 90) + 1));
    }
    return item;
}

class InventoryFolder {
public:
    explicit InventoryFolder(int items, const QString& inside = QString()) : folder_(inside)
    {
        use();
        QDir().mkpath(paths::dataFolder());
        initMeasureTables();
        loadSettings();
        for (int cat = 0; cat < kInvCategoryCount; ++cat) {
            std::vector<InvItem> list;
            list.reserve(static_cast<size_t>(items));
            for (int n = 0; n < items; ++n) list.push_back(generatedItem(cat, n));
            const QByteArray bytes = encodeInventoryFile(cat, list);
            saveWholeFile(paths::dataFile(inventoryFileName(cat)), bytes);
            bytes_ += bytes.size();
        }
    }
    qint64 bytes() const { return bytes_; }
    // The program reads its files from this folder from now on.
    void use() const { paths::setProgramFolder(folder_.path()); }

private:
    BenchFolder folder_;
    qint64 bytes_ = 0;
};

// The reference: the five files read the way a plain reader does, in blocks
// of 64 KB into one buffer used again for every block.
qint64 readFilesInBlocks()
{
    static QByteArray buffer(64 * 1024, Qt::Uninitialized);
    qint64 total = 0;
    for (int cat = 0; cat < kInvCategoryCount; ++cat) {
        QFile f(paths::dataFile(inventoryFileName(cat)));
        if (!f.open(QIODevice::ReadOnly)) return -1;
        for (qint64 n; (n = f.read(buffer.data(), buffer.size())) > 0;) total += n;
    }
    return total;
}

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The best of some reference runs, in milliseconds.
double referenceMs()
{
    double best = 1e9;
    for (int i = 0; i < 20; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(readFilesInBlocks());
        best = std::min(best, msSince(t0));
    }
    return best;
}

// The window as a first opening makes it: lists read, window built, shown and painted.
void openWindow()
{
    frmInventory* w = frmInventory::instance();
    w->showWindow();
    w->repaint();
    QApplication::processEvents();
}

void closeWindow()
{
    delete findForm<frmInventory>();
    resetInventoryForTests();
}

// One first opening, timed, then closed; false when the list lacks items.
bool timedOpening(int items, double& ms)
{
    const auto t0 = std::chrono::steady_clock::now();
    openWindow();
    ms = msSince(t0);
    const bool whole = frmInventory::instance()->lvInventory[invMalt]->model()->rowCount() == items;
    closeWindow();
    return whole;
}

// Each run's time is its own; the counters give the best run, the best
// reference run and their ratio.
void BM_InventoryWindowOpen(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    InventoryFolder folder(items);
    closeWindow();
    double best = 1e9;
    for (auto _ : state) {
        double ms = 0;
        if (!timedOpening(items, ms)) state.SkipWithError("items missing from the list");
        best = std::min(best, ms);
        state.SetIterationTime(ms / 1000);
    }
    const double ref = referenceMs();
    state.counters["best_ms"] = best;
    state.counters["read_ms"] = ref;
    state.counters["ratio"] = best / ref;
    state.counters["file_MB"] = double(folder.bytes()) / 1e6;
}
BENCHMARK(BM_InventoryWindowOpen)->Arg(0)->Arg(1000)->Arg(kItemLimit)->UseManualTime()->MinTime(2)->Unit(benchmark::kMillisecond);

// The window at the item limit less the same window opened on empty files:
// what the items themselves cost. The two are opened alternately, so both
// see the same load; each figure is the best of its runs.
void BM_InventoryWindowNet(benchmark::State& state)
{
    const InventoryFolder empty(0, QStringLiteral("inventory-empty"));
    const InventoryFolder full(kItemLimit, QStringLiteral("inventory-full"));
    closeWindow();
    double bestEmpty = 1e9, bestFull = 1e9;
    for (auto _ : state) {
        for (const InventoryFolder* folder : {&empty, &full}) {
            folder->use();
            double ms = 0;
            const bool isFull = folder == &full;
            if (!timedOpening(isFull ? kItemLimit : 0, ms)) state.SkipWithError("items missing from the list");
            if (isFull) {
                bestFull = std::min(bestFull, ms);
                state.SetIterationTime(ms / 1000);
            } else {
                bestEmpty = std::min(bestEmpty, ms);
            }
        }
    }
    const double ref = referenceMs(); // the full folder's files, the last one used
    state.counters["full_ms"] = bestFull;
    state.counters["empty_ms"] = bestEmpty;
    state.counters["net_ms"] = bestFull - bestEmpty;
    state.counters["read_ms"] = ref;
    state.counters["ratio"] = (bestFull - bestEmpty) / ref;
}
BENCHMARK(BM_InventoryWindowNet)->UseManualTime()->MinTime(3)->Unit(benchmark::kMillisecond);

// The window's first opening at the item limit in a process of its own.
void BM_InventoryWindowFreshProcess(benchmark::State& state)
{
    const InventoryFolder full(kItemLimit, QStringLiteral("inventory-fresh"));
    freshWindowMeasure(state, {QStringLiteral("inventory"), paths::programFolder()});
}
BENCHMARK(BM_InventoryWindowFreshProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// An import of 32,767 malt rows (a file the program exported) in a process of its own.
void BM_InventoryImportFreshProcess(benchmark::State& state)
{
    const InventoryFolder full(kItemLimit, QStringLiteral("inventory-export"));
    const QString csv = paths::programFolder() + QStringLiteral("/malt.csv");
    closeWindow();
    ensureInventoryLoaded();
    exportInventoryCsv(invMalt, csv);
    resetInventoryForTests();
    const InventoryFolder empty(0, QStringLiteral("inventory-import"));
    freshWindowMeasure(state, {QStringLiteral("import"), paths::programFolder(), csv});
}
BENCHMARK(BM_InventoryImportFreshProcess)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The five lists read from their files alone, without the window (what its first opening reads).
void BM_InventoryLoad(benchmark::State& state)
{
    const int items = static_cast<int>(state.range(0));
    InventoryFolder folder(items);
    closeWindow();
    double best = 1e9;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        ensureInventoryLoaded();
        const double ms = msSince(t0);
        best = std::min(best, ms);
        state.SetIterationTime(ms / 1000);
        if (inventory().count(invSupplies) != items) state.SkipWithError("items missing from the list");
        resetInventoryForTests();
    }
    const double ref = referenceMs();
    state.counters["best_ms"] = best;
    state.counters["read_ms"] = ref;
    state.counters["ratio"] = best / ref;
}
BENCHMARK(BM_InventoryLoad)->Arg(1000)->Arg(kItemLimit)->UseManualTime()->Unit(benchmark::kMillisecond);

// The five files at the item limit read and kept side by side in a fresh
// process, as the lists keep them while they make their rows: into ordinary
// memory (readWholeFile, argument 0) and into the lists' file copies
// (argument 1). Filling fresh memory costs one fault per page, and the copies
// ask for large pages; in a process that has run for a while the allocator
// hands out memory it already touched, so only a fresh one shows the cost.
void BM_InventoryFilesKeptFreshProcess(benchmark::State& state)
{
    const InventoryFolder full(kItemLimit, QStringLiteral("inventory-kept"));
    freshWindowMeasure(state, {QStringLiteral("keep"), paths::programFolder(),
                               state.range(0) == 1 ? QStringLiteral("copies") : QStringLiteral("plain")});
    state.SetLabel(state.range(0) == 1 ? "large-page copies" : "readWholeFile");
}
BENCHMARK(BM_InventoryFilesKeptFreshProcess)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Clicking a column caption sorts the list by it: the cost column at the
// limit, in a window just opened (the sort's own time only).
void BM_InventorySortByCost(benchmark::State& state)
{
    InventoryFolder folder(kItemLimit);
    closeWindow();
    const int cost = invColumnPosition(invMalt, QStringLiteral("Cost")) - 1;
    for (auto _ : state) {
        openWindow();
        frmInventory* w = frmInventory::instance();
        const auto t0 = std::chrono::steady_clock::now();
        w->lvInventory_ColumnClick(invMalt, cost);
        w->repaint();
        QApplication::processEvents();
        state.SetIterationTime(msSince(t0) / 1000);
        closeWindow();
    }
}
BENCHMARK(BM_InventorySortByCost)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
