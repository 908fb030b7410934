#pragma once
// The library window tests' fixture: the recipe fixture's preferences, an
// empty store, and a way to lay out stored recipes through the store itself.
#include "recipe/RecipeDocument.h"
#include "support/SampleRecipes.h"
#include "common/TextRules.h"
#include "library/RecipeStore.h"
#include "library/frmRecipeList.h"
#include "recipe/RecipeFixture.h"

#include <QTreeView>

namespace qv::test {

using StoredRecipe = SampleRecipe;

class LibraryTest : public RecipeTest {
protected:
    void SetUp() override
    {
        RecipeTest::SetUp();
        defaultSettings.VolumeUnits = 1;
    }

    // Writes recipes into the three files, in the order given (slots must
    // follow the records already there, or reuse one).
    static void storeRecipes(const QList<StoredRecipe>& recipes)
    {
        RecipeStore store;
        for (const StoredRecipe& s : recipes) {
            RecipeData d;
            RecipeStore::initNewRecipe(d);
            applySample(d.recipe, s);
            store.saveRecipe(d);
        }
    }

    // The tree as indented texts: groups at the left, their recipes indented.
    static QStringList treeTexts(const QTreeView* tree)
    {
        QStringList out;
        const QAbstractItemModel* m = tree->model();
        for (int i = 0; i < m->rowCount(); ++i) {
            const QModelIndex top = m->index(i, 0);
            out << top.data().toString();
            for (int c = 0; c < m->rowCount(top); ++c) out << QStringLiteral("  ") + m->index(c, 0, top).data().toString();
        }
        return out;
    }
};

} // namespace qv::test
