#include "kit/UiBoxGate.h"
#include "kit/UiFileText.h"
#include "kit/UiNumericBox.h"
#include "kit/UiTypedValues.h"
#include "kit/UiUpDown.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QWheelEvent>

namespace qv {

namespace {

QString withoutMnemonic(QString text)
{
    text.remove(QLatin1Char('&'));
    return text.trimmed();
}

bool isHelpMenu(const QMenu* menu) { return menu && withoutMnemonic(menu->title()) == QLatin1String("Help"); }

// The widget a press or the wheel works: a button, a tab bar, a list, a list
// of choices, the arrows of a box, a slider; nothing for a scroll bar or a
// widget that only shows.
QWidget* actingWidget(QWidget* w, bool wheel)
{
    for (; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (qobject_cast<QScrollBar*>(w) || qobject_cast<QLineEdit*>(w)) return nullptr;
        if (qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QTabBar*>(w) ||
            qobject_cast<UpDown*>(w) || qobject_cast<QAbstractSlider*>(w))
            return w;
        // The wheel only scrolls a list or passes over a button.
        if (!wheel && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QAbstractItemView*>(w))) return w;
    }
    return nullptr;
}

// The window a menu's command works on: the one the menu was opened from.
QWidget* windowOfMenu(QMenu* menu)
{
    QWidget* w = menu;
    while (qobject_cast<QMenu*>(w) && w->parentWidget()) w = w->parentWidget();
    if (w && !qobject_cast<QMenu*>(w)) return w->window();
    return QApplication::activeWindow();
}

// A command of a menu (not one that opens another menu).
bool isMenuCommand(const QMenu* menu, const QAction* a)
{
    return a && !a->menu() && !a->isSeparator() && a->isEnabled() && a->isVisible() && !isHelpMenu(menu) &&
           !takesNoValues(a);
}

// The command a key pressed in an open menu runs: Enter runs the one
// highlighted, a letter the one it is the mnemonic of, when only one is.
QAction* menuKeyCommand(QMenu* menu, const QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return menu->activeAction();
    if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier) || e->text().isEmpty()) return nullptr;
    QAction* found = nullptr;
    for (QAction* a : menu->actions()) {
        if (!a->isVisible() || a->isSeparator()) continue;
        const QString text = a->text();
        const qsizetype amp = text.indexOf(QLatin1Char('&'));
        if (amp < 0 || amp + 1 >= text.size()) continue;
        if (text.at(amp + 1).toLower() != e->text().at(0).toLower()) continue;
        if (found) return nullptr; // two: the menu only moves between them
        found = a;
    }
    return found;
}

// A key that turns the page of the tab widget it is pressed in (Ctrl+Tab,
// Ctrl+Shift+Tab, Ctrl+PageDown, Ctrl+PageUp): a change of tab, as a click
// on the tab is.
bool turnsTabPage(const QWidget* w, const QKeyEvent* e)
{
    if (!(e->modifiers() & Qt::ControlModifier)) return false;
    const int k = e->key();
    if (k != Qt::Key_Tab && k != Qt::Key_Backtab && k != Qt::Key_PageUp && k != Qt::Key_PageDown) return false;
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QTabWidget*>(w)) return true;
    return false;
}

// The window an action's command works on: the one its menu or its tool bar
// stands in, else the active one.
QWidget* windowOfAction(QAction* action)
{
    for (QObject* o : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(o)) {
            if (QWidget* window = windowOfMenu(menu)) return window;
        } else if (auto* w = qobject_cast<QWidget*>(o)) {
            return w->window();
        }
    }
    return QApplication::activeWindow();
}

// A menu the box itself opened (its context menu): its commands work on the
// box's text.
bool isBoxMenu(QMenu* menu)
{
    QWidget* w = menu;
    while (qobject_cast<QMenu*>(w) && w->parentWidget()) w = w->parentWidget();
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w);
}

const char* const kKeepsNothing = "qvKeepsNothing";
const char* const kCloses = "qvCloses";

// A button of the window that leaves keeping nothing: its Cancel.
bool hasCancelButton(const QWidget* window)
{
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->window() == window && b->isVisible() && b->isEnabled() &&
            withoutMnemonic(b->text()) == QLatin1String("Cancel"))
            return true;
    return false;
}

// The letters typed in the window go unsaid with its text only on a route
// that surely keeps nothing: a Cancel, or the Escape and close of a window
// that has one. A window without one (a comments window keeps its text as it
// closes) tells them as it goes.
void dropLetters(QWidget* window, const QObject* route)
{
    if (!window) return;
    const auto* button = qobject_cast<const QAbstractButton*>(route);
    if ((route && route->property(kKeepsNothing).toBool()) ||
        (button && withoutMnemonic(button->text()) == QLatin1String("Cancel")) || hasCancelButton(window))
        forgetLetters(window);
}

void closeMenus()
{
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        if (QApplication::activePopupWidget() == popup) break;
    }
}

class BoxGate : public QObject {
public:
    explicit BoxGate(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // While a box tells, its message runs a loop of its own.
        if (telling_) return false;
        switch (e->type()) {
        case QEvent::Shortcut: return shortcut(o, e);
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: return press(o, static_cast<QMouseEvent*>(e));
        case QEvent::MouseButtonRelease: return release(o, static_cast<QMouseEvent*>(e));
        case QEvent::Wheel: return wheel(o);
        case QEvent::KeyPress:
            return escape(o, static_cast<QKeyEvent*>(e)) || menuKey(o, static_cast<QKeyEvent*>(e)) ||
                   pageKey(o, static_cast<QKeyEvent*>(e));
        case QEvent::Close: return close(o, e);
        default: return false;
        }
    }

private:
    // True when the focused box of `window` settled: the route goes on. A box
    // that cannot read its text tells once the event has gone by.
    bool boxesRead(QWidget* window)
    {
        if (!window) return true;
        const QScopedValueRollback<bool> telling(telling_, true);
        return settleFocusedBoxAfterEvent(window);
    }

    // A route that keeps nothing passes; the text its box cannot read is dropped.
    static bool leaves(QWidget* window, const QObject* route)
    {
        if (!window) return false;
        dropTypedText(window);
        dropLetters(window, route);
        return false;
    }

    // Escape in a window that leaves keeping nothing is its Cancel.
    static bool escape(QObject* o, const QKeyEvent* e)
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || e->key() != Qt::Key_Escape || e->modifiers() != Qt::NoModifier || qobject_cast<QMenu*>(w))
            return false;
        QWidget* window = w->window();
        if (keepsNothing(window)) leaves(window, window);
        return false;
    }

    // Whether the focus is in `w` or `w` is in the focused widget (a click
    // within the box itself).
    static bool withinFocus(const QWidget* w)
    {
        const QWidget* f = w->window()->focusWidget();
        return f && (f == w || f->isAncestorOf(w));
    }

    bool shortcut(QObject* o, QEvent* e)
    {
        if (takesNoValues(o)) return false;
        QWidget* window = nullptr;
        if (auto* w = qobject_cast<QWidget*>(o)) {
            // A label's mnemonic moves the focus, which the box refuses itself;
            // a menu bar's opens a menu.
            if (qobject_cast<QLabel*>(w) || qobject_cast<QMenuBar*>(w) || qobject_cast<QMenu*>(w)) return false;
            window = w->window();
        } else if (auto* a = qobject_cast<QAction*>(o)) {
            if (a->menu()) return false;
            window = windowOfAction(a);
        } else if (auto* s = qobject_cast<QShortcut*>(o)) {
            auto* owner = qobject_cast<QWidget*>(s->parent());
            window = owner ? owner->window() : QApplication::activeWindow();
        } else {
            return false;
        }
        if (keepsNothing(o)) return leaves(window, o);
        if (boxesRead(window)) return false;
        e->accept();
        return true;
    }

    bool press(QObject* o, QMouseEvent* e)
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return false;
        // In a menu the release chooses.
        if (qobject_cast<QMenu*>(w)) return false;
        QWidget* actor = actingWidget(w, false);
        // A button that takes the focus as it is pressed has it already: the
        // brewer left the box he typed in for it, its letters not told yet.
        if (!actor || takesNoValues(actor) || (withinFocus(w) && !typedLettersUntold())) return false;
        if (keepsNothing(actor)) return leaves(w->window(), actor);
        const QPointer<QWidget> pressed(w);
        if (boxesRead(w->window())) return false;
        dropped_ = pressed.data();
        e->accept();
        return true;
    }

    bool release(QObject* o, QMouseEvent* e)
    {
        if (dropped_ && o == dropped_) {
            // The release of a press dropped: the button it was on does nothing.
            dropped_ = nullptr;
            e->accept();
            return true;
        }
        if (auto* menu = qobject_cast<QMenu*>(o))
            return menuCommand(menu, menu->actionAt(e->position().toPoint()));
        return false;
    }

    bool wheel(QObject* o)
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w) return false;
        QWidget* actor = actingWidget(w, true);
        if (!actor || takesNoValues(actor) || withinFocus(w)) return false;
        return !boxesRead(w->window());
    }

    bool menuKey(QObject* o, QKeyEvent* e)
    {
        auto* menu = qobject_cast<QMenu*>(o);
        if (!menu) return false;
        return menuCommand(menu, menuKeyCommand(menu, e));
    }

    bool pageKey(QObject* o, QKeyEvent* e)
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || qobject_cast<QMenu*>(w) || !turnsTabPage(w, e)) return false;
        if (boxesRead(w->window())) return false;
        e->accept();
        return true;
    }

    // A menu's command, as it is chosen.
    bool menuCommand(QMenu* menu, QAction* a)
    {
        if (!isMenuCommand(menu, a) || isBoxMenu(menu)) return false;
        const QPointer<QWidget> window = windowOfMenu(menu);
        if (!window) return false;
        // The menu goes first: the box tells over its own window.
        if (focusedBoxUnreadable(window) || typedLettersUntold()) closeMenus();
        return window && !boxesRead(window);
    }

    bool close(QObject* o, QEvent* e)
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || !w->isWindow() || qobject_cast<QMenu*>(w)) return false;
        // Its question asks; a Yes keeps the values as its OK does, a No leaves.
        if (holdsTypedValues(w)) return false;
        if (keepsNothing(w)) return leaves(w, w);
        if (boxesRead(w)) return false;
        e->ignore();
        return true;
    }

    QPointer<QObject> dropped_;
    bool telling_ = false;
};

} // namespace

// Help takes no value: it is there while the brewer corrects a box too.
bool takesNoValues(const QObject* command)
{
    if (!command) return true;
    if (const auto* a = qobject_cast<const QAction*>(command)) {
        if (a->shortcut() == QKeySequence(QKeySequence::HelpContents)) return true;
        if (a->data().toString() == QLatin1String("Help")) return true;
        for (const QObject* o : a->associatedObjects())
            if (isHelpMenu(qobject_cast<const QMenu*>(o))) return true;
        return false;
    }
    if (const auto* s = qobject_cast<const QShortcut*>(command))
        return s->key() == QKeySequence(QKeySequence::HelpContents);
    if (const auto* b = qobject_cast<const QToolButton*>(command)) return takesNoValues(b->defaultAction());
    return false;
}

void leavesKeepingNothing(QObject* route) { route->setProperty(kKeepsNothing, true); }

void closesItsWindow(QObject* command) { command->setProperty(kCloses, true); }

bool keepsNothing(const QObject* route)
{
    if (!route) return false;
    if (route->property(kKeepsNothing).toBool()) return true;
    if (route->property(kCloses).toBool()) {
        if (const auto* a = qobject_cast<const QAction*>(route))
            return keepsNothing(windowOfAction(const_cast<QAction*>(a)));
        return false;
    }
    if (const auto* b = qobject_cast<const QAbstractButton*>(route)) {
        const QString text = withoutMnemonic(b->text());
        // A dialog's Close does what its close does.
        return text == QLatin1String("Cancel") ||
               (text == QLatin1String("Close") && qobject_cast<const QDialog*>(b->window()));
    }
    if (const auto* w = qobject_cast<const QWidget*>(route); w && w->isWindow())
        return qobject_cast<const QDialog*>(w) || hasCancelButton(w);
    return false;
}

bool commandMayRun(QAction* command)
{
    if (!command || takesNoValues(command)) return true;
    QWidget* window = windowOfAction(command);
    if (keepsNothing(command)) {
        if (window) {
            dropTypedText(window);
            dropLetters(window, command);
        }
        return true;
    }
    return !window || settleFocusedBox(window);
}

void runCommand(QAction* command)
{
    if (command && command->isEnabled() && commandMayRun(command)) command->trigger();
}

void installBoxGate()
{
    static QPointer<BoxGate> gate;
    if (gate || !qApp) return;
    gate = new BoxGate(qApp);
    qApp->installEventFilter(gate);
}

} // namespace qv
