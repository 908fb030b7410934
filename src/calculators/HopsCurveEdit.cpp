/*
 * Keeps the state behind a hop utilization editor without touching a widget: 18 rows of
 * percentages, three gravity factors, their labels and three chart curves. Rows and factors are
 * stored as the text shown, and hopsFactorValue turns them into numbers at each use. load() fills
 * them from the application settings; cell edits, factor edits, gravity options and presets then
 * all come to commitUtilCell, which limits the row, keeps the table from decreasing and redraws
 * through computeCurves. editStartValue links these steps: it tells a commit whether anything
 * changed and whether the curve becomes a custom one. values() reads the result back as numbers.
 */
#include "calculators/HopsCurveEdit.h"
#include "common/AppState.h"
#include "common/TextRules.h"

#include <cmath>

namespace qv {

namespace {

const QString kCustomTitle = QStringLiteral("Custom Utilization Curve");

// The option's defaults: the three factors with the patterns their boxes
// show them in (none for "N/A") and the chart's gravity step.
struct GravityDefaults {
    double factor[3];
    const char16_t* pattern[3];
    double graphStep;
};
// Indexed by gravity mode: 0 has no correction, 1 divides by a linear term, 2 multiplies by a
// power. The third factor and graphStep hold the same number and must be changed together, since
// one fills the box and the other drives the curves.
const GravityDefaults kGravityDefaults[3] = {
    {{0, 0, 0}, {nullptr, nullptr, nullptr}, 0.0},
    {{1.05, 0.2, 0.02}, {u"0.000", u"0.000", u"0.000"}, 0.02},
    {{1.0, 0.000125, 0.03}, {u"0.000", u"0.000000", u"0.000"}, 0.03},
};

// A default factor as its box shows it, in the regional form.
QString defaultFactor(int mode, int i)
{
    const GravityDefaults& d = kGravityDefaults[mode];
    return d.pattern[i] ? shownNumber(d.factor[i], d.pattern[i]) : QStringLiteral("N/A");
}

// Comparisons go through float on both sides: 12.1 as a double differs from 12.1 as a float, so an
// unchanged value would otherwise look changed.
float single(double v) { return static_cast<float>(v); }

// Int() of a chart height: whole twips, rounded down.
bool chartHeight(float percentTimes48, int& y)
{
    if (!std::isfinite(percentTimes48)) return false;
    const double down = std::floor(static_cast<double>(percentTimes48));
    // Keeps the cast below within the range of int. Chart y grows downward, so the height is taken
    // off the bottom: 20 percent is 960 twips above it.
    if (std::fabs(down) > 1.0e9) return false;
    y = kHopsChartBottom - static_cast<int>(down);
    return true;
}

} // namespace

void HopsCurveEdit::load()
{
    lblTop = {QString(), QStringLiteral("Gravity - ") + defaultFactor(1, 0),
              QStringLiteral("(Gravity - ") + defaultFactor(2, 0) + QLatin1Char(')')};
    lblBottom = {QString(), defaultFactor(1, 1), defaultFactor(2, 1)};
    lblGravity = {QString(), QStringLiteral("(for gravities >= ") + defaultFactor(1, 0) + QLatin1Char(')'),
                  QStringLiteral("(for gravities >= ") + defaultFactor(2, 0) + QLatin1Char(')')};
    lblIncrement = {QString(), QStringLiteral("(graph by ") + defaultFactor(1, 2) + QLatin1Char(')'),
                    QStringLiteral("(graph by ") + defaultFactor(2, 2) + QLatin1Char(')')};
    editStartValue = 0;
    gravityMode = 0;
    graphStep = 0;
    for (int i = 1; i <= 18; ++i) cell[i] = shownNumber(hopsUtilTable[i], u"0.0");

    // A mode the window has no option for opens as the default linear rule.
    const int mode = hopsGravityMode >= 0 && hopsGravityMode <= 2 ? hopsGravityMode : 1;
    // Must come before the stored factors, because it fills in the option's defaults and would
    // overwrite them. The table must be filled already, since this call commits row 18.
    optGravity_Click(mode);

    const double stored[3] = {hopsGravityFactor1, hopsGravityFactor2, hopsGravityFactor3};
    for (int i = 0; i < 3; ++i) {
        setFactorText(i, plainNumber(stored[i]));
        // Runs the same limits as leaving the box, so a stored factor out of range is corrected on
        // opening.
        txtFactor_LostFocus(i);
    }
    // Set last, because the commits above have put the custom title in its place.
    title = hopsUtilTitle;
}

double hopsFactorValue(const QString& text) { return parseBoxNumber(text).value_or(0); }

// Must precede endCellEdit: the commit compares against the value remembered here.
void HopsCurveEdit::beginCellEdit(int row)
{
    if (row < 1 || row > 18) return;
    editStartValue = hopsFactorValue(cell[row]);
}

void HopsCurveEdit::endCellEdit(int row, double value)
{
    if (row < 1 || row > 18) return;
    cell[row] = shownNumber(value, u"0.0");
    commitUtilCell(row);
}

// Lowering row 5 to 8 in rows 10, 12, 14 (4 to 6) turns row 4 into 8 and leaves row 6; raising it
// to 15 lifts row 6 to 15. Committing row 18 unchanged serves as a plain redraw, since no row of
// an ordered table lies above it.
void HopsCurveEdit::commitUtilCell(int row)
{
    if (row < 1 || row > 18) return;
    float u = single(hopsFactorValue(cell[row]));
    // Written as a negated test so that a NaN also becomes 0.
    if (!(u >= 0)) u = 0;
    if (u > 40) u = 40;
    cell[row] = shownNumber(u, u"#0.0");
    if (u == single(editStartValue)) return;
    if (editStartValue > -0.5) title = kCustomTitle;

    // Never decreasing: every earlier row above u and every later row below it
    // takes the committed value.
    for (int j = row - 1; j >= 1; --j)
        if (single(hopsFactorValue(cell[j])) > u) cell[j] = cell[row];
    for (int j = row + 1; j <= 18; ++j)
        if (single(hopsFactorValue(cell[j])) < u) cell[j] = cell[row];

    if (!computeCurves()) {
        if (onInvalidFactor) onInvalidFactor();
        // Puts back the defaults of the current mode, which commits again and this time computes,
        // so the recursion ends.
        optGravity_Click(gravityMode);
    }
}

bool HopsCurveEdit::computeCurves()
{
    const float f1 = single(hopsFactorValue(factor[0]));
    const float f2 = single(hopsFactorValue(factor[1]));
    const float g1 = single(f1 + graphStep);
    const float g2 = single(g1 + graphStep);
    if (gravityMode != 0) {
        blueLabel = shownNumber(g1, u"0.000");
        greenLabel = shownNumber(g2, u"0.000");
    } else {
        blueLabel = QStringLiteral("N/A");
        greenLabel = QStringLiteral("N/A");
    }

    // Filled locally and copied out together at the end, so a failure halfway leaves the previous
    // curves whole.
    std::array<int, 18> r{}, b{}, g{};
    const float gs[2] = {g1, g2};
    for (int i = 1; i <= 18; ++i) {
        const float v = single(hopsFactorValue(cell[i]));
        if (!chartHeight(48.0f * v, r[static_cast<size_t>(i - 1)])) return false;
        for (int k = 0; k < 2; ++k) {
            float scaled = 0;
            if (gravityMode == 1) {
                if (f2 == 0) return false;
                // With the defaults 1.05, 0.2 and 0.02, the blue gravity is 1.07 and the divisor
                // 1.1, so 20 percent gives 960 / 1.1, or 872 whole twips.
                const float divisor = 1.0f + (gs[k] - f1) / f2;
                if (divisor == 0) return false;
                scaled = 48.0f * v / divisor;
            } else {
                // After the defaults of mode 0, each "N/A" reads as 0 and the step is 0, so this
                // is pow(0, 0), which is 1, and all three curves coincide.
                const double power = std::pow(static_cast<double>(f2), static_cast<double>(gs[k] - f1));
                scaled = 48.0f * v * single(power);
            }
            int& y = (k == 0 ? b : g)[static_cast<size_t>(i - 1)];
            if (!chartHeight(scaled, y)) return false;
        }
    }
    red = r;
    blue = b;
    green = g;
    return true;
}

void HopsCurveEdit::optGravity_Click(int index)
{
    if (index < 0 || index > 2) return;
    // Holds back txtFactor_Change while the factors change one by one and gravityMode still names
    // the old option, whose labels would otherwise be overwritten.
    initializing = true;
    const GravityDefaults& d = kGravityDefaults[index];
    for (int i = 0; i < 3; ++i) setFactorText(i, defaultFactor(index, i));
    factorsEnabled = index != 0;
    // Room for the patterns of the second factor: "0.200" has 5 characters, "0.000125" has 8.
    if (index == 1) factor2MaxLength = 5;
    if (index == 2) factor2MaxLength = 8;
    graphStep = d.graphStep;
    gravityMode = static_cast<int16_t>(index);
    initializing = false;

    // -0.1 equals no limited row value, so the commit below cannot be skipped, yet it lies above
    // -0.5 and marks the curve as custom. -1 also forces the commit but keeps the title.
    if (editStartValue != -1) editStartValue = -0.1;
    txtFactor_Change();
    commitUtilCell(18);
}

void HopsCurveEdit::txtFactor_Change()
{
    if (initializing) return;
    const int mode = gravityMode;
    if (mode != 1 && mode != 2) return;
    const QString f1 = shownNumber(hopsFactorValue(factor[0]), u"0.000");
    lblBottom[mode] = shownNumber(hopsFactorValue(factor[1]), mode == 1 ? u"0.000" : u"0.000000");
    lblGravity[mode] = QStringLiteral("(for gravities >= ") + f1 + QLatin1Char(')');
    lblTop[mode] = QStringLiteral("(Gravity - ") + f1 + QLatin1Char(')');
    lblIncrement[mode] = QStringLiteral("(graph by ") + shownNumber(hopsFactorValue(factor[2]), u"0.000") + QLatin1Char(')');
}

void HopsCurveEdit::setFactorText(int index, const QString& text)
{
    if (index < 0 || index > 2) return;
    if (factor[static_cast<size_t>(index)] == text) return;
    factor[static_cast<size_t>(index)] = text;
    txtFactor_Change();
}

void HopsCurveEdit::txtFactor_GotFocus(int index)
{
    // The third factor only sets the chart step, so it gets -1 and leaves the curve's title alone.
    editStartValue = index == 0 || index == 1 ? hopsFactorValue(factor[static_cast<size_t>(index)]) : -1;
}

void HopsCurveEdit::txtFactor_LostFocus(int index)
{
    if (index < 0 || index > 2) return;
    float v = single(hopsFactorValue(factor[static_cast<size_t>(index)]));
    if (index == 0 && v <= 1.0f) v = 1.0f;
    if (index == 1 && gravityMode == 2) {
        if (v <= 0) v = 0.000125f;
        setFactorText(1, shownNumber(v, u"0.000000"));
    } else {
        // An emptied third factor passes through two limits: 0 becomes 0.2 here, which is over 0.1
        // as a step, so it ends as 0.02.
        if (v <= 0) v = 0.2f;
        setFactorText(index, shownNumber(v, u"0.000"));
        graphStep = hopsFactorValue(factor[2]);
        if (graphStep < 0 || graphStep > 0.1) {
            graphStep = 0.02;
            setFactorText(2, shownNumber(0.02, u"0.000"));
        }
    }
    if (v != single(editStartValue)) commitUtilCell(18);
}

void HopsCurveEdit::applyPreset(HopsPreset preset)
{
    if (preset == HopsPreset::Reset) {
        // Clearing row 18 alone empties the table: the commit inside optGravity_Click lowers each
        // earlier row above 0 to it.
        cell[18] = shownNumber(0, u"0.0");
        optGravity_Click(0);
        title = QStringLiteral("None");
        return;
    }
    struct Entry {
        const std::array<double, 18>* curve;
        int mode;
        const char* name;
    };
    const Entry e = preset == HopsPreset::Rager    ? Entry{&kRagerCurve, 1, "Rager"}
                    : preset == HopsPreset::Garetz ? Entry{&kGaretzCurve, 1, "Garetz"}
                                                   : Entry{&kTinsethCurve, 2, "Tinseth"};
    // Stops the commit from replacing the preset's name with the custom title.
    editStartValue = -1;
    for (int i = 1; i <= 18; ++i) cell[i] = shownNumber((*e.curve)[static_cast<size_t>(i - 1)], u"0.0");
    optGravity_Click(e.mode);
    title = QString::fromLatin1(e.name);
}

HopsUtilizationValues HopsCurveEdit::values() const
{
    HopsUtilizationValues v;
    v.title = title;
    // Rows count from 1 here and from 0 in the result, as in the preset curves.
    for (int i = 1; i <= 18; ++i) v.table[static_cast<size_t>(i - 1)] = hopsFactorValue(cell[i]);
    v.gravityMode = gravityMode;
    for (int i = 0; i < 3; ++i) v.factors[static_cast<size_t>(i)] = hopsFactorValue(factor[static_cast<size_t>(i)]);
    return v;
}

} // namespace qv
