#pragma once
// Backup and restore of the program's data files as one set, and the
// remembered backup folder that the inventory's own backup shares.
#include "services/SelectFolder.h"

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
FileSetCopy copyFileSet(const QStringList& names, const QString& fromFolder, const QString& toFolder);

// The journal of a full restore, in the data folder: the backup's files are
// all written beside the data files first and only then put in their places,
// so a restore cut off part-way is finished at the next start, never left half.
inline constexpr char kRestoreJournalFileName[] = "QVRestore.jnl";

// Files of the data folder that belong to the data as it stands and would act
// on a restored set: the undo journal of the recipe files and the journal of
// the style pair. A restore moves them aside with the data files the backup
// does not hold.
const QStringList& pendingJournalNames();

// A full restore as it went.
struct DataSetRestore {
    int error = 0;      // 0: the data files are those of the backup
    QString failedFile; // the file the restore stopped at
    // The new set stands committed but not yet in place (a move failed): the
    // next start puts it in place. The restore counts as made.
    bool finishedAtNextStart = false;
    QStringList restored;  // the backup's files, now the data files
    QString keptFolder;    // where the files below were moved (empty: none)
    QStringList keptAside; // data files the backup does not hold, moved aside whole
    bool changed() const { return error == 0 || finishedAtNextStart; }
};

// Makes the data folder hold the data as the backup in `backupFolder` holds
// it. Every file of the backup is read and every data file it replaces is
// checked first (a file the brewer protected, or two names of one file,
// refuse the restore before anything changes). A data file of the set that
// the backup does not hold, and a pending journal, is moved aside, never
// deleted, into a new folder "Set aside by restore <date time>" under
// `keptBase`. The backup's files then replace the data files together, through
// kRestoreJournalFileName. Whatever fails before that leaves every data file as
// it was (the files moved aside are put back). Links stay links: a replaced
// file is written where its link ends, and a link moved aside keeps naming its
// file.
DataSetRestore restoreDataSet(const QString& backupFolder, const QString& dataFolder, const QString& keptBase);
// At a start: finishes a restore that a journal shows committed.
int recoverRestoredDataSet(const QString& dataFolder);

// One indented line per failed file: "    QVStyle.dat (Permission denied)".
QString failureLines(const QList<FileCopyFailure>& failed);

} // namespace qv
