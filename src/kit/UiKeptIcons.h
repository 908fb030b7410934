#pragma once
// The windows' own tool-bar icons (the recipe window's, the recipe list's),
// kept as PNG files among the program's resources with their disabled look
// (drawn by tools/artwork). recipeIcon() and recipeListIcon() give them, one
// icon per key for the whole run.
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

// What is kept: every key of each set, in each of iconkit::iconSizes(), enabled and disabled.
inline QList<KeptIconSet> keptIconSets()
{
    return {{"recipe", recipeIconKeys(), &drawnRecipeIcon}, {"recipelist", recipeListIconKeys(), &drawnRecipeListIcon}};
}

} // namespace qv
