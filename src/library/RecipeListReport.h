#pragma once
// The recipe list report: every recipe the recipe tree lists, one line each,
// printed through the print engine or written as comma-separated text.
#include "services/DrawTarget.h"
#include "library/RecipeTree.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

struct RecipeListLine {
    QString name; // as stored, 60 characters
    int16_t mashType = 0;
    double originalGravity = 0;
    double finalGravity = 0;
    double color = 0;
    int16_t bitterness = 0;
    double alcohol = 0;
};

// The recipe node keys in tree order: group by group, without the group
// nodes; a group without recipes is passed over.
QStringList recipeKeysInTreeOrder(const RecipeTree& tree);

struct RecipeListRead {
    QList<RecipeListLine> lines;
    // 0, or the error that stopped the reading at a record that could not be
    // read (lines holds those before it).
    int error = 0;
};
// Reads the listed recipes from the recipe file.
RecipeListRead readRecipeListLines(const QStringList& keys);

// The printed form; scale becomes the print engine's scale.
void drawRecipeList(DrawTarget& target, double scale, const QList<RecipeListLine>& lines);

// The comma-separated form, CR LF line ends.
QByteArray recipeListCsv(const QList<RecipeListLine>& lines, const QDate& today);

} // namespace qv
