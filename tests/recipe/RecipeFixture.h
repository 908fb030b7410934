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

// The defaults of the preference fields the recipe window reads, as a fresh
// settings store gives them (text fields blank-padded to their width).
inline void fillIngredientDefaults(Preferences& p)
{
    p = Preferences{};
    p.RecipeType = 0;
    p.MaltUnits = 0;
    p.HopsUnits = 1;
    p.OtherUnits = 5;
    p.YeastUnits = 0;
    p.MashEff = 80;
    p.BoilTime = 60;
    p.InitialBoil = 3.5;
    p.InitialFerm = 5;
    p.MaltName = fixedField(QStringLiteral("Malt"), 50);
    p.MaltQty = 1;
    p.MaltCost = 1;
    p.MaltExtraction = 1.032;
    p.MaltColor = 4;
    p.MaltMash = 0;
    p.HopsName = fixedField(QStringLiteral("Hops"), 50);
    p.HopsQty = 1;
    p.HopsCost = 1.25;
    p.HopsAlpha = 5.5;
    p.HopsBoil = 60;
    p.OtherName = fixedField(QStringLiteral("Other"), 50);
    p.OtherQty = 1;
    p.OtherCost = 2;
    p.YeastName = fixedField(QStringLiteral("Yeast"), 50);
    p.YeastQty = 1;
    p.YeastCost = 1.5;
    p.YeastAttenuation = 0.72;
}

class RecipeTest : public QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        fillIngredientDefaults(defaultSettings);
        gRecipe = RecipeRecord{};
        gRecipeItems = {};
        gRecipeChanged = false;
        gCurrentStyle = -1;
        clearStyleFilter();
        ingredientGrid().reset();
    }
};

} // namespace qv::test
