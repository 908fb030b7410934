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
#include <xxhash.h>

namespace qv {

using namespace fileio;

namespace {

// The first line of a set's journals. The versions before wrote kEarlierMark,
// or only the set's file names, or this mark without an end line: none of
// them proves itself whole, so each is judged by the files beside it.
const QByteArray kJournalMark("#qvsave-change");
const QByteArray kEndLine("#end");
// The mark a start leaves in a folder it kept a change in, until the brewer was told.
const QString kUntoldName = QStringLiteral("QVUntold.txt");
const QByteArray kUntoldMark("#qvsave-untold");

QString newFilePath(const QString& target) { return target + kSaveMarker + QStringLiteral("new"); }
QString oldCopyPath(const QString& target) { return target + kSaveMarker + QStringLiteral("old"); }

QByteArray encoded(const QString& text) { return text.toUtf8().toPercentEncoding(); }
QString decoded(const QByteArray& text) { return QString::fromUtf8(QByteArray::fromPercentEncoding(text)); }

QByteArray hex64(quint64 v) { return QByteArray::number(v, 16).rightJustified(16, '0'); }

// A file's state as the journal records it: "-" for no file, else
// "F:<size>:<XXH3-128>". Nothing of where the file lies counts. The hash
// guards against accidents, not an attacker: a fast one does.
QByteArray stateOfBytes(const QByteArray& bytes)
{
    const XXH128_hash_t h = XXH3_128bits(bytes.constData(), size_t(bytes.size()));
    return "F:" + QByteArray::number(bytes.size()) + ':' + hex64(h.high64) + hex64(h.low64);
}

// The size a state records; -1 for none.
qint64 sizeOfState(const QByteArray& state)
{
    if (!state.startsWith("F:")) return -1;
    const qsizetype colon = state.indexOf(':', 2);
    bool ok = false;
    const qint64 n = state.mid(2, colon < 0 ? -1 : colon - 2).toLongLong(&ok);
    return ok ? n : -1;
}

// The state of the file at the end of `path`'s links. 0, or the error of
// reading it. A file whose size is not `expectedSize` (when given) is not
// read: its size alone tells it apart.
int fileState(const QString& path, QByteArray& state, const QList<qint64>& expectedSizes = {})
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
    if (!expectedSizes.isEmpty() && !expectedSizes.contains(qint64(st.st_size))) {
        state = "F:" + QByteArray::number(qint64(st.st_size)) + ":?";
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

// A journal as read. Its lines after the mark:
//   "#keep <folder>"                   the folder of old copies, relative to the journal's folder
//   "#file <name> <old> <new>"         a file of the set and its states before and after
//   "#aside <name> <state>"            an entry moved whole into the keeping folder
//   "#putback"                         a start began putting the change back
//   "#end <lines> <XXH3-64>"           written last: the count of lines before it and their hash
// (names percent-encoded, relative to the journal's folder). Only a journal
// whose end line holds is read; any other is judged by the files.
struct Journal {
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
    bool whole = false;
};

Journal parseJournal(const QByteArray& text)
{
    Journal j;
    QList<QByteArray> lines = text.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    if (lines.size() < 2 || lines.first() != kJournalMark) return j;
    // The end line proves the lines before it whole: their count and their hash.
    const QList<QByteArray> end = lines.last().split(' ');
    const qsizetype bodySize = text.size() - lines.last().size() - (text.endsWith('\n') ? 1 : 0);
    if (end.size() != 3 || end[0] != kEndLine || end[1] != QByteArray::number(lines.size() - 1) ||
        end[2] != hex64(XXH3_64bits(text.constData(), size_t(bodySize))))
        return j;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const QList<QByteArray> f = lines[i].split(' ');
        if (f[0] == "#keep" && f.size() == 2) j.keep = decoded(f[1]);
        else if (f[0] == "#file" && f.size() == 4) j.files.append({decoded(f[1]), f[2], f[3]});
        else if (f[0] == "#aside" && f.size() == 3) j.aside.append({decoded(f[1]), f[2]});
        else if (f[0] == "#putback" && f.size() == 1) j.puttingBack = true;
        else return j; // a line it does not know: never guessed at
    }
    j.whole = !j.files.isEmpty();
    return j;
}

QByteArray journalText(const Journal& j)
{
    QByteArray text = kJournalMark + '\n';
    int lines = 1;
    const auto line = [&](const QByteArray& l) {
        text += l + '\n';
        ++lines;
    };
    if (!j.keep.isEmpty()) line("#keep " + encoded(j.keep));
    for (const Journal::File& f : j.files) line("#file " + encoded(f.name) + ' ' + f.oldState + ' ' + f.newState);
    for (const Journal::Aside& a : j.aside) line("#aside " + encoded(a.name) + ' ' + a.state);
    if (j.puttingBack) line("#putback");
    return text + kEndLine + ' ' + QByteArray::number(lines) + ' ' + hex64(XXH3_64bits(text.constData(), size_t(text.size()))) + '\n';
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

// What a start did with a change it kept under Backups, written there before
// its journal is moved in: a start cut off before its notice leaves it for
// the next one to tell.
void writeUntoldMark(const QString& folder, const QString& journalName, const TransactionOutcome& o)
{
    QByteArray text = kUntoldMark + '\n';
    text += "journal " + encoded(journalName) + '\n';
    text += QByteArray("flags") + (o.putBack ? " putback" : "") + (o.notWhole ? " notwhole" : "") +
            (o.keptAsFound ? " keptasfound" : "") + '\n';
    for (const auto& [file, why] : o.problems) text += "problem " + encoded(file) + ' ' + QByteArray::number(int(why)) + '\n';
    for (const auto& [file, side] : o.sides) text += "side " + encoded(file) + ' ' + QByteArray::number(int(side)) + '\n';
    for (const QString& file : o.keptCopiesGone) text += "gone " + encoded(file) + '\n';
    for (const auto& [file, offset] : o.touched) text += "touched " + encoded(file) + ' ' + QByteArray::number(offset) + '\n';
    saveWholeFile(QDir(folder).filePath(kUntoldName), text);
}

struct Finisher {
    QString journal;
    QDir dir; // the journal's folder: every name is relative to it
    QStringList paths;
    QStringList asideNames;
    QString unfinishedBase;
    TransactionOutcome& out;
    // Called straight after the change's own journal: every file is as it wrote it.
    bool fresh = false;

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
    // The journal goes last, after the mark that tells what was done.
    bool keepJournal()
    {
        if (!makeUnfinished()) return false;
        writeUntoldMark(unfinished, QFileInfo(journal).fileName(), out);
        if (!keepFound(journal)) return false;
        syncFolder(dir.absolutePath());
        return true;
    }

    bool finishCurrent(Journal j);
    bool judgeByFiles();
};

bool Finisher::finishCurrent(Journal j)
{
    out.found = out.committed = true;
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
        // A journal that names a file outside the set is none of this set's: judged by the files.
        if (it.path.isEmpty()) return judgeByFiles();
        it.target = setFileTarget(it.path);
        it.newFile = newFilePath(it.target);
        it.oldCopy = keep.isEmpty() ? oldCopyPath(it.target) : QDir(keep).filePath(QFileInfo(it.path).fileName());
        if (fresh) {
            it.newFileLeft = true;
            items << it;
            continue;
        }
        // A file is read only when its size is one the change knows.
        const QList<qint64> sizes{sizeOfState(f.oldState), sizeOfState(f.newState)};
        QByteArray now, written;
        if (const int err = fileState(it.path, now, sizes); err != errNone) return fail(it.path, err);
        if (const int err = fileState(it.newFile, written, {sizeOfState(f.newState)}); err != errNone)
            return fail(it.newFile, err);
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
        if (!fresh) {
            QByteArray here, there;
            if (const int err = entryState(it.from, here); err != errNone) return fail(it.from, err);
            if (const int err = entryState(it.kept, there); err != errNone) return fail(it.kept, err);
            if (here == "-" && there == a.state) it.moved = true;
            else if (here == a.state) it.copied = there == a.state; // a move cut off after its copy
            else if (here == "-") {
                // Moved, then gone from where it was kept: nothing of it is
                // needed to finish, and the brewer is told.
                it.moved = true;
                out.keptCopiesGone << it.kept;
            } else
                problem(it.from, ChangeProblem::ChangedSince);
        }
        asides << it;
    }

    if (!j.puttingBack && out.problems.isEmpty()) {
        // Rolled forward: entries set aside, then each new file over its file.
        // The kept copies are not needed for that; those gone are told.
        for (qsizetype i = 0; i < items.size() && !fresh; ++i)
            if (j.files[i].oldState != "-" && !QFileInfo(items[i].oldCopy).isFile())
                out.keptCopiesGone << items[i].oldCopy;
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

    // Putting back needs the kept copy of every file already replaced. Where
    // one is gone, nothing is written: the files stay as found, each told by
    // the set it holds, and the journal is kept with what was found.
    bool canPutBack = true;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.status != Replaced && it.status != ReplacedThenChanged) continue;
        if (j.files[i].oldState == "-") continue;
        QByteArray copyState;
        if (const int err = entryState(it.oldCopy, copyState); err != errNone) return fail(it.oldCopy, err);
        if (copyState != j.files[i].oldState) {
            canPutBack = false;
            problem(it.path, ChangeProblem::KeptCopyGone);
        }
    }
    if (!canPutBack) {
        out.keptAsFound = true;
        for (const Item& it : items) {
            const FileSide side = it.status == Replaced ? FileSide::New
                                  : it.status == Pending || it.status == Gone ? FileSide::Old
                                                                              : FileSide::ChangedSince;
            out.sides.append({it.path, side});
        }
        for (const Item& it : items)
            if (QFileInfo::exists(it.newFile) && !keepFound(it.newFile)) return false;
        return keepJournal();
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
        if (const int err = readWholeFile(it.oldCopy, bytes); err != errNone) return fail(it.oldCopy, err);
        if (const int err = saveWholeFile(it.path, bytes); err != errNone) return fail(it.path, err);
    }
    for (const AsideItem& a : asides) {
        if (!a.moved || !entryThere(a.kept)) continue;
        if (const int err = moveIntoFolder(a.kept, dir.absolutePath()); err != errNone) return fail(a.kept, err);
    }
    // What was found of the change is kept, the journal last.
    for (const Item& it : items)
        if (QFileInfo::exists(it.newFile) && !keepFound(it.newFile)) return false;
    if (!keepJournal()) return false;
    if (keep.isEmpty())
        for (const Item& it : items) removeOwnFile(it.oldCopy);
    return true;
}

// A journal that does not prove itself whole (cut short, bytes overwritten,
// or of a version before) is never read as a smaller change. The files show
// the change: each "<file>.qvsave-new" is a file of it still to be moved, and
// each "<file>.qvsave-old" the copy of one it replaces. The new set is
// finished when every file of it can be; else the old set is put back whole.
bool Finisher::judgeByFiles()
{
    out.found = out.committed = true;
    out.notWhole = true;
    struct Item {
        QString path, target, newFile, oldCopy;
        bool hasNew = false, hasOld = false, stuck = false, replaced = false;
    };
    QList<Item> items;
    bool anyStuck = false;
    for (const QString& path : paths) {
        Item it{path, setFileTarget(path), {}, {}};
        it.newFile = newFilePath(it.target);
        it.oldCopy = oldCopyPath(it.target);
        it.hasNew = QFileInfo(it.newFile).isFile();
        it.hasOld = QFileInfo(it.oldCopy).isFile();
        if (it.hasOld && !it.hasNew) {
            // Its new file moved (the file differs from its old copy), or gone before it could be.
            QByteArray now, was;
            if (const int err = readWholeFile(it.target, now); err != errNone && err != errFileNotFound)
                return fail(it.path, err);
            if (const int err = readWholeFile(it.oldCopy, was); err != errNone) return fail(it.oldCopy, err);
            it.replaced = now != was;
            it.stuck = !it.replaced;
            anyStuck = anyStuck || it.stuck;
        }
        items << it;
    }
    if (!anyStuck) {
        // Finished: every new file still beside its file is moved over it.
        for (const Item& it : items) {
            if (!it.hasNew) continue;
            if (const int err = moveOver(it.newFile, it.target); err != errNone) return fail(it.target, err);
            out.sides.append({it.path, FileSide::New});
        }
        // The files it had moved already hold the new set; any other is left as found.
        for (const Item& it : items)
            if (!it.hasNew && it.replaced) out.sides.append({it.path, FileSide::New});
        // A file of the set it may have set aside is left as found. (With no
        // new file left, every entry had been set aside before the first move.)
        for (const Item& it : items) {
            if (out.sides.isEmpty() || it.hasNew || it.replaced || !entryThere(it.path) ||
                !asideNames.contains(QFileInfo(it.path).fileName()))
                continue;
            out.sides.append({it.path, FileSide::NotKnown});
        }
        // Journals of the data that was (a restore sets them aside) are kept, never acted on.
        for (const QString& name : asideNames) {
            const QString entry = dir.filePath(name);
            if (name.endsWith(QLatin1String(".jnl")) && !pathOf(name).size() && entryThere(entry) &&
                !samePath(entry, journal) && !keepFound(entry))
                return false;
        }
        for (const Item& it : items) syncFolderOf(it.target);
        if (!keepJournal()) return false;
        for (const Item& it : items)
            if (it.hasOld) removeOwnFile(it.oldCopy);
        return true;
    }
    // Put back: each file replaced gets its old copy again; the new files go to Backups.
    out.putBack = true;
    for (const Item& it : items) {
        if (it.replaced) {
            QByteArray bytes;
            if (const int err = readWholeFile(it.oldCopy, bytes); err != errNone) return fail(it.oldCopy, err);
            if (const int err = saveWholeFile(it.path, bytes); err != errNone) return fail(it.path, err);
        }
        if (it.stuck) problem(it.path, ChangeProblem::NewCopyGone);
        if (it.hasNew || it.hasOld) out.sides.append({it.path, FileSide::Old});
    }
    for (const Item& it : items)
        if (it.hasNew && !keepFound(it.newFile)) return false;
    if (!keepJournal()) return false;
    for (const Item& it : items)
        if (it.hasOld) removeOwnFile(it.oldCopy);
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
            // A set's journal not whole may name any file: its new files wait
            // for it. (A recipe journal, of records in place, names none.)
            if (!j.whole && !text.startsWith("QVJ")) return true;
            for (const Journal::File& file : j.files)
                if (QFileInfo(file.name).fileName() == name) return true;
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
        Finisher f{place, QFileInfo(place).absoluteDir(), paths, asideNames,
                   unfinishedBaseFor(journalPath, unfinishedBase), out, false, {}};
        if (j.whole) f.finishCurrent(j);
        else f.judgeByFiles();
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
    // Straight on: each file is as this change wrote it a moment ago, and is not read again.
    Finisher f{journalPath, dir, paths, asideNames, unfinishedBaseFor(journalPath, {}), out, true, {}};
    f.finishCurrent(j);
    out.committed = true;
    return out;
}


bool needsNotice(const TransactionOutcome& o)
{
    return o.putBack || o.notWhole || o.keptAsFound || !o.keptCopiesGone.isEmpty();
}

QString transactionNotice(const QString& what, const TransactionOutcome& o)
{
    const QString where = QDir::toNativeSeparators(o.keptAt);
    const auto reasonOf = [](ChangeProblem why) {
        switch (why) {
        case ChangeProblem::ChangedSince: return QStringLiteral("Was Changed After It Began");
        case ChangeProblem::NewCopyGone: return QStringLiteral("Its New Copy Is Gone");
        case ChangeProblem::KeptCopyGone: return QStringLiteral("Its Kept Copy Is Gone");
        case ChangeProblem::JournalNotWhole: return QStringLiteral("Named by a Journal That Is Not Whole");
        }
        return QString();
    };
    const auto sideOf = [](FileSide side) {
        switch (side) {
        case FileSide::Old: return QStringLiteral("As It Was Before the Change");
        case FileSide::New: return QStringLiteral("As the Change Made It");
        case FileSide::ChangedSince: return QStringLiteral("Changed After the Change Began");
        case FileSide::NotKnown: return QStringLiteral("Left as Found; the Journal Does Not Show Which");
        }
        return QString();
    };
    QStringList problems, sides, gone;
    for (const auto& [file, why] : o.problems)
        problems << QStringLiteral("    %1: %2").arg(QDir::toNativeSeparators(file), reasonOf(why));
    for (const auto& [file, side] : o.sides)
        sides << QStringLiteral("    %1: %2").arg(QDir::toNativeSeparators(file), sideOf(side));
    for (const QString& file : o.keptCopiesGone) gone << QStringLiteral("    ") + QDir::toNativeSeparators(file);
    const QString keptLine =
        o.keptAt.isEmpty() ? QString()
                           : QStringLiteral("\n\nIts Journal and What Was Found of It Were Moved to %1.").arg(where);
    const QString nl = QStringLiteral("\n");

    if (o.keptAsFound)
        return QStringLiteral("%1, Begun Earlier, Could Be Neither Finished Nor Put Back, So No Data File Was "
                              "Written, and Each Was Left as Found:\n\n%2\n\n%3")
                   .arg(what, sides.join(nl), problems.join(nl)) +
               keptLine;
    if (o.notWhole && !o.putBack && o.sides.isEmpty())
        return QStringLiteral("The Journal of %1, Begun Earlier, Is Not Whole, and Nothing of the Change Waited Beside "
                              "the Data, So Quintavelo Wrote No Data File: They Are as They Were Found.")
                   .arg(what) +
               keptLine;
    if (o.notWhole && !o.putBack) {
        QString text = QStringLiteral("The Journal of %1, Begun Earlier, Is Not Whole, So It Was Judged by the Files "
                                      "the Change Left Beside the Data, and the Change Was Finished:")
                           .arg(what);
        if (!sides.isEmpty()) text += QStringLiteral("\n\n") + sides.join(nl);
        return text + keptLine;
    }
    if (o.notWhole)
        return QStringLiteral("The Journal of %1, Begun Earlier, Is Not Whole, and a File of the Change Could Not Be "
                              "Finished, So Every Data File It Had Replaced Was Put Back as It Was Before It "
                              "Began:\n\n%2\n\n%3")
                   .arg(what, sides.join(nl), problems.join(nl)) +
               keptLine;
    if (o.putBack)
        return QStringLiteral("%1, Begun Earlier, Could Not Be Finished, So Every Data File It Had Replaced Was Put "
                              "Back as It Was Before It Began:\n\n%2")
                   .arg(what, problems.join(nl)) +
               keptLine;
    return QStringLiteral("%1, Begun Earlier, Was Finished.  The Copies Kept of the Data Files from Before It Are "
                          "Gone:\n\n%2")
        .arg(what, gone.join(nl));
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
    info.marked = j.whole;
    info.keptFolder = j.whole && !j.keep.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteDir().filePath(j.keep))
                                                   : QString();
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

QList<UntoldChange> untoldChanges(const QString& backupsFolder)
{
    QList<UntoldChange> found;
    const QDir base(backupsFolder);
    for (const QString& name : base.entryList({QStringLiteral("Unfinished change*")}, QDir::Dirs, QDir::Name)) {
        const QDir folder(base.filePath(name));
        const QString mark = folder.filePath(kUntoldName);
        QByteArray text;
        if (!QFileInfo(mark).isFile() || readWholeFile(mark, text) != errNone) continue;
        UntoldChange c;
        c.outcome.found = true;
        c.outcome.keptAt = folder.absolutePath();
        const QList<QByteArray> lines = text.split('\n');
        if (lines.isEmpty() || lines.first() != kUntoldMark) continue;
        for (const QByteArray& line : lines) {
            const QList<QByteArray> f = line.split(' ');
            if (f[0] == "journal" && f.size() == 2) c.journalName = decoded(f[1]);
            else if (f[0] == "flags") {
                c.outcome.putBack = f.contains("putback");
                c.outcome.notWhole = f.contains("notwhole");
                c.outcome.keptAsFound = f.contains("keptasfound");
            } else if (f[0] == "problem" && f.size() == 3) {
                c.outcome.problems.append({decoded(f[1]), ChangeProblem(f[2].toInt())});
            } else if (f[0] == "side" && f.size() == 3) {
                c.outcome.sides.append({decoded(f[1]), FileSide(f[2].toInt())});
            } else if (f[0] == "gone" && f.size() == 2) {
                c.outcome.keptCopiesGone << decoded(f[1]);
            } else if (f[0] == "touched" && f.size() == 3) {
                c.outcome.touched.append({decoded(f[1]), f[2].toLongLong()});
            }
        }
        if (c.journalName.isEmpty()) continue;
        // A start cut off before it moved the journal here: the journal is
        // still in the data, and the start that finishes it tells it.
        if (!entryThere(folder.filePath(c.journalName))) {
            removeOwnFile(mark);
            continue;
        }
        found << c;
    }
    return found;
}

void forgetUntold(const QString& keptAt)
{
    if (keptAt.isEmpty()) return;
    removeOwnFile(QDir(keptAt).filePath(kUntoldName));
}


// The in-place change: old bytes kept in a journal while records are written
// over, undone unless the journal is gone.

namespace {
namespace inplace {

// This version's journals hold each place's new bytes beside its old ones and
// each file's length after the change: a file is known by its length and its
// places alone, whatever the size of the library. The versions before wrote
// kHashedMagic (a SHA-256 of each whole old file) and kFirstMagic (neither).
const QByteArray kMagic("QVJ3");
const QByteArray kHashedMagic("QVJ2");
const QByteArray kFirstMagic("QVJ1");
const QByteArray kEndMark("QVJ$");

// FNV-1a: how the versions before told a journal written whole.
quint32 fnv1a(QByteArrayView bytes)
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
    qint64 newSize = -1; // -1: a journal of a version before, which did not record it
    QByteArray oldHash;  // SHA-256 of the whole file before: a QVJ2 journal's only
};

struct JournalPlace {
    quint32 file;
    qint64 offset;
    QByteArray old;
    QByteArray fresh; // the bytes written there (a QVJ3 journal's)
};

// Layout: magic, file count, per file (name length, Latin-1 name, old length,
// new length), place count, per place (file, offset, old length, old bytes,
// new length, new bytes), XXH3-64 of all before it, end mark.
QByteArray encodeJournal(const QList<JournalFile>& files, const QList<JournalPlace>& places)
{
    QByteArray out = kMagic;
    putU32(out, quint32(files.size()));
    for (const JournalFile& f : files) {
        const QByteArray name = f.name.toLatin1();
        putU32(out, quint32(name.size()));
        out += name;
        putI64(out, f.oldSize);
        putI64(out, f.newSize);
    }
    putU32(out, quint32(places.size()));
    for (const JournalPlace& p : places) {
        putU32(out, p.file);
        putI64(out, p.offset);
        putU32(out, quint32(p.old.size()));
        out += p.old;
        putU32(out, quint32(p.fresh.size()));
        out += p.fresh;
    }
    putI64(out, qint64(XXH3_64bits(out.constData(), size_t(out.size()))));
    return out + kEndMark;
}

// Reads a journal as far as its fields go. True only when it is whole (its
// checksum and end mark); else what could be read stands in `files` and
// `places`, to tell what the change touched, never to act on.
bool decodeJournal(const QByteArray& bytes, QList<JournalFile>& files, QList<JournalPlace>& places)
{
    const int version = bytes.startsWith(kMagic) ? 3 : bytes.startsWith(kHashedMagic) ? 2
                                                     : bytes.startsWith(kFirstMagic)  ? 1
                                                                                      : 0;
    if (version == 0) return false;
    const int sumSize = version == 3 ? 8 : 4;
    bool whole = bytes.endsWith(kEndMark) && bytes.size() >= kMagic.size() + sumSize + kEndMark.size();
    qsizetype bodySize = bytes.size();
    if (whole) {
        bodySize = bytes.size() - kEndMark.size() - sumSize;
        const char* sum = bytes.constData() + bodySize;
        whole = version == 3 ? qFromLittleEndian<quint64>(sum) == XXH3_64bits(bytes.constData(), size_t(bodySize))
                             : qFromLittleEndian<quint32>(sum) == fnv1a(QByteArrayView(bytes.constData(), bodySize));
        if (!whole) bodySize = bytes.size();
    }
    Cursor c(QByteArrayView(bytes.constData(), bodySize));
    QByteArray skip;
    c.bytes(kMagic.size(), skip);
    quint32 nFiles = 0;
    if (!c.u32(nFiles) || nFiles > 16) return false;
    for (quint32 i = 0; i < nFiles; ++i) {
        quint32 len = 0;
        QByteArray name;
        JournalFile f;
        if (!c.u32(len) || len > 255 || !c.bytes(len, name) || !c.i64(f.oldSize) || f.oldSize < 0) return false;
        if (version == 3 && (!c.i64(f.newSize) || f.newSize < 0)) return false;
        if (version == 2 && !c.bytes(32, f.oldHash)) return false;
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
        if (!c.u32(p.file) || p.file >= nFiles || !c.i64(p.offset) || p.offset < 0) return false;
        // A place as far as it goes: its offset tells what the change touched.
        places.append(p);
        if (!c.u32(len) || !c.bytes(len, places.last().old)) return false;
        if (version == 3 && (!c.u32(len) || !c.bytes(len, places.last().fresh))) return false;
    }
    return whole && c.pos() == bodySize;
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

// Whether an open file holds, at each place, its old or its new bytes (a
// write cut part-way leaves some of each), and a length the change can have
// left: it is then as the change left it, and undoing gives back what it held.
int holdsOldOrNew(RandomAccessFile& f, const JournalFile& jf, const QList<JournalPlace>& places, quint32 index,
                  bool& ok)
{
    ok = false;
    const qint64 size = f.size();
    if (size < std::min(jf.oldSize, jf.newSize) || size > std::max(jf.oldSize, jf.newSize)) return errNone;
    for (const JournalPlace& p : places) {
        if (p.file != index) continue;
        const qint64 length = std::clamp<qint64>(size - p.offset, 0, p.fresh.size());
        if (length == 0) continue;
        QByteArray now;
        if (const int e = f.readRecords(int(p.offset) + 1, int(length), now)) return e;
        if (now.size() != length) return errNone;
        for (qsizetype i = 0; i < now.size(); ++i) {
            const char c = now[i];
            // Beyond the old end only the new byte can stand there.
            const bool wasOld = i < p.old.size() && c == p.old[i];
            if (c != p.fresh[i] && !wasOld) return errNone;
        }
    }
    ok = true;
    return errNone;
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

void InPlaceChange::protect(RandomAccessFile* file, qint64 offset, const QByteArray& bytes)
{
    const int i = indexOf(file);
    if (i >= 0 && !bytes.isEmpty()) places_.append({i, offset, QByteArray(), bytes});
}

int InPlaceChange::begin()
{
    // Only the places written are read: what a change costs does not grow with the library.
    QList<JournalFile> files;
    for (File& f : files_) {
        f.oldSize = f.file->size();
        files.append({f.name, f.oldSize, f.oldSize, {}});
    }
    QList<JournalPlace> places;
    for (Place& p : places_) {
        const qint64 oldSize = files_[p.file].oldSize;
        JournalFile& jf = files[p.file];
        jf.newSize = std::max(jf.newSize, p.offset + p.fresh.size());
        // Only what exists now needs keeping: beyond the old end the cut puts it back.
        const qint64 keep = std::clamp<qint64>(oldSize - p.offset, 0, p.fresh.size());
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
        places.append({quint32(p.file), p.offset, p.old, p.fresh});
    }
    // Put in its place whole (through a temporary): a journal at its name that
    // is not whole was damaged after, and is kept, never taken as not written.
    const int err = saveWholeFile(journalPath_, encodeJournal(files, places));
    if (err != errNone && !entryThere(journalPath_)) return err;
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

namespace {

// A journal not whole, kept with a copy of each file it may name as found.
bool keepUnreadJournal(const QString& path, const QStringList& fileNames, const QString& unfinishedBase,
                       TransactionOutcome& out)
{
    const QDir dir = QFileInfo(path).absoluteDir();
    const QString base = unfinishedBaseFor(path, unfinishedBase);
    const QString kept = makeDatedFolder(base, QStringLiteral("Unfinished change"));
    if (kept.isEmpty()) {
        out.error = errPathNotFound;
        out.failedFile = base;
        return false;
    }
    out.keptAt = kept;
    writeUntoldMark(kept, QFileInfo(path).fileName(), out);
    for (const QString& name : fileNames) {
        const QString file = dir.filePath(name);
        if (!QFileInfo(file).isFile()) continue;
        if (const int e = copyWholeFile(file, QDir(kept).filePath(name))) {
            out.error = changeError(e);
            out.failedFile = file;
            return false;
        }
    }
    if (const int e = moveIntoFolder(path, kept)) {
        out.error = changeError(e);
        out.failedFile = path;
        return false;
    }
    return true;
}

} // namespace

TransactionOutcome undoInPlaceChange(const QString& path, const QString& unfinishedBase, const QStringList& fileNames)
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
    // Emptied: one this program could not remove (see removeJournal), guarding nothing.
    if (bytes.isEmpty()) {
        if (const int e = removeJournal(path)) return failed(path, e);
        out.found = false;
        return out;
    }
    QList<JournalFile> files;
    QList<JournalPlace> places;
    const QDir dir = QFileInfo(path).absoluteDir();
    if (!decodeJournal(bytes, files, places)) {
        // Once records were written it is the only copy of what they held:
        // never deleted, never read as a smaller change. Kept with the files as found.
        out.notWhole = true;
        QStringList names = fileNames;
        for (const JournalFile& f : files)
            if (!names.contains(f.name)) names << f.name;
        for (const JournalPlace& p : places)
            if (p.file < quint32(files.size())) out.touched.append({dir.filePath(files[int(p.file)].name), p.offset});
        for (const JournalFile& f : files) out.problems.append({dir.filePath(f.name), ChangeProblem::JournalNotWhole});
        if (files.isEmpty())
            for (const QString& name : fileNames)
                out.problems.append({dir.filePath(name), ChangeProblem::JournalNotWhole});
        keepUnreadJournal(path, names, unfinishedBase, out);
        return out;
    }

    // Each file is undone only when that gives back exactly what it held
    // before; one changed since is left as found and told.
    std::vector<std::unique_ptr<RandomAccessFile>> open;
    QList<bool> undo;
    for (int i = 0; i < files.size(); ++i) {
        const QString file = dir.filePath(files[i].name);
        open.push_back(std::make_unique<RandomAccessFile>(file, 1));
        bool ok = QFileInfo::exists(file);
        if (ok && files[i].newSize >= 0) {
            if (const int e = open.back()->open(false)) return failed(file, e);
            if (const int e = holdsOldOrNew(*open.back(), files[i], places, quint32(i), ok)) return failed(file, e);
        } else if (ok && !files[i].oldHash.isEmpty()) {
            // A journal of the version before: the whole old content by its hash.
            QByteArray content;
            if (const int e = readWholeFile(file, content)) return failed(file, e);
            for (const JournalPlace& p : places) {
                if (int(p.file) != i || p.old.isEmpty()) continue;
                if (content.size() < p.offset + p.old.size()) content.resize(qsizetype(p.offset + p.old.size()), '\0');
                content.replace(qsizetype(p.offset), p.old.size(), p.old);
            }
            if (content.size() > files[i].oldSize) content.truncate(qsizetype(files[i].oldSize));
            ok = QCryptographicHash::hash(content, QCryptographicHash::Sha256) == files[i].oldHash;
        }
        undo.append(ok);
        if (!ok) out.problems.append({file, ChangeProblem::ChangedSince});
        if (ok && !open.back()->isOpen())
            if (const int e = open.back()->open(false)) return failed(file, e);
        if (!ok) open.back()->close();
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
    out.putBack = true;
    for (const JournalPlace& p : places)
        for (const auto& [file, why] : out.problems)
            if (file == dir.filePath(files[int(p.file)].name)) out.touched.append({file, p.offset});
    const QString base = unfinishedBaseFor(path, unfinishedBase);
    const QString kept = makeDatedFolder(base, QStringLiteral("Unfinished change"));
    if (kept.isEmpty()) return failed(base, errPathNotFound);
    out.keptAt = kept;
    writeUntoldMark(kept, QFileInfo(path).fileName(), out);
    if (const int e = moveIntoFolder(path, kept)) return failed(path, e);
    return out;
}

} // namespace qv
