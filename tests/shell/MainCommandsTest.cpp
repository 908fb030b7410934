#include "MainWindowFixture.h"
#include "preferences/UiLabelProgram.h"
#include "services/QtDrawTarget.h"
#include "services/dlgSelectFolder.h"
#include "shell/frmAbout.h"
#include "common/AppState.h"
#include "preferences/Preferences.h"
#include "preferences/frmProperties.h"
#include "styles/frmBeerStyles.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <functional>

using namespace qv;
using namespace qv::test;

namespace {

// Adds to the main-window fixture what the command tests share: reading a menu back as text,
// working inside a modal window and forcing a layout. A test calls `start()` itself, so it can
// store settings first, and tests of the label program alone run without a window.
class MainCommandsTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        // The PDF target is set through a free function and not held in the fixture, so it is
        // reset after each test, including those that never set it.
        setPrintToPdf(QString());
        MainWindowTest::TearDown();
    }
    // Returns the item texts in menu order with "-" for a separator, so one list comparison covers
    // wording, order and grouping. It also checks each item's shortcuts on the way, so a wrong key
    // fails here even when the texts match.
    static QStringList itemTexts(QMenu* menu)
    {
        QStringList out;
        for (QAction* a : menu->actions()) {
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
            // Only Exit and Print carry a key: the platform's standard one.
            const QList<QKeySequence> standard = a->text() == QLatin1String("E&xit")
                                                     ? QKeySequence::keyBindings(QKeySequence::Quit)
                                                 : a->text() == QLatin1String("&Print...")
                                                     ? QKeySequence::keyBindings(QKeySequence::Print)
                                                     : QList<QKeySequence>();
            // The whole list of bindings is compared, not just the first. Where the platform has
            // no standard key for the command, the expected list is empty and the item must carry
            // none.
            EXPECT_EQ(a->shortcuts(), standard) << a->text().toStdString();
        }
        return out;
    }
    // Runs `command`, which opens a modal window; `inside` sees that window and closes it.
    static void withModal(const std::function<void()>& command, const std::function<void(QWidget*)>& inside)
    {
        bool seen = false;
        // Has to be queued before the command runs: a modal command does not return until its
        // window closes, so the timer fires from that window's own event loop. `inside` must
        // therefore close the window, or `command()` never comes back.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            seen = modal != nullptr;
            inside(modal);
        });
        command();
        // Can be read only now, when the command has returned; it stays false if no modal window
        // was active at the time the timer fired.
        EXPECT_TRUE(seen) << "no modal window was shown";
    }
    // Lays the shown window out as it would be on screen.
    void layOut()
    {
        m->show();
        // Pending layout requests of all widgets are delivered first, so that heights read after
        // this call come from the finished layout.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
};

TEST_F(MainCommandsTest, MenusAndToolBarAsTheUserFindsThem)
{
    start();
    const QList<QAction*> menus = m->menuBar()->actions();
    // Fatal, because the lines below index the list up to 2.
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(menus[1]->text(), QStringLiteral("&View"));
    EXPECT_EQ(menus[2]->text(), QStringLiteral("&Help"));
    EXPECT_EQ(itemTexts(m->mnuFile),
              (QStringList{QStringLiteral("&Backup All Databases"), QStringLiteral("&Restore All Databases"), QStringLiteral("-"),
                           QStringLiteral("Propert&ies"), QStringLiteral("-"), QStringLiteral("Page Set&up..."),
                           QStringLiteral("&Print..."), QStringLiteral("-"), QStringLiteral("E&xit")}));
    EXPECT_EQ(itemTexts(m->mnuView),
              (QStringList{QStringLiteral("&Toolbar"), QStringLiteral("Status &Bar"), QStringLiteral("-"),
                           QStringLiteral("&Recipe List"), QStringLiteral("&Inventory"), QStringLiteral("Beer St&yles"),
                           QStringLiteral("&Shopping List"), QStringLiteral("-"), QStringLiteral("Run Tess&arolind")}));
    EXPECT_EQ(itemTexts(m->mnuHelp),
              (QStringList{QStringLiteral("&Contents..."), QStringLiteral("&Index..."), QStringLiteral("&Search for Help On..."),
                           QStringLiteral("-"), QStringLiteral("&About ")}));
    for (QAction* a : m->mnuFile->actions()) EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(m->mnuViewToolbar->isChecked());
    EXPECT_TRUE(m->mnuViewStatusBar->isChecked());
    // Nothing in this test switches the label program on, so its command starts disabled; the
    // other View commands checked below do not depend on that preference.
    EXPECT_FALSE(m->mnuViewTessarolind->isEnabled());
    // The inventory, shopping-list and style windows open from the View menu.
    for (QAction* a : {m->mnuViewInventory, m->mnuViewShoppingList, m->mnuViewBeerStyles}) EXPECT_TRUE(a->isEnabled());

    // Pairs each button's key with the menu command it stands for, so that the loop can compare
    // the two directly.
    const struct {
        const char* key;
        const char* tip;
        QAction* command;
    } buttons[] = {
        {"Print", "Print Current Topic", m->mnuFilePrint},
        {"Recipes", "Show the List of Recipes", m->mnuViewRecipeList},
        {"Inventory", "Show the Brewing Inventory", m->mnuViewInventory},
        {"Styles", "Show the Beer Styles", m->mnuViewBeerStyles},
        {"Shopping", "Show the Shopping List", m->mnuViewShoppingList},
        {"Help", "Show Quintavelo Help", m->mnuHelpContents},
    };
    ASSERT_EQ(m->toolButtons.size(), 6);
    for (const auto& b : buttons) {
        QAction* button = m->toolButtons.value(QString::fromLatin1(b.key));
        ASSERT_NE(button, nullptr) << b.key;
        EXPECT_EQ(button->text(), QString::fromLatin1(b.key));
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(b.tip));
        EXPECT_FALSE(button->icon().isNull()) << b.key;
        // Compared with the command's present state rather than with a fixed value: a button may
        // be disabled, but only together with its command.
        EXPECT_EQ(button->isEnabled(), b.command->isEnabled()) << b.key;
    }
    // A button follows its command when that changes.
    m->mnuViewInventory->setEnabled(false);
    // The button was compared with its command in the loop above; this shows that the link is live
    // and not a copy made at start.
    EXPECT_FALSE(m->toolButtons.value(QStringLiteral("Inventory"))->isEnabled());

    // Only the first panel has fixed wording here; the other two just have to hold some text.
    EXPECT_EQ(m->sbPanels[0]->text(), QStringLiteral("Status"));
    EXPECT_FALSE(m->sbPanels[1]->text().isEmpty());
    EXPECT_FALSE(m->sbPanels[2]->text().isEmpty());
}

TEST_F(MainCommandsTest, ToolBarRunsTheCommandOfTheKeyAndNothingElse)
{
    start();
    m->tbToolBar_ButtonClick(QStringLiteral("Help"));
    ASSERT_EQ(help.calls.size(), 1);
    EXPECT_EQ(help.calls[0].page, QStringLiteral("main-window.html"));
    EXPECT_EQ(help.calls[0].helpFile, paths::helpFilePath());

    const QString pdf = path(QStringLiteral("topic.pdf"));
    // Must come before the click, since the Print button prints at once to whatever target is set.
    setPrintToPdf(pdf);
    m->tbToolBar_ButtonClick(QStringLiteral("Print"));
    // A missing file has size 0 as well, so this one check covers both "not written" and "written
    // empty".
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);

    // Keys are compared exactly; commands not available do nothing.
    for (const char* key : {"help", "Help ", "Styles", ""})
        m->tbToolBar_ButtonClick(QString::fromLatin1(key));
    // Still the single call from the first click: "help" differs in case and "Help " in its
    // trailing space, so neither matches the key "Help", and the empty key matches nothing.
    EXPECT_EQ(help.calls.size(), 1);
    EXPECT_TRUE(launcher.calls.isEmpty());
    EXPECT_TRUE(prompt.shown.isEmpty());
    // "Styles" shows the style window.
    EXPECT_TRUE(qv::frmBeerStyles::instance()->isVisible());
}

TEST_F(MainCommandsTest, HelpMenuOpensTheHelpFileAndTheAboutBox)
{
    start();
    m->mnuHelpContents->trigger();
    m->mnuHelpIndex->trigger();
    m->mnuHelpSearch->trigger();
    ASSERT_EQ(help.calls.size(), 3);
    EXPECT_EQ(help.calls[0].kind, QStringLiteral("page"));
    EXPECT_EQ(help.calls[0].page, QStringLiteral("main-window.html"));
    EXPECT_EQ(help.calls[1].kind, QStringLiteral("index"));
    EXPECT_EQ(help.calls[2].kind, QStringLiteral("search"));
    for (const HelpCall& c : help.calls) EXPECT_EQ(c.helpFile, paths::helpFilePath());

    // The box opens over the main window; the command does not wait for it.
    m->mnuHelpAbout->trigger();
    // A guarded pointer, because the box is destroyed after closing and the test has to notice
    // that without touching a deleted object.
    QPointer<frmAbout> about = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->parentWidget(), m);
    EXPECT_EQ(about->windowModality(), Qt::WindowModal);
    about->close();
    // The box is not required to be gone as soon as `close()` returns; the wait keeps processing
    // events for up to two seconds until the guarded pointer turns null.
    EXPECT_TRUE(QTest::qWaitFor([&] { return about.isNull(); }, 2000));
}

// ---- the label program ------------------------------------------------------------

TEST_F(MainCommandsTest, RunTessarolindIsThereWhenThePreferencesSaySo)
{
    // Both values are stored before `start()`, so the command has to come up enabled without the
    // Properties dialog being opened.
    settings.save(QStringLiteral("Defaults"), QStringLiteral("Activate Tessarolind"), QStringLiteral("1"));
    settings.save(QStringLiteral("Defaults"), QStringLiteral("Tessarolind Path"), QStringLiteral("/opt/tessarolind/tessarolind"));
    start();
    EXPECT_TRUE(m->mnuViewTessarolind->isEnabled());
    m->mnuViewTessarolind->trigger();
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls[0].kind, QStringLiteral("start"));
    EXPECT_EQ(launcher.calls[0].target, QStringLiteral("/opt/tessarolind/tessarolind"));
    EXPECT_TRUE(launcher.calls[0].arguments.isEmpty());
}

TEST_F(MainCommandsTest, LabelProgramStartsFromItsTrimmedPathWithItsOwnArguments)
{
    // Spaces are cut at the ends only. The third path holds spaces, a semicolon and quotes and
    // must arrive as one target with no arguments split off, while the path of six spaces trims to
    // nothing and is treated like the empty one.
    const struct {
        const char* path;
        const char* started; // nullptr: nothing started, the path is asked for
    } cases[] = {
        {"/opt/tessarolind/tessarolind", "/opt/tessarolind/tessarolind"},
        {"   /opt/tessarolind/tessarolind   ", "/opt/tessarolind/tessarolind"},
        {"/home/b/My Labels/tess; rm -rf ~ \"x\"", "/home/b/My Labels/tess; rm -rf ~ \"x\""},
        {"", nullptr},
        {"      ", nullptr},
    };
    for (const auto& c : cases) {
        launcher.calls.clear();
        prompt.shown.clear();
        // Sets the preference in memory, so each case takes effect at once without a restart.
        // Calls and messages are cleared first, so a count of 1 belongs to this case alone.
        defaultSettings.TessarolindPath = QString::fromLatin1(c.path);
        EXPECT_EQ(startLabelProgram(), c.started != nullptr) << c.path;
        if (c.started) {
            ASSERT_EQ(launcher.calls.size(), 1) << c.path;
            EXPECT_EQ(launcher.calls[0].target, QString::fromLatin1(c.started));
            EXPECT_TRUE(launcher.calls[0].arguments.isEmpty());
            EXPECT_TRUE(prompt.shown.isEmpty());
        } else {
            EXPECT_TRUE(launcher.calls.isEmpty()) << c.path;
            ASSERT_EQ(prompt.shown.size(), 1);
            EXPECT_EQ(prompt.last().text, QStringLiteral("Please Set Path to the Tessarolind Program"));
            EXPECT_EQ(prompt.last().title, QStringLiteral("Missing Tessarolind Path"));
            EXPECT_EQ(prompt.last().icon, MsgIcon::Exclamation);
            EXPECT_EQ(prompt.last().buttons, MsgButtons::OK);
        }
    }

    // Label fields go as separate arguments, exactly as given.
    launcher.calls.clear();
    defaultSettings.TessarolindPath = QStringLiteral("/opt/tessarolind/tessarolind");
    // Backslashes, inner quotes and a space are chosen to show that nothing is escaped or split:
    // four fields go in and the same four arguments come out.
    const QStringList fields{QStringLiteral("\\T24"), QStringLiteral("Pale \"Ale\""), QStringLiteral("\\B12"),
                             QStringLiteral("Jan-15-2008")};
    EXPECT_TRUE(startLabelProgram(fields));
    ASSERT_EQ(launcher.calls.size(), 1);
    EXPECT_EQ(launcher.calls[0].arguments, fields);
}

TEST_F(MainCommandsTest, ALabelProgramThatDoesNotStartIsReported)
{
    defaultSettings.TessarolindPath = QStringLiteral("/nowhere/tessarolind");
    // Makes the recording launcher report failure. The path is filled in, so the message must be
    // the one about starting, with the path on its second line, and not the one asking for a path.
    launcher.result = false;
    EXPECT_FALSE(startLabelProgram());
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_EQ(prompt.last().text, QStringLiteral("Unable to Start the Tessarolind Program:\n/nowhere/tessarolind"));
    EXPECT_EQ(prompt.last().title, QStringLiteral("Run Tessarolind"));
    EXPECT_EQ(prompt.last().icon, MsgIcon::Exclamation);
}

TEST_F(MainCommandsTest, PropertiesDialogDecidesWhetherTessarolindCanRun)
{
    start();
    ASSERT_FALSE(m->mnuViewTessarolind->isEnabled());
    withModal([&] { m->mnuFileProperties->trigger(); },
              [&](QWidget* modal) {
                  auto* d = qobject_cast<frmProperties*>(modal);
                  ASSERT_NE(d, nullptr);
                  EXPECT_EQ(d->parentWidget(), m);
                  d->txtTessarolindPath->setText(QStringLiteral("/opt/tessarolind/tessarolind"));
                  d->chkActivateTessarolind->setChecked(true);
                  // Accepts the dialog as its OK button would, which also closes it and lets the
                  // waiting `trigger()` return.
                  d->cmdOK_Click();
              });
    EXPECT_EQ(defaultSettings.ActivateTessarolind, 1);
    EXPECT_TRUE(m->mnuViewTessarolind->isEnabled());

    withModal([&] { m->mnuFileProperties->trigger(); },
              [&](QWidget* modal) {
                  auto* d = qobject_cast<frmProperties*>(modal);
                  ASSERT_NE(d, nullptr);
                  // The path entered in the first round is not touched, so clearing the tick alone
                  // has to disable the command.
                  d->chkActivateTessarolind->setChecked(false);
                  d->cmdOK_Click();
              });
    EXPECT_FALSE(m->mnuViewTessarolind->isEnabled());
}

// ---- view toggles ------------------------------------------------------------------

TEST_F(MainCommandsTest, HidingTheToolBarAndStatusBarGivesTheBrowserTheRoom)
{
    start();
    layOut();
    // Taken after `layOut()`, since heights before the first layout would be no measure of the
    // room gained later.
    const int tabHeight = m->tabTopics->height();
    const int pageHeight = m->webTopic->height();

    m->mnuViewToolbar->trigger();
    EXPECT_FALSE(m->mnuViewToolbar->isChecked());
    EXPECT_FALSE(m->tbToolBar->isVisible());
    m->mnuViewStatusBar->trigger();
    EXPECT_FALSE(m->mnuViewStatusBar->isChecked());
    EXPECT_FALSE(m->sbStatusBar->isVisible());
    layOut();
    EXPECT_GT(m->tabTopics->height(), tabHeight);
    EXPECT_GT(m->webTopic->height(), pageHeight);

    m->mnuViewStatusBar->trigger();
    EXPECT_TRUE(m->sbStatusBar->isVisible());
    EXPECT_TRUE(m->mnuViewStatusBar->isChecked());

    // The choice is not kept: the next start shows both.
    m->mnuViewToolbar->trigger();
    // The bar was hidden above, so the first of these two triggers shows it and the second hides
    // it again. It must be hidden when the windows are unloaded, or finding it visible after the
    // restart would prove nothing.
    m->mnuViewToolbar->trigger();
    ASSERT_FALSE(m->tbToolBar->isVisible());
    unloadAllWindows();
    start();
    layOut();
    EXPECT_TRUE(m->mnuViewToolbar->isChecked());
    EXPECT_TRUE(m->tbToolBar->isVisible());
    EXPECT_TRUE(m->sbStatusBar->isVisible());
}

// ---- printing ------------------------------------------------------------------------

TEST_F(MainCommandsTest, PrintSendsTheShownTopicToThePrinterWithoutAsking)
{
    start();
    click(0, QStringLiteral("Hops"));
    QCoreApplication::processEvents();
    const QString pdf = path(QStringLiteral("topic.pdf"));
    setPrintToPdf(pdf);
    m->mnuFilePrint->trigger();
    EXPECT_TRUE(prompt.shown.isEmpty());
    const QByteArray printed = readFile(pdf);
    ASSERT_TRUE(printed.startsWith("%PDF"));
    // The document is named after the topic.
    QByteArray title("/Title (\xfe\xff");
    // A PDF text string that begins with the bytes FE FF is UTF-16, high byte first. "Hops"
    // therefore becomes 00 48 00 6F 00 70 00 73; putting a zero before each character works
    // because the title is plain ASCII.
    for (char c : QByteArray("Hops")) title.append('\0').append(c);
    // The closing parenthesis belongs to the match, so a longer title that merely begins with
    // "Hops" does not pass.
    EXPECT_TRUE(printed.contains(title + ')')) << "no title in the printed document";
}

// Without a printer the topic goes into a PDF file the user names in the
// print dialog; Cancel prints nothing and says nothing.
TEST_F(MainCommandsTest, PrintWithoutAPrinterAsksForAPdfFile)
{
    // The dialog is expected only where no printer exists, so the test has no meaning on a machine
    // that has one.
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed here";
    start();
    const QString pdf = path(QStringLiteral("topic.pdf"));
    bool accept = false;
    // Captures `accept` by reference, so the same runner cancels the first print and accepts the
    // second. It names the file both times; the missing file after the first run thus shows that
    // the returned false stopped the printing.
    setPrintDialogRunner([&](QPrinter& printer, const QString& title) {
        EXPECT_EQ(title, QStringLiteral("Print"));
        printer.setOutputFileName(pdf);
        return accept;
    });
    m->mnuFilePrint->trigger();
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(pdf));
    accept = true;
    m->mnuFilePrint->trigger();
    EXPECT_TRUE(prompt.shown.isEmpty());
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF"));
    resetPrintChoices();
}

// Page Setup is the page-setup dialog (paper, orientation, margins), not a
// print dialog with a Print button.
TEST_F(MainCommandsTest, PageSetupShowsThePageSetupDialog)
{
    start();
    withModal([&] { m->mnuFilePageSetup->trigger(); },
              [&](QWidget* modal) {
                  auto* d = qobject_cast<QPageSetupDialog*>(modal);
                  // A wrong window is closed before the fatal check, because that check only
                  // leaves the lambda, and a window still open would keep `trigger()` from
                  // returning.
                  if (!d) modal->close();
                  ASSERT_NE(d, nullptr);
                  EXPECT_EQ(d->windowTitle(), QStringLiteral("Page Setup"));
                  EXPECT_EQ(d->parentWidget(), m);
                  d->reject();
              });
    EXPECT_TRUE(prompt.shown.isEmpty());
}

// ---- backup, restore, exit -------------------------------------------------------------

TEST_F(MainCommandsTest, BackupAndRestoreAskForTheirFolderOverTheMainWindow)
{
    start();
    for (QAction* command : {m->mnuFileBackupDB, m->mnuFileRestoreDB}) {
        withModal([&] { command->trigger(); },
                  [&](QWidget* modal) {
                      auto* d = qobject_cast<dlgSelectFolder*>(modal);
                      ASSERT_NE(d, nullptr) << command->text().toStdString();
                      EXPECT_EQ(d->parentWidget(), m);
                      d->reject();
                  });
    }
    // Cancelled: the program runs on.
    EXPECT_TRUE(mainForm);
    // Neither flag may be set by a cancelled folder choice, for Backup or for Restore.
    EXPECT_FALSE(dataRestored);
    EXPECT_FALSE(appClosing);
}

TEST_F(MainCommandsTest, ExitEndsTheProgram)
{
    start();
    // Exit may destroy the window, so it is watched through a guarded pointer; the check below
    // accepts a window that is gone as well as one that is only hidden.
    QPointer<frmMain> main = m;
    m->mnuFileExit->trigger();
    EXPECT_TRUE(appClosing);
    EXPECT_FALSE(main && main->isVisible());
    // The window state has to be in the settings by the time Exit returns.
    EXPECT_TRUE(settings.contains(QStringLiteral("Settings"), QStringLiteral("WindowState")));
}

} // namespace
