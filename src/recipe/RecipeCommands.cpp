/*
 * Supplies the recipe window's commands with plain arithmetic and filled-in structures, without
 * changing the grid. Stored water figures pass through applyWaterDefaults first, and
 * waterMgmtInputs then turns the repaired record into what the window opens with. Range checks are
 * made in US gallons per pound and Fahrenheit, whatever units the recipe uses.
 */
#include "recipe/RecipeCommands.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "recipe/IngredientGrid.h"
#include "recipe/Recipes.h"

#include <cmath>

namespace qv {

// Scales to steps, adds one and rounds down: 2.3 in quarters is 9.2, plus 1.001 is 10.201, down to
// 10, so 2.5.
double nextQuantityStep(double quantity, int stepsPerUnit)
{
    const double n = stepsPerUnit;
    return std::floor(n * quantity + 1.001) / n;
}

std::optional<double> previousQuantityStep(double quantity, int stepsPerUnit)
{
    if (!(quantity > 0)) return std::nullopt;
    const double n = stepsPerUnit;
    // 2.5 in quarters is 10, less 0.001 is 9.999, down to 9, so 2.25. A tiny quantity such as
    // 0.0005 in whole steps gives -1, which the next line lifts to 0.
    const double stepped = std::floor(n * quantity - 0.001) / n;
    return stepped < 0 ? 0.0 : stepped;
}

WaterDefaults waterDefaults(const RecipeMeasure& measure, const Preferences& prefs)
{
    WaterDefaults d{prefs.MashPerLbs, prefs.SpargeRate, prefs.SpargeTemp};
    // The preferences are in US gallons per pound, so a recipe in those units takes them
    // unrounded. 0.4 becomes about 3.338 litres per kilogram, kept as 3.34.
    if (measure.convertsRates()) {
        d.mashRate = roundSignificant(measure.rateFromGallonsPerPound(d.mashRate), 3);
        d.spargeRate = roundSignificant(measure.rateFromGallonsPerPound(d.spargeRate), 3);
    }
    if (measure.celsius) d.spargeTemp = roundDecimals(measure.temperatureFromFahrenheit(d.spargeTemp), 0);
    return d;
}

bool waterRateInRange(double rate, const RecipeMeasure& measure)
{
    return rate > 0 && measure.rateToGallonsPerPound(rate) <= 3.0;
}

bool spargeTempInRange(double temperature, const RecipeMeasure& measure)
{
    // Nothing at or below 0 is a sparge temperature on either scale: it is
    // the mark of none given.
    return temperature > 0 && measure.temperatureToFahrenheit(temperature) <= 220;
}

void applyWaterDefaults(RecipeRecord& recipe, const Preferences& prefs)
{
    const RecipeMeasure m = measureOf(recipe);
    const WaterDefaults d = waterDefaults(m, prefs);
    // Each figure is judged alone, so one bad value does not cost the recipe its other two.
    if (!waterRateInRange(recipe.mashRate, m)) recipe.mashRate = d.mashRate;
    if (!waterRateInRange(recipe.spargeRate, m)) recipe.spargeRate = d.spargeRate;
    if (!spargeTempInRange(recipe.spargeTemp, m)) recipe.spargeTemp = d.spargeTemp;
}

WaterMgmtInputs waterMgmtInputs(const RecipeRecord& recipe, const Preferences& prefs, double grainWeight,
                                double hopMass)
{
    WaterMgmtInputs in;
    in.grainMass = shownNumber(grainWeight, u"0.0#");
    in.grainWeight = grainWeight;
    in.hopMass = hopMass;
    in.boilTime = plainNumber(roundHalfEven(recipe.boilTime));
    in.targetInitialVolume = shownNumber(recipe.initialVolume, u"0.0#");
    in.targetFinalVolume = shownNumber(recipe.finalVolume, u"0.0#");
    in.mashRate = shownNumber(recipe.mashRate, u"0.00");
    in.spargeRate = shownNumber(recipe.spargeRate, u"0.00");
    in.spargeTemp = shownNumber(recipe.spargeTemp, u"0");
    in.addToKettle = QStringLiteral("0");
    in.addToPrimary = QStringLiteral("0");
    // Filled by position: the order must match the members of Whole.
    in.whole = {recipe.initialVolume, recipe.finalVolume, recipe.mashRate, recipe.spargeRate, recipe.spargeTemp};
    in.holdInitialVolume = prefs.HoldInitialVolume != 0;
    in.holdFinalVolume = prefs.HoldFinalVolume != 0;
    in.fullBoil = prefs.FullBoil != 0;
    in.measure = measureOf(recipe);
    in.grainUnits = in.measure.weightName();
    in.tempUnits = in.measure.temperatureName();
    const QString volume = volumeUnits.value(recipe.recipeVolumeUnits);
    in.volMass.fill(volume + QLatin1Char('/') + in.grainUnits);
    in.volumeUnits.fill(volume);
    return in;
}

QString shoppingListAddedText(int count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" item") : QStringLiteral(" items")) +
           QStringLiteral(" added to the Shopping List.");
}

std::vector<ShoppingListLine> shoppingListLines(const IngredientGrid& grid)
{
    std::vector<ShoppingListLine> lines;
    // Row 0, the malt header, is skipped, so 0 already means malts. Each later header adds one,
    // and an empty section still has its header, which keeps the count in step with the kinds.
    int16_t kind = 0;
    for (int r = 1; r < grid.rows(); ++r) {
        if (!grid.isItemRow(r)) {
            ++kind;
            continue;
        }
        ShoppingListLine line;
        line.kind = kind;
        line.name = grid.text(r, colName);
        // The row's numbers, whole, never the texts that show them.
        line.quantity = grid.number(r, colQuantity).value_or(0);
        line.add = true;
        line.units = grid.text(r, colUnit);
        line.unitCost = grid.unitCost(r);
        line.unitIndex = static_cast<int16_t>(grid.rowData(r));
        lines.push_back(line);
    }
    return lines;
}

} // namespace qv
