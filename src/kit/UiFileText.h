#pragma once
// Boxes whose text a data file keeps hold only the letters the files can.
//
// The data files keep text in Windows-1252. Every text box of the program's
// windows (a line box, a box of several lines, the box of a list one may type
// in) holds its text to those letters whatever puts it there: a key, a
// paste, a drop, an input method, an undo, or the program putting in a file
// read from elsewhere. A letter the files cannot hold is replaced at once by
// the nearest one they can (nearestCp1252: "č" "c"), so the box shows what
// will be saved, and the brewer is told which letters became which as soon
// as the change is done (lettersChangedMessage). The kit finds the boxes
// itself as they are first shown, so a box a window adds later is held the
// day it is added and no window keeps a list; a text a box was given before
// (a setting an earlier version kept) is held then too.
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

} // namespace qv
