/*
 * Turns the editor's texts into a printed sheet: a grid, up to three curves on it, a table of the
 * cells and the gravity rule. drawUtilizationChart lays out the grid and returns where it lies;
 * printHopsUtilization plots against that frame, and both count a division as 10 percent or 10
 * minutes. Pen width, font size, colour and position live in the DrawTarget and carry over from
 * one step to the next, so the order of the calls matters. The editor's state is only read.
 */
#include "calculators/HopsUtilizationReport.h"
#include "services/Printing.h"
#include "common/TextRules.h"

#include <cmath>

namespace qv {

// The width w and height h measure the frame alone. Percent labels take a strip to its left, as
// wide as "40% " plus 0.1 inch, so the whole drawing is wider than w.
HopsChartFrame drawUtilizationChart(DrawTarget& target, double x, double y, double w, double h, int xDivisions,
                                    int yDivisions)
{
    HopsChartFrame f;
    const double m = target.textWidth(QStringLiteral("40% ")) + 0.1;
    target.setDrawWidth(scaledDrawWidth(2));
    target.box(x + m, y, w, h);
    f.chartLeft = x + m;
    f.chartTop = y;
    f.chartHeight = h;
    f.chartWidth = w;

    // Ticks for the top percentage and for minute 0, which the loops below leave out because they
    // start at 1.
    target.line(x + m - 0.1, y, x + m, y);
    target.line(x + m, y + h, x + m, y + h + 0.1);

    // A count of 0 would divide by zero in the steps below.
    if (yDivisions < 1) yDivisions = 1;
    if (xDivisions < 1) xDivisions = 1;
    f.chartYStep = h / yDivisions;
    for (int k = 1; k <= yDivisions; ++k) {
        target.setDrawWidth(scaledDrawWidth(1));
        // Thin lines mark the half divisions. With h = 4 and 4 divisions the step is 1 inch: the
        // first thin line lies at y + 0.5, the first heavy one at y + 1.
        const double thin = y + (k - 0.5) * f.chartYStep;
        target.line(x + m, thin, x + m + w, thin);
        target.setDrawWidth(scaledDrawWidth(2));
        const double heavy = y + k * f.chartYStep;
        target.line(x + m - 0.1, heavy, x + m + w, heavy);
    }
    f.chartXStep = w / xDivisions;
    for (int k = 1; k <= xDivisions; ++k) {
        target.setDrawWidth(scaledDrawWidth(1));
        const double thin = x + m + (k - 0.5) * f.chartXStep;
        target.line(thin, y, thin, y + h);
        target.setDrawWidth(scaledDrawWidth(2));
        const double heavy = x + m + k * f.chartXStep;
        target.line(heavy, y, heavy, y + h + 0.1);
    }

    // Each percentage centred on its division line.
    double labelY = y - 0.5 * target.textHeight(QStringLiteral("4"));
    // Counts down because y grows downwards: 4 divisions put 40% at the top line and 0% at the
    // bottom one.
    for (int k = yDivisions; k >= 0; --k) {
        target.setCurrentX(x);
        target.setCurrentY(labelY);
        target.print(shownNumber(k * 10, u"#0") + QStringLiteral("% "), false);
        labelY += f.chartYStep;
    }
    // Each minute figure ends just right of its division line.
    for (int k = 0; k <= xDivisions; ++k) {
        const QString text = shownNumber(k * 10, u"#0");
        target.setCurrentY(y + h + 0.1);
        target.setCurrentX(x + m + 0.1 + k * f.chartXStep - target.textWidth(text));
        target.print(text, false);
    }
    return f;
}

namespace {

// Leaves the font at 12 * scale, whatever it was before, and moves the current position; the
// caller has to restore both.
void smallLabel(DrawTarget& target, double scale, double x, double y, const QString& text)
{
    target.setFontSize(8 * scale);
    target.setCurrentX(x);
    target.setCurrentY(y);
    target.print(text, false);
    target.setFontSize(12 * scale);
}

} // namespace

void printHopsUtilization(DrawTarget& target, double scale, const HopsCurveEdit& edit)
{
    printScale = scale;
    printPageFrame(target, QStringLiteral("Hops Utilization Curves"), edit.title, QStringLiteral("date"), 0.75);
    const HopsChartFrame c = drawUtilizationChart(target, 0.5, target.currentY(), 6.5, 4.0, 9, 4);
    // Kept because the labels along the curves move the current position; the text under the chart
    // continues from here.
    const double belowChart = target.currentY();
    const double chartFontSize = target.fontSize();
    const QString f1Text = edit.factor[0];
    // The curves go on the chart before the table, which may start a page of its own.
    const double f1 = hopsFactorValue(edit.factor[0]);
    const double f2 = hopsFactorValue(edit.factor[1]);
    const double f3 = hopsFactorValue(edit.factor[2]);
    target.setDrawWidth(scaledDrawWidth(4));
    const double bottom = c.chartTop + c.chartHeight;
    double px = c.chartLeft;
    // All three curves start at the origin, 0 minutes and 0 percent.
    double py = bottom, pb = bottom, pg = bottom;
    const DrawColor baseColor = target.foreColor();
    for (int i = 1; i <= 18; ++i) {
        const double v = hopsFactorValue(edit.cell[static_cast<size_t>(i)]);
        // Cells are 5 minutes apart, half a division, so 18 of them fill the 9 divisions.
        const double x = px + c.chartXStep / 2;
        const double y = bottom - v * c.chartYStep / 10;
        target.setForeColor(baseColor);
        target.line(px, py, x, y);
        double yb = pb, yg = pg;
        if (edit.gravityMode == 1 || edit.gravityMode == 2) {
            // The variants stand for gravities f3 and 2 * f3 above f1. With f2 = 0.2 and f3 = 0.05
            // the divisors are 1.25 and 1.5, so 30% becomes 24% and 20%. If both factors are 0 the
            // quotient is 0/0, and the check below keeps the previous height.
            if (edit.gravityMode == 1) {
                yb = bottom - (v / (1 + f3 / f2)) * c.chartYStep / 10;
                yg = bottom - (v / (1 + 2 * f3 / f2)) * c.chartYStep / 10;
            } else {
                // Here f2 is the base and the gravity excess the exponent: f2 = 0.25 and f3 = 0.5
                // give 0.5 and 0.25, so 30% becomes 15% and 7.5%.
                yb = bottom - std::pow(f2, f3) * v * c.chartYStep / 10;
                yg = bottom - std::pow(f2, 2 * f3) * v * c.chartYStep / 10;
            }
            // A factor that gives no number leaves the variant where it was.
            if (!std::isfinite(yb)) yb = pb;
            if (!std::isfinite(yg)) yg = pg;
            target.setForeColor(DrawColor{0, 0, 255});
            target.line(px, pb, x, yb);
            target.setForeColor(DrawColor{0, 255, 0});
            target.line(px, pg, x, yg);
            target.setForeColor(baseColor);
            if (i == 16) {
                smallLabel(target, scale, x + 0.1, yb + 0.025, shownNumber(f1 + f3, u"0.000"));
                smallLabel(target, scale, x + 0.1, yg + 0.025, shownNumber(f1 + 2 * f3, u"0.000"));
            }
        }
        // Up to 1.000 the base curve stands for that single gravity; above it, for the whole range
        // from 1.000 to f1, and the longer label starts two points earlier.
        if (f1 <= 1.0) {
            if (i == 15) smallLabel(target, scale, x + 0.07, y + 0.025, QStringLiteral("Gravity 1.000"));
        } else if (i == 13) {
            smallLabel(target, scale, x + 0.37, y + 0.025, QStringLiteral("Gravity 1.000 to ") + f1Text);
        }
        px = x;
        py = y;
        pb = yb;
        pg = yg;
    }
    target.setForeColor(baseColor);
    target.setFontSize(chartFontSize);
    target.setCurrentY(belowChart);

    target.print(QString(), true);
    printCentered(target, QStringLiteral("BoilTime (Minutes)"));
    target.print(QString(), true);
    target.print(QString(), true);
    // The table and its heading keep together: on a low page (landscape) they
    // go to the next one.
    if (target.currentY() + 19 * 13.0 / 72.0 >= pageBottom) newPage(target);
    // Read after the possible page change, since both the table and the gravity rule beside it are
    // placed from y0.
    const double y0 = target.currentY();

    target.setFontUnderline(true);
    target.setCurrentX(2.0);
    target.print(QStringLiteral("Time"), false);
    target.setCurrentX(2.8);
    target.print(QStringLiteral("Util %"), false);
    target.setFontUnderline(false);
    for (int i = 1; i <= 18; ++i) {
        // Rows are 13 points apart, 72 to the inch. Each is placed from y0, so the spacing does
        // not depend on the font's line height.
        target.setCurrentY(y0 + i * 13.0 / 72.0);
        target.setCurrentX(2.0);
        target.print(padLeft(5 * i, QStringLiteral("0"), 4), false);
        target.setCurrentX(2.8);
        target.print(padLeft(hopsFactorValue(edit.cell[static_cast<size_t>(i)]), QStringLiteral("0.0"), 5), true);
    }

    // The gravity rule, written as a fraction (linear) or a power (exponential).
    target.setCurrentY(y0);
    target.setCurrentX(4.4);
    target.setFontUnderline(true);
    target.print(QStringLiteral("Gravity Adjustments"), true);
    target.print(QString(), true);
    target.setFontUnderline(false);
    target.setCurrentX(4.6);
    switch (edit.gravityMode) {
    case 1:
        // The underline serves as the fraction bar, with the divisor printed on the next line.
        target.setFontUnderline(true);
        target.print(QStringLiteral("(Gravity - ") + f1Text + QLatin1Char(')'), true);
        target.setFontUnderline(false);
        target.setCurrentX(4.6);
        target.print(QString(10, QLatin1Char(' ')) + edit.factor[1], true);
        break;
    case 2: {
        target.print(QString(16, QLatin1Char(' ')) + QStringLiteral("(Gravity - ") + f1Text + QLatin1Char(')'),
                     true);
        target.setCurrentX(4.6);
        // The exponent was printed first, further right; moving up 0.1 inch sets the base close
        // beneath it, so the exponent reads as raised.
        target.setCurrentY(target.currentY() - 0.1);
        target.print(edit.factor[1], true);
        break;
    }
    default:
        target.print(QStringLiteral("None"), true);
        break;
    }
    if (edit.gravityMode != 0) {
        target.print(QString(), true);
        target.setCurrentX(4.6);
        target.print(QStringLiteral("For gravities greater than or equal to ") + f1Text, true);
    }

}

} // namespace qv
