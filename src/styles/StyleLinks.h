#pragma once
// What the style windows ask of the recipe window and the recipe library,
// which lie above the styles: the shell connects these at start. An entry left
// unconnected does nothing.
#include "styles/StyleMatch.h"

#include <QString>
#include <functional>

namespace qv {

struct StyleLinks {
    // The recipe open in the recipe window takes the listed style of that name.
    std::function<void(const QString& styleName)> setRecipeStyle = [](const QString&) {};
    // The style table changed: the open recipe finds its style again.
    std::function<void()> styleTableChanged = [] {};
    // The new-recipe dialog opens, modeless, with the style's name and colour.
    std::function<void(const NewRecipeFromStyle&)> newRecipeFromStyle = [](const NewRecipeFromStyle&) {};
};
inline StyleLinks styleLinks;

} // namespace qv
