#pragma once
// The printed recipe sheet: what the recipe window and its two satellite
// windows show, plus the mash, sparge and fermentation-stage fields of the
// current recipe, laid out through the print engine.
#include "services/DrawTarget.h"
#include "common/RecipeRecords.h"
#include "recipe/IngredientGrid.h"

#include <QList>
#include <QString>
#include <optional>
#include <array>

namespace qv {

struct RecipeSheetData {
    QString title;                 // trimmed recipe title
    QString dateCreated, idCode;   // the comments window's boxes
    QString fermentVolume, boilVolume, volumeUnitCaption;
    QString color, ibu, og, fg, alcohol, mashEfficiency; // result captions
    double totalCost = 0;
    // Grid rows 0 to the one before the total row.
    QList<std::array<QString, kGridColumns>> rows;
    RecipeRecord recipe;           // mash, sparge and stage fields, style, units
    double mashGrainWeight = 0;    // mashed malt, in grainUnit
    int grainUnit = 0;             // the grain unit of the recipe's rates (weightUnits)
    int bottling = -1;             // first set container option, -1 none
    int carbonation = -1;          // first set carbonation option, -1 none
    QString conditioning;
    bool ageing = false;
    double ageingValue = 0;
    QString ageingUnit;
    std::optional<double> ageingTemp; // nothing: no temperature
    QString comments;              // lines separated by CR LF
};

// Draws the sheet; scale becomes the print engine's scale.
void printRecipeSheet(DrawTarget& target, double scale, const RecipeSheetData& d);

// The name of a mash step by its temperature in degrees Fahrenheit (a metric
// recipe's Celsius converted first).
QString mashStepName(double fahrenheit);

} // namespace qv
