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

// One indented line per failed file: "    QVStyle.dat (Permission denied)".
QString failureLines(const QList<FileCopyFailure>& failed);

} // namespace qv
