#include "RecipeFixture.h"
#include "RecipeWindowSteps.h"
#include "kit/UiUpDown.h"
#include "recipe/HopsUtilization.h"
#include "recipe/RecipeCalc.h"
#include "recipe/StyleCheck.h"
#include "recipe/frmRecipe.h"
#include "support/WindowControls.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace qv;

namespace {

class frmRecipeCalcTest : public test::RecipeTest {
protected:
    frmRecipe* w = nullptr;

    void SetUp() override
    {
        RecipeTest::SetUp();
        LoadHopsUtilization(); // built-in curve, linear correction from 1.050
        defaultSettings.MaltQtyIncrement = 0.2;
        defaultSettings.HopsQtyIncrement = 0.2;
        defaultSettings.OtherQtyIncrement = 1;
        defaultSettings.YeastQtyIncrement = 1;
        defaultSettings.MaltCostIncrement = defaultSettings.HopsCostIncrement = 0.05;
        defaultSettings.OtherCostIncrement = defaultSettings.YeastCostIncrement = 0.05;
        defaultSettings.MaltExtractionIncrement = 0.001;
        defaultSettings.HopsAlphaIncrement = 0.1;
        defaultSettings.YeastAttenuationIncrement = 1;
        defaultSettings.MaltColorIncrement = 1;
        defaultSettings.HopsBoilIncrement = 5;
        currentRecipe().changeRecord([&](RecipeRecord& r) {
            r.recipeVolumeUnits = 1; // US gallons
            r.mashEfficiency = 75;
        });
        w = frmRecipe::instance();
        w->txtFermentVolume->setText("5.0");
        w->txtInitalBoilVolume->setText("3.5");
        currentRecipe().recReset();
    }
    void TearDown() override
    {
        styleRangesSource = nullptr;
        test::RecipeTest::TearDown();
    }

    IngredientGrid& grid() { return currentRecipe().grid(); }

    void clickRow(int row) { test::clickRow(w, row); }

    void addUsualRecipe() { test::addUsualRecipe(w); }

    // Keystrokes as the user types them (the box's typing limit applies).
    static void type(QLineEdit* box, const QString& text)
    {
        for (QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
            QKeyEvent release(QEvent::KeyRelease, ch.toUpper().unicode(), Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &release);
        }
    }

    QString totalCost() { return grid().text(grid().lastRow(), colCost); }
    static QColor background(QWidget* widget) { return widget->palette().color(QPalette::Window); }
};

TEST_F(frmRecipeCalcTest, TypingAMaltQuantityRecomputesEveryResult)
{
    addUsualRecipe();
    EXPECT_EQ(w->lblOG->text(), "1.058");
    EXPECT_EQ(w->lblFG->text(), "1.014");
    EXPECT_EQ(w->lblColor->text(), "4.8");
    EXPECT_EQ(w->lblAlcohol->text(), "5.7");
    EXPECT_EQ(w->lblIBU->text(), "19"); // boiled as 3.5 gallons: 1.082 in the kettle
    EXPECT_EQ(totalCost(), "$11.25");
    EXPECT_DOUBLE_EQ(currentRecipe().recipeTotalCost(), 11.25);
    const QColor swatchBefore = background(w->picColor);

    clickRow(1);
    w->txtQty->selectAll();
    type(w->txtQty, "12");
    EXPECT_EQ(w->txtQty->text(), "12");
    EXPECT_EQ(grid().text(1, colQuantity), "12");
    EXPECT_EQ(w->grdIngredients->model()->index(1, colQuantity).data().toString(), "12");
    EXPECT_EQ(w->lblOG->text(), "1.086");
    EXPECT_EQ(w->lblFG->text(), "1.022");
    EXPECT_EQ(w->lblColor->text(), "7.2");
    EXPECT_EQ(w->lblAlcohol->text(), "8.6");
    // The stronger boil takes bitterness away.
    EXPECT_EQ(w->lblIBU->text(), "16");
    EXPECT_EQ(totalCost(), "$15.25");
    EXPECT_NE(background(w->picColor), swatchBefore);
    EXPECT_TRUE(currentRecipe().isChanged());
    EXPECT_EQ(w->toolButtonImage("Save"), "Save-Changed");

    // Leaving the box writes the formatted quantity.
    w->txtQty_LostFocus();
    EXPECT_EQ(w->txtQty->text(), "12.0");
    EXPECT_EQ(grid().text(1, colQuantity), "12.0");

    // Without a gravity correction a malt leaves the bitterness alone.
    hopsGravityMode = 0;
    w->txtQty->setText("8");
    EXPECT_EQ(w->lblOG->text(), "1.058");
    EXPECT_EQ(w->lblIBU->text(), "16");
}

TEST_F(frmRecipeCalcTest, EachBoxRecomputesWhatItAffects)
{
    addUsualRecipe();
    // A hop quantity: bitterness and cost, not the gravity.
    clickRow(3);
    w->txtQty->setText("2");
    EXPECT_EQ(w->lblIBU->text(), "39");
    EXPECT_EQ(w->lblOG->text(), "1.058");
    EXPECT_EQ(totalCost(), "$12.50");
    w->txtExtraction->setText("10");
    EXPECT_EQ(w->lblIBU->text(), "77");
    EXPECT_EQ(grid().text(3, colExtraction), "10");
    w->txtItem->setText("Centennial");
    EXPECT_EQ(grid().text(3, colName), "Centennial");
    w->txtCost->setText("$2.00");
    EXPECT_EQ(totalCost(), "$14.00");

    // The yeast's attenuation moves the final gravity.
    clickRow(6);
    w->txtExtraction->setText("80");
    EXPECT_EQ(w->lblFG->text(), "1.012");
    EXPECT_EQ(w->lblAlcohol->text(), "6.1");

    // A malt's extraction shows its share of 47 points, then the gravity.
    clickRow(1);
    w->txtExtraction->setText("1.047");
    EXPECT_EQ(w->lblExtPct->text(), "(100%)");
    EXPECT_EQ(w->lblOG->text(), "1.075");
    EXPECT_EQ(w->lblIBU->text(), "70"); // the gravity correction follows the new gravity
    w->txtColor->setText("10");
    EXPECT_EQ(w->lblColor->text(), "16.0");
    EXPECT_EQ(grid().text(1, colColor), "10");
}

TEST_F(frmRecipeCalcTest, VolumesRecomputeTheResultsTheyDilute)
{
    addUsualRecipe();
    w->txtFermentVolume->setText("10");
    EXPECT_TRUE(currentRecipe().isChanged());
    // Colour, gravities and alcohol follow the volume as well as the bitterness.
    EXPECT_EQ(w->lblColor->text(), "2.4");
    EXPECT_EQ(w->lblOG->text(), "1.029");
    EXPECT_EQ(w->lblAlcohol->text(), "2.9");
    EXPECT_EQ(w->lblIBU->text(), "10");
    w->txtInitalBoilVolume->setText("10");
    EXPECT_EQ(w->lblIBU->text(), "11");
    w->txtInitalBoilVolume->setText("");
    EXPECT_EQ(w->lblIBU->text(), "N/A");
    EXPECT_EQ(w->lblOG->text(), "1.029");
    w->txtFermentVolume->setText("");
    EXPECT_EQ(w->lblOG->text(), "N/A");
    EXPECT_EQ(w->lblColor->text(), "N/A");

    // Leaving a volume box formats it.
    w->txtFermentVolume->setText("5");
    w->txtFermentVolume_LostFocus();
    EXPECT_EQ(w->txtFermentVolume->text(), "5.0");
    // A text that is no number is never made a number: it stays for the box to tell.
    w->txtInitalBoilVolume->setText("x");
    w->txtInitalBoilVolume_LostFocus();
    EXPECT_EQ(w->txtInitalBoilVolume->text(), "x");
    w->txtInitalBoilVolume->setText("");
    w->txtInitalBoilVolume_LostFocus();
    EXPECT_EQ(w->txtInitalBoilVolume->text(), "0.0");

    currentRecipe().recReset();
    w->txtRecipeTitle->setText("Amber");
    EXPECT_TRUE(currentRecipe().isChanged());
}

TEST_F(frmRecipeCalcTest, AnEmptyRecipeCostsNothing)
{
    EXPECT_DOUBLE_EQ(currentRecipe().computeRecipeCost(), 0);
    EXPECT_EQ(totalCost(), "$0.00");
    currentRecipe().computeRecipeColor();
    currentRecipe().computeRecipeBitterness();
    for (QLabel* l : {w->lblOG, w->lblFG, w->lblIBU, w->lblColor, w->lblAlcohol}) EXPECT_EQ(l->text(), "N/A");
}

TEST_F(frmRecipeCalcTest, ExcessiveBitternessAsksOnce)
{
    ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "Magnum", 16, 1, 1, 14, 90, 0));
    currentRecipe().computeRecipeBitterness();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, "Do you actually think anyone\n  will drink a brew this bitter?");
    EXPECT_EQ(prompt.last().buttons, MsgButtons::OK);
    EXPECT_EQ(prompt.last().icon, MsgIcon::Information);
    EXPECT_TRUE(prompt.last().title.isEmpty());
    EXPECT_EQ(w->lblIBU->text(), "1007"); // the label keeps the value
}

// The results follow each key, but no warning takes the keys still to come:
// typing "11.0" passes "1", far too bitter. The warning waits for the end of
// the edit (Enter, the box left) and comes once, when it still holds.
TEST_F(frmRecipeCalcTest, TypingPastABitternessWarningKeepsEveryKey)
{
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Extract", 8, 0, 1, 1.036, 3, 0));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "Magnum", 3, 1, 1, 14, 60, 0));
    currentRecipe().computeRecipeColor();
    currentRecipe().computeRecipeBitterness();
    ASSERT_TRUE(prompt.shown.isEmpty());
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();

    const struct {
        const char* typed;
        Qt::Key end;
        int warnings;
    } cases[] = {
        {"11.0", Qt::Key_Return, 0}, // 11 gallons are not too bitter
        {"1.5", Qt::Key_Tab, 1},     // still too bitter when the box is left
        {"1.2", Qt::Key_Return, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w->txtFermentVolume->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), w->txtFermentVolume);
        w->txtFermentVolume->selectAll();
        prompt.shown.clear();
        QTest::keyClicks(w->txtFermentVolume, QString::fromLatin1(c.typed));
        EXPECT_TRUE(prompt.shown.isEmpty()) << "nothing comes up while typing";
        EXPECT_EQ(w->txtFermentVolume->text(), c.typed);
        EXPECT_EQ(currentRecipe().fermentVolumeText(), c.typed);
        QTest::keyClick(w->txtFermentVolume, c.end);
        QApplication::processEvents();
        ASSERT_EQ(prompt.shown.size(), c.warnings);
        if (c.warnings > 0) {
            EXPECT_EQ(prompt.last().text, tooBitterText());
        }
        // The next edit starts afresh: leaving again asks nothing more.
        prompt.shown.clear();
        w->txtInitalBoilVolume->setFocus();
        QApplication::processEvents();
        EXPECT_TRUE(prompt.shown.isEmpty());
    }
    EXPECT_NE(w->lblIBU->text(), "N/A");
}

TEST_F(frmRecipeCalcTest, LeavingABoxFormatsItsNumber)
{
    addUsualRecipe();
    const struct Case {
        int row;
        NumericBox* frmRecipe::*box;
        void (frmRecipe::*leave)();
        const char *typed, *shown;
        int column;
    } cases[] = {
        {1, &frmRecipe::txtQty, &frmRecipe::txtQty_LostFocus, "2.345", "2.35", colQuantity},
        {1, &frmRecipe::txtExtraction, &frmRecipe::txtExtraction_LostFocus, "1.0375", "1.038", colExtraction},
        {1, &frmRecipe::txtColor, &frmRecipe::txtColor_LostFocus, "3", "3.0", colColor},
        {3, &frmRecipe::txtExtraction, &frmRecipe::txtExtraction_LostFocus, "5.55", "5.6", colExtraction},
        {3, &frmRecipe::txtColor, &frmRecipe::txtColor_LostFocus, "60.4", "60", colColor},
        // An attenuation no yeast reaches gives way to the preference (72 %).
        {6, &frmRecipe::txtExtraction, &frmRecipe::txtExtraction_LostFocus, "45", "72", colExtraction},
        {6, &frmRecipe::txtExtraction, &frmRecipe::txtExtraction_LostFocus, "50", "50", colExtraction},
        {6, &frmRecipe::txtExtraction, &frmRecipe::txtExtraction_LostFocus, "95", "95", colExtraction},
        {6, &frmRecipe::txtExtraction, &frmRecipe::txtExtraction_LostFocus, "95.5", "72", colExtraction},
    };
    for (const Case& c : cases) {
        clickRow(c.row);
        QLineEdit* box = std::invoke(c.box, w);
        box->setText(c.typed);
        std::invoke(c.leave, w);
        EXPECT_EQ(box->text(), c.shown) << c.typed;
        EXPECT_EQ(grid().text(c.row, c.column), c.shown) << c.typed;
    }
}

// A colour typed on a desktop with a decimal comma and left is read whole,
// never cut to its first digits; a quantity or a colour the box cannot read
// ("8 lb 8 oz", every key kept as typed) is told when the user
// leaves it, and stays in the box, selected, for the user to correct: the
// old value never comes back unasked. Corrected, it is taken.
TEST_F(frmRecipeCalcTest, ABoxLeftByTheUserIsTakenWholeOrToldAndKept)
{
    test::useGermanRegional();
    addUsualRecipe();
    w->show();
    QApplication::setActiveWindow(w);
    clickRow(1);
    test::typeAndLeave(w->txtColor, "112,5");
    EXPECT_EQ(w->txtColor->text(), "112,5");
    EXPECT_EQ(grid().text(1, colColor), "112,5");
    EXPECT_TRUE(prompt.shown.isEmpty());

    const struct {
        NumericBox* box;
        const char* typed;
        const char* kept;
        int column;
        const char* corrected;
        const char* shown;
    } cases[] = {
        {w->txtQty, "8 lb 8 oz", "8 lb 8 oz", colQuantity, "8,5", "8,5"},
        {w->txtColor, "1,2,3", "1,2,3", colColor, "4,25", "4,3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompt.shown.clear();
        test::typeAndLeave(c.box, QString::fromUtf8(c.typed));
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.last().text, QStringLiteral("'%1' - invalid characters, number expected").arg(c.kept));
        EXPECT_EQ(c.box->text(), c.kept);
        EXPECT_EQ(c.box->selectedText(), c.kept);
        EXPECT_TRUE(c.box->hasFocus());
        test::typeAndLeave(c.box, QString::fromUtf8(c.corrected));
        EXPECT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(c.box->text(), c.shown);
        EXPECT_EQ(grid().text(1, c.column), c.shown);
        EXPECT_FALSE(c.box->hasFocus());
    }
    EXPECT_DOUBLE_EQ(grid().value(1, colQuantity), 8.5);
    EXPECT_DOUBLE_EQ(grid().value(1, colColor), 4.3) << "a box keeps what it shows";
    w->hide();
}

TEST_F(frmRecipeCalcTest, LeavingTheCostBoxKeepsTheLastValidCost)
{
    addUsualRecipe();
    clickRow(1);
    w->txtCost->setText("two");
    w->txtCost_LostFocus();
    EXPECT_EQ(w->txtCost->text(), "$1.00");
    w->txtCost->setText("");
    w->txtCost_LostFocus();
    EXPECT_EQ(w->txtCost->text(), "$1.00");
    w->txtCost->setText("2");
    w->txtCost_LostFocus();
    EXPECT_EQ(w->txtCost->text(), "$2.00");
    EXPECT_EQ(totalCost(), "$19.25");

    // Amounts with digit grouping are read whole and shown whole.
    w->txtCost->setText("$1,250.00");
    w->txtCost_LostFocus();
    EXPECT_EQ(w->txtCost->text(), "$1,250.00");
    EXPECT_EQ(grid().text(1, colCost), "$1,250.00");
    EXPECT_EQ(totalCost(), "$10,003.25");
    // Shown again, the row's cost is read as a currency amount.
    clickRow(3);
    clickRow(1);
    w->udcCost_UpClick();
    EXPECT_EQ(w->txtCost->text(), "$1,250.05");
}

// The quantity and the cost take every digit the recipe keeps of them; a
// text past a box's typing limit stays whole and is told, never cut to
// another number; what the program writes is kept whole.
TEST_F(frmRecipeCalcTest, TypingPastTheLimitIsToldAndWrittenValuesStayWhole)
{
    addUsualRecipe();
    w->show();
    QApplication::setActiveWindow(w);
    clickRow(1);
    for (NumericBox* box : {w->txtQty, w->txtCost}) {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        type(box, "0.0859375");
        EXPECT_EQ(box->text(), "0.0859375");
        EXPECT_TRUE(box->settleTyped());
    }
    EXPECT_DOUBLE_EQ(grid().unitCost(1).amount, 0.0859375);
    w->txtQty->setText("1234.56");
    EXPECT_EQ(w->txtQty->text(), "1234.56");
    w->txtExtraction->setFocus(Qt::TabFocusReason);
    w->txtExtraction->selectAll();
    type(w->txtExtraction, "1.03755");
    EXPECT_EQ(w->txtExtraction->text(), "1.03755");
    prompt.shown.clear();
    EXPECT_FALSE(w->txtExtraction->settleTyped());
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, "'1.03755' - invalid characters, number expected");
    w->txtExtraction->setText("1.036");
    w->hide();
}

// While a box cannot read its text, every figure the window shows is the one
// it showed before the typing began: none is worked out from a part of the
// text ("12 lb 8" is no 12), for the malts, the hops and the volume alike.
TEST_F(frmRecipeCalcTest, FiguresWhileABoxCannotReadAreThoseBeforeTheTyping)
{
    addUsualRecipe();
    w->show();
    QApplication::setActiveWindow(w);
    const auto figures = [&] {
        return QStringList{w->lblOG->text(),      w->lblFG->text(), w->lblColor->text(), w->lblIBU->text(),
                           w->lblAlcohol->text(), totalCost(),      w->lblExtPct->text()};
    };
    const struct {
        int row;
        NumericBox* box;
        const char* readable; // typed first: the figures follow it
        const char* rest;     // then the text reads as no number
    } cases[] = {
        {1, w->txtQty, "12", " lb 8"},      {1, w->txtCost, "3", " $/lb"},    {1, w->txtExtraction, "1.04", "x"},
        {1, w->txtColor, "12", " L"},       {3, w->txtQty, "2", " oz"},        {3, w->txtExtraction, "9", "%"},
        {3, w->txtColor, "30", " min"},     {3, w->txtCost, "5", "..5"},       {1, w->txtFermentVolume, "4", " gal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.readable) + c.rest);
        clickRow(c.row);
        const QString shown = c.box->text();
        const QStringList before = figures();
        c.box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        c.box->selectAll();
        QTest::keyClicks(c.box, QLatin1String(c.readable));
        EXPECT_NE(figures(), before) << "the case shows no change";
        QTest::keyClicks(c.box, QLatin1String(c.rest));
        EXPECT_EQ(c.box->text(), QLatin1String(c.readable) + QLatin1String(c.rest));
        EXPECT_EQ(figures(), before);
        // Put back as it was, the box is left.
        c.box->setText(shown);
        EXPECT_EQ(figures(), before);
        w->grdIngredients->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    EXPECT_TRUE(prompt.shown.isEmpty());
    w->hide();
}

TEST_F(frmRecipeCalcTest, SpinButtonsStepByThePreferenceIncrements)
{
    addUsualRecipe();
    struct Step {
        int row;
        NumericBox* frmRecipe::*box;
        void (frmRecipe::*click)();
        const char *before, *after;
    };
    using F = frmRecipe;
    const Step steps[] = {
        {1, &F::txtQty, &F::udcQty_DownClick, "0.1", "0.0"},
        {1, &F::txtQty, &F::udcQty_DownClick, "0.0", "0.0"},
        {1, &F::txtQty, &F::udcQty_DownClick, "", ""},
        {1, &F::txtQty, &F::udcQty_UpClick, "", "0.2"},
        {1, &F::txtQty, &F::udcQty_UpClick, "1.0", "1.2"},
        {1, &F::txtQty, &F::udcQty_DownClick, "1.3", "1.1"},
        {1, &F::txtExtraction, &F::udcExtraction_UpClick, "1.036", "1.037"},
        {1, &F::txtExtraction, &F::udcExtraction_DownClick, "0.0005", "0.000"},
        {1, &F::txtColor, &F::udcColor_DownClick, "3.0", "2.0"},
        {1, &F::txtColor, &F::udcColor_DownClick, "0.5", "0.0"},
        {3, &F::txtQty, &F::udcQty_UpClick, "1.0", "1.2"},
        {3, &F::txtExtraction, &F::udcExtraction_DownClick, "5.0", "4.9"},
        {3, &F::txtColor, &F::udcColor_UpClick, "55", "60"},
        {3, &F::txtColor, &F::udcColor_DownClick, "3", "0"},
        {6, &F::txtQty, &F::udcQty_UpClick, "1.0", "2.0"},
        {6, &F::txtExtraction, &F::udcExtraction_UpClick, "75", "76"},
        {6, &F::txtExtraction, &F::udcExtraction_DownClick, "0.4", "0"},
        // Costs: a currency amount, never below nothing.
        {1, &F::txtCost, &F::udcCost_UpClick, "$1.00", "$1.05"},
        {1, &F::txtCost, &F::udcCost_DownClick, "$0.03", "$0.00"},
        {1, &F::txtCost, &F::udcCost_DownClick, "$0.00", "$0.00"},
        {1, &F::txtCost, &F::udcCost_UpClick, "", "$0.05"},
    };
    for (const Step& s : steps) {
        clickRow(s.row);
        QLineEdit* box = std::invoke(s.box, w);
        box->setText(s.before);
        std::invoke(s.click, w);
        EXPECT_EQ(box->text(), s.after) << s.row << " " << s.before;
    }
    // The step runs the box's change handling.
    clickRow(1);
    w->txtExtraction->setText("1.036");
    w->txtQty->setText("8.0");
    w->udcQty->upButton()->click();
    EXPECT_EQ(grid().text(1, colQuantity), "8.2");
    EXPECT_EQ(w->lblOG->text(), "1.059");

    // Other ingredients have neither extraction nor colour.
    ASSERT_TRUE(currentRecipe().AddIngredient(kindOther, "Moss", 1, 5, 0.5, 0, 0, 0));
    clickRow(5);
    w->udcExtraction_UpClick();
    w->udcColor_UpClick();
    EXPECT_EQ(w->txtExtraction->text(), "");
    EXPECT_EQ(w->txtColor->text(), "");
    w->udcQty_UpClick();
    EXPECT_EQ(w->txtQty->text(), "2.0");
}

TEST_F(frmRecipeCalcTest, RightReleaseOnTheQuantitySpinnerOpensTheQuantityMenu)
{
    addUsualRecipe();
    w->show();
    clickRow(1);
    QMouseEvent right(QEvent::MouseButtonRelease, QPointF(2, 2), w->udcQty->mapToGlobal(QPointF(2, 2)),
                      Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w->udcQty, &right);
    EXPECT_TRUE(w->mnuQty->isVisible());
    w->mnuQty->close();
    EXPECT_EQ(w->txtQty->text(), "8.0");
}

TEST_F(frmRecipeCalcTest, LongerHopBoilRaisesTheRecipeBoilTime)
{
    addUsualRecipe();
    currentRecipe().changeRecord([&](RecipeRecord& r) { r.boilTime = 60; });
    ASSERT_EQ(w->lblBoilTime->text(), "60");
    clickRow(3);
    w->txtColor->setText("75");
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().boilTime, 75);
    EXPECT_EQ(w->lblBoilTime->text(), "75");
    EXPECT_EQ(w->lblIBU->text(), "19");
    w->txtColor->setText("30");
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().boilTime, 75);
    EXPECT_EQ(w->lblBoilTime->text(), "75");
    // Without two numbers the rule stays out of it.
    w->txtColor->setText("");
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().boilTime, 75);
    w->txtColor->setText("n/a");
    EXPECT_DOUBLE_EQ(currentRecipe().recipe().boilTime, 75);
    EXPECT_EQ(w->lblBoilTime->text(), "75");
}

TEST_F(frmRecipeCalcTest, StyleMarksBesideTheResults)
{
    // Against the usual recipe's OG 1.058, FG 1.014, IBU 19, colour 4.8 and 5.7 %.
    StyleRanges s;
    s.og = {1.050, 1.060};
    s.fg = {1.008, 1.012};
    s.ibu = {15, 18};
    s.srm = {3, 6};
    s.abv = {6.0, 7.0};
    styleRangesSource = [&](int i) { return i == 0 ? std::optional<StyleRanges>(s) : std::nullopt; };
    const QColor windowColor = w->palette().color(QPalette::Window);

    // Without a style: "N/A" on the window's colour, no details.
    QLabel* status[] = {w->lblTargetOG, w->lblTargetFG, w->lblTargetIBU, w->lblTargetColor, w->lblTargetAlcohol};
    for (QLabel* l : status) {
        EXPECT_EQ(l->text(), "N/A");
        EXPECT_EQ(background(l), windowColor);
    }
    EXPECT_FALSE(w->cmdDetails->isEnabled());

    currentRecipe().chooseStyle(StyleEntry::Listed, QStringLiteral("Amber"), 0);
    EXPECT_TRUE(w->cmdDetails->isEnabled());
    // Every result shown "N/A" reads 0: far below.
    for (QLabel* l : status) {
        EXPECT_EQ(l->text(), "Low");
        EXPECT_EQ(background(l), QColor(255, 0, 0));
    }

    // New results refresh all five marks.
    addUsualRecipe();
    ASSERT_EQ(w->lblIBU->text(), "19");
    const char* captions[] = {"OK", "High", "High", "OK", "Low"};
    const QColor colors[] = {QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 255, 0), QColor(0, 255, 0),
                             QColor(255, 255, 0)};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(status[i]->text(), captions[i]) << i;
        EXPECT_EQ(background(status[i]), colors[i]) << i;
    }

    // A style the table does not hold counts as none.
    currentRecipe().chooseStyle(StyleEntry::Listed, QStringLiteral("Unlisted"), 4);
    EXPECT_EQ(w->lblTargetOG->text(), "N/A");
    EXPECT_EQ(background(w->lblTargetOG), windowColor);
    EXPECT_FALSE(w->cmdDetails->isEnabled());
}

TEST_F(frmRecipeCalcTest, SwatchFollowsTheColourLabel)
{
    // One unmashed malt, 5 lb in 5 gallons: the recipe's colour is the malt's.
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Colour", 5, 0, 0, 1.0, 0, 0));
    const int malt = currentRecipe().grid().findSectionRow(kindMalt);
    const struct {
        const char* caption;
        QColor color;
    } cases[] = {
        {"3.5", QColor(253, 252, 42)}, {"N/A", QColor(255, 255, 255)}, {"0.5", QColor(255, 255, 255)},
        {"1.0", QColor(255, 255, 255)}, {"4.0", QColor(252, 251, 3)},  {"26.0", QColor(40, 15, 0)},
        {"41.3", QColor(40, 15, 0)},   {"10.5", QColor(203, 108, 51)},
    };
    for (const auto& c : cases) {
        const QString colour = QString::fromLatin1(c.caption) == QLatin1String("N/A") ? QStringLiteral("0")
                                                                                       : QString::fromLatin1(c.caption);
        currentRecipe().setIngredientColorOrBoil(malt, colour);
        ASSERT_EQ(w->lblColor->text(), c.caption);
        EXPECT_EQ(background(w->picColor), c.color) << c.caption;
    }
}

TEST_F(frmRecipeCalcTest, ChoosingAnotherRowWritesTheEditedBoxBackFirst)
{
    addUsualRecipe();
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    clickRow(1);
    ASSERT_EQ(QApplication::focusWidget(), w->txtQty);
    w->txtQty->setText("2.345");
    clickRow(3);
    EXPECT_EQ(grid().text(1, colQuantity), "2.35");
    EXPECT_EQ(grid().text(3, colQuantity), "1.0");
    EXPECT_EQ(w->txtQty->text(), "1.0");
    EXPECT_EQ(w->currentEditRow(), 3);
    // The box that takes the focus is selected whole, ready to be typed over.
    QApplication::processEvents();
    EXPECT_EQ(w->txtQty->selectedText(), "1.0");
}

} // namespace
