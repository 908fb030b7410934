#pragma once
// What the recipe-window tests do to the window as a user would.
#include "recipe/RecipeDocument.h"
#include "recipe/frmRecipe.h"

#include <gtest/gtest.h>

namespace qv::test {

// Selects a row as a click on it does.
inline void clickRow(frmRecipe* w, int row)
{
    currentRecipe().grid().setRow(row);
    w->grdIngredients_Click();
}

// The usual recipe: 8 lb of extract at 1.036 and 3 degrees, 1 oz of 5 % hops
// for 60 minutes, one packet of a 75 % yeast; computed as a loaded recipe is.
inline void addUsualRecipe(frmRecipe*)
{
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Extract", 8, 0, 1, 1.036, 3, 0));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "Cascade", 1, 1, 1.25, 5, 60, 0));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindYeast, "Ale", 1, 0, 2, 0.75, 0, 0));
    currentRecipe().computeRecipeCost();
    currentRecipe().computeRecipeColor();
    currentRecipe().computeRecipeBitterness();
    currentRecipe().recReset();
}

} // namespace qv::test
