#include "services/DatabaseBackup.h"
#include "common/SettingsKeys.h"
#include "services/Global.h"
#include "services/SelectFolder.h"
#include "common/AppInfo.h"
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
const QString kBackupTitle = QStringLiteral("Backup Quintavelo Databases");
const QString kInvalidFolderTitle = QStringLiteral("Invalid Folder Selected");
const QString kMarkerFile = QStringLiteral("QVRecipe.dat");
const QString kRestartLine = QStringLiteral("    Quintavelo Will Now Close.  Restart Quintavelo to Load Restored Databases");

QString inFolder(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

// Plain look-ups: a folder name may hold "*" or "?", which must not act as wildcards here.
bool isFolder(const QString& path) { return QFileInfo(path).isDir(); }
bool isFile(const QString& path) { return QFileInfo(path).isFile(); }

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

FileSetCopy copyBackupFiles(const QStringList& names, const QString& fromFolder, const QString& toFolder,
                            const QString& failedText, const QString& title)
{
    FileSetCopy copy = copyFileSet(names, fromFolder, toFolder);
    for (int retries = 0; !copy.failed.isEmpty(); ++retries) {
        const bool canRetry = retries < kMaxRetries;
        QString text = failedText + failureLines(copy.failed);
        if (canRetry) text += QStringLiteral("\n\nChoose Retry to copy them again (once there is room on the disk, for example).");
        const MsgAnswer answer =
            platform::prompt().message(text, canRetry ? MsgButtons::RetryCancel : MsgButtons::OK, MsgIcon::Critical, title);
        if (!canRetry || answer != MsgAnswer::Retry) break;
        QStringList again;
        for (const FileCopyFailure& f : copy.failed) again << f.fileName;
        const FileSetCopy next = copyFileSet(again, fromFolder, toFolder);
        copy.copied += next.copied;
        copy.missing += next.missing;
        copy.failed = next.failed;
    }
    return copy;
}

void backupAllDatabases(const ShowFolderChooser& showChooser)
{
    auto& prompt = platform::prompt();
    // Folders that cannot be made leave the chooser to start where it can.
    const QString base = backupPath();
    if (!isFolder(base)) QDir().mkpath(base);
    const QString dated = inFolder(base, platform::clock().now().date().toString(QStringLiteral("yyyy-MM-dd")));
    if (!isFolder(dated)) QDir().mkpath(dated);

    const QString chosen = showChooser({0, QStringLiteral("Backup All Quintavelo Databases"), dated});
    if (chosen.isEmpty()) return;

    if (isSameFolder(chosen, paths::dataFolder())) {
        prompt.message(QStringLiteral("You Cannot Save Backups to the Source Folder"), MsgButtons::OK, MsgIcon::Critical,
                       kInvalidFolderTitle);
        return;
    }
    rememberBackupPath(chosen);

    if (isFile(inFolder(chosen, kMarkerFile))) {
        const MsgAnswer a = prompt.message(QStringLiteral("Backup files already exist in this folder.  Overwrite them?"),
                                           MsgButtons::YesNo, MsgIcon::Information, kBackupTitle, MsgDefault::Second);
        if (a != MsgAnswer::Yes) {
            prompt.message(QStringLiteral("Quintavelo Database Backup Canceled"), MsgButtons::OK, MsgIcon::None,
                           kBackupTitle);
            return;
        }
    }

    const FileSetCopy copy =
        copyBackupFiles(databaseFileNames(), paths::dataFolder(), chosen,
                        QStringLiteral("The Full Database Backup Did Not Complete.  These Files Could Not Be Copied:\n\n"),
                        kBackupTitle);
    // A failure was told by the copy itself.
    if (!copy.failed.isEmpty()) return;
    if (copy.copied.isEmpty()) {
        // A new data folder holds no files yet: an empty backup is no backup.
        prompt.message(QStringLiteral("There Are No Database Files to Back Up Yet; Nothing Was Copied"), MsgButtons::OK,
                       MsgIcon::Information, kBackupTitle);
    } else {
        prompt.message(QStringLiteral("The Full Database Backup Has Completed Successfully"), MsgButtons::OK,
                       MsgIcon::None, kBackupTitle);
    }
}

bool restoreAllDatabases(const ShowFolderChooser& showChooser)
{
    auto& prompt = platform::prompt();
    if (!isFolder(paths::backupsFolder())) QDir().mkpath(paths::backupsFolder());

    const QString chosen = showChooser({1, QStringLiteral("Restore All Quintavelo Databases"), restoreStartFolder(kMarkerFile)});
    if (chosen.isEmpty()) return false;

    // Copying the data folder onto itself would destroy the files.
    if (isSameFolder(chosen, paths::dataFolder())) {
        prompt.message(QStringLiteral("You Cannot Restore Backups from the Data Folder"), MsgButtons::OK,
                       MsgIcon::Critical, kInvalidFolderTitle);
        return false;
    }
    rememberBackupPath(chosen);

    if (!isFile(inFolder(chosen, kMarkerFile))) {
        prompt.message(QStringLiteral("No Backup Files in this Folder, Be Sure to Double-Click the Desired Folder"),
                       MsgButtons::OK, MsgIcon::Critical, programTitle());
        return false;
    }

    const FileSetCopy copy = copyFileSet(databaseFileNames(), chosen, paths::dataFolder());
    const bool restored = !copy.copied.isEmpty();
    QString text;
    if (copy.failed.isEmpty())
        text = QStringLiteral("The Full Database Restore Has Completed Successfully");
    else
        text = QStringLiteral("The Full Database Restore Did Not Complete.  These Files Could Not Be Restored:\n\n") +
               failureLines(copy.failed);
    if (restored) text += QStringLiteral("\n\n") + kRestartLine;
    prompt.message(text, MsgButtons::OK, copy.failed.isEmpty() ? MsgIcon::None : MsgIcon::Critical, programTitle());
    return restored;
}

} // namespace qv
