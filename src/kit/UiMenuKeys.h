#pragma once
// Alt+letter opens the menu of the menu bar with that access key even when a
// control of the window (a tab, a button) carries the same key: the menu bar's
// keys come first, as brewers know them from their desktop.
#include "common/Links.h"
#include "kit/UiBoxGate.h"

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QString>
#include <functional>
#include <type_traits>

class QDialog;
class QMainWindow;
class QWidget;

namespace qv {

// Installs the priority on the window; it lasts as long as the window does.
void giveMenuKeysPriority(QMainWindow* window);

// Keys of the window (in no menu) that run `run` wherever the focus is in the
// window.
QAction* addWindowKey(QWidget* window, const QList<QKeySequence>& keys, const std::function<void()>& run);

// F1 anywhere in the window opens the window's page of the help file
// (context 0: the contents page).
void addHelpKey(QWidget* window, int helpContext);
// What F1 runs for a help context. Opening the help is a service above the
// kit; the shell connects it at start.
inline Link<void(int helpContext)> helpKeyOpens{"helpKeyOpens"};

// Escape in the window does what its Cancel or Close does. A control that uses
// Escape itself (an open list, a cell being edited) keeps it.
void closeOnEscape(QWidget* window, const std::function<void()>& close);

// The platform's Close key (Ctrl+W) for a tool window: on its Close command
// when it has one in a menu, otherwise as a key of the window.
void addCloseKey(QWidget* window, QAction* closeCommand, const std::function<void()>& close = {});

// In a dialog only its real default button (if any) takes Enter: the other
// push buttons never become the default because they or a box has the focus.
void onlyDefaultButtonTakesEnter(QDialog* dialog);

// A command's standard key, shown in its menu. A key the command already has
// (its own, as the program has always had it) stays.
void giveStandardKey(QAction* command, QKeySequence::StandardKey key);

// Connects a command to handler (a member function of receiver, or any
// callable living as long as receiver),
// which runs once the window's box has settled (commandMayRun).
template <class Receiver, class Handler>
void connectCommand(QAction* a, Receiver* receiver, Handler handler)
{
    QObject::connect(a, &QAction::triggered, receiver, [a, receiver, handler = std::move(handler)] {
        if (!commandMayRun(a)) return;
        if constexpr (std::is_invocable_v<Handler, Receiver*>)
            std::invoke(handler, receiver);
        else
            handler();
    });
}

// Adds a command to a menu that calls handler (as connectCommand) when chosen, once the window's box has settled (commandMayRun).
template <class Receiver, class Handler>
QAction* addMenuCommand(QMenu* menu, const QString& text, Receiver* receiver, Handler handler,
                        const QKeySequence& key = {})
{
    QAction* a = menu->addAction(text);
    if (!key.isEmpty()) a->setShortcut(key);
    connectCommand(a, receiver, std::move(handler));
    return a;
}

} // namespace qv
