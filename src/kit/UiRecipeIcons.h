#pragma once
// The recipe window's pictures: tool-bar buttons by their keys ("Save",
// "Save-Changed", "Print", ...) and the picture buttons ("Search", "Filter",
// "Delete"). Drawn at run time so that they follow the screen's scale.
#include <QIcon>
#include <QString>
#include <QStringList>

namespace qv {

QIcon recipeIcon(const QString& key);
// Every key recipeIcon draws.
QStringList recipeIconKeys();

} // namespace qv
