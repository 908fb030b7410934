/*
 * Checks how recipe results are graded against the ranges of a beer style, and how a colour value
 * becomes a three-channel swatch. Expected results sit in local tables that loops feed to the
 * function under test, streaming the input or index so that a failing row can be found. Single
 * values go through markAgainstRange first, then a whole recipe goes through compareResults under
 * the same bounds. The tests share no fixture data, but styleRangesSource outlives a test body, so
 * the test that sets it also clears it.
 */
#include "recipe/StyleCheck.h"
#include "styles/StyleMatch.h"
#include "support/QvTest.h"

using namespace qv;

namespace {

using StyleCheckTest = test::QvTest;

TEST_F(StyleCheckTest, MarksAtTheRangeEdges)
{
    const StyleRange og{1.040, 1.060};
    const StyleRange ibu{20, 30};
    const struct Case {
        double value;
        StyleRange range;
        // Selects how the outer bounds are derived. True scales the distance from 0.9, so 1.040
        // gives 0.9 + 0.140 * 0.9 = 1.026 and 1.060 gives 0.9 + 0.160 * 1.1 = 1.076. False scales
        // the bound itself.
        bool gravity;
        const char* caption;
        StyleGrade grade;
    } cases[] = {
        // Gravities: the outer bounds pivot on 0.9, here 1.026 and 1.076.
        {1.050, og, true, "OK", StyleGrade::Inside},
        {1.040, og, true, "OK", StyleGrade::Inside},
        {1.060, og, true, "OK", StyleGrade::Inside},
        {1.039, og, true, "Low", StyleGrade::Near},
        {1.030, og, true, "Low", StyleGrade::Near},
        {1.026, og, true, "Low", StyleGrade::Near},
        {1.025, og, true, "Low", StyleGrade::Far},
        {1.020, og, true, "Low", StyleGrade::Far},
        {1.061, og, true, "High", StyleGrade::Near},
        {1.070, og, true, "High", StyleGrade::Near},
        {1.076, og, true, "High", StyleGrade::Near},
        {1.077, og, true, "High", StyleGrade::Far},
        {1.080, og, true, "High", StyleGrade::Far},
        // The others: 10 % below and above, here 18 and 33.
        {20, ibu, false, "OK", StyleGrade::Inside},
        {30, ibu, false, "OK", StyleGrade::Inside},
        {18, ibu, false, "Low", StyleGrade::Near},
        {17.9, ibu, false, "Low", StyleGrade::Far},
        {17, ibu, false, "Low", StyleGrade::Far},
        {33, ibu, false, "High", StyleGrade::Near},
        {33.1, ibu, false, "High", StyleGrade::Far},
        {34, ibu, false, "High", StyleGrade::Far},
        // Alcohol 4.5 to 5.5: 4.05 and 6.05 are still near.
        {4.05, {4.5, 5.5}, false, "Low", StyleGrade::Near},
        {6.05, {4.5, 5.5}, false, "High", StyleGrade::Near},
        // A result shown as "N/A" reads 0.
        {0, {3, 6}, false, "Low", StyleGrade::Far},
        // A range of 0 to 0 is not given: nothing to be low or high against.
        {1.012, {0, 0}, true, "N/A", StyleGrade::None},
        {25, {0, 0}, false, "N/A", StyleGrade::None},
        {0, {0, 0}, false, "N/A", StyleGrade::None},
        // A range from 0 is given.
        {3, {0, 2}, false, "High", StyleGrade::Far},
    };
    for (const Case& c : cases) {
        const StyleMark m = markAgainstRange(c.value, c.range, c.gravity);
        EXPECT_EQ(m.caption, c.caption) << c.value;
        EXPECT_EQ(m.grade, c.grade) << c.value;
    }
    // The recipe's marks and style matching judge alike: a value shown on an
    // outer bound is near, not a miss, in both (1.035 lies a hair under the
    // unrounded bound of 1.050).
    const struct {
        double value;
        StyleRange range;
        bool gravity;
    } onBounds[] = {{1.035, {1.050, 1.060}, true}, {1.026, {1.040, 1.060}, true}, {1.076, {1.040, 1.060}, true},
                    {18, {20, 30}, false},         {33, {20, 30}, false},         {4.05, {4.5, 5.5}, false}};
    // Each row goes to both functions, so a change of tolerance or rounding in only one of them
    // fails here.
    for (const auto& c : onBounds) {
        EXPECT_EQ(markAgainstRange(c.value, c.range, c.gravity).grade, StyleGrade::Near) << c.value;
        EXPECT_FALSE(judgeAgainstRange(c.value, {c.range.low, c.range.high}, c.gravity).miss) << c.value;
    }
    EXPECT_EQ(styleGradeColor(StyleGrade::Inside), 65280u);
    EXPECT_EQ(styleGradeColor(StyleGrade::Near), 65535u);
    EXPECT_EQ(styleGradeColor(StyleGrade::Far), 255u);
}

TEST_F(StyleCheckTest, AllFiveInTheirOrderOrNoneWithoutAStyle)
{
    StyleRanges s;
    s.og = {1.040, 1.060};
    s.fg = {1.008, 1.014};
    s.ibu = {20, 30};
    s.srm = {3, 6};
    s.abv = {4.5, 5.5};
    RecipeResults r;
    r.og = 1.050;
    r.fg = 1.016;
    r.ibu = 40;
    r.color = 2;
    r.alcohol = 5;
    const auto marks = compareResults(r, s);
    // The order is og, fg, ibu, colour, alcohol. The fg of 1.016 is above 1.014 but within 0.9 +
    // 0.114 * 1.1 = 1.0254, so it is near; ibu 40 passes 33 and colour 2 is under 2.7, so both are
    // far.
    const char* captions[] = {"OK", "High", "High", "Low", "OK"};
    const StyleGrade grades[] = {StyleGrade::Inside, StyleGrade::Near, StyleGrade::Far, StyleGrade::Far,
                                 StyleGrade::Inside};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(marks[i].caption, captions[i]) << i;
        EXPECT_EQ(marks[i].grade, grades[i]) << i;
    }
    for (const StyleMark& m : compareResults(r, std::nullopt)) {
        EXPECT_EQ(m.caption, "N/A");
        EXPECT_EQ(m.grade, StyleGrade::None);
    }

    // Without the style table every index is no style.
    styleRangesSource = nullptr;
    EXPECT_FALSE(styleRangesOf(0).has_value());
    // The lambda holds s by reference, so the source must be cleared before s goes out of scope.
    // The EXPECT macros carry on after a failure, where an ASSERT would return and skip the reset
    // below.
    styleRangesSource = [&](int i) { return i == 2 ? std::optional<StyleRanges>(s) : std::nullopt; };
    EXPECT_TRUE(styleRangesOf(2).has_value());
    EXPECT_FALSE(styleRangesOf(1).has_value());
    EXPECT_FALSE(styleRangesOf(-1).has_value());
    styleRangesSource = nullptr;
}

TEST_F(StyleCheckTest, ColourChannelBetweenTwoStops)
{
    // t is held to 0 to 1, so 1.5 gives b and -0.5 gives a. Halves round to the even neighbour:
    // 2.5 becomes 2, 1.5 becomes 2 and 251.5 becomes 252. Adding 0.5 and truncating would turn the
    // 2.5 into 3.
    const struct {
        double t;
        int16_t a, b, expected;
    } cases[] = {
        {0.25, 100, 200, 125}, {0, 100, 200, 100},  {1, 100, 200, 200}, {1.5, 100, 200, 200},
        {-0.5, 100, 200, 100}, {0.5, 0, 5, 2},      {0.5, 0, 3, 2},     {0.5, 252, 251, 252},
        {0.5, 80, 3, 42},      {0.75, 200, 100, 125},
    };
    for (const auto& c : cases) EXPECT_EQ(interpolateColorChannel(c.t, c.a, c.b), c.expected) << c.t << " " << c.a;
}

TEST_F(StyleCheckTest, SwatchAtAndBetweenStops)
{
    // The channel comes first, then the stop. Stops left unset stay 0, so a lookup that strays to
    // stop 0 or past 26 shows up as zeros.
    int16_t stops[3][31]{};
    const int16_t rgb[5][3] = {{255, 255, 255}, {254, 252, 210}, {254, 252, 80}, {252, 251, 3}, {231, 212, 18}};
    for (int k = 1; k <= 5; ++k)
        for (int c = 0; c < 3; ++c) stops[c][k] = rgb[k - 1][c];
    stops[0][26] = 40;
    stops[1][26] = 15;
    // Colours below 1 take stop 1 and those above 26 take stop 26, with no blending towards the
    // empty stops. Between stops each channel is blended on its own: 4.25 gives 252 - 5.25 =
    // 246.75, 251 - 9.75 = 241.25 and 3 + 3.75 = 6.75, rounded to 247, 241 and 7.
    const struct {
        double color;
        std::array<int16_t, 3> expected;
    } cases[] = {
        {-3, {255, 255, 255}},  {0, {255, 255, 255}},   {0.5, {255, 255, 255}}, {1, {255, 255, 255}},
        {3, {254, 252, 80}},    {3.5, {253, 252, 42}},  {4, {252, 251, 3}},     {4.25, {247, 241, 7}},
        {26, {40, 15, 0}},      {30, {40, 15, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(swatchColor(c.color, stops), c.expected) << c.color;
}

} // namespace
