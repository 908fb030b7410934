// Every window's commands as a user reaches them: each menu entry, tool-bar
// button, push button and key of every window leads somewhere.
#include "EveryWindow.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QWidgetAction>

using namespace qv;

namespace {

class WindowCommandsTest : public test::EveryWindowTest {};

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
    // Menus, menu bars and action groups listen to their actions themselves.
    int own = a->actionGroup() ? 1 : 0;
    for (const QObject* o : a->associatedObjects())
        if (qobject_cast<const QMenu*>(o) || qobject_cast<const QMenuBar*>(o)) ++own;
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
TEST_F(WindowCommandsTest, TheScanFindsAnEntryThatRunsNothing)
{
    QWidget w;
    auto* menu = new QMenu(&w);
    QAction* wired = menu->addAction(QStringLiteral("Wired"));
    QObject::connect(wired, &QAction::triggered, &w, [] {});
    menu->addAction(QStringLiteral("Forgotten"));
    auto* button = new QPushButton(QStringLiteral("Idle"), &w);
    button->setObjectName(QStringLiteral("cmdIdle"));
    EXPECT_EQ(commandsThatRunNothing(&w),
              (QStringList{QStringLiteral("action \"Forgotten\""), QStringLiteral("button cmdIdle \"Idle\"")}));
}

} // namespace
