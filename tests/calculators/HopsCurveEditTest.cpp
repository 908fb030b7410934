/*
 * Exercises the editing model of the hops utilization curve and the printed report drawn from it.
 * Each test starts from program-wide values loaded from an empty store, lets an editor take them
 * over, then drives it through the calls a form would make: begin and end of a cell edit, focus
 * and text of a factor box, an option click or a preset. The checks read the resulting cell texts,
 * title, labels and plotted heights. The report tests pass the same editor to the print routine
 * and search the recorded drawing operations. Numbers are compared as shown text, so rounding and
 * the decimal sign are tested too.
 */
#include "calculators/HopsCurveEdit.h"
#include "calculators/HopsUtilizationReport.h"
#include "services/Printing.h"
#include "common/TextRules.h"
#include "support/QvTest.h"
#include "support/RecordingDrawTarget.h"

#include <random>

using namespace qv;

namespace {

class HopsCurveEditTest : public test::QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        LoadHopsUtilization(); // empty store: Rager, linear rule, 1.050 / 0.200 / 0.020
    }
    // load() takes the program's global curve and factors, not the store. A test that needs
    // another starting state therefore assigns the globals, or switches the regional settings,
    // before calling this.
    HopsCurveEdit opened()
    {
        HopsCurveEdit e;
        e.load();
        return e;
    }
    // Cells are numbered from 1, one per five minutes of boiling, so row 18 is 90 minutes. The
    // curve constants and the plotted arrays start at 0, which is why the same point is red[17]
    // elsewhere.
    static QStringList cells(const HopsCurveEdit& e)
    {
        QStringList out;
        for (int i = 1; i <= 18; ++i) out << e.cell[static_cast<size_t>(i)];
        return out;
    }
    static QStringList texts(const std::array<double, 18>& curve)
    {
        QStringList out;
        for (double v : curve) out << shownNumber(v, u"0.0");
        return out;
    }
    // The invariant every commit keeps.
    static void expectValidCurve(const HopsCurveEdit& e)
    {
        // Starting from 0 lets the first row pass the order check with any value in range; after
        // that each row is held against the one before it.
        double previous = 0;
        for (int i = 1; i <= 18; ++i) {
            const QString& t = e.cell[static_cast<size_t>(i)];
            const double v = val(t);
            EXPECT_GE(v, 0.0) << i;
            EXPECT_LE(v, 40.0) << i;
            // Reading the text and formatting it again must give the same text, so a cell left
            // with a second decimal or without its trailing zero fails even when its value is in
            // range.
            EXPECT_EQ(t, shownNumber(v, u"#0.0")) << i;
            EXPECT_GE(v, previous) << i;
            previous = v;
        }
    }
};

TEST_F(HopsCurveEditTest, OpensOnTheProgramsCurve)
{
    HopsCurveEdit e = opened();
    EXPECT_EQ(cells(e), texts(kRagerCurve));
    EXPECT_EQ(e.title, "Rager");
    EXPECT_EQ(e.gravityMode, 1);
    EXPECT_EQ(e.factor, (std::array<QString, 3>{"1.050", "0.200", "0.020"}));
    EXPECT_TRUE(e.factorsEnabled);
    EXPECT_EQ(e.blueLabel, "1.070");
    EXPECT_EQ(e.greenLabel, "1.090");
    EXPECT_EQ(e.lblTop[1], "(Gravity - 1.050)");
    EXPECT_EQ(e.lblGravity[1], "(for gravities >= 1.050)");
    // The variants sit at 1/1.1 and 1/1.2 of the red curve (90 minutes: 30 %).
    EXPECT_EQ(e.red[17], 2400 - 1440);
    EXPECT_EQ(e.blue[17], 2400 - static_cast<int>(std::floor(48 * 30 / 1.1f)));
    EXPECT_EQ(e.green[17], 2400 - 1200);
}

TEST_F(HopsCurveEditTest, CellEditsAreClampedAndRounded)
{
    // Row 18 has no later row to raise, so the typed value only pushes earlier rows down. A commit
    // of 12.3 lowers the rows that held more, and a commit of 0 flattens the whole curve.
    const struct {
        double typed;
        const char* committed;
    } cases[] = {{45, "40.0"}, {-3, "0.0"}, {12.34, "12.3"}, {0, "0.0"}};
    for (const auto& c : cases) {
        HopsCurveEdit e = opened();
        e.beginCellEdit(18);
        e.endCellEdit(18, c.typed);
        EXPECT_EQ(e.cell[18], c.committed) << c.typed;
        expectValidCurve(e);
    }
}

TEST_F(HopsCurveEditTest, CommitKeepsTheCurveNonDecreasing)
{
    HopsCurveEdit e = opened();
    e.beginCellEdit(12);
    e.endCellEdit(12, 10);
    // The committed cell wins and its neighbours give way: rows 4 to 11 held 10.1 to 30.0 and drop
    // to 10.0, while rows 13 to 18 are already higher and stay at 30.0.
    EXPECT_EQ(cells(e), QStringList({"5.0", "6.0", "8.0", "10.0", "10.0", "10.0", "10.0", "10.0", "10.0", "10.0",
                                     "10.0", "10.0", "30.0", "30.0", "30.0", "30.0", "30.0", "30.0"}));
    EXPECT_EQ(e.title, "Custom Utilization Curve");

    HopsCurveEdit f = opened();
    f.beginCellEdit(2);
    f.endCellEdit(2, 20);
    // The same rule upwards: rows 3 to 7 held 8.0 to 18.8 and rise to 20.0. Row 8 with 22.8 is
    // already above, so the change ends there.
    EXPECT_EQ(cells(f), QStringList({"5.0", "20.0", "20.0", "20.0", "20.0", "20.0", "20.0", "22.8", "26.9", "28.1",
                                     "30.0", "30.0", "30.0", "30.0", "30.0", "30.0", "30.0", "30.0"}));
}

TEST_F(HopsCurveEditTest, UnchangedCommitKeepsTheTitle)
{
    HopsCurveEdit e = opened();
    e.beginCellEdit(5);
    // Row 5 already holds 12.1, so this commit changes nothing and must not turn the title into
    // the custom one.
    e.endCellEdit(5, 12.1);
    EXPECT_EQ(e.title, "Rager");
    EXPECT_EQ(cells(e), texts(kRagerCurve));
}

TEST_F(HopsCurveEditTest, PresetsWriteTheirCurveOptionAndTitle)
{
    const struct {
        HopsPreset preset;
        const std::array<double, 18>* curve;
        int mode;
        std::array<QString, 3> factors;
        const char* title;
        const char* blue;
    } cases[] = {
        {HopsPreset::Rager, &kRagerCurve, 1, {"1.050", "0.200", "0.020"}, "Rager", "1.070"},
        {HopsPreset::Garetz, &kGaretzCurve, 1, {"1.050", "0.200", "0.020"}, "Garetz", "1.070"},
        {HopsPreset::Tinseth, &kTinsethCurve, 2, {"1.000", "0.000125", "0.030"}, "Tinseth", "1.030"},
    };
    for (const auto& c : cases) {
        HopsCurveEdit e = opened();
        e.beginCellEdit(3);
        e.endCellEdit(3, 9); // an edit first: the preset replaces it
        e.applyPreset(c.preset);
        EXPECT_EQ(cells(e), texts(*c.curve)) << c.title;
        EXPECT_EQ(e.gravityMode, c.mode) << c.title;
        EXPECT_EQ(e.factor, c.factors) << c.title;
        EXPECT_EQ(e.title, c.title);
        EXPECT_EQ(e.blueLabel, c.blue) << c.title;
        // Another option right after a preset keeps the preset's title.
        e.optGravity_Click(c.mode == 1 ? 2 : 1);
        EXPECT_EQ(e.title, c.title);
    }

    HopsCurveEdit e = opened();
    e.applyPreset(HopsPreset::Reset);
    EXPECT_EQ(cells(e), QStringList(18, "0.0"));
    EXPECT_EQ(e.title, "None");
    EXPECT_EQ(e.factor, (std::array<QString, 3>{"N/A", "N/A", "N/A"}));
    EXPECT_FALSE(e.factorsEnabled);
    EXPECT_EQ(e.graphStep, 0);
    EXPECT_EQ(e.blueLabel, "N/A");
    // The boxes show N/A, which is no number, yet the values handed out for saving must carry
    // plain zeros.
    const HopsUtilizationValues v = e.values();
    EXPECT_EQ(v.gravityMode, 0);
    EXPECT_EQ(v.factors, (std::array<double, 3>{0, 0, 0}));
}

// With a decimal comma every figure of the formulas shows the comma: those
// of the rule in use and those of the other, its factor boxes and defaults.
TEST_F(HopsCurveEditTest, TheFormulasShowTheDesktopsDecimalSign)
{
    // The switch has to come before opened(), because the texts are formatted while the editor
    // loads. The globals are numbers and are not affected by it.
    test::useGermanRegional();
    HopsCurveEdit e = opened();
    EXPECT_EQ(e.factor, (std::array<QString, 3>{"1,050", "0,200", "0,020"}));
    EXPECT_EQ(e.lblTop, (std::array<QString, 3>{"", "(Gravity - 1,050)", "(Gravity - 1,000)"}));
    EXPECT_EQ(e.lblBottom, (std::array<QString, 3>{"", "0,200", "0,000125"}));
    EXPECT_EQ(e.lblGravity[2], "(for gravities >= 1,000)");
    EXPECT_EQ(e.lblIncrement[2], "(graph by 0,030)");
    EXPECT_EQ(e.blueLabel, "1,070");
    e.optGravity_Click(2);
    EXPECT_EQ(e.factor, (std::array<QString, 3>{"1,000", "0,000125", "0,030"}));
}

TEST_F(HopsCurveEditTest, ChoosingAnOptionByHandMarksTheCurveCustom)
{
    HopsCurveEdit e = opened();
    // The title is Rager here as well, but it came from loading and not from a preset applied just
    // before, so the click makes the curve custom.
    e.optGravity_Click(2);
    EXPECT_EQ(e.title, "Custom Utilization Curve");
    EXPECT_EQ(e.factor, (std::array<QString, 3>{"1.000", "0.000125", "0.030"}));
    // The box must hold eight characters, the length of 0.000125.
    EXPECT_EQ(e.factor2MaxLength, 8);
    EXPECT_EQ(e.lblBottom[2], "0.000125");
}

TEST_F(HopsCurveEditTest, FactorBoxesKeepTheirRanges)
{
    const struct {
        int box;
        const char* typed;
        const char* shown;
        double graphStep;
    } cases[] = {
        {2, "0.15", "0.020", 0.02}, // above 0.1
        {2, "0", "0.020", 0.02},    // 0 becomes 0.2, which is above 0.1
        {2, "0.05", "0.050", 0.05},
        {0, "0.9", "1.000", 0.02},
        {1, "0", "0.200", 0.02},
    };
    for (const auto& c : cases) {
        HopsCurveEdit e = opened();
        // Focus, text, then leaving the box is the order of a real edit. The typed text is checked
        // and reformatted when the box is left, so the expectations come after that call.
        e.txtFactor_GotFocus(c.box);
        e.setFactorText(c.box, c.typed);
        e.txtFactor_LostFocus(c.box);
        EXPECT_EQ(e.factor[static_cast<size_t>(c.box)], c.shown) << c.typed;
        EXPECT_DOUBLE_EQ(e.graphStep, c.graphStep) << c.typed;
    }

    // The graph step only redraws; a threshold change marks the curve custom.
    HopsCurveEdit e = opened();
    e.txtFactor_GotFocus(2);
    e.setFactorText(2, "0.05");
    e.txtFactor_LostFocus(2);
    EXPECT_EQ(e.title, "Rager");
    // The blue label is the threshold plus one graph step: 1.050 + 0.050.
    EXPECT_EQ(e.blueLabel, "1.100");
    e.txtFactor_GotFocus(0);
    e.setFactorText(0, "1.06");
    e.txtFactor_LostFocus(0);
    EXPECT_EQ(e.title, "Custom Utilization Curve");
    EXPECT_EQ(e.factor[0], "1.060");

    // Tinseth's base keeps six decimals; 0 gives the published base back.
    HopsCurveEdit t = opened();
    t.applyPreset(HopsPreset::Tinseth);
    t.txtFactor_GotFocus(1);
    t.setFactorText(1, "0");
    t.txtFactor_LostFocus(1);
    EXPECT_EQ(t.factor[1], "0.000125");
}

TEST_F(HopsCurveEditTest, StoredModeNoneShowsTheStoredFactorsDisabled)
{
    hopsGravityMode = 0;
    // A threshold of 0.5 lies below the lowest allowed gravity, so the box shows 1.000; the other
    // two factors are shown as stored.
    hopsGravityFactor1 = 0.5;
    hopsGravityFactor2 = 0.2;
    hopsGravityFactor3 = 0.02;
    HopsCurveEdit e = opened();
    EXPECT_EQ(e.factor, (std::array<QString, 3>{"1.000", "0.200", "0.020"}));
    EXPECT_FALSE(e.factorsEnabled);
    EXPECT_EQ(e.blueLabel, "N/A");
    // Blue by the exponential rule: 0.2 ^ 0.02 of the red curve.
    const float scale = static_cast<float>(std::pow(0.2, static_cast<double>(1.02f - 1.0f)));
    EXPECT_EQ(e.blue[17], 2400 - static_cast<int>(std::floor(48.0f * 30.0f * scale)));
}

TEST_F(HopsCurveEditTest, StoredModeOutsideTheOptionsOpensTheDefaultRule)
{
    // The options are 0 to 2: the cases are one below, one just above and one far above.
    for (int16_t mode : {int16_t{-1}, int16_t{3}, int16_t{200}}) {
        hopsGravityMode = mode;
        HopsCurveEdit e = opened();
        EXPECT_EQ(e.gravityMode, 1) << mode;
        EXPECT_TRUE(e.factorsEnabled) << mode;
    }
}

TEST_F(HopsCurveEditTest, AFactorThatBreaksTheCurvesPutsTheDefaultsBack)
{
    HopsCurveEdit e = opened();
    int messages = 0;
    e.onInvalidFactor = [&] { ++messages; };
    // A divisor of 0 typed but the box not yet left, then a cell edit.
    e.setFactorText(1, "0");
    // Since the box was never left, the 0 has not been replaced and reaches the curve calculation
    // when the cell is committed. That must give one message and the default divisor.
    e.beginCellEdit(1);
    e.endCellEdit(1, 6);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(e.factor[1], "0.200");
}

TEST_F(HopsCurveEditTest, RandomEditsKeepTheInvariants)
{
    // The fixed seed repeats the same engine sequence on every run, so a failure can be
    // reproduced.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> row(1, 18);
    std::uniform_real_distribution<double> value(-10, 60);
    HopsCurveEdit e = opened();
    for (int n = 0; n < 200; ++n) {
        const int r = row(rng);
        e.beginCellEdit(r);
        // Values from -10 to 60 go past both limits, and their two decimals make the commit round
        // to one.
        e.endCellEdit(r, roundDecimals(value(rng), 2));
        expectValidCurve(e);
        // Runs 0, 50, 100 and 150 apply the preset values 0 to 3 in turn, so later edits also
        // start from preset curves.
        if (n % 50 == 0) e.applyPreset(static_cast<HopsPreset>(n / 50 % 4));
    }
}

// ---- the report ----

class HopsReportTest : public HopsCurveEditTest {
protected:
    void SetUp() override
    {
        HopsCurveEditTest::SetUp();
        lineWidthFactor = 1;
    }
    test::RecordingDrawTarget target;
    void draw(const HopsCurveEdit& e) { printHopsUtilization(target, 1.0, e); }
    // Picks the lines by colour, since the colour is what tells the curves apart in the recording.
    QList<test::DrawOp> linesOf(DrawColor c) const
    {
        QList<test::DrawOp> out;
        for (const test::DrawOp& op : target.ofKind(test::DrawOp::Line))
            if (op.color == c) out << op;
        return out;
    }
};

TEST_F(HopsReportTest, LinearRuleWithItsLabelsAndTable)
{
    HopsCurveEdit e = opened();
    draw(e);
    EXPECT_TRUE(target.findText("Hops Utilization Curves"));
    EXPECT_TRUE(target.findText("Rager"));
    EXPECT_TRUE(target.findText("BoilTime (Minutes)"));
    EXPECT_TRUE(target.findText("1.070"));
    EXPECT_TRUE(target.findText("1.090"));
    EXPECT_TRUE(target.findText("Gravity 1.000 to 1.050"));
    const test::DrawOp* fraction = target.findText("(Gravity - 1.050)");
    ASSERT_TRUE(fraction);
    EXPECT_TRUE(fraction->underline);
    EXPECT_TRUE(target.findText("          0.200"));
    EXPECT_TRUE(target.findText("For gravities greater than or equal to 1.050"));
    EXPECT_TRUE(target.findText("  90"));
    EXPECT_TRUE(target.findText(" 30.0"));
    // One segment for each of the 18 cells, not just the 17 gaps between them.
    EXPECT_EQ(linesOf(DrawColor{0, 0, 255}).size(), 18);
    EXPECT_EQ(linesOf(DrawColor{0, 255, 0}).size(), 18);
    // The 90-minute point of the blue curve at 30 / 1.1 percent, 0.1 inch each.
    const QList<test::DrawOp> lines = target.ofKind(test::DrawOp::Line);
    qsizetype lastBlue = -1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (lines[i].color == DrawColor{0, 0, 255}) lastBlue = i;
    // The next check reads the line before the last blue one, so an index of at least 1 is
    // required first.
    ASSERT_GE(lastBlue, 1);
    // The base curve's segment is drawn just before the blue one.
    EXPECT_NEAR(lines[lastBlue].y2 - lines[lastBlue - 1].y2, 3.0 - 3.0 / 1.1, 1e-9);
}

TEST_F(HopsReportTest, ExponentialRuleAndNone)
{
    HopsCurveEdit e = opened();
    e.applyPreset(HopsPreset::Tinseth);
    draw(e);
    EXPECT_TRUE(target.findText("1.030"));
    // Two graph steps of 0.030 above the threshold of 1.000. As the threshold is the lowest
    // gravity, the base curve is named by one gravity and not by a range.
    EXPECT_TRUE(target.findText("1.060"));
    EXPECT_TRUE(target.findText("Gravity 1.000"));
    EXPECT_TRUE(target.findText(QString(16, ' ') + "(Gravity - 1.000)"));
    EXPECT_TRUE(target.findText("0.000125"));

    // The recording keeps growing with each draw; without clearing it, the texts and blue lines of
    // the first report would still be found.
    target.ops.clear();
    e.applyPreset(HopsPreset::Reset);
    draw(e);
    EXPECT_TRUE(target.findText("None"));
    EXPECT_TRUE(target.findText("Gravity 1.000"));
    EXPECT_TRUE(linesOf(DrawColor{0, 0, 255}).isEmpty());
    EXPECT_TRUE(target.findText("  0.0"));
}

} // namespace
