// The three recipe files together, as the library reads and writes them: the
// list build, then loads, re-saves, a first save and a delete. A saved recipe
// must load back as it was saved, and no operation may change another recipe.
// Input: the recipe file, the ingredient file and the comment file, split at
// "\n--8<--\n" lines.
#include "common/RecipeRecords.h"
#include "library/RecipeCodec.h"
#include "library/RecipeStore.h"
#include "library/RecipeTree.h"
#include "support/FuzzSupport.h"

#include <QMap>

using namespace qv;

namespace {

// A recipe in stored form.
QByteArray loadedForm(const RecipeData& recipe)
{
    QByteArray out = encodeRecipeRecord(recipe.recipe);
    for (int i = 1; i <= recipe.recipe.itemCount; ++i) out += encodeRecipeItem(recipe.items[i]);
    out += recipe.comments.toUtf8();
    return out;
}

// The recipe of a slot as a load leaves it, in stored form; empty when it
// does not load whole.
QByteArray snapshot(RecipeStore& store, int slot)
{
    RecipeData recipe;
    if (store.loadRecipe(slot, recipe) != LoadOutcome::Loaded) return QByteArray();
    return loadedForm(recipe);
}

QMap<int, QByteArray> snapshots(RecipeStore& store, const QList<int>& stored, int except)
{
    QMap<int, QByteArray> out;
    for (int s : stored)
        if (s != except) out.insert(s, snapshot(store, s));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = (fuzz::setUp(), true);
    (void)ready;
    const QList<QByteArray> parts = fuzz::splitInput(data, size, 3);
    fuzz::writeDataFile(QString::fromLatin1(kRecipeFileName), parts[0]);
    fuzz::writeDataFile(QString::fromLatin1(kRecipeItemFileName), parts[1]);
    fuzz::writeDataFile(QString::fromLatin1(kCommentFileName), parts[2]);
    try {
        QList<int> stored;
        const int nextFree = readStoredRecipes([&](RecipeRecord& r) {
            if (stored.size() < 6) stored.append(r.recipeId);
        });
        RecipeStore store;
        store.setNextFreeSlot(nextFree);

        // Re-save of each recipe that loads whole.
        for (int slot : stored) {
            RecipeData recipe;
            if (store.loadRecipe(slot, recipe) != LoadOutcome::Loaded) continue;
            const QMap<int, QByteArray> before = snapshots(store, stored, slot);
            QV_FUZZ_CHECK(store.loadRecipe(slot, recipe) == LoadOutcome::Loaded);
            const SaveOutcome saved = store.saveRecipe(recipe, SaveKind::Stored);
            if (!saved.saved) continue;
            const QByteArray expected = loadedForm(recipe);
            QV_FUZZ_CHECK(snapshot(store, saved.slot) == expected);
            QV_FUZZ_CHECK(snapshots(store, stored, slot) == before);
        }

        // A new recipe stored in the next free slot.
        {
            const QMap<int, QByteArray> before = snapshots(store, stored, -1);
            RecipeData recipe;
            RecipeStore::initNewRecipe(recipe);
            recipe.recipe.recipeName = QStringLiteral("Fuzz Ale");
            recipe.recipe.itemCount = 1;
            recipe.items[1] = RecipeItemRecord();
            recipe.items[1].itemName = QStringLiteral("Pale Malt");
            recipe.comments = QStringLiteral("A comment longer than one chunk of the comment file, so that it takes "
                                             "two of them when it is stored; and then some more text.");
            const int slot = store.findNextRecipeSlot();
            if (slot > 0) {
                recipe.recipe.recipeId = static_cast<int16_t>(slot);
                const SaveOutcome saved = store.saveRecipe(recipe, SaveKind::FirstSave);
                if (saved.saved) {
                    const QByteArray expected = loadedForm(recipe);
                    QV_FUZZ_CHECK(snapshot(store, saved.slot) == expected);
                    QV_FUZZ_CHECK(snapshots(store, stored, saved.slot) == before);
                }
            }
        }

        // A delete leaves every other recipe as it was.
        if (!stored.isEmpty()) {
            const int slot = stored.first();
            const QMap<int, QByteArray> before = snapshots(store, stored, slot);
            if (store.deleteRecipe(slot)) QV_FUZZ_CHECK(snapshots(store, stored, slot) == before);
        }
    } catch (const fuzz::Terminated&) {
    }
    return 0;
}
