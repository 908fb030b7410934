/*
 * Builds a window's fixed tool bar and fills it with actions that report their key to one shared
 * click handler.
 */
#include "app/UiToolBar.h"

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
                       QMap<QString, QAction*>& buttons, const std::function<void(const QString&)>& click,
                       const QString& caption)
{
    QAction* a = bar->addAction(icon, caption.isEmpty() ? tip : caption);
    a->setToolTip(tip);
    a->setData(key);
    // A key used twice leaves the map pointing at the later action, though both stay on the bar.
    buttons.insert(key, a);
    // The handler and key are captured by copy, so the caller's may go; the connection ends with
    // the bar.
    QObject::connect(a, &QAction::triggered, bar, [click, key] { click(key); });
    return a;
}

} // namespace qv
