#pragma once
// The tool bar of a window, as every window here has it: in its place (not
// movable or floatable, no tool-bar menu), with buttons named by key.
#include <QIcon>
#include <QMap>
#include <QString>
#include <functional>

class QAction;
class QMainWindow;
class QToolBar;

namespace qv {

// The window's tool bar, named "tbToolBar"; `iconSide` 0 keeps the style's icon size.
QToolBar* addWindowToolBar(QMainWindow* window, const QString& title, int iconSide = 0);

// A button: the key is its data and its entry in `buttons`; the tip is its
// tool tip, and its text unless a caption is given. A click runs `handler`,
// the button's own; without one the button stays unconnected, so that the
// check of the windows' commands names it.
QAction* addToolButton(QToolBar* bar, const QString& key, const QIcon& icon, const QString& tip,
                       QMap<QString, QAction*>& buttons, std::function<void()> handler,
                       const QString& caption = QString());

// Does what a click on the button of `key` does: nothing for a key the bar
// has not, or for a button that is disabled.
void clickToolButton(const QMap<QString, QAction*>& buttons, const QString& key);

} // namespace qv
