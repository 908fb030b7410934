/*
 * Runs the new-recipe wizard from its starting grain bills to the windows it opens. One test asks
 * for the bills directly. The others open the dialog on a style, colour and mash choice, leave it
 * by a handler, click or key, and then read the current recipe, the recipe window and the malt
 * formulator. Those windows, the preferences and the style and inventory look-ups are shared by
 * the whole program, so the fixture installs its own look-ups before each test and clears them
 * after it.
 */
#include "LibraryFixture.h"
#include "services/Global.h"
#include "calculators/frmAdvMaltFormulator.h"
#include "calculators/frmWaterMgmt.h"
#include "library/NewRecipeWizard.h"
#include "library/dlgNewRecipe.h"
#include "preferences/frmProperties.h"
#include "recipe/StyleCheck.h"
#include "recipe/frmRecipe.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace qv;

namespace {

// Gives the bill as "name share" texts and checks on the way that the shares add up to 100. A
// share that is no whole number counts as 0 in toInt, so it fails the sum too. The failure names
// the choice and colour, because many calls share this check.
QStringList billOf(int choice, double color)
{
    QStringList out;
    int total = 0;
    for (const StarterMalt& m : starterGrainBill(choice, color)) {
        out << m.name + " " + m.targetPct;
        total += m.targetPct.toInt();
    }
    EXPECT_EQ(total, 100) << choice << " " << color;
    return out;
}

TEST(NewRecipeGrainBills, ByMashAndColourBand)
{
    EXPECT_EQ(billOf(newNoMash, 3.0), (QStringList{"Very Light DME 50", "Amber DME 50"}));
    EXPECT_EQ(billOf(newAllMash, 3.0), (QStringList{"Pale Malt 70", "American Crystal Malt  20L 30"}));
    EXPECT_EQ(billOf(newNoMash, 6.0), (QStringList{"Very Light DME 50", "Dark DME 50"}));
    EXPECT_EQ(billOf(newAllMash, 6.0), (QStringList{"Pale Malt 70", "American Crystal Malt  60L 30"}));
    EXPECT_EQ(billOf(newNoMash, 20.0), (QStringList{"Very Light DME 95", "Black Patent Malt 5"}));
    EXPECT_EQ(billOf(newAllMash, 20.0), (QStringList{"Pale Malt 95", "Black Patent Malt 5"}));
    // Partial mash: the extract takes what the bill would otherwise lack.
    EXPECT_EQ(billOf(newPartialMash, 5.9), (QStringList{"Very Light DME 70", "Amber DME 25", "Pale Malt 5"}));
    EXPECT_EQ(billOf(newPartialMash, 19.9),
              (QStringList{"Very Light DME 65", "Pale Malt 5", "Dark DME 25", "Munich Malt 5"}));
    EXPECT_EQ(billOf(newPartialMash, 35),
              (QStringList{"Very Light DME 88", "Pale Malt 2", "American Crystal Malt  60L 8", "Black Patent Malt 2"}));
    // The wizard's choice is not the recipe's mash type: all mash is stored as 3, which the recipe
    // window shows as "Step Infusion".
    EXPECT_EQ(mashTypeOfChoice(newNoMash), 0);
    EXPECT_EQ(mashTypeOfChoice(newPartialMash), 1);
    EXPECT_EQ(mashTypeOfChoice(newAllMash), 3);
}

class NewRecipeWizardTest : public test::LibraryTest {
protected:
    // Each style's number and name. The number is what the style ranges are asked by, and what the
    // recipe keeps as its current style.
    QList<std::pair<int, QString>> styles = {{2, "Pale Ale"}, {1, "Dry Stout"}};

    void SetUp() override
    {
        LibraryTest::SetUp();
        // The look-up reads the fixture's list through this, so it must not outlive the test;
        // TearDown clears it.
        styleNamesSource = [this] { return styles; };
        StyleRanges stout;
        // The middles of these ranges are the numbers the tests use: (1.036 + 1.050) / 2 = 1.043
        // for the gravity and (25 + 40) / 2 = 32.5 for the colour.
        stout.og = {1.036, 1.050};
        stout.srm = {25, 40};
        // The ranges are captured by value because the local is gone when the look-up is called.
        // Pale Ale, number 2, has no ranges, which lets a test see the target gravity used without
        // them.
        styleRangesSource = [stout](int i) { return i == 1 ? std::optional<StyleRanges>(stout) : std::nullopt; };
        defaultSettings.MashEff = 72;
    }
    void TearDown() override
    {
        // The look-ups hold the fixture or a test's local variables, so they go before the base
        // class tears down. The inventory one is cleared for every test, though a single test sets
        // it.
        styleNamesSource = nullptr;
        styleRangesSource = nullptr;
        inventoryMaltLookUp = nullptr;
        LibraryTest::TearDown();
    }

    // Leaves the dialog open with the choice made; the caller decides how to leave it. The choice
    // is also the index of its option button. Once the dialog has been left by OK or Cancel the
    // returned pointer must not be used, as the dialog is deleted.
    dlgNewRecipe* open(const QString& style, double color, int choice)
    {
        dlgNewRecipe* d = dlgNewRecipe::instance();
        d->setStyle(style, color);
        d->showModeless();
        d->optMashType[static_cast<size_t>(choice)]->setChecked(true);
        return d;
    }

    // One text for each formulator row, its fields joined by "|". With no formulator loaded the
    // list is empty, so a comparison with an expected bill fails instead of crashing. The colour
    // is trimmed but the cost is not, which is why the expected texts keep the blanks before
    // "$0.00".
    QStringList formulatorRows()
    {
        QStringList out;
        frmAdvMaltFormulator* f = frmAdvMaltFormulator::loaded();
        if (!f) return out;
        for (const FormulatorRow& r : f->formulation().rows)
            out << QStringList{r.name, r.quantity, r.units, r.cost, r.targetPct, r.color.trimmed(), r.extraction, r.mash}
                       .join("|");
        return out;
    }
};

TEST_F(NewRecipeWizardTest, AllMashStoutOpensTheFormulatorOnItsBill)
{
    defaultSettings.SpargeTemp = 168;
    // The blanks around the name are deliberate: the style must still be found, and the title and
    // style text must come out without them.
    dlgNewRecipe* d = open("  Dry Stout ", 32.5, newAllMash);
    EXPECT_EQ(d->optMashType[1]->text(), "Partial Mash (Mostly Extracts, Less than 2 lbs of Grains)");
    d->cmdOK_Click();
    // A new recipe has no sparge temperature: it takes the user's.
    EXPECT_EQ(currentRecipe().recipe().spargeTemp, 168);
    frmRecipe* w = frmRecipe::instance();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(currentRecipe().isNewRecipe());
    EXPECT_EQ(w->beerStyleText(), "Dry Stout");
    EXPECT_EQ(currentRecipe().currentStyle(), 1);
    EXPECT_EQ(w->txtRecipeTitle->text(), "New Dry Stout Recipe");
    EXPECT_EQ(currentRecipe().recipe().mashType, 3);
    EXPECT_EQ(w->lblMashType->text(), "Step Infusion");
    EXPECT_EQ(w->lblMashEfficiency->text(), "72");
    EXPECT_TRUE(w->mnuInstructMashInfo->isEnabled());
    EXPECT_TRUE(w->toolButton("WaterMgmt")->isEnabled());

    // The quantities are 0.0 because the wizard hands over shares only; weights come with the
    // computation further down.
    EXPECT_EQ(formulatorRows(), (QStringList{"Pale Malt|0.0|Lbs|  $0.00|95|2.0|1.033|Yes",
                                             "Black Patent Malt|0.0|Lbs|  $0.00|5|500.0|1.024|Yes"}));
    frmAdvMaltFormulator* f = frmAdvMaltFormulator::loaded();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    // A new recipe computes nothing: the targets are the style's middles.
    EXPECT_EQ(f->txtTargetOG->text(), "1.043");
    EXPECT_EQ(f->txtTargetColor->text(), "32.5");
    EXPECT_EQ(f->lblTotal->text(), "(100%)");
    EXPECT_EQ(dlgNewRecipe::loaded(), nullptr);

    // The formulator turns the shares into quantities for the style's gravity.
    f->mnuComputeOG_Click();
    EXPECT_EQ(f->txtCompOG->text(), "1.043");
}

// On any desktop the starting bill shows its colours and extracts as the
// desktop writes numbers, like the recipe window does, and computes the same.
TEST_F(NewRecipeWizardTest, TheStartingBillShowsTheDesktopsNumbers)
{
    for (const char* desktop : test::kTravelDesktops) {
        SCOPED_TRACE(desktop);
        // The desktop's number format must be in place before the dialog opens, since the bill's
        // texts are written when OK is handled.
        test::useRegional(desktop);
        dlgNewRecipe* d = open("Dry Stout", 32.5, newAllMash);
        QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        frmAdvMaltFormulator* f = frmAdvMaltFormulator::loaded();
        ASSERT_NE(f, nullptr);
        const QString point = regional().decimalPoint;
        // The cost is padded to seven characters: "$0.00" has five, so two blanks come first. A
        // longer currency text gets fewer or none.
        EXPECT_EQ(formulatorRows(),
                  (QStringList{"Pale Malt|0" + point + "0|Lbs|" + shownCurrency(0).rightJustified(7) + "|95|2" + point +
                                   "0|1" + point + "033|Yes",
                               "Black Patent Malt|0" + point + "0|Lbs|" + shownCurrency(0).rightJustified(7) +
                                   "|5|500" + point + "0|1" + point + "024|Yes"}));
        f->mnuComputeOG_Click();
        EXPECT_EQ(f->txtCompOG->text(), shownNumber(1.043, u"0.000"));
        // Without a question the next round starts on a fresh recipe.
        f->close();
        frmRecipe::instance()->close();
        // Delivers the events the two closings left waiting before the next desktop's round
        // begins.
        QCoreApplication::processEvents();
    }
}

// A user who brews in metric gets a metric recipe: its sparge temperature is
// the preference (kept in Fahrenheit) in Celsius, its malts in kilograms.
TEST_F(NewRecipeWizardTest, AMetricRecipeSpargesInCelsius)
{
    defaultSettings.SpargeTemp = 170;
    defaultSettings.UnitMeasure = 1;
    defaultSettings.VolumeUnits = 4;
    defaultSettings.MaltUnits = 2;
    defaultSettings.InitialBoil = 23;
    defaultSettings.InitialFerm = 20;
    dlgNewRecipe* d = open("Pale Ale", 5, newAllMash);
    // The partial mash is told in kilograms too.
    EXPECT_EQ(d->optMashType[1]->text(), "Partial Mash (Mostly Extracts, Less than 1 kg of Grains)");
    d->cmdOK_Click();
    EXPECT_EQ(currentRecipe().recipe().recipeUnitType, 1);
    // (170 - 32) / 1.8 = 76.67, kept as a whole number of degrees.
    EXPECT_EQ(currentRecipe().recipe().spargeTemp, 77); // 76.7
    EXPECT_EQ(formulatorRows(), (QStringList{"Pale Malt|0.0|Kg|  $0.00|70|2.0|1.033|Yes",
                                             "American Crystal Malt  20L|0.0|Kg|  $0.00|30|20.0|1.033|Yes"}));
    frmAdvMaltFormulator* f = frmAdvMaltFormulator::loaded();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->lblQuantity->text(), "Malt Formulation for 20.0 Liters");
    // In the sum below, 0.02376 is what a pound yields at this efficiency: 0.033 x 0.72. Both
    // malts have the extract 1.033, so the 70/30 split does not change the total. The rounded
    // weights, 3.6 kg or 7.94 lb, give 7.94 x 0.02376 / 5.2834 = 0.0357, which still shows as
    // 1.036.
    f->mnuComputeOG_Click();
    // 1.036 (no style ranges) in 20 liters (5.2834 US gal) at 72 %: 0.036 x 5.2834 / 0.02376 =
    // 8.01 lb, shared 70/30 in tenths of a kilogram: 5.61 lb is 2.5 kg, 2.40 lb is 1.1 kg.
    EXPECT_EQ(f->formulation().rows.at(0).quantity, "2.5");
    EXPECT_EQ(f->formulation().rows.at(1).quantity, "1.1");
    EXPECT_EQ(f->txtCompOG->text(), "1.036");

    // A recipe read from text likewise.
    RecipeRecord r;
    // Only the unit type is set, so the sparge temperature is missing and is filled from the
    // preference with the same conversion and rounding.
    r.recipeUnitType = 1;
    fillMissingMashTemps(r, defaultSettings);
    EXPECT_EQ(r.spargeTemp, 77);
}

// A brewer who chose metric measures in the preferences starts an all-grain
// stout: its water plan, opened from the recipe window, keeps within the
// metric kettle, before anything is typed and once the formulator has laid
// the grain bill for the style's gravity (some 4 kg in 20 litres, a boil of
// some 22 litres).
TEST_F(NewRecipeWizardTest, AMetricAllGrainRecipeBoilsWithinTheMetricKettle)
{
    // Drops the values SetUp put in, so that the metric measures checked below come from the
    // preferences window alone.
    defaultSettings = Preferences();
    loadSettings();
    {
        frmProperties properties;
        prompt.answers = {MsgAnswer::Yes}; // the other units to match
        properties.cboUnitType->setCurrentIndex(1);
        properties.cmdOK_Click();
    }
    ASSERT_EQ(defaultSettings.UnitMeasure, 1);
    ASSERT_EQ(defaultSettings.VolumeUnits, 4);

    open("Dry Stout", 32.5, newAllMash)->cmdOK_Click();
    frmRecipe* w = frmRecipe::instance();
    // Reads the boil line of the water plan while its dialog is open. The dialog is modal, so
    // trigger() does not return until it closes; the timer is therefore set first and fires inside
    // the dialog's own event loop, where it copies the line and cancels. If no such dialog is up,
    // an empty line comes back and the checks on its value fail.
    const auto boilLine = [w] {
        WaterReportLine boil;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<frmWaterMgmt*>(QApplication::activeModalWidget());
            if (!d) return;
            for (const WaterReportLine& l : d->plan().report)
                if (l.label == QLatin1String("  Initial Boil Volume:")) boil = l;
            d->cmdCancel_Click();
        });
        w->mnuInstructWaterMgmt->trigger();
        return boil;
    };
    const WaterReportLine fresh = boilLine();
    EXPECT_EQ(fresh.value.trimmed(), "14.0");
    EXPECT_FALSE(fresh.warned) << fresh.warning.toStdString();

    frmAdvMaltFormulator* f = frmAdvMaltFormulator::loaded();
    ASSERT_NE(f, nullptr);
    f->mnuComputeOG_Click();
    // The export puts the computed malts into the recipe. Without it the second water plan would
    // still see a recipe without grain.
    f->mnuFileExport->trigger();
    ASSERT_EQ(currentRecipe().ingredientRowCount(), 2);
    const WaterReportLine brewed = boilLine();
    EXPECT_GT(val(brewed.value), 18.9);
    // Only the kettle warning is ruled out here; the line may carry another one.
    EXPECT_NE(brewed.warning, "  <- Over Kettle Capacity") << brewed.value.toStdString();
}

// With mash type 0 the efficiency reads "N/A" although the preference is 72, and the mash commands
// are off in both the menu and the toolbar.
TEST_F(NewRecipeWizardTest, NoMashLeavesTheMashCommandsOff)
{
    open("Pale Ale", 3.0, newNoMash)->cmdOK_Click();
    frmRecipe* w = frmRecipe::instance();
    EXPECT_EQ(currentRecipe().recipe().mashType, 0);
    EXPECT_EQ(w->lblMashType->text(), "No Mash");
    EXPECT_EQ(w->lblMashEfficiency->text(), "N/A");
    EXPECT_FALSE(w->mnuInstructMashInfo->isEnabled());
    EXPECT_FALSE(w->mnuInstructWaterMgmt->isEnabled());
    EXPECT_FALSE(w->toolButton("Mash")->isEnabled());
    EXPECT_EQ(formulatorRows(), (QStringList{"Very Light DME|0.0|Lbs|  $0.00|50|1.5|1.035|No",
                                             "Amber DME|0.0|Lbs|  $0.00|50|12.0|1.030|No"}));
}

TEST_F(NewRecipeWizardTest, InventoryMaltsTakeTheBuiltInPlaces)
{
    defaultSettings.MaltUnits = 2;
    QStringList asked;
    // The look-up is asked once for each malt of the bill, in its order, with a colour range and
    // whether it is mashed. An empty answer keeps the built-in malt. A found one brings its own
    // name, cost, colour, extract and mash, while the share (70 here) stays the bill's.
    inventoryMaltLookUp = [&](const QString& name, double low, double high, const QString& mash) {
        asked << QString("%1 %2-%3 %4").arg(name).arg(low).arg(high).arg(mash);
        std::optional<InventoryMalt> m;
        if (name == "Very Light DME") m = InventoryMalt{"very light dme", "$3.50", "1.3", "1.036", "No"};
        return m;
    };
    open("Pale Ale", 3.0, newPartialMash)->cmdOK_Click();
    EXPECT_EQ(asked, (QStringList{"Very Light DME 1-1.5 No", "Amber DME 8-13 No", "Pale Malt 1-3 Yes"}));
    EXPECT_EQ(formulatorRows(), (QStringList{"very light dme|0.0|Kg|$3.50|70|1.3|1.036|No",
                                             "Amber DME|0.0|Kg|  $0.00|25|12.0|1.030|No",
                                             "Pale Malt|0.0|Kg|  $0.00|5|2.0|1.033|Yes"}));
    EXPECT_EQ(currentRecipe().recipe().mashType, 1);
    EXPECT_EQ(frmRecipe::instance()->lblMashType->text(), "Partial");
}

// Cancel at the question must leave everything as it was, the wizard included, so that OK can be
// pressed again on the same dialog. No gives up the changes and goes on.
TEST_F(NewRecipeWizardTest, AChangedRecipeIsOnlyReplacedAfterTheQuestion)
{
    frmRecipeList::instance()->mnuFileNew_Click();
    frmRecipe* w = frmRecipe::instance();
    w->txtRecipeTitle->setText("Unsaved Work");
    // Without a changed recipe there would be no question, and the rest would test nothing.
    ASSERT_TRUE(currentRecipe().isChanged());

    dlgNewRecipe* d = open("Dry Stout", 32.5, newAllMash);
    prompt.answers = {MsgAnswer::Cancel};
    d->cmdOK_Click();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, "Recipe has Changed, Save Changes?");
    EXPECT_EQ(w->txtRecipeTitle->text(), "Unsaved Work");
    EXPECT_EQ(frmAdvMaltFormulator::loaded(), nullptr);
    EXPECT_EQ(dlgNewRecipe::loaded(), d);

    prompt.answers = {MsgAnswer::No};
    d->cmdOK_Click();
    EXPECT_EQ(w->txtRecipeTitle->text(), "New Dry Stout Recipe");
    // The list of shown prompts keeps growing, so 2 means that the second OK asked exactly once
    // more.
    EXPECT_EQ(prompt.shown.size(), 2);
}

TEST_F(NewRecipeWizardTest, CancelCreatesNothing)
{
    dlgNewRecipe* d = open("Dry Stout", 32.5, newAllMash);
    d->cmdCancel_Click();
    EXPECT_EQ(dlgNewRecipe::loaded(), nullptr);
    EXPECT_EQ(frmAdvMaltFormulator::loaded(), nullptr);
    EXPECT_FALSE(isFormLoaded("frmRecipe"));
}

// The wizard closes as a dialog does: OK after its work, Cancel, Escape and
// the title bar's close box without changing anything; the next request
// starts a fresh one.
TEST_F(NewRecipeWizardTest, OkCancelEscapeAndTheCloseBoxCloseIt)
{
    const struct {
        const char* how;
        std::function<void(dlgNewRecipe*)> leave;
        bool starts; // a recipe is started
    } ways[] = {
        {"OK", [](dlgNewRecipe* d) { QTest::mouseClick(d->cmdOK, Qt::LeftButton); }, true},
        {"Enter", [](dlgNewRecipe* d) { QTest::keyClick(d->optMashType[2], Qt::Key_Return); }, true},
        {"Cancel", [](dlgNewRecipe* d) { QTest::mouseClick(d->cmdCancel, Qt::LeftButton); }, false},
        {"Escape", [](dlgNewRecipe* d) { QTest::keyClick(d->optMashType[2], Qt::Key_Escape); }, false},
        {"close box", [](dlgNewRecipe* d) { d->close(); }, false},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        // A QPointer turns null when the dialog is deleted, so the checks after leaving never
        // touch a dead object.
        QPointer<dlgNewRecipe> d = open("Dry Stout", 32.5, newAllMash);
        way.leave(d);
        EXPECT_FALSE(d && d->isVisible());
        EXPECT_EQ(dlgNewRecipe::loaded(), nullptr);
        // A deferred deletion waits for an event loop to run, and the test body has none, so it is
        // delivered by hand. The check before it shows that the dialog no longer counts as loaded
        // even while its deletion is pending.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(d.isNull());
        EXPECT_EQ(frmAdvMaltFormulator::loaded() != nullptr, way.starts);
        EXPECT_TRUE(prompt.shown.isEmpty());
        // Clears what OK and Enter started. A recipe left over could otherwise bring up the
        // question about changes in the next round, which expects no prompt.
        test::unloadAllWindows();
        currentRecipe().recReset();
    }
    // A second request is a new dialog, shown, on its own style.
    dlgNewRecipe* again = open("Pale Ale", 3.0, newNoMash);
    EXPECT_TRUE(again->isVisible());
    EXPECT_EQ(again->lblBeerStyle->text(), "Pale Ale");
}

} // namespace
