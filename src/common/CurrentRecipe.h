#pragma once
// The current recipe: the one recipe being edited in the recipe window.
#include "common/RecipeRecords.h"

#include <QString>
#include <array>

namespace qv {

struct CurrentRecipeState {
    RecipeData data;
    bool gRecipeChanged = false; // set by recChanged, cleared by recReset
    int gCurrentStyle = -1;      // index into the style table, -1 = none

    // No recipe: what the program holds before one is opened.
    void reset() { *this = CurrentRecipeState{}; }
};
inline CurrentRecipeState currentRecipe;

inline RecipeRecord& gRecipe = currentRecipe.data.recipe;
inline std::array<RecipeItemRecord, kMaxRecipeItems + 1>& gRecipeItems = currentRecipe.data.items;
inline QString& gRecipeComments = currentRecipe.data.comments;
inline bool& gRecipeChanged = currentRecipe.gRecipeChanged;
inline int& gCurrentStyle = currentRecipe.gCurrentStyle;

} // namespace qv
