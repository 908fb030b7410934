#include "services/DatabaseBackup.h"
#include "common/SettingsKeys.h"
#include "services/Global.h"
#include "services/SelectFolder.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/DialogFolders.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

namespace {

const QString& kSettings = settingsKeys::program::section;
const QString& kBackupPath = settingsKeys::program::backupPath;

QString inFolder(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

} // namespace

const QStringList& databaseFileNames()
{
    static const QStringList names{
        QStringLiteral("QVRecipe.dat"),   QStringLiteral("QVRItems.dat"),   QStringLiteral("QVComment.dat"),
        QStringLiteral("QVCategory.dat"), QStringLiteral("QVStyle.dat"),    QStringLiteral("QVBatchLog.dat"),
        QStringLiteral("QVInvHops.dat"),  QStringLiteral("QVInvMalt.dat"),  QStringLiteral("QVInvOther.dat"),
        QStringLiteral("QVInvYeast.dat"), QStringLiteral("QVInvSupplies.dat"),
    };
    return names;
}

QString backupPath()
{
    const QString stored = platform::settings().get(kSettings, kBackupPath, paths::backupsFolder());
    return stored.isEmpty() ? paths::backupsFolder() : stored;
}

QString restoreStartFolder(const QString& markerFile)
{
    const QString base = platform::dialogStartFolder(backupPath(), paths::backupsFolder());
    if (QFileInfo(QDir(base).filePath(markerFile)).isFile()) return base;
    QStringList folders = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
        const QString folder = QDir(base).filePath(*it);
        if (QFileInfo(QDir(folder).filePath(markerFile)).isFile()) return folder;
    }
    return base;
}

QString backupBaseOf(const QString& chosenFolder)
{
    // Only a whole folder name counts: "/x/BackupsOld/y" has no Backups folder.
    static const QString marker = QStringLiteral("/Backups");
    qsizetype from = 0;
    while (true) {
        const qsizetype at = chosenFolder.indexOf(marker, from);
        if (at < 0) return chosenFolder;
        const qsizetype end = at + marker.size();
        if (end == chosenFolder.size() || chosenFolder.at(end) == QLatin1Char('/')) return chosenFolder.left(end);
        from = at + 1;
    }
}

void rememberBackupPath(const QString& chosenFolder)
{
    platform::settings().save(kSettings, kBackupPath, backupBaseOf(chosenFolder));
}

bool isSameFolder(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty()) return false;
    const QString ca = QFileInfo(a).canonicalFilePath();
    const QString cb = QFileInfo(b).canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
    return QDir::cleanPath(QDir(a).absolutePath()) == QDir::cleanPath(QDir(b).absolutePath());
}

FileSetCopy copyFileSet(const QStringList& names, const QString& fromFolder, const QString& toFolder)
{
    FileSetCopy result;
    for (const QString& name : names) {
        const QString source = inFolder(fromFolder, name);
        if (!QFileInfo::exists(source)) {
            result.missing.append(name);
            continue;
        }
        QByteArray bytes;
        int err = readWholeFile(source, bytes);
        // Written through a temporary file, so a failed copy leaves the target as it was.
        if (err == errNone) err = saveWholeFile(inFolder(toFolder, name), bytes);
        if (err == errNone)
            result.copied.append(name);
        else
            result.failed.append({name, err});
    }
    return result;
}

QString failureLines(const QList<FileCopyFailure>& failed)
{
    QStringList lines;
    for (const FileCopyFailure& f : failed)
        lines.append(QStringLiteral("    %1 (%2)").arg(f.fileName, platformErrorDescription(f.errNumber)));
    return lines.join(QLatin1Char('\n'));
}

} // namespace qv
