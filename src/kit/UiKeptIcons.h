#pragma once
// The windows' own tool-bar icons (the recipe window's, the recipe list's),
// drawn once by the build into pixels compiled into the program, with their
// disabled look, so opening a window draws none of them. recipeIcon() and
// recipeListIcon() give them, one icon per key for the whole run.
#include "kit/UiIconKit.h"
#include "kit/UiRecipeIcons.h"
#include "kit/UiRecipeListIcons.h"

#include <QList>
#include <QPixmap>
#include <QStringList>

namespace qv {

struct KeptIconSet {
    const char* group;
    QStringList keys;
    QPixmap (*drawn)(const QString& key, int size, bool disabled);
};

// What the build draws: every key of each set, in each of iconkit::iconSizes(), enabled and disabled.
inline QList<KeptIconSet> keptIconSets()
{
    return {{"recipe", recipeIconKeys(), &drawnRecipeIcon}, {"recipelist", recipeListIconKeys(), &drawnRecipeListIcon}};
}

} // namespace qv
