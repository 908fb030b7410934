#pragma once
// The parts of the start procedure that need no window.
#include <QString>
#include <QStringList>

namespace qv {

// The recipe file named on the command line: the whole text after the program
// name, blanks removed at both ends and one pair of surrounding double quotes
// taken off (a path given in quotes names the same file).
QString commandLinePath(const QString& commandLineText);

// The splash wait: processes pending events until `seconds` have passed since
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
