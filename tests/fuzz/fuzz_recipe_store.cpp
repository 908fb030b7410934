// The three recipe files together, as the library reads and writes them: the
// list build, then loads, re-saves, a first save and a delete. A saved recipe
// must load back as it was saved, and no operation may change another recipe.
// Input: the recipe file, the ingredient file and the comment file, split at
// "\n--8<--\n" lines.
#include "common/CurrentRecipe.h"
#include "library/RecipeCodec.h"
#include "library/RecipeStore.h"
#include "library/RecipeTree.h"
#include "support/FuzzSupport.h"

#include <QMap>

using namespace qv;

namespace {

// The recipe of a slot as a load leaves it, in stored form; empty when it
// does not load whole.
QByteArray loadedForm()
{
    QByteArray out = encodeRecipeRecord(gRecipe);
    for (int i = 1; i <= gRecipe.itemCount; ++i) out += encodeRecipeItem(gRecipeItems[i]);
    out += gRecipeComments.toUtf8();
    return out;
}

QByteArray snapshot(RecipeStore& store, int slot)
{
    if (store.loadRecipe(slot) != LoadOutcome::Loaded) return QByteArray();
    return loadedForm();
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
    gRecipe = RecipeRecord();
    gRecipeItems = {};
    gRecipeComments.clear();

    try {
        QList<int> stored;
        const int nextFree = readStoredRecipes([&](RecipeRecord& r) {
            if (stored.size() < 6) stored.append(r.recipeId);
        });
        RecipeStore store;
        store.setNextFreeSlot(nextFree);

        // Re-save of each recipe that loads whole.
        for (int slot : stored) {
            if (store.loadRecipe(slot) != LoadOutcome::Loaded) continue;
            const QMap<int, QByteArray> before = snapshots(store, stored, slot);
            QV_FUZZ_CHECK(store.loadRecipe(slot) == LoadOutcome::Loaded);
            const SaveOutcome saved = store.saveCurrentRecipe(SaveKind::Stored);
            if (!saved.saved) continue;
            const QByteArray expected = loadedForm();
            QV_FUZZ_CHECK(snapshot(store, saved.slot) == expected);
            QV_FUZZ_CHECK(snapshots(store, stored, slot) == before);
        }

        // A new recipe stored in the next free slot.
        {
            const QMap<int, QByteArray> before = snapshots(store, stored, -1);
            store.initNewRecipe();
            gRecipe.recipeName = QStringLiteral("Fuzz Ale");
            gRecipe.itemCount = 1;
            gRecipeItems[1] = RecipeItemRecord();
            gRecipeItems[1].itemName = QStringLiteral("Pale Malt");
            gRecipeComments = QStringLiteral("A comment longer than one chunk of the comment file, so that it takes "
                                             "two of them when it is stored; and then some more text.");
            const int slot = store.findNextRecipeSlot();
            if (slot > 0) {
                gRecipe.recipeId = static_cast<int16_t>(slot);
                const SaveOutcome saved = store.saveCurrentRecipe(SaveKind::FirstSave);
                if (saved.saved) {
                    const QByteArray expected = loadedForm();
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
