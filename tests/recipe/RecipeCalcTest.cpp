#include "RecipeFixture.h"
#include "recipe/HopsUtilization.h"
#include "recipe/RecipeCalc.h"

using namespace qv;

namespace {

// An ingredient as the window adds it (yeast attenuation as a fraction).
struct Item {
    int kind;
    double quantity;
    int unit;
    double cost;
    double characteristic = 0;
    double colorOrBoil = 0;
    bool mash = false;
};

class RecipeCalcTest : public test::RecipeTest {
protected:
    void SetUp() override
    {
        RecipeTest::SetUp();
        LoadHopsUtilization(); // the built-in curve with the linear correction
    }

    static std::vector<GridRow> rowsOf(std::initializer_list<Item> items)
    {
        IngredientGrid grid;
        for (const Item& i : items)
            EXPECT_TRUE(grid.addIngredient(i.kind, QStringLiteral("x"), i.quantity, i.unit, i.cost, i.characteristic,
                                           i.colorOrBoil, i.mash ? -1 : 0));
        return snapshotRows(grid);
    }
};

// Published arithmetic the calculation follows: malt colour units
// MCU = lb x degrees Lovibond / gallons; gravity points = lb x points per
// pound-gallon / gallons (x mash efficiency for mashed grain); alcohol by
// volume = (OG - FG) x 132.5; Rager's bitterness
// IBU = oz x utilization x alpha x 7490 / (gallons x (1 + (boil gravity - 1.050) / 0.2)).
TEST_F(RecipeCalcTest, ColourGravitiesAndAlcoholOfATableOfRecipes)
{
    const struct Case {
        const char* name;
        std::vector<GridRow> rows;
        double volume;
        int volumeUnits;
        double efficiency;
        const char *color, *og, *fg, *alcohol;
        double attenuation;
    } cases[] = {
        // 8 lb at 36 points and 3 degrees in 5 gallons, 75 % attenuation.
        {"unmashed malt", rowsOf({{kindMalt, 8, 0, 1, 1.036, 3}, {kindYeast, 1, 0, 2, 0.75}}), 5, 1, 75,
         "4.8", "1.058", "1.014", "5.7", 0.75},
        // Mashed: only the efficiency's share of extract and colour.
        {"mashed malt", rowsOf({{kindMalt, 10, 0, 1, 1.036, 2, true}}), 5, 1, 75, "3.0", "1.054", "1.015", "5.2",
         0.72},
        // 3 lb of 23 degrees in 5.5 gallons: MCU 12.55.
        {"colour units", rowsOf({{kindMalt, 3, 0, 1, 1.0, 23}}), 5.5, 1, 75, "12.5", "N/A", "N/A", "N/A", 0.72},
        // Extract only: 6 lb at 36 points in 5 gallons is 43.2 points.
        {"extract only", rowsOf({{kindMalt, 6, 0, 1, 1.036, 3.5}, {kindYeast, 1, 0, 2, 0.75}}), 5, 1, 0, "4.2",
         "1.043", "1.011", "4.3", 0.75},
        // All grain at 75 %: (10 x 37 + 1 x 34) x 0.75 / 5.5 = 55.1 points, no yeast row.
        {"all grain", rowsOf({{kindMalt, 10, 0, 1, 1.037, 2, true}, {kindMalt, 1, 0, 1, 1.034, 60, true}}), 5.5, 1,
         75, "10.9", "1.055", "1.015", "5.3", 0.72},
        // Metric: 4 kg at 36 points and 5 degrees in 20 litres.
        {"metric", rowsOf({{kindMalt, 4, 2, 1, 1.036, 5}, {kindYeast, 1, 0, 2, 0.75}}), 20, 4, 75, "8.3", "1.060",
         "1.015", "6.0", 0.75},
        // The same malt in ounces and in grams.
        {"small units", rowsOf({{kindMalt, 128, 1, 1, 1.036, 3}, {kindMalt, 3628.7392, 3, 1, 1.036, 3}}), 10, 1, 75,
         "4.8", "1.058", "1.016", "5.5", 0.72},
        // Attenuation: the largest plausible yeast, else the preference.
        {"two yeasts",
         rowsOf({{kindMalt, 8, 0, 1, 1.036, 3}, {kindYeast, 1, 0, 2, 0.70}, {kindYeast, 1, 0, 2, 0.80}}), 5, 1, 75,
         "4.8", "1.058", "1.012", "6.1", 0.80},
        {"yeast 97", rowsOf({{kindMalt, 8, 0, 1, 1.036, 3}, {kindYeast, 1, 0, 2, 0.97}}), 5, 1, 75, "4.8", "1.058",
         "1.016", "5.5", 0.72},
        {"yeast 40", rowsOf({{kindMalt, 8, 0, 1, 1.036, 3}, {kindYeast, 1, 0, 2, 0.40}}), 5, 1, 75, "4.8", "1.058",
         "1.016", "5.5", 0.72},
        // Nothing to measure.
        {"no malt", rowsOf({{kindHops, 1, 1, 1, 5, 60}}), 5, 1, 75, "N/A", "N/A", "N/A", "N/A", 0.72},
        {"zero quantity", rowsOf({{kindMalt, 0, 0, 1, 1.036, 3}, {kindMalt, 8, 0, 1, 1.036, 3}}), 5, 1, 75, "4.8",
         "1.058", "1.016", "5.5", 0.72},
        // More than 0.2 of gravity excess: no gravities, the colour still shown.
        {"too strong", rowsOf({{kindMalt, 30, 0, 1, 1.036, 3}}), 5, 1, 75, "18.0", "N/A", "N/A", "N/A", 0.72},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GravityInputs in;
        in.fermentVolume = c.volume;
        in.volumeUnits = c.volumeUnits;
        in.mashEfficiency = c.efficiency;
        in.defaultAttenuation = 0.72;
        const GravityResult r = computeGravity(c.rows, in);
        EXPECT_TRUE(r.computed);
        EXPECT_EQ(r.colorText, c.color);
        EXPECT_EQ(r.ogText, c.og);
        EXPECT_EQ(r.fgText, c.fg);
        EXPECT_EQ(r.alcoholText, c.alcohol);
        EXPECT_DOUBLE_EQ(r.attenuation, c.attenuation);
    }
}

TEST_F(RecipeCalcTest, ExactValuesBehindTheTexts)
{
    GravityInputs in;
    in.fermentVolume = 5.5;
    in.volumeUnits = 1;
    in.defaultAttenuation = 0.72;
    const GravityResult mcu = computeGravity(rowsOf({{kindMalt, 3, 0, 1, 1.0, 23}}), in);
    EXPECT_NEAR(mcu.color, 12.5454545, 1e-6);
    EXPECT_EQ(mcu.gravityPoints, 0); // no extract: the gravity points are 0 all the same

    in.fermentVolume = 20;
    in.volumeUnits = 4;
    const GravityResult metric = computeGravity(rowsOf({{kindMalt, 4, 2, 1, 1.036, 5}}), in);
    EXPECT_NEAR(metric.gravityPoints, 0.0600869, 1e-6);
    EXPECT_NEAR(metric.color, 8.3454044, 1e-6);
}

TEST_F(RecipeCalcTest, NoVolumeComputesNothing)
{
    const auto rows = rowsOf({{kindMalt, 8, 0, 1, 1.036, 3}});
    for (double volume : {0.0, -5.0}) {
        GravityInputs in;
        in.fermentVolume = volume;
        const GravityResult r = computeGravity(rows, in);
        EXPECT_FALSE(r.computed);
        EXPECT_EQ(r.colorText, "N/A");
        EXPECT_EQ(r.ogText, "N/A");
        EXPECT_EQ(r.fgText, "N/A");
        EXPECT_EQ(r.alcoholText, "N/A");
    }
    // A volume unit outside the list counts as no volume.
    GravityInputs in;
    in.fermentVolume = 5;
    in.volumeUnits = 8;
    EXPECT_FALSE(computeGravity(rows, in).computed);
}

TEST_F(RecipeCalcTest, BitternessOfHopsAtTheirBoilTimes)
{
    // One ounce of 5 % alpha in 5 gallons, without malt: 0.05 x 7490 / 5 x utilization.
    const struct Case {
        const char* name;
        std::vector<GridRow> rows;
        double ferment, boil;
        int units;
        const char* ibu;
    } cases[] = {
        {"60 minutes", rowsOf({{kindHops, 1, 1, 1, 5, 60}}), 5, 5, 1, "22"},
        {"0 minutes", rowsOf({{kindHops, 1, 1, 1, 5, 0}}), 5, 5, 1, "N/A"},
        {"5 minutes", rowsOf({{kindHops, 1, 1, 1, 5, 5}}), 5, 5, 1, "4"},
        {"62 minutes", rowsOf({{kindHops, 1, 1, 1, 5, 62}}), 5, 5, 1, "22"},
        {"90 minutes", rowsOf({{kindHops, 1, 1, 1, 5, 90}}), 5, 5, 1, "22"},
        {"120 minutes", rowsOf({{kindHops, 1, 1, 1, 5, 120}}), 5, 5, 1, "22"},
        // 22 minutes: 10.1 + 2 x 0.4 = 10.9 %; 4 oz of 10 %: 4 x 0.109 x 0.1 x 7490 / 5.
        {"22 minutes", rowsOf({{kindHops, 4, 1, 1, 10, 22}}), 5, 5, 1, "65"},
        {"all four", rowsOf({{kindHops, 1, 1, 1, 5, 0}, {kindHops, 1, 1, 1, 5, 5}, {kindHops, 1, 1, 1, 5, 62},
                             {kindHops, 1, 1, 1, 5, 90}}),
         5, 5, 1, "49"},
        // Pounds count sixteen ounces; 28 g of 6 % for 60 minutes in 20 litres.
        {"a pound", rowsOf({{kindHops, 0.25, 0, 1, 5, 60}}), 5, 5, 1, "90"},
        {"metric", rowsOf({{kindHops, 28, 3, 1, 6, 60}}), 20, 12, 4, "25"},
        // Malt rows and yeast rows do not bitter.
        {"other rows", rowsOf({{kindMalt, 1, 0, 1, 1.0, 3}, {kindOther, 1, 0, 1}, {kindYeast, 1, 0, 1, 0.75}}), 5, 5, 1,
         "N/A"},
        {"no boil", rowsOf({{kindHops, 1, 1, 1, 5, 60}}), 5, 0, 1, "N/A"},
        {"no ferment", rowsOf({{kindHops, 1, 1, 1, 5, 60}}), 0, 5, 1, "N/A"},
        {"adds up to 0", rowsOf({{kindHops, 1, 1, 1, 5, 60}, {kindHops, 1, 1, 1, -5, 60}}), 5, 5, 1, "N/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BitternessInputs in;
        in.fermentVolume = c.ferment;
        in.boilVolume = c.boil;
        in.volumeUnits = c.units;
        const BitternessResult r = computeBitterness(c.rows, in);
        EXPECT_EQ(r.text, c.ibu);
        EXPECT_FALSE(r.tooBitter);
    }
}

TEST_F(RecipeCalcTest, HighBoilGravityLowersTheBitternessByMode)
{
    // 1 oz of 5 % for 60 minutes, 22.47 IBU uncorrected.
    const auto hop = rowsOf({{kindHops, 1, 1, 1, 5, 60}});
    const struct Case {
        const char* name;
        int16_t mode;
        double factor2;
        double gravityPoints, ferment, boil;
        const char* ibu;
    } cases[] = {
        // 1.080 in the boil: 1 + 0.030 / 0.2 = 1.15.
        {"linear", 1, 0.2, 0.08, 5, 5, "20"},
        // 0.060 in 5 gallons boiled as 3.5: 1.0857 in the kettle, Rager 1.1786.
        {"concentrated boil, linear", 1, 0.2, 0.06, 5, 3.5, "19"},
        {"concentrated boil, exponential", 2, 0.000125, 0.06, 5, 3.5, "16"},
        {"concentrated boil, none", 0, 0.2, 0.06, 5, 3.5, "22"},
        // The extract recipe above (1.043) boiled as 3.5 gallons: 1.0617 in the kettle.
        {"extract recipe, linear", 1, 0.2, 0.0432, 5, 3.5, "21"},
        {"extract recipe, exponential", 2, 0.000125, 0.0432, 5, 3.5, "20"},
        // At or under the threshold nothing changes.
        {"at the threshold", 1, 0.2, 0.05, 5, 5, "22"},
        {"below the threshold", 2, 0.000125, 0.035, 5, 5, "22"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hopsGravityMode = c.mode;
        hopsGravityFactor2 = c.factor2;
        BitternessInputs in;
        in.fermentVolume = c.ferment;
        in.boilVolume = c.boil;
        in.volumeUnits = 1;
        in.gravityPoints = c.gravityPoints;
        EXPECT_EQ(computeBitterness(hop, in).text, c.ibu);
    }
}

TEST_F(RecipeCalcTest, MoreThan300IbuAsksWhetherAnyoneDrinksThat)
{
    BitternessInputs in;
    in.fermentVolume = in.boilVolume = 5;
    const BitternessResult r = computeBitterness(rowsOf({{kindHops, 16, 1, 1, 12, 60}}), in);
    EXPECT_EQ(r.text, "863");
    EXPECT_TRUE(r.tooBitter);
    EXPECT_EQ(tooBitterText(), "Do you actually think anyone\n  will drink a brew this bitter?");
}

TEST_F(RecipeCalcTest, CostReadsCurrencyWithItsSeparators)
{
    IngredientGrid grid;
    for (const Item& i : {Item{kindMalt, 2, 0, 1250}, Item{kindHops, 3, 1, 1.25}, Item{kindYeast, 1, 0, 6.5}})
        ASSERT_TRUE(grid.addIngredient(i.kind, QStringLiteral("x"), i.quantity, i.unit, i.cost, i.characteristic,
                                       i.colorOrBoil, i.mash ? -1 : 0));
    EXPECT_EQ(grid.text(1, colCost), "$1,250.00");
    EXPECT_DOUBLE_EQ(recipeCost(snapshotRows(grid)), 2500 + 3.75 + 6.5);

    // A typed text that is no number keeps the row's number; a text that is a
    // number counts; an emptied cell leaves its row out.
    grid.setText(1, colQuantity, "lots");
    grid.setText(3, colCost, "1.5");
    EXPECT_DOUBLE_EQ(recipeCost(snapshotRows(grid)), 2500 + 4.5 + 6.5);
    grid.setText(1, colQuantity, "");
    EXPECT_DOUBLE_EQ(recipeCost(snapshotRows(grid)), 4.5 + 6.5);
    EXPECT_DOUBLE_EQ(recipeCost(rowsOf({})), 0);

    // A cost or a quantity the cells show rounded counts whole.
    IngredientGrid fine;
    ASSERT_TRUE(fine.addIngredient(kindHops, QStringLiteral("Cascade"), 0.0254, 2, 52.3456789, 5.5, 60, 0));
    EXPECT_EQ(fine.text(2, colQuantity), "0.0254");
    fine.setUnitCost(2, {52.3456789, kConvertedCostDigits});
    EXPECT_EQ(fine.text(2, colCost), "$52.35");
    EXPECT_DOUBLE_EQ(recipeCost(snapshotRows(fine)), 0.0254 * 52.3456789);
}

} // namespace
