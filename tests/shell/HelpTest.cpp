// The program's help: the built help file holds a page for every window's
// context id, its index and search find the words of its pages, and the help
// window opens on a page, the index or the search.
#include "MainWindowFixture.h"
#include "services/ShowHelp.h"
#include "shell/frmHelp.h"
#include "kit/UiForm.h"
#include "common/AppPaths.h"
#include "support/QvTest.h"
#include "inventory/dlgAddToShopLst.h"
#include "inventory/dlgInvReport.h"
#include "styles/dlgStyleSource.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHelpContentModel>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpLink>
#include <QHelpSearchEngine>
#include <QHelpSearchResult>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QDialog>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include "platform/QtPlatform.h"

namespace qv::test {
namespace {

// The build must define the macro as a string literal, since QStringLiteral takes nothing else;
// without it this does not compile.
const QString kBuiltHelp = QStringLiteral(QV_BUILT_HELP_FILE);

// Offers two ways to the built help: installHelpFile puts a copy where the program looks for it,
// and openEngine reads the built file directly, without a window. Calls to the viewer land in the
// recorder "help" unless a test installs the real window.
class HelpTest : public QvTest {
protected:
    void SetUp() override
    {
        QvTest::SetUp();
        // Comes after the base's SetUp, as path() names a place in the folder of the running test.
        // TearDown undoes it in the reverse order.
        frmHelp::setCollectionFolder(path(QStringLiteral("helpcache")));
    }
    void TearDown() override
    {
        frmHelp::setCollectionFolder(QString());
        QvTest::TearDown();
    }
    // The shipped help file copied into the test's program folder.
    void installHelpFile()
    {
        // QFile::copy never overwrites, so an earlier copy has to go first. That remove fails when
        // there is none does not matter. A failed ASSERT leaves only this helper, and the calling
        // test runs on.
        QFile::remove(paths::helpFilePath());
        ASSERT_TRUE(QFile::copy(kBuiltHelp, paths::helpFilePath()));
    }
    // An engine over the built help file in a collection of the test's own.
    std::unique_ptr<QHelpEngine> openEngine()
    {
        // The checks here are EXPECT because ASSERT returns without a value and cannot be used in
        // a function that returns an engine.
        auto engine = std::make_unique<QHelpEngine>(path(QStringLiteral("test.qhc")));
        // Registering a help file writes to the collection, which a read-only engine does not
        // allow.
        engine->setReadOnly(false);
        EXPECT_TRUE(engine->setupData());
        EXPECT_TRUE(engine->registerDocumentation(kBuiltHelp)) << engine->error().toStdString();
        // Set up a second time so that the engine takes in the documentation just registered.
        engine->setupData();
        return engine;
    }
};

TEST_F(HelpTest, EveryContextIdLeadsToAPageOfTheBuiltHelp)
{
    auto engine = openEngine();
    QSet<int> ids;
    for (const HelpTopic& t : helpTopics()) {
        EXPECT_FALSE(ids.contains(t.contextId)) << t.contextId;
        ids.insert(t.contextId);
        const QString page = helpPageForContext(t.contextId);
        // An unknown address yields empty data, so this one check catches a missing page as well
        // as one without a heading.
        const QByteArray html = engine->fileData(frmHelp::pageUrl(page));
        EXPECT_TRUE(html.contains("<h1>")) << t.contextId << " " << page.toStdString();
    }
    // Checked by name, since the loop above sees only pages that have a context id.
    EXPECT_FALSE(engine->fileData(frmHelp::pageUrl(helpContentsPage())).isEmpty());
    EXPECT_FALSE(engine->fileData(frmHelp::pageUrl(QStringLiteral("getting-started.html"))).isEmpty());
    EXPECT_FALSE(engine->fileData(frmHelp::pageUrl(QStringLiteral("data-files.html"))).isEmpty());
    // An id no window has opens the contents.
    EXPECT_EQ(helpPageForContext(12345), helpContentsPage());
}

// Every help context id a window's source names is in the table of pages.
TEST_F(HelpTest, EveryContextIdAWindowUsesIsInTheTable)
{
    // Reads the source text, not the compiled table. With QV_TEST_SOURCE_DIR unset the path starts
    // at the root, and the open below fails the test.
    QFile table(qEnvironmentVariable("QV_TEST_SOURCE_DIR") + QStringLiteral("/../src/services/ShowHelp.cpp"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    const QString tableText = QString::fromUtf8(table.readAll());
    // A window's page through its help command or its F1 key.
    const QRegularExpression use(QStringLiteral("(?:showHelpContext\\([^,]*|addHelpKey\\(this),\\s*(hc\\w+)\\)"));
    int uses = 0;
    QDirIterator it(qEnvironmentVariable("QV_TEST_SOURCE_DIR") + QStringLiteral("/../src"), {QStringLiteral("*.cpp")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // The file with the table is not itself a user of it.
        if (file.endsWith(QLatin1String("ShowHelp.cpp"))) continue;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        // For example, showHelpContext(paths::helpFilePath(), hcMash) captures hcMash. Only ids
        // written out in the call are found, not ones passed in a variable.
        for (auto m = use.globalMatch(text); m.hasNext();) {
            const QString id = m.next().captured(1);
            ++uses;
            // The brace before and the comma and quote after pin the whole name, so hcMash is not
            // satisfied by a longer id that starts the same. The table's entries must keep this
            // exact spacing.
            EXPECT_TRUE(tableText.contains(QStringLiteral("{%1, \"").arg(id))) << file.toStdString() << ": " << id.toStdString();
        }
    }
    // Guards against an empty pass: if the pattern or the folder no longer fits, nothing is
    // matched and no check above runs.
    EXPECT_GT(uses, 10);
}

TEST_F(HelpTest, IndexAndSearchFindAWordOfAPage)
{
    auto engine = openEngine();
    const QList<QHelpLink> links = engine->documentsForKeyword(QStringLiteral("kraeusening"));
    // ASSERT, since the next line reads the first link.
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links[0].url, frmHelp::pageUrl(QStringLiteral("starter.html")));

    QHelpSearchEngine* search = engine->searchEngine();
    // The spy is attached before indexing starts, so the signal cannot slip by. Indexing works in
    // the background, and wait() runs the event loop that delivers its end.
    QSignalSpy indexed(search, &QHelpSearchEngine::indexingFinished);
    search->reindexDocumentation();
    ASSERT_TRUE(indexed.wait(30000));
    QSignalSpy searched(search, &QHelpSearchEngine::searchingFinished);
    // Asked only once the index is complete, as a search over an unfinished one could miss the
    // page.
    search->search(QStringLiteral("sparge"));
    ASSERT_TRUE(searched.wait(30000));
    QStringList pages;
    // The range runs from 0 to the full count, so a page low in the ranking is found too.
    for (const QHelpSearchResult& r : search->searchResults(0, search->searchResultCount()))
        pages << r.url().fileName();
    EXPECT_TRUE(pages.contains(QStringLiteral("water-volumes.html"))) << pages.join(QLatin1Char(' ')).toStdString();
}

TEST_F(HelpTest, ContextIndexAndSearchGoToTheViewerOnlyWithAHelpFile)
{
    // No help file has been installed yet, so these three calls must end before they reach the
    // viewer.
    showHelpContext(paths::helpFilePath(), hcMash);
    showHelpIndex(paths::helpFilePath());
    showHelpSearch(paths::helpFilePath());
    EXPECT_TRUE(help.calls.isEmpty());

    installHelpFile();
    showHelpContext(paths::helpFilePath(), hcMash);
    showHelpIndex(paths::helpFilePath());
    showHelpSearch(paths::helpFilePath());
    // Three calls after six requests: the first three left no trace. ASSERT keeps the indexing
    // below within the list.
    ASSERT_EQ(help.calls.size(), 3);
    EXPECT_EQ(help.calls[0].page, QStringLiteral("mash-schedule.html"));
    EXPECT_EQ(help.calls[1].kind, QStringLiteral("index"));
    EXPECT_EQ(help.calls[2].kind, QStringLiteral("search"));
}

TEST_F(HelpTest, HelpWindowShowsThePageTheIndexAndTheSearch)
{
    installHelpFile();
    frmHelp* w = formInstance<frmHelp>();
    ASSERT_TRUE(w->showPage(paths::helpFilePath(), helpPageForContext(hcRecipe)));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->currentTab(), 0);
    EXPECT_EQ(w->currentPage(), frmHelp::pageUrl(QStringLiteral("recipe-window.html")));
    EXPECT_TRUE(w->txtPage->toPlainText().contains(QStringLiteral("Original gravity")));
    // The contents show where the page stands once they are read in.
    QHelpContentWidget* contents = w->engine()->contentWidget();
    // The contents are read in the background. If they are already there, the signal has passed
    // and waiting for it would cost the full ten seconds. The result of the wait is not checked,
    // because the ASSERT below decides.
    if (!contents->currentIndex().isValid()) {
        QSignalSpy made(w->engine()->contentModel(), &QHelpContentModel::contentsCreated);
        made.wait(10000);
    }
    ASSERT_TRUE(contents->currentIndex().isValid());
    EXPECT_EQ(contents->currentIndex().data().toString(), QStringLiteral("The recipe window"));

    // Going to the index changes the tab only; the page opened before stays.
    ASSERT_TRUE(w->showIndex(paths::helpFilePath()));
    EXPECT_EQ(w->currentTab(), 1);
    EXPECT_EQ(w->currentPage(), frmHelp::pageUrl(QStringLiteral("recipe-window.html")));
    ASSERT_TRUE(w->showSearch(paths::helpFilePath()));
    EXPECT_EQ(w->currentTab(), 2);

    // Closing hides it; the next call opens it again on the new page.
    w->close();
    EXPECT_FALSE(w->isVisible());
    // Uses the same pointer after the close, so closing must hide the window and not delete it.
    ASSERT_TRUE(w->showPage(paths::helpFilePath(), helpPageForContext(hcInventory)));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->txtPage->toPlainText().contains(QStringLiteral("reorder")));
}

TEST_F(HelpTest, HelpWindowRefusesAFileThatIsNotOurHelp)
{
    // The file exists, so the refusal has to come from its content and not from a missing file.
    writeFile(paths::helpFilePath(), "not a help file");
    frmHelp* w = formInstance<frmHelp>();
    EXPECT_FALSE(w->showPage(paths::helpFilePath(), helpContentsPage()));
    EXPECT_FALSE(w->isVisible());
}

// Dialogs without a Help button open their page with F1.
TEST_F(HelpTest, F1OpensTheDialogsOwnPage)
{
    // Any content will do: the file only has to exist for the call to go through, and the recorder
    // does not read it.
    writeFile(paths::helpFilePath(), "help");
    dlgInvReport report(nullptr);
    dlgAddToShopLst add(nullptr);
    dlgStyleSource source(nullptr);
    const std::pair<QWidget*, const char*> cases[] = {
        {&report, "inventory-report.html"}, {&add, "add-to-shopping-list.html"}, {&source, "style-sources.html"}};
    for (const auto& [dialog, page] : cases) {
        // Cleared for each dialog, so that the count of 1 below belongs to this one alone.
        help.calls.clear();
        QShortcut* f1 = nullptr;
        for (QShortcut* s : dialog->findChildren<QShortcut*>())
            if (s->key() == QKeySequence(QKeySequence::HelpContents)) f1 = s;
        ASSERT_NE(f1, nullptr) << page;
        // The signal is sent directly because the dialogs are never shown, and a real key press
        // needs an active window.
        emit f1->activated();
        ASSERT_EQ(help.calls.size(), 1) << page;
        EXPECT_EQ(help.calls[0].page, QString::fromLatin1(page));
    }
}

// Help asked for from a modal dialog can be used while the dialog waits: a
// click on its tabs is taken, not held back by the dialog.
TEST_F(HelpTest, HelpOpenedFromAModalDialogCanBeUsedWhileTheDialogWaits)
{
    installHelpFile();
    installHelpWindow(); // the program's own help window, not the recording one
    QWidget owner;
    owner.show();
    QDialog dialog(&owner);
    dialog.setObjectName(QStringLiteral("modalDialog"));
    int tabAfterClick = -1;
    bool stillModal = false;
    // exec() blocks until the dialog ends, so the steps are queued beforehand and run inside its
    // event loop.
    QTimer::singleShot(0, &dialog, [&] {
        showHelpContext(paths::helpFilePath(), hcWaterTreatment);
        frmHelp* w = findForm<frmHelp>();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible());
        QTabBar* tabs = w->tabNavigation->tabBar();
        // Through the window, as the platform delivers a click (a blocked window drops it).
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, tabs->mapTo(w, tabs->tabRect(1).center()));
        tabAfterClick = w->currentTab();
        // Read before the reject below, while the dialog must still be the active modal one.
        stillModal = QApplication::activeModalWidget() == &dialog;
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(stillModal);
    EXPECT_EQ(tabAfterClick, 1);
}

// Help asked for at a question comes in front of it and can be used while the
// question waits, by F1 and by the question's Help button alike.
TEST_F(HelpTest, HelpFromAQuestionComesInFrontAndCanBeUsedWhileTheQuestionWaits)
{
    installHelpFile();
    installHelpWindow();
    // Real message boxes, in place of the recording prompt, since the test needs a question that
    // truly waits.
    const auto boxes = makeQtPrompt();
    QWidget owner;
    owner.show();
    QApplication::setActiveWindow(&owner);
    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "F1" : "Help button");
        bool inFront = false;
        bool questionWaits = false;
        int tabAfterClick = -1;
        QUrl page;
        // Queued before message(), which returns only when the box is answered. The findings are
        // kept in the variables above and checked after that.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            if (byKey) {
                // The key goes to the question, so the question must be the active window first.
                if (QApplication::activeWindow() != box) QApplication::setActiveWindow(box);
                QTest::keyClick(box, Qt::Key_F1);
            } else {
                box->button(QMessageBox::Help)->click();
            }
            frmHelp* w = findForm<frmHelp>();
            if (!w || !w->isVisible()) {
                // The box is answered on this path too; otherwise message() would never return and
                // the test would hang.
                box->button(QMessageBox::Cancel)->click();
                FAIL() << "no help shown";
            }
            page = w->currentPage();
            // A window stays above its transient parent, so this relation stands for being in
            // front.
            inFront = w->windowHandle()->transientParent() == box->windowHandle();
            questionWaits = box->isVisible() && QApplication::activeModalWidget() == box;
            QTabBar* tabs = w->tabNavigation->tabBar();
            // The tab's rectangle is in the tab bar's coordinates and is mapped to the window's.
            // Tab 1 is the index, while the help opens on tab 0, so a 1 afterwards proves the
            // click arrived.
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, tabs->mapTo(w, tabs->tabRect(1).center()));
            tabAfterClick = w->currentTab();
            box->button(QMessageBox::Cancel)->click();
        });
        EXPECT_EQ(boxes->message(QStringLiteral("Recipe has Changed, Save Changes?"), MsgButtons::YesNoCancel,
                                 MsgIcon::Information, QStringLiteral("Save Recipe"), MsgDefault::First,
                                 messageHelp(paths::helpFilePath(), hcRecipe)),
                  MsgAnswer::Cancel);
        EXPECT_EQ(page, frmHelp::pageUrl(QStringLiteral("recipe-window.html")));
        EXPECT_TRUE(inFront);
        EXPECT_TRUE(questionWaits);
        EXPECT_EQ(tabAfterClick, 1);
        // Closed so that the second round has to show it again. Left open, it would let the Help
        // button pass without doing anything.
        if (frmHelp* w = findForm<frmHelp>()) w->close();
    }
}

// A fixture of its own, because this test needs start() from MainWindowTest, which HelpTest does
// not have.
class HelpStartTest : public MainWindowTest {};

TEST_F(HelpStartTest, StartWithTheShippedHelpFileShowsNoWarning)
{
    // The copy is in place before start(), so that the program finds it as it comes up.
    QFile::remove(paths::helpFilePath());
    ASSERT_TRUE(QFile::copy(kBuiltHelp, paths::helpFilePath()));
    start();
    // Stricter than the name says: a message of any kind during the start fails the test.
    EXPECT_TRUE(prompt.shown.isEmpty());
}

} // namespace
} // namespace qv::test
