// Every window of the program as a user meets it: shown, laid out at its
// smallest and at a large size, no control covering another, and a first
// opening that fits a small 1024x600 screen.
#include "EveryWindow.h"
#include "MainWindowFixture.h"
#include "inventory/InventoryModel.h"
#include "inventory/ShoppingList.h"
#include "support/LayoutCheck.h"
#include "support/WindowControls.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>
#include <QTreeView>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <functional>

using namespace qv;

namespace {

const QSize kLargeSize(1600, 1000);

using test::WindowCase;

// Lists hold what a brewer's lists hold: long names, every unit.
class WindowLayoutTest : public test::EveryWindowTest {
protected:
    void SetUp() override
    {
        EveryWindowTest::SetUp();
        inventory().appendItem(invMalt, {"Floor-Malted Bohemian Pilsner Malt", "   10.0", "Lbs", "  $1.20", "1.037",
                                         "   1.8", "Yes", "2024", "Weyermann"});
        inventory().appendItem(invHops, {"Hallertauer Mittelfrueh (Whole Cones)", "   1.26", "Oz", "  $1.25", "   4.5",
                                         "", "Noble", "0.", "0."});
        shoppingList().addItem(0, QStringLiteral("Floor-Malted Bohemian Pilsner Malt"), 12.5, true,
                               QStringLiteral("Kilograms"), 1.2);
        shoppingList().addItem(3, QStringLiteral("Bavarian Lager Yeast"), 2, true, QStringLiteral("Packages"), 6.5);
    }

    // Every window, the formulator with malts and the batch log with readings in them.
    std::vector<WindowCase> windows()
    {
        std::vector<WindowCase> all = EveryWindowTest::windows();
        for (WindowCase& c : all) {
            if (QLatin1String(c.name) == QLatin1String("frmAdvMaltFormulator")) {
                c.open = [] {
                    frmAdvMaltFormulator* f = frmAdvMaltFormulator::instance();
                    f->addMalt(QStringLiteral("Floor-Malted Bohemian Pilsner Malt"), QStringLiteral("8.0"), 0,
                               QStringLiteral("$1.20"), QStringLiteral("90"), QStringLiteral("1.8"),
                               QStringLiteral("1.037"), QStringLiteral("Yes"));
                    f->addMalt(QStringLiteral("Crystal 60"), QStringLiteral("0.9"), 0, QStringLiteral("$1.50"),
                               QStringLiteral("10"), QStringLiteral("60"), QStringLiteral("1.034"), QStringLiteral("Yes"));
                    return f;
                };
            }
            else if (QLatin1String(c.name) == QLatin1String("frmBatchLog")) {
                c.open = [] {
                    frmBatchLog* f = frmBatchLog::instance();
                    f->cmdToday_Click();
                    f->cmdToday_Click();
                    return f;
                };
            }
        }
        return all;
    }
};

void settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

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
        QList<QSize> sizes = {w->minimumSize().expandedTo(w->minimumSizeHint()).expandedTo(QSize(1, 1))};
        if (resizable(w)) sizes << kLargeSize.boundedTo(w->maximumSize());
        for (const QSize& size : sizes) {
            w->resize(size);
            settle();
            const QStringList hits = test::overlappingControls(w);
            EXPECT_TRUE(hits.isEmpty()) << c.name << " at " << w->width() << "x" << w->height() << ": "
                                        << hits.join(QStringLiteral("; ")).toStdString();
        }
        w->hide();
    }
}

// The windows that show a list, a grid, a tree, a text or a page: on a large
// screen their first opening takes a useful share of it.
const QStringList kWindowsWithRoomToUse = {
    "frmHelp",          "frmPreview",        "frmRecipeList",        "frmRecipe",          "frmComments",
    "frmRecReader",     "frmBeerStyles",     "frmEditCategories",    "frmStyleMatch",      "frmHopsUtilization",
    "frmMash",          "frmAdvMaltFormulator", "frmInventory",      "frmInventoryCmts",   "frmInvCheck",
    "frmShoppingLst",   "frmBatchLogCmts",   "dlgSelectFolder",   "dlgLinesNotRead",
};

// Windows whose lists have few enough columns to show them all on a large screen.
const QStringList kListsShownWhole = {"frmBeerStyles", "frmStyleMatch", "frmAdvMaltFormulator", "frmInvCheck",
                                      "frmShoppingLst", "frmBatchLog",   "frmBatchLogList"};

// Shows the window and checks that it lies wholly on its screen, a window
// manager's frame allowed for, with every control it enables in reach;
// gives the screen's room.
QRect showWhollyOnScreen(const char* name, QWidget* w)
{
    w->show();
    settle();
    const QRect avail = w->screen()->availableGeometry();
    const QRect framed(w->frameGeometry().topLeft(),
                       w->size() + QSize(2 * kFrameSideAllowance, kTitleBarAllowance + kFrameSideAllowance));
    EXPECT_TRUE(avail.contains(framed)) << name << " opens at " << framed.x() << "," << framed.y() << " " << framed.width()
                                        << "x" << framed.height() << " (frame included) on a " << avail.width() << "x"
                                        << avail.height() << " screen";
    const QStringList off = test::unreachableControls(w, avail);
    EXPECT_TRUE(off.isEmpty()) << name << " leaves off the screen: " << off.join(QStringLiteral("; ")).toStdString();
    return avail;
}

// The screen of an inner run (see ScreenSizeTest), empty in the outer run.
QSize innerRunScreen()
{
    const QStringList wh = qEnvironmentVariable("QV_SCREEN_RUN").split(QLatin1Char('x'));
    return wh.size() == 2 ? QSize(wh[0].toInt(), wh[1].toInt()) : QSize();
}

// With nothing stored about its place, each window opens wholly on the
// screen, a window manager's frame allowed for; on a large screen a window
// with room to use spans most of its width or height. Run on a 1024x600 and a
// 1600x1000 screen by the cases below.
TEST_F(WindowLayoutTest, FirstOpeningLiesWhollyOnTheScreenAndServesIt)
{
    const QSize screen = innerRunScreen();
    if (screen.isEmpty()) GTEST_SKIP() << "run on the screens below";
    for (const WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        const QRect avail = showWhollyOnScreen(c.name, w);
        if (screen.width() >= 1600 && kWindowsWithRoomToUse.contains(QLatin1String(c.name))) {
            EXPECT_TRUE(w->width() >= avail.width() * 7 / 10 || w->height() >= avail.height() * 3 / 4)
                << c.name << " opens at only " << w->width() << "x" << w->height() << " on a " << avail.width() << "x"
                << avail.height() << " screen";
        }
        w->hide();
    }
}

// Each window opened at the place and size it was last closed at on a larger
// 1600x1000 screen (its middle, and its lower right), on this screen: it is
// brought wholly onto it, and every control it enables can be reached, by
// scrolling where the window scrolls.
TEST_F(WindowLayoutTest, WindowsSavedOnALargerScreenOpenWhollyOnThisOne)
{
    if (innerRunScreen().isEmpty()) GTEST_SKIP() << "run on the screens below";
    const struct {
        const char* where;
        QRect saved; // pixels on the larger screen
    } places[] = {
        {"middle", QRect(700, 300, 880, 680)},
        {"lower right", QRect(1200, 800, 400, 300)},
    };
    for (const auto& place : places) {
        SCOPED_TRACE(place.where);
        test::unloadAllWindows();
        QApplication::processEvents();
        // In the settings' own form: twips.
        settings.everySection = {{"WindowState", "0"},
                                 {"MainLeft", QString::number(pixelsToTwips(place.saved.x()))},
                                 {"MainTop", QString::number(pixelsToTwips(place.saved.y()))},
                                 {"MainWidth", QString::number(pixelsToTwips(place.saved.width()))},
                                 {"MainHeight", QString::number(pixelsToTwips(place.saved.height()))}};
        for (const WindowCase& c : windows()) {
            SCOPED_TRACE(c.name);
            QWidget* w = c.open();
            ASSERT_NE(w, nullptr);
            showWhollyOnScreen(c.name, w);
            w->hide();
        }
    }
    settings.everySection.clear();
}

// The texts of a list's header and first rows that its columns cut, as
// "column: text" entries. A cell's text has the style's margin on each side.
QStringList cutColumnTexts(QAbstractItemView* view, QHeaderView* header)
{
    QStringList cut;
    QAbstractItemModel* model = view->model();
    if (!model || model->columnCount() < 2) return cut;
    auto* tree = qobject_cast<QTreeView*>(view);
    QStyle* style = view->style();
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const int headerMargin = 2 * style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (header->isSectionHidden(c) || header->sectionResizeMode(c) == QHeaderView::Stretch ||
            (c == model->columnCount() - 1 && header->stretchLastSection()))
            continue;
        const int width = header->sectionSize(c) - (tree && c == 0 && tree->rootIsDecorated() ? tree->indentation() : 0);
        if (!header->isHidden()) {
            const QString text = model->headerData(c, Qt::Horizontal).toString();
            // With a row selected a highlighting header draws its captions bold.
            QFont headerFont = header->font();
            if (header->highlightSections()) headerFont.setBold(true);
            if (QFontMetrics(headerFont).horizontalAdvance(text) + headerMargin > width)
                cut << QStringLiteral("header %1: %2 (%3 px)").arg(c).arg(text).arg(width);
        }
        for (int r = 0; r < std::min(model->rowCount(), 20); ++r) {
            const QModelIndex at = model->index(r, c);
            const QString text = at.data(Qt::DisplayRole).toString();
            const QVariant fontData = at.data(Qt::FontRole);
            const QFont font = fontData.isValid() ? fontData.value<QFont>() : view->font();
            if (QFontMetrics(font).horizontalAdvance(text) + cellMargin > width)
                cut << QStringLiteral("row %1 column %2: %3 (%4 px)").arg(r).arg(c).arg(text).arg(width);
        }
    }
    return cut;
}

// Every list and grid shows its headers and the texts of its first rows whole
// at its window's first opening.
TEST_F(WindowLayoutTest, ColumnsShowTheirHeadersAndFirstRows)
{
    if (innerRunScreen().isEmpty()) GTEST_SKIP() << "run on the screens below";
    for (const WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        w->show();
        settle();
        for (QAbstractItemView* view : w->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || view->window() != w) continue;
            QHeaderView* header = nullptr;
            if (auto* table = qobject_cast<QTableView*>(view)) header = table->horizontalHeader();
            if (auto* tree = qobject_cast<QTreeView*>(view)) header = tree->header();
            if (!header) continue;
            QStringList cut = cutColumnTexts(view, header);
            // On a large screen the columns of a short list lie within it, none
            // behind its right edge (a wide list such as the inventory scrolls).
            if (innerRunScreen().width() >= 1600 && kListsShownWhole.contains(QLatin1String(c.name)) && view->model() &&
                view->model()->columnCount() > 1) {
                const int last = header->logicalIndex(view->model()->columnCount() - 1);
                const int right = header->sectionViewportPosition(last) + header->sectionSize(last);
                if (right > view->viewport()->width())
                    cut << QStringLiteral("columns end at %1 px in a list %2 px wide (window %3x%4)")
                               .arg(right)
                               .arg(view->viewport()->width())
                               .arg(w->width())
                               .arg(w->height());
            }
            EXPECT_TRUE(cut.isEmpty()) << c.name << "." << view->objectName().toStdString() << " cuts "
                                       << cut.join(QStringLiteral("; ")).toStdString();
        }
        w->hide();
    }
}

// The rows of a grid that lie wholly in its view.
int wholeRowsShown(const QTableView* grid)
{
    const QRect view = grid->viewport()->rect();
    int shown = 0;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        if (!grid->isRowHidden(r) && view.contains(grid->visualRect(grid->model()->index(r, 1)))) ++shown;
    return shown;
}

// A brewer's recipe of twelve ingredients (seventeen grid rows with the
// section and total rows) in the recipe window at its largest: maximised, and
// at the size a maximised window keeps under a window manager's title bar.
// The form itself never scrolls; the grid shows at least ten rows on a small
// screen and the whole recipe on a large one.
TEST_F(WindowLayoutTest, RecipeGridShowsARecipesRowsWhenMaximised)
{
    const QSize screen = innerRunScreen();
    if (screen.isEmpty()) GTEST_SKIP() << "run on the screens below";
    frmRecipe* w = frmRecipe::instance();
    RecipeDocument& recipe = currentRecipe();
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(recipe.AddIngredient(static_cast<int16_t>(i % 4),
                                         QStringLiteral("Floor-Malted Bohemian Pilsner Malt %1").arg(i), 1.5, 0, 1.2,
                                         1.037, 3, 1));
    recipe.recompute();
    w->show();
    settle();
    const QRect avail = w->screen()->availableGeometry();
    auto* form = qobject_cast<QScrollArea*>(w->centralWidget());
    ASSERT_NE(form, nullptr);
    const int wanted = screen.height() >= 1000 ? w->grdIngredients->model()->rowCount() : 10;
    for (const bool maximised : {true, false}) {
        if (maximised) {
            w->showMaximized();
        } else {
            w->showNormal();
            w->resize(avail.width(), avail.height() - kTitleBarAllowance);
        }
        settle();
        w->grdIngredients->scrollToTop();
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(w->width()).arg(w->height()).toStdString());
        EXPECT_EQ(form->verticalScrollBar()->maximum(), 0) << "the form scrolls up and down";
        EXPECT_EQ(form->horizontalScrollBar()->maximum(), 0) << "the form scrolls sideways";
        EXPECT_GE(wholeRowsShown(w->grdIngredients), wanted);
        EXPECT_TRUE(test::overlappingControls(w).isEmpty()) << test::overlappingControls(w).join(QStringLiteral("; ")).toStdString();
    }
    w->showNormal();
    w->hide();
}

// A cost as long as the cost box takes (nine characters typed, a cost below a
// cent), and one worked out for grams, on a US and a Swiss desktop: the recipe
// window keeps its place, size and layout, nothing of it scrolls out of
// reach, and the cost box shows the whole cost.
TEST_F(WindowLayoutTest, TheLongestCostLeavesTheRecipeWindowAsItWas)
{
    if (innerRunScreen().isEmpty()) GTEST_SKIP() << "run on the screens below";
    for (const char* desktop : {"en_US", "de_CH"}) {
        SCOPED_TRACE(desktop);
        test::unloadAllWindows();
        QApplication::processEvents();
        test::useRegional(desktop);
        frmRecipe* w = recipe();
        w->show();
        QApplication::setActiveWindow(w);
        settle();
        const QRect avail = w->screen()->availableGeometry();
        auto* form = qobject_cast<QScrollArea*>(w->centralWidget());
        ASSERT_NE(form, nullptr);
        const QRect place = w->geometry();
        const QSize least = w->minimumSize();
        currentRecipe().grid().setRow(1); // the malt, as a click on it
        w->grdIngredients_Click();
        settle();
        const auto keepsItsShape = [&](const char* what) {
            SCOPED_TRACE(what);
            settle();
            EXPECT_EQ(w->geometry(), place);
            EXPECT_EQ(w->minimumSize(), least);
            EXPECT_EQ(form->horizontalScrollBar()->maximum(), 0) << "the form scrolls sideways";
            const QStringList off = test::unreachableControls(w, avail);
            EXPECT_TRUE(off.isEmpty()) << off.join(QStringLiteral("; ")).toStdString();
            const QString cost = w->txtCost->text();
            EXPECT_LE(w->txtCost->fontMetrics().horizontalAdvance(cost) + 8, w->txtCost->width())
                << cost.toStdString() << " is cut";
        };
        // $0.98 a pound worked out for grams: 0.00216.
        w->cboUnits->setCurrentIndex(0);
        test::typeAndLeave(w->txtCost, QStringLiteral("0.98"));
        w->cboUnits->setCurrentIndex(3);
        EXPECT_TRUE(w->txtCost->text().contains(QStringLiteral("00216"))) << w->txtCost->text().toStdString();
        keepsItsShape("a cost worked out for grams");
        test::typeAndLeave(w->txtCost, QStringLiteral("0.0000035"));
        EXPECT_EQ(w->txtCost->text(), shownUnitCost(0.0000035));
        keepsItsShape("the longest cost typed");
        EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join(QStringLiteral("; ")).toStdString();
    }
}

// The same openings on a small 1024x600 and a large 1600x1000 screen: this
// executable again, its offscreen screen set to that size.
class ScreenSizeTest : public ::testing::TestWithParam<QSize> {};

TEST_P(ScreenSizeTest, EveryWindowOpensWhollyOnTheScreenAndServesIt)
{
    if (!innerRunScreen().isEmpty()) GTEST_SKIP() << "inner run";
    // Measured against a screen's size, a window laid out in a font other
    // than the tests' own could not tell a fault from the font.
    const QFont font = QApplication::font();
    if (QFontInfo(font).family() != font.family())
        GTEST_SKIP() << "windows are measured in " << font.family().toStdString()
                     << ", which this machine lacks (fonts-dejavu-core); it would lay them out in "
                     << QFontInfo(font).family().toStdString();
    const QSize size = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, "height": %2,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                .arg(size.width())
                .arg(size.height())
                .toUtf8());
    f.close();
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("QV_SCREEN_RUN"), QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=WindowLayoutTest.FirstOpeningLiesWhollyOnTheScreenAndServesIt:"
                              "WindowLayoutTest.WindowsSavedOnALargerScreenOpenWhollyOnThisOne:"
                              "WindowLayoutTest.ColumnsShowTheirHeadersAndFirstRows:"
                              "WindowLayoutTest.RecipeGridShowsARecipesRowsWhenMaximised:"
                              "WindowLayoutTest.TheLongestCostLeavesTheRecipeWindowAsItWas:"
                              "MainWindowPlacementTest.*:ScreenIsTheOneAskedFor.*")});
    ASSERT_TRUE(run.waitForFinished(180000));
    const QByteArray out = run.readAll();
    EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 7 tests")) << out.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenSizeTest, ::testing::Values(QSize(1024, 600), QSize(1600, 1000)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString();
                         });

// Inside an inner run: the screen really is the one asked for.
TEST(ScreenIsTheOneAskedFor, Check)
{
    const QSize screen = innerRunScreen();
    if (screen.isEmpty()) GTEST_SKIP() << "outer run";
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(QPoint(0, 0), screen));
}

using MainWindowPlacementTest = test::MainWindowTest;

// On a first start the main window opens wholly on the screen.
TEST_F(MainWindowPlacementTest, MainWindowOpensWhollyOnTheScreen)
{
    start();
    const QRect screen = m->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(m->frameGeometry()))
        << "window " << m->frameGeometry().x() << "," << m->frameGeometry().y() << " " << m->frameGeometry().width()
        << "x" << m->frameGeometry().height() << " on " << screen.width() << "x" << screen.height();
}

} // namespace

