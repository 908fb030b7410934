#pragma once
// Alt+letter opens the menu of the menu bar with that access key even when a
// control of the window (a tab, a button) carries the same key: the menu bar's
// keys come first, as brewers know them from their desktop.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>

class QMainWindow;

namespace qv {

// Installs the priority on the window; it lasts as long as the window does.
void giveMenuKeysPriority(QMainWindow* window);

// Adds a command to a menu that calls handler (a member function of receiver,
// or any callable living as long as receiver) when chosen.
template <class Receiver, class Handler>
QAction* addMenuCommand(QMenu* menu, const QString& text, Receiver* receiver, Handler handler,
                        const QKeySequence& key = {})
{
    QAction* a = menu->addAction(text);
    if (!key.isEmpty()) a->setShortcut(key);
    QObject::connect(a, &QAction::triggered, receiver, handler);
    return a;
}

} // namespace qv
