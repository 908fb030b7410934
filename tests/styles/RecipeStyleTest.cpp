// The styles and the current recipe: matching, the style filter, Set Recipe,
// a new recipe from a style, and the recipe window's style list and marks
// against the shipped style database.
#include "calculators/frmAdvMaltFormulator.h"
#include "library/dlgNewRecipe.h"
#include "StyleFixture.h"
#include "preferences/Preferences.h"
#include "recipe/HopsUtilization.h"
#include "common/AppState.h"
#include "recipe/RecipeDocument.h"
#include "recipe/IngredientGrid.h"
#include "recipe/Recipes.h"
#include "recipe/frmRecipe.h"
#include "styles/StyleMatch.h"
#include "recipe/dlgFilterBeerStyles.h"
#include "styles/frmBeerStyles.h"
#include "styles/frmStyleMatch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

using namespace qv;
using namespace qv::test;

namespace {

// Adds the state outside the style tables that these tests also depend on: the style filter, the
// current recipe's grid and the hop utilization table. They are reached through globals, so a
// filter or an ingredient set by one test would otherwise show up in the next.
class RecipeStyleTest : public StyleTest {
protected:
    void SetUp() override
    {
        // The base class goes first, so the Data folder exists and the style tables are empty
        // before the recipe parts are set up.
        StyleTest::SetUp();
        clearStyleFilter();
        currentRecipe().grid().reset();
        LoadHopsUtilization();
    }
    void TearDown() override
    {
        // The base class closes the windows and empties the tables first, so the filter is reset
        // when no window of the test is left to show it.
        StyleTest::TearDown();
        clearStyleFilter();
    }
    // Gives the place in the style table of the first style with this name and source, or -1 if
    // there is none. The source is needed because two guides can share a name, and the stored name
    // is trimmed because it is a fixed-width field.
    int positionOf(const QString& name, int source) const
    {
        for (int i = 0; i < BeerStyles::StyleCount; ++i)
            if (trimBlanks(BeerStyles::Styles[i].styleName) == name && BeerStyles::Styles[i].styleSource == source)
                return i;
        return -1;
    }
};

// Checks that a value outside its range is Low or High, and becomes a miss as well once it lies
// more than ten percent beyond the edge. The edge of that tolerance itself does not miss.
TEST_F(RecipeStyleTest, JudgementAtTheRangeEdges)
{
    const std::array<double, 2> og{1.040, 1.060};
    const std::array<double, 2> ibu{20, 30};
    // For gravities the ten percent is taken of the part above 0.9: 0.140 x 0.9 + 0.9 = 1.026 and
    // 0.160 x 1.1 + 0.9 = 1.076. Ten percent of 1.040 itself would reach down to 0.936 and let
    // nearly everything match. The bitterness limits are plain: 20 x 0.9 = 18 and 30 x 1.1 = 33.
    const double ogLow = (1.040 - 0.9) * 0.9 + 0.9;
    const double ogHigh = (1.060 - 0.9) * 1.1 + 0.9;
    const struct {
        double value;
        bool gravity;
        const char* result;
        bool miss;
    } cases[] = {
        {1.030, true, "Low", false}, {1.020, true, "Low", true},  {1.070, true, "High", false},
        {1.080, true, "High", true}, {1.040, true, "OK", false},  {1.060, true, "OK", false},
        {ogLow, true, "Low", false}, {ogHigh, true, "High", false},
        {19, false, "Low", false},   {17, false, "Low", true},    {32, false, "High", false},
        {34, false, "High", true},   {20, false, "OK", false},    {30, false, "OK", false},
        {18, false, "Low", false},   {33, false, "High", false},
    };
    for (const auto& c : cases) {
        // The flag picks both the range and the way the tolerance is reckoned, so the two must
        // agree.
        const StyleJudgement j = judgeAgainstRange(c.value, c.gravity ? og : ibu, c.gravity);
        EXPECT_EQ(j.result, QString::fromLatin1(c.result)) << c.value;
        EXPECT_EQ(j.miss, c.miss) << c.value;
    }
    // A range of 0 to 0 is not given: it neither matches nor misses.
    for (const bool gravity : {true, false}) {
        // Both values lie above 0, so a range of 0 to 0 taken literally would judge them High and
        // a miss.
        const StyleJudgement j = judgeAgainstRange(gravity ? 1.012 : 25, {0, 0}, gravity);
        EXPECT_EQ(j.result, "N/A");
        EXPECT_FALSE(j.miss);
    }
}

// Four styles differ only in their gravity range, so the gravity alone decides which of them are
// listed and how they are marked.
TEST_F(RecipeStyleTest, MatchListAndItsDescendingSort)
{
    writeDatabase({makeCategory(QString(), QStringLiteral("C"))},
                  {{QStringLiteral("Low OG"), 0, 2, {1.050, 1.060}, {1.008, 1.012}, {20, 30}, {4, 8}, {4, 6}},
                   {QStringLiteral("All OK"), 0, 2, {1.040, 1.050}, {1.008, 1.012}, {20, 30}, {4, 8}, {4, 6}},
                   {QStringLiteral("High OG"), 0, 2, {1.030, 1.040}, {1.008, 1.012}, {20, 30}, {4, 8}, {4, 6}},
                   {QStringLiteral("Far"), 0, 2, {1.080, 1.090}, {1.008, 1.012}, {20, 30}, {4, 8}, {4, 6}}});
    BeerStyles::LoadBeerStyles();
    // The five results stand in the order OG, FG, IBU, SRM, ABV. For OG 1.045, "Low OG" tolerates
    // down to 0.150 x 0.9 + 0.9 = 1.035 and "High OG" up to 0.140 x 1.1 + 0.9 = 1.054, so both
    // stay listed. "Far" begins at 0.180 x 0.9 + 0.9 = 1.062 and drops out, which leaves three
    // rows.
    QList<StyleMatchRow> rows = matchStyles(BeerStyles::db, {1.045, 1.010, 25, 6, 5});
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].results[0], "Low");
    // The rows are sorted in place, so the second sort below starts from the order this one
    // leaves.
    sortMatchRows(rows, 4);
    EXPECT_EQ(rows[0].name, "All OK");
    EXPECT_EQ(rows[1].name, "Low OG");
    EXPECT_EQ(rows[2].name, "High OG");
    sortMatchRows(rows, 0);
    EXPECT_EQ(rows[0].name, "All OK");
    EXPECT_EQ(rows[2].name, "Low OG");
    // Empty results miss every ordinary style.
    EXPECT_TRUE(matchStyles(BeerStyles::db, {0, 0, 0, 0, 0}).isEmpty());

    // A style whose guide gives no final gravity (0 to 0) still matches on
    // the other four.
    writeDatabase({makeCategory(QString(), QStringLiteral("C"))},
                  {{QStringLiteral("No FG"), 0, 2, {1.040, 1.050}, {0, 0}, {20, 30}, {4, 8}, {4, 6}}});
    // The matching reads the tables in memory, not the files, so without this load it would still
    // see the four styles from before.
    BeerStyles::LoadBeerStyles();
    rows = matchStyles(BeerStyles::db, {1.045, 1.010, 25, 6, 5});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].results[1], "N/A");
    EXPECT_EQ(rows[0].results[0], "OK");
    // One with no figures at all matches nothing.
    writeDatabase({makeCategory(QString(), QStringLiteral("C"))},
                  {{QStringLiteral("No figures"), 0, 2, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}}});
    // All five results are "N/A" here and none is a miss, so a style needs at least one range that
    // is given before it counts as a match.
    BeerStyles::LoadBeerStyles();
    EXPECT_TRUE(matchStyles(BeerStyles::db, {1.045, 1.010, 25, 6, 5}).isEmpty());
}

// Follows the two filter globals through three dialogs. Each stands in its own block, so it is
// gone before the globals are checked and the next one starts from what was stored.
TEST_F(RecipeStyleTest, FilterDialogShowsStoresAndResets)
{
    styleFilterSources = {true, false, true};
    styleFilterText = QStringLiteral("stout");
    {
        dlgFilterBeerStyles dlg;
        EXPECT_EQ(dlg.windowTitle(), "Filter the Beer Styles");
        EXPECT_FALSE(dlg.chkStyle[1]->isChecked());
        EXPECT_EQ(dlg.txtFilter->text(), "stout");
        // Reset changes just the boxes of the dialog; the Cancel after it must leave both globals
        // as they were.
        dlg.cmdReset_Click();
        dlg.cmdCancel_Click();
    }
    EXPECT_EQ(styleFilterSources, (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(styleFilterText, "stout");
    {
        dlgFilterBeerStyles dlg;
        dlg.chkStyle[0]->setChecked(false);
        // The blanks around the text are dropped when OK stores it: "  ipa " becomes "ipa".
        dlg.txtFilter->setText(QStringLiteral("  ipa "));
        dlg.cmdOK_Click();
    }
    EXPECT_EQ(styleFilterSources, (std::array<bool, 3>{false, false, true}));
    EXPECT_EQ(styleFilterText, "ipa");
    {
        dlgFilterBeerStyles dlg;
        dlg.cmdReset_Click();
        dlg.cmdOK_Click();
    }
    EXPECT_EQ(styleFilterSources, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(styleFilterText, "");
}

// Takes one recipe through the browser, the recipe window's list, the marks and the filter, with
// the shipped styles as data. The steps build on each other, so their order matters.
TEST_F(RecipeStyleTest, RecipeWindowListsAndMarksAgainstTheShippedStyles)
{
    // Asserted, because the count of 211 and the names used below exist only in the shipped files.
    ASSERT_TRUE(BeerStyles::installInitialStyles(QStringLiteral(QV_INITIAL_DATA_DIR), programDir() + "/Data"));
    BeerStyles::LoadBeerStyles();
    frmBeerStyles* browser = frmBeerStyles::instance();
    currentRecipe().changeRecord([&](RecipeRecord& r) { r.recipeVolumeUnits = 1; });
    frmRecipe* w = frmRecipe::instance();
    EXPECT_TRUE(browser->setRecipeEnabled());
    // The list has two entries more than the 211 styles of the shipped database.
    EXPECT_EQ(w->cboBeerStyle->count(), 2 + 211);

    // Set Recipe from the browser chooses the style in the recipe window.
    const int ipa = positionOf(QStringLiteral("American IPA"), sourceBJCP);
    ASSERT_GE(ipa, 0);
    browser->showStyle(QStringLiteral("American IPA"));
    browser->mnuToolsSetRecipe_Click();
    // The choice is held in three places that must agree: the text in the window, the position in
    // the style table and the name stored in the recipe.
    EXPECT_EQ(w->beerStyleText(), "American IPA");
    EXPECT_EQ(currentRecipe().currentStyle(), ipa);
    EXPECT_EQ(trimBlanks(currentRecipe().recipe().styleName), "American IPA");

    // The marks compare the results with that style: OG 1.056-1.070, IBU 40-70.
    currentRecipe().setVolumes(5.0, 5.0);
    // Chosen to land inside the gravity range with a colour far above it: 8.33 x 36 / 5 = 59.98
    // points, shown as 1.060, and 8.33 x 18 / 5 = 29.99, shown as 30.0. No hops are added, so the
    // bitterness stays below 40.
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, QStringLiteral("Dark Extract"), 8.33, 0, 1, 1.036, 18, 0));
    currentRecipe().recompute();
    ASSERT_EQ(w->lblOG->text(), "1.060");
    ASSERT_EQ(w->lblColor->text(), "30.0");
    ASSERT_LT(val(w->lblIBU->text()), 40);
    EXPECT_EQ(w->lblTargetOG->text(), "OK");
    EXPECT_EQ(w->lblTargetIBU->text(), "Low");
    EXPECT_EQ(w->lblTargetColor->text(), "High");

    // A style the filter hides cannot be set: the recipe keeps its style.
    QTimer::singleShot(0, [] {
        // This runs while cmdFilter_Click below is waiting in the modal dialog. It has to be
        // queued before that call, since nothing after the call runs until the dialog is closed.
        auto* dlg = qobject_cast<dlgFilterBeerStyles*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dlg);
        dlg->chkStyle[2]->setChecked(false);
        dlg->cmdOK_Click();
    });
    w->cmdFilter_Click();
    // The window shows no style because its list no longer offers this one, while the recipe
    // itself still holds it, as the checks below show.
    EXPECT_EQ(w->beerStyleText(), "<Not Specified>");
    browser->showStyle(QStringLiteral("Hazy IPA"));
    browser->mnuToolsSetRecipe_Click();
    EXPECT_EQ(trimBlanks(currentRecipe().recipe().styleName), "American IPA");
    EXPECT_EQ(currentRecipe().currentStyle(), ipa);

    // Closing the recipe window switches Set Recipe off again.
    appClosing = true;
    w->close();
    // Put back at once, since the flag is global and would reach the tests that follow.
    appClosing = false;
    EXPECT_FALSE(browser->setRecipeEnabled());
}

// The browser is created after the recipe window has been opened, or opened and closed again, so
// it has to find out for itself whether a recipe window is there.
TEST_F(RecipeStyleTest, BrowserFirstOpenedBesideTheRecipeWindowOffersSetRecipeOnlyWhileItIsOpen)
{
    loadSmallDatabase();
    const struct {
        const char* what;
        bool closeRecipeFirst;
    } cases[] = {{"recipe window open", false}, {"recipe window closed again", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmRecipe* w = frmRecipe::instance();
        w->show();
        if (c.closeRecipeFirst) w->close();
        // findForm looks for the browser without creating it. If one were already loaded,
        // instance() would return that one and its first state would go untested.
        ASSERT_EQ(findForm<frmBeerStyles>(), nullptr);
        EXPECT_EQ(frmBeerStyles::instance()->setRecipeEnabled(), !c.closeRecipeFirst);
        // Removes both windows, so the second case creates its browser anew.
        unloadAllWindows();
    }
}

// The recipe refers to its style by position, so deleting an earlier style has to move that
// position along.
TEST_F(RecipeStyleTest, RecipeKeepsItsStyleWhenAnEarlierStyleIsDeleted)
{
    loadSmallDatabase();
    frmBeerStyles* browser = frmBeerStyles::instance();
    frmRecipe* w = frmRecipe::instance();
    ASSERT_TRUE(currentRecipe().chooseListedStyle(QStringLiteral("Cream Ale")));
    ASSERT_EQ(currentRecipe().currentStyle(), 2);
    browser->selectRow(0);
    // The answer is queued before the click, because the deletion asks for it during the call.
    prompt.answers.push_back(MsgAnswer::Yes);
    browser->mnuEditDelete_Click();
    EXPECT_EQ(w->beerStyleText(), "Cream Ale");
    // Cream Ale stood at 2 behind two other styles and is at 1 once the first is gone. A position
    // left at 2 would point past the last style.
    EXPECT_EQ(currentRecipe().currentStyle(), 1);
    EXPECT_EQ(trimBlanks(BeerStyles::Styles[currentRecipe().currentStyle()].styleName), "Cream Ale");
}

// Uses results in the middle of the American IPA ranges, so that style is listed with five OKs and
// preselected by its name. Then it sets another style from the list, and last it tries results
// that fit nothing.
TEST_F(RecipeStyleTest, MatchWindowListsPreselectsAndSetsTheStyle)
{
    ASSERT_TRUE(BeerStyles::installInitialStyles(QStringLiteral(QV_INITIAL_DATA_DIR), programDir() + "/Data"));
    BeerStyles::LoadBeerStyles();
    frmRecipe* w = frmRecipe::instance();
    ASSERT_TRUE(currentRecipe().chooseListedStyle(QStringLiteral("American IPA")));
    auto* match = new frmStyleMatch({1.062, 1.011, 55, 9, 6.5}, QStringLiteral("American IPA"), w);
    ASSERT_GT(match->rowCount(), 1);
    const int row = match->selectedRow();
    ASSERT_GE(row, 0);
    EXPECT_EQ(match->rowText(row, 0), "American IPA");
    for (int c = 1; c <= 5; ++c) EXPECT_EQ(match->rowText(row, c), "OK");
    // Any row but the selected one will do, so that a changed style shows the button worked. The
    // check above for more than one row makes sure that it exists.
    const QString other = match->rowText(row == 0 ? 1 : 0, 0);
    match->selectRow(row == 0 ? 1 : 0);
    match->cmdSetRecipe_Click();
    EXPECT_EQ(w->beerStyleText(), other);
    EXPECT_FALSE(match->isVisible());

    // Values far beyond any style. The list then holds one row with a message instead of a style,
    // so a row count of 1 does not mean a match.
    auto* none = new frmStyleMatch({2, 2, 500, 900, 50}, QStringLiteral("<Not Specified>"), w);
    EXPECT_EQ(none->rowCount(), 1);
    EXPECT_EQ(none->rowText(0, 0), "No Matching Styles Found");
    EXPECT_FALSE(none->setRecipeEnabled());
    none->lvStyle_DblClick();
    EXPECT_EQ(prompt.last().text, "No Matching Beer Styles Found");
    EXPECT_EQ(prompt.last().title, "Matching Beer Styles");
    delete none;
}

// Where two guides give one name, the match list's row sets its own style,
// and a sort keeps that row selected.
TEST_F(RecipeStyleTest, MatchWindowSetsTheStyleOfItsRowWhereTwoShareAName)
{
    ASSERT_TRUE(BeerStyles::installInitialStyles(QStringLiteral(QV_INITIAL_DATA_DIR), programDir() + "/Data"));
    BeerStyles::LoadBeerStyles();
    QList<int> shared;
    for (int i = 0; i < BeerStyles::StyleCount; ++i)
        if (trimBlanks(BeerStyles::Styles[i].styleName) == QLatin1String("Ordinary Bitter")) shared << i;
    // Positions in the table, in ascending order: shared[1] is the style a search by name from the
    // start would not reach.
    ASSERT_EQ(shared.size(), 2);
    const BeerStyleRec& second = BeerStyles::Styles[shared[1]];
    const auto mid = [](const std::array<double, 2>& r) { return (r[0] + r[1]) / 2; };
    frmRecipe* w = frmRecipe::instance();
    // The middles of the second style's own ranges make sure that this style is listed, whether or
    // not the first one matches too.
    auto* match = new frmStyleMatch({mid(second.og), mid(second.fg), mid(second.ibu), mid(second.srm), mid(second.abv)},
                                    QString(), w);
    int row = -1;
    for (int r = 0; r < match->rowCount(); ++r)
        if (match->rowText(r, 0) == QLatin1String("Ordinary Bitter")) row = r; // the last one listed
    ASSERT_GE(row, 0);
    match->selectRow(row);
    // The sorts can move the rows, and the selection has to move with its row instead of staying
    // at its number.
    match->lvStyle_ColumnClick(0);
    match->lvStyle_ColumnClick(1);
    ASSERT_EQ(match->rowText(match->selectedRow(), 0), "Ordinary Bitter");
    match->cmdSetRecipe_Click();
    EXPECT_EQ(w->beerStyleText(), "Ordinary Bitter");
    // The name is the same for both styles, so the position is what proves that the right one was
    // set.
    EXPECT_EQ(currentRecipe().currentStyle(), shared[1]);
}

TEST_F(RecipeStyleTest, NewRecipeFromAStyleTakesItsNameAndMidColour)
{
    StyleDef def{QStringLiteral("Amber")};
    // The range is given high end first; its middle is (8 + 4) / 2 = 6 either way.
    def.srm = {8, 4};
    writeDatabase({makeCategory(QString(), QStringLiteral("C"))}, {def});
    BeerStyles::LoadBeerStyles();
    const NewRecipeFromStyle n = newRecipeFromStyle(BeerStyles::Styles[0]);
    EXPECT_EQ(n.styleName, "Amber");
    EXPECT_DOUBLE_EQ(n.targetColor, 6);
    frmBeerStyles* browser = frmBeerStyles::instance();
    browser->show();
    browser->mnuToolsCreate_Click();
    // The dialog is not modal, so the click above returns at once and the test can look at the
    // dialog directly, without a timer.
    dlgNewRecipe* dlg = dlgNewRecipe::loaded();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->isModal());
    EXPECT_EQ(dlg->lblBeerStyle->text(), "Amber");
    EXPECT_DOUBLE_EQ(dlg->targetColor, 6);
    EXPECT_FALSE(browser->isVisible());
}

// Every shipped style, chosen in the browser, starts a recipe of that style:
// the title, the recipe window's list, the stored name, the style its marks
// and details use, and the formulator's targets (the style's middles). A
// recipe open with changes is let go each time, as a brewer trying styles would.
TEST_F(RecipeStyleTest, EveryShippedStyleStartsARecipeOfItsOwn)
{
    ASSERT_TRUE(BeerStyles::installInitialStyles(QStringLiteral(QV_INITIAL_DATA_DIR), programDir() + "/Data"));
    BeerStyles::LoadBeerStyles();
    frmBeerStyles* browser = frmBeerStyles::instance();
    const int rows = browser->listCount();
    // With the filter cleared there is one row for each style, so walking the rows reaches the
    // whole table.
    ASSERT_EQ(rows, BeerStyles::StyleCount);
    for (int row = 0; row < rows; ++row) {
        // Needed in every round, since creating a recipe hides the browser.
        browser->show();
        browser->selectRow(row);
        // Rows and table positions are separate numbers, so the row is translated before the table
        // is read.
        const int p = BeerStyles::db.styleOfRow(row);
        ASSERT_GE(p, 0);
        const BeerStyleRec& style = BeerStyles::Styles[static_cast<size_t>(p)];
        const QString name = trimBlanks(style.styleName);
        SCOPED_TRACE(name.toStdString());
        browser->mnuToolsCreate_Click();
        dlgNewRecipe* dlg = dlgNewRecipe::loaded();
        ASSERT_NE(dlg, nullptr);
        dlg->optMashType[2]->setChecked(true);
        // Assigned, not appended: an answer that was not asked for in one round would otherwise
        // wait in the queue for a later one.
        prompt.answers = {MsgAnswer::No}; // the last style's recipe is let go
        dlg->cmdOK->click();
        frmRecipe* w = frmRecipe::instance();
        EXPECT_EQ(w->txtRecipeTitle->text(), "New " + name + " Recipe");
        EXPECT_EQ(w->beerStyleText(), name);
        EXPECT_EQ(trimBlanks(currentRecipe().recipe().styleName), name);
        // Compared by name here, which two guides may share; the second loop below compares the
        // position itself.
        const int at = currentRecipe().currentStyle();
        ASSERT_GE(at, 0);
        EXPECT_EQ(trimBlanks(BeerStyles::Styles[static_cast<size_t>(at)].styleName), name);
        frmAdvMaltFormulator* f = frmAdvMaltFormulator::loaded();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->txtTargetOG->text(), shownNumber((style.og[0] + style.og[1]) / 2, u"0.000"));
        EXPECT_EQ(f->txtTargetColor->text(), shownNumber((style.srm[0] + style.srm[1]) / 2, u"0.0"));
        // The formulator goes with the recipe it was opened for.
        f->close();
        // Sends the deletions that are waiting for an event loop, which this loop does not run.
        // Otherwise the closed formulator could still be the one found in the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Set Recipe to This Style likewise gives the recipe the style chosen,
    // and the recipe window's list shows that style's own entry.
    frmRecipe* w = frmRecipe::instance();
    for (int row = 0; row < rows; ++row) {
        browser->selectRow(row);
        const int p = BeerStyles::db.styleOfRow(row);
        SCOPED_TRACE(trimBlanks(BeerStyles::Styles[static_cast<size_t>(p)].styleName).toStdString());
        browser->mnuToolsSetRecipe_Click();
        EXPECT_EQ(currentRecipe().currentStyle(), p);
        // The entry carries the table position as its data, so two entries with the same name can
        // be told apart.
        EXPECT_EQ(w->cboBeerStyle->currentData().toInt(), p);
    }
}

// A pale lager started all-grain: the start bill of pale and 20 L crystal is
// darker than its 3-5 SRM, and "OG & Color" cannot lower the colour, so it
// says so instead of leaving the result to pass for the target.
TEST_F(RecipeStyleTest, APaleLagersStartBillIsToldWhenItStaysTooDark)
{
    // A brewer's first start: the preferences' own batch and efficiency.
    defaultSettings = Preferences();
    loadSettings();
    ASSERT_TRUE(BeerStyles::installInitialStyles(QStringLiteral(QV_INITIAL_DATA_DIR), programDir() + "/Data"));
    BeerStyles::LoadBeerStyles();
    frmBeerStyles* browser = frmBeerStyles::instance();
    browser->show();
    browser->showStyle(QStringLiteral("Munich Helles"));
    browser->mnuToolsCreate_Click();
    dlgNewRecipe* dlg = dlgNewRecipe::loaded();
    ASSERT_NE(dlg, nullptr);
    dlg->optMashType[2]->setChecked(true);
    dlg->cmdOK->click();
    EXPECT_EQ(frmRecipe::instance()->beerStyleText(), "Munich Helles");
    frmAdvMaltFormulator* f = frmAdvMaltFormulator::loaded();
    ASSERT_NE(f, nullptr);
    // The middle of 3 to 5 SRM.
    ASSERT_EQ(f->txtTargetColor->text(), "4.0");
    f->mnuComputeOGColor->trigger();
    // The message is due above 4.0 + 0.5, so the test first makes sure that the bill really is
    // that dark.
    EXPECT_GT(val(f->txtCompColor->text()), 4.5);
    ASSERT_FALSE(prompt.shown.isEmpty());
    EXPECT_TRUE(prompt.last().text.startsWith("The computed color of " + f->txtCompColor->text() +
                                              " is more than 0.5 above the target of 4.0."))
        << prompt.last().text.toStdString();
}

} // namespace

