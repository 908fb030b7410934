#pragma once
// Backup and restore of the program's data files as one set, and the
// remembered backup folder that the inventory's own backup shares.
#include "services/SelectFolder.h"
#include "common/Transaction.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace qv {

// The data files of a full backup, in the order they are copied.
const QStringList& databaseFileNames();

// "Settings"/"Backup Path": the folder under which backups are made and
// looked for; the Backups folder beside the data by default.
QString backupPath();
// The folder to remember for a chosen one: cut after its first folder named
// "Backups" (exact letter case), or the chosen folder itself when it has none.
QString backupBaseOf(const QString& chosenFolder);
void rememberBackupPath(const QString& chosenFolder);
// Where a restore's chooser opens: a folder that holds a backup (its marker
// file). The remembered backup folder itself when it holds one, else the
// newest backup in it (dated folders sort by their date), else that folder;
// a remembered folder that is gone gives the Backups folder of the data.
QString restoreStartFolder(const QString& markerFile);

// Whether two paths name the same folder, links and "." / ".." resolved.
bool isSameFolder(const QString& a, const QString& b);

struct FileCopyFailure {
    QString fileName;
    int errNumber = 0;
};

struct FileSetCopy {
    QStringList copied;
    QStringList missing; // not in the source folder; the target's file was left alone
    QList<FileCopyFailure> failed;
};

// Copies each named file whole from one folder into another, replacing the
// file there. A source that does not exist is skipped; a copy that fails
// leaves the target file as it was, and the next file is copied.
//   Each copy is a whole-file save, on disk when it is made: a kill or a power
//   cut leaves each file of the folder whole, old or copied, and every copy
//   once it has answered. A copy whose sync (its own or its folder's) failed
//   is a failed copy, also on a disk that stays bad: told with the rest, so a
//   backup never says it completed when a power cut could take a copy back.
//   What a copy cut off leaves beside the files (its temporary, the second
//   name of the file it replaced) is removed by the next save into that
//   folder or the next start, never a file of the brewer's. (A backup's
//   folder is made with makeFolders, so it is not lost with them; one whose
//   parent could not be synced is not made.)
FileSetCopy copyFileSet(const QStringList& names, const QString& fromFolder, const QString& toFolder);

// The journal of a full restore, in the data folder: it names the backup's
// files, written beside the data files before it, the data files set aside
// and the folder that keeps them, so a restore cut off after it is finished
// at the next start, never left half.
inline constexpr char kRestoreJournalFileName[] = "QVRestore.jnl";
// The same for the inventory window's restore of the inventory files alone.
inline constexpr char kInventoryRestoreJournalFileName[] = "QVInvRestore.jnl";

// Files of the data folder that belong to the data as it stands and would act
// on a restored set: the journals of the recipe files and of the batch logs,
// the journal of the style pair and that of an inventory restore. A full
// restore moves them aside with the data files the backup does not hold.
const QStringList& pendingJournalNames();

// What one kind of restore replaces, and how.
struct RestoreSet {
    QStringList fileNames; // the set's data files; a backup holds them under the same names
    QString journalName;   // its journal, in the data folder
    // Data files the backup lacks: moved whole into the folder that keeps the
    // data as it was (the data becomes the backup's as a whole), or left as they are.
    bool setAsideMissing = true;
    QStringList pendingJournals; // journals moved aside with the data (see pendingJournalNames)
    QString requiredFile;        // a backup without it is none; empty: any one of the set will do
};
// The full restore: every data file, QVRestore.jnl, QVRecipe.dat marks a backup.
const RestoreSet& fullRestoreSet();

// A restore as it went.
struct DataSetRestore {
    int error = 0;      // 0: the data files are those of the backup
    QString failedFile; // the file the restore stopped at
    // The new set stands committed but not yet in place (a move failed): the
    // next start puts it in place. The restore counts as made.
    bool finishedAtNextStart = false;
    // The restore failed as its journal was saved, and that could not be
    // taken back: it may be on disk or not. The next start settles it one way
    // and tells which.
    bool mayBeOnDisk = false;
    QStringList restored;  // the backup's files, now the data files
    QString keptFolder;    // where the data as it was is kept (empty: nothing was there)
    QStringList kept;      // every data file kept there, in the set's order
    QStringList keptAside; // of those, the ones the backup does not hold, moved there whole
    // The next start finishes or settles it: the data must not be written meanwhile.
    bool settledAtNextStart() const { return finishedAtNextStart || mayBeOnDisk; }
    bool changed() const { return error == 0 || settledAtNextStart(); }
};

// Makes the data folder hold the data as the backup in `backupFolder` holds
// it, as one transaction. Every file of the backup is read whole and every
// data file it replaces or sets aside is checked first (a file the brewer
// protected, or two names of one file, refuse the restore before anything
// changes). The data as it stands is kept whole, never deleted, in a new
// folder "Set aside by restore <date time>" under `keptBase`: a copy of each
// file the backup replaces, and each data file the backup does not hold (and
// a pending journal) moved there. The backup's files are written beside the
// data files, then the set's journal commits the restore, and only then are
// files moved and replaced. Whatever fails before the journal leaves every
// data file as it was. Links stay links: a replaced file is written where its
// link ends, and a link moved aside keeps naming its file.
//   A kill or a power cut at any step leaves the data as it was or as the
//   backup holds it, whole, and the latter once the restore has answered
//   done, with the data as it was in its "Set aside by restore" folder (that
//   folder and each copy in it on disk before the journal); see
//   common/SetChange.h. Answered not done, the next start shows the data as
//   it was, also on a disk that stays bad; answered "may be on disk"
//   (mayBeOnDisk), the next start settles it one way and tells which.
DataSetRestore restoreDataSet(const QString& backupFolder, const QString& dataFolder, const QString& keptBase,
                              const RestoreSet& set = fullRestoreSet());

// What a start did with a restore's journal.
struct RestoreRecovery {
    int error = 0;      // 0: no restore is pending any more
    QString failedFile; // the file finishing it stopped at
    // The journal of a restore put back, judged by its files or kept as
    // found, moved out of the data folder.
    QString journalKeptAt; // where it was moved (empty: none)
    QString keptFolder;    // that restore's folder of set-aside files
    // A restore that could not be finished (a file changed since, a new file
    // gone) put back whole: the files and why. journalKeptAt holds what was found.
    bool putBack = false;
    QList<std::pair<QString, ChangeProblem>> problems;
    TransactionOutcome outcome; // all a start found and did
    // Whether the brewer must be told (see needsNotice).
    bool toTell() const { return needsNotice(outcome); }
};
// At a start (and before another restore): finishes a restore of the set
// that its journal shows committed.
RestoreRecovery recoverRestoredDataSet(const QString& dataFolder, const RestoreSet& set = fullRestoreSet());
// What is told of a restore a start could not simply finish (toTell()).
QString restoreJournalNotice(const QString& journalName, const RestoreRecovery& r);

// One indented line per failed file: "    QVStyle.dat (Permission denied)".
QString failureLines(const QList<FileCopyFailure>& failed);

} // namespace qv
