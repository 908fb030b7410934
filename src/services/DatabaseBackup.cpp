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

// A new folder of its own under `base` for the files a restore moves aside.
QString makeKeptFolder(const QString& base)
{
    if (!QDir().mkpath(base)) return {};
    const QString stem = QStringLiteral("Set aside by restore ") +
                         platform::clock().now().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
    QString name = stem;
    // A folder that is there already belongs to an earlier restore: never written into.
    for (int n = 2; n < 100; ++n) {
        if (QDir(base).mkdir(name)) return inFolder(base, name);
        name = stem + QStringLiteral(" (%1)").arg(n);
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
    // The backup whole in memory first: a file that cannot be read stops the restore here.
    QList<std::pair<QString, QByteArray>> files;
    QStringList aside;
    for (const QString& name : databaseFileNames()) {
        const QString source = inFolder(backupFolder, name);
        if (QFileInfo(source).isFile()) {
            QByteArray bytes;
            if (const int err = readWholeFile(source, bytes); err != errNone) return fail(source, err);
            files.append({inFolder(dataFolder, name), bytes});
            r.restored << name;
        } else if (entryThere(inFolder(dataFolder, name))) {
            aside << name;
        }
    }
    for (const QString& name : pendingJournalNames())
        if (entryThere(inFolder(dataFolder, name))) aside << name;
    // The recipe file marks a backup; the set's journal lies beside it.
    if (r.restored.value(0) != databaseFileNames().first())
        return fail(inFolder(backupFolder, databaseFileNames().first()), errFileNotFound);

    // Files moved aside go back where they were when the restore cannot go on.
    QStringList moved;
    const auto putBack = [&] {
        for (const QString& name : moved) moveIntoFolder(inFolder(r.keptFolder, name), dataFolder);
        QDir().rmdir(r.keptFolder);
        r.keptFolder.clear();
    };
    if (!aside.isEmpty()) {
        r.keptFolder = makeKeptFolder(keptBase);
        if (r.keptFolder.isEmpty()) return fail(keptBase, errPathNotFound);
        for (const QString& name : aside) {
            if (const int err = moveIntoFolder(inFolder(dataFolder, name), r.keptFolder); err != errNone) {
                putBack();
                return fail(inFolder(dataFolder, name), err);
            }
            moved << name;
        }
    }

    QString failedFile;
    const QString journal = inFolder(dataFolder, QString::fromLatin1(kRestoreJournalFileName));
    if (const int err = saveFileSet(journal, files, &failedFile); err != errNone) {
        // A journal on disk has committed the set: the next start puts it in place.
        if (failedFile.endsWith(QLatin1String(kRestoreJournalFileName)) && QFileInfo::exists(failedFile)) {
            r.finishedAtNextStart = true;
            r.keptAside = moved;
            return fail(failedFile, err);
        }
        putBack();
        r.restored.clear();
        return fail(failedFile, err);
    }
    r.keptAside = moved;
    return r;
}

int recoverRestoredDataSet(const QString& dataFolder)
{
    // Only a journal on disk says the new files are the restore's: without
    // one, a "<file>.qvsave-new" may be the style pair's, which its own
    // journal finishes.
    const QString name = QString::fromLatin1(kRestoreJournalFileName);
    const QString journal = inFolder(dataFolder, name);
    QStringList places{journal};
    const QString first = QFileInfo(inFolder(dataFolder, databaseFileNames().first())).canonicalFilePath();
    if (!first.isEmpty()) places << inFolder(QFileInfo(first).absolutePath(), name);
    for (const QString& place : places)
        if (QFileInfo::exists(place)) return recoverFileSet(journal, dataPaths(dataFolder));
    return errNone;
}

QString failureLines(const QList<FileCopyFailure>& failed)
{
    QStringList lines;
    for (const FileCopyFailure& f : failed)
        lines.append(QStringLiteral("    %1 (%2)").arg(f.fileName, platformErrorDescription(f.errNumber)));
    return lines.join(QLatin1Char('\n'));
}

} // namespace qv
