/*
 * Builds a window's fixed tool bar and its keyed buttons, and lets other code press a button by
 * its key. The key an action carries as data is also its entry in the caller's map, which is where
 * clickToolButton finds it.
 */
#include "kit/UiToolBar.h"
#include "kit/UiBoxGate.h"

#include <QAction>
#include <QMainWindow>
#include <QToolBar>

namespace qv {

QToolBar* addWindowToolBar(QMainWindow* window, const QString& title, int iconSide)
{
    QToolBar* bar = window->addToolBar(title);
    bar->setObjectName(QStringLiteral("tbToolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setContextMenuPolicy(Qt::PreventContextMenu);
    if (iconSide > 0) bar->setIconSize(QSize(iconSide, iconSide));
    return bar;
}

QAction* addToolButton(QToolBar* bar, const QString& key, const QIcon& icon, const QString& tip,
                       QMap<QString, QAction*>& buttons, std::function<void()> handler, const QString& caption)
{
    QAction* a = bar->addAction(icon, caption.isEmpty() ? tip : caption);
    a->setToolTip(tip);
    a->setData(key);
    // insert replaces an entry already under the key: a key used twice leaves the earlier button
    // on the bar but out of clickToolButton's reach.
    buttons.insert(key, a);
    // A button takes the window's values as its box gives them.
    if (handler)
        QObject::connect(a, &QAction::triggered, bar, [a, handler = std::move(handler)] {
            if (commandMayRun(a)) handler();
        });
    return a;
}

void clickToolButton(const QMap<QString, QAction*>& buttons, const QString& key)
{
    if (QAction* a = buttons.value(key)) runCommand(a);
}

} // namespace qv
