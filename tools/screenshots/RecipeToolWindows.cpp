// Pictures of the malt formulator, the scaling dialog and the new-recipe
// dialog, for looking at by eye:
//   QV_SCREENSHOTS=<folder> qv_screenshots --gtest_filter='RecipeToolScreenshots.*'
// With QV_SCREENSHOT_WAIT=<ms> each window stays up that long, for a picture
// of the whole screen.
#include "ShotFolder.h"
#include "calculators/frmAdvMaltFormulator.h"
#include "library/LibraryFixture.h"
#include "library/dlgNewRecipe.h"
#include "recipe/dlgScale.h"
#include "recipe/StyleCheck.h"
#include "recipe/frmRecipe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>

using namespace qv;

namespace {

// Builds a recipe with a listed style, a mash type and five ingredients, then pictures the malt
// formulator opened from the recipe window, the scaling dialog and the new-recipe dialog. Styles
// come from two global hooks, one giving the names and one the ranges, which the test replaces
// with a single made-up entry. They have to be in place before the style is chosen. save() shows a
// window, can hold it on screen for a while, and then grabs it.
class RecipeToolScreenshots : public test::LibraryTest {
protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        out_ = shots::shotFolder();
        ASSERT_FALSE(out_.isEmpty()) << "set QV_SCREENSHOTS";
    }
    void TearDown() override
    {
        // The hooks are global and would outlive this test, so they are cleared before the base
        // class tears down.
        styleNamesSource = nullptr;
        styleRangesSource = nullptr;
        LibraryTest::TearDown();
    }
    void save(QWidget* w, const QString& name)
    {
        w->show();
        QCoreApplication::processEvents();
        // An unset or non-numeric variable reads as 0, so the loop below does not run and the
        // picture is taken at once. With 2000 the window stays live for two seconds, events being
        // handled all the while.
        const int wait = qEnvironmentVariableIntValue("QV_SCREENSHOT_WAIT");
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < wait) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        EXPECT_TRUE(w->grab().save(QDir(out_).filePath(name)));
    }
    QString out_;
};

TEST_F(RecipeToolScreenshots, Windows)
{
    styleNamesSource = [] { return QList<std::pair<int, QString>>{{2, "American Pale Ale"}}; };
    StyleRanges apa;
    apa.og = {1.045, 1.060};
    apa.srm = {5, 14};
    // Ranges are asked for by place in the list, not by the number stored with the name: "American
    // Pale Ale" carries 2 but sits at 0. The ranges are captured by copy, so the hook does not
    // depend on the local variable.
    styleRangesSource = [apa](int i) { return i == 0 ? std::optional<StyleRanges>(apa) : std::nullopt; };

    frmRecipeList::instance()->mnuFileNew_Click();
    frmRecipe* recipe = frmRecipe::instance();
    currentRecipe().chooseListedStyle(QStringLiteral("American Pale Ale"));
    currentRecipe().setMashType(3);
    currentRecipe().AddIngredient(0, QStringLiteral("Pale Malt"), 8, 0, 1.2, 1.037, 2, 1);
    currentRecipe().AddIngredient(0, QStringLiteral("Crystal 60"), 1, 0, 1.5, 1.034, 60, 1);
    currentRecipe().AddIngredient(0, QStringLiteral("Munich Malt"), 16, 1, 0.1, 1.035, 10, 1);
    currentRecipe().AddIngredient(1, QStringLiteral("Cascade"), 1, 1, 1.5, 5.5, 60, 0);
    currentRecipe().AddIngredient(3, QStringLiteral("Ale Yeast"), 1, 0, 4, 0.75, 0, 0);
    currentRecipe().computeRecipeColor();
    recipe->mnuToolsAdvanced_Click();
    frmAdvMaltFormulator* f = frmAdvMaltFormulator::loaded();
    // Stops the test here if the menu command left no formulator loaded, since the next lines use
    // the pointer.
    ASSERT_NE(f, nullptr);
    f->mnuComputeOGColor_Click();
    save(f, QStringLiteral("malt-formulator.png"));
    // The answer is queued before close(), so a question asked while closing finds its No waiting.
    prompt.answers = {MsgAnswer::No};
    f->close();

    {
        // The inner block destroys this dialog before the next one is shown.
        dlgScale scale(recipe);
        save(&scale, QStringLiteral("scale.png"));
    }
    dlgNewRecipe* wizard = dlgNewRecipe::instance();
    wizard->setStyle(QStringLiteral("American Pale Ale"), 9.5);
    save(wizard, QStringLiteral("new-recipe.png"));
}

} // namespace
