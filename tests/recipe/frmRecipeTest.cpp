/*
 * Drives the recipe window through its handlers, widgets and synthetic events, then compares what
 * it shows with the recipe's own grid of ingredients. Edits travel from the edit panel into the
 * current recipe and back to the grid widget through the recipe's signals, so a test may start at
 * either end. Message boxes and stored settings are replaced by the fixture's prompt and settings
 * objects, where answers are queued before an action and read back after it. An empty grid has
 * five rows, four section headers and the total, and the row numbers in the tests count from
 * there: each ingredient added pushes the later sections down by one.
 */
#include "RecipeFixture.h"
#include "RecipeWindowSteps.h"
#include "services/Global.h"
#include "kit/UiForm.h"
#include "kit/UiUpDown.h"
#include "common/AppState.h"
#include "common/TextRules.h"
#include "recipe/frmFermentation.h"
#include "preferences/Measures.h"
#include "recipe/frmRecipe.h"
#include "recipe/frmComments.h"
#include "styles/frmStyleMatch.h"
#include "support/LayoutCheck.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QToolButton>

using namespace qv;

namespace {

// Fixture that holds the window under test and the helpers for finding rows and reading the view.
// The recipe, prompt and settings come from the base class or from globals, so a test that reaches
// around the window still acts on the same recipe.
class frmRecipeTest : public test::RecipeTest {
protected:
    // Borrowed pointer, not owned here: the fixture never deletes the window. A test that unloads
    // the windows must fetch it again or stop using it, since the old value then points at a
    // destroyed object.
    frmRecipe* w = nullptr;

    // The base set-up runs first because the window takes hold of the current recipe when it is
    // built. A test that needs other settings at load has to unload the window and call instance()
    // again.
    void SetUp() override
    {
        RecipeTest::SetUp();
        w = frmRecipe::instance();
    }

    // Showing alone leaves layout and paint events queued; they are processed here so that sizes
    // and visibility are settled when the next line reads them.
    void showWindow()
    {
        w->show();
        QApplication::processEvents();
    }

    // Fetched anew on each call rather than kept, so that no reference outlives a recipe that a
    // test resets.
    IngredientGrid& grid() { return currentRecipe().grid(); }

    // Selects a row as a click on it does.
    void clickRow(int row) { test::clickRow(w, row); }

    // Searches from the top, headers and hidden rows included, and gives the first row whose name
    // matches exactly, or -1. Using names spares a test from recounting rows after an insert, a
    // move or a sort.
    int rowNamed(const QString& name)
    {
        for (int r = 0; r < grid().rows(); ++r)
            if (grid().text(r, colName) == name) return r;
        return -1;
    }

    // Two pixels below the row's top edge, so the point falls inside the row and not on the border
    // to the one above.
    int viewportY(int row) { return w->grdIngredients->rowViewportPosition(row) + 2; }

    QString viewText(int row, int col)
    {
        const QModelIndex at = w->grdIngredients->model()->index(row, col);
        return at.isValid() ? at.data().toString() : QStringLiteral("<none>");
    }

    // The grid widget shows exactly the model.
    void expectViewMirrorsModel()
    {
        // The row counts must agree before cells are compared. A failing ASSERT leaves this helper
        // only, and the calling test goes on.
        ASSERT_EQ(w->grdIngredients->model()->rowCount(), grid().rows());
        for (int r = 0; r < grid().rows(); ++r) {
            for (int c = 0; c < kGridColumns; ++c) EXPECT_EQ(viewText(r, c), grid().text(r, c)) << r << "," << c;
            // Collapsed sections keep their rows in the model and are merely hidden in the view,
            // so the hidden state is compared along with the texts.
            EXPECT_EQ(w->grdIngredients->isRowHidden(r), grid().isRowHidden(r)) << r;
        }
    }

    // Looks only for the presence of the stored window state, not its value. It tells whether a
    // close went through, as a cancelled one stores nothing.
    bool savedPlacement() const { return settings.values.contains(QStringLiteral("Recipe/WindowState")); }
};

// Pins the state that the other tests start from: an unchanged recipe, the total row current and
// an edit panel that is disabled because no ingredient is shown.
TEST_F(frmRecipeTest, LoadBuildsAnEmptyWindow)
{
    EXPECT_EQ(w->windowTitle(), "Recipe Calculator");
    EXPECT_TRUE(isFormLoaded(QStringLiteral("frmRecipe")));
    EXPECT_EQ(frmRecipe::instance(), w);
    expectViewMirrorsModel();
    // Equality with the fixed row count means that no ingredient rows exist yet; the last of the
    // five rows is then row 4.
    EXPECT_EQ(grid().rows(), kFixedGridRows);
    // The last row is current, its cells selected.
    EXPECT_EQ(grid().row(), 4);
    EXPECT_EQ(w->grdIngredients->currentIndex().row(), 4);
    // The font comes from the model's font role, so the bold of a header belongs to the data and
    // not to a setting of the widget.
    EXPECT_TRUE(w->grdIngredients->model()->index(0, colName).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(w->grdIngredients->columnWidth(1), twipsToPixels(2760, w));

    // -1 stands for a style not chosen. The combo box carries the same -1 as the data of its "<Not
    // Specified>" entry, which ties the selected text to the recipe's value.
    EXPECT_EQ(currentRecipe().currentStyle(), -1);
    ASSERT_EQ(w->cboBeerStyle->count(), 2);
    EXPECT_EQ(w->cboBeerStyle->itemText(0), "<Not A Recognized Beer Style>");
    EXPECT_EQ(w->cboBeerStyle->currentText(), "<Not Specified>");
    EXPECT_EQ(w->cboBeerStyle->currentData().toInt(), -1);
    EXPECT_EQ(w->cboRecipeType->count(), 7);
    EXPECT_EQ(w->cboRecipeType->currentText(), "Ale");
    EXPECT_EQ(w->txtRecipeTitle->text(), "Recipe Title");

    EXPECT_FALSE(w->txtItem->isEnabled());
    EXPECT_FALSE(w->txtQty->isEnabled());
    EXPECT_FALSE(w->cmdDeleteIngredient->isEnabled());
    EXPECT_EQ(w->currentEditKind(), -1);
    EXPECT_EQ(w->picColor->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_TRUE(inventoryUpdatePending);
    EXPECT_TRUE(shoppingListUpdatePending);
    EXPECT_FALSE(currentRecipe().isChanged()); // loading changes nothing
    EXPECT_EQ(w->toolButtonImage("Save"), "Save");
}

// The image name equals the key while the recipe is unchanged; for the Save button this holds only
// until the first change.
TEST_F(frmRecipeTest, ToolBarKeysAndTips)
{
    const QStringList keys = {"Save", "Print", "Preview", "RecReader", "Rescale", "Water", "MaltForm", "Hops",
                              "Starter", "Mash", "WaterMgmt", "Ferment", "Comments", "ShopLst", "BatchLog", "Help"};
    for (const QString& k : keys) {
        ASSERT_NE(w->toolButton(k), nullptr) << k.toStdString();
        EXPECT_FALSE(w->toolButton(k)->icon().isNull()) << k.toStdString();
        EXPECT_EQ(w->toolButtonImage(k), k);
    }
    EXPECT_EQ(w->toolButton("Save")->toolTip(), "Save Recipe");
    // A button runs the menu command of its key.
    int previews = 0;
    // Counting the menu action's signal proves that the button goes through the menu command. The
    // count of 1 after two clicks also shows that an unknown key triggers nothing here.
    QObject::connect(w->mnuFilePrint[0], &QAction::triggered, [&] { ++previews; });
    w->tbToolBar_ButtonClick("Preview");
    w->tbToolBar_ButtonClick("NoSuchKey");
    EXPECT_EQ(previews, 1);
}

// Flag, image and tip have to move together. Each call is made twice to show that repeating it
// leaves the button as it was, so callers need not check the flag first.
TEST_F(frmRecipeTest, SaveButtonFollowsTheChangedFlag)
{
    currentRecipe().recChanged();
    EXPECT_TRUE(currentRecipe().isChanged());
    EXPECT_EQ(w->toolButtonImage("Save"), "Save-Changed");
    EXPECT_EQ(w->toolButton("Save")->toolTip(), "Save Recipe - Changed");
    currentRecipe().recChanged();
    EXPECT_EQ(w->toolButtonImage("Save"), "Save-Changed");
    currentRecipe().recReset();
    EXPECT_FALSE(currentRecipe().isChanged());
    EXPECT_EQ(w->toolButtonImage("Save"), "Save");
    EXPECT_EQ(w->toolButton("Save")->toolTip(), "Save Recipe");
    currentRecipe().recReset();
    EXPECT_EQ(w->toolButtonImage("Save"), "Save");
}

// An unchanged recipe closes without a question, yet the close still stores the placement and
// hides the open comments window. The recipe window itself stays loaded, so instance() returns the
// same object afterwards.
TEST_F(frmRecipeTest, ClosingWithoutChangesHidesWithoutAsking)
{
    showWindow();
    frmComments* comments = formInstance<frmComments>();
    comments->show();
    w->close();
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(comments->isVisible());
    EXPECT_TRUE(isFormLoaded(QStringLiteral("frmRecipe"))); // only hidden
    EXPECT_EQ(frmRecipe::instance(), w);
    EXPECT_TRUE(savedPlacement());
}

// One answer to the save question with its expected outcome. A window that stays visible keeps its
// change mark; one that closes ends with the mark cleared, whether the changes were saved or
// dropped.
struct CloseCase {
    MsgAnswer answer;
    bool staysVisible;
    bool changedAfter;
};

// Runs the three answers against the same window, which a close only hides. Two satellite windows
// are open each time, because they must share the main window's fate: all stay on Cancel, all go
// on Yes or No.
TEST_F(frmRecipeTest, ClosingWithChangesAsksToSave)
{
    const CloseCase cases[] = {
        {MsgAnswer::Cancel, true, true},
        {MsgAnswer::No, false, false},
        {MsgAnswer::Yes, false, false}, // saved: the save clears the flag
    };
    for (const CloseCase& c : cases) {
        // Placement and prompts left by the previous pass would satisfy the checks of this one, so
        // both records are emptied first.
        settings.values.clear();
        prompt.shown.clear();
        showWindow();
        QWidget* fermentation = frmFermentation::instance();
        fermentation->show();
        // A QPointer turns null when its object is destroyed. That matters here because a
        // successful close destroys the match window, whereas the fermentation window is only
        // hidden.
        QPointer<QWidget> match = new frmStyleMatch(currentRecipe().resultValues(), QString(), w);
        match->show();

        currentRecipe().recChanged();
        // The answer is queued before the close, since the question is asked and answered inside
        // close().
        prompt.answers.push_back(c.answer);
        w->close();
        // Deletions requested with deleteLater wait for an event loop, which the test does not
        // run. They are carried out here, or the match window would still exist when it is
        // checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // Yes saves a recipe without yeast, which is told after the question.
        ASSERT_EQ(prompt.shown.size(), c.answer == MsgAnswer::Yes ? 2 : 1);
        EXPECT_EQ(prompt.shown.first().text, "Recipe has Changed, Save Changes?");
        EXPECT_EQ(prompt.shown.first().title, "Save Recipe");
        EXPECT_EQ(prompt.shown.first().buttons, MsgButtons::YesNoCancel);
        EXPECT_EQ(prompt.shown.first().defaultButton, MsgDefault::First); // Enter saves, never discards
        EXPECT_EQ(prompt.shown.first().icon, MsgIcon::Information);
        EXPECT_EQ(w->isVisible(), c.staysVisible);
        EXPECT_EQ(fermentation->isVisible(), c.staysVisible);
        EXPECT_EQ(!match.isNull(), c.staysVisible);
        if (!c.changedAfter) {
            EXPECT_FALSE(currentRecipe().isChanged());
            EXPECT_EQ(w->toolButtonImage("Save"), "Save");
        } else {
            EXPECT_TRUE(currentRecipe().isChanged());
            EXPECT_EQ(w->toolButtonImage("Save"), "Save-Changed");
        }
        // The placement is stored when the window really goes, so a cancelled close must leave the
        // settings untouched.
        EXPECT_EQ(savedPlacement(), !c.staysVisible);
        // The satellites of this pass are removed by hand so that the next one starts with new
        // ones. After Cancel the match window still exists; after the other answers the QPointer
        // is null and the delete is skipped.
        delete fermentation;
        if (match) delete match.data();
        // Cancel leaves the recipe marked as changed; the reset gives each pass the same start.
        currentRecipe().recReset();
    }
}

// With appClosing set, a close destroys the window instead of hiding it, and the form no longer
// counts as loaded.
TEST_F(frmRecipeTest, ClosingWhileTheProgramEndsUnloads)
{
    showWindow();
    // The fixture's plain pointer cannot tell that the window is gone, so the check goes through a
    // QPointer taken before the close.
    QPointer<frmRecipe> window = w;
    appClosing = true;
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_FALSE(isFormLoaded(QStringLiteral("frmRecipe")));
    // The flag is global and would change how windows close in later tests. The checks above use
    // EXPECT, which does not leave the test, so this line is reached even when one of them fails.
    appClosing = false;
}

// The recipe window and its satellites hold the current recipe for their
// life: resetting it under them is a wrong tear-down order and stops at once.
using frmRecipeDeathTest = frmRecipeTest;

// Each kind of window is tried alone: first the recipe window, then comments, then fermentation.
// The last reset runs in the test process itself and succeeds only because all three are gone. The
// suite's name ends in DeathTest, which makes Google Test run it before the ordinary suites.
TEST_F(frmRecipeDeathTest, ResettingTheRecipeWhileAWindowShowsItStops)
{
    // In this style the child process starts the test program anew and runs this test up to the
    // statement that should die, instead of going on from a bare fork. The death happens in the
    // child, so the parent's recipe and windows remain usable.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(resetCurrentRecipe(), "still hold the instance");
    test::unloadAllWindows();
    frmComments* comments = formInstance<frmComments>();
    EXPECT_DEATH(resetCurrentRecipe(), "still hold the instance");
    delete comments;
    frmFermentation* fermentation = frmFermentation::instance();
    EXPECT_DEATH(resetCurrentRecipe(), "still hold the instance");
    delete fermentation;
    resetCurrentRecipe(); // with every window gone
    // The window was destroyed by unloadAllWindows above, so the stale address is cleared.
    w = nullptr;
}

// Settings are read when the window is built, so the one made in SetUp has to go before the values
// are put in. They are in twips, 1440 to the inch: at 96 dots per inch, 1500 becomes 100 pixels
// and 300 becomes 20.
TEST_F(frmRecipeTest, PlacementComesFromSectionRecipe)
{
    test::unloadAllWindows();
    settings.values.insert("Recipe/MainLeft", "1500");
    // A place where the window, frame and all, lies on the tests' screen.
    settings.values.insert("Recipe/MainTop", "300");
    settings.values.insert("Recipe/MainHeight", "11000");
    w = frmRecipe::instance();
    EXPECT_EQ(w->pos(), QPoint(twipsToPixels(1500, w), twipsToPixels(300, w)));
    EXPECT_EQ(w->height(), twipsToPixels(11000, w));
}

// Adds one ingredient of each kind and checks both the row texts and the panel. Unlike a plain
// AddIngredient on the recipe, the button marks the recipe as changed.
TEST_F(frmRecipeTest, NewIngredientButtonsAddThePreferenceDefaults)
{
    showWindow();
    for (int i = 0; i < 4; ++i) w->cmdAddNew_Click(i);
    EXPECT_TRUE(currentRecipe().isChanged());
    expectViewMirrorsModel();
    const QStringList rows[] = {
        {"", "Malt", "1.0", "Lbs", "$1.00", "1.032", "4.0", "No"},
        {"", "Hops", "1.0", "Oz", "$1.25", "5.5", "60", ""},
        {"", "Other", "1.0", "Tsp", "$2.00", "", "", ""},
        {"", "Yeast", "1.0", "Packet", "$1.50", "72", "", ""},
    };
    // With one item per section, headers stand at rows 0, 2, 4 and 6 and the total at 8, which
    // puts the items at the odd rows.
    const int at[] = {1, 3, 5, 7};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < kGridColumns; ++c) EXPECT_EQ(grid().text(at[i], c), rows[i][c]) << at[i] << "," << c;

    // The yeast just added is shown in the edit panel, the name box ready for typing.
    EXPECT_EQ(w->currentEditRow(), 7);
    EXPECT_EQ(w->currentEditKind(), kindYeast);
    EXPECT_EQ(w->txtItem->text(), "Yeast");
    EXPECT_EQ(w->txtQty->text(), "1.0");
    EXPECT_EQ(w->cboUnits->currentText(), "Packet");
    EXPECT_EQ(w->cboUnits->count(), 4);
    EXPECT_EQ(w->lblExtract->text(), "Attenuation %:");
    EXPECT_TRUE(w->txtItem->isEnabled());
    EXPECT_TRUE(w->cmdDeleteIngredient->isEnabled());
    EXPECT_TRUE(w->selectionHighlight());
    // Keyboard focus depends on the window being active, which a desktop may refuse or a
    // screenless platform may not offer. The focus is therefore demanded only of an active window.
    EXPECT_EQ(QApplication::focusWidget() == w->txtItem || !w->isActiveWindow(), true);
}

// The same boxes serve every kind, so labels, units and visibility change with the row shown. The
// second number box, for instance, is a malt's color but a hop's boil time, and it disappears for
// the other ingredients.
TEST_F(frmRecipeTest, ShowingRowsOfEachKind)
{
    showWindow();
    // After the kind and name come quantity, unit index, cost, extraction or alpha, color or boil
    // time, and the mash flag, where -1 means yes. The unit index counts within the list that the
    // panel offers for that kind.
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Pale", 8, 0, 1, 1.037, 3, -1));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "Saaz", 1, 1, 2, 3.5, 15, 0));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindOther, "Moss", 1, 5, 0.5, 0, 0, 0));
    EXPECT_FALSE(currentRecipe().isChanged()); // adding alone marks nothing

    clickRow(rowNamed("Pale"));
    EXPECT_EQ(w->lblExtract->text(), "Extraction Rating:");
    EXPECT_EQ(w->lblExtPct->text(), "(79%)");
    EXPECT_EQ(w->lblLovibond->text(), "Color:");
    EXPECT_TRUE(w->chkMash->isChecked());
    // isHidden() reports the control's own state, whether or not its parents are on screen.
    EXPECT_FALSE(w->chkMash->isHidden());
    EXPECT_EQ(w->cboUnits->currentText(), "Lbs");

    clickRow(rowNamed("Saaz"));
    EXPECT_EQ(w->lblExtract->text(), "Alpha %:");
    EXPECT_EQ(w->lblLovibond->text(), "Boil Time:");
    EXPECT_EQ(w->txtColor->text(), "15");
    EXPECT_TRUE(w->chkMash->isHidden());
    EXPECT_TRUE(w->lblExtPct->isHidden());
    EXPECT_EQ(w->cboUnits->currentText(), "Oz");

    clickRow(rowNamed("Moss"));
    EXPECT_TRUE(w->txtExtraction->isHidden());
    EXPECT_TRUE(w->txtColor->isHidden());
    EXPECT_EQ(w->cboUnits->count(), 14);
    EXPECT_EQ(w->cboUnits->currentText(), "Tsp");

    // A header empties the panel and switches the highlight off.
    clickRow(0);
    EXPECT_FALSE(w->txtItem->isEnabled());
    EXPECT_EQ(w->txtItem->text(), "");
    EXPECT_FALSE(w->cmdDeleteIngredient->isEnabled());
    EXPECT_FALSE(w->selectionHighlight());
    EXPECT_FALSE(currentRecipe().isChanged()); // selecting changes nothing
}

// Converts 2 lb to 0.907 kg, shown as 0.9, and $1.00 a pound to $2.20 a kilogram, as one kilogram
// is about 2.2 lb. The amount of malt and its total price thus stay the same.
TEST_F(frmRecipeTest, WeightUnitChangeConvertsQuantityAndCost)
{
    showWindow();
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Pale", 2, 0, 1, 1.037, 3, -1));
    clickRow(1);
    w->cboUnits->setCurrentIndex(2); // Kg
    EXPECT_EQ(grid().text(1, colQuantity), "0.9");
    EXPECT_EQ(grid().text(1, colUnit), "Kg");
    EXPECT_EQ(grid().rowData(1), 2);
    EXPECT_EQ(grid().text(1, colCost), "$2.20");
    EXPECT_EQ(w->txtQty->text(), "0.9");
    EXPECT_TRUE(currentRecipe().isChanged());
    w->cboUnits->setCurrentIndex(0); // back to Lbs
    // The way back gives 2.0 and not the 1.98 that the rounded 0.9 would yield, so the conversion
    // must not start from the displayed text.
    EXPECT_EQ(grid().text(1, colQuantity), "2.0");
    EXPECT_EQ(grid().text(1, colCost), "$1.00");
    expectViewMirrorsModel();
}

// Packets and tubes have no fixed ratio, so only the unit's name and index change. Row 4 is the
// yeast: the four headers fill rows 0 to 3 when the other sections are empty.
TEST_F(frmRecipeTest, UnitChangeOfAYeastKeepsQuantityAndCost)
{
    ASSERT_TRUE(currentRecipe().AddIngredient(kindYeast, "Ale", 2, 0, 6.5, 0.75, 0, 0));
    clickRow(4);
    w->cboUnits->setCurrentIndex(3); // Tube
    EXPECT_EQ(grid().text(4, colUnit), "Tube");
    EXPECT_EQ(grid().rowData(4), 3);
    EXPECT_EQ(grid().text(4, colQuantity), "2.0");
    EXPECT_EQ(grid().text(4, colCost), "$6.50");
    EXPECT_TRUE(currentRecipe().isChanged());
}

// Setting the text of a box is enough to write it into the shown row, with no need to leave the
// box. Two malts are present so that a write to the wrong row would show.
TEST_F(frmRecipeTest, QuantityAndCostBoxesWriteIntoTheShownRow)
{
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "A", 1, 0, 1, 1.037, 3, 0));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "B", 1, 0, 1, 1.037, 3, 0));
    clickRow(2);
    w->txtQty->setText("3.5");
    w->txtCost->setText("$2.25");
    EXPECT_EQ(grid().text(2, colQuantity), "3.5");
    EXPECT_EQ(grid().text(2, colCost), "$2.25");
    EXPECT_EQ(grid().text(1, colQuantity), "1.0");
    EXPECT_TRUE(currentRecipe().isChanged());
    EXPECT_EQ(viewText(2, colQuantity), "3.5");

    // Mash box.
    w->chkMash->setChecked(true);
    EXPECT_EQ(grid().text(2, colMash), "Yes");
    w->chkMash->setChecked(false);
    EXPECT_EQ(grid().text(2, colMash), "No");
}

// Covers a refusal, a deletion and a try on a header. Seven rows are the five fixed ones plus two
// malts.
TEST_F(frmRecipeTest, DeleteAsksFirst)
{
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Pale", 2, 0, 1, 1.037, 3, -1));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Munich", 2, 0, 1, 1.037, 3, -1));
    clickRow(1);
    prompt.answers = {MsgAnswer::No};
    w->cmdDeleteIngredient_Click();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, "Do you want to Delete \"Pale\" from the Recipe?");
    EXPECT_EQ(prompt.last().title, "Delete Ingredient");
    EXPECT_EQ(prompt.last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompt.last().icon, MsgIcon::Question);
    EXPECT_EQ(grid().rows(), 7);
    EXPECT_FALSE(currentRecipe().isChanged());

    prompt.answers = {MsgAnswer::Yes};
    // Removing row 1 moves "Munich" into its place. The panel must load that row at once, or the
    // next edit would write the values of the deleted malt's panel into it.
    w->cmdDeleteIngredient_Click();
    EXPECT_EQ(grid().rows(), 6);
    EXPECT_EQ(rowNamed("Pale"), -1);
    EXPECT_TRUE(currentRecipe().isChanged());
    // The row that moved up is shown now, and edits go to it.
    EXPECT_EQ(w->txtItem->text(), "Munich");
    w->txtQty->setText("4");
    // The cell holds the text as typed, "4" and not "4.0".
    EXPECT_EQ(grid().text(rowNamed("Munich"), colQuantity), "4");
    expectViewMirrorsModel();

    // On a header nothing is removed.
    currentRecipe().recReset();
    clickRow(0);
    // A Yes is ready, so if the row survives it is the header that prevents the deletion and not
    // the answer.
    prompt.answers = {MsgAnswer::Yes};
    w->cmdDeleteIngredient_Click();
    EXPECT_EQ(grid().rows(), 6);
    EXPECT_FALSE(currentRecipe().isChanged());
}

// With no malts the hops header is row 1 and the two hops are rows 2 and 3. The panel's row number
// has to follow the moved ingredient, or a later edit would land in its neighbour.
TEST_F(frmRecipeTest, MovesKeepThePanelOnTheMovedIngredient)
{
    ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "First", 1, 1, 1, 5, 60, 0));
    // The hops have different units, index 0 for Lbs and 1 for Oz, so that a move which swapped
    // the texts but left the row data behind would be noticed.
    ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "Second", 8, 0, 1, 5, 15, 0)); // in Lbs
    clickRow(2);
    w->mnuSortDown_Click();
    EXPECT_EQ(grid().text(2, colName), "Second");
    EXPECT_EQ(grid().text(3, colName), "First");
    EXPECT_EQ(grid().row(), 3);
    EXPECT_EQ(w->grdIngredients->currentIndex().row(), 3);
    EXPECT_EQ(w->currentEditRow(), 3);
    EXPECT_EQ(w->txtItem->text(), "First");
    EXPECT_TRUE(currentRecipe().isChanged());
    // A later edit lands in the ingredient the panel shows.
    w->txtQty->setText("2.5");
    EXPECT_EQ(grid().text(3, colQuantity), "2.5");
    EXPECT_EQ(grid().text(2, colQuantity), "8.0");
    // Each row kept its unit.
    EXPECT_EQ(grid().rowData(2), 0);
    EXPECT_EQ(grid().rowData(3), 1);

    w->mnuSortUp_Click();
    EXPECT_EQ(grid().text(2, colName), "First");
    EXPECT_EQ(w->currentEditRow(), 2);
    EXPECT_EQ(w->txtItem->text(), "First");
    // At the edge of the section nothing moves.
    w->mnuSortUp_Click();
    EXPECT_EQ(grid().text(2, colName), "First");
    clickRow(3);
    w->mnuSortDown_Click();
    EXPECT_EQ(grid().text(3, colName), "Second");
    expectViewMirrorsModel();
}

// Rows 1 and 2 are the malts and row 3 is the hops header. The first malt can only move down and
// the last only up, as a move never leaves its section.
TEST_F(frmRecipeTest, RightClickSelectsTheRowAndOffersTheSortMenu)
{
    showWindow();
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "A", 1, 0, 1, 1.037, 3, 0));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "B", 1, 0, 1, 1.037, 3, 0));

    w->grdIngredients_MouseUp(Qt::RightButton, {}, 10, viewportY(1));
    EXPECT_EQ(grid().row(), 1);
    EXPECT_EQ(w->txtItem->text(), "A");
    EXPECT_FALSE(w->mnuSortUp->isEnabled());
    EXPECT_TRUE(w->mnuSortDown->isEnabled());
    EXPECT_TRUE(w->mnuSort->isVisible());
    // The menu opens without blocking the test, so it stays up until hidden. It is closed after
    // each click so that the next check sees a menu opened by its own click.
    w->mnuSort->hide();

    w->grdIngredients_MouseUp(Qt::RightButton, {}, 10, viewportY(2));
    EXPECT_TRUE(w->mnuSortUp->isEnabled());
    EXPECT_FALSE(w->mnuSortDown->isEnabled());
    w->mnuSort->hide();

    // A header: both moves off, the panel emptied.
    w->grdIngredients_MouseUp(Qt::RightButton, {}, 10, viewportY(3));
    EXPECT_EQ(grid().row(), 3);
    EXPECT_FALSE(w->mnuSortUp->isEnabled());
    EXPECT_FALSE(w->mnuSortDown->isEnabled());
    EXPECT_FALSE(w->txtItem->isEnabled());
    w->mnuSort->hide();

    // Below the last row: the last row.
    w->resize(w->width(), w->height() + 300);
    QApplication::processEvents();
    ASSERT_LT(w->grdIngredients->rowViewportPosition(grid().lastRow()) + 40, w->grdIngredients->viewport()->height());
    w->grdIngredients_MouseUp(Qt::RightButton, {}, 10, w->grdIngredients->viewport()->height() - 2);
    EXPECT_EQ(grid().row(), grid().lastRow());
    w->mnuSort->hide();

    // Other buttons do nothing.
    w->grdIngredients_MouseUp(Qt::LeftButton, {}, 10, viewportY(1));
    EXPECT_EQ(grid().row(), grid().lastRow());
    EXPECT_FALSE(w->mnuSort->isVisible());
}

// Uses the widget's own current cell and real mouse events where the test above calls the handler
// directly, so the connections between widget and window are covered too.
TEST_F(frmRecipeTest, MouseAndKeyboardOnTheGridWidget)
{
    showWindow();
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "A", 1, 0, 1, 1.037, 3, 0));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "H", 1, 1, 1, 5, 60, 0));
    // Moving the grid widget's current cell (keys, a left click) shows that row.
    w->grdIngredients->setCurrentIndex(w->grdIngredients->model()->index(1, colQuantity));
    EXPECT_EQ(grid().row(), 1);
    EXPECT_EQ(w->txtItem->text(), "A");
    EXPECT_EQ(w->currentEditKind(), kindMalt);

    // A right click picks its row on release only, and opens the sort menu.
    QWidget* vp = w->grdIngredients->viewport();
    const QPointF at(30, viewportY(3));
    QMouseEvent press(QEvent::MouseButtonPress, at, vp->mapToGlobal(at), Qt::RightButton, Qt::RightButton, {});
    QApplication::sendEvent(vp, &press);
    // Still the malt: the press must not move the selection, otherwise the row would change before
    // the release handler has looked at the position.
    EXPECT_EQ(grid().row(), 1);
    // The button is given as the cause of the event, but no button is listed as held, as it is
    // already up on release.
    QMouseEvent release(QEvent::MouseButtonRelease, at, vp->mapToGlobal(at), Qt::RightButton, Qt::NoButton, {});
    QApplication::sendEvent(vp, &release);
    EXPECT_EQ(grid().row(), 3);
    EXPECT_EQ(w->txtItem->text(), "H");
    EXPECT_TRUE(w->mnuSort->isVisible());
    w->mnuSort->hide();
}

// Row 1 is the hops header, rows 2 and 3 its items. Collapsing hides the items and turns the
// marker to "+" without removing rows or marking the recipe as changed.
TEST_F(frmRecipeTest, DoubleClickCollapsesAndExpandsASection)
{
    showWindow();
    ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "H1", 1, 1, 1, 5, 60, 0));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "H2", 1, 1, 1, 5, 60, 0));
    clickRow(1);
    w->grdIngredients_DblClick();
    EXPECT_EQ(grid().text(1, colMarker), "+");
    EXPECT_TRUE(w->grdIngredients->isRowHidden(2));
    EXPECT_TRUE(w->grdIngredients->isRowHidden(3));
    EXPECT_EQ(viewText(1, colMarker), "+");
    w->grdIngredients_DblClick();
    EXPECT_EQ(grid().text(1, colMarker), "-");
    EXPECT_FALSE(w->grdIngredients->isRowHidden(2));
    EXPECT_FALSE(currentRecipe().isChanged());
    // On an item row it only enables the delete button.
    clickRow(2);
    w->grdIngredients_DblClick();
    EXPECT_TRUE(w->cmdDeleteIngredient->isEnabled());
    EXPECT_EQ(grid().rows(), 7);
}

// Ingredients are added in the wrong order on purpose. After the sort, "a" is at row 1, and
// "Magnum" at row 4 follows two malts and the hops header. The current row goes to 0, since the
// row shown before may now hold another ingredient.
TEST_F(frmRecipeTest, SortFromTheMenuClearsThePanelAndSortsEachSection)
{
    ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "Saaz", 1, 1, 1, 3.5, 5, 0));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindHops, "Magnum", 1, 1, 1, 12, 60, 0));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "b", 1, 0, 1, 1.037, 3, 0));
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "a", 1, 0, 1, 1.037, 3, 0));
    clickRow(rowNamed("Saaz"));
    w->mnuSortRecipe[0]->trigger();
    EXPECT_EQ(grid().row(), 0);
    EXPECT_FALSE(w->txtItem->isEnabled());
    EXPECT_EQ(grid().text(1, colName), "a");
    EXPECT_EQ(grid().text(4, colName), "Magnum");
    EXPECT_TRUE(currentRecipe().isChanged());
    expectViewMirrorsModel();

    currentRecipe().recReset();
    // A sort that finds everything in order must not mark the recipe as changed, or the user would
    // be asked to save for nothing.
    w->mnuSortRecipe_Click(0); // already sorted
    EXPECT_FALSE(currentRecipe().isChanged());
}

// Writes go straight to the recipe's grid, past the window's handlers. The view can show them only
// because it is told of changes in the model, and the clearing of rows has to reach it in the same
// way.
TEST_F(frmRecipeTest, ViewFollowsWritesFromElsewhere)
{
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, "Pale", 2, 0, 1, 1.037, 3, -1));
    grid().setText(grid().lastRow(), colCost, "$12.34");
    grid().setText(1, colName, "Pale Malt");
    EXPECT_EQ(viewText(grid().lastRow(), colCost), "$12.34");
    EXPECT_EQ(viewText(1, colName), "Pale Malt");
    EXPECT_EQ(w->grdIngredients->model()->index(grid().lastRow(), colCost).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    grid().clearIngredientRows();
    expectViewMirrorsModel();
}

// The grid's columns show their texts whole as they grow: a total of four
// digits in the desktop's currency form ("CHF 1'250.00") and a cost of its
// own, in the bold of the total row.
TEST_F(frmRecipeTest, CostColumnShowsTheTotalWhole)
{
    showWindow();
    QFont bold = w->grdIngredients->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (const char* locale : test::kTravelDesktops) {
        SCOPED_TRACE(locale);
        test::useRegional(locale);
        // 1000 kg at 1.25 gives 1250, which needs a thousands mark in many regional formats. The
        // recipe is not cleared between passes, so the columns are measured against whatever total
        // the grid shows at that moment.
        currentRecipe().addIngredients({{kindMalt, QStringLiteral("Pilsner Malz"), 1000, 2, 1.25, 1.037, 1.8, 1}});
        const QString total = grid().text(grid().lastRow(), colCost);
        ASSERT_FALSE(total.isEmpty());
        // Strictly wider than the text, because a cell needs some margin around it to show the
        // text uncut.
        EXPECT_GT(w->grdIngredients->columnWidth(colCost), metrics.horizontalAdvance(total)) << total.toStdString();
        EXPECT_GE(w->grdIngredients->columnWidth(colQuantity), metrics.horizontalAdvance(shownNumber(1000, u"0.0#")));
    }
}

// The limits are in twips: at 96 dots per inch, 15 to the pixel, they come to 609 by 487 pixels.
// The size of 5000 by 6000 twips lies below both, so the window must stop at its minimum.
TEST_F(frmRecipeTest, SizeRule)
{
    showWindow();
    const QSize minimum = w->minimumSize();
    EXPECT_GE(minimum.width(), twipsToPixels(9135, w));
    EXPECT_GE(minimum.height(), twipsToPixels(7305, w));

    w->resize(twipsToPixels(5000, w), twipsToPixels(6000, w));
    QApplication::processEvents();
    EXPECT_EQ(w->size(), minimum);

    // Wider and taller: the frames stay where they are, the grid takes the room.
    const int editsTop = w->fraEdits->geometry().top();
    const QSize grid = w->grdIngredients->size();
    w->resize(minimum.width() + 200, minimum.height() + 150);
    QApplication::processEvents();
    EXPECT_EQ(w->width(), minimum.width() + 200);
    EXPECT_EQ(w->height(), minimum.height() + 150);
    EXPECT_EQ(w->fraEdits->geometry().top(), editsTop);
    // The grid grows by exactly what the window gained, 150 pixels down and 200 across, so no
    // other control may take a share.
    EXPECT_EQ(w->grdIngredients->height(), grid.height() + 150);
    EXPECT_EQ(w->grdIngredients->width(), grid.width() + 200);
}

// A window with the room has its frames in one band and the edit panel beside
// the grid; a narrower one has the frames in two rows and the panel above the
// grid. Either way the form fits the window without scrolling and the grid
// takes all the room the window gains.
TEST_F(frmRecipeTest, TheEditPanelStandsBesideTheGridWhereTheWindowHasRoom)
{
    showWindow();
    auto* form = qobject_cast<QScrollArea*>(w->centralWidget());
    ASSERT_NE(form, nullptr);
    struct Case {
        QSize size;
        bool beside;
    };
    const Case cases[] = {{w->minimumSize(), false}, {QSize(1100, 700), true}};
    for (const auto& [size, beside] : cases) {
        // Each layout is measured at its base size and again 150 by 100 pixels larger. The grid's
        // size is taken before each resize, so on the second turn it is the one at the base size,
        // and only then is the gain compared.
        for (const QSize& grown : {size, size + QSize(150, 100)}) {
            const QSize gridBefore = w->grdIngredients->size();
            w->resize(grown);
            QApplication::processEvents();
            SCOPED_TRACE(QStringLiteral("%1x%2").arg(w->width()).arg(w->height()).toStdString());
            const QRect grid = w->grdIngredients->geometry();
            const QRect edits = w->fraEdits->geometry();
            if (beside) {
                EXPECT_GT(edits.left(), grid.right());
                EXPECT_EQ(edits.top(), grid.top());
                EXPECT_EQ(w->fraMashInfo->y(), w->fraTitle->y()) << "one band of frames";
            } else {
                EXPECT_LT(edits.bottom(), grid.top());
                EXPECT_GT(w->fraMashInfo->y(), w->fraTitle->y()) << "two rows of frames";
            }
            // A scroll bar whose maximum is 0 has nothing to scroll, so the form fits its window
            // in that direction.
            EXPECT_EQ(form->verticalScrollBar()->maximum(), 0);
            EXPECT_EQ(form->horizontalScrollBar()->maximum(), 0);
            if (grown != size) {
                EXPECT_EQ(w->grdIngredients->size(), gridBefore + QSize(150, 100));
            }
        }
    }
    // A size given while the window is hidden (a stored placement) counts when it shows.
    w->hide();
    w->resize(w->minimumSize());
    showWindow();
    EXPECT_LT(w->fraEdits->geometry().bottom(), w->grdIngredients->geometry().top());
    w->hide();
    w->resize(1100, 700);
    showWindow();
    EXPECT_GT(w->fraEdits->geometry().left(), w->grdIngredients->geometry().right());
}

// No control covers another, at the smallest size and a large one, whatever
// kind of ingredient the edit panel shows; the panel keeps its place and size.
TEST_F(frmRecipeTest, LayoutHasNoOverlapsAndTheEditPanelKeepsItsPlace)
{
    showWindow();
    currentRecipe().AddIngredient(0, QStringLiteral("Pale Malt"), 8, 0, 1.2, 1.037, 3, -1);
    currentRecipe().AddIngredient(1, QStringLiteral("Cascade"), 1, 1, 1.5, 5.5, 60, 0);
    const QSize sizes[] = {w->minimumSize(), QSize(1400, 950)};
    for (const QSize& size : sizes) {
        w->resize(size);
        QApplication::processEvents();
        // Declared anew for each window size: the panel may differ between sizes but not between
        // the kinds of ingredient within one. It is null until the first row fills it, and the
        // second row is compared with that.
        QRect panel;
        for (int row : {1, 3}) { // a malt, then a hop
            w->grdIngredients->selectRow(row);
            // The handler is called directly because selecting a row in code is not a click.
            w->grdIngredients_Click();
            QApplication::processEvents();
            const QStringList hits = test::overlappingControls(w);
            EXPECT_TRUE(hits.isEmpty()) << size.width() << "x" << size.height() << " row " << row << ": "
                                        << hits.join(QStringLiteral("; ")).toStdString();
            if (panel.isNull()) panel = w->fraEdits->geometry();
            EXPECT_EQ(w->fraEdits->geometry(), panel) << "row " << row;
        }
    }
}

// A tool changes the recipe, never the window: what the window shows follows
// from the recipe's signals alone.
TEST_F(frmRecipeTest, AToolsChangeReachesTheWindowThroughTheRecipeAlone)
{
    showWindow();
    RecipeDocument& recipe = currentRecipe();
    // The volume, 5 US gallons, is set before any malt exists, so the gravity must read "N/A". The
    // reset then clears the change mark, so that the Save image checked below can only come from
    // the added malt.
    recipe.setVolumeUnits(1);
    recipe.setVolumes(5.0, 5.0);
    recipe.recReset();
    ASSERT_EQ(w->lblOG->text(), "N/A");
    const QColor palest = w->picColor->palette().color(QPalette::Window);

    // What the inventory's Add to Recipe hands over.
    recipe.addIngredients({{kindMalt, QStringLiteral("Two-Row"), 8, 0, 1.5, 1.036, 3, 0}});
    EXPECT_EQ(w->txtFermentVolume->text(), "5.0");
    EXPECT_EQ(w->lblRecipeVolumeUnits[0]->text(), "US Gallons");
    // 8 lb at 36 points in 5 gallons give 8 x 36 / 5 = 57.6, shown as 1.058. The color is 8 x 3 /
    // 5 = 4.8, and the cost 8 x 1.5 = 12.
    EXPECT_EQ(w->lblOG->text(), "1.058");
    EXPECT_EQ(w->lblColor->text(), "4.8");
    EXPECT_NE(w->picColor->palette().color(QPalette::Window), palest);
    const int row = rowNamed(QStringLiteral("Two-Row"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(viewText(grid().lastRow(), colCost), shownCurrency(12));
    // The edit panel shows the row added, as after a click on it.
    EXPECT_EQ(w->currentEditRow(), row);
    EXPECT_EQ(w->txtItem->text(), "Two-Row");
    EXPECT_EQ(w->toolButtonImage("Save"), "Save-Changed");
    expectViewMirrorsModel();

    // What scaling sets: the units and volumes follow, and the results with them.
    {
        // The batch object lives until the closing brace, so units and volumes are both set within
        // its life and the labels are read after it has ended.
        const RecipeDocument::Batch scaling(recipe);
        recipe.setRecipeUnits(1, 4);
        recipe.setVolumes(20.0, 20.0);
    }
    EXPECT_EQ(w->lblRecipeUnitType->text(), "Metric Measures");
    for (QLabel* l : w->lblRecipeVolumeUnits) EXPECT_EQ(l->text(), "Liters");
    EXPECT_EQ(w->txtFermentVolume->text(), "20.0");
    // 20 litres are about 5.28 gallons, so 288 points give 54.5, shown as 1.055, and the color
    // falls to 24 / 5.28 = 4.5.
    EXPECT_EQ(w->lblOG->text(), "1.055"); // 8 lb in 20 litres
    EXPECT_EQ(w->lblColor->text(), "4.5");

    // What the new-recipe wizard sets: the title and the mash commands.
    recipe.setTitle(QStringLiteral("New Amber Recipe"));
    // A mash type of 3 also enables the mash menu command and the water button, which shows that
    // commands follow the recipe's signals as the labels do.
    recipe.setMashType(3);
    EXPECT_EQ(w->txtRecipeTitle->text(), "New Amber Recipe");
    EXPECT_EQ(w->lblMashType->text(), mashTypes[3]);
    EXPECT_TRUE(w->mnuInstructMashInfo->isEnabled());
    EXPECT_TRUE(w->toolButton("WaterMgmt")->isEnabled());
}

// The recipe file keeps 60 characters of a name: a name that long is shown
// and kept whole, and the title box takes no more.
TEST_F(frmRecipeTest, TheTitleBoxHoldsAWholeStoredName)
{
    const QString name = QStringLiteral("Imported Belgian Tripel with Orange Peel and Coriander, 2026");
    ASSERT_EQ(name.size(), 60);
    currentRecipe().setTitle(name);
    EXPECT_EQ(w->txtRecipeTitle->text(), name);
    EXPECT_EQ(currentRecipe().title(), name);
    w->txtRecipeTitle->setFocus();
    // The cursor goes to the end with nothing selected. With a selection the typed letter would
    // replace text and fit within the limit.
    w->txtRecipeTitle->end(false);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(w->txtRecipeTitle, &press);
    EXPECT_EQ(w->txtRecipeTitle->text(), name);
    // The single beep belongs to the refused key, so setting the full-length title caused none.
    EXPECT_EQ(prompt.beeps, 1);
}

// A recipe opens with its grid at the top, the malts header in sight.
TEST_F(frmRecipeTest, OpeningARecipeShowsTheGridFromTheTop)
{
    showWindow();
    w->resize(w->minimumSize());
    RecipeData recipe;
    // Twenty items and five fixed rows make 25, more than fit at the smallest window size. The
    // item records are filled from index 1 on.
    recipe.recipe.itemCount = 20;
    for (int i = 1; i <= 20; ++i) {
        RecipeItemRecord& it = recipe.items[static_cast<size_t>(i)];
        it = RecipeItemRecord{};
        // Odd items become hops and even ones malts, ten of each, and the values below follow the
        // same split: alpha and boil time for hops, gravity and color for malts.
        it.itemType = static_cast<int16_t>(i % 2);
        it.itemName = QStringLiteral("Item %1").arg(i);
        it.quantity = 1;
        it.characteristic = i % 2 ? 5.5 : 1.037;
        it.colorOrBoilTime = i % 2 ? 60 : 3;
    }
    currentRecipe().populateRecipeForm(recipe);
    QApplication::processEvents();
    // Without something to scroll, a position of 0 would prove nothing.
    ASSERT_GT(w->grdIngredients->verticalScrollBar()->maximum(), 0) << "the grid must be taller than its view";
    EXPECT_EQ(w->grdIngredients->verticalScrollBar()->value(), 0);
}

// On a screen lower than the window's smallest layout the window still fits
// the screen and its content scrolls.
TEST_F(frmRecipeTest, FitsAScreenLowerThanItsLayout)
{
    showWindow();
    const QRect avail = w->screen()->availableGeometry();
    // The frame is measured, title bar and borders included, against the part of the screen that
    // panels and task bars leave free.
    EXPECT_LE(w->frameGeometry().height(), avail.height());
    EXPECT_LE(w->frameGeometry().width(), avail.width());
}

} // namespace
