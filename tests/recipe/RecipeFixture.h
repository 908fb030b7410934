#pragma once
// The recipe tests' fixture: the preferences a fresh store gives for new
// ingredients, an unchanged recipe and a fresh ingredient grid.
#include "common/CurrentRecipe.h"
#include "common/TextRules.h"
#include "preferences/Preferences.h"
#include "recipe/IngredientGrid.h"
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
        ingredientGrid().reset();
    }
};

} // namespace qv::test
