// The Properties dialog, driven offscreen through its controls.
#include "services/ShowHelp.h"
#include "common/AppPaths.h"
#include "common/TextRules.h"
#include "preferences/MeasureDefaults.h"
#include "preferences/Preferences.h"
#include "preferences/frmProperties.h"
#include "support/QvTest.h"

#include <QDir>
#include <QFileInfo>
#include <QApplication>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <memory>

namespace qv {
namespace {

// The tests work on defaultSettings, the store from QvTest and the dialog held in dlg. The helpers
// page, edit, text and set dereference dlg, so open() has to come first; boxes are found by their
// name through dlg->box.
class PropertiesDialogTest : public test::QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        defaultSettings = Preferences();
        loadSettings();
        // The record as an empty store loads it, kept to show whether a test changed
        // defaultSettings.
        factory = defaultSettings;
    }
    void TearDown() override
    {
        // The dialog goes before the base class takes its part of the fixture down, the reverse of
        // the order of building.
        dlg.reset();
        QvTest::TearDown();
    }
    frmProperties& open()
    {
        // The new dialog is built before the assignment destroys the one before it. Tests set up
        // defaultSettings and the regional settings ahead of this call, since the dialog shows
        // what it finds on opening.
        dlg = std::make_unique<frmProperties>();
        dlg->show();
        return *dlg;
    }
    // Only the page in view takes input.
    void page(int index) { dlg->tbsOptions->setCurrentIndex(index); }
    // Null for a box that is no QLineEdit, such as the extra text, which is a QPlainTextEdit.
    QLineEdit* edit(const QString& control) const { return qobject_cast<QLineEdit*>(dlg->box(control)); }
    QString text(const QString& control) const
    {
        QWidget* w = dlg->box(control);
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
        // Records a failure but lets the test run on, so a name without a box gives an empty text
        // and not a crash.
        ADD_FAILURE() << "no box " << control.toStdString();
        return QString();
    }
    void set(const QString& control, const QString& value)
    {
        // Sets the text as a program would, with no key and no change of focus, so the check and
        // the reformatting done on leaving a box do not run.
        QWidget* w = dlg->box(control);
        if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(value);
        else if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(value);
        else ADD_FAILURE() << "no box " << control.toStdString();
    }
    // A key typed into a control, as the window system would deliver it.
    static void type(QWidget* w, QChar c)
    {
        // Key code 0 with a text: an edit box inserts the text of the event. sendEvent hands it to
        // the widget at once, whether or not it has the focus.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
    static void typeText(QWidget* w, const QString& s)
    {
        for (QChar c : s) type(w, c);
    }
    static void leave(QWidget* w)
    {
        // Delivers the event alone: the dialog reacts as when the box is left, but the
        // application's focus does not move. Tests about who holds the focus use a real Tab key
        // instead.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
    static void ctrlTab(QWidget* w, bool shift)
    {
        // Qt reports Shift+Tab as Key_Backtab with the shift modifier still set, so the event is
        // built the same way here.
        QKeyEvent press(QEvent::KeyPress, shift ? Qt::Key_Backtab : Qt::Key_Tab,
                        shift ? (Qt::ControlModifier | Qt::ShiftModifier) : Qt::ControlModifier);
        QApplication::sendEvent(w, &press);
    }
    QString stored(const QString& key) const { return settings.values.value(QStringLiteral("Defaults/") + key); }

    std::unique_ptr<frmProperties> dlg;
    Preferences factory;
};

TEST_F(PropertiesDialogTest, OpeningShowsTheRecordThroughEachBoxsPattern)
{
    // The record is filled before open(), in its own form: names padded, the threshold as a
    // fraction.
    defaultSettings.UserName = fixedField(QStringLiteral("Ada Brewer"), 60);
    defaultSettings.UnitMeasure = 1; // never asks on opening
    defaultSettings.Threshold = 0.07;
    defaultSettings.HopsAlpha = 5;
    defaultSettings.MaltCost = 1234.5;
    defaultSettings.ionNa = 12;
    open();
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_EQ(dlg->windowTitle(), "Quintavelo Properties");
    EXPECT_EQ(dlg->tbsOptions->currentIndex(), pgUserDefaults);
    EXPECT_EQ(dlg->tbsOptions->count(), 7);
    EXPECT_EQ(dlg->tbsOptions->tabText(6), "Tessarolind");

    // In metric the water figures are converted for display: 0.4 gallons per pound is 0.4 x
    // 3.7854118 / 0.4535924 = 3.34, and the 5 gallon kettle is 18.9. The recipe volumes 3.5 and
    // 5.0 are shown as stored.
    const std::pair<const char*, const char*> shown[] = {
        {"txtUserName", "Ada Brewer"}, {"txtMashEfficiency", "80"},  {"txtInitialBoilVolume", "3.5"},
        {"txtFermentVolume", "5.0"},   {"txtMaltDef(0)", "Malt"},    {"txtMaltDef(2)", "$1,234.50"},
        {"txtMaltDef(3)", "1.032"},    {"txtMaltDef(4)", "4.0"},     {"txtHopsDef(3)", "5"},
        {"txtYeastDef(3)", "72"},     {"txtSupplyDef(1)", "1"},    {"txtMaltIncr(3)", "0.001"},
        {"txtHopsIncr(4)", "5"},       {"txtYeastIncr(3)", "1"},    {"txtMashPerLb", "3.34"},
        {"txtKettleCapacity", "18.9"}, {"txtNa", "12"},              {"txtGramInc", "0.5"},
        {"txtThreshold", "7"},         {"txtTessarolindPath", ""},
    };
    for (const auto& [control, value] : shown) EXPECT_EQ(text(control), value) << control;
    EXPECT_EQ(dlg->cboUnitType->currentText(), "Metric Measures");
    EXPECT_EQ(dlg->cboOtherUnits->currentText(), "Tsp");
    EXPECT_TRUE(dlg->chkHoldInitialVolume->isChecked());
    EXPECT_TRUE(dlg->chkUnixNames->isChecked());
    // Both arrays are used from index 1: 1 is the title, 4 the date and 5 the ID code.
    EXPECT_EQ(dlg->cboPosition[1]->currentText(), "Top");
    EXPECT_EQ(dlg->cboFontSize[5]->currentText(), "10");
    // A page out of view is disabled with the controls on it, so this one must be in front before
    // isEnabled says anything about the activation box.
    page(pgTessarolind);
    EXPECT_FALSE(dlg->cboPosition[1]->isEnabled()) << "label options follow the activation box";
    EXPECT_TRUE(dlg->txtExtra->isEnabled());
}

TEST_F(PropertiesDialogTest, ApplyCopiesEveryPageIntoTheRecordAndSavesIt)
{
    open();
    set("txtUserName", "Ada Brewer");
    dlg->chkAutoUpdate->setChecked(false);
    dlg->cboMaltUnits->setCurrentIndex(2);
    dlg->cboRecipeType->setCurrentIndex(3); // shown only
    set("txtMaltDef(0)", "Pale Malt");
    set("txtMaltDef(2)", "$1,234.50");
    set("txtYeastDef(3)", "75");
    set("txtHopsIncr(1)", "0.25");
    set("txtEvaporationRate", "9.5");
    dlg->chkFullBoil->setChecked(true);
    set("txtCa", "52");
    set("txtThreshold", "30");
    // Entry 2 is "Bottom"; the record takes the text padded to seven characters, not the index.
    dlg->cboPosition[1]->setCurrentIndex(2);
    set("txtExtra", "  Bottled with care ");

    dlg->cmdApply_Click();
    EXPECT_TRUE(dlg->isVisible()) << "Apply keeps the dialog open";
    EXPECT_TRUE(prompt.shown.isEmpty());

    const Preferences& p = defaultSettings;
    EXPECT_EQ(p.UserName, fixedField("Ada Brewer", 60));
    EXPECT_EQ(p.AutoUpdate, 0);
    EXPECT_EQ(p.MaltUnits, 2);
    EXPECT_EQ(p.RecipeType, 0);
    EXPECT_EQ(p.MaltName, fixedField("Pale Malt", 50));
    EXPECT_DOUBLE_EQ(p.MaltCost, 1234.5);
    EXPECT_DOUBLE_EQ(p.YeastAttenuation, 0.75);
    EXPECT_DOUBLE_EQ(p.HopsQtyIncrement, 0.25);
    EXPECT_DOUBLE_EQ(p.EvaporationRate, 9.5);
    EXPECT_EQ(p.FullBoil, 1);
    EXPECT_EQ(p.ionCa, 52);
    EXPECT_DOUBLE_EQ(p.Threshold, 0.3);
    EXPECT_EQ(p.posTitle, "Bottom ");
    EXPECT_EQ(p.ExtraText, fixedField("Bottled with care", 120));
    EXPECT_EQ(p.SpargeTemp, 170) << "no control, kept";

    // Apply writes the whole set of 93 keys, not just those that changed.
    EXPECT_EQ(settings.saveOrder.size(), 93);
    EXPECT_EQ(stored("User Name"), "Ada Brewer");
    EXPECT_EQ(stored("Malt Cost"), "1234.5");
    EXPECT_EQ(stored("Yeast Attenuation"), "0.75");
    EXPECT_EQ(stored("Threshold"), "30");
    EXPECT_EQ(stored("ionCa"), "52");
    EXPECT_EQ(stored("posTitle"), "Bottom");
    EXPECT_FALSE(settings.contains("Defaults", "Recipe Type"));
}

TEST_F(PropertiesDialogTest, UnchangedDialogAppliesTheRecordAsItWas)
{
    open();
    dlg->cmdApply_Click();
    // Compared exactly: an untouched dialog must not shift a value, though 0.72 is shown as 72 and
    // 0.25 as 25.
    EXPECT_TRUE(defaultSettings == factory);
    EXPECT_EQ(stored("Threshold"), "25");
    EXPECT_EQ(stored("Yeast Attenuation"), "0.72");
}

TEST_F(PropertiesDialogTest, ABadValueOnAnyPageWritesNothingAndPointsAtTheBox)
{
    struct Case {
        const char* control;
        const char* value;
        int page;
        // Part of the message expected: the box's caption, with its page or its range in some
        // rows.
        const char* named;
    } cases[] = {
        {"txtMaltDef(1)", "", pgRecipeDefaults, "\"Malt Qty\" on the \"Recipe Defaults\" page"},
        {"txtBoilTime", "1.2.3", pgRecipeDefaults, "\"Boil Time\""},
        {"txtHopsIncr(2)", "cheap", pgIngredientIncrements, "\"Hops Cost\" on the \"Ingredient Increments\" page"},
        {"txtEvaporationRate", "fast", pgWaterManagement, "\"Evaporation Rate\""},
        {"txtCa", "40000", pgWaterTreatment, "whole number from 0 to 32767 for \"Ca\""},
        {"txtSO4", "-3", pgWaterTreatment, "\"SO4\""},
        {"txtThreshold", "-5", pgWaterTreatment, "0 or more for \"Treatment Threshold\""},
        {"txtYeastDef(3)", ".", pgRecipeDefaults, "\"Yeast Atten\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        prompt.shown.clear();
        settings.saveOrder.clear();
        open();
        set("txtUserName", "Changed"); // an earlier page's change must not be stored either
        // With its signals blocked the list changes without asking about the other units; that
        // question would add a second message and break the count of one below.
        dlg->cboUnitType->blockSignals(true);
        dlg->cboUnitType->setCurrentIndex(2);
        dlg->cboUnitType->blockSignals(false);
        set(c.control, c.value);

        dlg->cmdOK_Click();
        // The good changes on earlier pages must not reach the record either, so the boxes have to
        // be checked before the first one is stored.
        EXPECT_TRUE(defaultSettings == factory);
        EXPECT_TRUE(settings.saveOrder.isEmpty());
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_TRUE(prompt.shown[0].text.contains(QLatin1String(c.named))) << prompt.shown[0].text.toStdString();
        EXPECT_EQ(prompt.shown[0].icon, MsgIcon::Exclamation);
        // The dialog turns to the page of the bad box, which was not the one in view, and gives
        // the box the focus. focusWidget names it even when the window is not active.
        EXPECT_EQ(dlg->tbsOptions->currentIndex(), c.page);
        EXPECT_EQ(dlg->focusWidget(), dlg->box(c.control));
        EXPECT_TRUE(dlg->isVisible()) << "OK stays open on a bad value";
    }
}

TEST_F(PropertiesDialogTest, NumbersAreReadByTheRegionalRules)
{
    open();
    set("txtMaltDef(2)", "$2.50");
    set("txtHopsDef(2)", "1,000");
    set("txtMashPerLb", " 0.33 ");
    set("txtNa", "12.5"); // whole numbers round half to even
    // The dollar sign, the group comma and blanks around the number are accepted; "1,000" is a
    // thousand.
    dlg->cmdApply_Click();
    EXPECT_DOUBLE_EQ(defaultSettings.MaltCost, 2.5);
    EXPECT_DOUBLE_EQ(defaultSettings.HopsCost, 1000);
    EXPECT_DOUBLE_EQ(defaultSettings.MashPerLbs, 0.33);
    EXPECT_EQ(defaultSettings.ionNa, 12);
}

// The export option names the zero cost in the desktop's currency.
TEST_F(PropertiesDialogTest, TheCostOptionNamesTheDesktopsCurrency)
{
    EXPECT_EQ(open().chkIncludeCost->text(), "Include Cost Information in Recipe Exports (when Cost > $0.00)");
    // The first dialog is closed before the regional settings change, and the caption is read from
    // a new one.
    dlg.reset();
    test::useGermanRegional();
    EXPECT_EQ(open().chkIncludeCost->text(),
              QString::fromUtf8("Include Cost Information in Recipe Exports (when Cost > 0,00 \u20AC)"));
}

// On every desktop the dialog shows its numbers with the desktop's decimal
// sign, Metric's volumes among them, and OK takes back what it shows.
TEST_F(PropertiesDialogTest, EachDesktopTakesBackWhatItShows)
{
    for (const char* desktop : test::kTravelDesktops) {
        SCOPED_TRACE(desktop);
        test::useRegional(desktop);
        // OK stored metric values in the round before, so the record starts again from the factory
        // one.
        defaultSettings = factory;
        prompt.shown.clear();
        open();
        // Queued before the list is changed, because the change asks its question at once and
        // takes the answer from here.
        prompt.answers.push_back(MsgAnswer::Yes);
        dlg->cboUnitType->setCurrentIndex(1);
        EXPECT_EQ(text("txtInitialBoilVolume"), shownNumber(14, u"0.0"));
        EXPECT_EQ(text("txtFermentVolume"), shownNumber(20, u"0.0"));
        EXPECT_EQ(text("txtMaltDef(3)"), shownNumber(1.032, u"0.000"));
        set("txtMaltDef(2)", shownCurrency(1234.5)); // grouped, as the desktop writes money
        dlg->cmdOK_Click();
        // The one message is the units question; a second would mean that OK refused a number the
        // dialog itself had shown.
        ASSERT_EQ(prompt.shown.size(), 1) << prompt.last().text.toStdString();
        EXPECT_DOUBLE_EQ(defaultSettings.InitialBoil, 14);
        EXPECT_DOUBLE_EQ(defaultSettings.InitialFerm, 20);
        EXPECT_DOUBLE_EQ(defaultSettings.MaltExtraction, 1.032);
        EXPECT_DOUBLE_EQ(defaultSettings.MaltCost, 1234.5);
    }
}

// A number typed in a box and left is taken whole, never cut to the digits
// before a sign it does not know; one that reads as no number the box keeps is told and
// kept, selected, for the user to correct, and the box keeps the focus.
TEST_F(PropertiesDialogTest, ATypedNumberIsTakenWholeOrToldAndKept)
{
    test::useGermanRegional();
    open();
    // Focus moves, and with them the check on leaving a box, need an active window.
    QApplication::setActiveWindow(dlg.get());
    page(pgRecipeDefaults);
    QLineEdit* color = edit("txtMaltDef(4)");
    // Under German settings the full stop groups digits, so 1.234 is 1234. In 3.5 it groups no
    // three digits and is taken as the decimal sign. Two commas make no number.
    const struct {
        const char* typed;
        const char* shown;
        bool told;
    } cases[] = {{"1.234", "1234,0", false},
                 {"3,5", "3,5", false},
                 {"3.5", "3,5", false},
                 {"1,2,3", "1,2,3", true},
                 // More digits than the box's four: told, never cut.
                 {"1.234,5", "1.234,5", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        color->setText(QStringLiteral("4,0"));
        color->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        // insert() cuts a text at the box's maximum length. Lifting the limit lets the whole
        // pasted text in, so the check on leaving sees all of it.
        color->setMaxLength(32767);
        color->selectAll();
        color->insert(QString::fromLatin1(c.typed)); // pasted whole
        prompt.shown.clear();
        // A real Tab, unlike leave(), tries to move the focus, so the test can see whether the box
        // lets it go.
        QTest::keyClick(color, Qt::Key_Tab);
        // Runs whatever the key left queued before the text, the messages and the focus are
        // checked.
        QApplication::processEvents();
        EXPECT_EQ(color->text(), c.shown);
        EXPECT_EQ(prompt.shown.size(), c.told ? 1 : 0);
        EXPECT_EQ(color->hasFocus(), c.told);
    }
}

// A cost takes every digit its 8-byte field keeps: eight decimals reach the
// setting whole; a whole number takes no fraction and nothing past 16 bits.
TEST_F(PropertiesDialogTest, ABoxTakesWhatItsFieldKeeps)
{
    open();
    QApplication::setActiveWindow(dlg.get());
    page(pgRecipeDefaults);
    QLineEdit* cost = edit("txtMaltDef(2)");
    cost->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    // With the old text selected, the first key typed replaces it.
    cost->selectAll();
    typeText(cost, QStringLiteral("0.00000001"));
    prompt.shown.clear();
    QTest::keyClick(cost, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QStringLiteral("; ")).toStdString();
    EXPECT_FALSE(cost->hasFocus());
    dlg->cmdApply_Click();
    EXPECT_DOUBLE_EQ(defaultSettings.MaltCost, 0.00000001);
    // Both read as numbers, yet the box refuses them: each is told once on leaving, and the focus
    // stays.
    for (const char* typed : {"4e40", "1234567890123456789012"}) {
        SCOPED_TRACE(typed);
        cost->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        cost->selectAll();
        typeText(cost, QLatin1String(typed));
        prompt.shown.clear();
        QTest::keyClick(cost, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(prompt.shown.size(), 1);
        EXPECT_TRUE(cost->hasFocus());
        // An accepted text takes the place of the refused one before the next round.
        cost->setText(QStringLiteral("1"));
    }
}

TEST_F(PropertiesDialogTest, AListWithoutASelectionKeepsItsField)
{
    defaultSettings.MaltUnits = 9; // outside the list
    defaultSettings.posDate = fixedField("Middle", 7);
    open();
    // No entry fits, so the list stands at -1, and Apply leaves a field stored by index as it was.
    EXPECT_EQ(dlg->cboMaltUnits->currentIndex(), -1);
    EXPECT_EQ(dlg->cboPosition[4]->currentIndex(), -1);
    dlg->cmdApply_Click();
    EXPECT_EQ(defaultSettings.MaltUnits, 9);
    EXPECT_EQ(defaultSettings.posDate, "       ") << "a position list joins by text; none selected is blanks";
}

// A number box keeps every key as typed, so no other number forms ("1a-2.55"
// is no 12.5): what it cannot keep is told when the user leaves it.
TEST_F(PropertiesDialogTest, NumberBoxesKeepEveryKeyAndTellWhatTheyCannotKeep)
{
    open();
    QApplication::setActiveWindow(dlg.get());
    page(pgRecipeDefaults);
    QLineEdit* qty = edit("txtMaltDef(1)");
    for (const char* typed : {"1a-2.55", "12.555"}) { // a letter and a minus; a fifth digit
        SCOPED_TRACE(typed);
        qty->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        qty->selectAll();
        typeText(qty, QLatin1String(typed));
        EXPECT_EQ(qty->text(), QLatin1String(typed));
        EXPECT_EQ(prompt.beeps, 0);
        prompt.shown.clear();
        QTest::keyClick(qty, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.last().text, unreadableNumberMessage(QLatin1String(typed)));
        EXPECT_TRUE(qty->hasFocus());
    }
    // A refused text holds the focus in its box, so an accepted one is put in before the test
    // moves on.
    qty->setText(QStringLiteral("1.0"));

    QLineEdit* name = edit("txtMaltDef(0)");
    name->clear();
    // The digit and the minus show that the number rules do not apply to a name.
    typeText(name, "Pils-1");
    EXPECT_EQ(name->text(), "Pils-1") << "name boxes take any key";

    page(pgWaterManagement);
    QLineEdit* water = edit("txtEvaporationRate");
    water->clear();
    typeText(water, "ab");
    EXPECT_EQ(water->text(), "ab") << "water-management boxes have no filter";
    // Leaving with "ab" in the box brings no correction here; a text that is no number is refused
    // by OK instead.
    leave(water);
    EXPECT_EQ(water->text(), "ab") << "and are never reformatted";

    page(pgWaterTreatment);
    QLineEdit* ion = edit("txtCa");
    ion->clear();
    typeText(ion, "1234567");
    EXPECT_EQ(ion->text(), "1234567") << "told when left: more digits than the box takes";

    // A longer text set by the program is not cut.
    set("txtMaltDef(2)", "$1,234.50");
    EXPECT_EQ(text("txtMaltDef(2)"), "$1,234.50");
}

TEST_F(PropertiesDialogTest, LeavingABoxShowsItThroughItsPattern)
{
    open();
    // A readable number is shown through its box's pattern: "72." becomes 72.0, and the threshold
    // 29.6 becomes the whole number 30. What does not read, "1.2.3" or an empty text, stays as it
    // is, and so does a name with its blanks.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"txtHopsDef(3)", "5", "5.0"},     {"txtYeastDef(3)", "72.", "72.0"}, {"txtMaltDef(2)", "1", "$1.00"},
        {"txtMaltDef(2)", "$1.00", "$1.00"}, {"txtMaltDef(4)", "4.0", "4.0"},   {"txtMaltDef(1)", "1.2.3", "1.2.3"},
        {"txtMaltDef(1)", "", ""},         {"txtThreshold", "29.6", "30"},     {"txtGramInc", "0.5", "0.5"},
        {"txtMaltDef(0)", " Malt ", " Malt "},
    };
    for (const auto& [control, typed, shown] : cases) {
        set(control, typed);
        leave(dlg->box(control));
        EXPECT_EQ(text(control), shown) << control << " " << typed;
    }
}

TEST_F(PropertiesDialogTest, ChangingTheMeasureSystemResetsUnitsRecipeAndIncrementsButNotWater)
{
    open();
    set("txtEvaporationRate", "9");
    // Values away from their defaults, to tell afterwards what the change of units reset and what
    // it left.
    dlg->chkHoldFinalVolume->setChecked(false);
    dlg->cboOtherUnits->setCurrentIndex(9);
    set("txtMaltDef(1)", "7");
    prompt.answers.push_back(MsgAnswer::Yes);
    dlg->cboUnitType->setCurrentIndex(1);

    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text,
              "Change the other Measurement Units to match (reset to defaults for the units selected)?");
    EXPECT_EQ(prompt.last().title, "Change Units");
    EXPECT_EQ(prompt.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompt.last().icon, MsgIcon::None);
    EXPECT_EQ(dlg->cboVolumeUnits->currentText(), "Liters");
    EXPECT_EQ(dlg->cboSpargeUnits->currentText(), "Liters");
    EXPECT_EQ(dlg->cboMaltUnits->currentText(), "Kg");
    EXPECT_EQ(dlg->cboHopsUnits->currentText(), "Gr");
    EXPECT_EQ(dlg->cboOtherUnits->currentIndex(), 9) << "other units untouched";
    // A list of pointers, so the tables are looked at in place and not copied. Check boxes have no
    // text and are left out.
    for (const auto* table : {&recipeResetValues(), &incrementResetValues()})
        for (const ResetValue& v : *table)
            if (v.kind != ResetValue::Kind::Check) {
                EXPECT_EQ(text(v.control), resetText(v, 1)) << v.control;
            }
    // Fixed figures beside the table's own, so a wrong value in the table would show.
    EXPECT_EQ(text("txtInitialBoilVolume"), "14.0");
    EXPECT_EQ(text("txtHopsDef(2)"), "$0.05");
    EXPECT_EQ(text("txtEvaporationRate"), "9") << "water management stays";
    EXPECT_FALSE(dlg->chkHoldFinalVolume->isChecked());
    EXPECT_TRUE(defaultSettings == factory) << "only the controls change";

    // No: the new system stays picked, nothing else moves.
    prompt.answers.push_back(MsgAnswer::No);
    set("txtMaltDef(1)", "7");
    dlg->cboUnitType->setCurrentIndex(2);
    EXPECT_EQ(dlg->cboUnitType->currentIndex(), 2);
    EXPECT_EQ(dlg->cboVolumeUnits->currentText(), "Liters");
    EXPECT_EQ(text("txtMaltDef(1)"), "7");

    // Cancel drops the changed controls; neither the record nor the store has seen them.
    dlg->cmdCancel_Click();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(defaultSettings == factory);
    EXPECT_TRUE(settings.saveOrder.isEmpty());
}

// A metric brewer reads and types the water figures in litres and kilograms;
// the record keeps US gallons and pounds, and a figure left alone keeps its
// exact value.
TEST_F(PropertiesDialogTest, SwitchingToMetricShowsTheWaterAndVolumesInMetricUnits)
{
    open();
    page(pgWaterManagement);
    EXPECT_EQ(text("txtMashPerLb"), "0.40");
    // Unit labels are found by object name, the name of their box followed by "Units".
    EXPECT_EQ(dlg->findChild<QLabel*>("txtMashPerLbUnits")->text(), "US Gallons per Lbs");
    EXPECT_EQ(dlg->findChild<QLabel*>("txtKettleCapacityUnits")->text(), "US Gallons");
    page(pgRecipeDefaults);
    EXPECT_EQ(dlg->findChild<QLabel*>("txtFermentVolumeUnits")->text(), "US Gallons");

    page(pgUnitExportDefaults);
    prompt.answers.push_back(MsgAnswer::Yes);
    dlg->cboUnitType->setCurrentIndex(1);
    dlg->cmdApply->click();
    EXPECT_EQ(defaultSettings.UnitMeasure, 1);

    page(pgWaterManagement);
    // The factory kettle became the metric one.
    const std::pair<const char*, const char*> water[] = {
        {"txtMashPerLb", "3.34"},    {"txtWaterAbsorbtion", "1.00"}, {"txtSpargeRate", "3.34"},
        {"txtLeftInKettle", "0.45"}, {"txtKettleCapacity", "30.0"},  {"txtEvaporationRate", "15"}};
    // 0.12 gallons per pound is 1.00 litre per kilogram, and 0.12 gallons are 0.45 litres. The
    // kettle is not 5 gallons converted, which would be 18.9, but the metric factory size; the
    // evaporation rate is not converted.
    for (const auto& [control, value] : water) EXPECT_EQ(text(control), value) << control;
    for (const char* rate : {"txtMashPerLbUnits", "txtWaterAbsorbtionUnits", "txtSpargeRateUnits"})
        EXPECT_EQ(dlg->findChild<QLabel*>(rate)->text(), "Liters per Kg") << rate;
    for (const char* volume : {"txtLeftInKettleUnits", "txtKettleCapacityUnits"})
        EXPECT_EQ(dlg->findChild<QLabel*>(volume)->text(), "Liters") << volume;
    page(pgRecipeDefaults);
    EXPECT_EQ(dlg->findChild<QLabel*>("txtInitialBoilVolumeUnits")->text(), "Liters");
    EXPECT_EQ(dlg->findChild<QLabel*>("txtFermentVolumeUnits")->text(), "Liters");
    // The figures left alone are stored as they were.
    EXPECT_DOUBLE_EQ(defaultSettings.MashPerLbs, factory.MashPerLbs);
    // factoryKettleCapacity answers in US gallons, as the record does: the 30.0 shown is about 7.9
    // gallons.
    EXPECT_DOUBLE_EQ(defaultSettings.KettleCapacity, factoryKettleCapacity(1));

    // A litre figure typed is stored in gallons, and shown again as typed.
    page(pgWaterManagement);
    set("txtKettleCapacity", "30.0");
    set("txtMashPerLb", "2.50");
    dlg->cmdApply->click();
    // 30 / 3.7854118 is 7.925 gallons, and 2.5 litres per kilogram are 0.2996 gallons per pound.
    EXPECT_NEAR(defaultSettings.KettleCapacity, 30 / 3.7854118, 1e-6);
    EXPECT_NEAR(defaultSettings.MashPerLbs, 2.5 * 0.4535924 / 3.7854118, 1e-6);
    // Closed and opened again, so the texts checked come from the record and not from what was
    // typed.
    dlg.reset();
    open();
    page(pgWaterManagement);
    EXPECT_EQ(text("txtKettleCapacity"), "30.0");
    EXPECT_EQ(text("txtMashPerLb"), "2.50");

    // Back to US: gallons again, without a round trip's drift.
    page(pgUnitExportDefaults);
    // No leaves the kettle at the brewer's 7.925 gallons, which the box shows as 7.9.
    prompt.answers.push_back(MsgAnswer::No);
    dlg->cboUnitType->setCurrentIndex(0);
    page(pgWaterManagement);
    EXPECT_EQ(text("txtKettleCapacity"), "7.9");
    EXPECT_EQ(dlg->findChild<QLabel*>("txtKettleCapacityUnits")->text(), "US Gallons");
    // The rounded 7.9 in the box must not be read back: an untouched figure keeps its 7.925
    // through Apply.
    const double capacity = defaultSettings.KettleCapacity;
    dlg->cmdApply->click();
    EXPECT_DOUBLE_EQ(defaultSettings.KettleCapacity, capacity);
}

// The kettle is the brewer's own: a change of measures with Yes moves only a
// kettle still at the factory size of the measures left to that of the
// measures chosen; No, or a kettle of the brewer's, leaves it.
TEST_F(PropertiesDialogTest, AFactoryKettleFollowsTheMeasuresChosenAndTheBrewersOwnStays)
{
    open();
    page(pgUnitExportDefaults);
    const struct {
        int system;
        MsgAnswer answer;
        const char* typed; // the kettle box before the change, nullptr: as it stands
        const char* shown;
    } steps[] = {
        {2, MsgAnswer::Yes, nullptr, "5.0"}, // US and Imperial share the factory kettle
        {1, MsgAnswer::Yes, nullptr, "30.0"},
        {0, MsgAnswer::Yes, nullptr, "5.0"},
        {1, MsgAnswer::No, nullptr, "18.9"},
        {0, MsgAnswer::Yes, nullptr, "5.0"}, // 5 gallons is no metric factory kettle
        {1, MsgAnswer::Yes, "8.0", "30.3"},  // the brewer's 8 gallons
        {0, MsgAnswer::Yes, nullptr, "8.0"},
    };
    // The steps share one dialog, so each starts from the system and kettle the one before left.
    // The typed 8.0 gallons show as 30.3 litres, not 30.0, and come back as 8.0; in the step
    // before it, 5 gallons shown as 18.9 litres are merely converted back.
    for (const auto& st : steps) {
        SCOPED_TRACE(st.system);
        if (st.typed) set("txtKettleCapacity", st.typed);
        prompt.answers.push_back(st.answer);
        dlg->cboUnitType->setCurrentIndex(st.system);
        EXPECT_EQ(text("txtKettleCapacity"), st.shown);
    }
    // Back at the factory kettle, to metric, and kept.
    set("txtKettleCapacity", "5.0");
    prompt.answers.push_back(MsgAnswer::Yes);
    dlg->cboUnitType->setCurrentIndex(1);
    EXPECT_EQ(text("txtKettleCapacity"), "30.0");
    dlg->cmdOK_Click();
    // Stored in US gallons, although the box says 30.0 litres.
    EXPECT_NEAR(defaultSettings.KettleCapacity, factoryKettleCapacity(1), 1e-9);
    EXPECT_EQ(defaultSettings.UnitMeasure, 1);
}

TEST_F(PropertiesDialogTest, EachPageResetFollowsTheChosenMeasureSystem)
{
    open();
    for (int system : {0, 1, 2}) {
        SCOPED_TRACE(system);
        // The record starts at system 0, so the first round changes nothing and asks nothing. Its
        // answer stays queued, which does not matter as the answers are all No.
        prompt.answers.push_back(MsgAnswer::No);
        dlg->cboUnitType->setCurrentIndex(system);
        struct Page {
            int index;
            QPushButton* button;
            const std::vector<ResetValue>* table;
        } pages[] = {{pgRecipeDefaults, dlg->cmdResetRecipe, &recipeResetValues()},
                     {pgIngredientIncrements, dlg->cmdResetIngr, &incrementResetValues()},
                     {pgWaterManagement, dlg->cmdResetWater, &waterResetValues()}};
        for (const Page& pg : pages) {
            page(pg.index);
            // Each control first gets a value that the reset must replace: a tick, or a text that
            // is no number.
            for (const ResetValue& v : *pg.table) {
                if (v.kind == ResetValue::Kind::Check)
                    dlg->findChild<QCheckBox*>(v.control)->setChecked(true);
                else
                    set(v.control, "x");
            }
            // click() does nothing on a disabled button, so its page was brought to the front
            // above.
            pg.button->click();
            // The water figures are stored in gallons and pounds, shown in litres and kilograms in metric.
            const QHash<QString, QString> metricWater = {{"txtMashPerLb", "3.34"},    {"txtWaterAbsorbtion", "1.00"},
                                                         {"txtSpargeRate", "3.34"},   {"txtLeftInKettle", "0.45"},
                                                         {"txtKettleCapacity", "30.0"}};
            // In metric five water boxes are compared with the converted figures above and the
            // rest with the table's own text; check boxes must end up cleared.
            for (const ResetValue& v : *pg.table) {
                if (v.kind == ResetValue::Kind::Check)
                    EXPECT_FALSE(dlg->findChild<QCheckBox*>(v.control)->isChecked()) << v.control;
                else if (system == 1 && metricWater.contains(v.control))
                    EXPECT_EQ(text(v.control), metricWater.value(v.control)) << v.control;
                else
                    EXPECT_EQ(text(v.control), resetText(v, system)) << v.control;
            }
        }
    }
    EXPECT_EQ(text("txtFermentVolume"), "5.0") << "Imperial shares the US values";
}

TEST_F(PropertiesDialogTest, UsResetsGiveTheEmptyStoreDefaultsExceptTheHoldFlags)
{
    open();
    for (const auto* table : {&recipeResetValues(), &incrementResetValues(), &waterResetValues()})
        for (const ResetValue& v : *table)
            if (v.kind != ResetValue::Kind::Check) set(v.control, "9");
    // The loop above skipped the check boxes, so this one is ticked by hand to give the reset
    // something to clear.
    dlg->chkMash->setChecked(true);
    dlg->cmdResetRecipe_Click();
    dlg->cmdResetIngr_Click();
    dlg->cmdResetWater_Click();
    dlg->cmdApply_Click();
    // The resets clear both hold flags, while an empty store loads them as 1.
    Preferences expected = factory;
    expected.HoldInitialVolume = 0;
    expected.HoldFinalVolume = 0;
    EXPECT_TRUE(defaultSettings == expected);
}

TEST_F(PropertiesDialogTest, CtrlTabMovesThroughThePagesFromAnyControl)
{
    open();
    QList<int> seen;
    for (int i = 0; i < 7; ++i) {
        // The key goes to a control on the page in view, which would otherwise use it.
        QWidget* target = dlg->tbsOptions->currentIndex() == pgTessarolind ? static_cast<QWidget*>(dlg->txtExtra)
                                                                           : dlg->fraOption[dlg->tbsOptions->currentIndex()];
        // The text box on the last page would take a Tab as a character, so on that page the key
        // is sent to the box itself: the page must change and the text stay empty.
        ctrlTab(target, false);
        seen << dlg->tbsOptions->currentIndex();
    }
    // Seven steps lead through the seven pages and from the last back to the first.
    EXPECT_EQ(seen, QList<int>({1, 2, 3, 4, 5, 6, 0}));
    EXPECT_TRUE(dlg->txtExtra->toPlainText().isEmpty());

    // Backwards from the first page the order wraps round to the last.
    ctrlTab(dlg->txtUserName, true);
    EXPECT_EQ(dlg->tbsOptions->currentIndex(), pgTessarolind);
    ctrlTab(dlg->txtExtra, true);
    EXPECT_EQ(dlg->tbsOptions->currentIndex(), pgWaterTreatment);
    // Only the page in view takes input.
    EXPECT_TRUE(dlg->fraOption[pgWaterTreatment]->isEnabled());
    EXPECT_FALSE(dlg->fraOption[pgUserDefaults]->isEnabled());
}

TEST_F(PropertiesDialogTest, OpensModallyOnTheCallersPage)
{
    int pageSeen = -1;
    bool modal = false;
    // showModal does not return until the dialog is closed, so the checks are queued first and run
    // inside the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmProperties*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        modal = d->isModal();
        pageSeen = d->tbsOptions->currentIndex();
        // Closing here is what lets showModal below return.
        d->cmdCancel_Click();
    });
    EXPECT_EQ(frmProperties::showModal(nullptr, pgRecipeDefaults), QDialog::Rejected);
    EXPECT_EQ(pageSeen, pgRecipeDefaults);
    EXPECT_TRUE(modal);

    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<frmProperties*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        pageSeen = d->tbsOptions->currentIndex();
        d->cmdOK_Click();
    });
    EXPECT_EQ(frmProperties::showModal(nullptr), QDialog::Accepted);
    EXPECT_EQ(pageSeen, pgUserDefaults);
    EXPECT_EQ(settings.saveOrder.size(), 93) << "OK applies and saves";
}

TEST_F(PropertiesDialogTest, ApplyThenCancelKeepsWhatApplyStored)
{
    open();
    set("txtBoilTime", "75");
    dlg->cmdApply_Click();
    set("txtBoilTime", "90");
    // Cancel drops the 90 typed after Apply but does not undo the 75 already stored.
    dlg->cmdCancel_Click();
    EXPECT_EQ(defaultSettings.BoilTime, 75);
    EXPECT_EQ(stored("Boil Time"), "75");
}

TEST_F(PropertiesDialogTest, ActivationBoxAndPathFollowEachOther)
{
    open();
    page(pgTessarolind);
    // Ticking with no known install place leaves the path empty but enables the options.
    dlg->chkActivateTessarolind->setChecked(true);
    EXPECT_EQ(dlg->txtTessarolindPath->text(), "");
    EXPECT_TRUE(dlg->cboPosition[1]->isEnabled());
    EXPECT_TRUE(dlg->lblFontSize->isEnabled());
    dlg->cmdApply_Click();
    EXPECT_EQ(defaultSettings.ActivateTessarolind, 1);
    // Activation is stored even with an empty path, which the record holds as 130 blanks.
    EXPECT_EQ(defaultSettings.TessarolindPath, QString(130, QLatin1Char(' ')));

    // Put in first, so that clearing the tick has a path to remove.
    dlg->txtTessarolindPath->setText("/opt/labels/tessarolind");
    dlg->chkActivateTessarolind->setChecked(false);
    EXPECT_EQ(dlg->txtTessarolindPath->text(), "") << "clearing the box empties the path";
    EXPECT_FALSE(dlg->cboFontSize[3]->isEnabled());
    EXPECT_TRUE(dlg->txtExtra->isEnabled());

    // One typed character is enough to tick the box, and clear() takes the tick away again
    // together with the options.
    typeText(dlg->txtTessarolindPath, "/");
    EXPECT_TRUE(dlg->chkActivateTessarolind->isChecked()) << "typing a path ticks the box";
    EXPECT_EQ(dlg->txtTessarolindPath->text(), "/");
    dlg->txtTessarolindPath->clear();
    EXPECT_FALSE(dlg->chkActivateTessarolind->isChecked()) << "emptying the path clears it";
    EXPECT_FALSE(dlg->chkDate->isEnabled());
}

TEST_F(PropertiesDialogTest, BrowseTakesTheChosenProgram)
{
    open();
    page(pgTessarolind);
    // Answers are used in the order queued; an empty path stands for a cancelled choice and
    // changes nothing.
    dialogs.paths.push_back(QString()); // cancelled
    dlg->cmdBrowse_Click();
    EXPECT_FALSE(dlg->chkActivateTessarolind->isChecked());
    ASSERT_EQ(dialogs.requests.size(), 1);
    const FileDialogRequest& r = dialogs.requests[0];
    EXPECT_EQ(r.title, "Set Path to Tessarolind Program");
    EXPECT_EQ(r.filter, "Program Files (*.exe)|*.exe|All Files (*.*)|*.*");
    // The folder offered must exist and must not be the program's own.
    EXPECT_TRUE(QFileInfo(r.startFolder).isDir()) << r.startFolder.toStdString();
    EXPECT_NE(QDir(r.startFolder), QDir(paths::programFolder()));
    EXPECT_FALSE(r.fileMustExist);

    dialogs.paths.push_back("/opt/labels/tessarolind");
    dlg->cmdBrowse_Click();
    EXPECT_EQ(dlg->txtTessarolindPath->text(), "/opt/labels/tessarolind");
    EXPECT_TRUE(dlg->chkActivateTessarolind->isChecked());
    EXPECT_TRUE(dlg->chkTitleText->isEnabled());

    // A path the record cannot hold whole is refused, the old one stays.
    dialogs.paths.push_back("/" + QString(140, QLatin1Char('d')) + "/tessarolind");
    // 1 + 140 + 12 = 153 characters do not fit the field of 130. A cut path would name another
    // file, so the choice is refused with one message.
    dlg->cmdBrowse_Click();
    EXPECT_EQ(dlg->txtTessarolindPath->text(), "/opt/labels/tessarolind");
    EXPECT_EQ(prompt.shown.size(), 1);

    dlg->cmdOK_Click();
    // The field is padded to 130 characters, so the blanks come off before the comparison.
    EXPECT_EQ(trimBlanks(defaultSettings.TessarolindPath), "/opt/labels/tessarolind");
    EXPECT_EQ(stored("Tessarolind Path"), "/opt/labels/tessarolind");
    EXPECT_EQ(stored("Activate Tessarolind"), "1");
}

TEST_F(PropertiesDialogTest, OpeningWithTheProgramActivatedShowsItsOptions)
{
    // Set in the record and not by a click, so opening itself has to enable the options.
    defaultSettings.ActivateTessarolind = 1;
    defaultSettings.TessarolindPath = fixedField("/usr/local/bin/tessarolind", 130);
    open();
    page(pgTessarolind);
    EXPECT_TRUE(dlg->chkActivateTessarolind->isChecked());
    EXPECT_EQ(dlg->txtTessarolindPath->text(), "/usr/local/bin/tessarolind");
    EXPECT_TRUE(dlg->cboPosition[5]->isEnabled());
}

TEST_F(PropertiesDialogTest, HelpOpensTheHelpFile)
{
    // The help file is made first, so the path handed over names a file that exists.
    writeFile(paths::helpFilePath(), "help");
    open();
    const QList<QShortcut*> shortcuts = dlg->findChildren<QShortcut*>();
    ASSERT_EQ(shortcuts.size(), 1);
    EXPECT_EQ(shortcuts[0]->key(), QKeySequence(QKeySequence::HelpContents));
    // The signal is sent directly, so the test does not depend on a key press finding its way
    // through an active window.
    emit shortcuts[0]->activated();
    ASSERT_EQ(help.calls.size(), 1);
    EXPECT_EQ(help.calls[0].helpFile, paths::helpFilePath());
    EXPECT_EQ(help.calls[0].page, QStringLiteral("preferences.html"));
}

TEST_F(PropertiesDialogTest, EnteringAWaterTreatmentBoxSelectsItsText)
{
    open();
    page(pgWaterTreatment);
    set("txtCa", "52");
    set("txtMaltDef(1)", "1.0");
    for (const char* control : {"txtCa", "txtMaltDef(1)"}) {
        QLineEdit* e = edit(control);
        e->deselect();
        // With a mouse reason QLineEdit does not select its text by itself, as it does on Tab. A
        // selection found later was therefore made by the dialog.
        QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(e, &in);
    }
    // Lets a selection that was queued take effect before it is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(edit("txtCa")->selectedText(), "52");
    EXPECT_EQ(edit("txtMaltDef(1)")->selectedText(), "") << "only the treatment boxes do";
}

TEST_F(PropertiesDialogTest, EnterPressesNoButtonAndEscapeCancels)
{
    open();
    set("txtUserName", "Changed");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    // The key goes to an edit box, which passes Return on to the dialog; a default button there
    // would react to it.
    QApplication::sendEvent(dlg->txtUserName, &enter);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(settings.saveOrder.isEmpty());

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The edit box does not use Escape, so the key reaches the dialog, which closes as rejected
    // and drops "Changed".
    QApplication::sendEvent(dlg->txtUserName, &escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_TRUE(defaultSettings == factory);
}

} // namespace
} // namespace qv
