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
// tool tip, and its text unless a caption is given. A click calls click(key).
QAction* addToolButton(QToolBar* bar, const QString& key, const QIcon& icon, const QString& tip,
                       QMap<QString, QAction*>& buttons, const std::function<void(const QString&)>& click,
                       const QString& caption = QString());

} // namespace qv
