#pragma once
// Factory values that the Properties dialog's "Reset Defaults" buttons put back
// into its boxes, and the unit lists a change of measure system selects.
// Metric has values of its own; US and Imperial share one set. The water
// values are the same in every system but the kettle's: a metric brewer's
// kettle is a litre size of its own.
#include <QString>
#include <cstdint>
#include <vector>

namespace qv {

struct ResetValue {
    enum class Kind { Text, Number, Check };
    const char* control; // the dialog's box: "txtMaltDef(1)"; arrays carry their index
    Kind kind;
    const char* usText;     // Text: shown as it stands
    const char* metricText;
    double us;              // Number: shown through the pattern
    double metric;
    const char* pattern;
};

// The "Recipe Defaults" page (its Reset Defaults button), in the order it fills them.
const std::vector<ResetValue>& recipeResetValues();
// The "Ingredient Increments" page.
const std::vector<ResetValue>& incrementResetValues();
// The "Water Management" page; check boxes are cleared. Its figures are US
// gallons and pounds, as the preferences keep them, whatever the page shows.
const std::vector<ResetValue>& waterResetValues();
// The figure a water box takes at a reset under the measure system, in US
// gallons and pounds.
double waterResetFigure(const ResetValue& v, int measureSystem);
// The factory kettle of the measure system, in US gallons: 5 gallons, and
// 30 litres for metric brewing, which holds the boil of a 20 to 23 litre
// batch at the factory water rates.
double factoryKettleCapacity(int measureSystem);

// Index 1 of the measure systems is Metric; 0 (US) and 2 (Imperial) share values.
inline bool isMetricSystem(int measureSystem) { return measureSystem == 1; }

// The text a box shows after a reset under the given measure system
// (a check box: "0", cleared).
QString resetText(const ResetValue& v, int measureSystem);

// The unit lists a change of measure system sets (list positions).
struct SystemUnits {
    int16_t volume; // volumeUnits
    int16_t malt;   // weightUnits
    int16_t hops;   // weightUnits
    int16_t sparge; // volumeUnits
};
SystemUnits unitsForMeasureSystem(int measureSystem);

} // namespace qv
