#pragma once
// The arithmetic behind the recipe window's commands: stepping a quantity to
// the next or previous whole, half, quarter or tenth unit, the inputs the
// water-management window opens with, and the shopping-list lines of the
// ingredient grid.
#include "common/RecipeRecords.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace qv {

class IngredientGrid;

// ---- quantity steps ---------------------------------------------------------

// Steps of a unit: 1 whole, 2 halves, 4 quarters, 10 tenths.
enum QuantityStep : int { stepWhole = 1, stepHalf = 2, stepQuarter = 4, stepTenth = 10 };

// The next multiple of 1 / stepsPerUnit above the quantity. A quantity less
// than a thousandth of a step below a step counts as on it, so 2.9995 goes on
// to 4: a quantity shown rounded as 3 is taken as 3.
double nextQuantityStep(double quantity, int stepsPerUnit);
// The previous multiple below the quantity, by the same thousandth (3.0005
// goes to 2). Nothing for a quantity of 0 or less; never below 0.
std::optional<double> previousQuantityStep(double quantity, int stepsPerUnit);

// ---- water management ---------------------------------------------------------

// What the water-management window is opened with, as its controls show it.
struct WaterMgmtInputs {
    QString grainMass;           // weight of the mashed malts, "0.0#"
    double grainWeight = 0;      // the same, whole: the plan computes with it
    double hopMass = 0;          // total hop weight in ounces
    QString boilTime;            // whole minutes
    QString targetInitialVolume; // the recipe's initial boil volume, "0.0#"
    QString targetFinalVolume;   // its fermentation volume, likewise
    QString mashRate;            // "0.00"
    QString spargeRate;          // "0.00"
    QString spargeTemp;          // "0"
    QString addToKettle;         // "0"
    QString addToPrimary;        // "0"
    // The recipe's figures above, whole: the plan computes with these while
    // their labels and boxes show them as given, never with what they show.
    struct Whole {
        double initialBoilVolume = 0, fermentVolume = 0;
        double mashRate = 0, spargeRate = 0, spargeTemp = 0;
    } whole;
    bool holdInitialVolume = false;
    bool holdFinalVolume = false;
    bool fullBoil = false;
    QString grainUnits;               // the recipe's grain weight unit
    QString tempUnits;                // "°C" for a metric recipe, else "°F"
    std::array<QString, 2> volMass;   // "US Gallons/Lbs"
    std::array<QString, 4> volumeUnits;
    // The units of every figure above: the water preferences (US gallons,
    // pounds) are converted into them.
    RecipeMeasure measure;
};

// The preferred mash rate, sparge rate and sparge temperature in a recipe's
// own units. Converted figures are rounded: rates to three significant
// digits (3.34 L/kg), temperatures to whole degrees.
struct WaterDefaults {
    double mashRate = 0;
    double spargeRate = 0;
    double spargeTemp = 0;
};
WaterDefaults waterDefaults(const RecipeMeasure& measure, const Preferences& prefs);

// A rate in the recipe's units that is above 0 and at most 3.0 US gallons per
// pound; a sparge temperature above 0 and at most 220 degrees Fahrenheit.
bool waterRateInRange(double rate, const RecipeMeasure& measure);
bool spargeTempInRange(double temperature, const RecipeMeasure& measure);

// A stored mash rate, sparge rate or sparge temperature out of its range
// gives way to the preference. The recipe does not count as changed by it.
void applyWaterDefaults(RecipeRecord& recipe, const Preferences& prefs);

// The inputs for a recipe (after applyWaterDefaults; its volumes are the
// targets), the mashed grain weight in the recipe's grain unit (measureOf)
// and the hop weight in ounces.
WaterMgmtInputs waterMgmtInputs(const RecipeRecord& recipe, const Preferences& prefs, double grainWeight,
                                double hopMass);

// ---- shopping list --------------------------------------------------------------

// One ingredient as the shopping list's addItem takes it.
struct ShoppingListLine {
    int16_t kind = 0; // 0 malt, 1 hops, 2 other, 3 yeast
    QString name;
    double quantity = 0; // 0 when the cell holds no number (a typed text)
    bool add = true;     // added to a line of the same name
    QString units;
    UnitCost unitCost;     // with the digits the recipe shows it at
    int16_t unitIndex = 0; // the row's unit in its kind's unit list
};

// Every ingredient row of the grid, collapsed sections included, in grid order.
std::vector<ShoppingListLine> shoppingListLines(const IngredientGrid& grid);
// What the user is told after items went to the shopping list: "3 items added
// to the Shopping List."
QString shoppingListAddedText(int count);

} // namespace qv
