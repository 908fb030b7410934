#pragma once
// The recipe list's tool-bar pictures by button key ("New", "Open", "Export",
// "Print", "Preview", "genHTML", "Delete", "Find", "Sortasc", "Sortdes",
// "Help"); Print, Preview, Delete and Help are the recipe window's. Kept
// among the program's resources like the recipe window's (kit/UiKeptIcons.cpp).
#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>

namespace qv {

QIcon recipeListIcon(const QString& key);
// The keys drawn for the list itself, and one picture of one of them as
// drawn (a null picture for another key).
QStringList recipeListIconKeys();
QPixmap drawnRecipeListIcon(const QString& key, int size, bool disabled);

} // namespace qv
