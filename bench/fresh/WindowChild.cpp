// A window's first opening in a process of its own, after a stand-in of the
// main window was painted (as it is by the time a user gives a command).
// Started by qv_bench:
//   qv_bench_window_child inventory <program folder>
//     the inventory window: its five lists read, built, shown and painted
//   qv_bench_window_child styles <program folder>
//     the style browser built, shown and painted (the style files loaded
//     before, as the start loads them)
//   qv_bench_window_child batchlogs <program folder> <recipe id>
//     the batch-log list of that recipe shown and painted
//   qv_bench_window_child reader <program folder> <text file>
//     the recipe reader opened, the text put in its box, Extract clicked and
//     the recipe window filled and painted
//   qv_bench_window_child import <program folder> <csv file>
//     the malt list replaced by the rows of the file
//   qv_bench_window_child keep <program folder> plain|copies
//     the five inventory files read and kept side by side, by readWholeFile
//     or in the lists' file copies
// Prints the milliseconds measured and the process's peak memory in MB.
#include "PeakMemory.h"
#include "fresh/MainStandIn.h"
#include "batchlog/frmBatchLogList.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "inventory/ImportExport.h"
#include "inventory/Inventory.h"
#include "inventory/InventoryFiles.h"
#include "inventory/InventoryModel.h"
#include "inventory/frmInventory.h"
#include "library/frmRecReader.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/RecipeDocument.h"
#include "recipe/frmRecipe.h"
#include "styles/BeerStyles.h"
#include "styles/frmBeerStyles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>
#include <cstdio>

using namespace qv;

namespace {

// Shown and painted once: a grab paints every widget of the window.
bool painted(QWidget* w)
{
    QApplication::processEvents();
    return !w->grab().isNull();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString arg = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    paths::setProgramFolder(QString::fromLocal8Bit(argv[2]));
    initMeasureTables();
    loadSettings();

    // What the start has done before a user can open the window.
    QString text;
    if (mode == QLatin1String("styles")) {
        int err = 0;
        BeerStyles::installInitialStyles(QStringLiteral(QV_INITIAL_DATA), paths::dataFolder(), &err);
        if (err != 0) return 1;
        BeerStyles::LoadBeerStyles();
    } else if (mode == QLatin1String("reader")) {
        QByteArray bytes;
        if (readWholeFile(arg, bytes) != 0) return 1;
        text = QString::fromUtf8(bytes);
    } else if (mode == QLatin1String("import")) {
        // As the program's start fills them before any window can import.
        if (initInventoryTables() != 0) return 1;
        ensureInventoryLoaded();
    }
    paintAMainWindow();

    QElapsedTimer t;
    t.start();
    bool ok = false;
    if (mode == QLatin1String("inventory")) {
        frmInventory* w = frmInventory::instance();
        w->showWindow();
        ok = painted(w);
    } else if (mode == QLatin1String("styles")) {
        frmBeerStyles* w = frmBeerStyles::instance();
        w->show();
        ok = painted(w);
    } else if (mode == QLatin1String("batchlogs")) {
        RecipeData recipe;
        recipe.recipe.recipeId = static_cast<int16_t>(arg.toInt());
        currentRecipe().populateRecipeForm(recipe);
        frmBatchLogList::showForRecipe(currentRecipe(), QStringLiteral("Bench Ale"));
        ok = painted(frmBatchLogList::instance());
    } else if (mode == QLatin1String("reader")) {
        auto* w = new frmRecReader();
        w->show();
        w->txtComment->setPlainText(text);
        w->cmdExtract->click();
        // The reader stays open over the recipe window it filled.
        ok = currentRecipe().ingredientRowCount() > 0 && painted(frmRecipe::instance());
    } else if (mode == QLatin1String("import")) {
        importInventoryCsv(invMalt, arg, true);
        ok = inventory().count(invMalt) > 0;
    } else if (mode == QLatin1String("keep")) {
        std::array<QByteArray, kInvCategoryCount> plain;
        std::array<FileCopy, kInvCategoryCount> copies;
        qint64 total = 0;
        for (int cat = 0; cat < kInvCategoryCount; ++cat) {
            const QString path = paths::dataFile(inventoryFileName(cat));
            const auto i = static_cast<size_t>(cat);
            const bool read = arg == QLatin1String("copies") ? copies[i].read(path) == errNone
                                                              : readWholeFile(path, plain[i]) == errNone;
            if (!read) return 1;
            total += copies[i].size() + plain[i].size();
        }
        ok = total > 0;
    } else {
        return 2;
    }
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (!ok) return 1;
    std::printf("%.3f %.1f\n", ms, peakMemoryMb());
    return 0;
}
