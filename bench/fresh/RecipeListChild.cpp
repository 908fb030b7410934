// One measure in a process of its own, so it includes what a first time in a
// run costs (page faults, fonts, caches, the heap's growth). Started by qv_bench:
//   qv_bench_recipe_list_child list <program folder> <slot>
//     the main window's stand-in painted first (as it is by the time a user
//     gives a command), then the recipe list window loaded, its tree built,
//     shown and painted; then the recipe of <slot> opened from it; last the
//     process's peak memory in MB.
//   qv_bench_recipe_list_child open <program folder> <slot>
//     the recipe of <slot> opened with no list built before.
//   qv_bench_recipe_list_child read <program folder>
//     the reference: QVRecipe.dat read once in 64 KB blocks into one buffer.
//   qv_bench_recipe_list_child records <program folder> <slot> <first item>
//       <items> <first comment> <comments>
//     the reference of an open: the recipe's own records read from where
//     they lie, the three files opened.
// Prints the milliseconds measured, separated by blanks.
#include "PeakMemory.h"
#include "fresh/MainStandIn.h"
#include "common/AppPaths.h"
#include "library/RecipeStore.h"
#include "library/frmRecipeList.h"
#include "preferences/Measures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <cstdio>

using namespace qv;

namespace {

double msSince(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    paths::setProgramFolder(QString::fromLocal8Bit(argv[2]));
    const int slot = argc > 3 ? std::atoi(argv[3]) : 1;

    if (mode == QLatin1String("read")) {
        QElapsedTimer t;
        t.start();
        QFile f(paths::dataFile(QString::fromLatin1(kRecipeFileName)));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return 1;
        QByteArray block(64 * 1024, '\0');
        qint64 total = 0, got = 0;
        while ((got = f.read(block.data(), block.size())) > 0) total += got;
        const double ms = msSince(t);
        std::printf("%.3f %lld\n", ms, static_cast<long long>(total));
        return 0;
    }

    if (mode == QLatin1String("records") && argc == 8) {
        const auto readAt = [](const char* name, int recordLength, int first, int count) {
            QFile f(paths::dataFile(QString::fromLatin1(name)));
            if (!f.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !f.seek(qint64(first - 1) * recordLength))
                return false;
            QByteArray bytes(qsizetype(count) * recordLength, '\0');
            return count == 0 || f.read(bytes.data(), bytes.size()) == bytes.size();
        };
        QElapsedTimer t;
        t.start();
        const bool read = readAt(kRecipeFileName, kRecipeRecordLength, slot, 1) &&
                          readAt(kRecipeItemFileName, kRecipeItemRecordLength, std::atoi(argv[4]), std::atoi(argv[5])) &&
                          readAt(kCommentFileName, kCommentRecordLength, std::atoi(argv[6]), std::atoi(argv[7]));
        const double ms = msSince(t);
        if (!read) return 1;
        std::printf("%.3f\n", ms);
        return 0;
    }

    initMeasureTables();
    paintAMainWindow();
    RecipeData recipe;
    if (mode == QLatin1String("list")) {
        QElapsedTimer t;
        t.start();
        frmRecipeList* list = frmRecipeList::instance();
        list->show();
        const QPixmap painted = list->grab();
        const double listMs = msSince(t);
        if (painted.isNull()) return 1;
        t.restart();
        RecipeLibrary& library = recipeLibrary();
        const LoadOutcome loaded = library.loadRecipe(slot, recipe);
        const double openMs = msSince(t);
        const int listed = library.tree().recipeNodeCount();
        if (listed > 0 && loaded != LoadOutcome::Loaded) return 1;
        std::printf("%.3f %.3f %d %.1f\n", listMs, openMs, listed, peakMemoryMb());
        return 0;
    }
    if (mode == QLatin1String("open")) {
        QElapsedTimer t;
        t.start();
        RecipeStore store;
        const LoadOutcome loaded = store.loadRecipe(slot, recipe);
        const double ms = msSince(t);
        if (loaded != LoadOutcome::Loaded) return 1;
        std::printf("%.3f\n", ms);
        return 0;
    }
    return 2;
}
