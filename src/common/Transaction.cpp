#include "common/Transaction.h"
#include "common/FileIO.h"
#include "common/FileIODetail.h"
#include "platform/Platform.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <memory>
#include <vector>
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


// The in-place change: old bytes kept in a journal while records are written
// over, undone unless the journal is gone.

namespace {
namespace inplace {

// This version's journals record each file's old content by SHA-256 as well;
// the version before wrote kFirstMagic, without it.
const QByteArray kMagic("QVJ2");
const QByteArray kFirstMagic("QVJ1");
const QByteArray kEndMark("QVJ$");

// FNV-1a: enough to tell a journal written whole from one cut short.
quint32 checksum(QByteArrayView bytes)
{
    quint32 h = 2166136261u;
    for (char c : bytes) {
        h ^= quint8(c);
        h *= 16777619u;
    }
    return h;
}

void putU32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
void putI64(QByteArray& out, qint64 v)
{
    char b[8];
    qToLittleEndian(v, b);
    out.append(b, 8);
}

class Cursor {
public:
    explicit Cursor(QByteArrayView b) : b_(b) {}
    bool u32(quint32& v) { return take(4, [&](const char* p) { v = qFromLittleEndian<quint32>(p); }); }
    bool i64(qint64& v) { return take(8, [&](const char* p) { v = qFromLittleEndian<qint64>(p); }); }
    bool bytes(qint64 n, QByteArray& out)
    {
        return n >= 0 && take(n, [&](const char* p) { out = QByteArray(p, qsizetype(n)); });
    }
    qsizetype pos() const { return pos_; }

private:
    template <typename F>
    bool take(qint64 n, F f)
    {
        if (n > b_.size() - pos_) return false;
        f(b_.data() + pos_);
        pos_ += qsizetype(n);
        return true;
    }
    QByteArrayView b_;
    qsizetype pos_ = 0;
};

struct JournalFile {
    QString name;
    qint64 oldSize = 0;
    QByteArray oldHash; // SHA-256 of the whole file before; empty in a journal of the version before
};

QByteArray contentHash(const QByteArray& bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256); }
struct JournalPlace {
    quint32 file;
    qint64 offset;
    QByteArray old;
};

// Layout: magic, file count, per file (name length, Latin-1 name, old
// length, SHA-256 of the old content), place count, per place (file, offset, length, old bytes),
// checksum of all before it, end mark.
QByteArray encodeJournal(const QList<JournalFile>& files, const QList<JournalPlace>& places)
{
    QByteArray out = kMagic;
    putU32(out, quint32(files.size()));
    for (const JournalFile& f : files) {
        const QByteArray name = f.name.toLatin1();
        putU32(out, quint32(name.size()));
        out += name;
        putI64(out, f.oldSize);
        out += f.oldHash;
    }
    putU32(out, quint32(places.size()));
    for (const JournalPlace& p : places) {
        putU32(out, p.file);
        putI64(out, p.offset);
        putU32(out, quint32(p.old.size()));
        out += p.old;
    }
    putU32(out, checksum(out));
    return out + kEndMark;
}

bool decodeJournal(const QByteArray& bytes, QList<JournalFile>& files, QList<JournalPlace>& places)
{
    const bool hashed = bytes.startsWith(kMagic);
    if (!(hashed || bytes.startsWith(kFirstMagic)) || !bytes.endsWith(kEndMark) || bytes.size() < 16) return false;
    const QByteArrayView body(bytes.constData(), bytes.size() - kEndMark.size() - 4);
    if (checksum(body) != qFromLittleEndian<quint32>(bytes.constData() + body.size())) return false;
    Cursor c(body);
    QByteArray skip;
    c.bytes(kMagic.size(), skip);
    quint32 nFiles = 0;
    if (!c.u32(nFiles) || nFiles > 16) return false;
    for (quint32 i = 0; i < nFiles; ++i) {
        quint32 len = 0;
        QByteArray name;
        JournalFile f;
        if (!c.u32(len) || !c.bytes(len, name) || !c.i64(f.oldSize) || f.oldSize < 0) return false;
        if (hashed && !c.bytes(32, f.oldHash)) return false;
        f.name = QString::fromLatin1(name);
        // Only plain names in the journal's own folder.
        if (f.name.isEmpty() || f.name.contains(QLatin1Char('/')) || f.name.contains(QLatin1Char('\\')) ||
            f.name.startsWith(QLatin1Char('.')))
            return false;
        files.append(f);
    }
    quint32 nPlaces = 0;
    if (!c.u32(nPlaces)) return false;
    for (quint32 i = 0; i < nPlaces; ++i) {
        JournalPlace p;
        quint32 len = 0;
        if (!c.u32(p.file) || p.file >= nFiles || !c.i64(p.offset) || p.offset < 0 || !c.u32(len) ||
            !c.bytes(len, p.old))
            return false;
        places.append(p);
    }
    return c.pos() == body.size();
}

int removeJournal(const QString& path)
{
    if (!QFileInfo::exists(path) || QFile::remove(path)) return errNone;
    // A journal that cannot be removed must at least stop guarding: one
    // emptied is taken as never written.
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return errNone;
    return openErrorNumber(path, true);
}

} // namespace inplace
} // namespace

using namespace inplace;

void InPlaceChange::addFile(const QString& name, RandomAccessFile* file)
{
    if (indexOf(file) < 0) files_.append({name, file, 0});
}

int InPlaceChange::indexOf(RandomAccessFile* file) const
{
    for (int i = 0; i < files_.size(); ++i)
        if (files_[i].file == file) return i;
    return -1;
}

void InPlaceChange::protect(RandomAccessFile* file, qint64 offset, qint64 length)
{
    const int i = indexOf(file);
    if (i >= 0 && length > 0) places_.append({i, offset, QByteArray(), length});
}

int InPlaceChange::begin()
{
    QList<JournalFile> files;
    for (File& f : files_) {
        // The whole old content by its hash: an undo that would not give it
        // back exactly (the file changed since) is not made.
        QByteArray content;
        f.oldSize = f.file->size();
        if (const int n = f.file->recordCount(); n > 0)
            if (const int e = f.file->readRecords(1, n, content)) return e;
        content.truncate(qsizetype(f.oldSize));
        files.append({f.name, f.oldSize, contentHash(content)});
    }
    QList<JournalPlace> places;
    for (Place& p : places_) {
        const qint64 oldSize = files_[p.file].oldSize;
        // Only what exists now needs keeping: beyond the old end the cut puts it back.
        const qint64 keep = std::clamp<qint64>(oldSize - p.offset, 0, p.length);
        p.old.clear();
        if (keep > 0) {
            QByteArray block;
            const int rl = files_[p.file].file->recordLength();
            // Read through whole records, then take the part wanted.
            const int first = int(p.offset / rl) + 1;
            const int last = int((p.offset + keep - 1) / rl) + 1;
            if (const int e = files_[p.file].file->readRecords(first, last - first + 1, block)) return e;
            p.old = block.mid(qsizetype(p.offset - qint64(first - 1) * rl), qsizetype(keep));
        }
        places.append({quint32(p.file), p.offset, p.old});
    }
    const int err = writeSyncedFile(journalPath_, encodeJournal(files, places));
    if (err != errNone) removeJournal(journalPath_);
    return err;
}

int InPlaceChange::commit()
{
    for (File& f : files_)
        if (const int e = f.file->sync()) return e;
    return removeJournal(journalPath_);
}

int InPlaceChange::rollback()
{
    for (const Place& p : places_)
        if (!p.old.isEmpty())
            if (const int e = files_[p.file].file->writeAt(p.offset, p.old)) return e;
    for (File& f : files_) {
        if (f.file->size() > f.oldSize)
            if (const int e = f.file->resize(f.oldSize)) return e;
        if (const int e = f.file->sync()) return e;
    }
    return removeJournal(journalPath_);
}

TransactionOutcome undoInPlaceChange(const QString& path, const QString& unfinishedBase)
{
    TransactionOutcome out;
    const auto failed = [&out](const QString& file, int err) {
        out.error = err;
        out.failedFile = file;
        return out;
    };
    if (!QFileInfo::exists(path)) return out;
    out.found = true;
    QByteArray bytes;
    if (const int e = readWholeFile(path, bytes)) return failed(path, e);
    QList<JournalFile> files;
    QList<JournalPlace> places;
    if (!decodeJournal(bytes, files, places)) {
        if (const int e = removeJournal(path)) return failed(path, e);
        return out;
    }
    const QDir dir = QFileInfo(path).absoluteDir();

    // Each file is undone only when that gives back exactly what it held
    // before; one changed since is left as found and told.
    QList<bool> undo;
    for (int i = 0; i < files.size(); ++i) {
        const QString file = dir.filePath(files[i].name);
        const bool there = QFileInfo::exists(file);
        undo.append(there);
        if (files[i].oldHash.isEmpty()) continue; // a journal of the version before: undone as found
        QByteArray content;
        if (there)
            if (const int e = readWholeFile(file, content)) return failed(file, e);
        for (const JournalPlace& p : places) {
            if (int(p.file) != i || p.old.isEmpty()) continue;
            if (content.size() < p.offset + p.old.size()) content.resize(qsizetype(p.offset + p.old.size()), '\0');
            content.replace(qsizetype(p.offset), p.old.size(), p.old);
        }
        if (content.size() > files[i].oldSize) content.truncate(qsizetype(files[i].oldSize));
        if (contentHash(content) != files[i].oldHash) {
            undo[i] = false;
            out.problems.append({file, ChangeProblem::ChangedSince});
        }
    }

    std::vector<std::unique_ptr<RandomAccessFile>> open;
    for (int i = 0; i < files.size(); ++i) {
        open.push_back(std::make_unique<RandomAccessFile>(dir.filePath(files[i].name), 1));
        if (!undo[i]) continue;
        if (const int e = open.back()->open(false)) return failed(open.back()->path(), e);
    }
    for (const JournalPlace& p : places) {
        RandomAccessFile& f = *open[p.file];
        if (!f.isOpen() || p.old.isEmpty()) continue;
        if (const int e = f.writeAt(p.offset, p.old)) return failed(f.path(), e);
    }
    for (int i = 0; i < files.size(); ++i) {
        RandomAccessFile& f = *open[size_t(i)];
        if (!f.isOpen()) continue;
        if (f.size() > files[i].oldSize)
            if (const int e = f.resize(files[i].oldSize)) return failed(f.path(), e);
        if (const int e = f.sync()) return failed(f.path(), e);
    }
    if (out.problems.isEmpty()) {
        if (const int e = removeJournal(path)) return failed(path, e);
        return out;
    }
    // The journal keeps the old bytes of the files left as found: kept, never deleted.
    const QString base = unfinishedBaseFor(path, unfinishedBase);
    const QString kept = makeDatedFolder(base, QStringLiteral("Unfinished change"));
    if (kept.isEmpty()) return failed(base, errPathNotFound);
    if (const int e = moveIntoFolder(path, kept)) return failed(path, e);
    out.putBack = true;
    out.keptAt = kept;
    return out;
}

} // namespace qv
