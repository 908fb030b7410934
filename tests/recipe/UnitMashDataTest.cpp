/*
 * Checks the dialog that edits a recipe's unit system, volume unit, mash type, mash efficiency and
 * boil time, first on its own and then opened from the recipe window. The fixture loads a known
 * record into the shared current recipe, and a dialog built after that fills its controls from it.
 * A test then sets the controls in code and presses OK or Cancel, which decides whether the values
 * go back, and reads the recipe, the dialog's result and the recorded prompts. Recipe values a
 * dialog should show must be set before it is constructed, because construction fills the
 * controls.
 */
#include "recipe/frmUnitMashData.h"
#include "support/WindowControls.h"
#include "recipe/RecipeDocument.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/IngredientGrid.h"
#include "recipe/frmRecipe.h"
#include "support/QvTest.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace qv;

namespace {

// The loaded data stays in a member, so a test can load the same recipe again after it has reset
// the recipe form, as the recipe window test does.
class UnitMashDataTest : public test::QvTest {
protected:
    // The record is filled in before populateRecipeForm is called, so the current recipe starts
    // from these values and not from those of a blank record.
    void SetUp() override
    {
        QvTest::SetUp();
        // Differs from the recipe's own 72.5, so a check on the efficiency shows whether the value
        // came from the recipe or from the preferences.
        defaultSettings.MashEff = 80;
        defaultSettings.HopsUnits = 1;
        RecipeRecord& r = opened.recipe;
        r.recipeUnitType = 1;
        r.recipeVolumeUnits = 3;
        r.mashType = 2;
        r.mashEfficiency = 72.5;
        r.boilTime = 75;
        currentRecipe().populateRecipeForm(opened);
    }

    // The recipe open while the dialog runs.
    RecipeData opened;

    static void type(QLineEdit* box, const QString& keys)
    {
        for (const QChar c : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }
    // The dialog's answer: confirmed, so the recipe took its values.
    static bool changed(const frmUnitMashData& d) { return d.result() == QDialog::Accepted; }

};

TEST_F(UnitMashDataTest, LoadShowsTheRecipeAndClearsTheChangedFlag)
{
    frmUnitMashData dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Recipe Units/Mash Data"));
    EXPECT_EQ(test::ctl(&dlg).cboRecipeUnitType->count(), 3);
    EXPECT_EQ(test::ctl(&dlg).cboRecipeVolumeUnits->count(), 8);
    EXPECT_EQ(test::ctl(&dlg).cboMashType->itemText(0), QStringLiteral("No Mash"));
    EXPECT_EQ(test::ctl(&dlg).cboRecipeUnitType->currentIndex(), 1);
    // The recipe's own unit, not the one the measure system preselects.
    EXPECT_EQ(test::ctl(&dlg).cboRecipeVolumeUnits->currentIndex(), 3);
    EXPECT_EQ(test::ctl(&dlg).cboMashType->currentIndex(), 2);
    EXPECT_TRUE(test::ctl(&dlg).txtMashEfficiency->isEnabled());
    EXPECT_EQ(test::ctl(&dlg).txtMashEfficiency->text(), QStringLiteral("72.5"));
    EXPECT_EQ(test::ctl(&dlg).txtBoilTime->text(), QStringLiteral("75"));
    // A dialog that has not been closed has the result 0, which equals Rejected, so this holds
    // before any button is pressed.
    EXPECT_FALSE(changed(dlg));
}

TEST_F(UnitMashDataTest, OkWritesTheFiveFields)
{
    frmUnitMashData dlg;
    // The unit system has to be set before the volume unit: changing it moves the volume list to
    // that system's usual unit and would overwrite an earlier choice.
    test::ctl(&dlg).cboRecipeUnitType->setCurrentIndex(2);
    EXPECT_EQ(test::ctl(&dlg).cboRecipeVolumeUnits->currentIndex(), 6); // the system's usual unit
    test::ctl(&dlg).cboRecipeVolumeUnits->setCurrentIndex(7);           // and the user may pick another
    test::ctl(&dlg).cboMashType->setCurrentIndex(4);
    // OK writes 150 as it stands. The range of 25 to 100 matters only when a stored efficiency is
    // shown after a change of mash type.
    test::ctl(&dlg).txtMashEfficiency->setText(QStringLiteral("150"));
    test::ctl(&dlg).txtBoilTime->setText(QStringLiteral("90"));
    test::ctl(&dlg).cmdOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(currentRecipe().recipe().recipeUnitType, 2);
    EXPECT_EQ(currentRecipe().recipe().recipeVolumeUnits, 7);
    EXPECT_EQ(currentRecipe().recipe().mashType, 4);
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().mashEfficiency, 150);
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().boilTime, 90);
    EXPECT_TRUE(changed(dlg));
    EXPECT_TRUE(prompt.shown.isEmpty());
    // The fermentation rows are labelled in the new system's scale.
    EXPECT_EQ(currentRecipe().fermentation().temperatureUnit, QStringLiteral("\u00B0F"));
}

TEST_F(UnitMashDataTest, CancelWritesNothing)
{
    // A copy, not a reference, so it still holds the old values if the dialog changes the recipe.
    const RecipeRecord before = currentRecipe().recipe();
    frmUnitMashData dlg;
    test::ctl(&dlg).cboRecipeUnitType->setCurrentIndex(0);
    // The recipe opens with mash type 2, so the default efficiency is not put in on opening and
    // 72.5 must survive the cancel.
    test::ctl(&dlg).cboMashType->setCurrentIndex(3);
    test::ctl(&dlg).txtBoilTime->setText(QStringLiteral("30"));
    test::ctl(&dlg).cmdCancel->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(currentRecipe().recipe().recipeUnitType, before.recipeUnitType);
    EXPECT_EQ(currentRecipe().recipe().recipeVolumeUnits, before.recipeVolumeUnits);
    EXPECT_EQ(currentRecipe().recipe().mashType, before.mashType);
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().mashEfficiency, before.mashEfficiency);
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().boilTime, before.boilTime);
    EXPECT_FALSE(changed(dlg));
}

// With "No Mash" the efficiency box shows "N/A" and is disabled, so the record needs a value from
// elsewhere: the preference, here 80. The three parts cover opening and cancelling, opening and
// confirming, and switching to "No Mash" before confirming.
TEST_F(UnitMashDataTest, NoMashKeepsTheDefaultEfficiency)
{
    currentRecipe().changeRecord([&](RecipeRecord& r) {
        r.mashType = 0;
        r.mashEfficiency = 0.8;
    });
    {
        // The inner block destroys this dialog before the record is changed again and the next one
        // is built.
        frmUnitMashData dlg;
        EXPECT_FALSE(test::ctl(&dlg).txtMashEfficiency->isEnabled());
        EXPECT_FALSE(test::ctl(&dlg).lblMashEff->isEnabled());
        EXPECT_EQ(test::ctl(&dlg).txtMashEfficiency->text(), QStringLiteral("N/A"));
        test::ctl(&dlg).cmdCancel->click();
    }
    // Opening on "No Mash" sets the default efficiency, even when cancelled.
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().mashEfficiency, 80);

    // OK on "No Mash" keeps it rather than the 0 that "N/A" reads as.
    currentRecipe().changeRecord([&](RecipeRecord& r) { r.mashEfficiency = 60; });
    frmUnitMashData dlg;
    test::ctl(&dlg).cmdOK->click();
    EXPECT_EQ(currentRecipe().recipe().mashType, 0);
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().mashEfficiency, 80);

    // Also after switching to "No Mash" from another mash type.
    currentRecipe().changeRecord([&](RecipeRecord& r) {
        r.mashType = 2;
        r.mashEfficiency = 70;
    });
    frmUnitMashData again;
    // The dialog opened on type 2 with 70, so the 80 checked below can only come from this switch
    // and the OK after it.
    test::ctl(&again).cboMashType->setCurrentIndex(0);
    test::ctl(&again).cmdOK->click();
    EXPECT_EQ(currentRecipe().recipe().mashType, 0);
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().mashEfficiency, 80);
}

TEST_F(UnitMashDataTest, AnotherMashTypeShowsTheEfficiencyOrTheDefault)
{
    // Stored values from 25 to 100, both ends included, are shown as they are; others give way to
    // the default of 80. So 25 shows "25", while 24.9, 150 and the fraction 0.8 show "80".
    const struct {
        double stored;
        const char* shown;
    } cases[] = {{25, "25"}, {100, "100"}, {72.5, "72.5"}, {0.8, "80"}, {24.9, "80"}, {150, "80"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Starting on "No Mash" makes the later choice of index 1 a real change of the list, which
        // is what refills the efficiency box.
        currentRecipe().changeRecord([&](RecipeRecord& r) { r.mashType = 0; });
        frmUnitMashData dlg; // No Mash sets the default; put the case's value back
        currentRecipe().changeRecord([&](RecipeRecord& r) { r.mashEfficiency = c.stored; });
        test::ctl(&dlg).cboMashType->setCurrentIndex(1);
        EXPECT_TRUE(test::ctl(&dlg).txtMashEfficiency->isEnabled());
        EXPECT_TRUE(test::ctl(&dlg).lblMashEff->isEnabled());
        EXPECT_EQ(test::ctl(&dlg).txtMashEfficiency->text(), QLatin1String(c.shown));
        // Only the box shows the default. The record keeps the stored value, for example 0.8 while
        // the box reads "80", as OK has not been pressed.
        EXPECT_DOUBLE_EQ(currentRecipe().recipe().mashEfficiency, c.stored);
    }
}

TEST_F(UnitMashDataTest, BoilTimeBelowTheLongestHopBoilIsReset)
{
    // The 90 and the 15 are the boil times. The shorter one is added last, so the limit must come
    // from the largest value and not from the latest hop.
    ASSERT_TRUE(currentRecipe().grid().addIngredient(1, QStringLiteral("Cascade"), 1, 1, 1, 5.5, 90, 0));
    ASSERT_TRUE(currentRecipe().grid().addIngredient(1, QStringLiteral("Saaz"), 1, 1, 1, 3.5, 15, 0));
    {
        frmUnitMashData dlg;
        test::ctl(&dlg).txtBoilTime->setText(QStringLiteral("60"));
        test::ctl(&dlg).cmdOK->click();
        // Stops the test here if no prompt came, since the checks below read the last one.
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.last().text, QStringLiteral("You cannot set the Boil Time to less than\n"
                                                     "        the largest hops boil time\n\n"
                                                     "             Boil Time Reset"));
        EXPECT_EQ(prompt.last().title, QStringLiteral("Warning"));
        EXPECT_EQ(prompt.last().icon, MsgIcon::Information);
        EXPECT_EQ(prompt.last().buttons, MsgButtons::OK);
        // The typed 60 is raised to the hop's 90, not put back to the recipe's earlier 75, and the
        // dialog still closes as accepted.
        EXPECT_DOUBLE_EQ(currentRecipe().recipe().boilTime, 90);
        EXPECT_TRUE(changed(dlg));
    }
    // Equal to the longest hop boil is accepted.
    prompt.shown.clear();
    frmUnitMashData dlg;
    test::ctl(&dlg).txtBoilTime->setText(QStringLiteral("90"));
    test::ctl(&dlg).cmdOK->click();
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().boilTime, 90);
}

TEST_F(UnitMashDataTest, BoilTimeBoxWithoutANumberKeepsTheBoilTime)
{
    for (const char* text : {"", ".", "N/A"}) {
        SCOPED_TRACE(text);
        // Sets the boil time again for each text, so one pass cannot hide or cause a failure in
        // the next.
        currentRecipe().changeRecord([&](RecipeRecord& r) { r.boilTime = 75; });
        frmUnitMashData dlg;
        test::ctl(&dlg).txtBoilTime->setText(QLatin1String(text));
        test::ctl(&dlg).cmdOK->click();
        EXPECT_DOUBLE_EQ(currentRecipe().recipe().boilTime, 75);
    }
    // "0" is a number: a recipe without hops may have no boil.
    frmUnitMashData dlg;
    test::ctl(&dlg).txtBoilTime->setText(QStringLiteral("0"));
    test::ctl(&dlg).cmdOK->click();
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().boilTime, 0);
}

// Both boxes keep whole numbers of three characters. Every key typed stays
// as typed, so no other number forms ("68.5" is never 685 or 68): a text
// that is no whole number, on a desktop with a decimal comma too, is told
// when the box is left and kept there to correct.
TEST_F(UnitMashDataTest, NumberBoxesKeepWhatIsTypedAndTellAnythingButAWholeNumber)
{
    // With "No Mash" the efficiency box would be disabled, and a disabled box takes neither focus
    // nor keys.
    currentRecipe().changeRecord([](RecipeRecord& r) { r.mashType = 2; });
    // The pass with the decimal point comes first, because the German settings stay on until they
    // are put back after the loop.
    for (const bool comma : {false, true}) {
        if (comma) test::useGermanRegional();
        frmUnitMashData dlg;
        dlg.show();
        // A widget has the focus only in the active window, so without this the hasFocus checks
        // could not hold.
        QApplication::setActiveWindow(&dlg);
        for (QLineEdit* box : {test::ctl(&dlg).txtBoilTime, test::ctl(&dlg).txtMashEfficiency}) {
            // A fraction with each decimal sign, a mix of letters and signs, and a whole number
            // that is too long: "10000" has five characters where three are allowed.
            for (const char* typed : {"68.5", "68,5", "1a-2", "10000"}) {
                SCOPED_TRACE(box->objectName().toStdString() + " " + typed + (comma ? " comma" : ""));
                box->setFocus(Qt::TabFocusReason);
                // Selecting the text makes the first key replace what the previous case left in
                // the box.
                box->selectAll();
                prompt.shown.clear();
                prompt.beeps = 0;
                QTest::keyClicks(box, QLatin1String(typed));
                EXPECT_EQ(box->text(), QLatin1String(typed));
                // No beep means that no key was refused; the complaint comes only when the box is
                // left.
                EXPECT_EQ(prompt.beeps, 0);
                QTest::keyClick(box, Qt::Key_Tab);
                QApplication::processEvents();
                ASSERT_EQ(prompt.shown.size(), 1);
                EXPECT_EQ(prompt.last().text,
                          QString::fromLatin1("'%1' - invalid characters, number expected").arg(QLatin1String(typed)));
                EXPECT_TRUE(box->hasFocus());
                EXPECT_EQ(box->text(), QLatin1String(typed));
            }
            // The box still holds the focus and the rejected "10000". A valid number lets the
            // focus go, so the loop can move on to the next box.
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("68"));
            QTest::keyClick(box, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_FALSE(box->hasFocus());
            EXPECT_EQ(box->text(), QStringLiteral("68"));
        }
    }
    setRegional(Regional::usEnglish());
}

// The recipe window's button: the dialog modal over it, then its labels.
TEST_F(UnitMashDataTest, RecipeWindowButtonShowsTheDialogAndRefreshesItsLabels)
{
    frmRecipe* w = frmRecipe::instance();
    currentRecipe().initRecipeForm(QString());
    currentRecipe().populateRecipeForm(opened);
    // Clears the changed mark after loading, so the checks of isChanged below depend only on what
    // the dialog does.
    currentRecipe().recReset();
    auto labels = [w] {
        return QStringList{w->lblRecipeUnitType->text(), w->lblRecipeVolumeUnits[0]->text(),
                           w->lblRecipeVolumeUnits[1]->text(), w->lblRecipeVolumeUnits[2]->text(),
                           w->lblMashType->text(), w->lblMashEfficiency->text(), w->lblBoilTime->text()};
    };
    const QStringList before = labels();
    // The label rounds the efficiency to a whole number, so 72.5 reads "73" although the record
    // keeps the fraction.
    EXPECT_EQ(before, (QStringList{measureSystems[1], volumeUnits[3], volumeUnits[3], volumeUnits[3], mashTypes[2],
                                   "73", "75"}));

    // What the user does in the dialog while it is up.
    std::function<void(frmUnitMashData&)> inDialog;
    // The click does not return until the modal dialog closes, so the user's steps are queued
    // first with a zero timer and run inside the dialog's own event loop. inDialog is captured by
    // reference: set it before each call, and that call runs the new steps.
    auto press = [&] {
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<frmUnitMashData*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->parentWidget(), w);
            inDialog(*dlg);
        });
        w->cmdChgUnitMash->click();
    };

    inDialog = [](frmUnitMashData& d) { test::ctl(&d).cmdCancel->click(); };
    press();
    EXPECT_EQ(labels(), before);
    EXPECT_FALSE(currentRecipe().isChanged());

    // OK on the values as they stand changes nothing.
    inDialog = [](frmUnitMashData& d) { test::ctl(&d).cmdOK->click(); };
    press();
    EXPECT_EQ(labels(), before);
    EXPECT_FALSE(currentRecipe().isChanged());

    inDialog = [](frmUnitMashData& d) {
        // The volume list is not touched here. Changing the system selects US Gallons, and the
        // three volume labels follow.
        test::ctl(&d).cboRecipeUnitType->setCurrentIndex(0); // US: US Gallons
        test::ctl(&d).cboMashType->setCurrentIndex(0);       // No Mash
        test::ctl(&d).txtBoilTime->setText(QStringLiteral("90"));
        test::ctl(&d).cmdOK->click();
    };
    press();
    EXPECT_EQ(labels(), (QStringList{measureSystems[0], "US Gallons", "US Gallons", "US Gallons", "No Mash", "N/A", "90"}));
    EXPECT_TRUE(currentRecipe().isChanged());
    EXPECT_FALSE(w->mnuInstructMashInfo->isEnabled());
    EXPECT_FALSE(w->mnuInstructWaterMgmt->isEnabled());
    EXPECT_FALSE(w->toolButton("Mash")->isEnabled());
    EXPECT_FALSE(w->toolButton("WaterMgmt")->isEnabled());

    inDialog = [](frmUnitMashData& d) {
        // The mash type comes first: leaving "No Mash" enables the efficiency box and refills it,
        // which would replace a 68 entered earlier.
        test::ctl(&d).cboMashType->setCurrentIndex(1);
        test::ctl(&d).txtMashEfficiency->setText(QStringLiteral("68"));
        test::ctl(&d).cmdOK->click();
    };
    press();
    EXPECT_EQ(w->lblMashType->text(), mashTypes[1]);
    EXPECT_EQ(w->lblMashEfficiency->text(), QStringLiteral("68"));
    EXPECT_TRUE(w->mnuInstructMashInfo->isEnabled());
    EXPECT_TRUE(w->toolButton("WaterMgmt")->isEnabled());

    // A boil time that shows as before once rounded still marks the recipe changed.
    currentRecipe().recReset();
    // 9.6 and the 9.5 entered below both round to "10". The label is the same before and after, so
    // the change can be seen only in the record's own value.
    currentRecipe().changeRecord([&](RecipeRecord& r) { r.boilTime = 9.6; });
    w->lblBoilTime->setText(QStringLiteral("10"));
    inDialog = [](frmUnitMashData& d) {
        test::ctl(&d).txtBoilTime->setText(QStringLiteral("9.5"));
        test::ctl(&d).cmdOK->click();
    };
    press();
    EXPECT_EQ(w->lblBoilTime->text(), QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().boilTime, 9.5);
    EXPECT_TRUE(currentRecipe().isChanged());
}

} // namespace
