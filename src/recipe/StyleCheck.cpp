/*
 * Grades a recipe's results against a beer style and works out the swatch colour for a beer
 * colour. Ranges from styleRangesOf go into compareResults, and styleGradeColor turns the grade of
 * a mark into a packed colour. Both table lookups ask their hook where one is set and BeerStyles
 * otherwise.
 */
#include "recipe/StyleCheck.h"
#include "styles/BeerStyles.h"
#include "styles/StyleMatch.h"
#include "styles/StyleRanges.h"
#include "common/TextRules.h"

#include <algorithm>
#include <cmath>

namespace qv {

std::optional<StyleRanges> styleRangesOf(int styleIndex)
{
    if (styleIndex < 0) return std::nullopt;
    return styleRangesSource ? styleRangesSource(styleIndex) : BeerStyles::styleRangesAt(styleIndex);
}

QList<std::pair<int, QString>> styleNamesOf()
{
    return styleNamesSource ? styleNamesSource() : BeerStyles::styleSourcesAndNames();
}

uint32_t styleGradeColor(StyleGrade grade)
{
    switch (grade) {
    case StyleGrade::Inside: return kStyleInside;
    case StyleGrade::Near: return kStyleNear;
    case StyleGrade::Far: return kStyleFar;
    case StyleGrade::None: break;
    }
    return 0;
}

StyleMark markAgainstRange(double value, const StyleRange& range, bool gravity)
{
    // The same judgement as style matching: a miss there is red here.
    const StyleJudgement j = judgeAgainstRange(value, {range.low, range.high}, gravity);
    // Tested before "OK", so a range that is not given keeps the caption of the judgement but gets
    // no colour.
    if (!isRangeGiven(range.low, range.high)) return {j.result, StyleGrade::None};
    if (j.result == QLatin1String("OK")) return {j.result, StyleGrade::Inside};
    return {j.result, j.miss ? StyleGrade::Far : StyleGrade::Near};
}

std::array<StyleMark, 5> compareResults(const RecipeResults& results, const std::optional<StyleRanges>& style)
{
    std::array<StyleMark, 5> marks;
    if (!style) {
        marks.fill(StyleMark{QStringLiteral("N/A"), StyleGrade::None});
        return marks;
    }
    marks[0] = markAgainstRange(results.og, style->og, true);
    marks[1] = markAgainstRange(results.fg, style->fg, true);
    marks[2] = markAgainstRange(results.ibu, style->ibu, false);
    marks[3] = markAgainstRange(results.color, style->srm, false);
    marks[4] = markAgainstRange(results.alcohol, style->abv, false);
    return marks;
}

int16_t interpolateColorChannel(double t, int16_t a, int16_t b)
{
    // Negated so that NaN ends here too and is not rounded.
    if (!(t > 0)) return a;
    if (t >= 1) return b;
    return toInt16(a + (b - a) * t);
}

std::array<int16_t, 3> swatchColor(double lovibond, const int16_t (&stops)[3][31])
{
    double c = std::isfinite(lovibond) ? lovibond : 0;
    // The upper limit keeps k + 1 at 27 or below, inside the 31 stops. For 4.25, k is 4 and t is
    // 0.25: a channel going from 200 to 180 gives 195.
    c = std::clamp(c, 1.0, 26.0);
    const int k = static_cast<int>(std::floor(c));
    const double t = c - k;
    std::array<int16_t, 3> rgb{};
    for (int ch = 0; ch < 3; ++ch)
        rgb[static_cast<size_t>(ch)] = interpolateColorChannel(t, stops[ch][k], stops[ch][k + 1]);
    return rgb;
}

} // namespace qv
