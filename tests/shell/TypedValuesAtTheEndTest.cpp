// A modal dialog holding values the brewer typed, met by the program's end:
// File > Exit, the main window's close (held back by the dialog, as the
// window manager's close is), a close of every window (the desktop's
// closes, the dialog's first) and the log-out's request to save. The
// dialog asks whether to keep its values: Yes stores them as its OK does,
// No drops them, Cancel keeps the program whole with the dialog and what
// was typed in it.
#include "MainWindowFixture.h"
#include "../styles/StyleFixture.h"
#include "common/AppState.h"
#include "kit/UiForm.h"
#include "kit/UiTypedValues.h"
#include "preferences/Preferences.h"
#include "preferences/frmProperties.h"
#include "shell/UiProgramEnd.h"
#include "shell/UiWindowSystemCloses.h"
#include "styles/BeerStyles.h"
#include "styles/frmBeerStyles.h"
#include "styles/frmEditBeerStyle.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

using namespace qv;
using namespace qv::test;

namespace {

enum class Request { FileExit, MainWindowClose, CloseEveryWindow, LogOut };

const char* requestName(Request r)
{
    switch (r) {
    case Request::FileExit: return "FileExit";
    case Request::MainWindowClose: return "MainWindowClose";
    case Request::CloseEveryWindow: return "CloseEveryWindow";
    case Request::LogOut: return "LogOut";
    }
    return "";
}

const char* answerName(MsgAnswer a)
{
    return a == MsgAnswer::Yes ? "Keep" : a == MsgAnswer::No ? "Discard" : "Cancel";
}

// A dialog with typed input: how the brewer opens it, what is typed, its
// title, and whether what was typed is stored.
struct TypedDialog {
    const char* name;
    QString title;
    std::function<void(frmMain*)> open; // runs the dialog's exec()
    std::function<QLineEdit*(QDialog*)> box;
    QString typed;
    std::function<bool()> stored;
};

std::vector<TypedDialog> typedDialogs()
{
    return {
        {"AddNewBeerStyle", QStringLiteral("Edit Beer Style"),
         [](frmMain* m) {
             m->mnuViewBeerStyles->trigger();
             // Edit > Add New Beer Style in the browser's menu.
             for (QAction* a : frmBeerStyles::instance()->findChildren<QAction*>())
                 if (a->text() == QStringLiteral("&Add New Beer Style")) return a->trigger();
             ADD_FAILURE() << "no Add New Beer Style command";
         },
         [](QDialog* d) { return static_cast<frmEditBeerStyle*>(d)->txtBeerStyle; }, QStringLiteral("Handed Porter"),
         [] {
             for (const StyleListItem& item : BeerStyles::db.list)
                 if (item.styleName == QStringLiteral("Handed Porter")) return true;
             return false;
         }},
        {"Properties", QStringLiteral("Quintavelo Properties"), [](frmMain* m) { m->mnuFileProperties->trigger(); },
         [](QDialog* d) { return static_cast<frmProperties*>(d)->txtUserName; }, QStringLiteral("Brewer Bob"),
         [] { return defaultSettings.UserName.trimmed() == QStringLiteral("Brewer Bob"); }},
    };
}

struct EndCase {
    TypedDialog dialog;
    Request request;
    MsgAnswer answer;
};

// The desktop's session asking the program to save at log-out.
class LogOutSession : public SessionEnd {
public:
    bool allowsInteraction() override { return true; }
    void cancel() override { cancelled = true; }
    bool cancelled = false;
};

// A close the window system asks for: Qt passes it to a window no modal
// window blocks; the main window's, which the dialog blocks, becomes its
// close through the program's watch on the window system.
void closeAsTheWindowSystemDoes(QWidget* w)
{
    if (!closeHeldBack(w)) {
        QCloseEvent e;
        QCoreApplication::sendEvent(w->windowHandle(), &e);
    } else if (w == mainForm) {
        closeHeldBackMainWindow(w);
    }
}

class TypedValuesAtTheEndTest : public MainWindowTest, public ::testing::WithParamInterface<EndCase> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        BeerStyles::db = StyleDatabase();
        writeFile(dataPath(QString::fromLatin1(kCategoryFileName)),
                  BeerStyles::encodeCategory(makeCategory(QStringLiteral("1A"), QStringLiteral("Ale"))));
        writeFile(dataPath(QString::fromLatin1(kStyleFileName)),
                  styleEntry(makeStyle({QStringLiteral("Pale Ale"), 0, 2}), QByteArray()));
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        BeerStyles::db = StyleDatabase();
    }

    // The request of the case, made as the brewer or the desktop makes it.
    void request(QDialog* dialog)
    {
        switch (GetParam().request) {
        case Request::FileExit: mainForm->mnuFileExit->trigger(); break;
        case Request::MainWindowClose: closeAsTheWindowSystemDoes(mainForm); break;
        case Request::CloseEveryWindow: {
            QList<QPointer<QWidget>> windows{dialog};
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && w->windowType() != Qt::Popup && !windows.contains(w)) windows << w;
            for (const QPointer<QWidget>& w : windows)
                QMetaObject::invokeMethod(
                    qApp, [w] { if (w && w->isVisible()) closeAsTheWindowSystemDoes(w); }, Qt::QueuedConnection);
            break;
        }
        case Request::LogOut: programEnd::logOut(session); break;
        }
    }

    LogOutSession session;
};

TEST_P(TypedValuesAtTheEndTest, TheValueIsStoredOrDiscardedAsChosenAndTheProgramEndsOrStaysWhole)
{
    const EndCase& c = GetParam();
    start();
    QPointer<frmMain> main = mainForm;
    const QString question = QStringLiteral("Keep the Values Entered in \"%1\"?").arg(c.dialog.title);
    // Cancel keeps the dialog: a close of every window asks at the dialog's
    // own close and again as the end makes way for it.
    prompt.answers = {c.answer, c.answer};
    bool typed = false;
    bool stayedWhole = false;
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<QDialog*>(QApplication::activeModalWidget());
        if (typed || !dialog || !dynamic_cast<TypedValues*>(dialog)) return;
        typed = true;
        QLineEdit* box = c.dialog.box(dialog);
        box->selectAll();
        QTest::keyClicks(box, c.dialog.typed);
        ASSERT_TRUE(dynamic_cast<TypedValues*>(dialog)->holdsTypedValues());
        const QPointer<QDialog> guard(dialog);
        request(dialog);
        if (c.answer != MsgAnswer::Cancel) return;
        // The question was answered Cancel: nothing closes, the program goes on.
        // A close of every window asks at the dialog's own close and again as the end makes way.
        const int questions = c.request == Request::CloseEveryWindow ? 2 : 1;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return prompt.texts().count(question) == questions && !programEnd::underWay(); }, 5000));
        QTest::qWait(50);
        ASSERT_TRUE(guard);
        EXPECT_TRUE(guard->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), guard.data());
        EXPECT_EQ(box->text(), c.dialog.typed);
        EXPECT_TRUE(main && main->isVisible());
        EXPECT_FALSE(programEnd::ended());
        EXPECT_EQ(session.cancelled, c.request == Request::LogOut);
        stayedWhole = true;
        guard->reject();
    });
    watch.start();
    c.dialog.open(main);
    watch.stop();
    ASSERT_TRUE(typed) << "the dialog did not open";
    EXPECT_EQ(prompt.texts().value(0), question);
    EXPECT_EQ(prompt.shown.value(0).defaultButton, MsgDefault::First);

    if (c.answer == MsgAnswer::Cancel) {
        EXPECT_TRUE(stayedWhole);
        EXPECT_FALSE(c.dialog.stored());
        ASSERT_TRUE(main);
        EXPECT_TRUE(main->isVisible());
        QTest::qWait(50);
        EXPECT_FALSE(programEnd::underWay()) << "the end was called off";
        return;
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return programEnd::ended(); }, 5000));
    EXPECT_EQ(c.dialog.stored(), c.answer == MsgAnswer::Yes);
    EXPECT_FALSE(session.cancelled);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(main);
    EXPECT_TRUE(loadedForms().isEmpty());
}

std::vector<EndCase> endCases()
{
    std::vector<EndCase> cases;
    for (const TypedDialog& d : typedDialogs())
        for (Request r : {Request::FileExit, Request::MainWindowClose, Request::CloseEveryWindow, Request::LogOut})
            for (MsgAnswer a : {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel}) cases.push_back({d, r, a});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Dialogs, TypedValuesAtTheEndTest, ::testing::ValuesIn(endCases()),
                         [](const ::testing::TestParamInfo<EndCase>& info) {
                             return std::string(info.param.dialog.name) + requestName(info.param.request) +
                                    answerName(info.param.answer);
                         });

} // namespace

namespace {

// A file dialog of the system cannot be answered for the brewer: the end is
// refused, the dialog comes to the front, nothing closes and nothing is asked.
class SystemDialogAtTheEndTest : public MainWindowTest {};

TEST_F(SystemDialogAtTheEndTest, TheEndIsRefusedAndTheProgramGoesOn)
{
    start();
    QPointer<frmMain> main = mainForm;
    QFileDialog files(main, QStringLiteral("Export Beer Styles to CSV File"));
    files.setOption(QFileDialog::DontUseNativeDialog);
    bool looked = false;
    QTimer::singleShot(0, &files, [&] {
        main->mnuFileExit->trigger();
        QTest::qWait(50);
        looked = true;
        EXPECT_TRUE(files.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &files);
        EXPECT_FALSE(programEnd::underWay());
        EXPECT_TRUE(main && main->isVisible());
        EXPECT_TRUE(prompt.shown.isEmpty());
        files.reject();
    });
    files.exec();
    EXPECT_TRUE(looked);
    QTest::qWait(50);
    EXPECT_FALSE(programEnd::underWay());
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
}

} // namespace
