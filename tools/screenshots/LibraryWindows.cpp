// Pictures of the recipe list and the two satellite windows, for looking at
// by eye:  QV_SCREENSHOTS=<folder> qv_screenshots --gtest_filter='LibraryScreenshots.*'
#include "ShotFolder.h"
#include "library/LibraryFixture.h"
#include "support/WindowControls.h"
#include "recipe/frmComments.h"
#include "recipe/frmFermentation.h"
#include "recipe/frmRecipe.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QDir>
#include <QPixmap>
#include <QTableView>

using namespace qv;

namespace {

// Stores four small recipes, pictures the recipe list in two sort orders, then opens one recipe
// from the list and pictures its window and the fermentation and comments windows. The windows are
// single instances reached through instance(), and the recipe is shared through currentRecipe(),
// so each step builds on the state the one before it left. Input is made by setting controls and
// calling the click handlers directly. The list must open the recipe before ingredients are added
// to it.
class LibraryScreenshots : public test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        out_ = shots::shotFolder();
        ASSERT_FALSE(out_.isEmpty()) << "set QV_SCREENSHOTS";
    }
    void save(QWidget* w, const QString& name) { EXPECT_TRUE(shots::saveShot(w, out_, name)); }
    QString out_;
};

TEST_F(LibraryScreenshots, Windows)
{
    // Two recipes share the name "Pale Ale" and differ in date, and the last has neither style nor
    // date, so the list is pictured with a repeated name and with blanks.
    storeRecipes({
        {1, "Pale Ale", "American Pale Ale", 0, "May-01-2008", 2},
        {2, "Pale Ale", "American Pale Ale", 0, "Jun-11-2009", 2},
        {3, "Oatmeal Stout", "Oatmeal Stout", 0, "Jan-15-2007", 3},
        {4, "Dortmunder", "", 1, "", 0},
    });
    frmRecipeList* list = frmRecipeList::instance();
    save(list, QStringLiteral("recipe-list-name.png"));
    list->mnuSortBy_Click(1);
    // Depth 0 opens just the top-level nodes, which brings their children into the picture.
    list->tvRecipes->expandToDepth(0);
    // The handler on the next line takes no argument, so the node has to be made current first.
    list->tvRecipes->setCurrentIndex(list->findNode(QStringLiteral("R2")));
    list->tvRecipes_Click();
    save(list, QStringLiteral("recipe-list-style.png"));

    list->tvRecipes->setCurrentIndex(list->findNode(QStringLiteral("R1")));
    list->tvRecipes_DblClick();
    frmRecipe* recipe = frmRecipe::instance();
    currentRecipe().AddIngredient(0, QStringLiteral("Pale Malt"), 8, 0, 1.2, 1.037, 3, -1);
    currentRecipe().AddIngredient(1, QStringLiteral("Cascade"), 1, 1, 1.5, 5.5, 60, 0);
    currentRecipe().AddIngredient(3, QStringLiteral("Ale Yeast"), 1, 0, 4, 0.75, 0, 0);
    // The ingredients are added one by one and the recipe is recomputed once after the last,
    // before the picture is taken.
    currentRecipe().recompute();
    save(recipe, QStringLiteral("recipe.png"));
    // Rows count from 0, so this is the second row of the grid.
    recipe->grdIngredients->selectRow(1);
    recipe->grdIngredients_Click();
    save(recipe, QStringLiteral("recipe-malt-selected.png"));
    recipe->resize(1200, 900);
    save(recipe, QStringLiteral("recipe-large.png"));
    frmFermentation* f = frmFermentation::instance();
    test::ctl(f).txtValue[0]->setText("7");
    test::ctl(f).cboValueUnits[0]->setCurrentIndex(0);
    test::ctl(f).txtTemp[0]->setText("65");
    test::ctl(f).cboVessel[0]->setCurrentIndex(0);
    test::ctl(f).chkAge->setChecked(true);
    // Entries 0 and 3 are filled and the two between them are left alone.
    test::ctl(f).txtValue[3]->setText("4");
    test::ctl(f).cboValueUnits[3]->setCurrentIndex(1);
    test::ctl(f).txtConditioning->setText("Prime with 3/4 cup corn sugar");
    save(f, QStringLiteral("fermentation.png"));

    frmComments* c = frmComments::instance();
    test::ctl(c).txtIDCode->setText("PA-08");
    test::ctl(c).txtLabel->setText("Summer Pale");
    test::ctl(c).txtComment->setPlainText(QStringLiteral("A bright, hoppy pale ale.\nDry hop for five days."));
    save(c, QStringLiteral("comments.png"));
    c->cmdDate1_Click();
    // Only the calendar widget is grabbed here, not the comments window around it.
    save(test::ctl(c).monDate, QStringLiteral("comments-calendar.png"));
}

} // namespace
