/*
 * Keeps the factory values for the preference boxes, with the US and the metric figure side by
 * side in each row. Three tables hold the rows, one each for recipe defaults, increments and water
 * figures, built on first use and then shared as constants. The measure system chooses the column:
 * resetText gives the text for a box, waterResetFigure the bare number. unitsForMeasureSystem
 * stands apart from the tables and gives the unit choices that go with a system.
 */
#include "preferences/MeasureDefaults.h"
#include "common/TextRules.h"

namespace qv {

namespace {
using K = ResetValue::Kind;

constexpr ResetValue text(const char* control, const char* us, const char* metric)
{
    return ResetValue{control, K::Text, us, metric, 0, 0, nullptr};
}
// Both text members stay null here, so the kind has to be checked before a row's texts are read.
constexpr ResetValue number(const char* control, double us, double metric, const char* pattern)
{
    return ResetValue{control, K::Number, nullptr, nullptr, us, metric, pattern};
}
// Carries no figures: resetText answers "0" for such a row in either system.
constexpr ResetValue cleared(const char* control) { return ResetValue{control, K::Check, nullptr, nullptr, 0, 0, nullptr}; }

// A metric kettle of 30 litres, in the US gallons the preferences keep (the
// litres of a gallon as the volume table has them).
constexpr double kMetricKettleGallons = 30 / 3.7854118;
} // namespace

// The metric column holds round figures of its own, not conversions: 3.5 gallons would be about
// 13.2 litres, but the row says 14. Changing one column therefore leaves the other as it is.
const std::vector<ResetValue>& recipeResetValues()
{
    // The metric quantities go with kilograms of malt, grams of hops and litres.
    static const std::vector<ResetValue> values = {
        number("txtMashEfficiency", 80, 80, "0"),
        number("txtBoilTime", 60, 60, "0"),
        number("txtInitialBoilVolume", 3.5, 14, "0.0"),
        number("txtFermentVolume", 5, 20, "0.0"),
        text("txtMaltDef(0)", "Malt", "Malt"),
        number("txtMaltDef(1)", 1, 0.5, "0.0#"),
        number("txtMaltDef(2)", 1, 2, "Currency"),
        number("txtMaltDef(3)", 1.032, 1.032, "0.000"),
        number("txtMaltDef(4)", 4, 4, "0.0"),
        cleared("chkMash"),
        text("txtHopsDef(0)", "Hops", "Hops"),
        number("txtHopsDef(1)", 1, 25, "0.0#"),
        number("txtHopsDef(2)", 1.25, 0.05, "Currency"),
        number("txtHopsDef(3)", 5.5, 5.5, "0.#"),
        number("txtHopsDef(4)", 60, 60, "0.#"),
        text("txtOtherDef(0)", "Other", "Other"),
        number("txtOtherDef(1)", 1, 1, "0.0#"),
        number("txtOtherDef(2)", 2, 2, "Currency"),
        text("txtYeastDef(0)", "Yeast", "Yeast"),
        number("txtYeastDef(1)", 1, 1, "0.0#"),
        number("txtYeastDef(2)", 1.5, 1.5, "Currency"),
        // A percentage in the box; the record keeps the fraction.
        number("txtYeastDef(3)", 72, 72, "0.#"),
        text("txtSupplyDef(0)", "Item", "Item"),
        number("txtSupplyDef(1)", 1, 1, "0.#"),
        number("txtSupplyDef(2)", 2, 2, "Currency"),
    };
    return values;
}

// Steps are sized to the unit: the first hops step is 0.2 in US figures and 5 in metric ones,
// beside defaults of 1 and 25.
const std::vector<ResetValue>& incrementResetValues()
{
    static const std::vector<ResetValue> values = {
        number("txtMaltIncr(1)", 0.2, 0.1, "0.0#"),
        number("txtMaltIncr(2)", 0.05, 0.05, "Currency"),
        number("txtMaltIncr(3)", 0.001, 0.001, "0.000"),
        number("txtMaltIncr(4)", 1, 1, "0.#"),
        number("txtHopsIncr(1)", 0.2, 5, "0.0#"),
        number("txtHopsIncr(2)", 0.05, 0.01, "Currency"),
        number("txtHopsIncr(3)", 0.1, 0.1, "0.#"),
        number("txtHopsIncr(4)", 5, 5, "0.#"),
        number("txtOtherIncr(1)", 1, 1, "0.0#"),
        number("txtOtherIncr(2)", 0.05, 0.05, "Currency"),
        number("txtYeastIncr(1)", 1, 1, "0.0#"),
        number("txtYeastIncr(2)", 0.05, 0.05, "Currency"),
        number("txtYeastIncr(3)", 1, 1, "0.#"),
        number("txtSupplyIncr(1)", 1, 1, "0.0#"),
        number("txtSupplyIncr(2)", 1, 1, "Currency"),
    };
    return values;
}

// The kettle row keeps gallons in both columns, unlike the volumes in recipeResetValues, so its
// metric figure is 30 / 3.7854118, about 7.925.
const std::vector<ResetValue>& waterResetValues()
{
    // Unlike an empty store, the reset clears both hold flags. A metric
    // brewer's kettle is a litre size of its own.
    static const std::vector<ResetValue> values = {
        number("txtEvaporationRate", 15, 15, "0"),
        number("txtMashPerLb", 0.4, 0.4, "0.00"),
        number("txtWaterAbsorbtion", 0.12, 0.12, "0.00"),
        number("txtSpargeRate", 0.4, 0.4, "0.00"),
        number("txtLeftInKettle", 0.12, 0.12, "0.00"),
        number("txtKettleCapacity", 5, kMetricKettleGallons, "0.0"),
        cleared("chkHoldInitialVolume"),
        cleared("chkHoldFinalVolume"),
        cleared("chkFullBoil"),
    };
    return values;
}

// The figure comes back unrounded, without the row's pattern; text and check rows give 0.
double waterResetFigure(const ResetValue& v, int measureSystem) { return isMetricSystem(measureSystem) ? v.metric : v.us; }

double factoryKettleCapacity(int measureSystem)
{
    // Found by control name, so the table stays the one source of the figure; a renamed row would
    // no longer match and 5 would be returned for every system.
    for (const ResetValue& v : waterResetValues())
        if (QLatin1String(v.control) == QLatin1String("txtKettleCapacity")) return waterResetFigure(v, measureSystem);
    return 5;
}

QString resetText(const ResetValue& v, int measureSystem)
{
    const bool metric = isMetricSystem(measureSystem);
    switch (v.kind) {
    case K::Text: return QString::fromLatin1(metric ? v.metricText : v.usText);
    case K::Number: return shownNumber(metric ? v.metric : v.us, QString::fromLatin1(v.pattern));
    case K::Check: return QStringLiteral("0");
    }
    return QString();
}

// The outer two values are volume units and the inner two weight units, numbered separately: 1 is
// US gallons as a volume but ounces as a weight. Any system other than 1 or 2 gets the US set.
SystemUnits unitsForMeasureSystem(int measureSystem)
{
    switch (measureSystem) {
    case 1: return {4, 2, 3, 4};  // Liters, Kg, Gr, Liters
    case 2: return {6, 0, 1, 6};  // Imp Gallons, Lbs, Oz, Imp Gallons
    default: return {1, 0, 1, 1}; // US Gallons, Lbs, Oz, US Gallons
    }
}

} // namespace qv
