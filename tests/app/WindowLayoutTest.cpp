// Every window of the program as a user meets it: shown, laid out at its
// smallest and at a large size, no control covering another, and a first
// opening that fits a small 1024x600 screen.
#include "MainWindowFixture.h"
#include "app/dlgSelectFolder.h"
#include "app/frmAbout.h"
#include "app/frmFind.h"
#include "app/frmHelp.h"
#include "app/frmMain.h"
#include "app/frmPreview.h"
#include "app/frmSplash.h"
#include "batchlog/BatchLog.h"
#include "batchlog/frmBatchLog.h"
#include "batchlog/frmBatchLogCmts.h"
#include "batchlog/frmBatchLogList.h"
#include "calculators/HopsUtilization.h"
#include "calculators/frmAdvMaltFormulator.h"
#include "calculators/frmHopsUtilization.h"
#include "calculators/frmMash.h"
#include "calculators/frmStarter.h"
#include "calculators/frmWaterMgmt.h"
#include "calculators/frmWaterTreatment.h"
#include "inventory/InventoryFixture.h"
#include "inventory/dlgAddToShopLst.h"
#include "inventory/dlgInvChange.h"
#include "inventory/dlgInvReport.h"
#include "inventory/frmInvCheck.h"
#include "inventory/frmInventory.h"
#include "inventory/frmInventoryCmts.h"
#include "inventory/frmShoppingLst.h"
#include "library/dlgNewRecipe.h"
#include "library/dlgScale.h"
#include "library/frmComments.h"
#include "library/frmFermentation.h"
#include "library/frmGenHTML.h"
#include "library/frmRecReader.h"
#include "library/frmRecipeList.h"
#include "library/frmUnitMashData.h"
#include "preferences/frmProperties.h"
#include "recipe/RecipeFixture.h"
#include "recipe/frmRecipe.h"
#include "styles/StyleFixture.h"
#include "styles/dlgBeerStyleStats.h"
#include "styles/dlgFilterBeerStyles.h"
#include "styles/dlgStyleSource.h"
#include "styles/frmBeerStyles.h"
#include "styles/frmEditBeerStyle.h"
#include "styles/frmEditCategories.h"
#include "styles/frmStyleMatch.h"
#include "support/LayoutCheck.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QScreen>
#include <functional>

using namespace qv;

namespace {

// Upper test size; a window with a smaller maximum is tested at that maximum instead.
const QSize kLargeSize(1600, 1000);

// One window to test: the name goes into failure messages, and open makes or fetches the window
// only when the loop reaches it. The tests hide the windows but do not delete them; TearDown
// unloads them.
struct WindowCase {
    const char* name;
    std::function<QWidget*()> open;
};

// A recipe in memory, the inventory lists and the style database loaded, the
// batch log state fresh: what the windows read when they open.
class WindowLayoutTest : public test::StyleTest {
protected:
    // The base set-up comes first, and the inventory is reset before its tables are set up, so the
    // windows start from the same data in each test.
    void SetUp() override
    {
        StyleTest::SetUp();
        test::loadFirstStartPreferences();
        clearStyleFilter();
        currentRecipe().grid().reset();
        resetInventoryForTests();
        initInventoryTables();
        loadSettings();
        resetBatchLogState();
        LoadHopsUtilization();
        loadSmallDatabase();
        // Gives the recipe a name, volume unit and boil time, so windows that read the current
        // recipe have a filled record.
        currentRecipe().changeRecord([&](RecipeRecord& r) {
            r.recipeId = 4;
            r.recipeName = QStringLiteral("Stout");
            r.recipeVolumeUnits = 1;
            r.boilTime = 60;
        });
    }
    void TearDown() override
    {
        // Windows go before the data they show is reset, and the base class is taken down last,
        // the reverse of SetUp.
        test::unloadAllWindows();
        // Undoes the folder set by the frmHelp case, which would otherwise still apply in later
        // tests of this process.
        frmHelp::setCollectionFolder(QString());
        resetInventoryForTests();
        resetBatchLogState();
        StyleTest::TearDown();
    }

    // Returns the shared recipe window and fills the recipe on the first call only. Nine of the
    // cases in windows() come through here, so without the flag the ingredients would be added
    // again for each of them.
    frmRecipe* recipe()
    {
        frmRecipe* r = frmRecipe::instance();
        if (!recipeFilled_) {
            recipeFilled_ = true;
            currentRecipe().initRecipeForm(QStringLiteral("Stout"));
            // A malt, a hop and a yeast, so the recipe's lists have rows when the windows are laid
            // out.
            currentRecipe().AddIngredient(0, QStringLiteral("Pale Malt"), 9, 0, 1.2, 1.037, 3, -1);
            currentRecipe().AddIngredient(1, QStringLiteral("Cascade"), 1, 1, 1.5, 5.5, 60, 0);
            currentRecipe().AddIngredient(3, QStringLiteral("Ale Yeast"), 1, 0, 4, 0.75, 0, 0);
        }
        return r;
    }

    // A new window has to be added here by hand to be covered by the layout tests. Cases that need
    // an owner fetch it themselves, such as frmBatchLogCmts with frmBatchLog::instance(). Several
    // lambdas hold this, so the list must not outlive the fixture.
    std::vector<WindowCase> windows()
    {
        return {
            {"frmMain", [] { return new frmMain(); }},
            {"frmSplash", [] { return new frmSplash(); }},
            {"frmAbout", [] { return new frmAbout(); }},
            {"frmHelp",
             [this] {
                 // Set before the window is fetched, so that it opens with the test's own folder.
                 frmHelp::setCollectionFolder(path(QStringLiteral("helpcache")));
                 return FormInstance<frmHelp>::get();
             }},
            {"frmFind", [] { return frmFind::instance(); }},
            {"frmPreview", [] { return frmPreview::instance(); }},
            {"frmProperties", [] { return new frmProperties(); }},
            {"dlgSelectFolder", [this] { return new dlgSelectFolder({0, QStringLiteral("Choose a folder"), programDir()}); }},
            {"frmRecipeList", [] { return frmRecipeList::instance(); }},
            {"frmRecipe", [this] { return recipe(); }},
            {"frmFermentation", [] { return frmFermentation::instance(); }},
            {"frmComments", [] { return frmComments::instance(); }},
            {"frmUnitMashData", [this] { return new frmUnitMashData(recipe()); }},
            {"frmRecReader", [this] { return new frmRecReader(recipe()); }},
            {"frmGenHTML", [] { return new frmGenHTML(RecipeData{}, frmRecipeList::instance()); }},
            {"dlgScale", [this] { return new dlgScale(recipe()); }},
            {"dlgNewRecipe", [] { return dlgNewRecipe::instance(); }},
            {"frmBeerStyles", [] { return frmBeerStyles::instance(); }},
            {"frmEditBeerStyle", [] { return new frmEditBeerStyle(1); }},
            {"frmEditCategories", [] { return new frmEditCategories(); }},
            {"dlgStyleSource", [] { return new dlgStyleSource(frmBeerStyles::instance()); }},
            {"dlgFilterBeerStyles", [] { return new dlgFilterBeerStyles(); }},
            {"dlgBeerStyleStats", [] { return new dlgBeerStyleStats(); }},
            {"frmStyleMatch", [] { return new frmStyleMatch({1.050, 1.010, 30, 4, 5}, QString(), nullptr); }},
            {"frmHopsUtilization", [this] { return frmHopsUtilization::instance(recipe()); }},
            {"frmWaterTreatment", [this] { return new frmWaterTreatment(recipe()); }},
            {"frmWaterMgmt", [this] { return new frmWaterMgmt(recipe(), currentRecipe().waterMgmtInputs()); }},
            {"frmMash", [this] { return new frmMash(recipe()); }},
            {"frmStarter", [this] { return new frmStarter(recipe()); }},
            {"frmAdvMaltFormulator", [] { return frmAdvMaltFormulator::instance(); }},
            {"frmInventory", [] { return frmInventory::instance(); }},
            {"dlgInvChange", [] { return new dlgInvChange(); }},
            {"dlgInvReport", [] { return new dlgInvReport(); }},
            {"frmInventoryCmts", [] { return new frmInventoryCmts(); }},
            {"frmInvCheck", [] { return frmInvCheck::instance(); }},
            {"frmShoppingLst", [] { return frmShoppingLst::instance(); }},
            {"dlgAddToShopLst", [] { return new dlgAddToShopLst(); }},
            {"frmBatchLog", [] { return frmBatchLog::instance(); }},
            {"frmBatchLogList", [] { return frmBatchLogList::instance(); }},
            {"frmBatchLogCmts", [] { return new frmBatchLogCmts(frmBatchLog::instance()); }},
        };
    }

    // Belongs to the fixture object, which is new for each test, so each test fills its recipe
    // once.
    bool recipeFilled_ = false;
};

// Handling one event can post others, such as a layout request after a resize. Three passes let
// these follow-ups run without waiting for the queue to stay empty.
void settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

// A window has a fixed size when its minimum equals its maximum, or when it carries the fixed-size
// dialog flag. One fixed at 400x300 is therefore checked at its smallest size only.
bool resizable(const QWidget* w)
{
    return w->minimumSize() != w->maximumSize() && !(w->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
}

TEST_F(WindowLayoutTest, NoControlCoversAnotherAtTheSmallestOrALargeSize)
{
    for (const WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        w->show();
        settle();
        // Takes the larger width and height of the three: a minimum of 300x0 with a hint of
        // 280x200 gives 300x200. The 1x1 covers a window without a layout, whose hint is invalid
        // (-1x-1).
        QList<QSize> sizes = {w->minimumSize().expandedTo(w->minimumSizeHint()).expandedTo(QSize(1, 1))};
        // A maximum of 1200x2000 gives 1200x1000, since width and height are limited separately.
        if (resizable(w)) sizes << kLargeSize.boundedTo(w->maximumSize());
        for (const QSize& size : sizes) {
            w->resize(size);
            settle();
            const QStringList hits = test::overlappingControls(w);
            // Reports the size the window really took, which may differ from the one asked for.
            // The loop goes on after a failure, so one run names each window with overlaps.
            EXPECT_TRUE(hits.isEmpty()) << c.name << " at " << w->width() << "x" << w->height() << ": "
                                        << hits.join(QStringLiteral("; ")).toStdString();
        }
        // Hidden rather than closed, because closing runs the window's own close code;
        // frmEditCategories, for one, would write the style files.
        w->hide();
    }
}

// With nothing stored about its place, each window opens wholly on the
// screen, a window manager's frame allowed for. Run on a 1024x600 screen by
// the case below.
TEST_F(WindowLayoutTest, FirstOpeningLiesWhollyOnTheScreen)
{
    // Skipped in an ordinary run, where the screen size depends on the machine.
    if (!qEnvironmentVariableIsSet("QV_SMALL_SCREEN_RUN")) GTEST_SKIP() << "run on the small screen below";
    for (const WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        w->show();
        settle();
        const QRect avail = w->screen()->availableGeometry();
        // Adds the frame by allowance instead of trusting the platform to report one: a side on
        // the left and right, the title bar above and one side's width below. An 800x500 window
        // thus needs 800 plus two side allowances in width.
        const QRect framed(w->frameGeometry().topLeft(),
                           w->size() + QSize(2 * kFrameSideAllowance, kTitleBarAllowance + kFrameSideAllowance));
        EXPECT_TRUE(avail.contains(framed))
            << c.name << " opens at " << framed.x() << "," << framed.y() << " " << framed.width() << "x"
            << framed.height() << " (frame included) on a " << avail.width() << "x" << avail.height() << " screen";
        w->hide();
    }
}

// The same opening on a small 1024x600 screen: this executable again, its
// offscreen screen set to that size.
TEST(SmallScreenTest, EveryWindowOpensWhollyOnA1024x600Screen)
{
    // The filter passed below already leaves this test out of the inner run; the check also stops
    // the program from starting itself again if the variable is set some other way.
    if (qEnvironmentVariableIsSet("QV_SMALL_SCREEN_RUN")) GTEST_SKIP() << "inner run";
    // Must live until the inner run has ended, because its destructor removes the folder with the
    // screen file.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Logical and base DPI are both 96 and the pixel ratio is 1, so nothing is scaled and the
    // screen measures 1024x600 in Qt's units too.
    f.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1024, "height": 600,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    // Closed before the start, so the inner run reads the complete file.
    f.close();
    QProcess run;
    // Starts from this process's environment, so the inner run keeps library paths and other
    // settings and differs only in the two variables added.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("QV_SMALL_SCREEN_RUN"), QStringLiteral("1"));
    run.setProcessEnvironment(env);
    // Error output joins the normal output, so the failure messages below show both.
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=WindowLayoutTest.FirstOpeningLiesWhollyOnTheScreen:"
                              "MainWindowPlacementTest.*:SmallScreenTest.ScreenIsSmall")});
    // Waits up to two minutes; it also fails when the program could not be started.
    ASSERT_TRUE(run.waitForFinished(120000));
    const QByteArray out = run.readAll();
    EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
    // A zero exit code is not enough, since skipped or unmatched tests give one as well. The
    // filter selects three tests, one from each pattern, and skipped ones do not count as passed.
    // A test added to MainWindowPlacementTest raises the number, and the text here must follow.
    EXPECT_TRUE(out.contains("[  PASSED  ] 3 tests")) << out.toStdString();
}

// Inside the inner run: the screen really is the small one.
TEST(SmallScreenTest, ScreenIsSmall)
{
    if (!qEnvironmentVariableIsSet("QV_SMALL_SCREEN_RUN")) GTEST_SKIP() << "outer run";
    // If the screen file were not applied, the other two tests could pass on a larger screen. This
    // comparison, origin included, makes the inner run fail instead.
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 600));
}

using MainWindowPlacementTest = test::MainWindowTest;

// On a first start the main window opens wholly on the screen.
TEST_F(MainWindowPlacementTest, MainWindowOpensWhollyOnTheScreen)
{
    // Has no check of the environment variable, so it runs on the ordinary screen and again in the
    // small-screen run. start() must come before m is used.
    start();
    const QRect screen = m->screen()->availableGeometry();
    // Uses the frame as reported, with no allowance added, unlike the check for the other windows.
    EXPECT_TRUE(screen.contains(m->frameGeometry()))
        << "window " << m->frameGeometry().x() << "," << m->frameGeometry().y() << " " << m->frameGeometry().width()
        << "x" << m->frameGeometry().height() << " on " << screen.width() << "x" << screen.height();
}

} // namespace
