#pragma once
#include <QString>

// Where the program's files lie. The program folder holds Reference and the help
// file; the data root holds Data, Backups, QVError.log and QVStatus.log. Both are
// the executable's folder unless that is not writable, when the data root is the
// per-user data folder. Tests point both at a temporary folder.
namespace qv::paths {

void setProgramFolder(const QString& folder); // sets the data root too
void setDataRoot(const QString& folder);
// Program folder = exeFolder; data root = exeFolder when writable, else the per-user data folder.
void initFromExecutable(const QString& exeFolder);

QString programFolder();
QString dataRoot();
QString dataFolder();      // <data root>/Data
QString referenceFolder(); // <program folder>/Reference
QString backupsFolder();   // <data root>/Backups
QString errorLogPath();    // <data root>/QVError.log
QString statusLogPath();   // <data root>/QVStatus.log
QString helpFilePath();    // <program folder>/Quintavelo2.chm
QString dataFile(const QString& name);      // <data root>/Data/name
QString referenceFile(const QString& name); // <program folder>/Reference/name

// Creates Data (and Backups) when missing; false when that failed.
bool ensureDataFolders();

} // namespace qv::paths
