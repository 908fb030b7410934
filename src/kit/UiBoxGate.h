#pragma once
// The one gate every command of a window passes before it takes the
// window's values. A command leaves no box, so the box being typed in is
// settled on the way in, whatever the route: a button clicked or pressed
// by its mnemonic key, a shortcut, a menu command, a tab changed, a list or
// a list of choices clicked, double-clicked or turned by the wheel, a tab
// widget's page turned by its keys (Ctrl+Tab, Ctrl+PageDown), the
// arrows beside a box, and the window's close. An event filter of the whole
// application sees each of these before the widget it is for, and settles
// the focused box of that widget's window (settleFocusedBox): a number box
// whose text reads as no number has then told so once and keeps the text,
// selected, to correct, and the event is dropped, so that the command never
// runs. Letters the brewer typed that the data files cannot hold, replaced
// and not told yet (UiFileText.h), are told the same way, after the event,
// and the command is dropped: it runs when given again. A button, action or shortcut a window adds later passes the same
// gate the day it is added; no window lists its commands.
//
// What passes without settling: moves within the box itself, opening a
// menu (only the command chosen in it counts), a label's mnemonic (a move
// of the focus, which the box refuses itself) and the help (F1, a tool bar's
// "Help", the Help menu).
// A dialog holding typed values closes through its own question ("Keep the
// Values Entered in ...?"), whose Yes settles the box as its OK does, and
// whose No leaves.
// What keeps nothing is never refused: a Cancel button (and a dialog's Close
// button), Escape in a dialog or in a window with a Cancel button, and the
// close of a dialog or of a window that keeps nothing (one with a Cancel
// button, or one marked so) pass, and the text the box cannot read is
// dropped on the way (the box shows what it held before the typing), so
// that nothing the window does on its way out can read it.
// The box's own context menu (its Paste, Undo, Delete) works on its text, in
// a box of one line or of several.
// A box tells after the event it refused has gone by: its message runs a
// loop of its own, and a window closed meanwhile is never touched again.
// A command run without an event of the brewer's (an action the program
// triggers, a tool bar's or a menu's command the kit connects) passes the
// same gate as it runs: runCommand, commandMayRun.
class QAction;
class QObject;

namespace qv {

// Installs the gate once; every number box does so as it is made.
void installBoxGate();
// Whether a widget, an action or a shortcut passes without settling: help.
bool takesNoValues(const QObject* command);
// Marks a button, an action, a shortcut or a window as leaving while keeping
// nothing (a Close that only closes; a window whose close keeps no values).
void leavesKeepingNothing(QObject* route);
// Marks a command (a Close key) as the close of its window: it keeps what
// the window's close keeps.
void closesItsWindow(QObject* command);
// Whether the route leaves keeping nothing: marked so, or a Cancel button,
// or a dialog's Close button, or (for a window) a dialog or a window with a
// Cancel button, or the close command of such a window.
bool keepsNothing(const QObject* route);
// Whether the command may run: the focused box of the window it belongs to
// (its menu's or its tool bar's) has settled, or the command takes no value.
// False when that box told a text it cannot read: the command stops.
bool commandMayRun(QAction* command);
// Triggers the action as the program's own command: only once the box of its
// window has settled, however the action's handlers are connected.
void runCommand(QAction* command);

} // namespace qv
