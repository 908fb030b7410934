#pragma once
// What the style windows ask of the recipe window and the recipe library,
// which lie above the styles: the shell connects these at start. An entry
// called while unconnected stops a debug build with its name (common/Links.h).
#include "common/Links.h"
#include "styles/StyleMatch.h"

#include <QString>

namespace qv {

struct StyleLinks {
    // The recipe open in the recipe window takes the listed style of that
    // name; the style at stylePosition in the table (-1: none known) where
    // two sources list that name.
    Link<void(const QString& styleName, int stylePosition)> setRecipeStyle{"styleLinks.setRecipeStyle"};
    // The style table changed: the open recipe finds its style again.
    Link<void()> styleTableChanged{"styleLinks.styleTableChanged"};
    // The new-recipe dialog opens, modeless, with the style's name and colour.
    Link<void(const NewRecipeFromStyle&)> newRecipeFromStyle{"styleLinks.newRecipeFromStyle"};
    // Whether the recipe window is on the screen (a style can go to its recipe).
    Link<bool()> recipeWindowShown{"styleLinks.recipeWindowShown"};
    // Whether the recipe window is loaded (it holds a recipe, shown or hidden).
    Link<bool()> recipeWindowLoaded{"styleLinks.recipeWindowLoaded"};
};
inline StyleLinks styleLinks;

} // namespace qv
