#pragma once
// The recipe's results worked out from the rows of its ingredient grid: total
// cost, colour, original and final gravity, alcohol and bitterness, with the
// texts the recipe window shows for them. Internally pounds, ounces and US
// gallons; gravity as specific gravity, colour in degrees Lovibond (shown as
// malt colour units per gallon), bitterness in IBU.
#include "recipe/IngredientGrid.h"

#include <QString>
#include <vector>

namespace qv {

// The grid's rows as they stand.
std::vector<GridRow> snapshotRows(const IngredientGrid& grid);

// ---- cost ---------------------------------------------------------------------

// Unit cost x quantity over every ingredient row, both read with the regional
// rules ("$1,250.00" is 1250); a cell that holds no number leaves its row out.
double recipeCost(const std::vector<GridRow>& rows);

// ---- colour, gravities and alcohol -----------------------------------------

struct GravityInputs {
    double fermentVolume = 0;      // in the recipe's volume unit
    int volumeUnits = 1;           // index into volumeUnits
    double mashEfficiency = 0;     // percent
    double defaultAttenuation = 0; // fraction, used without a plausible yeast
};

struct GravityResult {
    // False without a volume: every text is "N/A" and the gravity points of
    // the previous computation stay as they were.
    bool computed = false;
    double color = 0;         // malt colour units per US gallon
    double gravityPoints = 0; // OG - 1
    double finalPoints = 0;   // FG - 1
    double attenuation = 0;   // fraction used
    // A mashed row counted: the figures depend on the mash efficiency.
    bool usedMashEfficiency = false;
    QString colorText, ogText, fgText, alcoholText;
};

// The fermentation volume in US gallons; 0 for a unit outside the list.
double volumeInGallons(double volume, int volumeUnits);

// The largest attenuation of the yeast rows as a fraction, or the default when
// there is none or it lies outside 0.5 .. 0.95.
double recipeAttenuation(const std::vector<GridRow>& rows, double defaultAttenuation);

GravityResult computeGravity(const std::vector<GridRow>& rows, const GravityInputs& in);

// ---- bitterness -------------------------------------------------------------------

struct BitternessInputs {
    double fermentVolume = 0; // in the recipe's volume unit
    double boilVolume = 0;    // initial boil volume, same unit
    int volumeUnits = 1;
    double gravityPoints = 0; // of the last colour computation
};

struct BitternessResult {
    bool computed = false; // false without both volumes
    double ibu = 0;
    QString text;          // "N/A" without volumes or when the hops add up to exactly 0
    bool tooBitter = false; // above 300 IBU: the window asks whether anyone drinks that
};

// Uses the program's hop-utilization curve and gravity correction.
BitternessResult computeBitterness(const std::vector<GridRow>& rows, const BitternessInputs& in);

// The question shown for a bitterness above 300 IBU.
QString tooBitterText();

} // namespace qv
