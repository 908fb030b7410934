/*
 * Checks the mash step window against a recipe record with two steps: listing, editing, switching
 * between step times and running times, and closing. The window works on its own copy, so the
 * record changes on OK and stays as it was when changes are turned down. Questions to the user go
 * through the fixture's prompt, which replies from prompt.answers and keeps what was shown, so
 * answers have to be set before the handler is called.
 */
#include "calculators/frmMash.h"
#include "recipe/RecipeFixture.h"
#include "recipe/frmRecipe.h"

#include <QApplication>
#include <QTimer>

using namespace qv;

namespace {

class frmMashTest : public test::RecipeTest {
protected:
    frmRecipe* recipe = nullptr;
    void SetUp() override
    {
        RecipeTest::SetUp();
        recipe = frmRecipe::instance();
        currentRecipe().changeRecord([&](RecipeRecord& r) {
            r.mashType = 3;
            r.mashTime[0] = 10;
            r.mashTemp[0] = 150;
            r.mashComments[0] = fixedField("A", 40);
            // Slot 1 is left empty between the two steps, so the tests also show that the window
            // lists filled steps without a gap.
            r.mashTime[2] = 30;
            r.mashTemp[2] = 158;
            r.mashComments[2] = fixedField("B", 40);
        });
        // Filling the record counts as a change. Resetting here makes isChanged() tell just what
        // the window did.
        currentRecipe().recReset();
    }
};

TEST_F(frmMashTest, OpensPerStepWithEditingOff)
{
    frmMash w(recipe);
    EXPECT_EQ(w.windowTitle(), "Mash Information");
    EXPECT_EQ(w.listRows(), QStringList({"10|150|A", "30|158|B"}));
    EXPECT_FALSE(w.fieldsEnabled());
    double t = 0, temp = 0;
    QString c;
    w.getValues(2, t, temp, c);
    EXPECT_EQ(t, 30);
    EXPECT_EQ(temp, 158);
    EXPECT_EQ(c, "B");
    EXPECT_FALSE(w.chart().curve.empty());
}

TEST_F(frmMashTest, EditingAnEntryAndSwitchingModes)
{
    frmMash w(recipe);
    w.lvMash_Click(1);
    EXPECT_TRUE(w.fieldsEnabled());
    EXPECT_TRUE(w.moveEnabled());
    w.setFields("45", "156", "Sacch");
    EXPECT_EQ(w.listRows(), QStringList({"10|150|A", "45|156|Sacch"}));
    // The curve runs on total time: 10 minutes for the first step plus 45 for the second ends at
    // 55.
    EXPECT_EQ(w.chart().points.back().first, 55);

    w.optTime_Click(1); // already per step: nothing to convert
    EXPECT_EQ(w.listRows().size(), 2);
    // Steps of 10 and 45 minutes become the running times 0, 10 and 55. The last row marks the end
    // of the mash, so it repeats 156 and has no comment.
    w.optTime_Click(0);
    EXPECT_EQ(w.listRows(), QStringList({"0|150|A", "10|156|Sacch", "55|156|"}));
    EXPECT_FALSE(w.moveEnabled());
    w.cmdOK_Click();
    EXPECT_TRUE(currentRecipe().isChanged());
    // OK turns the running times back into step lengths, 55 - 10 = 45. The steps are stored
    // without the gap, so slot 2, which held 30, is cleared.
    EXPECT_EQ(currentRecipe().recipe().mashTime[1], 45);
    EXPECT_EQ(currentRecipe().recipe().mashTemp[1], 156);
    EXPECT_EQ(currentRecipe().recipe().mashTime[2], 0);
}

TEST_F(frmMashTest, NewBeyondTheLimitShowsTheMessage)
{
    // Eleven steps fill the list to its limit, overwriting the two from SetUp. The twelfth must be
    // refused with the list left alone.
    for (size_t i = 0; i < 11; ++i) {
        currentRecipe().changeRecord([&](RecipeRecord& r) {
            r.mashTime[i] = 5;
            r.mashTemp[i] = 150;
        });
    }
    frmMash w(recipe);
    w.cmdNew_Click();
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, "Limitied to 11 Time/Temp Entries in this Mode");
    EXPECT_EQ(w.listRows().size(), 11);
}

TEST_F(frmMashTest, DeleteAsksAndClosingAsksAfterChanges)
{
    frmMash w(recipe);
    w.lvMash_Click(0);
    prompt.answers = {MsgAnswer::No};
    w.cmdDelete_Click();
    EXPECT_EQ(prompt.last().text, "Are you sure you want to Delete this Data Entry?");
    EXPECT_EQ(prompt.last().title, "Delete Data");
    EXPECT_EQ(w.listRows().size(), 2);
    prompt.answers = {MsgAnswer::Yes};
    w.cmdDelete_Click();
    EXPECT_EQ(w.listRows(), QStringList({"30|158|B"}));

    prompt.answers = {MsgAnswer::Cancel};
    // -1 is neither Accepted nor Rejected, so finding it unchanged after the Cancel answer shows
    // that the window did not close.
    w.setResult(-1);
    w.cmdCancel_Click();
    EXPECT_EQ(prompt.last().text, "Mash Data Changed.  Save to Recipe?");
    EXPECT_EQ(prompt.last().title, "Data Changed");
    EXPECT_EQ(w.result(), -1);
    prompt.answers = {MsgAnswer::No};
    w.cmdCancel_Click();
    EXPECT_EQ(w.result(), QDialog::Rejected);
    // The deleted step is still in the record, since the deletion touched the window's copy and No
    // discards it.
    EXPECT_EQ(currentRecipe().recipe().mashTime[0], 10);
    EXPECT_FALSE(currentRecipe().isChanged());
}

TEST_F(frmMashTest, TheRecipeCommandOpensItModal)
{
    bool modal = false;
    // The command blocks while the modal window is open. The timer fires inside that window's own
    // event loop and closes it, without which the test would hang.
    QTimer::singleShot(0, [&] {
        if (auto* w = qobject_cast<frmMash*>(QApplication::activeModalWidget())) {
            modal = true;
            w->cmdCancel_Click();
        }
    });
    recipe->mnuInstructMashInfo_Click();
    EXPECT_TRUE(modal);
    EXPECT_TRUE(prompt.shown.isEmpty());
}

} // namespace
