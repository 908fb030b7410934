#pragma once
// The recipe tests' fixture: the preferences a fresh store gives for new
// ingredients, and a fresh current recipe (the base fixture's reset).
#include "common/TextRules.h"
#include "preferences/Preferences.h"
#include "recipe/IngredientGrid.h"
#include "recipe/RecipeDocument.h"
#include "recipe/Recipes.h"
#include "support/QvTest.h"

namespace qv::test {

// The preferences a first start gives: what an empty settings store loads.
inline void loadFirstStartPreferences()
{
    MemorySettingsStore empty;
    SettingsStore& current = platform::settings();
    platform::setSettings(&empty);
    loadSettings();
    platform::setSettings(&current);
}

class RecipeTest : public QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        loadFirstStartPreferences();
        clearStyleFilter();
    }
};

} // namespace qv::test
