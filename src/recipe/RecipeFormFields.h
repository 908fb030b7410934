#pragma once
// How a recipe's record maps onto what the recipe window and its two
// satellite windows show: the rules of loading a record into their boxes and
// of reading the boxes back on Save, over plain values (the current recipe
// keeps the boxes' contents as typed).
#include "common/RecipeRecords.h"

#include <QString>
#include <array>
#include <cstdint>

namespace qv {

class IngredientGrid;

// One fermentation stage as its boxes hold it: duration and temperature texts,
// the selected time unit and vessel (-1 = nothing selected).
struct StageBoxes {
    QString duration;
    int16_t units = -1;
    QString temp;
    int16_t vessel = -1;
    bool operator==(const StageBoxes&) const = default;
};

// The boxes of a stored stage. A duration of 0 or below is an unused stage:
// empty boxes and no selection. A temperature not given is an empty box. A unit or vessel outside its list stays
// unselected: it is never used as a list position.
StageBoxes stageBoxes(double duration, int16_t units, double temp, int16_t vessel);

// The record's fields of a stage read from its boxes. A duration that does not
// read above 0 stores the stage as unused (0, -1, 0, -1); an empty
// temperature is stored as not given (kNoTemperature), never as 0.
struct StageFields {
    double duration = 0;
    int16_t units = -1;
    double temp = 0;
    int16_t vessel = -1;
};
StageFields stageFields(const StageBoxes& boxes);

// The ageing fields read from the ageing row. Unchecked: 0, -1, -9999.
struct AgingFields {
    int16_t count = 0;
    int16_t units = -1;
    double temp = -9999.0;
};
AgingFields agingFields(bool checked, const QString& count, int16_t units, const QString& temp);
// The ageing temperature box of a stored value: empty for -9999 (none given).
QString agingTempText(double agingTemp);

// The container or carbonation stored for a set of options: the lowest of
// options 1 to 3 that is set, 0 when none of them is.
int16_t firstSetOption(const std::array<bool, 4>& set);
// A stored container or carbonation outside 0..3 counts as 0.
int16_t checkedOption(int16_t value);

// "°C" for a metric recipe, "°F" otherwise.
QString temperatureUnitLabel(int16_t recipeUnitType);

// The ingredient rows of the grid, in grid order, into items 1.. of the array
// (at most the array's 25). Returns the number of ingredient rows in the grid,
// which may exceed what was filled; hasYeast tells whether a yeast row was met.
int gatherIngredients(const IngredientGrid& grid, std::array<RecipeItemRecord, kMaxRecipeItems + 1>& items,
                      bool& hasYeast);

// The comment text as a multi-line box holds it ("\n" line ends) and back as
// the recipe keeps it (CR LF).
QString commentForBox(const QString& stored);
QString commentFromBox(const QString& boxText);

} // namespace qv
