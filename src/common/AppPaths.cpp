#include "common/AppPaths.h"
#include "common/AppInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace qv::paths {
namespace {
QString gProgram = QDir::currentPath();
QString gData = QDir::currentPath();

QString join(const QString& a, const QString& b) { return QDir(a).filePath(b); }

bool writable(const QString& folder)
{
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("qv-probe-XXXXXX")));
    return probe.open();
}
} // namespace

void setProgramFolder(const QString& folder)
{
    gProgram = QDir(folder).absolutePath();
    gData = gProgram;
}

void setDataRoot(const QString& folder) { gData = QDir(folder).absolutePath(); }

void initFromExecutable(const QString& exeFolder)
{
    setProgramFolder(exeFolder);
    if (!writable(exeFolder)) {
        QString perUser = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        perUser = join(perUser, programTitle());
        QDir().mkpath(perUser);
        setDataRoot(perUser);
    }
}

QString programFolder() { return gProgram; }
QString dataRoot() { return gData; }
QString dataFolder() { return join(gData, QStringLiteral("Data")); }
QString referenceFolder() { return join(gProgram, QStringLiteral("Reference")); }
QString backupsFolder() { return join(gData, QStringLiteral("Backups")); }
QString errorLogPath() { return join(gData, QStringLiteral("QVError.log")); }
QString statusLogPath() { return join(gData, QStringLiteral("QVStatus.log")); }
QString helpFilePath() { return join(gProgram, productName() + QStringLiteral(".chm")); }
QString dataFile(const QString& name) { return join(dataFolder(), name); }
QString referenceFile(const QString& name) { return join(referenceFolder(), name); }

bool ensureDataFolders()
{
    QDir d;
    return d.mkpath(dataFolder()) && d.mkpath(backupsFolder());
}

} // namespace qv::paths
