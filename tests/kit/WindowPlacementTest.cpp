// Window placement in a window's settings section, in twips.
#include "kit/UiForm.h"
#include "support/QvTest.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <QScreen>
#include <QWidget>
#include <memory>

namespace qv {
namespace {

class WindowPlacementTest : public test::QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        window = std::make_unique<QWidget>();
        window->setMinimumSize(50, 40);
        avail = QGuiApplication::primaryScreen()->availableGeometry();
    }
    void TearDown() override
    {
        window.reset();
        QvTest::TearDown();
    }
    void store(const QString& key, const QString& value) { settings.values.insert(QStringLiteral("Test/") + key, value); }
    void storeTwips(int left, int top, int width, int height)
    {
        store("MainLeft", QString::number(left));
        store("MainTop", QString::number(top));
        store("MainWidth", QString::number(width));
        store("MainHeight", QString::number(height));
    }
    QString stored(const QString& key) const { return settings.values.value(QStringLiteral("Test/") + key); }
    int tw(int pixels) const { return pixelsToTwips(pixels, window.get()); }
    bool onScreen() const { return avail.contains(window->frameGeometry()); }

    std::unique_ptr<QWidget> window;
    QRect avail;
    const QRect designed{1500, 1200, 6000, 4500}; // twips
};

TEST_F(WindowPlacementTest, TwipsFollowTheLogicalResolution)
{
    const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    EXPECT_EQ(twipsToPixels(1440, window.get()), qRound(dpi));
    EXPECT_EQ(pixelsToTwips(qRound(dpi), window.get()), 1440);
}

TEST_F(WindowPlacementTest, NormalPlacementRestoresAndSavesBackUnchanged)
{
    const QRect px(avail.x() + 20, avail.y() + 30, avail.width() / 2, avail.height() / 2);
    storeTwips(tw(px.x()), tw(px.y()), tw(px.width()), tw(px.height()));
    store("WindowState", "0");
    restoreWindowPlacement(window.get(), "Test", PlacementKeys::All, designed);
    window->show();
    EXPECT_EQ(window->pos(), px.topLeft());
    EXPECT_EQ(window->size(), px.size());

    const QStringList before = {stored("MainLeft"), stored("MainTop"), stored("MainWidth"), stored("MainHeight")};
    settings.values.clear();
    saveWindowPlacement(window.get(), "Test", PlacementKeys::All);
    EXPECT_EQ(settings.saveOrder, QStringList({"Test/WindowState", "Test/MainLeft", "Test/MainTop", "Test/MainWidth",
                                               "Test/MainHeight"}));
    EXPECT_EQ(stored("WindowState"), "0");
    EXPECT_EQ(QStringList({stored("MainLeft"), stored("MainTop"), stored("MainWidth"), stored("MainHeight")}), before);
}

TEST_F(WindowPlacementTest, NothingStoredGivesTheDesignedPlace)
{
    restoreWindowPlacement(window.get(), "Test", PlacementKeys::All, designed);
    EXPECT_EQ(window->pos(), QPoint(twipsToPixels(1500, window.get()), twipsToPixels(1200, window.get())));
    EXPECT_EQ(window->size(), QSize(twipsToPixels(6000, window.get()), twipsToPixels(4500, window.get())));
}

TEST_F(WindowPlacementTest, MaximizedStateComesFirstAndSavesOnlyTheState)
{
    storeTwips(tw(avail.x() + 10), tw(avail.y() + 10), tw(200), tw(150));
    store("WindowState", "2");
    restoreWindowPlacement(window.get(), "Test", PlacementKeys::All, designed);
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    window->show();

    settings.values.clear();
    saveWindowPlacement(window.get(), "Test", PlacementKeys::All);
    EXPECT_EQ(settings.saveOrder, QStringList({"Test/WindowState"}));
    EXPECT_EQ(stored("WindowState"), "2");
}

TEST_F(WindowPlacementTest, MinimizedWindowSavesNothing)
{
    window->move(avail.topLeft() + QPoint(40, 40));
    window->resize(300, 200);
    window->showMinimized();
    ASSERT_TRUE(window->isMinimized());
    saveWindowPlacement(window.get(), "Test", PlacementKeys::All);
    EXPECT_TRUE(settings.saveOrder.isEmpty());
}

TEST_F(WindowPlacementTest, StoredMinimizedStateRestoresMinimizedAtItsPlace)
{
    const QPoint at = avail.topLeft() + QPoint(30, 25);
    storeTwips(tw(at.x()), tw(at.y()), tw(240), tw(180));
    store("WindowState", "1");
    restoreWindowPlacement(window.get(), "Test", PlacementKeys::All, designed);
    EXPECT_TRUE(window->windowState() & Qt::WindowMinimized);
    EXPECT_EQ(window->pos(), at);
}

TEST_F(WindowPlacementTest, PlacementFromAWiderScreenIsBroughtBackOnScreen)
{
    struct Case {
        const char* what;
        QRect px;
    } cases[] = {
        {"right of the screen", QRect(avail.right() + avail.width(), avail.y() + 10, 300, 200)},
        {"half off the right edge", QRect(avail.right() - 120, avail.y() + 10, 400, 200)},
        {"above and left", QRect(avail.x() - 2000, avail.y() - 1500, 300, 200)},
        {"larger than the screen", QRect(avail.x() + avail.width() / 2, avail.y(), avail.width() * 2, avail.height() * 3)},
        // Saved on a larger screen, its middle on this one: the title bar
        // could be grabbed, yet the bottom of the window lay off the screen.
        {"taller than the screen", QRect(avail.x() + avail.width() / 3, avail.y(), avail.width() / 2, avail.height() * 5 / 4)},
        {"wider than the screen", QRect(avail.x(), avail.y() + 10, avail.width() * 6 / 5, avail.height() / 2)},
    };
    for (const Case& c : cases) {
        settings.values.clear();
        storeTwips(tw(c.px.x()), tw(c.px.y()), tw(c.px.width()), tw(c.px.height()));
        restoreWindowPlacement(window.get(), "Test", PlacementKeys::All, designed);
        EXPECT_TRUE(onScreen()) << c.what;
        // Wholly, with the frame the window manager will add.
        const QRect framed(window->pos(), window->size() + QSize(2 * kFrameSideAllowance,
                                                                 kTitleBarAllowance + kFrameSideAllowance));
        EXPECT_TRUE(avail.contains(framed)) << c.what << ": " << framed.x() << "," << framed.y() << " "
                                            << framed.width() << "x" << framed.height();
    }
    // A window that is on screen is left where it was put.
    settings.values.clear();
    const QRect inside(avail.x() + 5, avail.y() + 5, 200, 100);
    storeTwips(tw(inside.x()), tw(inside.y()), tw(inside.width()), tw(inside.height()));
    restoreWindowPlacement(window.get(), "Test", PlacementKeys::All, designed);
    EXPECT_EQ(window->geometry(), inside);
}

TEST_F(WindowPlacementTest, StoredValuesThatAreNoWholeNumberFallBackToTheDesignedPlace)
{
    const QPoint designedPos(twipsToPixels(1500, window.get()), twipsToPixels(1200, window.get()));
    const char* bad[] = {"left", "", "nan", "1e12", "-3000000000", "12,5"};
    for (const char* text : bad) {
        settings.values.clear();
        store("WindowState", text);
        store("MainLeft", text);
        store("MainTop", text);
        EXPECT_NO_FATAL_FAILURE(restoreWindowPlacement(window.get(), "Test", PlacementKeys::All, designed));
        EXPECT_EQ(window->pos(), designedPos) << text;
        EXPECT_FALSE(window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) << text;
    }
    // Large but valid 32-bit values are read as numbers (and then kept on screen).
    settings.values.clear();
    store("MainLeft", "2000000000");
    restoreWindowPlacement(window.get(), "Test", PlacementKeys::All, designed);
    EXPECT_TRUE(onScreen());
}

TEST_F(WindowPlacementTest, PartialKeySetsReadAndSaveTheirOwnKeys)
{
    const QPoint at = avail.topLeft() + QPoint(12, 14);
    storeTwips(tw(at.x()), tw(at.y()), tw(220), tw(160));
    store("WindowState", "2"); // not read by these kinds
    restoreWindowPlacement(window.get(), "Test", PlacementKeys::LeftTopOnly, designed);
    EXPECT_EQ(window->pos(), at);
    EXPECT_FALSE(window->isMaximized());
    settings.saveOrder.clear();
    saveWindowPlacement(window.get(), "Test", PlacementKeys::LeftTopOnly);
    EXPECT_TRUE(settings.saveOrder.isEmpty());

    saveWindowPlacement(window.get(), "Test", PlacementKeys::LeftTopState);
    EXPECT_EQ(settings.saveOrder, QStringList({"Test/WindowState", "Test/MainLeft", "Test/MainTop"}));

    settings.saveOrder.clear();
    restoreWindowPlacement(window.get(), "Test", PlacementKeys::SizesNoState, designed);
    EXPECT_EQ(window->size(), QSize(twipsToPixels(tw(220), window.get()), twipsToPixels(tw(160), window.get())));
    saveWindowPlacement(window.get(), "Test", PlacementKeys::SizesNoState);
    EXPECT_EQ(settings.saveOrder.size(), 5);
}

} // namespace
} // namespace qv

namespace qv {
namespace {

// A window with no stored place opens at a useful size: grown to what it needs
// and, where asked, centred; a stored place is kept as the user left it.
TEST_F(WindowPlacementTest, FirstOpeningGrowsToAUsefulSizeAndCentres)
{
    window->resize(100, 80);
    placeUsefullyWhenNew(window.get(), QStringLiteral("Test"), QSize(300, 250), true);
    EXPECT_GE(window->width(), 300);
    EXPECT_GE(window->height(), 250);
    EXPECT_LE(qAbs(window->frameGeometry().center().x() - avail.center().x()), 2);
    EXPECT_LE(qAbs(window->frameGeometry().center().y() - avail.center().y()), 2);

    // Never larger than the screen.
    placeUsefullyWhenNew(window.get(), QStringLiteral("Test"), QSize(avail.width() * 3, avail.height() * 3), true);
    EXPECT_TRUE(onScreen());

    storeTwips(1500, 1200, 1500, 1200);
    restoreWindowPlacement(window.get(), QStringLiteral("Test"), PlacementKeys::All, designed);
    const QRect before = window->geometry();
    placeUsefullyWhenNew(window.get(), QStringLiteral("Test"), QSize(600, 500), true);
    EXPECT_EQ(window->geometry(), before);
}

} // namespace
} // namespace qv

namespace qv {
namespace {

// The useful opening size keeps the designed proportions and stops at three
// quarters of the screen's width or four fifths of its height; a designed
// size the screen cannot better is kept.
TEST(UsefulOpeningSizeTest, GrowsInProportionToAShareOfTheScreen)
{
    const struct {
        QSize designed, screen, expected;
    } cases[] = {
        {{600, 400}, {1600, 1000}, {1200, 800}}, // the width's share comes first
        {{400, 500}, {1600, 1000}, {640, 800}},  // the height's share comes first
        {{685, 655}, {1024, 600}, {685, 655}},   // larger than the small screen's share: as designed
        {{1500, 900}, {1600, 1000}, {1500, 900}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(usefulOpeningSize(c.designed, c.screen), c.expected)
            << c.designed.width() << "x" << c.designed.height() << " on " << c.screen.width() << "x" << c.screen.height();
    }
}

// A window that shows a list opens at a useful size while its section stores
// no size; closed and opened again it comes back at the size the user gave it.
// A window without a list keeps its designed size.
TEST_F(WindowPlacementTest, AListWindowGrowsAtItsFirstOpeningAndKeepsTheUsersSizeLater)
{
    class ListWindow : public QWidget {
    public:
        ListWindow() : life(this, QStringLiteral("ListWindow"), QStringLiteral("Test"), PlacementKeys::All, false)
        {
            auto* layout = new QVBoxLayout(this);
            layout->addWidget(new QListWidget(this));
            resize(300, 200);
            life.restorePlacement(QRect(600, 600, pixelsToTwips(300, this), pixelsToTwips(200, this)));
        }
        void closeEvent(QCloseEvent* e) override { life.finishClose(e); }
        FormLife life;
    };
    {
        ListWindow first;
        first.show();
        QCoreApplication::processEvents();
        EXPECT_GT(first.width(), 300);
        EXPECT_GT(first.height(), 200);
        EXPECT_TRUE(avail.contains(first.geometry()));
        first.resize(350, 260);
        first.close();
    }
    ListWindow again;
    again.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(again.size(), QSize(350, 260));

    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(new QLineEdit(&form));
    form.resize(300, 120);
    openAtUsefulSize(&form);
    form.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(form.size(), QSize(300, 120));
}

// Once a window manager has framed a new window, the window goes wholly on
// the screen with the frame it really has: a title bar and borders larger than
// the allowances left a 1024x600 screen's recipe list 6 px below its edge.
TEST(ClientWhollyOnTest, MovesAsLittleAsNeededAndShrinksNoFurtherThanItsMinimum)
{
    const QRect screen(0, 0, 1024, 600);
    const QMargins frame(1, 28, 1, 12); // a title bar of 28 px and a bottom border of 12
    const struct {
        const char* name;
        QRect client;
        QSize minimum;
        QRect expected;
    } cases[] = {
        {"on the screen", QRect(48, 108, 321, 480), QSize(100, 100), QRect(48, 108, 321, 480)},
        {"6 px below", QRect(48, 114, 321, 480), QSize(100, 100), QRect(48, 108, 321, 480)},
        {"past the right", QRect(900, 100, 321, 300), QSize(100, 100), QRect(702, 100, 321, 300)},
        {"above and left", QRect(-20, 5, 300, 200), QSize(100, 100), QRect(1, 28, 300, 200)},
        {"taller than the screen", QRect(14, 28, 997, 566), QSize(500, 300), QRect(14, 28, 997, 560)},
        {"its minimum is kept", QRect(14, 28, 997, 566), QSize(500, 566), QRect(14, 28, 997, 566)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clientWhollyOn(c.client, frame, c.minimum, screen), c.expected);
    }
}

} // namespace
} // namespace qv
