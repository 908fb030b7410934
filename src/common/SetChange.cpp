#include "common/SetChange.h"
#include "common/EarlierJournals.h"
#include "common/FileIO.h"
#include "common/FileIODetail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <climits>
#include <memory>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

namespace qv {

using namespace fileio;
using namespace keeping;

namespace {

const QByteArray kJournalMark("#qvsave-change");
const QByteArray kEndLine("#end");

QString newFilePath(const QString& target) { return target + kSaveMarker + QStringLiteral("new"); }
QString oldCopyPath(const QString& target) { return target + kSaveMarker + QStringLiteral("old"); }
// A restore's plan, in its keeping folder.
QString planName(const QString& journal) { return QFileInfo(journal).fileName() + kSaveMarker + QStringLiteral("plan"); }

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
// reading it. A file whose size is none of `expectedSizes` (when given) is
// not read: its size alone tells it apart.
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

// Whether a file holds what its old copy holds (a second name of it does by itself).
int sameAsItsCopy(const QString& file, const QString& copy, bool& same)
{
    same = false;
    struct stat a{}, b{};
    const bool there = ::stat(QFile::encodeName(file).constData(), &a) == 0;
    if (!there || ::stat(QFile::encodeName(copy).constData(), &b) != 0) return errNone;
    if (a.st_dev == b.st_dev && a.st_ino == b.st_ino) {
        same = true;
        return errNone;
    }
    if (a.st_size != b.st_size) return errNone;
    QByteArray x, y;
    if (const int err = readWholeFile(file, x); err != errNone) return err;
    if (const int err = readWholeFile(copy, y); err != errNone) return err;
    same = x == y;
    return errNone;
}

// A journal as read (see SetChange.h). Only a journal whose end line holds
// is read; any other is judged by the plan or the files.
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

// The keeping folder a journal not whole names in its first lines, when
// those stand whole; it is only where its plan is looked for first.
QString keepLineOf(const QByteArray& text)
{
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() < 3 || lines[0] != kJournalMark) return {};
    const QList<QByteArray> f = lines[1].split(' ');
    return f.size() == 2 && f[0] == "#keep" ? decoded(f[1]) : QString();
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

// A restore's plan: the text of its journal, in its keeping folder.
struct Plan {
    QString path;
    Journal j;
};

std::optional<Plan> readPlan(const QString& file, const QDir& dir)
{
    QByteArray text;
    if (!QFileInfo(file).isFile() || readWholeFile(file, text) != errNone) return std::nullopt;
    Plan p{file, parseJournal(text)};
    if (!p.j.whole) return std::nullopt;
    // The folder it lies in keeps the change's copies, wherever the data went since.
    p.j.keep = dir.relativeFilePath(QFileInfo(file).absolutePath());
    return p;
}

// Whether the new files a plan names agree with those waiting beside the data.
bool agreesWithNewFiles(const Journal& j, const QDir& dir)
{
    for (const Journal::File& f : j.files) {
        const QFileInfo written(newFilePath(setFileTarget(dir.filePath(f.name))));
        if (written.isFile() && written.size() != sizeOfState(f.newState)) return false;
    }
    return true;
}

// The plan of a change whose journal (`text` as found) is not whole or is
// gone: in the keeping folder the journal's first lines name, else the one
// plan of that journal's name in a folder under `keptBase` (of several, the
// one whose new files agree with those waiting).
// Every plan of the journal's name in a folder under `keptBase`.
QList<Plan> plansUnder(const QString& keptBase, const QString& journal, const QDir& dir)
{
    QList<Plan> found;
    if (keptBase.isEmpty()) return found;
    const QString name = planName(journal);
    const QDir base(keptBase);
    for (const QString& folder : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (std::optional<Plan> p = readPlan(QDir(base.filePath(folder)).filePath(name), dir)) found << *p;
    return found;
}

std::optional<Plan> findPlan(const QString& journal, const QByteArray& text, const QString& keptBase, const QDir& dir)
{
    if (const QString keep = keepLineOf(text); !keep.isEmpty())
        if (std::optional<Plan> p = readPlan(QDir(dir.filePath(keep)).filePath(planName(journal)), dir)) return p;
    QList<Plan> found = plansUnder(keptBase, journal, dir);
    if (found.size() > 1) {
        QList<Plan> agreeing;
        for (const Plan& p : found)
            if (agreesWithNewFiles(p.j, dir)) agreeing << p;
        found = agreeing;
    }
    if (found.size() != 1) return std::nullopt;
    return found.first();
}

// Whether the files show a change under way: a file past its old state, or
// an entry already set aside. (A change whose journal never stood left all
// of them as they were.)
int underWay(const Journal& j, const QDir& dir, bool& yes)
{
    yes = j.puttingBack;
    const QDir keep(dir.filePath(j.keep));
    for (const Journal::File& f : j.files) {
        if (yes) return errNone;
        if (f.oldState == f.newState) continue;
        QByteArray now;
        if (const int err = fileState(dir.filePath(f.name), now, {sizeOfState(f.newState)}); err != errNone) return err;
        yes = now == f.newState;
    }
    for (const Journal::Aside& a : j.aside)
        yes = yes || (!entryThere(dir.filePath(a.name)) && entryThere(keep.filePath(a.name)));
    return errNone;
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

// Whether a restore's plan under `keptBase`, of whatever journal, names the
// file `newFile` is for: a change whose journal is gone but whose plan still
// shows it, for its own start to judge.
bool claimedByAPlan(const QString& newFile, const QString& keptBase)
{
    if (keptBase.isEmpty()) return false;
    const QString name = QFileInfo(newFile).fileName().chopped(int(kSaveMarker.size()) + 3);
    const QDir base(keptBase);
    const QString planTail = QLatin1Char('*') + kSaveMarker + QStringLiteral("plan");
    for (const QString& folder : base.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir dir(base.filePath(folder));
        for (const QString& plan : dir.entryList({planTail}, QDir::Files | QDir::Hidden)) {
            QByteArray text;
            if (readWholeFile(dir.filePath(plan), text) != errNone) continue;
            for (const Journal::File& file : parseJournal(text).files)
                if (QFileInfo(file.name).fileName() == name) return true;
        }
    }
    return false;
}

// What a start (or the change itself, straight on from its journal) does
// with a change: see the judge in SetChange.h.
struct Judge {
    Judge(QString journal_, QDir dir_, QStringList paths_, QStringList asideNames_, QString unfinishedBase_,
          TransactionOutcome& out_)
        : journal(std::move(journal_)), dir(std::move(dir_)), paths(std::move(paths_)),
          asideNames(std::move(asideNames_)), unfinishedBase(std::move(unfinishedBase_)), out(out_)
    {
    }
    QString journal; // the journal as found (its plan, when the journal is gone): kept when the change is
    QDir dir;        // the journal's folder: every name is relative to it
    QStringList paths;
    QStringList asideNames;
    QString unfinishedBase;
    TransactionOutcome& out;
    // Straight on from the change's own journal: every file is as it wrote it.
    bool fresh = false;
    // The journal found is not whole (or is gone): the plan or the files stand in for it.
    bool notWhole = false;
    QString plan; // a restore's plan beside its copies, when there is one besides the journal
    std::unique_ptr<UnfinishedFolder> kept;

    bool fail(const QString& file, int err)
    {
        out.error = changeError(err);
        out.failedFile = file;
        // Nothing is kept yet: what this try began under Backups waits for the next.
        out.keptAt.clear();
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

    // The change's folder under Backups: made (or taken again) before any
    // file of the data is written on its way there.
    bool openKept()
    {
        if (!kept) kept = std::make_unique<UnfinishedFolder>(journal, unfinishedBase);
        QString failedFile;
        if (const int err = kept->open(&failedFile); err != errNone) return fail(failedFile, err);
        out.keptAt = kept->path();
        return true;
    }
    bool keepFound(const QString& entry)
    {
        if (!openKept()) return false;
        if (const int err = kept->moveIn(entry); err != errNone) return fail(entry, err);
        return true;
    }
    // The journal goes last, after the mark that tells what was done. The
    // plan stands until then (a start cut off before may need it again), and
    // then goes with the journal when that is not whole; one left behind is
    // removed by the next start.
    bool keepJournal()
    {
        if (!openKept()) return false;
        if (const int err = kept->keepJournal(out); err != errNone) return fail(journal, err);
        if (!plan.isEmpty() && entryThere(plan) && (!notWhole || kept->moveIn(plan) != errNone)) removeOwnFile(plan);
        return true;
    }

    bool byJournal(Journal j);
    bool byFiles(const QString& keep, bool earlierJournal = false);
};

bool Judge::byJournal(Journal j)
{
    out.found = out.committed = true;
    out.notWhole = notWhole;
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
        if (it.path.isEmpty()) {
            notWhole = true;
            return byFiles(keep);
        }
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
    // False (told in the outcome) when a folder's sync failed: what moved
    // there may not be on disk, so the journal stays for the next start.
    const auto folderSync = [&] {
        QStringList folders;
        for (const Item& it : items) folders << QFileInfo(it.target).absolutePath();
        folders.removeDuplicates();
        for (const QString& folder : folders)
            if (const int err = syncFolder(folder); err != errNone) return fail(folder, err);
        return true;
    };

    if (!j.puttingBack && out.problems.isEmpty()) {
        // Rolled forward: entries set aside, then each new file over its file.
        if (notWhole && !openKept()) return false;
        // A whole journal found with nothing moved yet may be one whose save
        // was answered "may be on disk": what the start does is told.
        if (!fresh && !notWhole) {
            bool waiting = true;
            for (const Item& it : items) waiting = waiting && it.status == Pending;
            for (const AsideItem& a : asides) waiting = waiting && !a.moved;
            out.unconfirmed = waiting;
        }
        // Finishing needs no old copy. A restore's copies are the brewer's
        // data as it was: those gone are told. Those beside the data serve
        // only to put back, and are not.
        for (qsizetype i = 0; i < items.size() && !fresh && !keep.isEmpty(); ++i)
            if (j.files[i].oldState != "-" && !QFileInfo(items[i].oldCopy).isFile())
                out.keptCopiesGone << items[i].oldCopy;
        for (const AsideItem& a : asides) {
            if (a.moved) continue;
            if (a.copied) {
                if (!removeOwnFile(a.from)) return fail(a.from, openErrorNumber(a.from, true));
            } else {
                if (!makeFolders(keep)) return fail(keep, errPathNotFound);
                if (const int err = moveIntoFolder(a.from, keep); err != errNone) return fail(a.from, err);
            }
        }
        for (const Item& it : items) {
            if (it.status == Pending) {
                if (const int err = moveOver(it.newFile, it.target); err != errNone) return fail(it.target, err);
            } else if (it.newFileLeft && !removeOwnFile(it.newFile)) {
                return fail(it.newFile, openErrorNumber(it.newFile, true));
            }
        }
        // The moves stand on disk before the journal may go.
        if (!folderSync()) return false;
        if (notWhole) {
            for (const Item& it : items) out.sides.append({it.path, FileSide::New});
            for (const AsideItem& a : asides) out.sides.append({a.from, FileSide::SetAside});
            if (!keepJournal()) return false;
        } else {
            // Done, once the journal's removal is on disk. A journal a power
            // cut brought back would find every file new only until one is
            // changed again by a save that does not sync this folder (a batch
            // log written in place): it would then put the whole set back. The
            // plan stands as long as the journal does; one left behind is
            // removed by the next start (finishTransaction), as are the "-old" names.
            if (!removeOwnFile(journal)) return fail(journal, openErrorNumber(journal, true));
            // Not done while its removal may not be on disk. The new set
            // stands all the same (a journal a power cut brings back finishes
            // it again at the start): told, as a change the next start finishes.
            if (const int err = syncFolderOf(journal); err != errNone) return fail(journal, err);
            if (!plan.isEmpty()) removeOwnFile(plan);
        }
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
    const auto sideOf = [](Status s) {
        return s == Replaced ? FileSide::New : s == Pending || s == Gone ? FileSide::Old : FileSide::ChangedSince;
    };
    if (!canPutBack) {
        out.keptAsFound = true;
        for (const Item& it : items) out.sides.append({it.path, sideOf(it.status)});
        for (const AsideItem& a : asides) out.sides.append({a.from, a.moved ? FileSide::SetAside : FileSide::Old});
        if (!openKept()) return false;
        for (const Item& it : items) {
            if (QFileInfo::exists(it.newFile) && !keepFound(it.newFile)) return false;
            // Beside the data, the only copies of the old files.
            if (keep.isEmpty() && QFileInfo::exists(it.oldCopy) && !keepFound(it.oldCopy)) return false;
        }
        return keepJournal();
    }

    // Putting back: marked first (in the plan when the journal is not whole,
    // which stays as found), so a start cut off part-way goes on putting back.
    if (!j.puttingBack) {
        j.puttingBack = true;
        const QString markAt = notWhole && !plan.isEmpty() ? plan : journal;
        if (const int err = saveWholeFile(markAt, journalText(j)); err != errNone) return fail(markAt, err);
    }
    if (!openKept()) return false;
    out.putBack = true;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.status != Replaced && it.status != ReplacedThenChanged) continue;
        const QByteArray& oldState = j.files[i].oldState;
        if (it.status == ReplacedThenChanged) {
            // The file as found is the brewer's: kept whole before the old one comes back.
            QByteArray bytes;
            if (const int err = readWholeFile(it.target, bytes); err != errNone) return fail(it.path, err);
            if (const int err = kept->saveIn(QFileInfo(it.path).fileName(), bytes); err != errNone)
                return fail(kept->path(), err);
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
    if (notWhole) {
        for (const Item& it : items)
            out.sides.append({it.path, it.status == EditedInPlace ? FileSide::ChangedSince : FileSide::Old});
        for (const AsideItem& a : asides) out.sides.append({a.from, FileSide::Old});
    }
    // What was found of the change is kept, the journal last.
    for (const Item& it : items)
        if (QFileInfo::exists(it.newFile) && !keepFound(it.newFile)) return false;
    if (!folderSync()) return false;
    if (!keepJournal()) return false;
    if (keep.isEmpty())
        for (const Item& it : items) removeOwnFile(it.oldCopy);
    return true;
}

// No plan: the files alone show the change. Each file of the set is one of
//   waiting      its new file beside it (and the file still its old copy, when one is there)
//   edited       its new file waits, but the file is no longer its old copy
//                (or the file is gone while its old copy is there)
//   stuck        its old copy beside it is the file: its new file went before its move
//   moved        its old copy is there and the file is another: replaced (or set aside)
//   not known    the file alone, nothing to compare it with
//   absent       nothing of it anywhere: a file the change makes, whose new file went
// Finished when every file can be new (waiting, moved; not known where the
// set replaces every file), put back when every file can be old (all but not
// known), else kept as found.
bool Judge::byFiles(const QString& keep, bool earlierJournal)
{
    out.found = out.committed = true;
    out.notWhole = true;
    out.keptFolder = keep;
    enum Kind { Waiting, Edited, Stuck, Moved, NotKnown, Absent };
    struct Item {
        QString path, target, newFile, oldCopy;
        bool besideCopy = false;
        Kind kind = NotKnown;
    };
    QList<Item> items;
    bool allNew = true, allOld = true, anyKnown = false;
    for (const QString& path : paths) {
        Item it{path, setFileTarget(path), {}, {}};
        it.newFile = newFilePath(it.target);
        const QString beside = oldCopyPath(it.target);
        const QString inKeep = keep.isEmpty() ? QString() : QDir(keep).filePath(QFileInfo(path).fileName());
        if (QFileInfo(beside).isFile()) it.oldCopy = beside;
        else if (!inKeep.isEmpty() && QFileInfo(inKeep).isFile()) it.oldCopy = inKeep;
        it.besideCopy = it.oldCopy == beside;
        const bool hasNew = QFileInfo(it.newFile).isFile();
        bool same = false;
        if (!it.oldCopy.isEmpty())
            if (const int err = sameAsItsCopy(it.target, it.oldCopy, same); err != errNone) return fail(it.path, err);
        const bool there = entryThere(it.target);
        const bool mayBeSetAside = asideNames.contains(QFileInfo(path).fileName());
        if (hasNew) it.kind = !it.oldCopy.isEmpty() && !same ? Edited : Waiting;
        else if (!it.oldCopy.isEmpty()) it.kind = same ? Stuck : there || mayBeSetAside ? Moved : Edited;
        else it.kind = there ? NotKnown : Absent;
        // A file the change may set aside, found in its place, may be one still
        // to be moved; one nowhere may be one the change makes (without its
        // new file: never new), or one it set aside, or one never there.
        // A file the change may set aside is new where it is not (set aside,
        // or never there), and old there only where its keeping folder shows
        // it was not set aside.
        const bool canBeNew = it.kind == Waiting || it.kind == Moved ||
                              (it.kind == NotKnown && (!mayBeSetAside || earlierJournal)) ||
                              (it.kind == Absent && (mayBeSetAside || earlierJournal));
        const bool canBeOld = it.kind != NotKnown && !(it.kind == Absent && mayBeSetAside && keep.isEmpty());
        allNew = allNew && canBeNew;
        allOld = allOld && canBeOld;
        anyKnown = anyKnown || it.kind == Waiting || it.kind == Moved;
        items << it;
    }
    // False (told in the outcome) when a folder's sync failed: the journal stays.
    const auto syncFolders = [&] {
        for (const Item& it : items)
            if (const int err = syncFolderOf(it.target); err != errNone) return fail(it.target, err);
        return true;
    };
    const auto dropBesideCopies = [&items] {
        for (const Item& it : items)
            if (it.besideCopy) removeOwnFile(it.oldCopy);
    };

    if (allNew) {
        // Finished: every new file still beside its file is moved over it.
        if (!openKept()) return false;
        for (const Item& it : items) {
            if (it.kind == Waiting)
                if (const int err = moveOver(it.newFile, it.target); err != errNone) return fail(it.target, err);
            if (!anyKnown || it.kind == Absent) continue;
            const bool setAside = it.kind == Moved && !entryThere(it.target);
            out.sides.append({it.path, it.kind == NotKnown ? FileSide::NotKnown
                                       : setAside         ? FileSide::SetAside
                                                          : FileSide::New});
        }
        // Journals of the data that was (a restore sets them aside) are kept, never acted on.
        for (const QString& name : asideNames) {
            const QString entry = dir.filePath(name);
            if (name.endsWith(QLatin1String(".jnl")) && pathOf(name).isEmpty() && entryThere(entry) &&
                !samePath(entry, journal) && !keepFound(entry))
                return false;
        }
        if (!syncFolders()) return false;
        if (!keepJournal()) return false;
        dropBesideCopies();
        return true;
    }
    if (allOld) {
        // Put back: each file replaced gets its old copy again, what stood there kept.
        if (!openKept()) return false;
        out.putBack = true;
        for (const Item& it : items) {
            // A file gone since its old copy was made gets it back too.
            if (it.kind == Moved || (it.kind == Edited && !entryThere(it.target))) {
                QByteArray bytes;
                if (entryThere(it.target)) {
                    if (const int err = readWholeFile(it.target, bytes); err != errNone) return fail(it.path, err);
                    if (const int err = kept->saveIn(QFileInfo(it.path).fileName(), bytes); err != errNone)
                        return fail(kept->path(), err);
                }
                if (const int err = readWholeFile(it.oldCopy, bytes); err != errNone) return fail(it.oldCopy, err);
                if (const int err = saveWholeFile(it.path, bytes); err != errNone) return fail(it.path, err);
            }
            if (it.kind == Stuck || it.kind == Absent) problem(it.path, ChangeProblem::NewCopyGone);
            if (it.kind == Edited) problem(it.path, ChangeProblem::ChangedSince);
            out.sides.append({it.path, it.kind == Edited ? FileSide::ChangedSince : FileSide::Old});
        }
        for (const Item& it : items)
            if (QFileInfo::exists(it.newFile) && !keepFound(it.newFile)) return false;
        if (!syncFolders()) return false;
        if (!keepJournal()) return false;
        dropBesideCopies();
        return true;
    }
    // Neither: nothing written, each file told as found.
    out.keptAsFound = true;
    for (const Item& it : items) {
        const FileSide side = it.kind == Moved ? FileSide::New
                              : it.kind == NotKnown ? FileSide::NotKnown
                              : it.kind == Edited   ? FileSide::ChangedSince
                                                    : FileSide::Old;
        out.sides.append({it.path, side});
        if (it.kind == Stuck || it.kind == Absent) problem(it.path, ChangeProblem::NewCopyGone);
        if (it.kind == Edited) problem(it.path, ChangeProblem::ChangedSince);
        if (it.kind == NotKnown) problem(it.path, ChangeProblem::JournalNotWhole);
    }
    if (!openKept()) return false;
    for (const Item& it : items) {
        if (QFileInfo::exists(it.newFile) && !keepFound(it.newFile)) return false;
        if (it.besideCopy && !keepFound(it.oldCopy)) return false;
    }
    return keepJournal();
}

} // namespace

TransactionOutcome finishTransaction(const QString& journalPath, const QStringList& paths,
                                     const QStringList& asideNames, const QString& unfinishedBase,
                                     const QString& keptBase)
{
    TransactionOutcome out;
    if (paths.isEmpty()) return out;
    const QString base = unfinishedBaseFor(journalPath, unfinishedBase);
    QStringList places{journalPath};
    const QString earlier = earlier::setJournalPlace(journalPath, paths.first());
    if (!samePath(earlier, journalPath)) places << earlier;
    for (const QString& place : places) {
        if (!entryThere(place) || keptAlready(place, base)) continue;
        QByteArray text;
        if (const int err = readWholeFile(place, text); err != errNone) {
            out.error = changeError(err);
            out.failedFile = place;
            return out;
        }
        const QDir dir = QFileInfo(place).absoluteDir();
        Judge judge(place, dir, paths, asideNames, base, out);
        const Journal j = parseJournal(text);
        if (j.whole) {
            if (!j.keep.isEmpty()) judge.plan = QDir(QDir::cleanPath(dir.filePath(j.keep))).filePath(planName(place));
            judge.byJournal(j);
            return out;
        }
        // Never read as a smaller change.
        judge.notWhole = true;
        if (std::optional<Plan> plan = findPlan(place, text, keptBase, dir)) {
            judge.plan = plan->path;
            judge.byJournal(plan->j);
        } else {
            const QString keep = keepLineOf(text);
            judge.byFiles(keep.isEmpty() ? QString() : QDir::cleanPath(dir.filePath(keep)),
                          earlier::isEarlierSetJournal(text));
        }
        return out;
    }
    // No journal: a change that stopped before it, unless its plan shows
    // files already moved (its journal lost since): then judged by the plan.
    // A plan without new files waiting is one a finished change left.
    const QDir dir = QFileInfo(journalPath).absoluteDir();
    bool waiting = false;
    for (const QString& path : paths) waiting = waiting || QFileInfo(newFilePath(setFileTarget(path))).isFile();
    const QList<Plan> plans = plansUnder(keptBase, journalPath, dir);
    QList<Plan> moving;
    for (const Plan& plan : plans) {
        bool yes = false;
        if (waiting && agreesWithNewFiles(plan.j, dir))
            if (const int err = underWay(plan.j, dir, yes); err != errNone) {
                out.error = changeError(err);
                out.failedFile = plan.path;
                return out;
            }
        if (yes) moving << plan;
    }
    for (const Plan& plan : plans)
        if (moving.size() != 1 || plan.path != moving.first().path) removeOwnFile(plan.path);
    if (moving.size() == 1) {
        Judge judge(moving.first().path, dir, paths, asideNames, base, out);
        judge.notWhole = true;
        judge.byJournal(moving.first().j);
        return out;
    }
    // A journal gone outright while the new files were moved in (a sync tool
    // or a hand took it) leaves a file that is no longer the old copy beside
    // it, with no new file waiting: the change had counted, and its files
    // decide it, as for a journal not whole. Before the journal every file
    // is still its old copy.
    if (waiting && moving.isEmpty()) {
        bool moved = false;
        for (const QString& path : paths) {
            const QString target = setFileTarget(path);
            const QString copy = oldCopyPath(target);
            if (QFileInfo(newFilePath(target)).isFile() || !QFileInfo(copy).isFile() || !entryThere(target)) continue;
            bool same = true;
            if (const int err = sameAsItsCopy(target, copy, same); err != errNone) {
                out.error = changeError(err);
                out.failedFile = path;
                return out;
            }
            moved = moved || !same;
        }
        // Not where another change's journal names the files: that change's start judges them.
        for (const QString& path : paths) {
            const QString made = newFilePath(setFileTarget(path));
            if (moved && QFileInfo(made).isFile() &&
                (claimedByAJournal(made, dir.absolutePath()) || claimedByAPlan(made, keptBase)))
                moved = false;
        }
        if (moved) {
            Judge judge(journalPath, dir, paths, asideNames, base, out);
            judge.notWhole = true;
            judge.byFiles({});
            return out;
        }
    }
    // Its new files and copies never counted, unless another journal in the
    // folder, or another restore's plan, names them. A change prepared whole
    // (a new file waiting for every file of its plan, or of the set) may be
    // one whose journal's save was answered "may be on disk": that it was
    // not made is told.
    bool prepared = false;
    for (const Plan& plan : plans) {
        bool all = agreesWithNewFiles(plan.j, dir);
        for (const Journal::File& f : plan.j.files)
            all = all && QFileInfo(newFilePath(setFileTarget(dir.filePath(f.name)))).isFile();
        prepared = prepared || all;
    }
    if (plans.isEmpty()) {
        // Beside the data: a new file, and the old one's second name where there is an old one.
        prepared = true;
        for (const QString& path : paths) {
            const QString target = setFileTarget(path);
            prepared = prepared && QFileInfo(newFilePath(target)).isFile() &&
                       (!entryThere(target) || QFileInfo(oldCopyPath(target)).isFile());
        }
    }
    // A restore's start that finds no plan of its own leaves new files to the
    // change they are of (the style pair's start, then the start's sweep).
    for (const QString& path : keptBase.isEmpty() || !plans.isEmpty() ? paths : QStringList()) {
        const QString target = setFileTarget(path);
        for (const QString& made : {newFilePath(target), oldCopyPath(target)})
            if (QFileInfo::exists(made) && !claimedByAJournal(made, dir.absolutePath()) &&
                !claimedByAPlan(made, keptBase)) {
                removeOwnFile(made);
                out.unconfirmed = out.unconfirmed || prepared;
            }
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
    for (const QString& place : {journalPath, earlier::setJournalPlace(journalPath, paths.first())})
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
        if (S_ISREG(st.st_mode))
            if (const int err = writeAccessError(native); err != errNone) return failed(path, err);
        const QByteArray folder = QFile::encodeName(QFileInfo(path).absolutePath());
        if (const int err = writeAccessError(folder, W_OK | X_OK); err != errNone) return failed(path, err);
        aside << path;
    }
    if (!aside.isEmpty() && !keeping) return failed(aside.first(), errPathNotFound);
    const QString plan = keeping ? kept.filePath(planName(journalPath)) : QString();
    if (keeping)
        for (const QString& name : QStringList{QFileInfo(plan).fileName()} + paths + aside)
            if (entryThere(kept.filePath(QFileInfo(name).fileName())))
                return failed(kept.filePath(QFileInfo(name).fileName()), errFileAlreadyExists);

    const QDir dir = QFileInfo(journalPath).absoluteDir();
    Journal j;
    if (keeping) j.keep = dir.relativeFilePath(kept.absolutePath());
    // What the copies and new files leave when the change cannot be committed.
    QStringList made;
    const auto dropMade = [&] {
        for (const QString& file : made) removeOwnFile(file);
    };
    // Each file is durable before the journal; the folders that name them are
    // synced once each.
    QStringList folders;
    // The old files kept first, then the new ones beside their files.
    for (qsizetype i = 0; i < paths.size(); ++i) {
        Journal::File f{dir.relativeFilePath(QFileInfo(paths[i]).absoluteFilePath()), "-", stateOfBytes(r.files[i].second)};
        if (targets[i].exists) {
            QByteArray bytes;
            if (const int err = readWholeFile(targets[i].path, bytes); err != errNone) {
                dropMade();
                return failed(paths[i], err);
            }
            f.oldState = stateOfBytes(bytes);
            int err = errNone;
            QString copy;
            if (keeping) {
                // The brewer's data as it was: a copy of its own, to stay.
                copy = kept.filePath(QFileInfo(paths[i]).fileName());
                SaveTarget like;
                err = checkSaveTarget(copy, like);
                if (err == errNone) err = writeReplacement(copy, bytes, like, false);
            } else {
                copy = oldCopyPath(targets[i].path);
                err = keepUnderSecondName(targets[i].path, bytes, copy, targets[i]);
                folders << QFileInfo(copy).absolutePath();
            }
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
        if (const int err = writeReplacement(written, r.files[i].second, targets[i], false); err != errNone) {
            dropMade();
            return failed(paths[i], err);
        }
        made << written;
        folders << QFileInfo(written).absolutePath();
    }
    for (const QString& path : aside) {
        Journal::Aside a{QFileInfo(path).fileName(), {}};
        if (const int err = entryState(path, a.state); err != errNone) {
            dropMade();
            return failed(path, err);
        }
        j.aside << a;
    }
    const QByteArray text = journalText(j);
    if (keeping) {
        SaveTarget like;
        int err = checkSaveTarget(plan, like);
        if (err == errNone) err = writeReplacement(plan, text, like, false);
        if (err != errNone) {
            dropMade();
            return failed(plan, err);
        }
        made << plan;
        folders << kept.absolutePath() << QFileInfo(kept.absolutePath()).absolutePath();
    }
    // Nothing counts before every copy and new file is on disk with its name,
    // the journal's folder's too (not left to the journal's save): a journal
    // whose save may be on disk or not leaves these on disk, for the next
    // start to find the change by whichever it finds and tell which.
    folders.removeDuplicates();
    for (const QString& folder : folders) {
        if (const int err = syncFolder(folder); err != errNone) {
            dropMade();
            return failed(folder, err);
        }
    }
    // The journal is the moment the new set counts.
    bool mayBeOnDisk = false;
    if (const int err = saveWholeFile(journalPath, text, &mayBeOnDisk); err != errNone) {
        // A journal whose folder's sync failed is taken back by its save, and
        // what the change made goes. One that could not be taken back (a disk
        // gone read-only) may be on disk or not: the change is left as it
        // stands, for the next start to settle by the journal or the new
        // files it finds, and tell which.
        if (mayBeOnDisk || entryThere(journalPath)) out.mayBeOnDisk = true;
        else dropMade();
        return failed(journalPath, err);
    }
    QStringList asideNames;
    for (const QString& path : aside) asideNames << QFileInfo(path).fileName();
    // Straight on: each file is as this change wrote it a moment ago, and is not read again.
    Judge judge(journalPath, dir, paths, asideNames, unfinishedBaseFor(journalPath, {}), out);
    judge.fresh = true;
    judge.plan = plan;
    judge.byJournal(j);
    out.committed = true;
    return out;
}

int saveFileSet(const QString& journalPath, const QList<std::pair<QString, QByteArray>>& files, QString* failedFile,
                bool* committed, bool* mayBeOnDisk)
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
    if (mayBeOnDisk) *mayBeOnDisk = out.mayBeOnDisk;
    if (out.error != errNone && failedFile) *failedFile = out.failedFile;
    return out.error;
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
