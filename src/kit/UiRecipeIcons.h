#pragma once
// The recipe window's pictures: tool-bar buttons by their keys ("Save",
// "Save-Changed", "Print", ...) and the picture buttons ("Search", "Filter",
// "Delete"), in the sizes of iconkit::iconSizes(), kept as PNG files among
// the program's resources (kit/UiKeptIcons.cpp).
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace qv {

QIcon recipeIcon(const QString& key);
// One picture of it as drawn; a null picture for a key it does not have.
QPixmap drawnRecipeIcon(const QString& key, int size, bool disabled);
// Every key recipeIcon draws.
QStringList recipeIconKeys();

} // namespace qv
