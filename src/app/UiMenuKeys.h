#pragma once
// Alt+letter opens the menu of the menu bar with that access key even when a
// control of the window (a tab, a button) carries the same key: the menu bar's
// keys come first, as brewers know them from their desktop.
class QMainWindow;

namespace qv {

// Installs the priority on the window; it lasts as long as the window does.
void giveMenuKeysPriority(QMainWindow* window);

} // namespace qv
