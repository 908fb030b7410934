#pragma once
#include <QString>

// Where the program's files lie. The program folder holds what ships with the
// program and is only read: Reference, the help file and InitialData (the
// initial style files). The data root holds what the brewer writes: Data,
// Backups, QVError.log and QVStatus.log. The data root is the per-user data
// folder, unless the program folder already holds a Data folder (a portable
// install, or a setup from before) or the command line names another folder.
// Tests point both at a temporary folder.
namespace qv::paths {

void setProgramFolder(const QString& folder); // sets the data root too
void setDataRoot(const QString& folder);

// The per-user data folder of the program ("Quintavelo 2" under the user's
// application data location).
QString perUserDataFolder();

// The data root for a program started from exeFolder: explicitRoot when given,
// else exeFolder when it already holds a Data folder, else perUserFolder.
QString chooseDataRoot(const QString& exeFolder, const QString& explicitRoot, const QString& perUserFolder);

// Program folder = exeFolder; data root as chooseDataRoot picks it with the
// per-user data folder.
void initFromExecutable(const QString& exeFolder, const QString& explicitRoot = QString());

// The command-line option that names the data root ("--data-root=FOLDER" or
// "--data-root FOLDER"): taken out of args, its folder returned (empty when absent).
QString takeDataRootOption(QStringList& args);

QString programFolder();
QString initialDataFolder(); // <program folder>/InitialData (shipped style files, read only)
QString dataRoot();
QString dataFolder();      // <data root>/Data
QString referenceFolder(); // <program folder>/Reference
QString backupsFolder();   // <data root>/Backups
QString errorLogPath();    // <data root>/QVError.log
QString statusLogPath();   // <data root>/QVStatus.log
QString helpFilePath();    // <program folder>/Quintavelo2.qch
QString dataFile(const QString& name);      // <data root>/Data/name
QString referenceFile(const QString& name); // <program folder>/Reference/name
QString initialDataFile(const QString& name); // <program folder>/InitialData/name

// Creates the data root, Data and Backups when missing, each on disk in its
// parent (makeFolders) before a file is saved in it; false when that failed.
bool ensureDataFolders();

} // namespace qv::paths
