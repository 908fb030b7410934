/*
 * Checks the water treatment calculator, which turns amounts of salts into mineral contributions,
 * adds them up and judges the totals against a chosen famous water. It opens with the salts
 * already among the recipe's other ingredients, and saving writes them back there in teaspoons.
 * Closing asks about saving when a salt has changed, but not when just the target water has. The
 * chosen water goes to the settings on Accept.
 */
#include "calculators/frmWaterTreatment.h"
#include "recipe/RecipeFixture.h"
#include "recipe/frmRecipe.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

using namespace qv;

namespace {

class frmWaterTreatmentTest : public test::RecipeTest {
protected:
    frmRecipe* recipe = nullptr;
    void SetUp() override
    {
        RecipeTest::SetUp();
        currentRecipe().changeRecord([&](RecipeRecord& r) { r.recipeVolumeUnits = 1; });
        recipe = frmRecipe::instance();
        currentRecipe().setVolumes(5.0, 5.0);
    }
    IngredientGrid& grid() { return currentRecipe().grid(); }
    // The rows of the other-ingredient section as "name qty unit".
    QStringList otherRows()
    {
        QStringList out;
        // Rows of the section have an empty first column, so the walk ends at the first row with
        // text there or at the last row of the grid.
        for (int r = grid().findSectionRow(2); r <= grid().lastRow() && grid().text(r, 0).isEmpty(); ++r)
            out << grid().text(r, 1) + " " + grid().text(r, 2) + " " + grid().text(r, 3);
        return out;
    }
};

TEST_F(frmWaterTreatmentTest, OpensFromTheRecipeModalWithTheRecipesSalts)
{
    ASSERT_TRUE(currentRecipe().AddIngredient(kindOther, "Gypsum", 1.0, 5, 0, 0, 0, 0));
    // Adding the gypsum marks the recipe as changed; the reset lets the last check show that
    // opening and cancelling did not.
    currentRecipe().recReset();
    QString caption, tsp, grams, volume;
    bool modal = false;
    // The toolbar call returns once the window is closed, so the texts are copied out here, inside
    // the window's event loop, and compared afterwards.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<frmWaterTreatment*>(QApplication::activeModalWidget());
        if (!w) return;
        modal = true;
        caption = w->windowTitle();
        tsp = w->tspText(3);
        grams = w->gramsText(3);
        volume = w->volumeText() + " " + w->volumeUnitsText();
        w->cmdCancel_Click();
    });
    recipe->tbToolBar_ButtonClick("Water");
    EXPECT_TRUE(modal);
    EXPECT_EQ(caption, "Water Treatment Calculator");
    EXPECT_EQ(tsp, "1.0");
    EXPECT_EQ(grams, "4.8");
    EXPECT_EQ(volume, "5.0 " + currentRecipe().volumeUnitsCaption());
    EXPECT_FALSE(currentRecipe().isChanged());
}

TEST_F(frmWaterTreatmentTest, GridsShowContributionsTotalsAndColouredVerdicts)
{
    frmWaterTreatment w(recipe);
    EXPECT_EQ(w.chemicalCell(0, 1), "Water Treatment Chemical");
    EXPECT_EQ(w.chemicalCell(1, 1), " Calcium Carbonate (Chalk)");
    EXPECT_EQ(w.chemicalCell(2, 1), " Calcium Chloride");
    EXPECT_EQ(w.totalsCell(2, 1), "295"); // Burton-on-Trent
    // One gram of gypsum in 5 US gallons, 18.93 liters, is about 52.8 mg a liter. Calcium is some
    // 23 % of it, giving 12, and sulfate some 56 %, giving 30.
    w.setGramsText(3, "1.0");
    EXPECT_EQ(w.chemicalCell(3, 2), "12");
    EXPECT_EQ(w.chemicalCell(3, 7), "30");
    // The totals grid has the sum of the salts in row 1, the target water in row 2 and the verdict
    // in row 3. 12 against Burton's 295 is low.
    EXPECT_EQ(w.totalsCell(1, 1), "12");
    EXPECT_EQ(w.totalsCell(3, 1), "Low");
    EXPECT_EQ(w.totalsTextColor(3, 1), QColor(255, 0, 0));
    EXPECT_EQ(w.totalsCell(3, 2), "Low");
    // The salts are the same, but the target is now much softer, so the verdict on the same 12
    // turns to high.
    w.selectFamous(9); // Pilzen
    EXPECT_EQ(w.totalsCell(3, 1), "High");
    // An emptied box counts as no salt.
    w.setGramsText(3, "");
    EXPECT_EQ(w.totalsCell(3, 5), "Low");
    w.selectFamous(4); // Dusseldorf: no magnesium
    // No magnesium added against a target of none must be judged a match and not low.
    EXPECT_EQ(w.totalsCell(3, 4), "OK");
    EXPECT_EQ(w.totalsTextColor(3, 4), QColor(0, 128, 0));
}

TEST_F(frmWaterTreatmentTest, AcceptWritesTeaspoonsIntoTheRecipe)
{
    ASSERT_TRUE(currentRecipe().AddIngredient(kindOther, "Calcium Chloride", 2.5, 3, 0, 0, 0, 0));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindOther, "Irish Moss", 1, 5, 0, 0, 0, 0));
    currentRecipe().recReset();
    frmWaterTreatment w(recipe);
    // The 2.5 in the recipe's own unit is shown converted to teaspoons, to one decimal.
    EXPECT_EQ(w.tspText(2), "0.5");
    w.udcDelta_UpClick(4); // Epsom, half a teaspoon
    w.cmdAccept_Click();
    // The salt already in the recipe is rewritten in its own row, now in teaspoons. Irish Moss is
    // not a salt of the calculator and stays as it was, and the new salt goes to the end.
    EXPECT_EQ(otherRows(), QStringList({"Calcium Chloride 0.5 Tsp", "Irish Moss 1.0 Tsp", "Epsom 0.5 Tsp"}));
    EXPECT_TRUE(currentRecipe().isChanged());
    EXPECT_EQ(settings.values.value("Water Treatment/Famous Water"), "1");
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST_F(frmWaterTreatmentTest, ClosingAsksOnlyAfterASaltChanged)
{
    {
        frmWaterTreatment w(recipe);
        w.grdTotals_Click(2, 1);
        ASSERT_TRUE(w.editorVisible());
        w.setEditText("100");
        w.grdTotals_LeaveCell();
        EXPECT_EQ(w.totalsCell(2, 1), "100");
        // Typing over a target figure leaves the index at 0, since the target is no longer one of
        // the listed waters.
        EXPECT_EQ(w.state().famousIndex, 0);
        w.cmdCancel_Click();
        EXPECT_TRUE(prompt.shown.isEmpty());
        EXPECT_FALSE(settings.values.contains("Water Treatment/Famous Water"));
    }
    // Each answer with whether a row is written and how the window ends. A result of -1 means it
    // stayed open.
    const struct {
        MsgAnswer answer;
        bool written;
        int result;
    } cases[] = {{MsgAnswer::No, false, QDialog::Rejected}, {MsgAnswer::Yes, true, QDialog::Accepted},
                 {MsgAnswer::Cancel, false, -1}};
    for (const auto& c : cases) {
        // The Yes case writes a salt into the grid, so each case starts from an emptied grid and
        // an unchanged recipe.
        grid().reset();
        currentRecipe().recReset();
        prompt.shown.clear();
        prompt.answers = {c.answer};
        frmWaterTreatment w(recipe);
        // -1 is set beforehand because it differs from both Accepted and Rejected, which makes a
        // window left open recognizable.
        w.setResult(-1);
        w.setTspText(1, "1");
        w.cmdCancel_Click();
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.last().text, "Water Treatment Values have Changed.  Save Changes to Recipe?");
        EXPECT_EQ(prompt.last().title, "Quintavelo Water Treatment");
        EXPECT_EQ(otherRows().size(), c.written ? 1 : 0);
        EXPECT_EQ(w.result(), c.result);
    }
}

} // namespace
