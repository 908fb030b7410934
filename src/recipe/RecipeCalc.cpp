/*
 * Works out cost, colour, gravities, alcohol and bitterness from a copied list of grid rows and
 * formats the captions. The functions keep no state and find the sections by position: malts from
 * row 1, hops after the next header, yeast upwards from the total row, so the row order must hold.
 * computeGravity yields the gravity points that the caller hands to computeBitterness, so gravity
 * has to be worked out first.
 */
#include "recipe/RecipeCalc.h"
#include "recipe/HopsUtilization.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

const QString kNA = QStringLiteral("N/A");

// The range check makes a row past either end count as no item, so a section loop stops at the
// next header and also at the end of a short list.
bool isItem(const std::vector<GridRow>& rows, int r)
{
    return r >= 0 && r < static_cast<int>(rows.size()) && rows[static_cast<size_t>(r)].cells[colMarker].isEmpty();
}

const QString& cell(const std::vector<GridRow>& rows, int r, int c) { return rows[static_cast<size_t>(r)].cells[c]; }

// The number a row holds in a column, never its rounded text.
double number(const std::vector<GridRow>& rows, int r, int c) { return rows[static_cast<size_t>(r)].number(c); }

// weightConversion(unit, to); 0 for a unit outside the list, so such a row
// counts nothing.
double weightFactor(int unit, int to)
{
    if (unit < 0 || unit > 3) return 0;
    return weightConversion[unit][to];
}

} // namespace

std::vector<GridRow> snapshotRows(const IngredientGrid& grid)
{
    std::vector<GridRow> rows;
    rows.reserve(static_cast<size_t>(grid.rows()));
    for (int r = 0; r < grid.rows(); ++r) rows.push_back(grid.rowAt(r));
    return rows;
}

double recipeCost(const std::vector<GridRow>& rows)
{
    double total = 0;
    for (int r = 1; r < static_cast<int>(rows.size()); ++r) {
        if (!isItem(rows, r)) continue;
        // The held numbers are read directly because GridRow::number turns a missing one into a
        // parsed text or 0. 10 units at 1.25 add 12.5 to the total.
        const std::optional<double> quantity = rows[static_cast<size_t>(r)].values[colQuantity];
        const std::optional<double> unitCost = rows[static_cast<size_t>(r)].values[colCost];
        if (quantity && unitCost) total += *unitCost * *quantity;
    }
    return total;
}

double volumeInGallons(double volume, int volumeUnits)
{
    if (volumeUnits < 0 || volumeUnits > 7) return 0;
    return convertVolume(volume, volumeUnits, 1);
}

double recipeAttenuation(const std::vector<GridRow>& rows, double defaultAttenuation)
{
    // The yeast rows stand directly above the total row.
    double a = 0;
    // Starts above the total row and climbs until the yeast header; with several yeasts the
    // highest number wins. A held 75 becomes 0.75, while no yeast leaves 0, which falls out of the
    // range below and gives the default.
    for (int r = static_cast<int>(rows.size()) - 2; r >= 1 && isItem(rows, r); --r)
        a = std::max(a, number(rows, r, colExtraction));
    a /= 100;
    if (a < 0.5 || a > 0.95) a = defaultAttenuation;
    return a;
}

GravityResult computeGravity(const std::vector<GridRow>& rows, const GravityInputs& in)
{
    GravityResult out;
    const double gallons = volumeInGallons(in.fermentVolume, in.volumeUnits);
    // Written as a negation so that a volume that is not a number is refused along with 0 and
    // negative ones.
    if (!(gallons > 0)) {
        out.colorText = out.ogText = out.fgText = out.alcoholText = kNA;
        return out;
    }
    out.computed = true;

    double mcu = 0;
    double points = 0;
    for (int r = 1; isItem(rows, r); ++r) {
        const double q = number(rows, r, colQuantity);
        if (!(q > 0)) continue;
        const double lb = q * weightFactor(rows[static_cast<size_t>(r)].data, 0);
        double e = number(rows, r, colExtraction);
        const double c = number(rows, r, colColor);
        // At 75 % efficiency an extraction of 1.036 counts as 1.027. 10 lb of it give 0.27 points,
        // in 5 gallons 0.054, so an original gravity of 1.054.
        if (cell(rows, r, colMash) == QLatin1String("Yes")) {
            // Mashed grain gives only what the mash extracts of it.
            e = 1 + (e - 1) * in.mashEfficiency / 100;
            mcu += c * lb * in.mashEfficiency / 100;
            out.usedMashEfficiency = true;
        } else {
            mcu += c * lb;
        }
        if (e > 0) points += (e - 1) * lb;
    }

    out.attenuation = recipeAttenuation(rows, in.defaultAttenuation);
    out.color = mcu / gallons;
    out.colorText = shownNumber(out.color, u"0.0;\\N\\/\\A;\\N\\/\\A");
    out.gravityPoints = points / gallons;
    out.finalPoints = (1 - out.attenuation) * out.gravityPoints;
    const double g = out.gravityPoints;
    // Zero points or more than 0.2 show "N/A" for both gravities and the alcohol, yet the number
    // stays in gravityPoints for the bitterness. With 0.054 points and attenuation 0.75 the
    // alcohol is (0.054 - 0.0135) * 132.5, shown as 5.4.
    if (g != 0 && g <= 0.2) {
        out.ogText = shownNumber(1 + g, u"0.000");
        out.fgText = shownNumber(1 + out.finalPoints, u"0.000");
        out.alcoholText = shownNumber((g - out.finalPoints) * 132.5, u"0.0");
    } else {
        out.ogText = out.fgText = out.alcoholText = kNA;
    }
    return out;
}

BitternessResult computeBitterness(const std::vector<GridRow>& rows, const BitternessInputs& in)
{
    BitternessResult out;
    const double vf = volumeInGallons(in.fermentVolume, in.volumeUnits);
    const double vb = volumeInGallons(in.boilVolume, in.volumeUnits);
    if (!(vb > 0) || !(vf > 0)) {
        out.text = kNA;
        return out;
    }
    out.computed = true;

    // The hop rows follow the first header below the malts.
    int first = 1;
    while (first < static_cast<int>(rows.size()) && isItem(rows, first)) ++first;
    // The wort boils more concentrated than it ends up in the fermenter.
    const double boilPoints = (vf / vb) * in.gravityPoints;
    const double cf = hopsGravityCorrection(boilPoints);
    double ibu = 0;
    for (int r = first + 1; isItem(rows, r); ++r) {
        const double oz = number(rows, r, colQuantity) * weightFactor(rows[static_cast<size_t>(r)].data, 1);
        const double alpha = number(rows, r, colExtraction) / 100;
        const double u = hopsUtilizationAt(number(rows, r, colColor)) / 100;
        // 1 oz at 5 % alpha and 25 % utilization in 5 gallons, with a correction of 1, gives 0.25
        // * 0.05 * 7490 / 5, about 18.7.
        ibu += oz * u * alpha * 7490 / (vf * cf);
    }
    out.ibu = ibu;
    out.text = ibu == 0 ? kNA : shownNumber(ibu, u"0");
    out.tooBitter = ibu > 300;
    return out;
}

QString tooBitterText()
{
    return QStringLiteral("Do you actually think anyone") + QChar(10) +
           QStringLiteral("  will drink a brew this bitter?");
}

} // namespace qv
