/*
 * Drives the advanced malt formulator window through its own widgets and click handlers, with the
 * recipe and inventory windows at either end of the hand-over. A test fills in malts with target
 * shares, runs a solver, then reads the results from the formulation rows, the boxes and, after an
 * export, the recipe grid. Questions and messages go through the fixture's prompt object: a test
 * queues answers before the action that asks, and they are used up in order. The current recipe,
 * the inventory and the style source are shared state, so set-up and tear-down put them into a
 * known condition around each test.
 */
#include "services/Global.h"
#include "calculators/frmAdvMaltFormulator.h"
#include "inventory/Inventory.h"
#include "inventory/InventoryModel.h"
#include "inventory/frmInventory.h"
#include "common/AppState.h"
#include "recipe/RecipeDocument.h"
#include "recipe/RecipeFixture.h"
#include "recipe/StyleCheck.h"
#include "recipe/frmRecipe.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace qv;

namespace {

// Opens the formulator directly, without the recipe's malts, at 5 US gallons, 75 % mash efficiency
// and targets of 1.050 and 10.0. The expected solver numbers below depend on these values, so
// changing one here changes them too.
class frmAdvMaltFormulatorTest : public test::RecipeTest {
protected:
    frmRecipe* recipe = nullptr;
    frmAdvMaltFormulator* w = nullptr;

    void SetUp() override
    {
        RecipeTest::SetUp();
        currentRecipe().changeRecord([&](RecipeRecord& r) {
            r.recipeVolumeUnits = 1;
            r.mashType = 2;
            r.mashEfficiency = 75;
        });
        recipe = frmRecipe::instance();
        currentRecipe().setVolumes(6.5, 5.0);
        w = frmAdvMaltFormulator::instance();
        w->setVolume(5, 1, 2);
        w->setMashEff("75");
        w->setTargetOG("1.050");
        w->setTargetColor("10.0");
        // Setting up the recipe counts as editing it. Clearing the mark last lets a later
        // isChanged() report just what the test itself did.
        currentRecipe().recReset();
    }
    void TearDown() override
    {
        // A test may install its own style source. Clearing it here, rather than at the end of
        // that test, also covers a test that stops early at a failed ASSERT.
        styleRangesSource = nullptr;
        RecipeTest::TearDown();
    }

    // Adds two malts whose shares make 100 %. Adding alone leaves the total at 0 %, so the list
    // click is needed to bring the total up to date; without it the gravity command stays disabled
    // and trigger() on it does nothing.
    void paleAndCrystal()
    {
        w->addMalt("Pale", "0", 0, "$1.00", "90", "2", "1.037", "Yes");
        w->addMalt("Crystal", "0", 0, "$1.50", "10", "60", "1.034", "Yes");
        w->lvMalts_Click();
    }

    // Reads the malts as "name quantity unit", joined by commas. Items start at row 1, and the
    // walk ends at the first row that is not an item, so the hops further down are left out and a
    // recipe without malts gives an empty string.
    QString recipeMalts()
    {
        QStringList names;
        IngredientGrid& g = currentRecipe().grid();
        for (int r = 1; r < g.rows() && g.isItemRow(r); ++r)
            names << g.text(r, colName) + " " + g.text(r, colQuantity) + " " + g.text(r, colUnit);
        return names.join(", ");
    }
};

TEST_F(frmAdvMaltFormulatorTest, LoadingOpensTheFormulatorForTheInventory)
{
    // instance() creates and registers the window but does not show it, which lets the tests work
    // on it unseen.
    EXPECT_TRUE(isFormLoaded("frmAdvMaltFormulator"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->lblQuantity->text(), "Malt Formulation for 5.0 US Gallons");
    w->setVolume(20, 4, 1);
    EXPECT_EQ(w->lblQuantity->text(), "Malt Formulation for 20.0 Liters");
    w->close();
    // With nothing computed, close() goes through without a question and the loaded instance is
    // gone, so the next instance() call builds a new window.
    EXPECT_EQ(frmAdvMaltFormulator::loaded(), nullptr);
}

// On a desktop with a decimal comma the boxes show the comma from the start,
// and the targets they show are what the solver reads: the default gravity
// is 1,045, not 1045.
TEST_F(frmAdvMaltFormulatorTest, ADecimalCommaDesktopShowsAndReadsItsOwnNumbers)
{
    // The boxes get their first texts when the window is built, so the old window has to go and
    // the regional settings have to change before instance() is called again.
    w->close();
    test::useGermanRegional();
    w = frmAdvMaltFormulator::instance();
    EXPECT_EQ(w->txtTargetOG->text(), "1,045");
    EXPECT_EQ(w->txtTargetColor->text(), "8,0");
    EXPECT_EQ(w->txtCompOG->text(), "1,000");
    EXPECT_EQ(w->txtCompColor->text(), "0,0");
    EXPECT_EQ(w->lblQuantity->text(), "Malt Formulation for 5,0 US Gallons");
    w->addMalt("Pale", "0", 0, shownCurrency(1), "90", "2", "1,037", "Yes");
    w->addMalt("Crystal", "0", 0, shownCurrency(1.5), "10", "60", "1,034", "Yes");
    w->lvMalts_Click();
    w->mnuComputeOG->trigger();
    // A target misread as 1045 would be far above the 1.200 limit and bring up a message, so an
    // empty prompt list shows that the comma was understood.
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join("|").toStdString();
    EXPECT_EQ(w->txtCompOG->text(), "1,045");
    // A target typed with a point is read as the box shows it.
    w->setTargetOG("1.050");
    w->mnuComputeOG->trigger();
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join("|").toStdString();
    EXPECT_EQ(w->txtCompOG->text(), "1,050");
}

// The gravity solver needs target shares that total 100 %. With 60 in the first row, 40.5 makes
// 100.5, shown as 101 % and refused; 30 makes 90 %; 40 makes exactly 100 %, which turns the label
// green and enables both the menu command and its button.
TEST_F(frmAdvMaltFormulatorTest, TotalOfTheTargetShares)
{
    w->addMalt("A", "0", 0, "", "60", "2", "1.037", "Yes");
    w->addMalt("B", "0", 0, "", "40", "2", "1.037", "Yes");
    struct Case {
        const char* second;
        const char* caption;
        bool complete;
    } cases[] = {{"40.5", "(101%)", false}, {"30", "(90%)", false}, {"40", "(100%)", true}};
    for (const Case& c : cases) {
        w->txtPct->setText(c.second); // the selected (last) row
        EXPECT_EQ(w->formulation().rows[1].targetPct, c.second);
        EXPECT_EQ(w->lblTotal->text(), c.caption);
        EXPECT_EQ(w->mnuComputeOG->isEnabled(), c.complete);
        EXPECT_EQ(w->toolButtons.value("Calculate1")->isEnabled(), c.complete);
        EXPECT_EQ(w->lblTotal->palette().color(QPalette::Window), c.complete ? QColor(0, 255, 0) : QColor(255, 0, 0));
        // The solver that also aims at the colour does not depend on the total: its command stays
        // enabled in all three cases.
        EXPECT_TRUE(w->mnuComputeOGColor->isEnabled());
    }
    // The share box edits whichever row is selected. Row 0 goes from 60 to 70 while row 1 keeps
    // 40, hence 110 %. Editing shares does not mark the formulation changed; a solver run does.
    w->selectRow(0);
    w->txtPct->setText("70");
    EXPECT_EQ(w->lblTotal->text(), "(110%)");
    EXPECT_FALSE(w->isChanged());
}

TEST_F(frmAdvMaltFormulatorTest, AddedMaltAndItsRow)
{
    w->addMalt("Very Light DME", "0.0", 0, "  $0.00", "50", "1.5", "1.035", "No");
    // Stops the test here if the row is absent, because the item pointer fetched next would then
    // be null.
    ASSERT_EQ(w->lvMalts->topLevelItemCount(), 1);
    QTreeWidgetItem* item = w->lvMalts->topLevelItem(0);
    EXPECT_EQ(item->text(0), "Very Light DME");
    EXPECT_EQ(item->text(2), "Lbs");
    EXPECT_EQ(item->text(3), "  $0.00");
    EXPECT_EQ(item->text(5), "0");
    // The colour is padded on the left to six characters, while the cost keeps the blanks it was
    // passed with.
    EXPECT_EQ(item->text(6), "   1.5");
    EXPECT_EQ(w->selectedRow(), 0);
    // Adding neither marks nor totals.
    EXPECT_FALSE(w->isChanged());
    EXPECT_EQ(w->lblTotal->text(), "(0%)");
}

// The gravity solver treats shares as parts of the weight. 5 gallons at 1.050 need 250 gravity
// points; a pound of the mix gives (0.9 x 37 + 0.1 x 34) x 0.75 = 27.5 points, so 9.08 pounds are
// needed: 8.2 of Pale and 0.9 of Crystal. It keeps the shares fixed, so the colour comes out at
// 10.6 although the target is 10.0.
TEST_F(frmAdvMaltFormulatorTest, SolverRunMarksTheFormulationChanged)
{
    paleAndCrystal();
    w->mnuComputeOG->trigger();
    EXPECT_EQ(w->formulation().rows[0].quantity, "8.2");
    EXPECT_EQ(w->lvMalts->topLevelItem(1)->text(1), "0.9");
    EXPECT_EQ(w->txtCompOG->text(), "1.050");
    EXPECT_EQ(w->txtCompColor->text(), "10.6");
    EXPECT_TRUE(w->isChanged());
    EXPECT_TRUE(w->cmdCopyPct->isEnabled());
    EXPECT_EQ(w->toolButtons.value("Save")->toolTip(), "Save Recipe - Changed");

    // The colour solver writes one-decimal shares, then whole ones.
    w->mnuComputeResolution_Click(1);
    // The two resolution entries exclude each other: choosing one unchecks the other.
    EXPECT_TRUE(w->mnuComputeResolution[1]->isChecked());
    EXPECT_FALSE(w->mnuComputeResolution[0]->isChecked());
    w->tbToolBar_ButtonClick("Calculate2");
    // Copies the computed shares over the target shares, so the next gravity run would start from
    // what the colour solver found.
    w->cmdCopyPct_Click();
    EXPECT_EQ(w->formulation().rows[0].targetPct, w->formulation().rows[0].computedPct);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join("|").toStdString();

    // A refused run shows its message and marks nothing.
    w->maltsReset();
    w->setTargetOG("1.3");
    w->mnuComputeOG_Click();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, "OG greater than 1.200 will not be computed");
    EXPECT_EQ(prompt.last().title, "Error");
    EXPECT_FALSE(w->isChanged());
}

// A gauge stays hidden until its range is set: number 1 is for gravity, number 2 for colour. The
// top of the bar moves towards 0 as the value rises: 350 below the range, 215 at the middle of
// 1.040 to 1.060, and 0 above it. The bar has one colour inside the range and another on either
// side.
TEST_F(frmAdvMaltFormulatorTest, GravityGauge)
{
    EXPECT_FALSE(w->gaugeVisible(1));
    w->setTargetOG("1.050");
    w->setRange1(1.040, 1.060);
    EXPECT_TRUE(w->gaugeVisible(1));
    EXPECT_FALSE(w->gaugeVisible(2));
    EXPECT_EQ(w->gaugeToolTip(1), "OG Range: 1.040 - 1.060");
    EXPECT_EQ(w->gaugeBarTop(1), 215);
    EXPECT_EQ(w->gaugeBarColor(1), 65280u);
    w->setTargetOG("1.030");
    EXPECT_EQ(w->gaugeBarTop(1), 350);
    EXPECT_EQ(w->gaugeBarColor(1), 255u);
    w->setTargetOG("1.070");
    EXPECT_EQ(w->gaugeBarTop(1), 0);
    EXPECT_EQ(w->gaugeBarColor(1), 255u);

    // A range of one value: inside at it, outside either side, no division by zero.
    w->setTargetColor("5.0");
    w->setRange2(5, 5);
    EXPECT_EQ(w->gaugeToolTip(2), "Color Range: 5.0 - 5.0");
    EXPECT_EQ(w->gaugeBarColor(2), 65280u);
    w->setTargetColor("6.0");
    EXPECT_EQ(w->gaugeBarTop(2), 0);
    EXPECT_EQ(w->gaugeBarColor(2), 255u);
}

TEST_F(frmAdvMaltFormulatorTest, ExportReplacesTheRecipesMaltsAndRecomputes)
{
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Old Extract", 6, 0, 2, 1.036, 3, 0));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "Cascade", 1, 1, 1.25, 5, 60, 0));
    currentRecipe().computeRecipeColor();
    currentRecipe().recReset();
    // Kept so that the check after the export proves the recipe was recomputed, and did not happen
    // to show 1.050 already.
    const QString ogBefore = recipe->lblOG->text();

    paleAndCrystal();
    // Export needs a solver run first. Without one it shows a message, asks nothing and leaves the
    // recipe's malts alone.
    w->mnuFileExport_Click();
    EXPECT_EQ(prompt.last().text, "No Calculations Performed, There are No Changes to Export");
    EXPECT_EQ(recipeMalts(), "Old Extract 6.0 Lbs");

    w->mnuComputeOG_Click();
    // The Save button takes the same path as the export command. Cancelling must leave both the
    // malts and the recipe's changed mark untouched.
    prompt.answers = {MsgAnswer::Cancel};
    w->tbToolBar_ButtonClick("Save");
    EXPECT_EQ(prompt.last().text, "This Action Will Replace ALL Current Malt Entries in the Recipe");
    EXPECT_EQ(prompt.last().buttons, MsgButtons::OKCancel);
    EXPECT_EQ(recipeMalts(), "Old Extract 6.0 Lbs");
    EXPECT_FALSE(currentRecipe().isChanged());

    prompt.answers = {MsgAnswer::OK};
    w->mnuFileExport_Click();
    // Only the malt section is replaced; the hops stay, and cost and mash setting come along with
    // each malt. The recipe works out its gravity from the rounded weights: (8.2 x 37 + 0.9 x 34)
    // x 0.75 / 5 = 50.1 points, shown as 1.050. A completed export also closes the formulator.
    EXPECT_EQ(recipeMalts(), "Pale 8.2 Lbs, Crystal 0.9 Lbs");
    EXPECT_EQ(currentRecipe().grid().text(currentRecipe().grid().findSectionRow(kindHops), colName), "Cascade");
    EXPECT_EQ(currentRecipe().grid().text(1, colCost), "$1.00");
    EXPECT_EQ(currentRecipe().grid().text(2, colMash), "Yes");
    EXPECT_EQ(recipe->lblOG->text(), "1.050");
    EXPECT_NE(recipe->lblOG->text(), ogBefore);
    EXPECT_TRUE(currentRecipe().isChanged());
    EXPECT_EQ(frmAdvMaltFormulator::loaded(), nullptr);
}

TEST_F(frmAdvMaltFormulatorTest, ClosingWithResultsNotExported)
{
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Old Extract", 6, 0, 2, 1.036, 3, 0));
    currentRecipe().recReset();
    paleAndCrystal();
    w->mnuComputeOG_Click();

    prompt.answers = {MsgAnswer::Cancel};
    // close() returns false when the window refuses to close, so Cancel has to keep both the
    // window and its two malts.
    EXPECT_FALSE(w->close());
    // It names the recipe its formulation is for.
    EXPECT_EQ(prompt.last().text, "Malt Formulation NOT Saved to Recipe \"" + trimBlanks(currentRecipe().title()) +
                                      "\". Save Changes?");
    EXPECT_EQ(prompt.last().title, "Exit Advanced Formulator");
    EXPECT_EQ(w->maltCount(), 2);

    // Yes, then Cancel to the replacement: the formulation stays open.
    prompt.answers = {MsgAnswer::Yes, MsgAnswer::Cancel};
    EXPECT_FALSE(w->close());
    EXPECT_EQ(frmAdvMaltFormulator::loaded(), w);
    EXPECT_EQ(recipeMalts(), "Old Extract 6.0 Lbs");

    prompt.answers = {MsgAnswer::No};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(frmAdvMaltFormulator::loaded(), nullptr);
    EXPECT_EQ(recipeMalts(), "Old Extract 6.0 Lbs");
    EXPECT_FALSE(currentRecipe().isChanged());
}

TEST_F(frmAdvMaltFormulatorTest, DeleteAsksFirst)
{
    paleAndCrystal();
    w->selectRow(0);
    prompt.answers = {MsgAnswer::No};
    w->tbToolBar_ButtonClick("Delete");
    EXPECT_EQ(prompt.last().text, "Are you sure you want to Delete \"Pale\"?");
    EXPECT_EQ(w->maltCount(), 2);
    prompt.answers = {MsgAnswer::Yes};
    w->mnuEditDelete_Click();
    ASSERT_EQ(w->maltCount(), 1);
    EXPECT_EQ(w->formulation().rows[0].name, "Crystal");
}

// While the formulator is open, the inventory's command for adding to the recipe delivers the malt
// to the formulator instead. The new malt gets the share still missing from the total: with
// Crystal at 60 it receives 40.
TEST_F(frmAdvMaltFormulatorTest, InventoryMaltsComeHereWhileItIsOpen)
{
    const int row = inventory().append(invMalt, "Pale Ale Malt");
    inventory().setText(invMalt, row, "Cost", "$1.50");
    inventory().setText(invMalt, row, "Extract", "1.037");
    inventory().setText(invMalt, row, "Color", "3.0");
    w->addMalt("Crystal", "0", 0, "", "60", "60", "1.034", "Yes");
    frmInventory* inv = frmInventory::instance();
    w->mnuEditAdd_Click();
    EXPECT_TRUE(inv->isVisible());
    inv->selectTab(invMalt);
    inv->selectRow(invMalt, row);
    inv->lvInventory_Click(invMalt);
    inv->mnuEditAddRecipe_Click();
    ASSERT_EQ(w->maltCount(), 2);
    const FormulatorRow& r = w->formulation().rows[1];
    EXPECT_EQ(r.name, "Pale Ale Malt");
    EXPECT_EQ(r.targetPct, "40");
    EXPECT_EQ(w->selectedRow(), 1);
    EXPECT_EQ(w->lblTotal->text(), "(100%)");
    EXPECT_FALSE(currentRecipe().grid().isItemRow(1)); // nothing went into the recipe
}

// For tests in which the recipe window opens the formulator and fills it from the recipe. The
// inherited window is closed first, since one that is already open would just be brought forward.
// The pointer is null from then on, so helpers that use it, such as paleAndCrystal(), cannot be
// called here.
class MaltHandOverTest : public frmAdvMaltFormulatorTest {
protected:
    void SetUp() override
    {
        frmAdvMaltFormulatorTest::SetUp();
        w->close(); // the recipe window opens its own
        w = nullptr;
    }
};

TEST_F(MaltHandOverTest, RecipeMaltsAndTargetsWithAStyle)
{
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Pale", 8, 0, 1.5, 1.037, 2, 1));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Crystal", 1, 0, 2, 1.034, 60, 1));
    // 16 ounces count as one pound when the shares are worked out: 8, 1 and 1 of 10 pounds give
    // 80, 10 and 10 %. The row itself keeps ounces as its unit.
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Sugar", 16, 1, 1, 1.046, 0, 0));
    currentRecipe().computeRecipeColor();
    StyleRanges s;
    s.og = {1.040, 1.060};
    s.srm = {4, 9};
    // The ranges are captured by value because the source outlives this scope and stays installed
    // until TearDown. It answers for index 0, the one chooseStyle() is given below, and has no
    // ranges for other indexes.
    styleRangesSource = [s](int i) { return i == 0 ? std::optional<StyleRanges>(s) : std::nullopt; };
    currentRecipe().chooseStyle(StyleEntry::Listed, QStringLiteral("Amber"), 0);
    recipe->tbToolBar_ButtonClick("MaltForm");

    frmAdvMaltFormulator* f = frmAdvMaltFormulator::loaded();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    // A window of the kit's own, not the recipe window's child; it names its recipe.
    EXPECT_EQ(f->parentWidget(), nullptr);
    EXPECT_EQ(f->windowTitle(), "Advanced Malt Formulator - " + trimBlanks(currentRecipe().title()));
    ASSERT_EQ(f->maltCount(), 3);
    EXPECT_EQ(f->formulation().rows[0].targetPct, "80");
    EXPECT_EQ(f->formulation().rows[1].targetPct, "10");
    EXPECT_EQ(f->formulation().rows[2].targetPct, "10");
    EXPECT_EQ(f->formulation().rows[2].units, "Oz");
    EXPECT_EQ(f->formulation().rows[0].mash, "Yes");
    EXPECT_EQ(f->txtMashEff->text(), recipe->lblMashEfficiency->text());
    EXPECT_EQ(f->lblQuantity->text(), "Malt Formulation for 5.0 US Gallons");
    // Computed results are the targets; the gauges still show the style.
    EXPECT_EQ(f->txtTargetOG->text(), recipe->lblOG->text());
    EXPECT_EQ(f->txtTargetColor->text(), recipe->lblColor->text());
    EXPECT_EQ(f->gaugeToolTip(1), "OG Range: 1.040 - 1.060");
    EXPECT_EQ(f->gaugeToolTip(2), "Color Range: 4.0 - 9.0");
    EXPECT_EQ(f->lblTotal->text(), "(100%)");
}

// The recipe's malts go to the formulator and back as the numbers the recipe
// holds: a cost worked out per kilogram stays whole and shows three digits,
// a colour the grid rounds stays as it was.
TEST_F(MaltHandOverTest, CostsAndColoursGoThereAndBackWhole)
{
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Munich", 4, 0, 1.0, 1.035, 8.25, 1));
    currentRecipe().setIngredientUnit(1, 2, 4, 1.0); // pounds to kilograms: $1.00 a pound
    IngredientGrid& g = currentRecipe().grid();
    // value() gives the number the grid holds, text() its rounded display. A dollar a pound is
    // about 2.2046 a kilogram, so a cost read back from "$2.20" would fail the exact comparison at
    // the end, as would a colour of 8.3 in place of 8.25.
    const double perKg = g.value(1, colCost);
    ASSERT_EQ(g.text(1, colCost), "$2.20");
    ASSERT_EQ(g.text(1, colColor), "8.3");
    recipe->tbToolBar_ButtonClick("MaltForm");
    frmAdvMaltFormulator* f = frmAdvMaltFormulator::loaded();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->maltCount(), 1);
    EXPECT_EQ(f->formulation().rows[0].cost, "$2.20");
    EXPECT_EQ(trimBlanks(f->formulation().rows[0].color), "8.25");
    // The run is there because export refuses a formulation without results.
    f->mnuComputeOG_Click();
    prompt.answers = {MsgAnswer::OK};
    f->mnuFileExport_Click();
    ASSERT_TRUE(g.isItemRow(1));
    EXPECT_EQ(g.value(1, colCost), perKg);
    EXPECT_EQ(g.text(1, colCost), "$2.20");
    EXPECT_EQ(g.value(1, colColor), 8.25);
}

// Asked for again while it is open (the tool button, then the menu), the
// formulator comes to the front with its formulation as it was: the
// recipe's malts are not added a second time.
TEST_F(MaltHandOverTest, ASecondOpenBringsItForwardAndAddsNothing)
{
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Pale", 8, 0, 1.5, 1.037, 2, 1));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Crystal", 1, 0, 2, 1.034, 60, 1));
    recipe->tbToolBar_ButtonClick("MaltForm");
    frmAdvMaltFormulator* f = frmAdvMaltFormulator::loaded();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->maltCount(), 2);
    // This target differs from what the recipe handed over, so it would be overwritten if a later
    // open filled the window again.
    f->txtTargetOG->setText(QStringLiteral("1.050"));
    recipe->tbToolBar_ButtonClick("MaltForm");
    recipe->mnuToolsAdvanced->trigger();
    EXPECT_EQ(frmAdvMaltFormulator::loaded(), f);
    EXPECT_EQ(f->maltCount(), 2);
    EXPECT_EQ(f->lblTotal->text(), "(100%)");
    EXPECT_EQ(f->txtTargetOG->text(), "1.050");
}

// A bill of seven malts whose shares, each rounded alone, sum to 101 %: the
// formulator opens with shares that sum to 100 and computes at once.
TEST_F(MaltHandOverTest, SharesOfSevenMaltsTotalAHundredAndCompute)
{
    // The bill weighs 9 pounds. Rounded alone, the shares are 61, 17, 9, 6, 3, 3 and 2, which make
    // 101. Wheat, at 5.56 %, has the smallest fraction of those rounded up, so it is the one that
    // drops to 5.
    const std::pair<const char*, double> bill[] = {{"Pilsner", 5.5}, {"Munich", 1.5},  {"Vienna", 0.85}, {"Wheat", 0.5},
                                                   {"Carapils", 0.25}, {"Crystal", 0.25}, {"Melanoidin", 0.15}};
    for (const auto& [name, lbs] : bill)
        ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, QString::fromLatin1(name), lbs, 0, 1, 1.037, 3, 1));
    recipe->mnuToolsAdvanced->trigger();
    frmAdvMaltFormulator* f = frmAdvMaltFormulator::loaded();
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->maltCount(), 7);
    QStringList shares;
    for (const auto& r : f->formulation().rows) shares << r.targetPct;
    EXPECT_EQ(shares, (QStringList{"61", "17", "9", "5", "3", "3", "2"}));
    EXPECT_EQ(f->lblTotal->text(), "(100%)");
    // Drops earlier prompts, so that the check below concerns the solver run alone.
    prompt.shown.clear();
    f->mnuComputeOG->trigger();
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join("|").toStdString();
}

// Opening from an empty recipe is allowed and gives an empty list. The targets are then 1.036 and
// 3.0, not the 1.045 and 8.0 of a window opened on its own, and without a style the gravity gauge
// stays hidden.
TEST_F(MaltHandOverTest, NoMaltsAndNoStyle)
{
    recipe->mnuToolsAdvanced_Click();
    frmAdvMaltFormulator* f = frmAdvMaltFormulator::loaded();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->maltCount(), 0);
    EXPECT_EQ(f->txtTargetOG->text(), "1.036");
    EXPECT_EQ(f->txtTargetColor->text(), "3.0");
    EXPECT_FALSE(f->gaugeVisible(1));
}

} // namespace
