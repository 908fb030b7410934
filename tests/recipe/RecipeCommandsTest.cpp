/*
 * Checks the helper functions behind the recipe commands by calling them directly, with no window
 * involved. Most cases sit in tables where each row pairs inputs with the expected outcome, so a
 * new edge case is usually one more row. The step tests work on plain numbers, the water tests
 * feed a recipe record and preferences through the defaults and then into display texts, and the
 * last test reads a filled ingredient grid. Failure messages print the input, since a table row
 * has no name of its own.
 */
#include "RecipeFixture.h"
#include "preferences/Measures.h"
#include "recipe/RecipeCommands.h"

#include <cmath>

using namespace qv;

namespace {

class RecipeCommandsTest : public test::RecipeTest {};

// The result is the next multiple of 1/steps strictly above the quantity, so a value already on a
// step moves a full step. With halves, 1.2 is 2.4 steps and goes to 3 steps, 1.5. The tolerance is
// measured in steps, not in units: 1.4996 is 2.9992 halves, counts as 3 and goes to 2.0, while
// 1.4990 is 2.998 halves and only reaches 1.5.
TEST_F(RecipeCommandsTest, QuantityStepsUp)
{
    const struct {
        double quantity;
        int steps;
        double expected;
    } cases[] = {
        {1.2, stepHalf, 1.5},     {1.5, stepHalf, 2.0},    {0.25, stepTenth, 0.3}, {0.7, stepTenth, 0.8},
        {0, stepWhole, 1},        {3, stepWhole, 4},       {0.1, stepQuarter, 0.25},
        // Less than a thousandth of a step below a step counts as on it.
        {2.9995, stepWhole, 4},   {2.998, stepWhole, 3},   {1.4996, stepHalf, 2.0}, {1.4990, stepHalf, 1.5},
        {0.29999, stepTenth, 0.4}, {-0.5, stepWhole, 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(nextQuantityStep(c.quantity, c.steps), c.expected) << c.quantity << " by 1/" << c.steps;
}

// Mirrors the upward test: 3.0005 counts as 3 and drops to 2, while 3.002 lies far enough above to
// stop at 3.
TEST_F(RecipeCommandsTest, QuantityStepsDownAndNeverBelowNothing)
{
    const struct {
        double quantity;
        int steps;
        // An empty optional means there is no step to take, which differs from a step that arrives
        // at 0.
        std::optional<double> expected;
    } cases[] = {
        {1.3, stepQuarter, 1.25}, {0.5, stepWhole, 0.0},   {0.7, stepTenth, 0.6},   {2.0, stepHalf, 1.5},
        {3.0005, stepWhole, 2.0}, {3.002, stepWhole, 3.0}, {0.25, stepTenth, 0.2},
        // A result below 0 is 0; at 0 or less nothing happens.
        {0.0005, stepWhole, 0.0}, {0, stepWhole, std::nullopt}, {-2, stepHalf, std::nullopt},
        {std::nan(""), stepWhole, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> got = previousQuantityStep(c.quantity, c.steps);
        // ASSERT leaves the test on a mismatch, so both optionals hold a value when they are
        // dereferenced below.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << c.quantity;
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.expected) << c.quantity << " by 1/" << c.steps;
        }
    }
}

// Each of the three fields is judged on its own: one bad value does not reset its neighbours, as
// the row with -1, 0.01 and 165 shows.
TEST_F(RecipeCommandsTest, WaterDefaultsReplaceOnlyOutOfRangeValues)
{
    // None of these defaults occurs among the stored inputs below, so a replaced value cannot be
    // mistaken for a kept one.
    Preferences p;
    p.MashPerLbs = 0.4;
    p.SpargeRate = 0.5;
    p.SpargeTemp = 170;
    const struct {
        double mashRate, spargeRate, spargeTemp;
        double wantMash, wantSparge, wantTemp;
    } cases[] = {
        {0, 0, 0, 0.4, 0.5, 170},             // nothing stored
        {3.0, 3.0, 220, 3.0, 3.0, 220},       // the upper bounds are still valid
        {3.01, 3.5, 250, 0.4, 0.5, 170},      // above them
        {-1, 0.01, 165, 0.4, 0.01, 165},      // below 0; small but valid
        {std::nan(""), 1.2, std::nan(""), 0.4, 1.2, 170},
    };
    for (const auto& c : cases) {
        RecipeRecord r;
        r.recipeVolumeUnits = 1; // US gallons: the preferences' own units
        r.mashRate = c.mashRate;
        r.spargeRate = c.spargeRate;
        r.spargeTemp = c.spargeTemp;
        applyWaterDefaults(r, p);
        EXPECT_DOUBLE_EQ(r.mashRate, c.wantMash) << c.mashRate;
        EXPECT_DOUBLE_EQ(r.spargeRate, c.wantSparge) << c.spargeRate;
        EXPECT_DOUBLE_EQ(r.spargeTemp, c.wantTemp) << c.spargeTemp;
    }
}

// The first half uses a metric recipe, the second changes the same record and preferences to see
// which of them decides each text.
TEST_F(RecipeCommandsTest, WaterManagementInputs)
{
    Preferences p;
    p.MaltUnits = 2; // Kg
    p.HoldInitialVolume = 1;
    p.HoldFinalVolume = 0;
    p.FullBoil = 1;
    RecipeRecord r;
    r.boilTime = 60.5; // halves to even
    r.mashRate = 0.4;
    r.spargeRate = 0.5;
    r.spargeTemp = 170;
    r.recipeUnitType = 1;
    r.recipeVolumeUnits = 4; // Litres
    r.initialVolume = 5.256;
    r.finalVolume = 0;

    // The last two arguments are the grain and hop masses; grain comes back as text, hops as a
    // number.
    WaterMgmtInputs in = waterMgmtInputs(r, p, 4.5, 2.25);
    EXPECT_EQ(in.grainMass, "4.5");
    EXPECT_DOUBLE_EQ(in.hopMass, 2.25);
    EXPECT_EQ(in.boilTime, "60");
    // Volumes show at least one decimal and at most two: 5.256 becomes 5.26, 0 becomes 0.0.
    EXPECT_EQ(in.targetInitialVolume, "5.26");
    EXPECT_EQ(in.targetFinalVolume, "0.0");
    // The plan computes with the recipe's own figures, not with what shows them.
    EXPECT_EQ(in.whole.initialBoilVolume, 5.256);
    EXPECT_EQ(in.whole.fermentVolume, 0);
    EXPECT_EQ(in.whole.mashRate, 0.4);
    EXPECT_EQ(in.mashRate, "0.40");
    EXPECT_EQ(in.spargeRate, "0.50");
    EXPECT_EQ(in.spargeTemp, "170");
    EXPECT_EQ(in.addToKettle, "0");
    EXPECT_EQ(in.addToPrimary, "0");
    EXPECT_TRUE(in.holdInitialVolume);
    EXPECT_FALSE(in.holdFinalVolume);
    EXPECT_TRUE(in.fullBoil);
    EXPECT_EQ(in.grainUnits, "Kg");
    EXPECT_EQ(in.tempUnits, QStringLiteral("°C"));
    // The expected label is taken from the unit table, so these checks concern which units are
    // combined, not how they are spelled.
    const QString litres = volumeUnits.value(4);
    for (const QString& s : in.volMass) EXPECT_EQ(s, litres + "/Kg");
    for (const QString& s : in.volumeUnits) EXPECT_EQ(s, litres);

    // Imperial is not metric: Fahrenheit whatever the preferences' system.
    r.recipeUnitType = 2;
    r.recipeVolumeUnits = 1;
    // Together with 60.5 above this pins the rounding: both give 60, where rounding halves up
    // would give 60 and 61.
    r.boilTime = 59.5;
    p.MaltUnits = 0;
    p.UnitMeasure = 1;
    r.initialVolume = 5;
    in = waterMgmtInputs(r, p, 0, 0);
    EXPECT_EQ(in.tempUnits, QStringLiteral("°F"));
    EXPECT_EQ(in.boilTime, "60");
    EXPECT_EQ(in.grainMass, "0.0");
    EXPECT_EQ(in.targetInitialVolume, "5.0");
    EXPECT_EQ(in.targetFinalVolume, "0.0");
    EXPECT_EQ(in.volMass[1], "US Gallons/Lbs");
}

TEST_F(RecipeCommandsTest, ShoppingListLinesWalkEverySection)
{
    IngredientGrid g;
    ASSERT_TRUE(g.addIngredient(kindMalt, "Pale", 8, 0, 1.25, 1.036, 3, -1));
    ASSERT_TRUE(g.addIngredient(kindHops, "Cascade", 1.5, 1, 1250, 5.5, 60, 0));
    ASSERT_TRUE(g.addIngredient(kindHops, "Saaz", 1, 1, 2, 3.5, 5, 0));
    ASSERT_TRUE(g.addIngredient(kindYeast, "Ale", 1, 0, 6, 0.75, 0, 0));
    // findSectionRow gives the section's first ingredient row, so the header that toggles it is
    // one row higher.
    g.toggleSection(g.findSectionRow(kindHops) - 1); // a collapsed section is still bought
    const int saaz = g.findSectionRow(kindHops) + 1;
    // Unlike the cost total, which leaves such a row out, the shopping list keeps a line for it
    // with zeros.
    g.setText(saaz, colQuantity, "");
    g.setText(saaz, colCost, "");

    const std::vector<ShoppingListLine> lines = shoppingListLines(g);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].kind, 0);
    EXPECT_EQ(lines[0].name, "Pale");
    EXPECT_DOUBLE_EQ(lines[0].quantity, 8);
    EXPECT_TRUE(lines[0].add);
    EXPECT_EQ(lines[0].units, "Lbs");
    EXPECT_DOUBLE_EQ(lines[0].unitCost.amount, 1.25);
    EXPECT_EQ(lines[1].kind, 1);
    EXPECT_EQ(lines[1].units, "Oz");
    EXPECT_DOUBLE_EQ(lines[1].quantity, 1.5);
    EXPECT_DOUBLE_EQ(lines[1].unitCost.amount, 1250); // "$1,250.00"
    // Emptied cells count as nothing.
    EXPECT_EQ(lines[2].name, "Saaz");
    EXPECT_DOUBLE_EQ(lines[2].quantity, 0);
    EXPECT_DOUBLE_EQ(lines[2].unitCost.amount, 0);
    EXPECT_EQ(lines[3].kind, 3);
    EXPECT_EQ(lines[3].name, "Ale");

    // With the ingredient rows gone, whatever rows the grid still has must not produce lines.
    g.clearIngredientRows();
    EXPECT_TRUE(shoppingListLines(g).empty());
}

} // namespace
