#include "calculators/frmWaterMgmt.h"
#include "recipe/RecipeFixture.h"
#include "recipe/RecipeCommands.h"
#include "recipe/frmRecipe.h"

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
        currentRecipe().setVolumes("7.0", "6.0");
        ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Pale", 10, 0, 1, 1.036, 3, -1));
        ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "Cascade", 2, 1, 1, 5, 60, 0));
        defaultSettings.HoldInitialVolume = 0;
        defaultSettings.HoldFinalVolume = 1;
        defaultSettings.FullBoil = 0;
        defaultSettings.KettleCapacity = 10;
        currentRecipe().applyWaterDefaults();
        currentRecipe().recReset();
    }
};

TEST_F(frmWaterMgmtTest, OpensWithACompleteReportAndNoChangePending)
{
    frmWaterMgmt w(recipe, currentRecipe().waterMgmtInputs());
    w.Form_Resize();
    EXPECT_EQ(w.windowTitle(), "Water Management");
    EXPECT_EQ(w.boxText(WaterBox::MashRate), "0.40");
    EXPECT_FALSE(w.isChecked(0));
    EXPECT_TRUE(w.isChecked(1));
    EXPECT_EQ(w.boxText(WaterBox::AddToPrimary), "0.3");
    EXPECT_EQ(w.plan().report.size(), 13u);
    EXPECT_FALSE(w.plan().volumesChanged);

    // OK without edits: the volumes and rates go back, the recipe stays unchanged.
    w.cmdOK_Click();
    EXPECT_EQ(currentRecipe().initialBoilVolumeText(), "6.8");
    EXPECT_EQ(currentRecipe().fermentVolumeText(), "6.0");
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().mashWaterVolume, 4.0);
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().spargeTemp, 170);
}

TEST_F(frmWaterMgmtTest, AnEditMarksTheRecipeChangedOnOk)
{
    frmWaterMgmt w(recipe, currentRecipe().waterMgmtInputs());
    w.Form_Resize();
    w.setBoxText(WaterBox::SpargeRate, "0.5");
    w.boxLostFocus(WaterBox::SpargeRate);
    EXPECT_EQ(w.boxText(WaterBox::SpargeRate), "0.50");
    w.Form_Resize(); // a later resize keeps the change
    w.setChecked(2, true);
    EXPECT_TRUE(w.isChecked(1));
    EXPECT_EQ(w.boxText(WaterBox::AddToPrimary), "0.0");
    w.cmdOK_Click();
    EXPECT_TRUE(currentRecipe().isChanged());
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().spargeRate, 0.5);
}

TEST_F(frmWaterMgmtTest, CancelWritesNothing)
{
    frmWaterMgmt w(recipe, currentRecipe().waterMgmtInputs());
    w.Form_Resize();
    w.setBoxText(WaterBox::MashRate, "1");
    w.boxLostFocus(WaterBox::MashRate);
    w.cmdCancel_Click();
    EXPECT_FALSE(currentRecipe().isChanged());
    EXPECT_EQ(currentRecipe().initialBoilVolumeText(), "7.0");
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().mashRate, 0.4);
}

} // namespace
