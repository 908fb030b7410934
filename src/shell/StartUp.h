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

// What a start made of the saves the last run left unfinished.
struct StartRecovery {
    int error = 0;      // 0: every journaled save is finished or undone
    QString failedFile; // the file it stopped at
    QString what;       // the save it could not finish, as the message names it
    // Told once each, whatever the error: changes finished, put back or kept
    // under Backups, this start's and those a start cut off never told.
    QStringList notices;
    QStringList toldAt; // the folders under Backups the notices tell of
    int removed = 0; // temporary files removed
};
// Finishes what saves cut short by an end of the program left, in the order
// their journals depend on one another: a restore that its journal committed
// (a full one, then one of the inventory alone), then a save of the style
// pair, then a change of the recipe files, then one of the batch logs. Only
// when all of them are done are the leftovers of saves that never reached
// their journal removed from the data root and Data (only those of the
// program's own files). A journal that cannot be finished for a cause the
// brewer can clear (a full disk, a read-only file, folder or disk, a drive
// not ready or failing) stops it there: nothing after it runs, and the data
// is not opened until Retry. Anything else (a journal not whole, a kept copy
// gone) is finished, put back or kept under Backups, told, and the data
// opens. A change whose answer may not have been what the files show (one
// told "may be on disk", or one cut off right at its commit) is settled one
// way and told which.
StartRecovery removeLeftoverSaveFiles();
// Once the notices were shown: the changes they tell of are told.
void forgetToldChanges(const StartRecovery& r);
// The question a start asks when it could not finish (Retry or Cancel).
QString unfinishedSaveText(const StartRecovery& r);

} // namespace qv
