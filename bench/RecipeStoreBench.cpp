// Loading recipes from a library of 10,000 stored recipes, next to reading the
// same three files whole. Set QV_BENCH_DIR to keep the generated library in
// that folder (for comparing with other readers of the files).
#include "BenchFolder.h"
#include "common/AppPaths.h"
#include "common/RecipeRecords.h"
#include "common/FileIO.h"
#include "library/RecipeCodec.h"
#include "library/RecipeStore.h"
#include "library/RecipeTree.h"
#include "preferences/Measures.h"
#include "kit/UiItemModels.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <memory>

using namespace qv;

namespace {

constexpr int kRecipes = 10000;
constexpr int kItemsPerRecipe = 8;

// The recipe record of a generated recipe.
RecipeRecord generatedRecipe(int slot)
{
    RecipeRecord r;
    r.recipeId = static_cast<int16_t>(slot);
    r.recipeName = QStringLiteral("Recipe %1").arg(slot);
    r.styleName = QStringLiteral("American Pale Ale");
    r.itemCount = kItemsPerRecipe;
    r.commentChunks = 2;
    r.recipeVolumeUnits = 1;
    r.initialVolume = 6.5;
    r.finalVolume = 5;
    r.dateCreated = QStringLiteral("Dec-14-2026");
    return r;
}

// Laid out as a library filled by saving one recipe after another: each
// recipe's ingredients and two comment chunks follow the previous recipe's.
class Library {
public:
    Library()
    {
        paths::setProgramFolder(folder_.path());
        QDir().mkpath(paths::dataFolder());
        initMeasureTables();

        QByteArray recipes, items, comments;
        for (int slot = 1; slot <= kRecipes; ++slot) {
            const RecipeRecord r = generatedRecipe(slot);
            recipes += encodeRecipeRecord(r);
            for (int i = 0; i < kItemsPerRecipe; ++i) {
                RecipeItemRecord it;
                it.recipeId = r.recipeId;
                it.itemType = static_cast<int16_t>(i % 4);
                it.itemName = QStringLiteral("Ingredient %1").arg(i + 1);
                it.quantity = 1.5 + i;
                items += encodeRecipeItem(it);
            }
            for (int c = 0; c < 2; ++c) {
                CommentRecord cr;
                cr.recipeId = r.recipeId;
                cr.commentText = QString(120, QLatin1Char('a' + c));
                comments += encodeCommentRecord(cr);
            }
        }
        saveWholeFile(paths::dataFile(QString::fromLatin1(kRecipeFileName)), recipes);
        saveWholeFile(paths::dataFile(QString::fromLatin1(kRecipeItemFileName)), items);
        saveWholeFile(paths::dataFile(QString::fromLatin1(kCommentFileName)), comments);
        bytes_ = recipes.size() + items.size() + comments.size();
    }
    qint64 bytes() const { return bytes_; }
    const QString& folder() const { return folder_.path(); }

private:
    BenchFolder folder_;
    qint64 bytes_ = 0;
};

Library& library()
{
    static Library lib;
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
// where the generator put them (record, 8 ingredients, 2 comment chunks).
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
            items.readRecords((slot - 1) * kItemsPerRecipe + 1, kItemsPerRecipe, b) ||
            comments.readRecords((slot - 1) * 2 + 1, 2, c))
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
// view's model following it and the view laying out its rows.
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
        benchmark::DoNotOptimize(view_.indexAt(QPoint(10, 10)));
        return tree_.recipeNodeCount() == recipes && view_.model()->rowCount() == tree_.topLevel().size();
    }

private:
    RecipeTree tree_;
    QTreeView view_;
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
