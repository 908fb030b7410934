#include "calculators/MaltFormulator.h"
#include "common/TextRules.h"
#include "support/QvTest.h"

using namespace qv;

namespace {

class MaltFormulatorTest : public test::QvTest {
protected:
    Formulation f;

    void SetUp() override
    {
        QvTest::SetUp();
        f.batchVolume = 5;
        f.batchVolumeUnit = 1; // US gallons
        f.mashEff = "75";
        f.targetOG = "1.050";
        f.targetColor = "10";
    }

    // Pale 1.037 / 2 L at 90 %, crystal 1.034 / 60 L at 10 %, both mashed, in pounds.
    void paleAndCrystal()
    {
        f.rows.push_back(makeFormulatorRow("Pale", "0", 0, "$1.00", "90", "2", "1.037", "Yes"));
        f.rows.push_back(makeFormulatorRow("Crystal", "0", 0, "$1.50", "10", "60", "1.034", "Yes"));
    }

    QStringList texts(const SolveOutcome& o) const
    {
        QStringList t;
        for (const auto& m : o.messages) t << m.text;
        return t;
    }
};

TEST_F(MaltFormulatorTest, TargetGravityAloneReproducesTheWorkedExample)
{
    paleAndCrystal();
    const SolveOutcome o = solveForOG(f);
    EXPECT_TRUE(o.ran);
    EXPECT_TRUE(o.messages.isEmpty());
    EXPECT_EQ(f.rows[0].quantity, "8.2");
    EXPECT_EQ(f.rows[1].quantity, "0.9");
    EXPECT_EQ(f.rows[0].computedPct, "90");
    EXPECT_EQ(f.rows[1].computedPct, "10");
    EXPECT_EQ(f.compOG, "1.050");
    EXPECT_EQ(f.compColor, "10.6");
}

// The worked example in a metric recipe: 20 liters (5.2834 US gallons) and
// malts in kilograms. T = 0.05 x 5.2834 / 0.027525 = 9.60 lb; pale 90 % is
// 8.64 lb = 3.9 kg, crystal 10 % is 0.96 lb = 0.4 kg (tenths of a kilogram).
// Back: 8.598 lb x 0.02775 + 0.8818 lb x 0.0255 = 0.26108 points over
// 5.2834 gal, 1.049; colour (2 x 8.598 + 60 x 0.8818) x 0.75 / 5.2834 = 9.95;
// shares of the 9.48 lb 91 and 9.
TEST_F(MaltFormulatorTest, TargetGravityInAMetricRecipe)
{
    f.batchVolume = 20;
    f.batchVolumeUnit = 4;
    f.rows.push_back(makeFormulatorRow("Pale", "0", 2, "$2.20", "90", "2", "1.037", "Yes"));
    f.rows.push_back(makeFormulatorRow("Crystal", "0", 2, "$3.30", "10", "60", "1.034", "Yes"));
    const SolveOutcome o = solveForOG(f);
    EXPECT_TRUE(o.ran);
    EXPECT_EQ(f.rows[0].quantity, "3.9");
    EXPECT_EQ(f.rows[0].units, "Kg");
    EXPECT_EQ(f.rows[1].quantity, "0.4");
    EXPECT_EQ(f.rows[0].computedPct, "91");
    EXPECT_EQ(f.rows[1].computedPct, "9");
    EXPECT_EQ(f.compOG, "1.049");
    EXPECT_EQ(f.compColor, "10.0");
}

// The colour solver through its step-wise adjustment, to the end it comes to.
TEST_F(MaltFormulatorTest, GravityAndColourAdjustsUntilTheLoopEnds)
{
    const QString close = "That's as close was the Formulator can get with these malts";
    struct Malt {
        const char* extraction;
        const char* color;
        const char* mash;
    };
    const struct Case {
        const char* what;
        double gallons;
        const char* og;
        const char* color;
        const char* eff;
        std::vector<Malt> malts;
        QStringList quantities;
        const char* compOG;
        const char* compColor;
        QStringList messages;
    } cases[] = {
        // The worked example: 8.7 / 0.3 before the adjustment passes.
        {"worked example", 5, "1.050", "10", "75", {{"1.037", "2", "Yes"}, {"1.034", "60", "Yes"}},
         {"8.3", "0.8"}, "1.050", "9.7", {}},
        // Both malts as dark as each other: a pass raises the second and
        // lowers the first, so the colour stays while the quantities move on,
        // until the first is used up.
        {"colour out of reach", 2.5, "1.075", "22.9", "72", {{"1.035", "10", "No"}, {"1.043", "10", "No"}},
         {"0.0", "4.9"}, "1.084", "19.6", {close}},
        // A new pale lager's bill (70 % pale, 30 % 20 L crystal) for a 3-5 SRM
        // style: the first weights already give more than the target and the
        // adjustment only adds colour, so the run says how far off it ends.
        {"first weights too dark", 5, "1.046", "4.0", "75", {{"1.033", "2.0", "Yes"}, {"1.033", "20.0", "Yes"}},
         {"8.4", "0.8"}, "1.046", "4.9",
         {"The computed color of 4.9 is more than 0.5 above the target of 4.0. The Formulator can only raise the "
          "color, by adding darker malt: lower the Target % of the darker malts and compute For Target OG Only, or "
          "choose lighter malts."}},
        // Within half a degree above the target is the target reached.
        {"just within above", 5, "1.050", "5.0", "75", {{"1.037", "2", "Yes"}, {"1.034", "60", "Yes"}},
         {"8.7", "0.3"}, "1.050", "5.3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Formulation g;
        g.batchVolume = c.gallons;
        g.batchVolumeUnit = 1;
        g.targetOG = c.og;
        g.targetColor = c.color;
        g.mashEff = c.eff;
        for (const Malt& m : c.malts)
            g.rows.push_back(makeFormulatorRow("Malt", "0", 0, "", "0", m.color, m.extraction, m.mash));
        const SolveOutcome o = solveForOGAndColor(g);
        EXPECT_TRUE(o.ran);
        QStringList quantities;
        for (const FormulatorRow& r : g.rows) quantities << r.quantity;
        EXPECT_EQ(quantities.join('|').toStdString(), c.quantities.join('|').toStdString());
        EXPECT_EQ(g.compOG.toStdString(), c.compOG);
        EXPECT_EQ(g.compColor.toStdString(), c.compColor);
        EXPECT_EQ(texts(o).join('|').toStdString(), c.messages.join('|').toStdString());
    }
}

TEST_F(MaltFormulatorTest, GravityAndColourBeforeTheAdjustment)
{
    // A target colour the first quantities already reach ends the run there.
    paleAndCrystal();
    f.targetColor = "5.5";
    solveForOGAndColor(f);
    // Shares 96.8 / 3.2 from a target of 5.5 are the same as from 10.
    EXPECT_EQ(f.rows[0].quantity, "8.7");
    EXPECT_EQ(f.rows[1].quantity, "0.3");
    EXPECT_EQ(f.compColor, "5.3");
}

TEST_F(MaltFormulatorTest, PercentagesThatTotal99WhenRoundedDownAreRefused)
{
    paleAndCrystal();
    f.rows[0].targetPct = "50.5";
    f.rows[1].targetPct = "49.5";
    EXPECT_EQ(totalTargetPct(f), 100);
    const SolveOutcome o = solveForOG(f);
    EXPECT_FALSE(o.ran);
    EXPECT_EQ(texts(o), QStringList{"Percentages must total to 100% for this calculation"});
    EXPECT_EQ(f.rows[0].quantity, "0");
}

// A share far beyond any whole number is refused like any wrong total.
TEST_F(MaltFormulatorTest, AShareBeyondAnyWholeNumberIsRefused)
{
    for (const char* huge : {"1e300", "-1e300", "3e9"}) {
        f.rows.clear();
        paleAndCrystal();
        f.rows[0].targetPct = huge;
        const SolveOutcome o = solveForOG(f);
        EXPECT_FALSE(o.ran) << huge;
        EXPECT_EQ(texts(o), QStringList{"Percentages must total to 100% for this calculation"}) << huge;
    }
}

TEST_F(MaltFormulatorTest, LimitsOfTheChecks)
{
    struct Case {
        const char* og;
        const char* eff;
        const char* message; // nullptr: computed
    } cases[] = {
        {"1.001", "75", nullptr},
        {"1.2", "75", nullptr},
        {"1.050", "30", nullptr},
        {"1.050", "100", nullptr},
        {"1.0009", "75", "OG less than 1.001 will not be computed"},
        {"", "75", "OG less than 1.001 will not be computed"},
        {"1.2001", "75", "OG greater than 1.200 will not be computed"},
        {"1.050", "29.9", "Mash Efficiencies less than 30% are not reasonable"},
        {"1.050", "100.1", "Mash Efficiencies greater than 100% are not reasonable"},
    };
    for (const Case& c : cases) {
        for (bool withColor : {false, true}) {
            f.rows.clear();
            paleAndCrystal();
            f.targetOG = c.og;
            f.mashEff = c.eff;
            const SolveOutcome o = withColor ? solveForOGAndColor(f) : solveForOG(f);
            SCOPED_TRACE(std::string(c.og) + " " + c.eff + (withColor ? " colour" : " og"));
            if (c.message) {
                EXPECT_FALSE(o.ran);
                EXPECT_EQ(texts(o), QStringList{c.message});
                EXPECT_EQ(o.messages.first().title, "Error");
            } else {
                EXPECT_TRUE(o.ran);
            }
        }
    }
}

TEST_F(MaltFormulatorTest, ZeroVolumeIsRefusedAndComputesNothing)
{
    paleAndCrystal();
    f.batchVolume = 0;
    EXPECT_EQ(texts(solveForOG(f)), QStringList{"Must have a Non-Zero Volume quantity"});
    f.rows[0].quantity = "8";
    computeFormulation(f);
    EXPECT_EQ(f.compOG, "1.000");
    EXPECT_EQ(f.rows[0].computedPct, "0");
}

TEST_F(MaltFormulatorTest, TargetColourOutOfRangeIsCorrected)
{
    paleAndCrystal();
    f.targetColor = "0.5";
    SolveOutcome o = solveForOGAndColor(f);
    ASSERT_FALSE(o.messages.isEmpty());
    EXPECT_EQ(o.messages.first().text, "Color less than 1 will not be computed, adjusted to 3.0");
    EXPECT_TRUE(o.messages.first().title.isEmpty());
    EXPECT_EQ(f.targetColor, "3.0");
    EXPECT_TRUE(o.ran);

    f.targetColor = "650";
    o = solveForOGAndColor(f);
    EXPECT_EQ(o.messages.first().text, "Color greater than 500 will not be computed, adjusted to 500.0");
    EXPECT_EQ(f.targetColor, "500.0");
}

TEST_F(MaltFormulatorTest, TwentyOneMaltsOnlyForTheGravitySolver)
{
    for (int i = 0; i < 21; ++i)
        f.rows.push_back(makeFormulatorRow(QString("M%1").arg(i), "0", 0, "", i == 0 ? "100" : "0", "2", "1.037", "Yes"));
    SolveOutcome o = solveForOGAndColor(f);
    EXPECT_EQ(texts(o), QStringList{"Limited to using 20 malts for Malt Formulator"});
    EXPECT_FALSE(o.ran);
    o = solveForOG(f);
    EXPECT_TRUE(o.ran);
    f.rows.pop_back();
    EXPECT_TRUE(solveForOGAndColor(f).ran);
}

TEST_F(MaltFormulatorTest, PartialMashNeedsAnExtractMaltForTheExcess)
{
    paleAndCrystal();
    f.mashType = 1;
    const SolveOutcome o = solveForOGAndColor(f);
    EXPECT_FALSE(o.ran);
    EXPECT_EQ(texts(o), QStringList{"Partial Mash not possible with no extract malts"});
    EXPECT_EQ(f.rows[0].quantity, "0");

    // An extract malt takes the mashed malts' excess.
    f.rows.insert(f.rows.begin(), makeFormulatorRow("Light DME", "0", 0, "", "0", "1.5", "1.035", "No"));
    const SolveOutcome withExtract = solveForOGAndColor(f);
    EXPECT_TRUE(withExtract.ran);
    EXPECT_GT(val(f.rows[0].quantity), val(f.rows[1].quantity));
}

TEST_F(MaltFormulatorTest, BadExtractionIsReportedOnceAndTheRunGoesOn)
{
    paleAndCrystal();
    f.rows[1].extraction = "1.000";
    const SolveOutcome o = solveForOG(f);
    EXPECT_TRUE(o.ran);
    ASSERT_EQ(texts(o), QStringList{"Crystal Extraction must be greater than 1.000"});
    EXPECT_EQ(o.messages.first().title, "Error - Invlaid Extraction");
    // It keeps its share of the weight, which now carries no extract.
    EXPECT_EQ(f.rows[0].quantity, "9.0");
    EXPECT_EQ(f.rows[1].quantity, "1.0");
}

TEST_F(MaltFormulatorTest, OneMaltAndAZeroShare)
{
    f.rows.push_back(makeFormulatorRow("Pale", "0", 0, "", "100", "2", "1.037", "Yes"));
    f.rows.push_back(makeFormulatorRow("Unused", "3", 0, "", "0", "60", "1.034", "Yes"));
    solveForOG(f);
    // 0.05 x 5 / 0.02775 = 9.01 lb.
    EXPECT_EQ(f.rows[0].quantity, "9.0");
    EXPECT_EQ(f.rows[1].quantity, "0.0");
    EXPECT_EQ(f.rows[0].computedPct, "100");
    EXPECT_EQ(f.rows[1].computedPct, "0");
    EXPECT_EQ(f.compOG, "1.050");
    EXPECT_EQ(f.compColor, "2.7");
}

TEST_F(MaltFormulatorTest, FineResolutionGivesTwentieths)
{
    paleAndCrystal();
    f.fineResolution = true;
    f.rows[0].unitIndex = 2; // kilograms
    f.rows[0].units = "Kg";
    solveForOG(f);
    // 9.08 lb x 0.9 = 8.172 lb = 3.7068 kg: 74 twentieths.
    EXPECT_EQ(f.rows[0].quantity, "3.7");
    EXPECT_EQ(f.rows[1].quantity, "0.9");
    f.targetOG = "1.047";
    solveForOG(f);
    EXPECT_EQ(f.rows[0].quantity, "3.5");
    EXPECT_EQ(f.rows[1].quantity, "0.85");
}

TEST_F(MaltFormulatorTest, UnreachableColourEndsWithTheCloseAsItGetsMessage)
{
    const QString close = "That's as close was the Formulator can get with these malts";
    // Only light malts: the colour can never reach 40; the largest malt is
    // raised and lowered again in every pass.
    f.rows.push_back(makeFormulatorRow("Pale", "0", 0, "", "0", "2", "1.037", "Yes"));
    f.targetColor = "40";
    SolveOutcome o = solveForOGAndColor(f);
    EXPECT_TRUE(o.ran);
    EXPECT_EQ(texts(o), QStringList{close});

    // A colourless malt without extract: raising it changes nothing.
    f.rows.clear();
    f.rows.push_back(makeFormulatorRow("Sugar", "0", 0, "", "0", "0", "1.000", "No"));
    f.rows.push_back(makeFormulatorRow("Pale", "0", 0, "", "0", "2", "1.037", "Yes"));
    f.rows.push_back(makeFormulatorRow("Water", "0", 0, "", "0", "0", "1.000", "No"));
    o = solveForOGAndColor(f);
    EXPECT_TRUE(texts(o).contains(close));
}

TEST_F(MaltFormulatorTest, AddedRowsShowColourInSixCharacters)
{
    const FormulatorRow r = makeFormulatorRow("Light DME", "0.0", 1, "  $0.00", "50", "1.5", "1.035", "No");
    EXPECT_EQ(r.color, "   1.5");
    EXPECT_EQ(r.units, "Oz");
    EXPECT_EQ(r.computedPct, "0");
    EXPECT_EQ(makeFormulatorRow("x", "0", 0, "", "0", "1234.567", "1", "No").color, "34.567");
}

} // namespace
