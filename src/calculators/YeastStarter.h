#pragma once
// The yeast starter and kraeusening calculators: the starter volume for a
// fermentation volume, and the wort to add for carbonation by kraeusening, in
// the recipe's measure system (US fluid ounces, liters or imperial fluid ounces).
#include <QString>
#include <cstdint>
#include <optional>

namespace qv {

class IngredientGrid;

struct StarterResult {
    float volume = 0;
    QString text;           // "16 US Fl Oz"
    int16_t unitLength = 0; // characters of the unit word
};

// The starter for `volume` in the recipe's volume unit (volumeUnits; by
// default the system's gallon or liter): a fortieth of the batch, told in the
// unit word of the measure system. Nothing for a volume of 0 or less.
// unitType: 0 US, 1 Metric, 2 Imperial.
std::optional<StarterResult> starterVolume(double volume, int16_t unitType, int16_t volumeUnits = -1);

// The kraeusening wort for a gravity and a volume (recipe's unit), told in the
// unit word of the measure system; level 0 low, 1 medium, 2 high. Nothing for
// a gravity of 1.000 or less or no volume.
std::optional<StarterResult> kraeuseningVolume(double gravity, double volume, int16_t level, int16_t unitType,
                                               int16_t volumeUnits);

// "Low", "Medium", "High".
QString carbonationLevelName(int16_t level);

// The comment text with the starter line set: appended (after an empty line)
// when the text has none; otherwise the value after "Yeast Starter Volume: " is
// replaced, but only where a number, one blank and a unit word of the starter
// results stand there. A value in any other form is left alone and a fresh
// line is appended, so no other text is lost or altered.
QString insertStarterLine(const QString& comment, const QString& starterText);

// Every yeast row (from the last ingredient row up to the yeast header) becomes
// one "Starter". Returns whether the grid's current row was among them.
bool setYeastRowsToStarter(IngredientGrid& grid);

} // namespace qv
