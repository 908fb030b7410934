#pragma once
// Which styles a recipe fits: each of its five results against each style's
// range, "Low", "OK" or "High", with a miss beyond a tolerance of 10 %
// (gravities measured from 0.9).
#include "styles/BeerStyles.h"

#include <QList>
#include <QString>
#include <array>

namespace qv {

struct StyleJudgement {
    QString result; // "Low", "OK", "High"
    bool miss = false;
};

// One value against a range pair; gravity selects the bounds from 0.9. A pair
// of 0 to 0 is not given: "N/A", never a miss.
StyleJudgement judgeAgainstRange(double value, const std::array<double, 2>& range, bool gravity);

struct StyleMatchRow {
    QString name;                   // trimmed style name
    std::array<QString, 5> results; // OG, FG, IBU, colour, alcohol
    int position = -1;              // its place in the style table: the style itself where two share a name
};

// The recipe's five values in the order OG, FG, IBU, colour, alcohol.
QList<StyleMatchRow> matchStyles(const StyleDatabase& d, const std::array<double, 5>& recipe);

// Sorting of the match list: column 0 ascending by name; any other column
// descending on the five result columns, O.G. first, then F.G., Bitter, Color,
// Alc % (as text: "OK" before "Low" before "High").
void sortMatchRows(QList<StyleMatchRow>& rows, int column);

// What "Create a New Recipe" hands the new-recipe dialog for a style.
struct NewRecipeFromStyle {
    QString styleName;  // trimmed
    double targetColor; // midpoint of the colour range, SRM
    int stylePosition = -1; // its place in the style table: the style itself where two share a name
};
NewRecipeFromStyle newRecipeFromStyle(const BeerStyleRec& style, int stylePosition = -1);

} // namespace qv
