#pragma once
// The recipe list's tool-bar pictures by button key ("New", "Open", "Export",
// "Print", "Preview", "genHTML", "Delete", "Find", "Sortasc", "Sortdes",
// "Help"). Drawn at run time so that they follow the screen's scale.
#include <QIcon>
#include <QString>

namespace qv {

QIcon recipeListIcon(const QString& key);

} // namespace qv
