#pragma once
// Rescaling a recipe's ingredient quantities to a new fermentation volume,
// optionally into another measure system (0 US, 1 metric, 2 imperial).
#include <QString>
#include <cstdint>
#include <optional>

namespace qv {

class IngredientGrid;

// The weight unit (0 Lbs, 1 Oz, 2 Kg, 3 Gr) a quantity in `unitIndex` takes in
// the target system. Malt and other rows (bySize false) keep their size of
// unit (pounds <-> kilograms, ounces <-> grams); hop rows (bySize true) go to
// the small unit of the system, or the large one for a large batch.
int16_t pickScaledUnit(int16_t unitIndex, int unitSystem, bool bySize, bool largeBatch);

// The measure system a volume unit belongs to: 0..2 US, 3..4 metric, 5..7 imperial.
int unitSystemOfVolume(int volumeUnit);
// The standard volume unit of a system: US gallons, litres, imperial gallons.
int standardVolumeOf(int unitSystem);

// A volume in another unit, worked out through US gallons, the unit the
// recipe's figures are computed in: taken there and back it is the volume
// again, and in any unit it brews the same.
double convertRecipeVolume(double volume, int fromUnit, int toUnit);

// 90 US gallons or more.
bool isLargeBatch(double volume, int volumeUnit);

// The new volume over the old one, both in US gallons; nothing when the old
// volume (or its conversion) gives 0, which leaves nothing to scale from.
std::optional<double> scaleFactor(double oldVolume, int oldUnit, double newVolume, int newUnit);

// Every ingredient row scaled by the factor: weights of malts, hops and other
// ingredients into the target system's units (unit costs converted, not
// scaled), other units scaled in place, every yeast one "Starter". Quantities
// above 0.5 go to the nearest twentieth.
void scaleIngredientRows(IngredientGrid& grid, double factor, int unitSystem, bool largeBatch);

} // namespace qv
