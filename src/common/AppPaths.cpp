/*
 * Keeps one root folder for the program and one for the data, and joins the paths of the program's
 * files from them at each call. Nothing is cached, so a new root shows in the next call, while
 * strings handed out before keep the old one. At start-up, initFromExecutable sets both roots, and
 * ensureDataFolders then works on whichever data root is set.
 */
#include "common/AppPaths.h"
#include "common/AppInfo.h"
#include "common/FileIO.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace qv::paths {
namespace {
QString gProgram = QDir::currentPath();
QString gData = QDir::currentPath();

// An absolute b comes back unchanged, since QDir::filePath ignores the folder then.
QString join(const QString& a, const QString& b) { return QDir(a).filePath(b); }

const QString kDataRootOption = QStringLiteral("--data-root");
} // namespace

void setProgramFolder(const QString& folder)
{
    gProgram = QDir(folder).absolutePath();
    // The data root follows, so setDataRoot has to come after this call or its choice is lost.
    gData = gProgram;
}

void setDataRoot(const QString& folder) { gData = QDir(folder).absolutePath(); }

QString perUserDataFolder()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) base = QDir::homePath();
    return join(base, programTitle());
}

QString chooseDataRoot(const QString& exeFolder, const QString& explicitRoot, const QString& perUserFolder)
{
    if (!explicitRoot.isEmpty()) return QDir(explicitRoot).absolutePath();
    // A plain file named Data does not count. With /opt/q/Data present the root is /opt/q, because
    // dataFolder() appends Data itself.
    if (QFileInfo(join(exeFolder, QStringLiteral("Data"))).isDir()) return QDir(exeFolder).absolutePath();
    return QDir(perUserFolder).absolutePath();
}

void initFromExecutable(const QString& exeFolder, const QString& explicitRoot)
{
    setProgramFolder(exeFolder);
    setDataRoot(chooseDataRoot(exeFolder, explicitRoot, perUserDataFolder()));
}

QString takeDataRootOption(QStringList& args)
{
    QString root;
    // The index stays put after a removal, as the next argument has moved into its place; when the
    // option is repeated, the last folder wins.
    for (int i = 0; i < args.size();) {
        const QString& a = args[i];
        if (a.startsWith(kDataRootOption + QLatin1Char('='))) {
            root = a.mid(kDataRootOption.size() + 1);
            args.removeAt(i);
        } else if (a == kDataRootOption) {
            if (i + 1 < args.size()) root = args[i + 1];
            // As the last argument the option has no folder after it: min(2, 1) removes it alone.
            args.remove(i, std::min<qsizetype>(2, args.size() - i));
        } else {
            ++i;
        }
    }
    return root;
}

QString programFolder() { return gProgram; }
QString initialDataFolder() { return join(gProgram, QStringLiteral("InitialData")); }
QString dataRoot() { return gData; }
QString dataFolder() { return join(gData, QStringLiteral("Data")); }
QString referenceFolder() { return join(gProgram, QStringLiteral("Reference")); }
QString backupsFolder() { return join(gData, QStringLiteral("Backups")); }
QString errorLogPath() { return join(gData, QStringLiteral("QVError.log")); }
QString statusLogPath() { return join(gData, QStringLiteral("QVStatus.log")); }
QString helpFilePath() { return join(gProgram, productName() + QStringLiteral(".qch")); }
QString dataFile(const QString& name) { return join(dataFolder(), name); }
QString referenceFile(const QString& name) { return join(referenceFolder(), name); }
QString initialDataFile(const QString& name) { return join(initialDataFolder(), name); }

// Backups is not tried when Data fails.
bool ensureDataFolders()
{
    // On disk with their names before any file is saved in them.
    return makeFolders(dataFolder()) && makeFolders(backupsFolder());
}

} // namespace qv::paths
