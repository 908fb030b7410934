#include "services/DatabaseBackup.h"
#include "common/SettingsKeys.h"
#include "services/Global.h"
#include "services/SelectFolder.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/Transaction.h"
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

const QStringList& pendingJournalNames()
{
    static const QStringList names{QStringLiteral("QVRecipe.jnl"), QStringLiteral("QVBatchLog.jnl"),
                                   QStringLiteral("QVStyle.jnl"), QString::fromLatin1(kInventoryRestoreJournalFileName)};
    return names;
}

const RestoreSet& fullRestoreSet()
{
    static const RestoreSet set{databaseFileNames(), QString::fromLatin1(kRestoreJournalFileName), true,
                                pendingJournalNames(), databaseFileNames().first()};
    return set;
}

namespace {

// The names a restore's journal may set aside: the data files the backup may
// lack and the pending journals.
QStringList restoreAsideNames(const RestoreSet& set)
{
    return (set.setAsideMissing ? set.fileNames : QStringList()) + set.pendingJournals;
}

QStringList dataPaths(const QString& dataFolder, const QStringList& names)
{
    QStringList out;
    for (const QString& name : names) out << inFolder(dataFolder, name);
    return out;
}

} // namespace

DataSetRestore restoreDataSet(const QString& backupFolder, const QString& dataFolder, const QString& keptBase,
                              const RestoreSet& kind)
{
    DataSetRestore r;
    const auto fail = [&r](const QString& file, int err) {
        r.error = err;
        r.failedFile = file;
        return r;
    };
    // The backup whole in memory first: a file that cannot be read, or whose
    // read fails part-way, stops the restore here.
    FileSetReplacement set;
    for (const QString& name : kind.fileNames) {
        const QString source = inFolder(backupFolder, name);
        if (QFileInfo(source).isFile()) {
            QByteArray bytes;
            if (const int err = readWholeFile(source, bytes); err != errNone) return fail(source, err);
            set.files.append({inFolder(dataFolder, name), bytes});
            r.restored << name;
        } else if (kind.setAsideMissing && entryThere(inFolder(dataFolder, name))) {
            set.setAside << inFolder(dataFolder, name);
        }
    }
    for (const QString& name : kind.pendingJournals)
        if (entryThere(inFolder(dataFolder, name))) set.setAside << inFolder(dataFolder, name);
    // A folder without the file that marks a backup (or without any file of
    // the set) is no backup: it never empties the data.
    if (kind.requiredFile.isEmpty() ? r.restored.isEmpty() : !r.restored.contains(kind.requiredFile)) {
        r.restored.clear();
        return fail(kind.requiredFile.isEmpty() ? backupFolder : inFolder(backupFolder, kind.requiredFile),
                    errFileNotFound);
    }

    // A folder that is there already belongs to an earlier one: never written into.
    int madeError = errNone;
    set.keptFolder = keeping::makeDatedFolder(keptBase, QStringLiteral("Set aside by restore"), &madeError);
    if (set.keptFolder.isEmpty()) {
        r.restored.clear();
        return fail(keptBase, madeError);
    }
    const TransactionOutcome out = runTransaction(inFolder(dataFolder, kind.journalName), set);
    // Put back at once (a file changed under it): the old set stands.
    const bool committed = out.committed && !out.putBack;
    const QString failedFile = out.failedFile;
    const int err = out.error != errNone ? out.error : out.putBack ? errFileAlreadyExists : errNone;
    if (err != errNone && out.mayBeOnDisk) {
        // Left as it stands, its copies of the data too: the next start settles it.
        r.mayBeOnDisk = true;
        r.keptFolder = set.keptFolder;
        return fail(failedFile, err);
    }
    if (err != errNone && !committed) {
        // Nothing changed: the folder made for the old data goes again (it
        // holds nothing once the copies in it are removed).
        QDir().rmdir(set.keptFolder);
        r.restored.clear();
        return fail(failedFile, err);
    }
    r.keptFolder = set.keptFolder;
    for (const QString& name : kind.fileNames + kind.pendingJournals) {
        const bool aside = set.setAside.contains(inFolder(dataFolder, name));
        if (aside) r.keptAside << name;
        if (aside || entryThere(inFolder(r.keptFolder, name))) r.kept << name;
    }
    if (r.kept.isEmpty()) {
        QDir().rmdir(r.keptFolder);
        r.keptFolder.clear();
    }
    if (err != errNone) {
        // The journal on disk has committed the set: the next start puts it in place.
        r.finishedAtNextStart = true;
        return fail(failedFile, err);
    }
    return r;
}

RestoreRecovery recoverRestoredDataSet(const QString& dataFolder, const RestoreSet& set)
{
    RestoreRecovery r;
    // The journal lies in the data folder (the version before left it beside
    // the set's first file, at the end of its links: finishTransaction looks
    // there too). Only one that proves itself whole is read; any other is
    // judged by the restore's plan in its folder under Backups, else by the
    // files.
    const TransactionOutcome out = finishTransaction(inFolder(dataFolder, set.journalName),
                                                     dataPaths(dataFolder, set.fileNames), restoreAsideNames(set),
                                                     paths::backupsFolder(), paths::backupsFolder());
    r.error = out.error;
    r.failedFile = out.failedFile;
    r.outcome = out;
    r.journalKeptAt = out.keptAt;
    r.putBack = out.putBack;
    r.problems = out.problems;
    if (!out.keptAt.isEmpty()) r.keptFolder = out.keptFolder;
    return r;
}

QString restoreJournalNotice(const QString& journalName, const RestoreRecovery& r)
{
    // (A restore whose journal was lost is kept by its plan, named after the journal.)
    return transactionNotice(journalName.startsWith(QLatin1String(kInventoryRestoreJournalFileName))
                                 ? QStringLiteral("The Restore of Your Inventory from a Backup")
                                 : QStringLiteral("The Restore of Your Data from a Backup"),
                             r.outcome);
}

QString failureLines(const QList<FileCopyFailure>& failed)
{
    QStringList lines;
    for (const FileCopyFailure& f : failed)
        lines.append(QStringLiteral("    %1 (%2)").arg(f.fileName, platformErrorDescription(f.errNumber)));
    return lines.join(QLatin1Char('\n'));
}

} // namespace qv
