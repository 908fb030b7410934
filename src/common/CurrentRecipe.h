#pragma once
// The current recipe: the one recipe being edited in the recipe window.
#include "common/RecipeRecords.h"

#include <QString>
#include <array>

namespace qv {

struct CurrentRecipeState {
    RecipeRecord gRecipe;
    // Elements 1..25; elements 1..gRecipe.itemCount are the ingredients in order.
    // Element 0 is not used.
    std::array<RecipeItemRecord, kMaxRecipeItems + 1> gRecipeItems{};
    QString gRecipeComments;
    bool gRecipeChanged = false; // set by recChanged, cleared by recReset
    int gCurrentStyle = -1;      // index into the style table, -1 = none

    // No recipe: what the program holds before one is opened.
    void reset() { *this = CurrentRecipeState{}; }
};
inline CurrentRecipeState currentRecipe;

inline RecipeRecord& gRecipe = currentRecipe.gRecipe;
inline std::array<RecipeItemRecord, kMaxRecipeItems + 1>& gRecipeItems = currentRecipe.gRecipeItems;
inline QString& gRecipeComments = currentRecipe.gRecipeComments;
inline bool& gRecipeChanged = currentRecipe.gRecipeChanged;
inline int& gCurrentStyle = currentRecipe.gCurrentStyle;

} // namespace qv
