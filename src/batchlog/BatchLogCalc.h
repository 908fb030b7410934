#pragma once
// The numbers the batch-log editor derives from what the brewer typed:
// hydrometer temperature correction, adjusted gravities, mash extraction
// points, the recipe's target extraction, the mash efficiency and the batch
// status rule. Plain values in and out.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace qv {

class IngredientGrid;

// The correction to add to a specific gravity read at tempF degrees Fahrenheit.
double adjustSG(double tempF);

// The temperature the correction is worked out at: a reading in degrees
// Celsius is converted to Fahrenheit first.
double correctionTempF(double typed, bool celsius);

// A gravity corrected for the temperature it was read at: g + adjustSG(t)
// when both are above 0, else the gravity as it is.
struct AdjustedGravity {
    double value = 0;
    bool corrected = false;
    QString text() const; // "0.000"
};
AdjustedGravity adjustedGravity(double gravity, double temperature, bool celsius);


// Mash extraction points: (a - 1) x 1000 x v / w; none unless the adjusted
// gravity a, the mash volume v and the grain weight w are all above 0.
std::optional<double> extractionPoints(double adjustedGravity, double mashVolume, double grainWeight);
// The same as "0.0", or "N/A".
QString extractionPointsText(double adjustedGravity, double mashVolume, double grainWeight);

struct TargetExtraction {
    double value = 0;  // 10 x weighted (potential - 1) of the mashed grain; 0 without any
    QString text;      // value x mash efficiency as "0.0", or "N/A"
};
// From the malt rows of the recipe grid (quantity, unit, potential, mash flag).
TargetExtraction calcTargetExtraction(const IngredientGrid& grid, double mashEfficiency, int maltUnits);

// Actual mash efficiency in percent, or a negative value when there is none
// to show (no target or no extraction points).
double mashEfficiency(std::optional<double> extractionPoints, double targetExtraction);

// The status when the bottling date is left: "Bottled" with a date, "New"
// without readings, else by the last reading's type; the current status
// when the last type is not one of the four names.
int16_t statusOnBottlingDate(const QString& dateConditioned, const QStringList& readingTypes, int16_t current);

// The status after a reading type was chosen: raised to type + 1, never lowered.
int16_t statusAfterReadingType(int16_t current, int16_t typeIndex);

} // namespace qv
