/*
 * Opens the hop utilization window through the recipe window's commands and checks its table, its
 * factor boxes and what it leaves behind. The window edits its own state; Accept copies that state
 * to the globals hopsUtilTable, hopsUtilTitle and hopsGravityMode and to the settings, while
 * Cancel leaves the globals as they were. The handlers are called directly, so a test has to call
 * them in the order a user's actions would: pick a row, start the editor, set its text, leave the
 * cell.
 */
#include "calculators/frmHopsUtilization.h"
#include "services/Global.h"
#include "services/Printing.h"
#include "recipe/RecipeFixture.h"
#include "recipe/RecipeWindowSteps.h"
#include "recipe/frmRecipe.h"
#include "support/RecordingDrawTarget.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

using namespace qv;

namespace {

class frmHopsUtilizationTest : public test::RecipeTest {
protected:
    void SetUp() override
    {
        RecipeTest::SetUp();
        // The Accept test leaves Tinseth in the globals and other tests expect Rager on opening,
        // so the curve is loaded again before each test.
        LoadHopsUtilization();
        lineWidthFactor = 1;
    }
    void TearDown() override
    {
        // Empty handlers replace reports 1 to 8, so that a report registered by this test's
        // windows does not stay behind for the next test.
        for (int id = 1; id <= 8; ++id) registerReport(id, {}, {});
        RecipeTest::TearDown();
    }
    frmHopsUtilization* open()
    {
        frmRecipe* r = frmRecipe::instance();
        // Going through the menu action tests its connection too. If no window opened, loaded()
        // gives null, which is why a caller can assert on the result.
        r->mnuToolsHopsUtilization->trigger();
        return frmHopsUtilization::loaded();
    }
};

TEST_F(frmHopsUtilizationTest, TheRecipeCommandOpensOneModelessWindow)
{
    frmHopsUtilization* w = open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->isModal());
    EXPECT_EQ(w->parentWidget(), nullptr); // a window of the kit's own
    EXPECT_EQ(w->windowTitle(), "Hops Utilization");
    EXPECT_EQ(w->titleText(), "Rager");
    EXPECT_EQ(w->cellText(18), "30.0");
    EXPECT_EQ(w->factorText(1), "0.200");
    // The Tinseth curve is not accepted. Its title marks this window, so finding it after the
    // second command shows that the edits were not reloaded.
    w->cmdTinseth_Click();
    // A second opening brings the same window, with its edits, forward.
    frmRecipe::instance()->tbToolBar_ButtonClick("Hops");
    EXPECT_EQ(frmHopsUtilization::loaded(), w);
    EXPECT_EQ(w->titleText(), "Tinseth");
}

TEST_F(frmHopsUtilizationTest, CellEditingCommitsOrEscapes)
{
    frmHopsUtilization* w = open();
    w->setCurrentRow(12);
    w->grdUtil_KeyPress('4');
    ASSERT_TRUE(w->editorVisible());
    // 45 is limited to 40.0 on leaving the cell, and row 18, which opened at 30.0, rises to 40.0
    // with it. A changed cell also replaces the curve's name.
    w->setEditorText("45");
    w->grdUtil_LeaveCell();
    EXPECT_FALSE(w->editorVisible());
    EXPECT_EQ(w->cellText(12), "40.0");
    EXPECT_EQ(w->cellText(18), "40.0");
    EXPECT_EQ(w->titleText(), "Custom Utilization Curve");

    w->setCurrentRow(1);
    w->grdUtil_DblClick();
    w->setEditorText("20");
    // Escape must drop the typed 20 and report the key as handled. The LeaveCell that follows
    // would otherwise write 20 into the row.
    EXPECT_TRUE(w->EditKeyCode(Qt::Key_Escape));
    EXPECT_FALSE(w->editorVisible());
    w->grdUtil_LeaveCell(); // nothing left to commit
    EXPECT_EQ(w->cellText(1), "5.0");
}

TEST_F(frmHopsUtilizationTest, FactorBoxesAndOptionsShowTheirState)
{
    frmHopsUtilization* w = open();
    w->optGravity_Click(0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(w->factorText(i), "N/A");
        EXPECT_FALSE(w->factorEnabled(i));
    }
    EXPECT_EQ(w->blueText(), "N/A");
    w->optGravity_Click(1);
    w->txtFactor_GotFocus(2);
    // Setting the text alone does not check it. Leaving the box does, and turns 0.15 into 0.020.
    w->setFactorText(2, "0.15");
    w->txtFactor_LostFocus(2);
    EXPECT_EQ(w->factorText(2), "0.020");
    EXPECT_EQ(w->blueText(), "1.070");
    // The box shows the whole Tinseth base, longer than a user may type.
    w->cmdTinseth_Click();
    EXPECT_EQ(w->factorText(1), "0.000125");
    EXPECT_EQ(w->state().factor[1], "0.000125");
}

TEST_F(frmHopsUtilizationTest, AcceptChangesTheOpenRecipesBitterness)
{
    currentRecipe().changeRecord([&](RecipeRecord& r) { r.recipeVolumeUnits = 1; }); // US gallons
    frmRecipe* r = frmRecipe::instance();
    r->txtFermentVolume->setText("5.0");
    r->txtInitalBoilVolume->setText("5.0");
    test::addUsualRecipe(r);
    const QString before = r->lblIBU->text();
    ASSERT_NE(before, "N/A");
    // A real figure is needed here: if the bitterness were "N/A", the last comparison would not
    // show that an existing value was worked out again.
    ASSERT_GT(val(before), 10);

    frmHopsUtilization* w = open();
    w->cmdTinseth_Click();
    w->cmdAccept_Click();
    // After Accept the window may be gone or just hidden, so both count as closed.
    EXPECT_FALSE(frmHopsUtilization::loaded() && frmHopsUtilization::loaded()->isVisible());
    EXPECT_EQ(hopsUtilTitle, "Tinseth");
    EXPECT_EQ(hopsGravityMode, 2);
    EXPECT_DOUBLE_EQ(hopsUtilTable[18], 38.7);
    EXPECT_EQ(settings.values.value("Hops Utilization/Title"), "Tinseth");
    // The recipe window must work out its bitterness again as part of Accept; nothing else in the
    // test asks for it.
    EXPECT_NE(r->lblIBU->text(), before);
}

TEST_F(frmHopsUtilizationTest, CancelDiscardsAndTheNextOpeningStartsAfresh)
{
    frmHopsUtilization* w = open();
    w->cmdReset_Click();
    w->cmdCancel_Click();
    EXPECT_EQ(hopsUtilTitle, "Rager");
    EXPECT_DOUBLE_EQ(hopsUtilTable[18], 30.0);
    // No event loop runs between the two openings, so a deletion put off by the closing window is
    // carried out here. The next open() then cannot find the old window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    w = open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->titleText(), "Rager");
    EXPECT_EQ(w->cellText(1), "5.0");
}

TEST_F(frmHopsUtilizationTest, ReportFourDrawsTheWindowsUnsavedState)
{
    frmHopsUtilization* w = open();
    // Garetz is chosen but not accepted, so finding it in the report shows that the drawing reads
    // the open window and not the globals.
    w->cmdGaretz_Click();
    test::RecordingDrawTarget target;
    double scale = 1.0;
    runReport(reportHopsUtilization, target, scale);
    EXPECT_TRUE(target.findText("Hops Utilization Curves"));
    EXPECT_TRUE(target.findText("Garetz"));
    EXPECT_TRUE(target.findText(" 25.0"));
}

TEST_F(frmHopsUtilizationTest, InvalidFactorShowsTheMessage)
{
    frmHopsUtilization* w = open();
    // The box is not left, so the 0 is still there when cell editing starts. The edit then brings
    // up the message, and the box goes back to 0.200.
    w->setFactorText(1, "0");
    w->setCurrentRow(1);
    w->grdUtil_KeyPress('6');
    w->grdUtil_LeaveCell();
    ASSERT_FALSE(prompt.shown.isEmpty());
    EXPECT_EQ(prompt.last().text, "ERROR: Invalid Factor Value Entered");
    EXPECT_EQ(w->factorText(1), "0.200");
}

} // namespace
