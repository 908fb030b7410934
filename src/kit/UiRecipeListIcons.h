#pragma once
// The recipe list's tool-bar pictures by button key ("New", "Open", "Export",
// "Print", "Preview", "genHTML", "Delete", "Find", "Sortasc", "Sortdes",
// "Help"), with their disabled look; Print, Preview, Delete and Help are the
// recipe window's (kit/UiRecipeIcons.h).
#include <QIcon>
#include <QString>

namespace qv {

QIcon recipeListIcon(const QString& key);

} // namespace qv
