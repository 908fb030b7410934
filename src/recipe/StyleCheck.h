#pragma once
// How the recipe's results compare with its beer style ("Low", "OK", "High"
// graded green, yellow or red), and the approximate beer colour of the swatch.
#include "styles/StyleRanges.h"
#include "common/StateReset.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

namespace qv {

// The style table answers the recipe's questions (styles/BeerStyles.h); these
// replace its answers where set (tests and tools that bring their own styles).
struct StyleTableHooks {
    // The ranges of a style index; none for an index the table does not hold.
    std::function<std::optional<StyleRanges>(int)> styleRangesSource;
    // The styles as (source, name) in table order, for the recipe window's style list.
    std::function<QList<std::pair<int, QString>>()> styleNamesSource;

    void reset() { *this = StyleTableHooks{}; }
};
inline StyleTableHooks styleTableHooks;
inline const StateReset styleTableHooksReset{[] { styleTableHooks.reset(); }};
inline std::function<std::optional<StyleRanges>(int)>& styleRangesSource = styleTableHooks.styleRangesSource;
inline std::function<QList<std::pair<int, QString>>()>& styleNamesSource = styleTableHooks.styleNamesSource;
// The ranges of the recipe's style index; none without a style (index < 0) or
// for an index the style table does not hold (it is empty until loaded).
std::optional<StyleRanges> styleRangesOf(int styleIndex);
// The style table's styles as (source, name) in table order.
QList<std::pair<int, QString>> styleNamesOf();

// Status colours, packed 0x00BBGGRR.
inline constexpr uint32_t kStyleInside = 65280; // green
inline constexpr uint32_t kStyleNear = 65535;   // yellow
inline constexpr uint32_t kStyleFar = 255;      // red

enum class StyleGrade { None, Inside, Near, Far };

struct StyleMark {
    QString caption; // "Low", "OK", "High", or "N/A" without a style
    StyleGrade grade = StyleGrade::None;
};

// The packed colour of a grade; None has no colour of its own (the window's).
uint32_t styleGradeColor(StyleGrade grade);

// A value against a range. The outer bounds, beyond which the mark turns red,
// lie 10 % outside the range; gravities measure that from 0.9, not from 0.
// A range of 0 to 0, not given by the guide, marks "N/A" without a colour.
StyleMark markAgainstRange(double value, const StyleRange& range, bool gravity);

// The results in the order OG, FG, IBU, colour, alcohol.
struct RecipeResults {
    double og = 0, fg = 0, ibu = 0, color = 0, alcohol = 0;
};

// All five marks; "N/A" without grade when there is no style.
std::array<StyleMark, 5> compareResults(const RecipeResults& results, const std::optional<StyleRanges>& style);

// ---- colour swatch --------------------------------------------------------

// One channel between two stops: a at t <= 0, b at t >= 1, otherwise
// a + (b - a) x t rounded, halves to even.
int16_t interpolateColorChannel(double t, int16_t a, int16_t b);

// The swatch colour of a recipe colour in degrees Lovibond, from the stops
// (channel, stop) of whole degrees 1 .. 26: the colour is held to 1 .. 26 and
// each channel interpolated between its whole degree and the next.
std::array<int16_t, 3> swatchColor(double lovibond, const int16_t (&stops)[3][31]);

} // namespace qv
