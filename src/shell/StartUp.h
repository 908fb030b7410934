#pragma once
// The parts of the start procedure that need no window.
#include <QString>
#include <QStringList>

namespace qv {

// The recipe file named by the arguments after the program name. The system
// passes a path as one argument, blanks and all, and it is taken as it stands
// (but for one pair of double quotes around it, from a launcher that quotes
// what it passes). Several arguments are a path a shell cut at its blanks:
// they are joined again with one blank. Empty when they hold only blanks.
QString commandLinePath(const QStringList& args);

// The splash wait: events are handled until `seconds` have passed since
// startTime (a reading of the clock's timer) or the splash was clicked (also
// before the wait began: the start clears splashDismissed when the splash shows).
void waitOutSplash(double startTime, double seconds = 4.0);

// The program's own file names in the data root and its Data folder.
QStringList ownDataFileNames();
// Removes the temporary files that saves cut short by an end of the program
// left in the data root and Data (only those of the program's own files; a
// style save's set is finished or undone first). Returns how many were removed.
int removeLeftoverSaveFiles();

} // namespace qv
