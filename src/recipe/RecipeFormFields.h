#pragma once
// How a recipe's record maps onto what the recipe window and its two
// satellite windows show: the rules of loading a record into their boxes and
// of storing what they passed on Save, over plain values (the current recipe
// holds the numbers the boxes passed, never their text).
#include "common/RecipeRecords.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace qv {

class IngredientGrid;

// One fermentation stage as the recipe holds it while its boxes are edited:
// the numbers the boxes passed (nothing: an empty box), the selected time
// unit and vessel (-1 = nothing selected).
struct StageValues {
    std::optional<double> duration;
    int16_t units = -1;
    std::optional<double> temp;
    int16_t vessel = -1;
    bool operator==(const StageValues&) const = default;
};

// The values of a stored stage. A duration of 0 or below is an unused stage:
// nothing held and no selection. A temperature not given is none. A unit or
// vessel outside its list stays unselected: it is never used as a list position.
StageValues stageValues(double duration, int16_t units, double temp, int16_t vessel);

// The text a stage's box shows for its number: the number itself, in the
// desktop's plain form, and nothing for none.
QString stageNumberText(std::optional<double> value);

// The record's fields of a stage. A duration not above 0 stores the stage as
// unused (0, -1, 0, -1); a temperature not given is stored as not given
// (kNoTemperature), never as 0.
struct StageFields {
    double duration = 0;
    int16_t units = -1;
    double temp = 0;
    int16_t vessel = -1;
};
StageFields stageFields(const StageValues& stage);

// The ageing fields of the ageing row. Unchecked: 0, -1, -9999. The count is
// kept whole.
struct AgingFields {
    int16_t count = 0;
    int16_t units = -1;
    double temp = -9999.0;
};
AgingFields agingFields(bool checked, std::optional<double> count, int16_t units, std::optional<double> temp);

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
