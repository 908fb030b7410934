#pragma once
// The recipe window's pictures: tool-bar buttons by their keys ("Save",
// "Save-Changed", "Print", ...) and the picture buttons ("Search", "Filter",
// "Delete"), with their disabled look; one icon per key for the whole run,
// from the PNG files of kit/UiArtwork.h.
#include <QIcon>
#include <QString>
#include <QStringList>

namespace qv {

QIcon recipeIcon(const QString& key);
// Every key recipeIcon has a picture for.
QStringList recipeIconKeys();

} // namespace qv
