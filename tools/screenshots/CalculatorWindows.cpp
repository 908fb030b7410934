// Pictures of the brewing calculators over a small recipe, for looking at by
// eye:  QV_SCREENSHOTS=<folder> qv_screenshots --gtest_filter='CalculatorScreenshots.*'
// Under a real display each picture also shows the whole screen, so the
// window's fit on a small screen can be judged.
#include "ShotFolder.h"
#include "recipe/HopsUtilization.h"
#include "calculators/frmHopsUtilization.h"
#include "calculators/frmMash.h"
#include "calculators/frmStarter.h"
#include "calculators/frmWaterMgmt.h"
#include "calculators/frmWaterTreatment.h"
#include "recipe/RecipeCommands.h"
#include "recipe/RecipeFixture.h"
#include "recipe/frmRecipe.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QLineEdit>
#include <QTest>

using namespace qv;

namespace {

// Opens the calculators over recipes built in code and saves pictures of them. The fixture
// prepares the folder and the hops utilization data; each test then fills the current recipe
// before it opens the windows that work from it. One test uses default units, one metric units,
// and one types unfinished or unreadable text into the boxes. All of them go through save, which
// shows a window, pictures it and hides it again, so a window can be pictured more than once.
class CalculatorScreenshots : public test::RecipeTest {
protected:
    void SetUp() override
    {
        RecipeTest::SetUp();
        out_ = shots::shotFolder();
        ASSERT_FALSE(out_.isEmpty()) << "set QV_SCREENSHOTS";
        LoadHopsUtilization();
    }
    void save(QWidget* w, const QString& name)
    {
        w->show();
        w->raise();
        // Showing a window only queues its layout and painting; several rounds let events that
        // trigger further events finish before the picture is taken.
        for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
        // Renders the widget itself, so other windows lying over it do not matter here, unlike in
        // the screen picture below.
        EXPECT_TRUE(w->grab().save(QDir(out_).filePath(name + QStringLiteral(".png"))));
        // The result is not checked: a platform that cannot give a picture of the screen does not
        // fail the test.
        if (QScreen* s = QGuiApplication::primaryScreen())
            s->grabWindow(0).save(QDir(out_).filePath(name + QStringLiteral("-screen.png")));
        // Hidden so that it does not appear in the next window's screen picture.
        w->hide();
    }
    QString out_;
};

TEST_F(CalculatorScreenshots, Windows)
{
    currentRecipe().changeRecord([&](RecipeRecord& r) {
        r.recipeVolumeUnits = 1;
        r.mashType = 3;
        r.boilTime = 60;
        r.mashTime[0] = 30;
        r.mashTemp[0] = 122;
        r.mashComments[0] = QStringLiteral("Protein rest");
        r.mashTime[1] = 60;
        r.mashTemp[1] = 152;
        r.mashComments[1] = QStringLiteral("Saccharification");
    });
    frmRecipe* recipe = frmRecipe::instance();
    currentRecipe().initRecipeForm(QStringLiteral("Pale Ale"));
    currentRecipe().setVolumes(6.5, 5.0);
    currentRecipe().AddIngredient(0, QStringLiteral("Pale Malt"), 9, 0, 1.2, 1.037, 3, -1);
    currentRecipe().AddIngredient(1, QStringLiteral("Cascade"), 1, 1, 1.5, 5.5, 60, 0);
    currentRecipe().AddIngredient(2, QStringLiteral("Gypsum"), 1, 5, 0, 0, 0, 0);
    currentRecipe().AddIngredient(3, QStringLiteral("Ale Yeast"), 1, 0, 4, 0.75, 0, 0);
    // Color and bitterness are worked out after the ingredients are in, and before any calculator
    // opens.
    currentRecipe().computeRecipeColor();
    currentRecipe().computeRecipeBitterness();

    frmHopsUtilization* hops = frmHopsUtilization::instance();
    save(hops, QStringLiteral("hops-utilization"));
    // Switches the window already pictured, hence the second save under another name.
    hops->cmdTinseth_Click();
    save(hops, QStringLiteral("hops-utilization-tinseth"));

    frmWaterTreatment water(recipe);
    water.setTspText(1, QStringLiteral("0.5"));
    save(&water, QStringLiteral("water-treatment"));

    // Has to come before waterMgmtInputs() is read for the window below, or the inputs would be
    // taken without the defaults.
    currentRecipe().applyWaterDefaults();
    frmWaterMgmt mgmt(recipe, currentRecipe().waterMgmtInputs());
    save(&mgmt, QStringLiteral("water-management"));

    frmMash mash(recipe);
    save(&mash, QStringLiteral("mash"));

    frmStarter starter(recipe);
    save(&starter, QStringLiteral("starter"));
}

// The same tools over a metric recipe: kilograms, liters, degrees Celsius.
TEST_F(CalculatorScreenshots, MetricWindows)
{
    // Set before the recipe form is initialised. The amounts below are given in these units: the
    // malt's 2 and the hops' 3 repeat MaltUnits and HopsUnits.
    defaultSettings.UnitMeasure = 1;
    defaultSettings.VolumeUnits = 4;
    defaultSettings.MaltUnits = 2;
    defaultSettings.HopsUnits = 3;
    frmRecipe* recipe = frmRecipe::instance();
    currentRecipe().initRecipeForm(QStringLiteral("Pils"));
    currentRecipe().changeRecord([&](RecipeRecord& r) {
        r.mashType = 3;
        r.boilTime = 60;
        r.mashTime[0] = 20;
        r.mashTemp[0] = 50;
        r.mashComments[0] = QStringLiteral("Protein rest");
        r.mashTime[1] = 60;
        r.mashTemp[1] = 66;
        r.mashComments[1] = QStringLiteral("Saccharification");
        r.mashTime[2] = 10;
        r.mashTemp[2] = 76;
        r.mashComments[2] = QStringLiteral("Mash out");
    });
    currentRecipe().setVolumes(14.0, 11.0);
    currentRecipe().AddIngredient(0, QStringLiteral("Pilsner Malt"), 2.5, 2, 2.2, 1.037, 2, -1);
    currentRecipe().AddIngredient(1, QStringLiteral("Saaz"), 40, 3, 0.05, 3.5, 60, 0);
    currentRecipe().AddIngredient(3, QStringLiteral("Lager Yeast"), 1, 0, 4, 0.75, 0, 0);
    currentRecipe().computeRecipeColor();
    currentRecipe().computeRecipeBitterness();

    currentRecipe().applyWaterDefaults();
    frmWaterMgmt mgmt(recipe, currentRecipe().waterMgmtInputs());
    save(&mgmt, QStringLiteral("water-management-metric"));

    frmMash mash(recipe);
    save(&mash, QStringLiteral("mash-metric"));

    frmStarter starter(recipe);
    save(&starter, QStringLiteral("starter-metric"));
}

// The boxes as a brewer leaves them being typed in: the hops table's cell
// editor holding a text it cannot read after Enter, Mash Information's step
// time with a fraction, Water Treatment's salt amount "2,,5".
TEST_F(CalculatorScreenshots, BoxesBeingTypedIn)
{
    currentRecipe().changeRecord([&](RecipeRecord& r) {
        r.mashType = 3;
        r.mashTime[0] = 45;
        r.mashTemp[0] = 152;
    });
    frmRecipe* recipe = frmRecipe::instance();
    currentRecipe().AddIngredient(0, QStringLiteral("Pale Malt"), 9, 0, 1.2, 1.037, 3, -1);

    frmHopsUtilization* hops = frmHopsUtilization::instance();
    hops->show();
    hops->activateWindow();
    // The row is chosen first, so that the double click acts on it.
    hops->setCurrentRow(6);
    hops->grdUtil_DblClick();
    // The box is found by its object name. If there is none, the typing is skipped and the picture
    // is still taken.
    if (auto* editor = hops->findChild<QLineEdit*>(QStringLiteral("txtEdit"))) {
        editor->selectAll();
        // Sends real key events, so the box's own handling of keys takes part; setting the text
        // directly would bypass it.
        QTest::keyClicks(editor, QStringLiteral("1..2"));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    save(hops, QStringLiteral("hops-cell-editor-unreadable"));

    frmMash mash(recipe);
    mash.show();
    mash.lvMash_Click(0);
    if (auto* time = mash.findChild<QLineEdit*>(QStringLiteral("txtTime"))) {
        time->selectAll();
        // No Return or Tab follows, so the picture catches the box with its edit still open.
        QTest::keyClicks(time, QStringLiteral("45.5"));
    }
    save(&mash, QStringLiteral("mash-step-time-typed"));

    frmWaterTreatment water(recipe);
    water.show();
    if (auto* tsp = water.findChild<QLineEdit*>(QStringLiteral("txtTsp1"))) {
        tsp->setFocus();
        // Selecting everything makes the first key replace the old amount, leaving just the typed
        // text.
        tsp->selectAll();
        QTest::keyClicks(tsp, QStringLiteral("2,,5"));
    }
    save(&water, QStringLiteral("water-treatment-unreadable"));
}

} // namespace
