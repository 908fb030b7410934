// The recipe window's loading and saving, with the recipe list and the two
// satellite windows around it: the way a recipe travels from the files into
// the windows and back.
#include "LibraryFixture.h"
#include "support/WindowControls.h"
#include "services/Global.h"
#include "kit/UiForm.h"
#include "common/AppState.h"
#include "common/FileIO.h"
#include "recipe/frmComments.h"
#include "recipe/frmFermentation.h"
#include "recipe/frmRecipe.h"
#include "support/RecipeFileBuilders.h"
#include "common/TextRules.h"
#include "services/frmPreview.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <functional>
#include <QToolBar>
#include <QTest>
#include <QPointer>

using namespace qv;

namespace {

class RecipeLoadSaveTest : public test::LibraryTest {
protected:
    // The windows are fetched anew at each use instead of being kept in members, because some
    // tests unload all windows and then need the new instance.
    frmRecipe* recipe() { return frmRecipe::instance(); }
    frmRecipeList* list() { return frmRecipeList::instance(); }
    frmFermentation* ferment() { return frmFermentation::instance(); }
    frmComments* comments() { return frmComments::instance(); }

    // A recipe with something in every field the windows show.
    void fillRecipe(const QString& name)
    {
        // Starting from an empty record keeps items and fields of an earlier call out, which
        // matters to tests that call this in a loop.
        filled = RecipeData{};
        {
            RecipeRecord& r = filled.recipe;
            // The tests that save this recipe set the id to 1 first, the slot they read back.
            r.recipeId = 0;
            r.recipeName = fixedField(name, 60);
            r.styleName = fixedField(QString(), 60);
            r.recipeType = 1;
            r.recipeUnitType = 1;
            r.recipeVolumeUnits = 4;
            r.initialVolume = 25;
            r.finalVolume = 19.5;
            r.boilTime = 75;
            r.mashType = 2;
            r.mashEfficiency = 72;
            // The three stages differ on purpose. The first is complete. The second lasts 0 and so
            // is unused, yet it still carries a unit, a temperature and a vessel that must not be
            // shown. The third lasts 14 but has -1, nothing chosen, as unit and vessel.
            r.fermentDuration = {7, 0, 14};
            r.fermentUnits = {0, 1, -1};
            r.fermentTemp = {18, 50, 12};
            r.fermentVessel = {1, 2, -1};
            // 7 lies outside the container options, so loading has to fall back to the first one.
            r.primingContainer = 7;
            r.carbonation = 2;
            r.primingComments = fixedField("  Prime with honey ", 80);
            r.dateCreated = fixedField("May-01-2008", 11);
            r.idCode = fixedField("PA-1", 10);
            r.labelText = fixedField("Summer", 35);
            r.agingCount = 3;
            r.agingUnits = 1;
            // -9999 is how an empty temperature is stored. 0 could not serve, since it is a
            // temperature that the window shows.
            r.agingTemp = -9999.0;
            // The items below occupy indexes 1 to 3; index 0 is not used.
            r.itemCount = 3;
        }
        auto item = [this](int i, int type, const char* n, double q, int units, double cost, double ch, double col,
                           int mash) {
            RecipeItemRecord& it = filled.items[static_cast<size_t>(i)];
            it = RecipeItemRecord{};
            it.itemType = static_cast<int16_t>(type);
            it.itemName = fixedField(QString::fromLatin1(n), 50);
            it.quantity = q;
            it.units = static_cast<int16_t>(units);
            it.unitCost = cost;
            it.characteristic = ch;
            it.colorOrBoilTime = col;
            it.mash = static_cast<int16_t>(mash);
        };
        // The yeast is stored first, the malt second and the hop third, unlike the order of the
        // grid's sections, so a test can tell whether rows are placed by type.
        item(1, 3, "Ale Yeast", 1, 0, 6.5, 0.75, 0, 0);
        item(2, 0, "Pale", 4, 2, 1.25, 1.037, 3, -1);
        item(3, 1, "Saaz", 28, 3, 0.1, 3.5, 60, 0);
        // The stored comment parts its lines with CR LF, the edit box with LF alone.
        filled.comments = QStringLiteral("Line one\r\nLine two");
    }

    // Opens the filled recipe in the recipe window, as the recipe list does.
    void load()
    {
        recipe();
        // The form goes back to its defaults before it is filled, so a second load in the same
        // test starts from a grid without ingredient rows.
        currentRecipe().initRecipeForm(QString());
        currentRecipe().populateRecipeForm(filled);
    }

    // This is the record that load() opens. Tests change it between fillRecipe() and load(), or
    // assign a record read from the store to see it opened again.
    RecipeData filled;

    int rowNamed(const QString& name)
    {
        // The first row with exactly this name wins, and -1 means there is none. Callers hand the
        // result straight to setRow(), so the name must be in the grid.
        const IngredientGrid& g = currentRecipe().grid();
        for (int r = 0; r < g.rows(); ++r)
            if (g.text(r, colName) == name) return r;
        return -1;
    }
    void editQuantity(const QString& name, const QString& quantity)
    {
        // The click carries no row of its own, so the row is made current first. The click then
        // brings it into the edit panel, and the text set in the quantity box reaches that row.
        currentRecipe().grid().setRow(rowNamed(name));
        recipe()->grdIngredients_Click();
        recipe()->txtQty->setText(quantity);
    }

    static RecipeRecord stored(int slot)
    {
        RecipeData d;
        // The outcome is not examined here; tests to which it matters call loadRecipe() themselves
        // and check for Loaded.
        RecipeStore().loadRecipe(slot, d);
        return d.recipe;
    }
    static int storedRecipes()
    {
        int n = 0;
        // The count comes from the files and not from the tree, so a test can find out where the
        // two differ, as after a deleted recipe is saved again.
        readStoredRecipes([&](RecipeRecord&) { ++n; });
        return n;
    }
    void open(const QString& key)
    {
        // The double-click handler is given no node, so the node is made current first.
        list()->tvRecipes->setCurrentIndex(list()->findNode(key));
        list()->tvRecipes_DblClick();
    }
    // A new recipe from the list, titled and saved (no yeast: its notice is answered).
    void newSaved(const QString& title)
    {
        list()->mnuFileNew_Click();
        recipe()->txtRecipeTitle->setText(title);
        // The malt gives tests a row named "Malt" to edit. The yeast keeps the save from raising
        // the no-yeast notice, so later counts of shown messages start from nothing.
        recipe()->cmdAddNew_Click(kindMalt);
        recipe()->cmdAddNew_Click(kindYeast);
        recipe()->mnuFileSave_Click();
    }
};

TEST_F(RecipeLoadSaveTest, NewRecipeFormShowsTheDefaults)
{
    // The preferences are set before the form is started, as that is when they are read: 1 gives
    // Lager, 2 Imperial Measures and 6 Imp Gallons.
    defaultSettings.RecipeType = 1;
    defaultSettings.UnitMeasure = 2;
    defaultSettings.VolumeUnits = 6;
    // Old values are put into the two satellite windows first, so the checks below can tell what
    // starting a recipe clears from what it leaves alone.
    test::ctl(ferment()).chkAge->setChecked(true);
    test::ctl(ferment()).txtValue[3]->setText("2");
    test::ctl(ferment()).txtValue[0]->setText("9");
    test::ctl(comments()).txtComment->setPlainText("old");
    currentRecipe().initRecipeForm(QString());

    frmRecipe* w = recipe();
    EXPECT_EQ(w->txtRecipeTitle->text(), "Beer Recipe");
    EXPECT_EQ(w->cboRecipeType->currentText(), "Lager");
    EXPECT_EQ(w->cboBeerStyle->currentText(), "<Not Specified>");
    // The list stands on its first entry, "<Not Specified>", yet the current style is -1 and not
    // 0.
    EXPECT_EQ(currentRecipe().currentStyle(), -1);
    EXPECT_EQ(w->txtInitalBoilVolume->text(), "3.5");
    EXPECT_EQ(w->txtFermentVolume->text(), "5.0");
    EXPECT_EQ(w->lblRecipeUnitType->text(), "Imperial Measures");
    for (QLabel* l : w->lblRecipeVolumeUnits) EXPECT_EQ(l->text(), "Imp Gallons");
    EXPECT_EQ(w->lblMashEfficiency->text(), "80");
    EXPECT_EQ(w->lblBoilTime->text(), "60");
    EXPECT_EQ(w->lblMashType->text(), "No Mash");
    // With no ingredients there is nothing to work out, so the results read "N/A" and not 0.
    for (QLabel* l : {w->lblColor, w->lblIBU, w->lblOG, w->lblFG, w->lblAlcohol}) EXPECT_EQ(l->text(), "N/A");
    // With no ingredients the grid still has its fixed rows, and tests count ingredient rows on
    // top of these.
    EXPECT_EQ(currentRecipe().grid().rows(), kFixedGridRows);

    EXPECT_EQ(test::ctl(ferment()).txtValue[0]->text(), "");
    EXPECT_EQ(test::ctl(ferment()).cboValueUnits[0]->currentIndex(), -1);
    EXPECT_TRUE(test::ctl(ferment()).optBottling[0]->isChecked());
    EXPECT_TRUE(test::ctl(ferment()).optCarbonation[0]->isChecked());
    // The ageing row is left as it was.
    EXPECT_TRUE(test::ctl(ferment()).chkAge->isChecked());
    EXPECT_EQ(test::ctl(ferment()).txtValue[3]->text(), "2");
    EXPECT_EQ(test::ctl(comments()).txtComment->toPlainText(), "");
    // Satellites are loaded, and stay hidden.
    EXPECT_TRUE(isFormLoaded("frmFermentation"));
    EXPECT_FALSE(ferment()->isVisible());
    EXPECT_FALSE(comments()->isVisible());

    // A title handed in replaces the default "Beer Recipe".
    currentRecipe().initRecipeForm("Stout");
    EXPECT_EQ(w->txtRecipeTitle->text(), "Stout");
}

TEST_F(RecipeLoadSaveTest, PopulateFillsTheWindowsAndLeavesTheRecipeUnchanged)
{
    // The blanks around the name are part of the test: the title box must show it trimmed.
    fillRecipe("  Pale Ale ");
    load();
    frmRecipe* w = recipe();
    EXPECT_TRUE(prompt.shown.isEmpty());
    // Filling the boxes changes their contents just as typing does, but it must not count as an
    // edit, or each recipe opened would ask to be saved when left.
    EXPECT_FALSE(currentRecipe().isChanged());
    EXPECT_EQ(w->toolButtonImage("Save"), "Save");

    EXPECT_EQ(w->txtRecipeTitle->text(), "Pale Ale");
    EXPECT_EQ(w->cboRecipeType->currentText(), "Lager");
    EXPECT_EQ(w->txtInitalBoilVolume->text(), "25.0");
    EXPECT_EQ(w->txtFermentVolume->text(), "19.5");
    EXPECT_EQ(w->lblRecipeUnitType->text(), "Metric Measures");
    EXPECT_EQ(w->lblRecipeVolumeUnits[2]->text(), "Liters");
    EXPECT_EQ(w->lblMashType->text(), "Infusion");
    EXPECT_EQ(w->lblMashEfficiency->text(), "72");
    // The efficiency is checked on the label and in the record, since a save stores the record's
    // value and not the label's text.
    EXPECT_EQ(currentRecipe().recipe().mashEfficiency, 72);
    EXPECT_TRUE(w->mnuInstructMashInfo->isEnabled());
    EXPECT_TRUE(w->toolButton("WaterMgmt")->isEnabled());
    EXPECT_EQ(w->lblBoilTime->text(), "75");
    EXPECT_FALSE(w->selectionHighlight());

    // Ingredients land in their sections, in stored order within each.
    const IngredientGrid& g = currentRecipe().grid();
    EXPECT_EQ(g.rows(), kFixedGridRows + 3);
    // Pale goes to row 1 and Saaz to row 3, as row 2 belongs to the next section. The yeast was
    // stored first but lands in row 6, below the rows of the sections between.
    EXPECT_EQ(g.text(1, colName), "Pale");
    EXPECT_EQ(g.text(1, colUnit), "Kg");
    EXPECT_EQ(g.text(3, colName), "Saaz");
    EXPECT_EQ(g.text(6, colName), "Ale Yeast");
    // The yeast's stored fraction 0.75 is shown as a percentage.
    EXPECT_EQ(g.text(6, colExtraction), "75");

    frmFermentation* f = ferment();
    EXPECT_EQ(test::ctl(f).txtValue[0]->text(), "7");
    EXPECT_EQ(test::ctl(f).cboValueUnits[0]->currentText(), "Days");
    EXPECT_EQ(test::ctl(f).txtTemp[0]->text(), "18");
    EXPECT_EQ(test::ctl(f).cboVessel[0]->currentText(), "Glass");
    // An unused stage shows nothing, whatever temperature it kept.
    EXPECT_EQ(test::ctl(f).txtValue[1]->text(), "");
    EXPECT_EQ(test::ctl(f).txtTemp[1]->text(), "");
    EXPECT_EQ(test::ctl(f).cboVessel[1]->currentIndex(), -1);
    // A stage stored without unit and vessel keeps them unselected.
    EXPECT_EQ(test::ctl(f).txtValue[2]->text(), "14");
    EXPECT_EQ(test::ctl(f).cboValueUnits[2]->currentIndex(), -1);
    EXPECT_EQ(test::ctl(f).cboVessel[2]->currentIndex(), -1);
    for (QLabel* l : test::ctl(f).lblTempUnits) EXPECT_EQ(l->text(), QString::fromUtf8("°C"));
    // A container outside the options is the first one, also in the recipe.
    EXPECT_TRUE(test::ctl(f).optBottling[0]->isChecked());
    // Correcting the option alone would leave 7 in the record, and the window and the record would
    // disagree.
    EXPECT_EQ(currentRecipe().recipe().primingContainer, 0);
    EXPECT_TRUE(test::ctl(f).optCarbonation[2]->isChecked());
    EXPECT_EQ(test::ctl(f).txtConditioning->text(), "Prime with honey");
    EXPECT_TRUE(test::ctl(f).chkAge->isChecked());
    EXPECT_TRUE(test::ctl(f).txtValue[3]->isEnabled());
    EXPECT_EQ(test::ctl(f).txtValue[3]->text(), "3");
    EXPECT_EQ(test::ctl(f).cboValueUnits[3]->currentText(), "Weeks");
    // The stored -9999 must not appear as a number.
    EXPECT_EQ(test::ctl(f).txtTemp[3]->text(), "");

    frmComments* c = comments();
    EXPECT_EQ(test::ctl(c).txtDate->text(), "May-01-2008");
    EXPECT_EQ(test::ctl(c).txtIDCode->text(), "PA-1");
    EXPECT_EQ(test::ctl(c).txtLabel->text(), "Summer");
    EXPECT_EQ(test::ctl(c).txtComment->toPlainText(), "Line one\nLine two");

    // A recipe without ageing clears the row.
    filled.recipe.agingCount = 0;
    filled.recipe.agingTemp = 0;
    load();
    EXPECT_FALSE(test::ctl(f).chkAge->isChecked());
    EXPECT_EQ(test::ctl(f).txtValue[3]->text(), "");
    EXPECT_FALSE(test::ctl(f).txtValue[3]->isEnabled());
    // The count is set again while the temperature stays at 0 from above. This time it shows as
    // "0", so 0 is a real temperature and differs from the empty box that -9999 gives.
    filled.recipe.agingCount = 2;
    load();
    EXPECT_EQ(test::ctl(f).txtTemp[3]->text(), "0");
    EXPECT_FALSE(currentRecipe().isChanged());
}

TEST_F(RecipeLoadSaveTest, NoMashTakesThePreferenceAndSwitchesTheMashToolsOff)
{
    fillRecipe("Extract");
    // The record still holds an efficiency of 72 here, so the 80 expected below cannot have come
    // from it.
    filled.recipe.mashType = 0;
    load();
    EXPECT_EQ(recipe()->lblMashType->text(), "No Mash");
    EXPECT_EQ(currentRecipe().recipe().mashEfficiency, 80);
    // No mash, no efficiency shown, though its mashed malt is worked out at it.
    EXPECT_EQ(recipe()->lblMashEfficiency->text(), "N/A");
    // The mash commands exist both in the menu and on the tool bar, and both ways have to be
    // switched off.
    EXPECT_FALSE(recipe()->mnuInstructMashInfo->isEnabled());
    EXPECT_FALSE(recipe()->mnuInstructWaterMgmt->isEnabled());
    EXPECT_FALSE(recipe()->toolButton("Mash")->isEnabled());
    EXPECT_FALSE(recipe()->toolButton("WaterMgmt")->isEnabled());
}

TEST_F(RecipeLoadSaveTest, StyleNotInTheListIsToldOnceAndDropped)
{
    fillRecipe("Dark");
    // The blanks around the style are there to be trimmed; the message quotes the name without
    // them.
    filled.recipe.styleName = fixedField(" Munich Dunkel ", 60);
    load();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, "Beer Style 'Munich Dunkel' is Not Recognized by Quintavelo");
    EXPECT_EQ(prompt.last().title, "Unknown Beer Style");
    EXPECT_EQ(prompt.last().icon, MsgIcon::Information);
    EXPECT_EQ(prompt.last().buttons, MsgButtons::OK);
    EXPECT_EQ(recipe()->cboBeerStyle->currentIndex(), 0);
    // The style is taken out of the record as well as the list box, so a later save does not bring
    // the unknown name back.
    EXPECT_EQ(trimBlanks(currentRecipe().recipe().styleName), "");
    EXPECT_EQ(currentRecipe().currentStyle(), -1);
    // Dropping the style is part of opening the recipe, so it does not count as a change by the
    // user.
    EXPECT_FALSE(currentRecipe().isChanged());

    // The shown messages pile up over a test, so they are cleared before the next load is judged.
    prompt.shown.clear();
    filled.recipe.styleName = fixedField(QString(), 60);
    load();
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(recipe()->cboBeerStyle->currentText(), "<Not Specified>");
}

TEST_F(RecipeLoadSaveTest, SaveReadsTheWindowsBackIntoTheStore)
{
    fillRecipe("Pale Ale");
    // As load() bypasses the list, the test supplies what opening would have set: the slot in the
    // record and, below, the key of the open recipe.
    filled.recipe.recipeId = 1;
    load();
    recipeLibrary().setOpenRecipeKey("R1");
    frmRecipe* w = recipe();
    w->txtRecipeTitle->setText("  Summer Pale ");
    w->cboRecipeType->setCurrentIndex(0);
    w->cboBeerStyle->setCurrentIndex(0);
    w->txtInitalBoilVolume->setText("26.5");
    // The emptied volume serves two checks: the box is stored as 0, and the results that depend on
    // it become "N/A".
    w->txtFermentVolume->setText("");
    editQuantity("Pale", "5.5");
    // Without a fermentation volume every result shows "N/A".
    for (QLabel* l : {w->lblColor, w->lblIBU, w->lblOG, w->lblFG, w->lblAlcohol}) ASSERT_EQ(l->text(), "N/A");

    frmFermentation* f = ferment();
    test::ctl(f).txtValue[0]->setText("0"); // no longer used, whatever else it shows
    // The second stage was unused until now. It gets a duration and a temperature but no unit, so
    // the save has to store a stage that is only partly filled in.
    test::ctl(f).txtValue[1]->setText("10");
    test::ctl(f).cboValueUnits[1]->setCurrentIndex(-1);
    test::ctl(f).txtTemp[1]->setText("60");
    test::ctl(f).optBottling[2]->setChecked(true);
    test::ctl(f).optCarbonation[0]->setChecked(true);
    test::ctl(f).txtConditioning->setText(" keg it");
    // A box holding just a blank counts as empty, so the ageing temperature has to be stored as
    // -9999 and not as 0.
    test::ctl(f).txtTemp[3]->setText(" ");
    test::ctl(comments()).txtDate->setText("Jun-02-2010");
    test::ctl(comments()).txtComment->setPlainText("First\nSecond  ");

    w->mnuFileSave_Click();
    EXPECT_TRUE(prompt.shown.isEmpty()); // it has a yeast
    EXPECT_FALSE(currentRecipe().isChanged());
    EXPECT_EQ(w->toolButtonImage("Save"), "Save");

    const RecipeRecord r = stored(1);
    EXPECT_EQ(trimBlanks(r.recipeName), "Summer Pale");
    EXPECT_EQ(r.recipeType, 0);
    EXPECT_EQ(trimBlanks(r.styleName), "");
    EXPECT_EQ(r.initialVolume, 26.5);
    EXPECT_EQ(r.finalVolume, 0);
    // Results shown as "N/A" are stored as 0.
    EXPECT_EQ(r.color, 0);
    EXPECT_EQ(r.bitterness, 0);
    EXPECT_EQ(r.originalGravity, 0);
    EXPECT_EQ(r.finalGravity, 0);
    EXPECT_EQ(r.alcohol, 0);
    // A duration of 0 makes the stage unused, so the unit "Days" and the vessel "Glass" still on
    // display are stored as -1.
    EXPECT_EQ(r.fermentDuration[0], 0);
    EXPECT_EQ(r.fermentUnits[0], -1);
    EXPECT_EQ(r.fermentVessel[0], -1);
    EXPECT_EQ(r.fermentDuration[1], 10);
    EXPECT_EQ(r.fermentUnits[1], -1);
    EXPECT_EQ(r.fermentTemp[1], 60);
    EXPECT_EQ(r.fermentVessel[1], -1);
    EXPECT_EQ(r.fermentDuration[2], 14);
    EXPECT_EQ(r.primingContainer, 2);
    EXPECT_EQ(r.carbonation, 0);
    // The blank before the text survives here, although the title above lost its leading blanks.
    EXPECT_EQ(r.primingComments, fixedField(" keg it", 80));
    EXPECT_EQ(r.agingCount, 3);
    EXPECT_EQ(r.agingUnits, 1);
    EXPECT_EQ(r.agingTemp, -9999.0);
    EXPECT_EQ(trimBlanks(r.dateCreated), "Jun-02-2010");
    EXPECT_EQ(trimBlanks(r.idCode), "PA-1");
    // Fields without a control are kept.
    EXPECT_EQ(r.boilTime, 75);
    EXPECT_EQ(r.recipeUnitType, 1);
    EXPECT_EQ(r.mashEfficiency, 72);
    // The box's LF has become CR LF again. The two blanks at the end are still in the record in
    // memory; the copy read back from the store below has lost them.
    EXPECT_EQ(currentRecipe().data().comments, "First\r\nSecond  ");

    ASSERT_EQ(r.itemCount, 3);
    RecipeData d;
    ASSERT_EQ(RecipeStore().loadRecipe(1, d), LoadOutcome::Loaded);
    // The items are stored in grid order, so Pale is now first and the yeast third, where
    // fillRecipe() had the yeast first.
    EXPECT_EQ(trimBlanks(d.items[1].itemName), "Pale");
    EXPECT_EQ(d.items[1].quantity, 5.5);
    EXPECT_EQ(d.items[1].unitCost, 1.25);
    EXPECT_EQ(d.items[1].mash, -1);
    EXPECT_EQ(d.items[2].itemType, 1);
    EXPECT_EQ(d.items[2].characteristic, 3.5);
    EXPECT_EQ(d.items[3].itemType, 3);
    EXPECT_EQ(d.items[3].characteristic, 0.75);
    // Blanks at the end of a comment do not survive the store.
    EXPECT_EQ(d.comments, "First\r\nSecond");

    // With a volume the results are stored as the window shows them.
    w->txtFermentVolume->setText("19.5");
    w->mnuFileSave_Click();
    const RecipeRecord again = stored(1);
    ASSERT_NE(w->lblOG->text(), "N/A");
    // The stored result is the number read from the label, so it is rounded as the label is. The
    // list and the window therefore agree on it.
    EXPECT_EQ(again.originalGravity, val(w->lblOG->text()));
    EXPECT_EQ(again.finalGravity, val(w->lblFG->text()));
    EXPECT_EQ(again.color, val(w->lblColor->text()));
    EXPECT_EQ(again.alcohol, val(w->lblAlcohol->text()));
    // Bitterness is kept as a 16-bit whole number, so the label's value goes through the same
    // conversion before it is compared.
    EXPECT_EQ(again.bitterness, toInt16(val(w->lblIBU->text())));
    EXPECT_EQ(again.finalVolume, 19.5);

    // Unticking the ageing stores none.
    test::ctl(f).chkAge->setChecked(false);
    w->mnuFileSave_Click();
    // No ageing is stored as a count of 0 with unit -1 and temperature -9999, and the old unit
    // must not stay behind.
    EXPECT_EQ(stored(1).agingCount, 0);
    EXPECT_EQ(stored(1).agingUnits, -1);
    EXPECT_EQ(stored(1).agingTemp, -9999.0);
}

// A cost below a cent, typed into the cost box as a brewer types it, is
// shown, totalled and stored as typed, on a German and a US desktop.
TEST_F(RecipeLoadSaveTest, ACostBelowACentIsKeptThroughTheGridTheTotalAndSave)
{
    // The totals follow from 1500 grams: 1500 * 0.0016 = 2.40 and 1500 * 0.004 = 6.00. A cost
    // rounded to cents would come to 0 in both cases. The two desktops also differ in the decimal
    // sign and in the side on which the currency sign stands.
    const struct {
        const char* desktop;
        const char* typed;
        const char* shown;
        double cost;
        const char* total;
    } cases[] = {
        {"de_DE", "0,0016", "0,0016 €", 0.0016, "2,40 €"},
        {"en_US", "0.004", "$0.004", 0.004, "$6.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.desktop);
        // The regional settings are chosen before the recipe is loaded, since the grid's texts are
        // formatted during the load.
        test::useRegional(c.desktop);
        fillRecipe("Per Gram");
        filled.recipe.recipeId = 1;
        filled.recipe.itemCount = 1;
        // The malt is copied into the first place and the count is cut to 1, which leaves a recipe
        // of one row whose cost is the whole total.
        filled.items[1] = filled.items[2];
        filled.items[1].quantity = 1500;
        filled.items[1].units = 3; // grams
        load();
        recipeLibrary().setOpenRecipeKey("R1");
        frmRecipe* w = recipe();
        w->show();
        const int row = rowNamed("Pale");
        ASSERT_GT(row, 0);
        currentRecipe().grid().setRow(row);
        w->grdIngredients_Click();

        QLineEdit* box = w->txtCost;
        // The focus event is sent to the box directly, so the test does not depend on the desktop
        // giving the window the focus.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(box, &in);
        box->selectAll();
        // The cost is typed key by key because setText() would pass by the box's handling of keys,
        // where a decimal comma could be refused. For digits, comma and point the character's code
        // is also the Qt key code.
        for (const QChar ch : QString::fromLatin1(c.typed)) {
            QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
        // Leaving the box finishes the entry: after this the box shows the cost with its currency
        // sign.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);

        const IngredientGrid& g = currentRecipe().grid();
        EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(g.text(row, colCost), QString::fromUtf8(c.shown));
        // The last row holds the total. It is shown with two decimals, while the unit cost above
        // keeps as many as were typed.
        EXPECT_EQ(g.text(g.lastRow(), colCost), QString::fromUtf8(c.total));
        EXPECT_DOUBLE_EQ(currentRecipe().computeRecipeCost(), c.cost * 1500);

        w->mnuFileSave_Click();
        RecipeData d;
        ASSERT_EQ(RecipeStore().loadRecipe(1, d), LoadOutcome::Loaded);
        // Exact equality is right here, as the typed digits and the literal in the table must read
        // as the same number.
        EXPECT_EQ(d.items[1].unitCost, c.cost);
        // Opened again, the grid shows the cost as typed.
        filled = d;
        // The record goes back through the windows, so a cost that was stored whole but shown
        // rounded would be found here.
        load();
        EXPECT_EQ(currentRecipe().grid().text(rowNamed("Pale"), colCost), QString::fromUtf8(c.shown));
    }
}

// The grid and the volume boxes show a recipe's numbers rounded as their
// columns show numbers; the recipe computes with the numbers and Save stores
// them whole, even after each row was shown in the edit panel and its boxes
// were passed through.
TEST_F(RecipeLoadSaveTest, NumbersTheGridRoundsAreKeptWholeThroughSave)
{
    fillRecipe("Small Amounts");
    filled.recipe.recipeId = 1;
    filled.recipe.recipeVolumeUnits = 1; // US gallons
    filled.recipe.initialVolume = 6.75;
    filled.recipe.finalVolume = 5.25;
    // Each of these numbers has one more digit than its column shows: 1.125 appears as 1.13, 3.25
    // as 3.3 and the hop's 5.25 as 5.3. A number taken back from the grid's text would therefore
    // differ from the stored one.
    filled.items[2].quantity = 1.125;
    filled.items[2].units = 2; // Kg
    filled.items[2].colorOrBoilTime = 3.25;
    filled.items[3].quantity = 0.025;
    filled.items[3].units = 2; // Kg
    filled.items[3].characteristic = 5.25;
    load();
    recipeLibrary().setOpenRecipeKey("R1");
    frmRecipe* w = recipe();
    w->show();
    const IngredientGrid& g = currentRecipe().grid();
    const int malt = rowNamed("Pale"), hop = rowNamed("Saaz");
    EXPECT_EQ(g.text(hop, colQuantity), "0.025"); // "0.03" would be 30 g
    EXPECT_EQ(g.text(hop, colExtraction), "5.3");
    EXPECT_EQ(g.text(malt, colQuantity), "1.13");
    EXPECT_EQ(g.text(malt, colColor), "3.3");
    EXPECT_EQ(w->txtFermentVolume->text(), "5.25");
    EXPECT_EQ(w->txtInitalBoilVolume->text(), "6.75");
    // The bitterness is noted before the boxes are passed through, since it depends on the hop's
    // quantity and characteristic and would reveal a change in either.
    const QString ibu = w->lblIBU->text();

    // Every box of both rows passed through, as Tab does.
    for (int row : {malt, hop}) {
        currentRecipe().grid().setRow(row);
        w->grdIngredients_Click();
        // The focus enters and leaves with nothing typed. A box that wrote its text back on
        // leaving would turn 1.125 into 1.13 and 5.25 into 5.3.
        for (QLineEdit* box : {static_cast<QLineEdit*>(w->txtQty), static_cast<QLineEdit*>(w->txtCost),
                               static_cast<QLineEdit*>(w->txtExtraction), static_cast<QLineEdit*>(w->txtColor)}) {
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(box, &in);
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(box, &out);
        }
    }
    EXPECT_EQ(w->lblIBU->text(), ibu);
    // The grid keeps the number beside its text: value() gives 5.25 where text() gives "5.3".
    EXPECT_DOUBLE_EQ(g.value(hop, colQuantity), 0.025);
    EXPECT_DOUBLE_EQ(g.value(hop, colExtraction), 5.25);

    w->mnuFileSave_Click();
    RecipeData d;
    ASSERT_EQ(RecipeStore().loadRecipe(1, d), LoadOutcome::Loaded);
    // Items are sought by name because a save stores them in grid order. If the name is missing an
    // empty record comes back, and the comparisons below fail on it.
    const auto stored = [&d](const char* name) {
        for (int i = 1; i <= d.recipe.itemCount; ++i)
            if (trimBlanks(d.items[static_cast<size_t>(i)].itemName) == QLatin1String(name))
                return d.items[static_cast<size_t>(i)];
        return RecipeItemRecord{};
    };
    EXPECT_EQ(stored("Saaz").quantity, 0.025);
    EXPECT_EQ(stored("Saaz").characteristic, 5.25);
    EXPECT_EQ(stored("Pale").quantity, 1.125);
    EXPECT_EQ(stored("Pale").colorOrBoilTime, 3.25);
    EXPECT_EQ(d.recipe.finalVolume, 5.25);
    EXPECT_EQ(d.recipe.initialVolume, 6.75);
}

// A fermentation stage whose temperature was left empty stays empty when the
// recipe is saved and opened again; a temperature of 0 stays 0.
TEST_F(RecipeLoadSaveTest, AnEmptyStageTemperatureStaysEmpty)
{
    fillRecipe("Cold");
    filled.recipe.recipeId = 1;
    load();
    recipeLibrary().setOpenRecipeKey("R1");
    frmFermentation* f = ferment();
    // One stage is emptied and another is set to 0, so both meanings pass through the same save
    // and must come out apart.
    test::ctl(f).txtTemp[0]->setText("");
    test::ctl(f).txtTemp[2]->setText("0");
    recipe()->mnuFileSave_Click();
    RecipeData d;
    ASSERT_EQ(RecipeStore().loadRecipe(1, d), LoadOutcome::Loaded);
    EXPECT_EQ(d.recipe.fermentTemp[0], kNoTemperature);
    EXPECT_EQ(d.recipe.fermentTemp[2], 0);
    // The stored record is opened again to see that the marker for an empty temperature is shown
    // as an empty box and not as a number.
    filled = d;
    load();
    EXPECT_EQ(test::ctl(f).txtTemp[0]->text(), "");
    // The stage is still in use, so its temperature box is empty because of the marker and not
    // because the whole stage was blanked.
    EXPECT_EQ(test::ctl(f).txtValue[0]->text(), "7");
    EXPECT_EQ(test::ctl(f).txtTemp[2]->text(), "0");
}

TEST_F(RecipeLoadSaveTest, NoYeastNoticeComesAfterTheRecipeIsStored)
{
    fillRecipe("Spontaneous");
    filled.recipe.recipeId = 1;
    filled.recipe.itemCount = 1;
    // Leaving the malt as the sole ingredient is what brings up the notice.
    filled.items[1] = filled.items[2]; // the malt only
    load();
    int storedWhenTold = -1;
    // The stored recipes are counted at the moment the message appears. A count of 0 would mean
    // the notice came before the write; -1 would mean this function was never called.
    prompt.onMessage = [&](const test::ShownMessage&) { storedWhenTold = storedRecipes(); };
    recipe()->mnuFileSave_Click();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, "NOTICE: There is no Yeast included in this recipe!");
    EXPECT_EQ(prompt.last().title, "Quintavelo 2 Information");
    EXPECT_EQ(prompt.last().icon, MsgIcon::Information);
    EXPECT_EQ(storedWhenTold, 1);
    // The notice is not limited to the first save: a second one, with nothing changed in between,
    // raises it again.
    recipe()->mnuFileSave_Click();
    EXPECT_EQ(prompt.shown.size(), 2);
}

TEST_F(RecipeLoadSaveTest, SaveRetextsTheNodeForTheSortMode)
{
    storeRecipes({{1, "Pale Ale", "", 0, "May-01-2008", 0}});
    // The settings are written before the list window is first created, so that it starts with
    // them. Sort mode 3 groups the recipes by year.
    settings.save("Recipe List", "Sort By", "3");
    settings.save("Recipe List", "Show Log Count", "True");
    frmRecipeList* l = list();
    // The node's text puts the date year first, while the record keeps it with the month's name in
    // front.
    EXPECT_EQ(treeTexts(l->tvRecipes), (QStringList{"Year 2008", "  2008-05-01 - Pale Ale"}));
    open("R1");
    test::ctl(comments()).txtDate->setText("Jun-02-2010");
    recipe()->txtRecipeTitle->setText("Best Pale");
    // The recipe has no ingredients, so the save raises the no-yeast notice, and this answers it.
    prompt.answers = {MsgAnswer::OK};
    recipe()->mnuFileSave_Click();
    // No batches logged: no suffix. The new date moves it to its year; the
    // year it left holds no recipe now and goes.
    EXPECT_EQ(treeTexts(l->tvRecipes), (QStringList{"Year 2010", "  2010-06-02 - Best Pale"}));
    EXPECT_EQ(recipeLibrary().openRecipeKey(), "R1");
    // Sort mode 0 is by name: the date before the name and the year group both go.
    l->mnuSortBy_Click(0);
    EXPECT_EQ(treeTexts(l->tvRecipes), QStringList{"Best Pale"});
}

TEST_F(RecipeLoadSaveTest, MainRoadStoreOpenEditSaveReopen)
{
    frmRecipeList* l = list();
    // The first recipe gets slot 1 and the second slot 2, which the keys "R1" and "R2" below rely
    // on. The tree shows them the other way round, by name.
    newSaved("Pale Ale");
    newSaved("Amber");
    EXPECT_EQ(storedRecipes(), 2);
    EXPECT_EQ(treeTexts(l->tvRecipes), (QStringList{"Amber", "Pale Ale"}));
    EXPECT_EQ(l->lblTitle->text(), " Sorted By Name: 2");

    open("R1");
    frmRecipe* w = recipe();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(currentRecipe().isNewRecipe());
    EXPECT_EQ(recipeLibrary().openRecipeKey(), "R1");
    EXPECT_EQ(w->txtRecipeTitle->text(), "Pale Ale");
    // The two extra rows are the malt and the yeast that newSaved() adds.
    ASSERT_EQ(currentRecipe().grid().rows(), kFixedGridRows + 2);

    w->txtRecipeTitle->setText("Pale Ale Deluxe");
    editQuantity("Malt", "9.5");
    EXPECT_TRUE(currentRecipe().isChanged());
    // One value is changed in each satellite window, so the save has to collect from all three
    // windows.
    test::ctl(ferment()).txtValue[0]->setText("10");
    test::ctl(ferment()).cboValueUnits[0]->setCurrentIndex(0);
    test::ctl(comments()).txtComment->setPlainText("Brewed for the fair.\nBottle after two weeks.");
    w->mnuFileSave_Click();
    EXPECT_FALSE(currentRecipe().isChanged());
    EXPECT_EQ(treeTexts(l->tvRecipes), (QStringList{"Amber", "Pale Ale Deluxe"}));

    // The other recipe is opened in between, so what "R1" shows afterwards must have come from the
    // files and not from boxes left as they were. The empty duration shows that nothing leaked
    // into "Amber".
    open("R2");
    EXPECT_EQ(w->txtRecipeTitle->text(), "Amber");
    EXPECT_EQ(test::ctl(ferment()).txtValue[0]->text(), "");
    open("R1");
    EXPECT_EQ(w->txtRecipeTitle->text(), "Pale Ale Deluxe");
    // The tree's node and the title box are filled in different ways, so they are compared with
    // each other.
    EXPECT_EQ(l->findNode("R1").data().toString(), w->txtRecipeTitle->text());
    EXPECT_EQ(currentRecipe().grid().text(rowNamed("Malt"), colQuantity), "9.5");
    EXPECT_EQ(test::ctl(ferment()).txtValue[0]->text(), "10");
    EXPECT_EQ(test::ctl(ferment()).cboValueUnits[0]->currentText(), "Days");
    EXPECT_EQ(test::ctl(comments()).txtComment->toPlainText(), "Brewed for the fair.\nBottle after two weeks.");
    EXPECT_FALSE(currentRecipe().isChanged());

    // The tree built afresh from the files says the same.
    test::unloadAllWindows();
    EXPECT_EQ(treeTexts(list()->tvRecipes), (QStringList{"Amber", "Pale Ale Deluxe"}));
}

TEST_F(RecipeLoadSaveTest, LeavingAChangedRecipeAsksFirst)
{
    // The table pairs the two ways to leave a recipe, New and opening another, with the three
    // answers. Cancel keeps the recipe, No replaces it and loses the edit, and Yes replaces it
    // after storing the edit.
    const struct {
        bool byNew;
        MsgAnswer answer;
        bool replaced;
        bool editStored;
    } cases[] = {
        {false, MsgAnswer::Cancel, false, false}, {false, MsgAnswer::No, true, false},
        {false, MsgAnswer::Yes, true, true},      {true, MsgAnswer::Cancel, false, false},
        {true, MsgAnswer::No, true, false},       {true, MsgAnswer::Yes, true, true},
    };
    for (const auto& c : cases) {
        // Each case starts from new windows and new files. The windows go first, so none of them
        // still shows a recipe from files that are then removed.
        test::unloadAllWindows();
        QFile::remove(dataPath("QVRecipe.dat"));
        QFile::remove(dataPath("QVRItems.dat"));
        storeRecipes({{1, "First", "", 0, "", 0}, {2, "Second", "", 0, "", 0}});
        open("R1");
        recipe()->cmdAddNew_Click(kindYeast); // an edit: marks the recipe changed
        ASSERT_TRUE(currentRecipe().isChanged());
        prompt.shown.clear();
        prompt.answers = {c.answer};
        if (c.byNew)
            list()->mnuFileNew_Click();
        else
            open("R2");

        ASSERT_GE(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.shown.first().text, "Recipe has Changed, Save Changes?");
        EXPECT_EQ(prompt.shown.first().title, "Save Recipe");
        EXPECT_EQ(prompt.shown.first().buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(prompt.shown.first().defaultButton, MsgDefault::First); // Enter saves, never discards
        // New from the list gives the title "A Beer Recipe", while starting the form without a
        // title gives "Beer Recipe".
        const QString expectedTitle = !c.replaced ? "First" : c.byNew ? "A Beer Recipe" : "Second";
        EXPECT_EQ(recipe()->txtRecipeTitle->text(), expectedTitle) << int(c.answer) << c.byNew;
        EXPECT_EQ(currentRecipe().isChanged(), !c.replaced);
        EXPECT_EQ(currentRecipe().isNewRecipe(), c.replaced && c.byNew);
        // The recipe was stored with no items, so a count of 1 means the added yeast was saved.
        EXPECT_EQ(stored(1).itemCount, c.editStored ? 1 : 0) << int(c.answer) << c.byNew;
        // New leaves the open key alone, so "R2" is expected just where the other recipe was
        // really opened; the rest stay at "R1".
        EXPECT_EQ(recipeLibrary().openRecipeKey(), c.replaced && !c.byNew ? "R2" : "R1");
    }
}

TEST_F(RecipeLoadSaveTest, YesWhoseSaveFailsKeepsTheChangedRecipeOpen)
{
    storeRecipes({{1, "First", "", 0, "", 0}, {2, "Second", "", 0, "", 0}});
    open("R1");
    recipe()->cmdAddNew_Click(kindYeast);
    // With 0 writes allowed, the first write to the items file fails.
    qv::testing::failWritesAfter(QStringLiteral("QVRItems.dat"), 0);
    // The first answer is for the question about the changes, the second for the report of the
    // failed save.
    prompt.answers = {MsgAnswer::Yes, MsgAnswer::Cancel};
    open("R2");
    // The failure is lifted before the checks, because a failing ASSERT leaves the test at once
    // and would carry it into the next one.
    qv::testing::failWritesAfter(QString(), 0);
    ASSERT_EQ(prompt.shown.size(), 2); // the question, then the failure's report
    EXPECT_EQ(recipe()->txtRecipeTitle->text(), "First");
    EXPECT_TRUE(currentRecipe().isChanged());
    EXPECT_EQ(recipe()->toolButtonImage("Save"), "Save-Changed");
    EXPECT_EQ(recipeLibrary().openRecipeKey(), "R1");
    // Only the items file was made to fail, yet the recipe record still counts 0 items, so the two
    // files go on agreeing with each other.
    EXPECT_EQ(stored(1).itemCount, 0);
}

// Closing the recipe window (File > Close, Ctrl+W) with a Yes whose save
// fails (a full disk, Cancel at the failure's report): the window stays open
// with the changes, as the recipe list's Open and the program's end keep them.
TEST_F(RecipeLoadSaveTest, ClosingTheWindowWhenItsSaveFailsKeepsItOpenWithTheChanges)
{
    storeRecipes({{1, "First", "", 0, "", 0}});
    open("R1");
    recipe()->show();
    recipe()->cmdAddNew_Click(kindYeast);
    // The title is changed as well as the ingredients, so the checks cover both the title box and
    // the recipe's data.
    recipe()->txtRecipeTitle->setText("First, changed");
    prompt.shown.clear();
    qv::testing::failWritesAfter(QStringLiteral("QVRItems.dat"), 0);
    prompt.answers = {MsgAnswer::Yes, MsgAnswer::Cancel};
    // The menu's action is triggered instead of calling close(), so the test takes the path of
    // File > Close and Ctrl+W.
    recipe()->mnuFileClose->trigger();
    qv::testing::failWritesAfter(QString(), 0);
    ASSERT_EQ(prompt.shown.size(), 2); // the question, then the failure's report
    EXPECT_EQ(prompt.shown.first().text, "Recipe has Changed, Save Changes?");
    EXPECT_TRUE(recipe()->isVisible());
    EXPECT_EQ(recipe()->txtRecipeTitle->text(), "First, changed");
    EXPECT_TRUE(currentRecipe().isChanged());
    EXPECT_EQ(recipe()->toolButtonImage("Save"), "Save-Changed");
    EXPECT_EQ(stored(1).itemCount, 0);

    // With room again the next close saves, and the window goes.
    prompt.answers = {MsgAnswer::Yes};
    recipe()->mnuFileClose->trigger();
    EXPECT_FALSE(recipe()->isVisible());
    EXPECT_FALSE(currentRecipe().isChanged());
    // The retried save stores both edits made before the failure, so the failed attempt lost
    // neither.
    EXPECT_EQ(stored(1).itemCount, 1);
    EXPECT_EQ(trimBlanks(stored(1).recipeName), "First, changed");
}

// A quantity typed as no number ("8 lb 8 oz", cut to the box's six
// characters) is told when the brewer leaves the box; a command run without
// leaving it (a tool-bar button, a key, a menu command, a close) takes no
// focus, and neither saves nor shows the recipe with a number the brewer
// never gave: it tells, and the text stays to correct.
TEST_F(RecipeLoadSaveTest, ACommandNeverTakesAQuantityItsBoxCannotRead)
{
    storeRecipes({{1, "First", "", 0, "", 0}});
    open("R1");
    frmRecipe* w = recipe();
    w->show();
    // The box can hold the keyboard focus only in an active window, and the test later checks that
    // the focus stayed there.
    QApplication::setActiveWindow(w);
    w->cmdAddNew_Click(kindYeast);
    w->cmdAddNew_Click(kindMalt);
    prompt.answers = {};
    // A first save stores the malt with a readable quantity, which every refused command below
    // must leave as it is.
    w->mnuFileSave_Click();
    // The malt is looked up by its type in a freshly loaded record. -1 stands for no malt, so the
    // check that the quantity is above 0 also proves it was stored.
    const auto storedMalt = [] {
        RecipeData d;
        RecipeStore().loadRecipe(1, d);
        for (int i = 1; i <= d.recipe.itemCount; ++i)
            if (d.items[static_cast<size_t>(i)].itemType == kindMalt) return d.items[static_cast<size_t>(i)].quantity;
        return -1.0;
    };
    const double before = storedMalt();
    ASSERT_GT(before, 0);
    // The preview is created and hidden in advance, so the loop can tell whether a command showed
    // it. The guarded pointer becomes null if the window is destroyed meanwhile.
    QPointer<frmPreview> preview = frmPreview::instance();
    preview->hide();

    // The commands are run in the way a user gives them: a mouse click, a key press in the box
    // itself and menu actions. None of them makes the box lose the focus first, so each has to ask
    // for the pending text.
    const struct {
        const char* command;
        std::function<void()> run;
    } commands[] = {
        {"the Save button", [&] { QTest::mouseClick(w->tbToolBar->widgetForAction(w->toolButton("Save")), Qt::LeftButton); }},
        {"Ctrl+S", [&] { QTest::keyClick(w->txtQty, Qt::Key_S, Qt::ControlModifier); }},
        {"Save from the menu", [&] { w->mnuFileSave->trigger(); }},
        {"Print Preview", [&] { w->mnuFilePrint[0]->trigger(); }},
        // Told before the question: no answer would keep what was typed.
        {"Close", [&] { w->mnuFileClose->trigger(); }},
    };
    QLineEdit* box = w->txtQty;
    for (const auto& c : commands) {
        SCOPED_TRACE(c.command);
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // The text left by the previous command is selected, so typing replaces it and each
        // command starts from the same entry.
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("8 lb 8 oz"));
        ASSERT_EQ(box->text(), "8 lb 8 oz");
        prompt.shown.clear();
        c.run();
        QApplication::processEvents();
        // Exactly one message is expected. For Close this also means the question about saving was
        // not asked after it.
        ASSERT_EQ(prompt.shown.size(), 1) << prompt.texts().join(QStringLiteral("; ")).toStdString();
        EXPECT_EQ(prompt.last().text, unreadableNumberMessage(QStringLiteral("8 lb 8 oz")));
        EXPECT_EQ(box->text(), "8 lb 8 oz");
        // The whole text is left selected, so the next key typed replaces it.
        EXPECT_EQ(box->selectedText(), "8 lb 8 oz");
        EXPECT_TRUE(box->hasFocus());
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(preview && preview->isVisible());
        // The recipe stays marked as changed, so a later close still offers to save it.
        EXPECT_TRUE(currentRecipe().isChanged());
        EXPECT_EQ(storedMalt(), before);
    }

    // Corrected, the same button saves what the box reads.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("8.5"));
    prompt.shown.clear();
    // The focus is still in the box, so the number is taken by the command itself and not by
    // leaving the box.
    QTest::mouseClick(w->tbToolBar->widgetForAction(w->toolButton("Save")), Qt::LeftButton);
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(storedMalt(), 8.5);
    EXPECT_FALSE(currentRecipe().isChanged());
}

TEST_F(RecipeLoadSaveTest, DamagedRecipeOnOpenKeepsTheOpenOne)
{
    storeRecipes({{1, "First", "", 0, "", 0}, {2, "Second", "", 0, "", 0}});
    open("R1");
    // The open recipe is marked as changed without an edit, so the question comes up and the test
    // can see whether the mark survives.
    currentRecipe().recChanged();
    // The record is damaged after the tree was built.
    QByteArray bytes = readFile(dataPath("QVRecipe.dat"));
    // This is the last byte of the second record: with length n, the first record takes bytes 0 to
    // n - 1 and the second ends at 2n - 1. The first stays intact.
    bytes[kRecipeRecordLength + kRecipeRecordLength - 1] = 7;
    writeFile(dataPath("QVRecipe.dat"), bytes);
    // No gives up the changes, but the load that follows fails. Two messages are therefore
    // expected, the question and then the report of the damaged record.
    prompt.answers = {MsgAnswer::No};
    open("R2");
    ASSERT_EQ(prompt.shown.size(), 2);
    EXPECT_TRUE(prompt.last().text.startsWith("Corrupted Recipe Record in QVRecipe.dat"));
    EXPECT_EQ(recipe()->txtRecipeTitle->text(), "First");
    EXPECT_EQ(trimBlanks(currentRecipe().recipe().recipeName), "First");
    EXPECT_EQ(currentRecipe().recipe().recipeId, 1);
    EXPECT_EQ(recipeLibrary().openRecipeKey(), "R1");
    // Nothing was loaded, so the open recipe keeps its unsaved changes.
    EXPECT_TRUE(currentRecipe().isChanged());
}

TEST_F(RecipeLoadSaveTest, NewRecipeGetsOneNodeWhetherSavedOrSavedAs)
{
    storeRecipes({{1, "Old", "", 0, "", 0}});
    frmRecipeList* l = list();
    l->mnuFileNew_Click();
    frmRecipe* w = recipe();
    // Slot 1 is taken, so the new recipe is given slot 2 before anything is saved.
    EXPECT_EQ(currentRecipe().recipe().recipeId, 2);
    EXPECT_TRUE(currentRecipe().isNewRecipe());
    EXPECT_EQ(recipeLibrary().openRecipeKey(), ""); // New does not touch it
    // The name is already in use, so the save has to make it distinct. It becomes "Old 1" in the
    // tree and in the title box alike.
    w->txtRecipeTitle->setText("Old");
    prompt.answers = {MsgAnswer::OK};
    w->mnuFileSave_Click();
    // The first save adds one node, with the name kept distinct.
    EXPECT_FALSE(currentRecipe().isNewRecipe());
    EXPECT_EQ(treeTexts(l->tvRecipes), (QStringList{"Old", "Old 1"}));
    EXPECT_EQ(w->txtRecipeTitle->text(), "Old 1");
    // The key moves to the new recipe with its first save, so the next save finds the node to
    // rename.
    EXPECT_EQ(recipeLibrary().openRecipeKey(), "R2");
    // A second save only renames it.
    w->txtRecipeTitle->setText("Older");
    prompt.answers = {MsgAnswer::OK};
    w->mnuFileSave_Click();
    EXPECT_EQ(treeTexts(l->tvRecipes), (QStringList{"Old", "Older"}));
    EXPECT_EQ(storedRecipes(), 2);

    // Save As of a recipe never saved: its slot and node first, then Save.
    l->mnuFileNew_Click();
    EXPECT_EQ(currentRecipe().recipe().recipeId, 3);
    EXPECT_TRUE(currentRecipe().isNewRecipe());
    // This title differs from the one New gave, so Save As does not ask for another. That is why
    // the no-yeast notice is the one message expected.
    w->txtRecipeTitle->setText("Copy of Beer Recipe");
    prompt.shown.clear();
    prompt.answers = {MsgAnswer::OK};
    w->mnuFileSaveAs_Click();
    EXPECT_FALSE(currentRecipe().isNewRecipe());
    EXPECT_EQ(prompt.texts(), QStringList{"NOTICE: There is no Yeast included in this recipe!"});
    EXPECT_EQ(treeTexts(l->tvRecipes), (QStringList{"Copy of Beer Recipe", "Old", "Older"}));
    EXPECT_EQ(l->lblTitle->text(), " Sorted By Name: 3");
    // Three records and three nodes: taking the slot and then saving must not store the recipe
    // twice.
    EXPECT_EQ(storedRecipes(), 3);
    EXPECT_EQ(trimBlanks(stored(3).recipeName), "Copy of Beer Recipe");
}

TEST_F(RecipeLoadSaveTest, DeletedOpenRecipeIsStoredAgainBySave)
{
    storeRecipes({{1, "Keeper", "", 0, "", 0}});
    open("R1");
    // Delete works on the selected node, which here is the recipe open in the window.
    list()->tvRecipes->setCurrentIndex(list()->findNode("R1"));
    prompt.answers = {MsgAnswer::Yes};
    list()->mnuFileDelete_Click();
    EXPECT_EQ(storedRecipes(), 0);
    // Deleting removes the record and the node but does not touch the window, so its contents can
    // still be saved.
    EXPECT_EQ(recipe()->txtRecipeTitle->text(), "Keeper");
    prompt.answers = {MsgAnswer::OK};
    recipe()->mnuFileSave_Click();
    EXPECT_EQ(storedRecipes(), 1);
    // The save writes the record again but adds no node for it. The node comes back when a change
    // of sort order builds the tree anew.
    EXPECT_FALSE(list()->findNode("R1").isValid());
    list()->mnuSortBy_Click(2);
    EXPECT_TRUE(list()->findNode("R1").isValid());
}

TEST_F(RecipeLoadSaveTest, NothingIsWrittenAfterTheDataWasRestored)
{
    storeRecipes({{1, "First", "", 0, "", 0}, {2, "Second", "", 0, "", 0}});
    open("R1");
    recipe()->show();
    recipe()->txtRecipeTitle->setText("Changed");
    currentRecipe().recChanged();
    // The file is compared byte for byte with this copy, which would also show a write that
    // changes no recipe's meaning.
    const QByteArray before = readFile(dataPath("QVRecipe.dat"));
    // From here on the files on disk are no longer the ones the open windows were filled from, so
    // a save or a delete would alter the restored data.
    dataRestored = true;
    prompt.shown.clear();

    recipe()->mnuFileSave_Click();
    list()->tvRecipes->setCurrentIndex(list()->findNode("R2"));
    prompt.answers = {MsgAnswer::Yes};
    list()->mnuFileDelete_Click(); // asked, but nothing deleted
    // The recipe is changed, yet closing asks nothing: the question about deleting is the one
    // message in the list below.
    recipe()->close();
    EXPECT_FALSE(recipe()->isVisible());
    EXPECT_EQ(prompt.texts(), QStringList{"Do you want to Delete the \"Second\" Recipe?"});
    EXPECT_EQ(readFile(dataPath("QVRecipe.dat")), before);
    EXPECT_TRUE(list()->findNode("R2").isValid());
    // Nor does the library store any recipe handed to it.
    RecipeData restoredOver = currentRecipe().data();
    // This call goes past the windows' own checks straight to the library, which has to refuse by
    // itself and say so by returning false.
    EXPECT_FALSE(recipeLibrary().storeRecipe(restoredOver, false, false));
    EXPECT_EQ(readFile(dataPath("QVRecipe.dat")), before);
}

TEST_F(RecipeLoadSaveTest, SaveAsWithTheSameTitleAsksForACopy)
{
    frmRecipeList* l = list();
    newSaved("Pale Ale");
    open("R1");
    frmRecipe* w = recipe();

    // Cancel comes first, to show that the question changes nothing by itself: record count, title
    // and slot are all as before.
    prompt.answers = {MsgAnswer::Cancel};
    w->mnuFileSaveAs->trigger();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, "Change Recipe Title to: Copy of Pale Ale?");
    EXPECT_EQ(prompt.last().title, "Save Recipe As...");
    EXPECT_EQ(prompt.last().buttons, MsgButtons::OKCancel);
    EXPECT_EQ(storedRecipes(), 1);
    EXPECT_EQ(w->txtRecipeTitle->text(), "Pale Ale");
    EXPECT_EQ(currentRecipe().recipe().recipeId, 1);

    prompt.answers = {MsgAnswer::OK};
    w->mnuFileSaveAs->trigger();
    EXPECT_EQ(w->txtRecipeTitle->text(), "Copy of Pale Ale");
    EXPECT_EQ(storedRecipes(), 2);
    // The window has moved on to the copy: slot, open key and the tree's selection all name the
    // new recipe, so the next save does not touch the original.
    EXPECT_EQ(currentRecipe().recipe().recipeId, 2);
    EXPECT_EQ(recipeLibrary().openRecipeKey(), "R2");
    EXPECT_EQ(l->tvRecipes->currentIndex(), l->findNode("R2"));
    EXPECT_EQ(treeTexts(l->tvRecipes), (QStringList{"Copy of Pale Ale", "Pale Ale"}));
    EXPECT_FALSE(currentRecipe().isChanged());
    // The original is opened again to prove that it kept its own name when the copy was stored.
    open("R1");
    EXPECT_EQ(w->txtRecipeTitle->text(), "Pale Ale");
}

TEST_F(RecipeLoadSaveTest, SaveAsWithAnEditedTitleOrANeverSavedRecipe)
{
    frmRecipeList* l = list();
    newSaved("Pale Ale");
    open("R1");
    frmRecipe* w = recipe();
    // With a title of its own the copy needs no suggestion, so no message appears, and the
    // original stays beside it in the tree.
    w->txtRecipeTitle->setText("India Pale Ale");
    w->mnuFileSaveAs_Click();
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(storedRecipes(), 2);
    EXPECT_EQ(treeTexts(l->tvRecipes), (QStringList{"India Pale Ale", "Pale Ale"}));

    // A recipe never saved gets one node and one record.
    l->mnuFileNew_Click();
    w->txtRecipeTitle->setText("Brand New");
    // The yeast keeps the notice away, so the check below that no message was shown covers the
    // title question as well.
    w->cmdAddNew_Click(kindYeast);
    w->mnuFileSaveAs_Click();
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join("|").toStdString();
    // The count rises from 2 to 3: a recipe without a slot gets one record from Save As, not one
    // for itself and another for a copy.
    EXPECT_EQ(storedRecipes(), 3);
    EXPECT_EQ(treeTexts(l->tvRecipes), (QStringList{"Brand New", "India Pale Ale", "Pale Ale"}));
    EXPECT_FALSE(currentRecipe().isNewRecipe());
}

} // namespace
