#pragma once
// Bringing a window forward: shown, raised above the others and given the
// keyboard, the way every "show me that window" command does it.
#include <QWidget>

namespace qv {

inline void showActivated(QWidget* w)
{
    w->show();
    w->raise();
    w->activateWindow();
}

} // namespace qv
