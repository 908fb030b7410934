/*
 * Checks the water management window, which takes its inputs from the recipe, works out a plan of
 * mash, sparge and boil volumes, and hands the figures back on OK. Boxes show rounded text while
 * the full figures are kept behind them, so a value changes just when its box is edited. The tests
 * call Form_Resize after building the window, set a box's text and then call boxLostFocus to
 * commit it. Cancel leaves the recipe alone.
 */
#include "calculators/frmWaterMgmt.h"
#include "common/TextRules.h"
#include "recipe/RecipeFixture.h"
#include "recipe/RecipeCommands.h"
#include "recipe/frmRecipe.h"

#include <QLabel>

using namespace qv;

namespace {

class frmWaterMgmtTest : public test::RecipeTest {
protected:
    frmRecipe* recipe = nullptr;
    void SetUp() override
    {
        RecipeTest::SetUp();
        currentRecipe().changeRecord([&](RecipeRecord& r) {
            r.recipeVolumeUnits = 1;
            r.boilTime = 60;
        });
        recipe = frmRecipe::instance();
        currentRecipe().setVolumes(7.0, 6.0);
        ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Pale", 10, 0, 1, 1.036, 3, -1));
        ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "Cascade", 2, 1, 1, 5, 60, 0));
        defaultSettings.HoldInitialVolume = 0;
        defaultSettings.HoldFinalVolume = 1;
        defaultSettings.FullBoil = 0;
        defaultSettings.KettleCapacity = 10;
        // The defaults are applied after they have been set and after the malt is in the recipe.
        // The reset comes last, because the setup itself counts as changes.
        currentRecipe().applyWaterDefaults();
        currentRecipe().recReset();
    }
};

TEST_F(frmWaterMgmtTest, OpensWithACompleteReportAndNoChangePending)
{
    frmWaterMgmt w(recipe, currentRecipe().waterMgmtInputs());
    // The window is not shown in these tests, so the resize that showing would bring is called by
    // hand.
    w.Form_Resize();
    EXPECT_EQ(w.windowTitle(), "Water Management");
    EXPECT_EQ(w.boxText(WaterBox::MashRate), "0.40");
    EXPECT_FALSE(w.isChecked(0));
    EXPECT_TRUE(w.isChecked(1));
    EXPECT_EQ(w.boxText(WaterBox::AddToPrimary), "0.4");
    EXPECT_EQ(w.plan().report.size(), 13u);
    EXPECT_FALSE(w.plan().volumesChanged);

    // OK without edits: the volumes and rates go back, the recipe stays unchanged.
    w.cmdOK_Click();
    // The recipe was set to 7.0, but the initial volume is not held, so the plan's own 6.8 goes
    // back. The final volume is held and stays 6.0.
    EXPECT_EQ(currentRecipe().initialBoilVolumeText(), "6.8");
    EXPECT_EQ(currentRecipe().fermentVolumeText(), "6.0");
    // 10 pounds of malt at 0.40 gallons a pound take 4.0 gallons.
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().mashWaterVolume, 4.0);
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().spargeTemp, 170);
}

// The recipe's rates and sparge temperature show rounded in their boxes; OK
// without an edit gives them back as they were, and the plan's water volumes
// are worked out with them whole: 1.25 quarts a pound is 0.3125 gallons, "0.31".
TEST_F(frmWaterMgmtTest, OkWithoutEditsKeepsTheRecipesFiguresWhole)
{
    currentRecipe().changeRecord([](RecipeRecord& r) {
        r.mashRate = 0.3125;
        r.spargeRate = 0.4375;
        r.spargeTemp = 168.8;
    });
    frmWaterMgmt w(recipe, currentRecipe().waterMgmtInputs());
    w.Form_Resize();
    EXPECT_EQ(w.boxText(WaterBox::MashRate), "0.31");
    EXPECT_EQ(w.boxText(WaterBox::SpargeRate), "0.44");
    EXPECT_EQ(w.boxText(WaterBox::SpargeTemp), "169");
    w.cmdOK_Click();
    const RecipeRecord& r = currentRecipe().recipe();
    EXPECT_DOUBLE_EQ(r.mashRate, 0.3125);
    EXPECT_DOUBLE_EQ(r.spargeRate, 0.4375);
    EXPECT_DOUBLE_EQ(r.spargeTemp, 168.8);
    // 10 pounds times 0.3125 is 3.125; working from the rounded "0.31" would give 3.1. The sparge
    // volume likewise comes from 0.4375 and not from "0.44".
    EXPECT_DOUBLE_EQ(r.mashWaterVolume, 3.125);
    EXPECT_DOUBLE_EQ(r.spargeVolume, 4.375);
}

TEST_F(frmWaterMgmtTest, AnEditMarksTheRecipeChangedOnOk)
{
    frmWaterMgmt w(recipe, currentRecipe().waterMgmtInputs());
    w.Form_Resize();
    w.setBoxText(WaterBox::SpargeRate, "0.5");
    // The typed text is taken over and formatted when the box is left, so this call must come
    // before reading it back.
    w.boxLostFocus(WaterBox::SpargeRate);
    EXPECT_EQ(w.boxText(WaterBox::SpargeRate), "0.50");
    w.Form_Resize(); // a later resize keeps the change
    // Ticking box 2 must leave box 1 ticked, and no water is then added to the primary.
    w.setChecked(2, true);
    EXPECT_TRUE(w.isChecked(1));
    EXPECT_EQ(w.boxText(WaterBox::AddToPrimary), "0.0");
    w.cmdOK_Click();
    EXPECT_TRUE(currentRecipe().isChanged());
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().spargeRate, 0.5);
}

// A metric recipe: the window shows kilograms, liters per kilogram, degrees
// Celsius and liters, and OK hands the figures back in those units.
TEST_F(frmWaterMgmtTest, MetricRecipeInItsOwnUnits)
{
    RecipeDocument& doc = currentRecipe();
    // The zeros give way to the defaults by the time the window opens, converted to metric: 0.4
    // gallons a pound become 3.34 liters a kilogram, and 170 °F becomes 77 °C.
    doc.changeRecord([](RecipeRecord& r) {
        r.recipeUnitType = 1;
        r.recipeVolumeUnits = 4;
        r.mashRate = 0;
        r.spargeRate = 0;
        r.spargeTemp = 0;
    });
    // The malt and hops from SetUp are removed so that the 3 kilograms below are the whole grain
    // mass.
    doc.grid().clearIngredientRows();
    ASSERT_TRUE(doc.AddIngredient(kindMalt, "Pilsner", 3, 2, 2, 1.037, 2, -1));
    ASSERT_TRUE(doc.AddIngredient(kindHops, "Saaz", 28.349525, 3, 0.05, 3.5, 60, 0));
    doc.setVolumes(14.0, 11.0);
    defaultSettings.HoldInitialVolume = 1;
    // The capacity is in US gallons even for a metric recipe: 5 gallons are about 18.9 liters.
    defaultSettings.KettleCapacity = 5;
    doc.applyWaterDefaults();
    doc.recReset();

    frmWaterMgmt w(recipe, doc.waterMgmtInputs());
    w.Form_Resize();
    // The labels are looked up by object name, so these strings must match the names the window
    // gives them.
    auto label = [&w](const char* name) { return w.findChild<QLabel*>(QLatin1String(name))->text(); };
    EXPECT_EQ(label("lblGrainMass"), "3.0");
    EXPECT_EQ(label("lblGrainUnits"), "Kg");
    EXPECT_EQ(label("lblVolMass"), "Liters/Kg");
    EXPECT_EQ(label("lblTempUnits"), QStringLiteral("\u00B0C"));
    EXPECT_EQ(label("lblVolumeUnits"), "Liters");
    EXPECT_EQ(w.boxText(WaterBox::MashRate), "3.34");
    EXPECT_EQ(w.boxText(WaterBox::SpargeTemp), "77");
    // 3 x (3.34 + 3.34 - 1.0014) = 17.03 liters run off: over the 14 wanted, well within the 18.9 L kettle.
    const WaterReportLine& boil = w.plan().report.at(5);
    EXPECT_EQ(boil.value.trimmed(), "17.0");
    EXPECT_EQ(boil.warning, "  <- Over Target Volume");

    w.cmdOK_Click();
    // Being over the target only brings a warning: OK still writes the 17.0 worked out over the
    // 14.0 set above.
    EXPECT_EQ(doc.initialBoilVolumeText(), "17.0");
    EXPECT_DOUBLE_EQ(doc.recipe().mashRate, 3.34);
    EXPECT_DOUBLE_EQ(doc.recipe().spargeTemp, 77);
    EXPECT_NEAR(doc.recipe().mashWaterVolume, 3 * 3.34, 1e-9);
}

TEST_F(frmWaterMgmtTest, CancelWritesNothing)
{
    frmWaterMgmt w(recipe, currentRecipe().waterMgmtInputs());
    w.Form_Resize();
    w.setBoxText(WaterBox::MashRate, "1");
    w.boxLostFocus(WaterBox::MashRate);
    w.cmdCancel_Click();
    EXPECT_FALSE(currentRecipe().isChanged());
    // The edit was committed to its box but not to the recipe. The initial volume also stays 7.0,
    // where OK would have put the plan's figure.
    EXPECT_EQ(currentRecipe().initialBoilVolumeText(), "7.0");
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().mashRate, 0.4);
}

} // namespace
