// Every window of the program as a user meets it: shown, laid out at its
// smallest and at a large size, no control covering another, and a first
// opening that fits a small 1024x600 screen.
#include "EveryWindow.h"
#include "MainWindowFixture.h"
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

const QSize kLargeSize(1600, 1000);

using test::WindowCase;

class WindowLayoutTest : public test::EveryWindowTest {};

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

// With nothing stored about its place, each window opens wholly on the
// screen, a window manager's frame allowed for. Run on a 1024x600 screen by
// the case below.
TEST_F(WindowLayoutTest, FirstOpeningLiesWhollyOnTheScreen)
{
    if (!qEnvironmentVariableIsSet("QV_SMALL_SCREEN_RUN")) GTEST_SKIP() << "run on the small screen below";
    for (const WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        w->show();
        settle();
        const QRect avail = w->screen()->availableGeometry();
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
    if (qEnvironmentVariableIsSet("QV_SMALL_SCREEN_RUN")) GTEST_SKIP() << "inner run";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"screens": [{"name": "small", "x": 0, "y": 0, "width": 1024, "height": 600,
                "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QStringLiteral("QV_SMALL_SCREEN_RUN"), QStringLiteral("1"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=WindowLayoutTest.FirstOpeningLiesWhollyOnTheScreen:"
                              "MainWindowPlacementTest.*:SmallScreenTest.ScreenIsSmall")});
    ASSERT_TRUE(run.waitForFinished(120000));
    const QByteArray out = run.readAll();
    EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 3 tests")) << out.toStdString();
}

// Inside the inner run: the screen really is the small one.
TEST(SmallScreenTest, ScreenIsSmall)
{
    if (!qEnvironmentVariableIsSet("QV_SMALL_SCREEN_RUN")) GTEST_SKIP() << "outer run";
    EXPECT_EQ(QGuiApplication::primaryScreen()->geometry(), QRect(0, 0, 1024, 600));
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
