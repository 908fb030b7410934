#pragma once
// Boxes whose text a data file keeps hold only the letters the files can.
//
// The data files keep text in Windows-1252. Every text box of the program's
// windows (a line box, a box of several lines, the box of a list one may type
// in) holds its text to those letters whatever puts it there: a key, a
// paste, a drop, an input method, an undo, or the program putting in a file
// read from elsewhere. A letter the files cannot hold is replaced at once by
// the nearest one they can (nearestCp1252: "č" "c"), so the box shows what
// will be saved (Undo takes it back with the key), and the brewer is told
// which letters became which (lettersChangedMessage), once:
// - a letter the brewer types or pastes into the box he is in is told when
//   he leaves it (the focus moves on within its window, the window hides),
//   never in the middle of the typing: a message then would take the keys
//   that follow and lose them. At the latest it is told before any command
//   takes a window's values (a button, a key, a menu command, a tab, a close:
//   the box gate, UiBoxGate.h, and settleFocusedBox): the command is dropped
//   then, as for a number the box cannot read, and runs when given again; a
//   route that surely keeps nothing (a Cancel, the Escape or close of a
//   window that has one, a No to keeping the values) drops the letters
//   unsaid with the text, and a window that keeps its text as it closes
//   tells them as it goes;
// - a letter the program puts in (a file read into the comments, a setting
//   shown) is told as soon as that change is done, its event handled.
// After the message the focus and the cursor are where the brewer left them.
// The kit finds the boxes itself as they are first shown, so a box a window
// adds later is held the day it is added and no window keeps a list; a text a
// box was given before (a setting an earlier version kept) is held then too.
//
// Not held: a box that holds a number (its text is read as one, never
// saved), one a spin box uses, a read-only box, the boxes of the system's
// own dialogs, and a box its window marks with holdsAnyText: one whose text
// no Windows-1252 file keeps (a search box, a path, the recipe reader's text,
// a text the settings keep and nothing copies into a data file).
class QWidget;

namespace qv {

// Installs the guard once for the whole program (the start, each window's
// life and the tests' start call it; later calls do nothing).
void installFileTextGuard();

// Marks a box, or every box within a widget (a whole dialog), as one whose
// text no Windows-1252 file keeps: it holds any letter.
void holdsAnyText(QWidget* boxOrArea);

// Whether the guard holds this box's text to the files' letters now.
bool holdsFileText(const QWidget* box);

// Whether letters the brewer typed or pasted were replaced and are not told
// yet, in any window (a command of one window may write what another holds).
bool typedLettersUntold();
// A command is about to take values: the letters the brewer typed that are
// still to be told are told, now (tellTypedLettersNow) or once the event
// being handled is done (tellTypedLettersAfterEvent, from inside an event's
// delivery: a message runs a loop of its own). False when there were none:
// the command may run.
bool tellTypedLettersNow();
bool tellTypedLettersAfterEvent();
// The window leaves keeping nothing: its letters not told yet go unsaid.
void forgetLetters(const QWidget* window);

} // namespace qv
