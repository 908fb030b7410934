/*
 * Turns plain numbers into the editor's derived figures and keeps nothing between calls. A gravity
 * is corrected for temperature first, the corrected value feeds the extraction points, and these
 * divided by the recipe's target give the efficiency in percent. Input that is missing or zero
 * yields "N/A", an empty optional or -1 instead of a division by zero.
 */
#include "batchlog/BatchLogCalc.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/IngredientGrid.h"

namespace qv {

double adjustSG(double t)
{
    // The bands are tested in rising order, so each line needs only its upper bound. At 77 degrees
    // the third band gives 0.0077 - 0.006 = 0.0017, and 1.050 becomes 1.0517.
    if (t < 32) return -0.0008;
    if (t <= 60) return 0.00002846 * t - 0.0019;
    if (t <= 80) return 0.0001 * t - 0.006;
    if (t <= 120) return 0.0002 * t - 0.014;
    if (t <= 150) return 0.00027 * t - 0.0222;
    if (t <= 212) return 0.00035654 * t - 0.03529;
    return 0.04;
}

double correctionTempF(double typed, bool celsius) { return celsius ? typed * 9.0 / 5.0 + 32.0 : typed; }

QString AdjustedGravity::text() const { return shownNumber(value, u"0.000"); }

AdjustedGravity adjustedGravity(double g, double t, bool celsius)
{
    // The test is on the temperature as typed, before conversion, so 0 degrees Celsius counts as
    // not given.
    if (g > 0 && t > 0) return {g + adjustSG(correctionTempF(t, celsius)), true};
    return {g, false};
}

std::optional<double> extractionPoints(double a, double v, double w)
{
    if (a > 0 && v > 0 && w > 0) return (a - 1) * 1000 * v / w;
    return std::nullopt;
}

QString extractionPointsText(double a, double v, double w)
{
    const std::optional<double> points = extractionPoints(a, v, w);
    return points ? shownNumber(*points, u"0.0") : QStringLiteral("N/A");
}

TargetExtraction calcTargetExtraction(const IngredientGrid& grid, double efficiency, int maltUnits)
{
    double weight = 0;
    double points = 0;
    for (int r = 1; grid.isItemRow(r); ++r) {
        if (grid.text(r, colMash) != QLatin1String("Yes")) continue;
        const int u = grid.rowData(r);
        // A unit outside the list weighs nothing rather than reading past the table.
        const double factor = (u >= 0 && u <= 3 && maltUnits >= 0 && maltUnits <= 3) ? weightConversion[u][maltUnits] : 0;
        const double w = grid.value(r, colQuantity) * factor;
        weight += w;
        points += (grid.value(r, colExtraction) - 1) * w;
    }
    TargetExtraction out;
    if (!(weight > 0)) {
        out.text = QStringLiteral("N/A");
        return out;
    }
    // The 10 is 1000 gravity points over 100 percent. A potential of 1.036 gives 0.36 per percent,
    // and at 75 percent the text reads "27.0".
    out.value = points * 10 / weight;
    out.text = shownNumber(out.value * efficiency, u"0.0");
    return out;
}

double mashEfficiency(std::optional<double> extractionPoints, double targetExtraction)
{
    if (!(targetExtraction > 0) || !extractionPoints || !(*extractionPoints > 0)) return -1;
    return *extractionPoints / targetExtraction;
}

int16_t statusOnBottlingDate(const QString& dateConditioned, const QStringList& readingTypes, int16_t current)
{
    if (!trimBlanks(dateConditioned).isEmpty()) return 4;
    if (readingTypes.isEmpty()) return 0;
    const QString& last = readingTypes.last();
    static const char* const names[] = {"Primary", "Secondary", "Tertiary", "Final"};
    for (int i = 0; i < 4; ++i)
        if (last == QLatin1String(names[i])) return static_cast<int16_t>(i == 3 ? 4 : i + 1);
    return current;
}

int16_t statusAfterReadingType(int16_t current, int16_t typeIndex)
{
    if (typeIndex < 0) return current;
    // With type 1, a status of 1 rises to 2 while a status of 3 stays.
    if (current <= typeIndex) return static_cast<int16_t>(typeIndex + 1);
    return current;
}

} // namespace qv
