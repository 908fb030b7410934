#include "recipe/RecipeDocument.h"
#include "recipe/RecipeScaling.h"
#include "recipe/dlgScale.h"
#include "preferences/Measures.h"
#include "recipe/RecipeFixture.h"
#include "recipe/frmRecipe.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace qv;

namespace {

TEST(RecipeScalingRules, PickScaledUnit)
{
    initMeasureTables();
    struct Case {
        int16_t unit;
        int system;
        bool bySize, large;
        int16_t expected;
    } cases[] = {
        {0, 1, false, false, 2}, {1, 1, false, false, 3}, {2, 1, false, false, 2}, {3, 1, false, false, 3},
        {2, 0, false, false, 0}, {3, 0, false, false, 1}, {0, 2, false, false, 0}, {3, 2, false, false, 1},
        {0, 1, true, false, 3},  {1, 1, true, true, 2},   {2, 0, true, false, 1},  {3, 2, true, true, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pickScaledUnit(c.unit, c.system, c.bySize, c.large), c.expected)
            << c.unit << " " << c.system << " " << c.bySize << " " << c.large;
    EXPECT_FALSE(isLargeBatch(89.9, 1));
    EXPECT_TRUE(isLargeBatch(90, 1));
    EXPECT_FALSE(scaleFactor(0, 1, 20, 4).has_value());
}

class dlgScaleTest : public test::RecipeTest {
protected:
    frmRecipe* w = nullptr;

    void SetUp() override
    {
        RecipeTest::SetUp();
        currentRecipe().changeRecord([&](RecipeRecord& r) {
            r.recipeVolumeUnits = 1;
            r.recipeUnitType = 0;
            r.mashEfficiency = 75;
        });
        w = frmRecipe::instance();
        currentRecipe().setVolumes(6.5, 5.0);
        ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Pale", 10, 0, 1.5, 1.037, 2, 1));
        ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "Cascade", 1, 1, 1.25, 5, 60, 0));
        ASSERT_TRUE(currentRecipe().AddIngredient(kindOther, "Irish Moss", 1, 5, 0.1, 0, 15, 0));
        ASSERT_TRUE(currentRecipe().AddIngredient(kindYeast, "Ale", 2, 0, 2, 0.75, 0, 0));
        currentRecipe().computeRecipeColor();
        currentRecipe().recReset();
    }

    IngredientGrid& grid() { return currentRecipe().grid(); }
    int rowOf(const QString& name)
    {
        for (int r = 0; r < grid().rows(); ++r)
            if (grid().text(r, colName) == name) return r;
        return -1;
    }
    QString cell(const QString& name, int col) { return grid().text(rowOf(name), col); }

    void scale(const QString& volume, int unitIndex)
    {
        dlgScale dlg(w);
        dlg.cboVolume->setCurrentIndex(unitIndex);
        dlg.txtVolume->setText(volume);
        dlg.OKButton_Click();
    }
};

TEST_F(dlgScaleTest, FiveUsGallonsToTwentyLitres)
{
    scale("20", 4);
    EXPECT_EQ(currentRecipe().fermentVolumeText(), "20.0");
    EXPECT_EQ(currentRecipe().initialBoilVolumeText(), "26.0");
    EXPECT_EQ(cell("Pale", colQuantity), "4.8");
    EXPECT_EQ(cell("Pale", colUnit), "Kg");
    EXPECT_EQ(grid().rowData(rowOf("Pale")), 2);
    EXPECT_EQ(cell("Pale", colCost), "$3.31");
    // Shown at three digits, kept whole: the recipe's cost is worked out from it.
    EXPECT_DOUBLE_EQ(grid().value(rowOf("Pale"), colCost), 1.5 / weightConversion[0][2]);
    EXPECT_EQ(cell("Cascade", colQuantity), "29.95");
    EXPECT_EQ(cell("Cascade", colUnit), "Gr");
    // Teaspoons only scale: 1.0567 to the nearest twentieth.
    EXPECT_EQ(cell("Irish Moss", colQuantity), "1.05");
    EXPECT_EQ(cell("Irish Moss", colUnit), "Tsp");
    // A yeast scales as other counted units do and keeps its unit: 2 packets, 2.1134 to the twentieth.
    EXPECT_EQ(cell("Ale", colQuantity), "2.1");
    EXPECT_EQ(cell("Ale", colUnit), "Packet");
    EXPECT_EQ(grid().rowData(rowOf("Ale")), 0);
    EXPECT_EQ(cell("Ale", colCost), "$2.00");
    EXPECT_EQ(currentRecipe().recipe().recipeVolumeUnits, 4);
    EXPECT_EQ(currentRecipe().recipe().recipeUnitType, 1);
    EXPECT_EQ(w->lblRecipeUnitType->text(), "Metric Measures");
    for (QLabel* l : w->lblRecipeVolumeUnits) EXPECT_EQ(l->text(), "Liters");
    EXPECT_TRUE(currentRecipe().isChanged());
    // The results follow the new figures: 4.8 kg of 2 degree malt in 20 l.
    EXPECT_NE(w->lblOG->text(), "N/A");
}

TEST_F(dlgScaleTest, LargeBatchPutsHopsInPounds)
{
    scale("100", 1);
    EXPECT_EQ(cell("Pale", colQuantity), "200.0");
    EXPECT_EQ(cell("Pale", colUnit), "Lbs");
    EXPECT_EQ(cell("Cascade", colQuantity), "1.25");
    EXPECT_EQ(cell("Cascade", colUnit), "Lbs");
    EXPECT_EQ(currentRecipe().initialBoilVolumeText(), "130.0");
}

TEST_F(dlgScaleTest, UsToMetricToImperialAndBack)
{
    scale("20", 4);
    scale("4.4", 6); // imperial gallons
    EXPECT_EQ(cell("Pale", colUnit), "Lbs");
    EXPECT_EQ(cell("Cascade", colUnit), "Oz");
    EXPECT_EQ(currentRecipe().recipe().recipeUnitType, 2);
    EXPECT_EQ(w->lblRecipeUnitType->text(), "Imperial Measures");
    scale("5", 1);
    EXPECT_EQ(currentRecipe().recipe().recipeUnitType, 0);
    EXPECT_EQ(cell("Pale", colUnit), "Lbs");
    // Back to about the starting quantity, up to the twentieths on the way.
    EXPECT_NEAR(val(cell("Pale", colQuantity)), 10, 0.2);
    EXPECT_NEAR(val(cell("Cascade", colQuantity)), 1, 0.06);
    EXPECT_EQ(cell("Pale", colCost), "$1.50");
}

// Moved into metric, the recipe's own figures follow: rates per kilogram in
// liters, temperatures in Celsius (whole degrees), in the record and in the
// fermentation window's boxes, which are labelled in Celsius from then on.
TEST_F(dlgScaleTest, RatesAndTemperaturesFollowTheRecipeIntoOtherUnits)
{
    currentRecipe().changeRecord([](RecipeRecord& r) {
        r.mashRate = 0.4;
        r.spargeRate = 0.5;
        r.spargeTemp = 170;
        r.mashWaterVolume = 4;
        r.mashTime = {30, 60, 10};
        r.mashTemp = {122, 152, 168, 140}; // the fourth has no time: not a step
    });
    currentRecipe().setStageDuration(0, 7.0);
    currentRecipe().setStageTemp(0, 68.0);
    currentRecipe().setAgeing(true);
    currentRecipe().setStageDuration(3, 2.0);
    currentRecipe().setStageTemp(3, 50.0);
    currentRecipe().setStageTemp(1, std::nullopt); // no secondary
    scale("20", 4);
    const RecipeRecord& r = currentRecipe().recipe();
    // 0.4 US gal/lb = 3.338 L/kg; 0.5 = 4.173 L/kg.
    EXPECT_DOUBLE_EQ(r.mashRate, 3.34);
    EXPECT_DOUBLE_EQ(r.spargeRate, 4.17);
    EXPECT_NEAR(r.mashWaterVolume, 4 * 3.7854118, 1e-9);
    EXPECT_DOUBLE_EQ(r.spargeTemp, 77);
    EXPECT_EQ(r.mashTemp[0], 50);
    EXPECT_EQ(r.mashTemp[1], 67);
    EXPECT_EQ(r.mashTemp[2], 76);
    EXPECT_EQ(r.mashTemp[3], 140);
    const FermentationForm& f = currentRecipe().fermentation();
    EXPECT_EQ(f.stages[0].temp, 20.0);
    EXPECT_EQ(f.stages[1].temp, std::nullopt);
    EXPECT_EQ(f.ageingRow.temp, 10.0);
    EXPECT_EQ(f.temperatureUnit, QStringLiteral("\u00B0C"));

    // Within metric only the volume unit's part of a rate changes, kept to
    // three significant digits.
    scale("0.2", 3);
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().mashRate, 0.0334);
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().spargeTemp, 77);
    // And back to US gallons and Fahrenheit.
    scale("5", 1);
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().mashRate, 0.4);   // 0.40023
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().spargeTemp, 171); // 77 C is 170.6 F
    EXPECT_EQ(currentRecipe().fermentation().stages[0].temp, 68.0);
    EXPECT_EQ(currentRecipe().fermentation().temperatureUnit, QStringLiteral("\u00B0F"));
}

TEST_F(dlgScaleTest, ChoosingAVolumeUnitFollowsItsSystemAndConverts)
{
    dlgScale dlg(w);
    EXPECT_TRUE(dlg.optUnits[0]->isChecked());
    EXPECT_EQ(dlg.txtVolume->text(), "5.0");
    dlg.cboVolume->setCurrentIndex(4);
    EXPECT_TRUE(dlg.optUnits[1]->isChecked());
    EXPECT_EQ(dlg.txtVolume->text(), "18.9");
    dlg.optUnits[0]->setChecked(true);
    EXPECT_EQ(dlg.cboVolume->currentIndex(), 1);
    EXPECT_EQ(dlg.txtVolume->text(), "5.0");
    dlg.CancelButton_Click();
    EXPECT_FALSE(currentRecipe().isChanged());
    EXPECT_EQ(cell("Pale", colQuantity), "10.0");
}

TEST_F(dlgScaleTest, MetricRecipeScaledWithoutChangeStaysMetric)
{
    scale("20", 4);
    currentRecipe().recReset();
    dlgScale dlg(w);
    EXPECT_TRUE(dlg.optUnits[1]->isChecked());
    dlg.OKButton_Click();
    EXPECT_EQ(cell("Pale", colQuantity), "4.8");
    EXPECT_EQ(cell("Pale", colUnit), "Kg");
    EXPECT_EQ(cell("Cascade", colUnit), "Gr");
}

// The volume scaled to stays as typed, as the factor was worked out from it;
// a cost whose unit does not change stays as it was.
TEST_F(dlgScaleTest, TheVolumeScaledToIsKeptAsTyped)
{
    grid().setValue(rowOf("Pale"), colCost, 1.251);
    scale("5.25", 1);
    EXPECT_EQ(currentRecipe().fermentVolumeText(), "5.25");
    EXPECT_EQ(cell("Pale", colQuantity), "10.5");
    EXPECT_EQ(cell("Pale", colCost), "$1.251");
    EXPECT_DOUBLE_EQ(grid().value(rowOf("Pale"), colCost), 1.251);
}

TEST_F(dlgScaleTest, SmallQuantitiesAndAZeroOldVolume)
{
    // 0.4 stays 0.4; 0.51 rounds to 0.5; 2.374 to 2.4 (factor 1).
    grid().setText(rowOf("Pale"), colQuantity, "0.4");
    grid().setText(rowOf("Cascade"), colQuantity, "2.374");
    grid().setText(rowOf("Irish Moss"), colQuantity, "0.51");
    scale("5.0", 1);
    EXPECT_EQ(cell("Pale", colQuantity), "0.4");
    EXPECT_EQ(cell("Cascade", colQuantity), "2.4");
    EXPECT_EQ(cell("Irish Moss", colQuantity), "0.5");

    // Nothing to scale from: nothing changes.
    currentRecipe().recReset();
    currentRecipe().setVolumes(6.5, 0);
    currentRecipe().recReset();
    scale("20", 4);
    EXPECT_EQ(cell("Pale", colQuantity), "0.4");
    EXPECT_EQ(cell("Pale", colUnit), "Lbs");
    EXPECT_EQ(currentRecipe().recipe().recipeVolumeUnits, 1);
    EXPECT_FALSE(currentRecipe().isChanged());
}

} // namespace
