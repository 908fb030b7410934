// Every window's commands as a user reaches them: each menu entry, tool-bar
// button, push button and key of every window leads somewhere.
#include "EveryWindow.h"
#include "recipe/RecipeWindowSteps.h"
#include "inventory/ShoppingList.h"
#include "common/AppPaths.h"
#include "kit/UiToolBar.h"
#include "platform/QtPlatform.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMetaMethod>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <map>
#include <string>

using namespace qv;

namespace {

class WindowCommandsTest : public test::EveryWindowTest {
protected:
    void SetUp() override
    {
        EveryWindowTest::SetUp();
        writeFile(paths::helpFilePath(), "help");
    }

    // Shows the window as the active one, as the user has it in front.
    static QWidget* bringUp(QWidget* w)
    {
        // A window opened from another one has it open behind.
        if (QWidget* owner = w->parentWidget()) owner->window()->show();
        w->show();
        w->activateWindow();
        // The offscreen platform can leave the focus with a window just hidden.
        if (QApplication::activeWindow() != w) QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        EXPECT_EQ(QApplication::activeWindow(), w);
        return w->focusWidget() ? w->focusWidget() : w;
    }
};

// Whether anything listens to a signal of an object (Qt lets only the object
// itself ask; a pointer to the inherited member asks for any object).
struct SignalListeners : QObject {
    static bool any(const QObject* o, const QMetaMethod& signal)
    {
        return (o->*(&SignalListeners::isSignalConnected))(signal);
    }
    static int count(const QObject* o, const char* signal) { return (o->*(&SignalListeners::receivers))(signal); }
};

template <class Signal>
bool connected(const QObject* o, Signal signal)
{
    return SignalListeners::any(o, QMetaMethod::fromSignal(signal));
}

QString describe(const QObject* o, const QString& text)
{
    const QString name = o->objectName().isEmpty() ? QString() : o->objectName() + QLatin1Char(' ');
    return name + QLatin1Char('"') + text + QLatin1Char('"');
}

// An action the user can choose (in a menu, on a tool bar, as a key) whose
// choice runs nothing.
bool actionRunsNothing(const QAction* a)
{
    if (a->associatedObjects().isEmpty()) return false; // never shown, no key
    if (a->isSeparator() || a->menu() || qobject_cast<const QWidgetAction*>(a)) return false;
    // Menus, menu bars, tool buttons (a tool bar's face of an action) and
    // action groups listen to their actions themselves.
    int own = a->actionGroup() ? 1 : 0;
    for (const QObject* o : a->associatedObjects())
        if (qobject_cast<const QMenu*>(o) || qobject_cast<const QMenuBar*>(o) || qobject_cast<const QToolButton*>(o))
            ++own;
    if (SignalListeners::count(a, SIGNAL(triggered(bool))) > own) return false;
    if (a->isCheckable() && connected(a, &QAction::toggled)) return false;
    // A menu that hands its chosen entry to one handler.
    for (const QObject* o : a->associatedObjects()) {
        for (const QObject* m = o; qobject_cast<const QMenu*>(m) || qobject_cast<const QMenuBar*>(m); m = m->parent()) {
            if (const auto* menu = qobject_cast<const QMenu*>(m); menu && connected(menu, &QMenu::triggered)) return false;
            if (const auto* bar = qobject_cast<const QMenuBar*>(m); bar && connected(bar, &QMenuBar::triggered))
                return false;
        }
    }
    if (const QActionGroup* g = a->actionGroup()) return !connected(g, &QActionGroup::triggered);
    return true;
}

// A button of the window's own (not a part of a composite control, not the
// face of a tool-bar action) whose click runs nothing.
bool buttonRunsNothing(const QAbstractButton* b)
{
    if (!qobject_cast<const QPushButton*>(b) && !qobject_cast<const QToolButton*>(b)) return false;
    if (b->objectName().startsWith(QLatin1String("qt_"))) return false;
    if (const auto* t = qobject_cast<const QToolButton*>(b); t && t->defaultAction()) return false;
    if (const auto* p = qobject_cast<const QPushButton*>(b); p && p->menu()) return false;
    if (const auto* box = qobject_cast<const QDialogButtonBox*>(b->parentWidget())) {
        if (connected(box, &QDialogButtonBox::clicked)) return false;
        switch (box->buttonRole(const_cast<QAbstractButton*>(b))) {
        case QDialogButtonBox::AcceptRole:
        case QDialogButtonBox::YesRole: return !connected(box, &QDialogButtonBox::accepted);
        case QDialogButtonBox::RejectRole:
        case QDialogButtonBox::NoRole: return !connected(box, &QDialogButtonBox::rejected);
        case QDialogButtonBox::HelpRole: return !connected(box, &QDialogButtonBox::helpRequested);
        default: return true;
        }
    }
    return !connected(b, &QAbstractButton::clicked) && !connected(b, &QAbstractButton::pressed) &&
           !connected(b, &QAbstractButton::released) && !connected(b, &QAbstractButton::toggled);
}

QStringList commandsThatRunNothing(const QWidget* window)
{
    QStringList found;
    for (const QAction* a : window->findChildren<QAction*>())
        if (actionRunsNothing(a)) found << QStringLiteral("action ") + describe(a, a->text());
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (buttonRunsNothing(b)) found << QStringLiteral("button ") + describe(b, b->text());
    for (const QShortcut* s : window->findChildren<QShortcut*>())
        if (!connected(s, &QShortcut::activated))
            found << QStringLiteral("key ") + describe(s, s->key().toString());
    return found;
}

// The windows' own actions and buttons are found by walking their children,
// so a command added later is covered without naming it here.
TEST_F(WindowCommandsTest, EveryMenuEntryToolButtonAndPushButtonReachesAHandler)
{
    for (const test::WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        const QStringList idle = commandsThatRunNothing(w);
        EXPECT_TRUE(idle.isEmpty()) << c.name << ": " << idle.join(QStringLiteral("; ")).toStdString();
    }
}

// The scan itself: an entry nobody connected is found, a connected one is not.
// A tool-bar button counts only with a handler of its own: one the bar passes
// its clicks on to would hide a button the handler has no case for.
TEST_F(WindowCommandsTest, TheScanFindsAnEntryThatRunsNothing)
{
    QWidget w;
    auto* menu = new QMenu(&w);
    QAction* wired = menu->addAction(QStringLiteral("Wired"));
    QObject::connect(wired, &QAction::triggered, &w, [] {});
    menu->addAction(QStringLiteral("Forgotten"));
    auto* button = new QPushButton(QStringLiteral("Idle"), &w);
    button->setObjectName(QStringLiteral("cmdIdle"));
    auto* bar = new QToolBar(&w);
    QMap<QString, QAction*> tools;
    int ran = 0;
    addToolButton(bar, QStringLiteral("Run"), QIcon(), QStringLiteral("Runs"), tools, [&ran] { ++ran; });
    addToolButton(bar, QStringLiteral("Idle"), QIcon(), QStringLiteral("Runs nothing"), tools, {});
    bar->addAction(QStringLiteral("Passed on"));
    QObject::connect(bar, &QToolBar::actionTriggered, &w, [](QAction*) {});
    EXPECT_EQ(commandsThatRunNothing(&w),
              (QStringList{QStringLiteral("action \"Forgotten\""), QStringLiteral("action \"Runs nothing\""),
                           QStringLiteral("action \"Passed on\""), QStringLiteral("button cmdIdle \"Idle\"")}));
    // The button of a key runs its own handler; an unknown key runs nothing.
    clickToolButton(tools, QStringLiteral("Run"));
    clickToolButton(tools, QStringLiteral("run"));
    clickToolButton(tools, QStringLiteral("Idle"));
    EXPECT_EQ(ran, 1);
}

// F1 where the user is: the page of the window in front.
// Labels show recipe, style, inventory and file texts: every label of every
// window shows its text as written, never as markup.
TEST_F(WindowCommandsTest, EveryLabelShowsPlainText)
{
    for (const test::WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        QStringList rich;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->textFormat() != Qt::PlainText) rich << l->objectName() + QLatin1Char('"') + l->text() + QLatin1Char('"');
        EXPECT_TRUE(rich.isEmpty()) << c.name << ": " << rich.join(QStringLiteral(", ")).toStdString();
    }
}

TEST_F(WindowCommandsTest, F1OpensTheHelpPageOfTheWindowInFront)
{
    for (const test::WindowCase& c : windows()) {
        if (c.helpContext < 0) continue;
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        QWidget* focus = bringUp(w);
        help.calls.clear();
        QTest::keyClick(focus, Qt::Key_F1);
        EXPECT_EQ(help.calls.size(), 1) << c.name;
        if (!help.calls.isEmpty()) {
            EXPECT_EQ(help.calls.last().page, helpPageForContext(c.helpContext)) << c.name;
        }
        w->hide();
    }
}

// F1 at a question opens, while the question waits, the help page of the
// window that asked: the question's own page when it has one.
TEST_F(WindowCommandsTest, F1AtAQuestionOpensTheHelpOfTheWindowThatAsked)
{
    const auto boxes = makeQtPrompt();
    platform::setPrompt(boxes.get());
    const struct {
        const char* name;
        std::function<QWidget*()> open;
        std::function<void(QWidget*)> ask;
        int helpContext;
    } cases[] = {
        {"Save Recipe",
         [this] {
             frmRecipe* r = recipe();
             currentRecipe().recChanged();
             return r;
         },
         [](QWidget* w) { QTest::keySequence(w, QKeySequence::Close); }, hcRecipe},
        {"Change Units", [] { return new frmProperties(); },
         [](QWidget* w) {
             QComboBox* units = static_cast<frmProperties*>(w)->cboUnitType;
             units->setCurrentIndex(units->currentIndex() == 1 ? 0 : 1);
         },
         hcProperties},
        {"Replace Existing Beer Styles", [] { return frmBeerStyles::instance(); },
         [](QWidget* w) { static_cast<frmBeerStyles*>(w)->mnuFileImportData_Click(0); }, hcBeerStyles},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        bringUp(w);
        help.calls.clear();
        QString title;
        bool stillAsking = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            if (QApplication::activeWindow() != box) QApplication::setActiveWindow(box);
            QTest::keyClick(box, Qt::Key_F1);
            stillAsking = box->isVisible() && QApplication::activeModalWidget() == box;
            QTest::keyClick(box, Qt::Key_Escape); // the answer that changes nothing
        });
        c.ask(w);
        EXPECT_EQ(title, QString::fromLatin1(c.name));
        EXPECT_TRUE(stillAsking);
        ASSERT_EQ(help.calls.size(), 1);
        EXPECT_EQ(help.calls[0].page, helpPageForContext(c.helpContext));
        w->hide();
    }
    platform::setPrompt(&prompt);
}

// Escape in a dialog or tool window does what its Cancel or Close does; a
// document window (a recipe, the lists) stays. Ctrl+W closes every window that
// has a Close command, asking to save first where Close asks.
TEST_F(WindowCommandsTest, EscapeClosesDialogsAndToolWindows)
{
    const QStringList stays = {"frmMain", "frmSplash", "frmRecipeList", "frmRecipe", "frmBeerStyles", "frmInventory",
                               "frmBatchLog"};
    const QStringList closeKey = {"frmHelp", "frmPreview", "frmFermentation", "frmComments", "frmRecReader",
                                  "frmHopsUtilization", "frmAdvMaltFormulator", "frmShoppingLst", "frmBatchLogList",
                                  "frmStyleMatch", "frmRecipeList", "frmRecipe", "frmBeerStyles", "frmInventory",
                                  "frmBatchLog", "frmInvCheck", "frmInventoryCmts", "frmBatchLogCmts", "frmStarter",
                                  "dlgLinesNotRead"};
    const QStringList saveQuestions = {QStringLiteral("Recipe has Changed, Save Changes?"),
                                       QStringLiteral("Batch Log has Changed, Save Changes?")};
    for (const bool byCloseKey : {false, true}) {
        for (const test::WindowCase& c : windows()) {
            const QString name = QString::fromLatin1(c.name);
            if (byCloseKey && !closeKey.contains(name)) continue;
            SCOPED_TRACE(std::string(c.name) + (byCloseKey ? " Ctrl+W" : " Escape"));
            QPointer<QWidget> w = c.open();
            QWidget* focus = bringUp(w);
            prompt.shown.clear();
            if (byCloseKey) {
                // A changed recipe asks first, as its Close does; No lets it go.
                prompt.answers = {MsgAnswer::No};
                QTest::keySequence(focus, QKeySequence::Close);
                prompt.answers.clear();
            } else {
                QTest::keyClick(focus, Qt::Key_Escape);
            }
            EXPECT_EQ(w && w->isVisible(), !byCloseKey && stays.contains(name)) << c.name;
            for (const QString& asked : prompt.texts())
                EXPECT_TRUE(byCloseKey && saveQuestions.contains(asked)) << c.name << ": " << asked.toStdString();
            if (w) w->hide();
        }
    }
}

// Enter in a box of a dialog presses the dialog's real default button and no
// other: in the category editor it used to press "Move Up" and reorder the
// categories. With the default buttons out of the way, Enter must press none.
TEST_F(WindowCommandsTest, EnterInABoxPressesNoButtonButTheDefault)
{
    for (const test::WindowCase& c : windows()) {
        auto* dialog = qobject_cast<QDialog*>(c.open());
        if (!dialog) continue;
        SCOPED_TRACE(c.name);
        // The buttons made the default as the dialog was built, before it shows.
        QList<QPushButton*> designedDefaults;
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->isDefault()) designedDefaults << b;
        bringUp(dialog);
        QStringList pressed;
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            if (designedDefaults.contains(b)) b->setEnabled(false);
            QObject::connect(b, &QPushButton::clicked, dialog, [&pressed, b] { pressed << b->text(); });
        }
        for (QLineEdit* box : dialog->findChildren<QLineEdit*>()) {
            if (!box->isVisible() || !box->isEnabled() || box->isReadOnly()) continue;
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, Qt::Key_Return);
            if (!dialog->isVisible()) break;
        }
        EXPECT_TRUE(pressed.isEmpty()) << c.name << ": " << pressed.join(QStringLiteral(", ")).toStdString();
        dialog->hide();
    }
}

// The access letter of a caption ("Propert&ies" -> 'i'), none without one.
QChar accessLetter(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&')) continue;
        if (text.at(i + 1) != QLatin1Char('&')) return text.at(i + 1).toLower();
        ++i; // "&&" is an ampersand
    }
    return QChar();
}

// Within a menu no two entries share an access letter, nor do two buttons of
// a window: Alt and the letter must reach one command.
TEST_F(WindowCommandsTest, NoTwoCommandsShareAnAccessLetter)
{
    const auto repeats = [](const QList<QString>& captions) {
        QStringList out;
        QMap<QChar, QString> seen;
        for (const QString& c : captions) {
            const QChar letter = accessLetter(c);
            if (letter.isNull()) continue;
            if (seen.contains(letter)) out << seen.value(letter) + QStringLiteral(" / ") + c;
            seen.insert(letter, c);
        }
        return out;
    };
    for (const test::WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        QStringList found;
        for (QMenuBar* bar : w->findChildren<QMenuBar*>()) {
            QList<QString> titles;
            for (QAction* a : bar->actions())
                if (a->isVisible()) titles << a->text();
            found << repeats(titles);
        }
        for (QMenu* menu : w->findChildren<QMenu*>()) {
            QList<QString> entries;
            for (QAction* a : menu->actions())
                if (a->isVisible() && !a->isSeparator()) entries << a->text();
            found << repeats(entries);
        }
        QList<QString> buttons;
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            if (!b->isHidden() && !qobject_cast<QToolButton*>(b)) buttons << b->text();
        found << repeats(buttons);
        EXPECT_TRUE(found.isEmpty()) << c.name << ": " << found.join(QStringLiteral("; ")).toStdString();
        w->hide();
    }
}

// Notes which command a key reaches, without running it.
class ShortcutCatcher : public QObject {
public:
    QAction* reached = nullptr;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut) return false;
        reached = qobject_cast<QAction*>(watched);
        return true;
    }
};

QAction* commandNamed(const QWidget* window, const QString& text)
{
    for (QAction* a : window->findChildren<QAction*>())
        if (a->text() == text && !a->associatedObjects().isEmpty()) return a;
    return nullptr;
}

// The keys a desktop user types reach the window's command, and its menu
// shows them. The main window's other entries keep no key.
TEST_F(WindowCommandsTest, StandardKeysReachTheirCommands)
{
    const struct {
        const char* window;
        QKeySequence::StandardKey key;
        const char* command;
    } cases[] = {
        {"frmMain", QKeySequence::Quit, "E&xit"},
        {"frmMain", QKeySequence::Print, "&Print..."},
        {"frmRecipe", QKeySequence::Save, "&Save"},
        {"frmRecipe", QKeySequence::Print, "&Print"},
        {"frmBatchLog", QKeySequence::Save, "Save Changes"},
        {"frmBatchLog", QKeySequence::Print, "Print"},
        {"frmRecipeList", QKeySequence::Find, "&Find"},
        {"frmRecipeList", QKeySequence::Print, "&Print"},
        {"frmBeerStyles", QKeySequence::Find, "&Find"},
        {"frmBeerStyles", QKeySequence::Print, "&Print"},
        {"frmInventory", QKeySequence::Find, "Find..."},
        {"frmInventory", QKeySequence::Print, "&Print"},
        {"frmShoppingLst", QKeySequence::Print, "Print"},
        {"frmPreview", QKeySequence::Print, "&Print"},
        {"frmComments", QKeySequence::Close, "&Close"},
        {"frmAdvMaltFormulator", QKeySequence::Close, "Close"},
        {"frmRecReader", QKeySequence::Close, "E&xit"},
        {"frmRecipeList", QKeySequence::Close, "&Close"},
        {"frmRecipe", QKeySequence::Close, "&Close"},
        {"frmBeerStyles", QKeySequence::Close, "&Close"},
        {"frmInventory", QKeySequence::Close, "&Close"},
        {"frmBatchLog", QKeySequence::Close, "&Close"},
        {"frmInvCheck", QKeySequence::Close, "&Close"},
    };
    std::map<std::string, std::function<QWidget*()>> open;
    for (const test::WindowCase& c : windows()) open[c.name] = c.open;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.command);
        // A key the platform does not have (Quit where programs end with the
        // window's close) is not given.
        if (QKeySequence::keyBindings(c.key).isEmpty()) continue;
        QWidget* w = open.at(c.window)();
        QAction* command = commandNamed(w, QString::fromLatin1(c.command));
        ASSERT_NE(command, nullptr);
        EXPECT_TRUE(command->shortcuts().contains(QKeySequence(c.key)));
        ShortcutCatcher catcher;
        command->installEventFilter(&catcher);
        QTest::keySequence(bringUp(w), QKeySequence(c.key));
        command->removeEventFilter(&catcher);
        EXPECT_EQ(catcher.reached, command);
        w->hide();
    }
}

// A single key never throws work away: Enter saves a changed recipe or batch
// log, and a question that deletes or replaces data keeps it. Each question is
// reached through the window's own menu entry or button.
TEST_F(WindowCommandsTest, SaveQuestionsDefaultToSavingAndDeleteQuestionsToKeeping)
{
    const struct {
        const char* title;
        std::function<void()> ask;
        MsgDefault expected;
    } cases[] = {
        {"Save Recipe",
         [this] {
             frmRecipe* r = recipe();
             r->show();
             r->txtRecipeTitle->setText(QStringLiteral("Changed"));
             r->mnuFileClose->trigger();
         },
         MsgDefault::First},
        {"Delete Ingredient",
         [this] {
             frmRecipe* r = recipe();
             test::clickRow(r, 1);
             r->cmdDeleteIngredient->click();
         },
         MsgDefault::Second},
        {"Delete Beer Style",
         [] {
             frmBeerStyles* w = frmBeerStyles::instance();
             w->selectRow(0);
             commandNamed(w, QStringLiteral("&Delete Beer Style"))->trigger();
         },
         MsgDefault::Second},
        {"Replace Existing Beer Styles",
         [] { commandNamed(frmBeerStyles::instance(), QStringLiteral("&Replace Existing Styles..."))->trigger(); },
         MsgDefault::Second},
        {"Clear Shopping List",
         [] {
             frmShoppingLst* w = frmShoppingLst::instance();
             w->addItem(0, QStringLiteral("Pale Malt"), 5, false, QStringLiteral("Lbs"), 1.2);
             commandNamed(w, QStringLiteral("Clear Shopping List"))->trigger();
         },
         MsgDefault::Second},
        {"Delete from List",
         [] {
             frmShoppingLst* w = frmShoppingLst::instance();
             w->selectRow(0);
             commandNamed(w, QStringLiteral("Delete Item"))->trigger();
         },
         MsgDefault::Second},
        {"Replace Existing Shopping List",
         [] { commandNamed(frmShoppingLst::instance(), QStringLiteral("Replace Existing Entries..."))->trigger(); },
         MsgDefault::Second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        prompt.shown.clear();
        // Cancel where the question has it, else No: nothing is saved or deleted.
        prompt.onMessage = [this](const test::ShownMessage& m) {
            prompt.answers = {m.buttons == MsgButtons::YesNoCancel || m.buttons == MsgButtons::OKCancel ? MsgAnswer::Cancel
                              : m.buttons == MsgButtons::YesNo                                         ? MsgAnswer::No
                                                                                                        : MsgAnswer::OK};
        };
        c.ask();
        prompt.onMessage = nullptr;
        ASSERT_FALSE(prompt.shown.isEmpty());
        EXPECT_EQ(prompt.shown.first().title, QString::fromLatin1(c.title));
        EXPECT_EQ(prompt.shown.first().defaultButton, c.expected);
    }
    // The answers kept everything.
    EXPECT_EQ(currentRecipe().ingredientRowCount(), 3);
    EXPECT_EQ(shoppingList().rowCount(), 1);
}

} // namespace
