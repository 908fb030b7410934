#include "calculators/MashSchedule.h"
#include "common/TextRules.h"
#include "support/QvTest.h"

using namespace qv;

namespace {

using Entries = std::vector<MashEntry>;

class MashScheduleTest : public test::QvTest {
protected:
    RecipeRecord recipe;
    MashSchedule m;
    void slot(int i, double time, double temp, const QString& comment = QString())
    {
        recipe.mashTime[static_cast<size_t>(i)] = time;
        recipe.mashTemp[static_cast<size_t>(i)] = temp;
        recipe.mashComments[static_cast<size_t>(i)] = fixedField(comment, 40);
    }
};

TEST_F(MashScheduleTest, LoadSkipsFreeSlotsAndOkPacksThem)
{
    slot(0, 10.7, 151.9, "Protein rest");
    slot(2, 30, 158);
    m.load(recipe);
    // 151.9 shows as its whole degrees and is kept as it was.
    EXPECT_EQ(m.entries, (Entries{{"10", "151", "Protein rest", 151.9}, {"30", "158", ""}}));
    EXPECT_EQ(m.current, 0);
    EXPECT_FALSE(m.mashChanged);
    EXPECT_FALSE(m.editing);
    m.store(recipe);
    EXPECT_EQ(recipe.mashTime[0], 10);
    EXPECT_EQ(recipe.mashTemp[0], 151.9);
    EXPECT_EQ(recipe.mashComments[0], fixedField("Protein rest", 40));
    EXPECT_EQ(recipe.mashTime[1], 30);
    for (size_t i = 2; i < 13; ++i) {
        EXPECT_EQ(recipe.mashTime[i], 0);
        EXPECT_EQ(recipe.mashComments[i], QString(40, ' '));
    }
}

// A damaged recipe file may hold any real in a mash slot: the list shows the
// nearest whole number it can.
TEST_F(MashScheduleTest, ASlotBeyondAnyWholeNumberLoads)
{
    slot(0, 3e38, -3e38);
    m.load(recipe);
    ASSERT_EQ(m.entries.size(), 1u);
    EXPECT_EQ(m.entries[0].time, "2147483647");
    EXPECT_EQ(m.entries[0].temp, "-2147483648");
}

TEST_F(MashScheduleTest, TimeModesRoundTrip)
{
    const struct {
        Entries perStep;
        Entries fromStart;
    } cases[] = {
        {{{"10", "150", "A"}, {"30", "158", "B"}}, {{"0", "150", "A"}, {"10", "158", "B"}, {"40", "158", ""}}},
        {{{"20", "152", "C"}}, {{"0", "152", "C"}, {"20", "152", "C"}}},
        {{{"15", "122", ""}, {"45", "152", "sacch"}, {"10", "168", "out"}},
         {{"0", "122", ""}, {"15", "152", "sacch"}, {"60", "168", "out"}, {"70", "168", ""}}},
    };
    for (const auto& c : cases) {
        m.entries = c.perStep;
        m.current = 0;
        m.setMode(true);
        EXPECT_EQ(m.entries, c.fromStart);
        EXPECT_FALSE(m.mashChanged);
        m.setMode(false);
        EXPECT_EQ(m.entries, c.perStep);
    }
    // A single from-start entry is only a start: no duration.
    m.entries = {{"25", "150", "x"}};
    m.setMode(true);
    m.entries = {{"25", "150", "x"}};
    m.setMode(false);
    // Asking for the mode the list is in changes nothing.
    m.setMode(false);
    EXPECT_EQ(m.entries, (Entries{{"0", "150", "x"}}));
}

TEST_F(MashScheduleTest, NewInsertsAfterTheCurrentEntry)
{
    EXPECT_FALSE(m.cmdNew());
    EXPECT_EQ(m.entries, (Entries{{"0", "70", ""}}));
    m.setTemp("150");
    EXPECT_FALSE(m.cmdNew());
    EXPECT_EQ(m.entries, (Entries{{"0", "150", ""}, {"0", "150", ""}}));
    EXPECT_EQ(m.current, 1);
    EXPECT_TRUE(m.mashChanged);
    EXPECT_TRUE(m.editing);

    // Right after opening, New goes after the first entry.
    slot(0, 10, 150);
    slot(1, 20, 155);
    slot(2, 30, 160);
    m.load(recipe);
    m.cmdNew();
    EXPECT_EQ(m.current, 1);
    EXPECT_EQ(m.entries[1], (MashEntry{"0", "150", ""}));

    // After Delete too.
    m.select(3);
    m.cmdDelete();
    m.cmdNew();
    EXPECT_EQ(m.current, 1);
}

TEST_F(MashScheduleTest, EntryLimitsDependOnTheMode)
{
    for (int i = 0; i < 11; ++i) slot(i, 10, 150);
    m.load(recipe);
    EXPECT_EQ(m.cmdNew().value_or(""), "Limitied to 11 Time/Temp Entries in this Mode");
    EXPECT_EQ(m.entries.size(), 11u);
    m.setMode(true);
    EXPECT_EQ(m.entries.size(), 12u);
    EXPECT_EQ(m.cmdNew().value_or(""), "Limitied to 12 Time/Temp Entries in this Mode");
}

TEST_F(MashScheduleTest, MovesAndOkInFromStartMode)
{
    slot(0, 10, 150, "A");
    slot(1, 30, 158, "B");
    m.load(recipe);
    m.select(1);
    m.cmdMoveUp();
    EXPECT_EQ(m.entries, (Entries{{"30", "158", "B"}, {"10", "150", "A"}}));
    EXPECT_EQ(m.current, 0);
    m.cmdMoveDn();
    EXPECT_EQ(m.current, 1);
    m.setMode(true);
    m.store(recipe);
    EXPECT_EQ(recipe.mashTime[0], 10);
    EXPECT_EQ(recipe.mashTime[1], 30);
    EXPECT_EQ(recipe.mashTemp[1], 158);
    EXPECT_FALSE(m.mashChanged);

    // A step entered with time 0 is stored and not shown again.
    m.entries = {{"0", "150", "x"}};
    m.store(recipe);
    MashSchedule again;
    again.load(recipe);
    EXPECT_TRUE(again.entries.empty());
    EXPECT_EQ(again.current, -1);
}

// A temperature with a fraction (typed as 62.5, or converted between scales)
// is stored as it was through OK, whichever mode and order the steps went
// through; only a temperature typed again replaces it.
TEST_F(MashScheduleTest, ATemperatureWithAFractionIsStoredAsItWasUntilTypedAgain)
{
    slot(0, 20, 62.5, "A");
    slot(1, 40, 66.666666666666671, "B");
    slot(2, 10, 78, "C");
    m.load(recipe);
    m.setMode(true);
    m.setMode(false);
    m.select(2);
    m.cmdMoveUp();
    m.cmdMoveDn();
    m.setMode(true);
    m.store(recipe);
    EXPECT_EQ(recipe.mashTemp[0], 62.5);
    EXPECT_EQ(recipe.mashTemp[1], 66.666666666666671);
    EXPECT_EQ(recipe.mashTemp[2], 78);

    MashSchedule typed;
    typed.load(recipe);
    typed.select(0);
    typed.setTemp(QStringLiteral("64"));
    typed.store(recipe);
    EXPECT_EQ(recipe.mashTemp[0], 64);
    EXPECT_EQ(recipe.mashTemp[1], 66.666666666666671);
}

TEST_F(MashScheduleTest, ChartScalesAndTicks)
{
    const Entries steps = {{"30", "150", ""}, {"30", "158", ""}};
    MashChart c = layoutMashChart(steps, false, 2, 4215, 4935);
    EXPECT_EQ(c.sx, 10);
    EXPECT_EQ(c.xMax, 60);
    EXPECT_EQ(c.yMin, 70);
    EXPECT_EQ(c.xTicks.front(), 0);
    EXPECT_EQ(c.xTicks.back(), 60);
    // Dotted inner lines, solid ends.
    EXPECT_FALSE(c.grid.front().dotted);

    // A picture far too large for its range still has a step of 5.
    c = layoutMashChart(steps, false, 2, 500000, 500000);
    EXPECT_EQ(c.sx, 5);
    EXPECT_EQ(c.sy, 5);
    EXPECT_EQ(c.xTicks.size(), 13u);
    c = layoutMashChart({}, false, 2, 1, 1);
    EXPECT_GE(c.sx, 5);
    EXPECT_TRUE(c.curve.empty());
}

TEST_F(MashScheduleTest, ChartCurveByMashType)
{
    const Entries steps = {{"30", "122", ""}, {"60", "152", ""}};
    MashChart c = layoutMashChart(steps, false, 3, 4215, 4935);
    ASSERT_EQ(c.curve.size(), 3u);
    auto eq = [](const MashChartLine& l, double x1, double y1, double x2, double y2) {
        return l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2;
    };
    EXPECT_TRUE(eq(c.curve[0], 0, 122, 30, 122));
    EXPECT_TRUE(eq(c.curve[1], 30, 122, 32, 152));
    EXPECT_TRUE(eq(c.curve[2], 32, 152, 90, 152));
    EXPECT_EQ(c.xMax, 90);

    c = layoutMashChart(steps, false, 4, 4215, 4935);
    EXPECT_EQ(c.curve.size(), 2u);
    EXPECT_TRUE(eq(c.curve[0], 30, 152, 0, 122));
    c = layoutMashChart(steps, false, 0, 4215, 4935);
    EXPECT_TRUE(c.curve.empty());
    EXPECT_FALSE(c.grid.empty());

    // Temperatures outside 70..200 are drawn at the limit.
    c = layoutMashChart({{"10", "40", ""}, {"10", "250", ""}}, true, 5, 4215, 4935);
    EXPECT_EQ(c.points[0].second, 70);
    EXPECT_EQ(c.points[1].second, 200);
}

// A metric recipe's steps are degrees Celsius: the chart's axis and limits are
// the same band in Celsius, so a 66 degree rest is drawn at 66, not at the
// 70 that is the Fahrenheit axis' foot, and a first new step starts at 21.
TEST_F(MashScheduleTest, MetricRecipeChartsInCelsius)
{
    RecipeRecord recipe;
    recipe.recipeUnitType = 1;
    recipe.mashTime = {20, 60, 10};
    recipe.mashTemp = {50, 66, 76};
    MashSchedule m;
    m.load(recipe);
    EXPECT_TRUE(m.celsius);
    MashChart c = layoutMashChart(m.entries, m.fromStart, 3, 4215, 4935, m.celsius);
    EXPECT_EQ(c.yMin, 20);
    EXPECT_EQ(c.yMax, 80);
    EXPECT_EQ(c.sy, 5); // 60 degrees over 9.87 ticks: 6.1, to a multiple of 5
    EXPECT_EQ(c.yTicks.front(), 20);
    EXPECT_EQ(c.yTicks.back(), 80);
    ASSERT_EQ(c.points.size(), 4u);
    const double plotted[4] = {50, 66, 76, 76};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(c.points[i].second, plotted[i]) << i;
    EXPECT_EQ(c.points[3].first, 90);
    // Outside the band: drawn at 20 and 95.
    c = layoutMashChart({{"10", "5", ""}, {"10", "100", ""}}, true, 5, 4215, 4935, true);
    EXPECT_EQ(c.points[0].second, 20);
    EXPECT_EQ(c.points[1].second, 95);

    MashSchedule empty;
    recipe.mashTime = {};
    empty.load(recipe);
    ASSERT_FALSE(empty.cmdNew());
    EXPECT_EQ(empty.entries.at(0).temp, "21");
    recipe.recipeUnitType = 0;
    empty.load(recipe);
    ASSERT_FALSE(empty.cmdNew());
    EXPECT_EQ(empty.entries.at(0).temp, "70");
}

} // namespace
