#pragma once
// The current recipe: the one recipe being edited in the recipe window.
#include "common/RecipeRecords.h"

#include <QString>
#include <array>

namespace qv {

inline RecipeRecord gRecipe;
// Elements 1..25; elements 1..gRecipe.itemCount are the ingredients in order.
// Element 0 is not used.
inline std::array<RecipeItemRecord, kMaxRecipeItems + 1> gRecipeItems;
inline QString gRecipeComments;
inline bool gRecipeChanged = false; // set by recChanged, cleared by recReset
inline int gCurrentStyle = -1;      // index into the style table, -1 = none

} // namespace qv
