#pragma once
// The window system's closes of the main window that Qt does not pass on.
// Qt drops a close the window manager asks for (the title bar's button, the
// desktop's log-out) while a modal window blocks the main window, and it does
// not notice when another program destroys the main window's native window.
// Under X11 both are watched: the first becomes the main window's close (the
// program's end, which makes way for the dialogs first), the second is handed
// to `windowLost` (the program ends, or gives the window back). Elsewhere
// nothing is watched.
#include <QPointer>
#include <QWidget>
#include <functional>

namespace qv {

// Whether Qt holds a window system's close of the window back: a modal window
// blocks it.
bool closeHeldBack(const QWidget* window);
// What becomes of a window manager's close of the main window that Qt held
// back: the main window's own close, from the event loop.
void closeHeldBackMainWindow(QWidget* main);

void watchWindowSystemCloses(QWidget* main, std::function<void()> windowLost);

} // namespace qv
