/*
 * Switches a widget's stay-on-top flag and keeps a shown window shown.
 */
#include "kit/UiAlwaysOnTop.h"

#include <QWidget>

namespace qv {

int setAlwaysOnTop(QWidget* window, bool onTop)
{
    if (!window) return 0;
    const bool wasVisible = window->isVisible();
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing the flag hides a shown window; one hidden beforehand stays hidden.
    if (wasVisible && !window->isVisible()) window->show();
    return onTop ? 1 : 0;
}

} // namespace qv
