/*
 * Checks the yeast starter and kraeusening volumes worked out from the recipe's volume, units,
 * gravity and carbonation level, and where the two Add buttons write them. The starter goes to the
 * recipe's comment and yeast rows, the kraeusening to the priming instructions and carbonation of
 * the fermentation window. Each button turns itself off once its result is added, and a new volume
 * turns the starter's button on again. The recipe has to be set up before the window is built,
 * because the window takes its figures from it.
 */
#include "calculators/frmStarter.h"
#include "recipe/frmComments.h"
#include "recipe/frmFermentation.h"
#include "support/WindowControls.h"
#include "recipe/RecipeFixture.h"
#include "recipe/frmRecipe.h"

#include <QApplication>
#include <QRadioButton>
#include <QTimer>

using namespace qv;

namespace {

class frmStarterTest : public test::RecipeTest {
protected:
    frmRecipe* recipe = nullptr;
    void SetUp() override
    {
        RecipeTest::SetUp();
        currentRecipe().changeRecord([&](RecipeRecord& r) {
            r.recipeUnitType = 0;
            r.recipeVolumeUnits = 1;
        });
        recipe = frmRecipe::instance();
        // The units are set before the volumes, so that 5.0 is taken as US gallons.
        currentRecipe().setVolumes(5.0, 5.0);
        currentRecipe().setComment(QString());
    }
};

TEST_F(frmStarterTest, ResultsForAUsRecipe)
{
    frmStarter w(recipe);
    w.setGravityText("1.050");
    EXPECT_EQ(w.windowTitle(), "Starter/Kraeusening");
    EXPECT_EQ(w.starterLine(), "Yeast Starter Volume = 16 US Fl Oz");
    EXPECT_EQ(w.kraeuseningLine(), " Kraeusening Volume = 51 US Fl Oz");
    // Opening uses the middle level, 1, which gave 51. Level 2 asks for more and level 0 for less.
    w.optLevel_Click(2);
    EXPECT_EQ(w.kraeuseningLine(), " Kraeusening Volume = 60 US Fl Oz");
    w.optLevel_Click(0);
    EXPECT_EQ(w.kraeuseningLine(), " Kraeusening Volume = 42 US Fl Oz");

    // A gravity of 1.000 is that of plain water, with nothing to ferment, so no kraeusening volume
    // exists. The starter depends on volume and stays available until that is 0.
    w.setGravityText("1.000");
    EXPECT_EQ(w.kraeuseningLine(), " Kraeusening Volume = N/A");
    EXPECT_FALSE(w.addKraeusenEnabled());
    EXPECT_TRUE(w.addYeastEnabled());
    w.setVolumeText("0");
    EXPECT_EQ(w.starterLine(), "Yeast Starter Volume = N/A");
    EXPECT_FALSE(w.addYeastEnabled());
}

TEST_F(frmStarterTest, StarterForEachVolumeUnit)
{
    // The starter is one fortieth of the batch in each system: 5 US gallons are 640 fl oz, giving
    // 16; 20 liters give 0.5; 5 imperial gallons are 800 fl oz, giving 20.
    const struct {
        int16_t system, unit;
        double volume;
        const char* line;
    } cases[] = {{0, 1, 5, "Yeast Starter Volume = 16 US Fl Oz"},
                 {1, 4, 20, "Yeast Starter Volume = 0.5 Liters"},
                 {2, 6, 5, "Yeast Starter Volume = 20 Imp Fl Oz"}};
    for (const auto& c : cases) {
        currentRecipe().changeRecord([&](RecipeRecord& r) {
            r.recipeUnitType = c.system;
            r.recipeVolumeUnits = c.unit;
        });
        currentRecipe().setVolumes(c.volume, c.volume);
        // A new window for each case, built after the units and volumes are set, since it reads
        // them on opening.
        frmStarter w(recipe);
        EXPECT_EQ(w.starterLine(), c.line);
    }
}

TEST_F(frmStarterTest, AddingTheStarterWritesTheCommentAndTheYeastRows)
{
    currentRecipe().setComment("Brew day notes.");
    frmComments* comments = frmComments::instance();
    ASSERT_TRUE(currentRecipe().AddIngredient(kindYeast, "Ale", 2, 0, 2, 0.75, 0, 0));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindYeast, "Lager", 1, 3, 2, 0.75, 0, 0));
    frmStarter w(recipe);
    w.cmdAddYeast_Click();
    // The record keeps carriage return and line feed pairs, while the text box gives back plain
    // line feeds, so the same comment is compared in two forms.
    EXPECT_EQ(currentRecipe().comments().comment, "Brew day notes.\r\n\r\nYeast Starter Volume: 16 US Fl Oz");
    EXPECT_EQ(test::ctl(comments).txtComment->toPlainText(), "Brew day notes.\n\nYeast Starter Volume: 16 US Fl Oz");
    EXPECT_EQ(prompt.last().text, "Yeast Starter Volume = 16 US Fl Oz added to Comments Window");
    EXPECT_FALSE(w.addYeastEnabled());
    const IngredientGrid& grid = currentRecipe().grid();
    // The last ingredient stands one row above the end of the grid. The two yeasts are the last
    // ingredients, and adding the starter rewrites their quantity and unit.
    const int lastItem = grid.rows() - 2;
    EXPECT_EQ(grid.text(lastItem, colQuantity), "1");
    EXPECT_EQ(grid.text(lastItem - 1, colUnit), "Starter");

    w.setVolumeText("6.0");
    EXPECT_TRUE(w.addYeastEnabled());
    // 6 gallons are 768 fl oz, and a fortieth of that is 19.2, shown as 19. The second adding must
    // replace the earlier starter line and not append another.
    w.cmdAddYeast_Click();
    EXPECT_EQ(currentRecipe().comments().comment, "Brew day notes.\r\n\r\nYeast Starter Volume: 19 US Fl Oz");
    EXPECT_TRUE(currentRecipe().isChanged());
}

TEST_F(frmStarterTest, AddingTheKraeuseningWritesTheConditioning)
{
    frmStarter w(recipe);
    w.setGravityText("1.050");
    w.cmdAddKraeusen_Click();
    frmFermentation* f = frmFermentation::instance();
    bool hasYeast = false;
    // The record is gathered from the windows before it is read. hasYeast is merely an output the
    // call requires.
    currentRecipe().gatherRecipe(hasYeast);
    // The stored text is a fixed width field filled up with blanks, so it is trimmed before
    // comparing.
    EXPECT_EQ(trimBlanks(currentRecipe().recipe().primingComments), "Use 51 US Fl Oz for Medium carbonation.");
    // Carbonation 1 is the medium level the window opened with; the record and the option button
    // must agree on it.
    EXPECT_EQ(currentRecipe().recipe().carbonation, 1);
    EXPECT_TRUE(test::ctl(f).optCarbonation[1]->isChecked());
    EXPECT_EQ(test::ctl(f).txtConditioning->text(), "Use 51 US Fl Oz for Medium carbonation.");
    EXPECT_EQ(prompt.last().text, " Kraeusening Volume = 51 US Fl Oz added to \nFermentation/Priming Instructions Window");
    EXPECT_FALSE(w.addKraeusenEnabled());
}

TEST_F(frmStarterTest, LeavingTheBoxesFormatsThem)
{
    frmStarter w(recipe);
    w.setGravityText("1.05");
    w.setVolumeText("5");
    // Setting the text does not format it. Leaving the boxes does, with three decimals for gravity
    // and one for volume.
    w.leaveBoxes();
    EXPECT_EQ(w.gravityText(), "1.050");
    EXPECT_EQ(w.volumeText(), "5.0");
}

TEST_F(frmStarterTest, TheRecipeCommandOpensItModal)
{
    bool modal = false;
    // The timer runs inside the modal window's event loop and closes it; without this the toolbar
    // call below would not return.
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<frmStarter*>(QApplication::activeModalWidget())) {
            modal = true;
            w->cmdClose_Click();
        }
    });
    recipe->tbToolBar_ButtonClick("Starter");
    EXPECT_TRUE(modal);
}

} // namespace
