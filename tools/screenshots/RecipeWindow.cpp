// Pictures of the recipe window holding a full recipe, in US and in metric
// measure, for looking at by eye:
//   QV_SCREENSHOTS=<folder> qv_screenshots --gtest_filter='RecipeWindowScreenshots.*'
// Under a real display with a window manager the window is also shown
// maximised, and each picture has a picture of the whole screen beside it, so
// the grid's share of a small or a large screen can be judged.
#include "ShotFolder.h"
#include "preferences/MeasureDefaults.h"
#include "preferences/Measures.h"
#include "recipe/RecipeFixture.h"
#include "recipe/frmRecipe.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTableView>

using namespace qv;

namespace {

class RecipeWindowScreenshots : public test::RecipeTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        RecipeTest::SetUp();
        out_ = shots::shotFolder();
        ASSERT_FALSE(out_.isEmpty()) << "set QV_SCREENSHOTS";
    }
    void settle()
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 400) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    void save(QWidget* w, const QString& name)
    {
        settle();
        EXPECT_TRUE(w->grab().save(QDir(out_).filePath(name + QStringLiteral(".png"))));
        if (QScreen* s = QGuiApplication::primaryScreen())
            s->grabWindow(0).save(QDir(out_).filePath(name + QStringLiteral("-screen.png")));
    }
    QString out_;
};

TEST_P(RecipeWindowScreenshots, TwelveIngredients)
{
    const int system = GetParam();
    const SystemUnits units = unitsForMeasureSystem(system);
    defaultSettings.UnitMeasure = static_cast<int16_t>(system);
    defaultSettings.VolumeUnits = units.volume;
    const bool metric = isMetricSystem(system);
    const int16_t malt = units.malt;
    const int16_t hops = units.hops;

    frmRecipe* recipe = frmRecipe::instance();
    RecipeDocument& doc = currentRecipe();
    doc.initRecipeForm(QStringLiteral("Harvest Moon Bohemian Pilsner"));
    doc.setVolumes(metric ? 26.5 : 7.0, metric ? 19.0 : 5.0);
    doc.setMashType(3);
    const double w = metric ? 0.45 : 1.0;
    doc.AddIngredient(0, QStringLiteral("Floor-Malted Bohemian Pilsner Malt"), 9 * w, malt, 1.2, 1.037, 1.8, 1);
    doc.AddIngredient(0, QStringLiteral("Munich Malt"), 1.5 * w, malt, 1.3, 1.035, 9, 1);
    doc.AddIngredient(0, QStringLiteral("CaraPils"), 0.5 * w, malt, 1.5, 1.033, 1.5, 1);
    doc.AddIngredient(0, QStringLiteral("Crystal 40"), 0.25 * w, malt, 1.5, 1.034, 40, 1);
    doc.AddIngredient(0, QStringLiteral("Acidulated Malt"), 0.25 * w, malt, 1.8, 1.027, 1.7, 1);
    doc.AddIngredient(1, QStringLiteral("Saaz (Czech Whole Cones)"), metric ? 56 : 2, hops, 1.5, 3.5, 60, 0);
    doc.AddIngredient(1, QStringLiteral("Saaz (Czech Whole Cones)"), metric ? 28 : 1, hops, 1.5, 3.5, 30, 0);
    doc.AddIngredient(1, QStringLiteral("Hallertauer Mittelfrueh"), metric ? 28 : 1, hops, 1.6, 4.5, 5, 0);
    doc.AddIngredient(2, QStringLiteral("Irish Moss"), 1, 5, 0.25, 0, 15, 0);
    doc.AddIngredient(2, QStringLiteral("Calcium Chloride"), 1, 5, 0.1, 0, 0, 0);
    doc.AddIngredient(2, QStringLiteral("Yeast Nutrient"), 0.5, 5, 0.2, 0, 10, 0);
    doc.AddIngredient(3, QStringLiteral("Bohemian Lager Yeast"), 1, 0, 6.5, 0.75, 0, 0);
    doc.recompute();

    const QString name = metric ? QStringLiteral("recipe-12-metric") : QStringLiteral("recipe-12-us");
    recipe->show();
    save(recipe, name);
    recipe->grdIngredients->selectRow(2);
    recipe->grdIngredients_Click();
    recipe->showMaximized();
    save(recipe, name + QStringLiteral("-maximised"));
    recipe->grdIngredients->selectRow(8); // a hop
    recipe->grdIngredients_Click();
    save(recipe, name + QStringLiteral("-maximised-hop"));
    recipe->showNormal();
    // A window narrower than the wide layout: the frames in two rows, the
    // edit panel above the grid.
    recipe->resize(recipe->minimumWidth() + 120, recipe->minimumHeight() + 60);
    save(recipe, name + QStringLiteral("-narrow"));
    recipe->hide();
}

INSTANTIATE_TEST_SUITE_P(Systems, RecipeWindowScreenshots, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("US") : std::string("Metric");
                         });

} // namespace
