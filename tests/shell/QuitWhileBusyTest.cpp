// The program's end, or a file handed over by a second start, meeting the
// program while it is busy: a dialog's exec(), an import's progress loop or a
// menu's exec() runs below. Nothing runs inside it: the end makes way (the
// dialog closes as its own close does, the import is cancelled as its Cancel
// does, the menu closes) and then asks each question once; a hand-over waits
// until the program is free.
#include "MainWindowFixture.h"
#include "calculators/frmMash.h"
#include "common/AppState.h"
#include "inventory/Inventory.h"
#include "inventory/frmInventory.h"
#include "kit/UiForm.h"
#include "kit/UiImportProgress.h"
#include "library/dlgLinesNotRead.h"
#include "library/frmRecReader.h"
#include "library/frmRecipeList.h"
#include "preferences/Preferences.h"
#include "recipe/RecipeDocument.h"
#include "recipe/frmRecipe.h"
#include "shell/QtInstanceServer.h"
#include "shell/StartUp.h"
#include "shell/UiWindowSystemCloses.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextBrowser>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProgressDialog>
#include <QTimer>
#include <QTest>
#include <QWindow>
#include <deque>
#include <atomic>
#include <functional>
#include <thread>

using namespace qv;
using namespace qv::test;

namespace {

enum class Busy { Dialog, Import, Menu };
enum class Request { HandOver, FileExit, CloseEvent, CloseEveryWindow };

struct BusyCase {
    const char* name;
    Busy busy;
    Request request;
    std::deque<MsgAnswer> answers = {MsgAnswer::No}; // as the questions come
    QStringList asked = {QStringLiteral("Recipe has Changed, Save Changes?")};
    bool ends = true;
};

const QString kRecipeQuestion = QStringLiteral("Recipe has Changed, Save Changes?");
const QString kImportCanceled = QStringLiteral("Import Canceled at User Request");

class QuitWhileBusyTest : public MainWindowTest, public ::testing::WithParamInterface<BusyCase> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        resetInventoryForTests();
        showAfterMs_ = UiImportProgress::showAfterMs;
        UiImportProgress::showAfterMs = 0; // the progress shows at the import's first line
    }
    void TearDown() override
    {
        UiImportProgress::showAfterMs = showAfterMs_;
        MainWindowTest::TearDown();
        resetInventoryForTests();
    }

    // The program with a new recipe holding a change of its own, so the end
    // has a question to ask; a hand-over server imports what it is handed.
    void startWithUnsavedRecipe()
    {
        start();
        frmRecipeList::instance()->mnuFileNew_Click();
        recipe = frmRecipe::instance();
        currentRecipe().setMashType(2);
        recipe->txtRecipeTitle->setText(QStringLiteral("Unsaved Work"));
        ASSERT_TRUE(currentRecipe().isChanged());
        ASSERT_TRUE(server.listen(path(QStringLiteral("qv.sock"))));
        server.setHandler([this](const QStringList& handed) {
            handledWhileBusy = handledWhileBusy || busyUp();
            handled << QFileInfo(commandLinePath(handed)).fileName();
            if (mainForm) mainForm->acceptHandOver(handed);
        });
        porter = path(QStringLiteral("porter.qvr"));
        writeFile(porter, "<Recipe_Format_1.0>\r\n<Recipe> Type=\"Ale\", Name=\"Porter\", BoilTime=60\r\n"
                          "<Malt> Type=\"Pale\", Quantity=9\r\n<End_Recipe_Format>\r\n");
        prompt.shown.clear();
    }

    // Whether the busy state of the case is up now.
    bool busyUp() const
    {
        switch (GetParam().busy) {
        case Busy::Dialog: return dynamic_cast<frmMash*>(QApplication::activeModalWidget()) != nullptr;
        case Busy::Import: return qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()) != nullptr;
        case Busy::Menu: return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr;
        }
        return false;
    }

    // Opens the busy state as the user does; returns once it has ended.
    void openBusy()
    {
        switch (GetParam().busy) {
        case Busy::Dialog:
            recipe->mnuInstructMashInfo->trigger();
            break;
        case Busy::Import: {
            QByteArray csv = "Inventory,Malt,Quantity,Units,Cost/Unit,Extract,Color,Mash,Vintage,Comments,Reorder "
                             "At,Reorder Qty\r\n";
            for (int i = 0; i < 30000; ++i)
                csv += "qv,Malt " + QByteArray::number(i) + ",1.0,Lbs,$1.00,1.037,2.0,Yes,,,0,0\r\n";
            const QString file = path(QStringLiteral("malt.csv"));
            writeFile(file, csv);
            mainForm->mnuViewInventory->trigger();
            QPointer<frmInventory> inventoryWindow = frmInventory::instance();
            dialogs.paths = {file};
            inventoryWindow->mnuFileImport[1]->trigger();
            break;
        }
        case Busy::Menu: {
            // The topic page's scroll bar runs its menu in a loop of its own.
            QScrollBar* bar = mainForm->webTopic->verticalScrollBar();
            QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), bar->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(bar, &menu);
            break;
        }
        }
    }

    // Ends the busy state as the user would, having done nothing more.
    void endBusy()
    {
        switch (GetParam().busy) {
        case Busy::Dialog:
            if (auto* mash = dynamic_cast<frmMash*>(QApplication::activeModalWidget())) mash->cmdCancel_Click();
            break;
        case Busy::Import: break; // it runs to its end
        case Busy::Menu:
            if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
            break;
        }
    }

    // The request of the case, made as the user (or the desktop, or a second
    // start) makes it.
    void request()
    {
        switch (GetParam().request) {
        case Request::HandOver:
            secondStart = std::thread([this, socket = path(QStringLiteral("qv.sock"))] {
                answer = int(InstanceServer::handOver(socket, {porter}));
            });
            break;
        case Request::FileExit: mainForm->mnuFileExit->trigger(); break;
        case Request::CloseEvent: closeAsTheWindowSystemDoes(mainForm); break;
        case Request::CloseEveryWindow: {
            // As at the desktop's log-out: a close for each window, each
            // delivered on its own (the next may come while one's question
            // is up), the topmost window first.
            QList<QPointer<QWidget>> windows;
            if (QWidget* modal = QApplication::activeModalWidget()) windows << modal;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowType() != Qt::Popup && !windows.contains(w)) windows << w;
            for (const QPointer<QWidget>& w : windows)
                QMetaObject::invokeMethod(
                    qApp, [w] { if (w && w->isVisible()) closeAsTheWindowSystemDoes(w); }, Qt::QueuedConnection);
            break;
        }
        }
    }

    QPointer<frmRecipe> recipe;
    InstanceServer server;
    QString porter;
    QStringList handled;
    bool handledWhileBusy = false;
    std::thread secondStart;
    std::atomic<int> answer{-1};

private:
    int showAfterMs_ = 0;
};

TEST_P(QuitWhileBusyTest, NothingRunsInsideTheBusyLoopAndNothingIsLost)
{
    const BusyCase& c = GetParam();
    startWithUnsavedRecipe();
    QPointer<frmMain> main = mainForm;
    // A question waits for its answer in a box's own loop, as a real one does.
    prompt.onMessage = [](const ShownMessage&) {
        QMessageBox box;
        QTimer::singleShot(30, &box, [&box] { box.done(0); });
        box.exec();
    };

    bool requested = false;
    bool ended = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!busyUp()) return;
        if (!requested) {
            requested = true;
            prompt.answers = c.answers;
            request();
            EXPECT_FALSE(appClosing); // not while the busy loop's caller runs
            if (c.request == Request::HandOver)
                QTimer::singleShot(300, [&] {
                    ended = true;
                    endBusy();
                });
        }
    });
    watch.start();
    openBusy();
    watch.stop();
    ASSERT_TRUE(requested);
    const int answeredWhileBusy = answer;

    if (c.request == Request::HandOver) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return handled.size() == 1 && answer >= 0; }, 10000));
        secondStart.join();
        // The second start waited its turn and was answered as its file was taken.
        EXPECT_EQ(answeredWhileBusy, -1);
        EXPECT_EQ(answer, int(InstanceServer::HandOver::Taken));
        EXPECT_FALSE(handledWhileBusy);
        EXPECT_EQ(handled, QStringList{QStringLiteral("porter.qvr")});
        EXPECT_FALSE(appClosing);
        ASSERT_TRUE(main);
        EXPECT_TRUE(main->isVisible());
        frmRecipeList* list = frmRecipeList::instance();
        EXPECT_TRUE(list->findNode(QStringLiteral("R1")).isValid());
        return;
    }
    (void)ended;
    const auto asked = [&] { return prompt.texts().size() >= c.asked.size(); };
    EXPECT_TRUE(QTest::qWaitFor([&] { return appClosing || (asked() && !programBusy()); }, 10000));
    QTest::qWait(50); // nothing more comes
    prompt.onMessage = nullptr;
    EXPECT_EQ(prompt.texts().join(u'|').toStdString(), c.asked.join(u'|').toStdString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (!c.ends) {
        // The program stays whole, its main window and the changed recipe with it.
        EXPECT_FALSE(appClosing);
        ASSERT_TRUE(main && recipe);
        EXPECT_TRUE(main->isVisible());
        EXPECT_TRUE(recipe->isVisible());
        EXPECT_TRUE(currentRecipe().isChanged());
        return;
    }
    EXPECT_TRUE(appClosing);
    EXPECT_FALSE(main);
    EXPECT_FALSE(recipe);
    EXPECT_TRUE(loadedForms().isEmpty());
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuitWhileBusyTest,
    ::testing::Values(
        BusyCase{"DialogThenHandOver", Busy::Dialog, Request::HandOver, {}, {}, false},
        BusyCase{"DialogThenExit", Busy::Dialog, Request::FileExit},
        BusyCase{"DialogThenCloseEvent", Busy::Dialog, Request::CloseEvent},
        BusyCase{"DialogThenCloseEventCancelled", Busy::Dialog, Request::CloseEvent, {MsgAnswer::Cancel},
                 {kRecipeQuestion}, false},
        BusyCase{"DialogThenCloseEveryWindow", Busy::Dialog, Request::CloseEveryWindow},
        BusyCase{"DialogThenCloseEveryWindowCancelled", Busy::Dialog, Request::CloseEveryWindow, {MsgAnswer::Cancel},
                 {kRecipeQuestion}, false},
        BusyCase{"ImportThenHandOver", Busy::Import, Request::HandOver, {}, {}, false},
        // The import is cancelled as its Cancel does, and says so, before the end asks.
        BusyCase{"ImportThenExit", Busy::Import, Request::FileExit, {MsgAnswer::OK, MsgAnswer::No},
                 {kImportCanceled, kRecipeQuestion}},
        BusyCase{"ImportThenCloseEvent", Busy::Import, Request::CloseEvent, {MsgAnswer::OK, MsgAnswer::No},
                 {kImportCanceled, kRecipeQuestion}},
        // The recipe window's own close asks while the cancelled import stops.
        BusyCase{"ImportThenCloseEveryWindow", Busy::Import, Request::CloseEveryWindow,
                 {MsgAnswer::No, MsgAnswer::OK}, {kRecipeQuestion, kImportCanceled}},
        BusyCase{"ImportThenCloseEveryWindowCancelled", Busy::Import, Request::CloseEveryWindow,
                 {MsgAnswer::Cancel, MsgAnswer::OK}, {kRecipeQuestion, kImportCanceled}, false},
        BusyCase{"MenuThenHandOver", Busy::Menu, Request::HandOver, {}, {}, false},
        BusyCase{"MenuThenExit", Busy::Menu, Request::FileExit},
        BusyCase{"MenuThenCloseEvent", Busy::Menu, Request::CloseEvent},
        BusyCase{"MenuThenCloseEveryWindow", Busy::Menu, Request::CloseEveryWindow}),
    [](const ::testing::TestParamInfo<BusyCase>& info) { return std::string(info.param.name); });

// The reader's list of the lines an Extract did not read stands modal over
// the reader, with no loop of its own below it. Asked to end meanwhile, the
// program makes way through the list and the reader as their own closes do,
// then asks about the recipe the reader made; a file handed over by a second
// start waits until the brewer has closed both.
class ReaderListBusyTest : public MainWindowTest, public ::testing::WithParamInterface<Request> {};

TEST_P(ReaderListBusyTest, TheEndMakesWayThroughTheListAndAHandOverWaitsForIt)
{
    start();
    QPointer<frmMain> main = mainForm;
    frmRecipeList::instance()->mnuFileNew_Click();
    QPointer<frmRecipe> recipe = frmRecipe::instance();
    recipe->mnuToolsRecipeReader->trigger();
    QPointer<frmRecReader> reader = qobject_cast<frmRecReader*>(QApplication::activeModalWidget());
    ASSERT_TRUE(reader);
    reader->txtComment->setPlainText(QStringLiteral("Club Bitter\n4 kg Maris Otter\n10 g Ahornblatt"));
    reader->cmdExtract->click();
    QPointer<dlgLinesNotRead> list = qobject_cast<dlgLinesNotRead*>(QApplication::activeModalWidget());
    ASSERT_TRUE(list);
    ASSERT_TRUE(currentRecipe().isChanged());
    prompt.shown.clear();

    if (GetParam() == Request::HandOver) {
        InstanceServer server;
        QStringList handled;
        bool handledWhileBusy = false;
        ASSERT_TRUE(server.listen(path(QStringLiteral("qv.sock"))));
        server.setHandler([&](const QStringList& handed) {
            handledWhileBusy = handledWhileBusy || programBusy();
            handled << QFileInfo(commandLinePath(handed)).fileName();
            if (mainForm) mainForm->acceptHandOver(handed);
        });
        const QString porter = path(QStringLiteral("porter.qvr"));
        writeFile(porter, "<Recipe_Format_1.0>\r\n<Recipe> Type=\"Ale\", Name=\"Porter\", BoilTime=60\r\n"
                          "<Malt> Type=\"Pale\", Quantity=9\r\n<End_Recipe_Format>\r\n");
        std::atomic<int> answer{-1};
        std::thread secondStart([&answer, socket = path(QStringLiteral("qv.sock")), porter] {
            answer = int(InstanceServer::handOver(socket, {porter}));
        });
        // The list closed, the reader is still up: the file still waits.
        QTest::qWait(200);
        EXPECT_TRUE(handled.isEmpty());
        list->cmdClose->click();
        QTest::qWait(200);
        EXPECT_TRUE(handled.isEmpty());
        reader->mnuFileExit->trigger();
        EXPECT_TRUE(QTest::qWaitFor([&] { return handled.size() == 1 && answer >= 0; }, 10000));
        secondStart.join();
        EXPECT_EQ(answer, int(InstanceServer::HandOver::Taken));
        EXPECT_FALSE(handledWhileBusy);
        EXPECT_EQ(handled, QStringList{QStringLiteral("porter.qvr")});
        ASSERT_TRUE(recipe);
        EXPECT_TRUE(currentRecipe().isChanged());
        return;
    }

    prompt.answers = {MsgAnswer::No};
    if (GetParam() == Request::FileExit)
        mainForm->mnuFileExit->trigger();
    else
        closeAsTheWindowSystemDoes(mainForm);
    EXPECT_TRUE(QTest::qWaitFor([] { return appClosing; }, 10000));
    EXPECT_EQ(prompt.texts(), QStringList{kRecipeQuestion});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(list);
    EXPECT_FALSE(reader);
    EXPECT_FALSE(recipe);
    EXPECT_FALSE(main);
    EXPECT_TRUE(loadedForms().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Requests, ReaderListBusyTest,
                         ::testing::Values(Request::FileExit, Request::CloseEvent, Request::HandOver),
                         [](const ::testing::TestParamInfo<Request>& info) {
                             switch (info.param) {
                             case Request::FileExit: return std::string("FileExit");
                             case Request::CloseEvent: return std::string("CloseEvent");
                             case Request::HandOver: return std::string("HandOver");
                             case Request::CloseEveryWindow: break;
                             }
                             return std::string("CloseEveryWindow");
                         });

} // namespace
