/*
 * Starts the program over the tiny reference files and opens the recipe list twice, first from the
 * View menu and then, after closing it, through the tool bar's handler, checking that one modeless
 * window serves both.
 */
#include "ReferenceFiles.h"
#include "shell/Encyclopedia.h"
#include "shell/Main.h"
#include "shell/frmMain.h"
#include "library/frmRecipeList.h"
#include "support/QvTest.h"

#include <QAction>

using namespace qv;
using namespace qv::test;

namespace {

class RecipeListMenuTest : public QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        const ReferenceSet set = tinyReferenceSet();
        writeFile(enc::topicFilePath(), set.topics);
        writeFile(enc::indexFilePath(), set.index);
        writeFile(enc::miniBookFilePath(), set.books);
        clock.step = 0.5;
    }
};

TEST_F(RecipeListMenuTest, ViewMenuAndToolButtonShowTheListModeless)
{
    Main({});
    // The start-up does not create the list; the menu entry does.
    EXPECT_EQ(findForm<frmRecipeList>(), nullptr);
    ASSERT_TRUE(mainForm->mnuViewRecipeList->isEnabled());
    EXPECT_TRUE(mainForm->toolButtons.value("Recipes")->isEnabled());
    mainForm->mnuViewRecipeList->trigger();
    frmRecipeList* list = findForm<frmRecipeList>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_FALSE(list->isModal());

    // Closing only hides the list: the pointer is used again below, so the form must outlive its
    // close.
    list->close();
    EXPECT_FALSE(list->isVisible());
    mainForm->tbToolBar_ButtonClick("Recipes");
    EXPECT_EQ(findForm<frmRecipeList>(), list); // the same window again
    EXPECT_TRUE(list->isVisible());
}

} // namespace
