/*
 * Carries a recipe's ingredient rows over to another batch volume or unit system. scaleFactor
 * reduces the old and new volumes to one ratio, while unitSystemOfVolume and isLargeBatch derive
 * from a volume the kind of values scaleIngredientRows takes beside that factor. It then rewrites
 * the grid in place, choosing each weight unit through pickScaledUnit.
 */
#include "recipe/RecipeScaling.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "recipe/IngredientGrid.h"
#include "recipe/Recipes.h"

#include <cmath>

namespace qv {

namespace {

bool validVolumeUnit(int u) { return u >= 0 && u < 8; }

} // namespace

int16_t pickScaledUnit(int16_t unitIndex, int unitSystem, bool bySize, bool largeBatch)
{
    const bool metric = unitSystem == 1;
    if (bySize) {
        if (metric) return largeBatch ? 2 : 3;
        return largeBatch ? 0 : 1;
    }
    // Outside the by-size choice a unit only crosses to its counterpart, 0 with 2 and 1 with 3;
    // one already in the target system stays.
    if (metric) {
        if (unitIndex == 0) return 2;
        if (unitIndex == 1) return 3;
    } else {
        if (unitIndex == 2) return 0;
        if (unitIndex == 3) return 1;
    }
    return unitIndex;
}

int unitSystemOfVolume(int volumeUnit)
{
    if (volumeUnit <= 2) return 0;
    if (volumeUnit <= 4) return 1;
    return 2;
}

int standardVolumeOf(int unitSystem)
{
    static const int standard[3] = {1, 4, 6};
    // Each entry maps back to its own system through unitSystemOfVolume; a system outside 0..2
    // gets the first entry.
    return standard[unitSystem >= 0 && unitSystem < 3 ? unitSystem : 0];
}

double convertRecipeVolume(double volume, int fromUnit, int toUnit)
{
    if (fromUnit == toUnit || !validVolumeUnit(fromUnit) || !validVolumeUnit(toUnit)) return volume;
    return volume * volumeConversion[fromUnit][1] / volumeConversion[toUnit][1];
}

bool isLargeBatch(double volume, int volumeUnit)
{
    return validVolumeUnit(volumeUnit) && volume * volumeConversion[volumeUnit][1] >= 90;
}

std::optional<double> scaleFactor(double oldVolume, int oldUnit, double newVolume, int newUnit)
{
    if (!validVolumeUnit(oldUnit) || !validVolumeUnit(newUnit)) return std::nullopt;
    const double oldGallons = oldVolume * volumeConversion[oldUnit][1];
    // A zero old volume allows no ratio, but a new volume of 0 passes and gives factor 0.
    if (oldGallons == 0 || !std::isfinite(oldGallons)) return std::nullopt;
    const double factor = newVolume * volumeConversion[newUnit][1] / oldGallons;
    if (!std::isfinite(factor)) return std::nullopt;
    return factor;
}

void scaleIngredientRows(IngredientGrid& grid, double factor, int unitSystem, bool largeBatch)
{
    const int last = grid.lastRow();
    int section = 0;
    for (int row = 1; row <= last; ++row) {
        if (!grid.isItemRow(row)) {
            // A row that holds no item ends a section, so the counter follows the order of the
            // kinds in the grid.
            ++section;
            continue;
        }
        const double quantity = grid.value(row, colQuantity);
        const int unit = grid.rowData(row);
        if (section <= kindOther && unit >= 0 && unit < 4) {
            const int16_t newUnit = pickScaledUnit(static_cast<int16_t>(unit), unitSystem, section == kindHops, largeBatch);
            // Quantity is multiplied by this and unit cost divided: with conversion 16 and factor
            // 1.5, 2 at 8 each become 48 at 0.5, so the row's cost goes from 16 to 24, as the
            // factor alone asks.
            const double conversion = weightConversion[unit][newUnit];
            grid.setValue(row, colQuantity, roundToTwentieth(quantity * factor * conversion));
            // The cost per unit follows the unit, kept whole and shown at three
            // digits where it changed; the recipe's cost scales through the quantity.
            if (conversion != 1)
                grid.setUnitCost(row, {grid.value(row, colCost) / conversion, kConvertedCostDigits});
            grid.setText(row, colUnit, weightUnits.value(newUnit));
            grid.setRowData(row, newUnit);
        } else if (section <= kindYeast) {
            // Counted units (each, teaspoons, packets, starters): the quantity
            // scales and the unit stays, a yeast's as well.
            grid.setValue(row, colQuantity, roundToTwentieth(quantity * factor));
        }
    }
}

} // namespace qv
