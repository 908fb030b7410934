#include "common/Transaction.h"
#include "common/FileIO.h"
#include "common/FileIODetail.h"
#include "platform/Platform.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

using namespace fileio;

namespace {

// The first line of this version's journals; the version before wrote
// kEarlierMark, and the one before that only the set's file names.
const QByteArray kJournalMark("#qvsave-change");
const QByteArray kEarlierMark("#qvsave-set");

QString newFilePath(const QString& target) { return target + kSaveMarker + QStringLiteral("new"); }
QString oldCopyPath(const QString& target) { return target + kSaveMarker + QStringLiteral("old"); }
// What the version before the one before named a new file, beside the path it was given.
QString oldestNewFilePath(const QString& path) { return path + QStringLiteral(".new"); }

QByteArray encoded(const QString& text) { return text.toUtf8().toPercentEncoding(); }
QString decoded(const QByteArray& text) { return QString::fromUtf8(QByteArray::fromPercentEncoding(text)); }

// A file's state as the journal records it: "-" for no file, else
// "F:<size>:<SHA-256>". Nothing of where the file lies counts.
QByteArray stateOfBytes(const QByteArray& bytes)
{
    return "F:" + QByteArray::number(bytes.size()) + ':' +
           QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The state of the file at the end of `path`'s links. 0, or the error of reading it.
int fileState(const QString& path, QByteArray& state)
{
    const QString target = setFileTarget(path);
    struct stat st{};
    if (::stat(QFile::encodeName(target).constData(), &st) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) return lookupErrorNumber(errno);
        state = "-";
        return errNone;
    }
    if (!S_ISREG(st.st_mode)) {
        state = "X";
        return errNone;
    }
    QByteArray bytes;
    if (const int err = readWholeFile(target, bytes); err != errNone) return err;
    state = stateOfBytes(bytes);
    return errNone;
}

// The state of an entry itself (a link as its text): what a set-aside entry is recorded by.
int entryState(const QString& path, QByteArray& state)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st{};
    if (::lstat(native.constData(), &st) != 0) {
        state = "-";
        return errNone;
    }
    if (S_ISLNK(st.st_mode)) {
        char text[PATH_MAX];
        const ssize_t n = ::readlink(native.constData(), text, sizeof text);
        if (n < 0) return lookupErrorNumber(errno);
        state = "L:" + QByteArray(text, n).toPercentEncoding();
        return errNone;
    }
    if (!S_ISREG(st.st_mode)) {
        state = "X";
        return errNone;
    }
    QByteArray bytes;
    if (const int err = readWholeFile(path, bytes); err != errNone) return err;
    state = stateOfBytes(bytes);
    return errNone;
}

// What a change's save or finish tells: a file gone while it was finished is
// a path no longer there, a read the device failed a drive not ready; never
// the end of the program.
int changeError(int err)
{
    if (err == errFileNotFound) return errPathNotFound;
    if (err == errDeviceIO) return errDiskNotReady;
    return err;
}

// A journal as read. This version's lines after the mark:
//   "#keep <folder>"                   the folder of old copies, relative to the journal's folder
//   "#file <name> <old> <new>"         a file of the set and its states before and after
//   "#aside <name> <state>"            an entry moved whole into the keeping folder
//   "#putback"                         a start began putting the change back
// (names percent-encoded, relative to the journal's folder).
struct Journal {
    enum Kind { Oldest, Earlier, Current } kind = Oldest;
    struct File {
        QString name;
        QByteArray oldState, newState;
    };
    struct Aside {
        QString name;
        QByteArray state;
    };
    QString keep;
    QList<File> files;
    QList<Aside> aside;
    bool puttingBack = false;
    QStringList names;      // the earlier versions' set
    QStringList asideNames; // the earlier version's entries set aside
    bool damaged = false;
};

Journal parseJournal(const QByteArray& text)
{
    Journal j;
    const QList<QByteArray> lines = text.split('\n');
    const QByteArray first = lines.isEmpty() ? QByteArray() : lines.first().trimmed();
    j.kind = first == kJournalMark ? Journal::Current : first == kEarlierMark ? Journal::Earlier : Journal::Oldest;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty()) continue;
        const QList<QByteArray> f = line.split(' ');
        if (j.kind == Journal::Current) {
            if (f[0] == "#keep" && f.size() == 2) j.keep = decoded(f[1]);
            else if (f[0] == "#file" && f.size() == 4) j.files.append({decoded(f[1]), f[2], f[3]});
            else if (f[0] == "#aside" && f.size() == 3) j.aside.append({decoded(f[1]), f[2]});
            else if (f[0] == "#putback" && f.size() == 1) j.puttingBack = true;
            else j.damaged = true; // a line it does not know: never guessed at
            continue;
        }
        if (!line.startsWith('#')) {
            j.names << QString::fromUtf8(line);
        } else if (j.kind == Journal::Earlier) {
            if (f.size() == 2 && f[0] == "#keep") j.keep = decoded(f[1]);
            if (f.size() == 2 && f[0] == "#aside") j.asideNames << decoded(f[1]);
        }
    }
    if (j.kind == Journal::Oldest && !lines.isEmpty() && !first.isEmpty() && !first.startsWith('#'))
        j.names.prepend(QString::fromUtf8(first));
    return j;
}

QByteArray journalText(const Journal& j)
{
    QByteArray text = kJournalMark + '\n';
    if (!j.keep.isEmpty()) text += "#keep " + encoded(j.keep) + '\n';
    for (const Journal::File& f : j.files) text += "#file " + encoded(f.name) + ' ' + f.oldState + ' ' + f.newState + '\n';
    for (const Journal::Aside& a : j.aside) text += "#aside " + encoded(a.name) + ' ' + a.state + '\n';
    if (j.puttingBack) text += "#putback\n";
    return text;
}

// Moves a file over another in one step; across devices, saved there first.
int moveOver(const QString& from, const QString& to)
{
    errno = 0;
    if (renameStep(from, to) == 0) return errNone;
    if (errno != EXDEV) return writeErrorNumber();
    QByteArray bytes;
    if (const int err = readWholeFile(from, bytes); err != errNone) return err;
    if (const int err = saveWholeFile(to, bytes); err != errNone) return err;
    return removeOwnFile(from) ? errNone : openErrorNumber(from, true);
}

// A new folder of its own under `base`, "<stem> <date time>"; never one that is there already.
QString makeDatedFolder(const QString& base, const QString& stem)
{
    if (!QDir().mkpath(base)) return {};
    const QString dated =
        stem + QLatin1Char(' ') + platform::clock().now().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
    QString name = dated;
    for (int n = 2; n < 100; ++n) {
        if (QDir(base).mkdir(name)) return QDir(base).filePath(name);
        name = dated + QStringLiteral(" (%1)").arg(n);
    }
    return {};
}

QString unfinishedBaseFor(const QString& journal, const QString& given)
{
    if (!given.isEmpty()) return given;
    return QDir::cleanPath(QFileInfo(journal).absolutePath() + QStringLiteral("/../Backups"));
}

// Where the version before kept a journal: beside the set's first real file.
QString earlierJournalPlace(const QString& journalPath, const QString& firstPath)
{
    return QFileInfo(setFileTarget(firstPath)).dir().filePath(QFileInfo(journalPath).fileName());
}

bool samePath(const QString& a, const QString& b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

struct Finisher {
    QString journal;
    QDir dir; // the journal's folder: every name is relative to it
    QStringList paths;
    QStringList asideNames;
    QString unfinishedBase;
    TransactionOutcome& out;

    bool fail(const QString& file, int err)
    {
        out.error = changeError(err);
        out.failedFile = file;
        return false;
    }
    void problem(const QString& file, ChangeProblem why)
    {
        for (const auto& [f, w] : out.problems)
            if (f == file) return;
        out.problems.append({file, why});
    }

    // The path of the set a journal's name stands for; empty when it names none of it.
    QString pathOf(const QString& name) const
    {
        const QString p = dir.filePath(name);
        for (const QString& path : paths)
            if (samePath(path, p)) return path;
        return {};
    }

    // Moves the journal, and what the change left, out of the data folder
    // into a folder of its own under Backups.
    QString unfinished;
    bool makeUnfinished()
    {
        if (!unfinished.isEmpty()) return true;
        unfinished = makeDatedFolder(unfinishedBase, QStringLiteral("Unfinished change"));
        if (unfinished.isEmpty()) return fail(unfinishedBase, errPathNotFound);
        out.keptAt = unfinished;
        return true;
    }
    bool keepFound(const QString& path)
    {
        if (!makeUnfinished()) return false;
        if (const int err = moveIntoFolder(path, unfinished); err != errNone) return fail(path, err);
        return true;
    }

    bool finishCurrent(Journal j);
    bool finishEarlier(const Journal& j);
    bool finishOldestPair(const Journal& j);
};

bool Finisher::finishCurrent(Journal j)
{
    out.found = out.committed = true;
    if (j.damaged) {
        out.foreign = true;
        return keepFound(journal);
    }
    const QString keep = j.keep.isEmpty() ? QString() : QDir::cleanPath(dir.filePath(j.keep));
    out.keptFolder = keep;

    enum Status { Pending, Replaced, Gone, EditedInPlace, ReplacedThenChanged };
    struct Item {
        QString path, target, newFile, oldCopy;
        Status status = Pending;
        bool newFileLeft = false;
    };
    QList<Item> items;
    for (const Journal::File& f : j.files) {
        Item it;
        it.path = pathOf(f.name);
        // A journal of this program that names a file outside the set is none of this set's.
        if (it.path.isEmpty()) {
            out.foreign = true;
            return keepFound(journal);
        }
        it.target = setFileTarget(it.path);
        it.newFile = newFilePath(it.target);
        it.oldCopy = keep.isEmpty() ? oldCopyPath(it.target) : QDir(keep).filePath(QFileInfo(it.path).fileName());
        QByteArray now, written;
        if (const int err = fileState(it.path, now); err != errNone) return fail(it.path, err);
        if (const int err = fileState(it.newFile, written); err != errNone) return fail(it.newFile, err);
        it.newFileLeft = written == f.newState;
        if (now == f.newState) {
            it.status = Replaced;
        } else if (now == f.oldState) {
            it.status = it.newFileLeft ? Pending : Gone;
            if (!it.newFileLeft) problem(it.path, ChangeProblem::NewCopyGone);
        } else {
            // Changed since: an edit of the old file while its new one waits,
            // or of the new file after its move (or of the old, its new one lost).
            it.status = it.newFileLeft ? EditedInPlace : ReplacedThenChanged;
            problem(it.path, ChangeProblem::ChangedSince);
        }
        items << it;
    }
    struct AsideItem {
        QString from, kept;
        bool moved = false, copied = false;
    };
    QList<AsideItem> asides;
    for (const Journal::Aside& a : j.aside) {
        if (!asideNames.contains(a.name) || keep.isEmpty()) continue;
        AsideItem it{dir.filePath(a.name), QDir(keep).filePath(a.name)};
        QByteArray here, there;
        if (const int err = entryState(it.from, here); err != errNone) return fail(it.from, err);
        if (const int err = entryState(it.kept, there); err != errNone) return fail(it.kept, err);
        if (here == "-" && there == a.state) it.moved = true;
        else if (here == a.state) it.copied = there == a.state; // a move cut off after its copy
        else problem(it.from, ChangeProblem::ChangedSince);
        asides << it;
    }

    if (!j.puttingBack && out.problems.isEmpty()) {
        // Rolled forward: entries set aside, then each new file over its file.
        QStringList folders;
        for (const AsideItem& a : asides) {
            if (a.moved) continue;
            if (a.copied) {
                if (!removeOwnFile(a.from)) return fail(a.from, openErrorNumber(a.from, true));
            } else {
                if (!QFileInfo(keep).isDir() && !QDir().mkpath(keep)) return fail(keep, errPathNotFound);
                if (const int err = moveIntoFolder(a.from, keep); err != errNone) return fail(a.from, err);
            }
        }
        for (const Item& it : items) {
            if (it.status == Pending) {
                if (const int err = moveOver(it.newFile, it.target); err != errNone) return fail(it.target, err);
            } else if (it.newFileLeft && !removeOwnFile(it.newFile)) {
                return fail(it.newFile, openErrorNumber(it.newFile, true));
            }
            folders << QFileInfo(it.target).absolutePath();
        }
        folders.removeDuplicates();
        for (const QString& folder : folders) syncFolder(folder);
        if (!removeOwnFile(journal)) return fail(journal, openErrorNumber(journal, true));
        syncFolder(dir.absolutePath());
        if (keep.isEmpty())
            for (const Item& it : items) removeOwnFile(it.oldCopy);
        return true;
    }

    // Putting back: marked first, so a start cut off part-way goes on putting back.
    if (!j.puttingBack) {
        j.puttingBack = true;
        if (const int err = saveWholeFile(journal, journalText(j)); err != errNone) return fail(journal, err);
    }
    out.putBack = true;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.status != Replaced && it.status != ReplacedThenChanged) continue;
        const QByteArray& oldState = j.files[i].oldState;
        if (it.status == ReplacedThenChanged) {
            // The file as found is the brewer's: kept whole before the old one comes back.
            QByteArray bytes;
            if (const int err = readWholeFile(it.target, bytes); err != errNone) return fail(it.path, err);
            if (!makeUnfinished()) return false;
            if (const int err = saveWholeFile(QDir(unfinished).filePath(QFileInfo(it.path).fileName()), bytes);
                err != errNone)
                return fail(unfinished, err);
        }
        if (oldState == "-") {
            // The change made this file; a changed one is kept above.
            if (!removeOwnFile(it.target)) return fail(it.path, openErrorNumber(it.target, true));
            continue;
        }
        QByteArray bytes;
        QByteArray copyState;
        if (const int err = entryState(it.oldCopy, copyState); err != errNone) return fail(it.oldCopy, err);
        if (copyState != oldState || readWholeFile(it.oldCopy, bytes) != errNone) {
            problem(it.path, ChangeProblem::KeptCopyGone);
            return fail(it.oldCopy, errPathNotFound);
        }
        if (const int err = saveWholeFile(it.path, bytes); err != errNone) return fail(it.path, err);
    }
    for (const AsideItem& a : asides) {
        if (!a.moved) continue;
        if (const int err = moveIntoFolder(a.kept, dir.absolutePath()); err != errNone) return fail(a.kept, err);
    }
    // What was found of the change is kept, the journal last.
    for (const Item& it : items)
        if (QFileInfo::exists(it.newFile) && !keepFound(it.newFile)) return false;
    if (!keepFound(journal)) return false;
    syncFolder(dir.absolutePath());
    if (keep.isEmpty())
        for (const Item& it : items) removeOwnFile(it.oldCopy);
    return true;
}

// A journal of the version before. Its states name devices and inodes, which a
// copy changes, so only its files themselves show what was done.
bool Finisher::finishEarlier(const Journal& j)
{
    out.found = out.committed = true;
    if (j.keep.isEmpty()) return finishOldestPair(j);
    // A restore: rolled forward only while none of its files was replaced yet
    // (every new file still there); otherwise the old set is put back.
    QString keep = j.keep;
    if (!QFileInfo(keep).isDir())
        keep = QDir::cleanPath(dir.filePath(QStringLiteral("../Backups/") + QFileInfo(j.keep).fileName()));
    out.keptFolder = keep;
    QList<std::pair<QString, QString>> set; // path, its target
    for (const QString& name : j.names) {
        const QString path = pathOf(name);
        if (path.isEmpty()) continue;
        set.append({path, setFileTarget(path)});
    }
    bool noneReplaced = true;
    for (const auto& [path, target] : set)
        if (!QFileInfo::exists(newFilePath(target))) noneReplaced = false;
    QStringList asides;
    for (const QString& name : j.asideNames)
        if (asideNames.contains(name)) asides << name;
    if (noneReplaced) {
        for (const QString& name : asides) {
            const QString from = dir.filePath(name);
            if (!entryThere(from) || entryThere(QDir(keep).filePath(name))) continue;
            if (!QFileInfo(keep).isDir() && !QDir().mkpath(keep)) return fail(keep, errPathNotFound);
            if (const int err = moveIntoFolder(from, keep); err != errNone) return fail(from, err);
        }
        for (const auto& [path, target] : set)
            if (const int err = moveOver(newFilePath(target), target); err != errNone) return fail(target, err);
        syncFolder(dir.absolutePath());
        if (!removeOwnFile(journal)) return fail(journal, openErrorNumber(journal, true));
        return true;
    }
    out.putBack = true;
    for (const auto& [path, target] : set) {
        if (QFileInfo::exists(newFilePath(target))) continue;
        const QString copy = QDir(keep).filePath(QFileInfo(path).fileName());
        problem(path, ChangeProblem::OlderJournal);
        if (!QFileInfo::exists(copy)) {
            // No file stood here before: the one there is kept, not deleted.
            if (entryThere(target) && !keepFound(target)) return false;
            continue;
        }
        QByteArray bytes;
        if (const int err = readWholeFile(copy, bytes); err != errNone) return fail(copy, err);
        if (const int err = saveWholeFile(path, bytes); err != errNone) return fail(path, err);
    }
    for (const QString& name : asides) {
        const QString kept = QDir(keep).filePath(name);
        if (entryThere(dir.filePath(name)) || !entryThere(kept)) continue;
        if (const int err = moveIntoFolder(kept, dir.absolutePath()); err != errNone) return fail(kept, err);
    }
    for (const auto& [path, target] : set)
        if (QFileInfo::exists(newFilePath(target)) && !keepFound(newFilePath(target))) return false;
    return keepFound(journal);
}

// A pair's journal of an earlier version: its files were moved in the order it
// names them, so the new files still there must be the last ones. Then it is
// finished; otherwise its new files and journal are kept and told.
bool Finisher::finishOldestPair(const Journal& j)
{
    out.found = out.committed = true;
    QList<std::pair<QString, QString>> set; // path, its new file
    for (const QString& name : j.names) {
        const QString path = pathOf(name);
        if (path.isEmpty()) continue; // never a file that is not of the set
        const QString target = setFileTarget(path);
        QString written;
        QStringList candidates{newFilePath(target)};
        if (j.kind == Journal::Oldest) candidates << newFilePath(path) << oldestNewFilePath(path);
        for (const QString& c : candidates)
            if (QFileInfo::exists(c)) {
                written = c;
                break;
            }
        set.append({path, written});
    }
    bool seenLeft = false, inOrder = true;
    for (const auto& [path, written] : set) {
        if (!written.isEmpty()) seenLeft = true;
        else if (seenLeft) inOrder = false;
    }
    if (!inOrder) {
        out.putBack = true;
        for (const auto& [path, written] : set) {
            if (written.isEmpty()) problem(path, ChangeProblem::OlderJournal);
            else if (!keepFound(written)) return false;
        }
        return keepFound(journal);
    }
    for (const auto& [path, written] : set) {
        if (written.isEmpty()) continue;
        const QString target = setFileTarget(path);
        if (const int err = moveOver(written, target); err != errNone) return fail(target, err);
        syncFolderOf(target);
    }
    if (!removeOwnFile(journal)) return fail(journal, openErrorNumber(journal, true));
    syncFolder(dir.absolutePath());
    return true;
}

// Whether a journal of this program in `folder` names the file `newFile` is for.
bool claimedByAJournal(const QString& newFile, const QString& folder)
{
    const QFileInfo info(newFile);
    const QString name = info.fileName().chopped(int(kSaveMarker.size()) + 3);
    QStringList folders{info.absolutePath(), QDir(folder).absolutePath()};
    folders.removeDuplicates();
    for (const QString& f : folders) {
        const QDir dir(f);
        for (const QString& entry : dir.entryList({QStringLiteral("*.jnl")}, QDir::Files | QDir::Hidden)) {
            QByteArray text;
            if (readWholeFile(dir.filePath(entry), text) != errNone) continue;
            const Journal j = parseJournal(text);
            if (j.kind == Journal::Oldest) continue;
            for (const Journal::File& file : j.files)
                if (QFileInfo(file.name).fileName() == name) return true;
            if (j.names.contains(name)) return true;
        }
    }
    return false;
}

} // namespace

TransactionOutcome finishTransaction(const QString& journalPath, const QStringList& paths,
                                     const QStringList& asideNames, const QString& unfinishedBase)
{
    TransactionOutcome out;
    if (paths.isEmpty()) return out;
    QStringList places{journalPath};
    const QString earlier = earlierJournalPlace(journalPath, paths.first());
    if (!samePath(earlier, journalPath)) places << earlier;
    for (const QString& place : places) {
        if (!entryThere(place)) continue;
        QByteArray text;
        if (const int err = readWholeFile(place, text); err != errNone) {
            out.error = changeError(err);
            out.failedFile = place;
            return out;
        }
        const Journal j = parseJournal(text);
        Finisher f{place, QFileInfo(place).absoluteDir(), paths, asideNames, unfinishedBaseFor(journalPath, unfinishedBase),
                   out, {}};
        if (j.kind == Journal::Current) {
            if (!f.finishCurrent(j)) return out;
        } else {
            // An earlier version's names are the set's file names, in the set's folder.
            f.dir = QFileInfo(paths.first()).absoluteDir();
            if (!f.finishEarlier(j)) return out;
        }
        return out;
    }
    // No journal: a change that stopped before it; its new files and copies
    // never counted, unless another journal in the folder names them.
    for (const QString& path : paths) {
        const QString target = setFileTarget(path);
        for (const QString& made : {newFilePath(target), oldCopyPath(target)})
            if (QFileInfo::exists(made) && !claimedByAJournal(made, QFileInfo(journalPath).absolutePath()))
                removeOwnFile(made);
    }
    // The temporaries of a journal that was never written.
    const QFileInfo jf(journalPath);
    removeLeftoverTemporaries(jf.absolutePath(), {jf.fileName()});
    return out;
}

TransactionOutcome runTransaction(const QString& journalPath, const FileSetReplacement& r)
{
    TransactionOutcome out;
    const auto failed = [&](const QString& file, int err) {
        out.error = changeError(err);
        out.failedFile = file;
        return out;
    };
    if (r.files.isEmpty()) return out;
    QStringList paths;
    for (const auto& [path, unused] : r.files) paths << path;
    // A journal still there belongs to a change a start has not finished:
    // nothing may be changed under it.
    for (const QString& place : {journalPath, earlierJournalPlace(journalPath, paths.first())})
        if (entryThere(place)) return failed(place, errFileAlreadyExists);

    // Every check before anything is written.
    QList<SaveTarget> targets;
    for (const QString& path : paths) {
        SaveTarget target;
        if (const int err = checkSaveTarget(path, target); err != errNone) return failed(path, err);
        // Two files of the set that are one file could only keep one of them.
        for (const SaveTarget& other : targets)
            if (other.path == target.path) return failed(path, errPathFileAccess);
        targets << target;
    }
    const bool keeping = !r.keptFolder.isEmpty();
    if (keeping && !QFileInfo(r.keptFolder).isDir()) return failed(r.keptFolder, errPathNotFound);
    const QDir kept(r.keptFolder);
    QStringList aside;
    for (const QString& path : r.setAside) {
        const QByteArray native = QFile::encodeName(path);
        struct stat st{};
        if (::lstat(native.constData(), &st) != 0) continue; // nothing there to keep
        // Moved as it stands: a file the brewer protected, or a folder, is not.
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return failed(path, errPathFileAccess);
        if (S_ISREG(st.st_mode) && ::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0)
            return failed(path, errPermissionDenied);
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
            return failed(path, errPermissionDenied);
        aside << path;
    }
    if (!aside.isEmpty() && !keeping) return failed(aside.first(), errPathNotFound);
    if (keeping)
        for (const QString& path : paths + aside)
            if (entryThere(kept.filePath(QFileInfo(path).fileName())))
                return failed(kept.filePath(QFileInfo(path).fileName()), errFileAlreadyExists);

    const QDir dir = QFileInfo(journalPath).absoluteDir();
    Journal j;
    j.kind = Journal::Current;
    if (keeping) j.keep = dir.relativeFilePath(kept.absolutePath());
    // What the copies and new files leave when the change cannot be committed.
    QStringList made;
    const auto dropMade = [&] {
        for (const QString& file : made) removeOwnFile(file);
    };
    // The old files kept whole first, then the new ones beside their files.
    for (qsizetype i = 0; i < paths.size(); ++i) {
        Journal::File f{dir.relativeFilePath(QFileInfo(paths[i]).absoluteFilePath()), "-", stateOfBytes(r.files[i].second)};
        if (targets[i].exists) {
            QByteArray bytes;
            if (const int err = readWholeFile(targets[i].path, bytes); err != errNone) {
                dropMade();
                return failed(paths[i], err);
            }
            f.oldState = stateOfBytes(bytes);
            const QString copy =
                keeping ? kept.filePath(QFileInfo(paths[i]).fileName()) : oldCopyPath(targets[i].path);
            const int err = keeping ? saveWholeFile(copy, bytes) : writeReplacement(copy, bytes, targets[i]);
            if (err != errNone) {
                dropMade();
                return failed(copy, err);
            }
            made << copy;
        }
        j.files << f;
    }
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString written = newFilePath(targets[i].path);
        if (const int err = writeReplacement(written, r.files[i].second, targets[i]); err != errNone) {
            dropMade();
            return failed(paths[i], err);
        }
        made << written;
    }
    for (const QString& path : aside) {
        Journal::Aside a{QFileInfo(path).fileName(), {}};
        if (const int err = entryState(path, a.state); err != errNone) {
            dropMade();
            return failed(path, err);
        }
        j.aside << a;
    }
    if (keeping) syncFolderOf(kept.absolutePath());
    // The journal is the moment the new set counts.
    if (const int err = saveWholeFile(journalPath, journalText(j)); err != errNone) {
        // A journal that reached its place (its folder's sync failed) counts.
        if (!entryThere(journalPath)) {
            dropMade();
            return failed(journalPath, err);
        }
    }
    QStringList asideNames;
    for (const QString& path : aside) asideNames << QFileInfo(path).fileName();
    Finisher f{journalPath, dir, paths, asideNames, unfinishedBaseFor(journalPath, {}), out, {}};
    f.finishCurrent(j);
    out.committed = true;
    return out;
}

QString transactionNotice(const QString& what, const TransactionOutcome& o)
{
    const QString where = QDir::toNativeSeparators(o.keptAt);
    if (o.foreign)
        return QStringLiteral("The Journal of %1 in the Data Folder Is Not One Quintavelo Can Read, So It Was Not Acted "
                              "On and No Data File Was Changed.  It Was Moved to %2.")
            .arg(what, where);
    QStringList lines;
    for (const auto& [file, why] : o.problems) {
        QString reason;
        switch (why) {
        case ChangeProblem::ChangedSince: reason = QStringLiteral("Was Changed After It Began"); break;
        case ChangeProblem::NewCopyGone: reason = QStringLiteral("Its New Copy Is Gone"); break;
        case ChangeProblem::KeptCopyGone: reason = QStringLiteral("Its Kept Copy Is Gone"); break;
        case ChangeProblem::OlderJournal:
            reason = QStringLiteral("Was Replaced, and Its Journal, Written by an Earlier Version, Does Not Show by What");
            break;
        }
        lines << QStringLiteral("    %1: %2").arg(QDir::toNativeSeparators(file), reason);
    }
    QString text = QStringLiteral("%1, Begun Earlier, Could Not Be Finished, So Every Data File It Had Replaced Was Put "
                                  "Back as It Was Before It Began:\n\n%2")
                       .arg(what, lines.join(QLatin1Char('\n')));
    if (!o.keptAt.isEmpty())
        text += QStringLiteral("\n\nIts Journal and What Was Found of It Were Moved to %1.").arg(where);
    return text;
}

int saveFileSet(const QString& journalPath, const QList<std::pair<QString, QByteArray>>& files, QString* failedFile,
                bool* committed)
{
    if (files.isEmpty()) return errNone;
    QStringList paths;
    for (const auto& [path, unused] : files) paths << path;
    // A change an earlier end of the program left is finished first.
    const TransactionOutcome before = finishTransaction(journalPath, paths);
    // An earlier try's change put back (a file changed under it) no longer counts.
    if (before.putBack && committed) *committed = false;
    if (before.error != errNone) {
        if (failedFile) *failedFile = before.failedFile;
        return before.error;
    }
    FileSetReplacement change;
    change.files = files;
    const TransactionOutcome out = runTransaction(journalPath, change);
    if (out.committed && !out.putBack && committed) *committed = true;
    if (out.error != errNone && failedFile) *failedFile = out.failedFile;
    return out.error;
}

int readSetJournalInfo(const QString& path, SetJournalInfo& info)
{
    info = {};
    QByteArray text;
    if (const int err = readWholeFile(path, text); err != errNone) return err;
    const Journal j = parseJournal(text);
    info.marked = j.kind != Journal::Oldest && !j.damaged;
    info.keptFolder = j.kind == Journal::Current && !j.keep.isEmpty()
                          ? QDir::cleanPath(QFileInfo(path).absoluteDir().filePath(j.keep))
                          : j.keep;
    return errNone;
}

int removeUnclaimedNewFiles(const QStringList& paths)
{
    int removed = 0;
    for (const QString& path : paths)
        for (const QString& base : {setFileTarget(path), path})
            for (const QString& made : {newFilePath(base), oldCopyPath(base)})
                if (QFileInfo::exists(made) && !claimedByAJournal(made, QFileInfo(path).absolutePath()) &&
                    removeOwnFile(made))
                    ++removed;
    return removed;
}

} // namespace qv
