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

const QStringList& pendingJournalNames()
{
    static const QStringList names{QStringLiteral("QVRecipe.jnl"), QStringLiteral("QVStyle.jnl")};
    return names;
}

namespace {

// The names a restore's journal may set aside: the data files and the pending journals.
QStringList restoreAsideNames() { return databaseFileNames() + pendingJournalNames(); }

// Whether anything stands at a path, a link to nothing included.
bool entryThere(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QStringList dataPaths(const QString& dataFolder)
{
    QStringList out;
    for (const QString& name : databaseFileNames()) out << inFolder(dataFolder, name);
    return out;
}

// A new folder of its own under `base`, "<stem> <date time>".
QString makeDatedFolder(const QString& base, const QString& stem)
{
    if (!QDir().mkpath(base)) return {};
    const QString dated = stem + QLatin1Char(' ') +
                          platform::clock().now().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
    QString name = dated;
    // A folder that is there already belongs to an earlier one: never written into.
    for (int n = 2; n < 100; ++n) {
        if (QDir(base).mkdir(name)) return inFolder(base, name);
        name = dated + QStringLiteral(" (%1)").arg(n);
    }
    return {};
}

} // namespace

DataSetRestore restoreDataSet(const QString& backupFolder, const QString& dataFolder, const QString& keptBase)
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
    for (const QString& name : databaseFileNames()) {
        const QString source = inFolder(backupFolder, name);
        if (QFileInfo(source).isFile()) {
            QByteArray bytes;
            if (const int err = readWholeFile(source, bytes); err != errNone) return fail(source, err);
            set.files.append({inFolder(dataFolder, name), bytes});
            r.restored << name;
        } else if (entryThere(inFolder(dataFolder, name))) {
            set.setAside << inFolder(dataFolder, name);
        }
    }
    for (const QString& name : pendingJournalNames())
        if (entryThere(inFolder(dataFolder, name))) set.setAside << inFolder(dataFolder, name);
    // The recipe file marks a backup; the set's journal lies beside it.
    if (r.restored.value(0) != databaseFileNames().first())
        return fail(inFolder(backupFolder, databaseFileNames().first()), errFileNotFound);

    set.keptFolder = makeDatedFolder(keptBase, QStringLiteral("Set aside by restore"));
    if (set.keptFolder.isEmpty()) {
        r.restored.clear();
        return fail(keptBase, errPathNotFound);
    }
    bool committed = false;
    QString failedFile;
    const int err = replaceFileSet(inFolder(dataFolder, QString::fromLatin1(kRestoreJournalFileName)), set,
                                   &failedFile, &committed);
    if (err != errNone && !committed) {
        // Nothing changed: the folder made for the old data goes again (it
        // holds nothing once the copies in it are removed).
        QDir().rmdir(set.keptFolder);
        r.restored.clear();
        return fail(failedFile, err);
    }
    r.keptFolder = set.keptFolder;
    for (const QString& name : restoreAsideNames()) {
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

RestoreRecovery recoverRestoredDataSet(const QString& dataFolder)
{
    RestoreRecovery r;
    // Only a journal on disk says the new files are the restore's: without
    // one, a "<file>.qvsave-new" may be the style pair's, which its own
    // journal finishes. The journal lies beside the recipe file, at the end of
    // its links, or in the data folder.
    const QString name = QString::fromLatin1(kRestoreJournalFileName);
    const QString journal = inFolder(dataFolder, name);
    QStringList places{journal};
    const QString first = QFileInfo(inFolder(dataFolder, databaseFileNames().first())).canonicalFilePath();
    if (!first.isEmpty()) places << inFolder(QFileInfo(first).absolutePath(), name);
    places.removeDuplicates();
    // A journal is never acted on unless it is the program's own; one that is
    // not, or that would be finished over data changed since, is moved out
    // of the way, whole, and told.
    const auto keepAside = [&r](const QString& place) {
        const QString folder = makeDatedFolder(paths::backupsFolder(), QStringLiteral("Unfinished restore"));
        const int err = folder.isEmpty() ? errPathNotFound : moveIntoFolder(place, folder);
        if (err != errNone) {
            r.error = err;
            r.failedFile = folder.isEmpty() ? paths::backupsFolder() : place;
            return false;
        }
        r.journalKeptAt = folder;
        return true;
    };
    bool pending = false;
    for (const QString& place : places) {
        if (!entryThere(place)) continue;
        SetJournalInfo info;
        if (const int err = readSetJournalInfo(place, info); err != errNone) {
            r.error = err;
            r.failedFile = place;
            return r;
        }
        if (!info.marked) {
            if (!keepAside(place)) return r;
            continue;
        }
        pending = true;
    }
    if (!pending) return r;
    QString failedFile;
    const int err = recoverFileSet(journal, dataPaths(dataFolder), restoreAsideNames(), &failedFile);
    if (err == errFileAlreadyExists) {
        // Data saved after the journal was written: never replaced by it.
        for (const QString& place : places) {
            if (!entryThere(place)) continue;
            SetJournalInfo info;
            if (readSetJournalInfo(place, info) == errNone && !info.keptFolder.isEmpty()) r.keptFolder = info.keptFolder;
            if (!keepAside(place)) return r;
        }
        r.changedFile = failedFile;
        return r;
    }
    r.error = err;
    r.failedFile = failedFile;
    return r;
}

QString failureLines(const QList<FileCopyFailure>& failed)
{
    QStringList lines;
    for (const FileCopyFailure& f : failed)
        lines.append(QStringLiteral("    %1 (%2)").arg(f.fileName, platformErrorDescription(f.errNumber)));
    return lines.join(QLatin1Char('\n'));
}

} // namespace qv
