#include "common/KeptChange.h"
#include "common/FileIO.h"
#include "common/ErrorCodes.h"
#include "common/FileIODetail.h"
#include "platform/Platform.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

namespace qv {

using namespace fileio;

namespace keeping {

int changeError(int err)
{
    if (err == errFileNotFound) return errPathNotFound;
    if (err == errDeviceIO) return errDeviceFailing;
    return err;
}

QString unfinishedBaseFor(const QString& journal, const QString& given)
{
    if (!given.isEmpty()) return given;
    return QDir::cleanPath(QFileInfo(journal).absolutePath() + QStringLiteral("/../Backups"));
}

QString makeDatedFolder(const QString& base, const QString& stem, int* error)
{
    const auto failed = [error](int err) {
        if (error) *error = err;
        return QString();
    };
    if (!makeFolders(base)) return failed(errPathNotFound);
    const QString dated =
        stem + QLatin1Char(' ') + platform::clock().now().toString(QStringLiteral("yyyy-MM-dd hh.mm.ss"));
    QString name = dated;
    for (int n = 2; n < 100; ++n) {
        const QString folder = QDir(base).filePath(name);
        if (::mkdir(QFile::encodeName(folder).constData(), 0777) == 0) {
            // On disk before anything is kept in it: what is moved there
            // leaves the data for good. A folder its parent's sync failed on
            // is not made, and goes.
            if (const int err = syncFolder(base); err != errNone) {
                ::rmdir(QFile::encodeName(folder).constData());
                return failed(err);
            }
            return folder;
        }
        // Only a name taken already is passed over: a full disk or a folder
        // that may not be written is said as it is.
        if (errno != EEXIST) return failed(createErrorNumber(folder, errno));
        name = dated + QStringLiteral(" (%1)").arg(n);
    }
    return failed(errFileAlreadyExists);
}

QByteArray encoded(const QString& text) { return text.toUtf8().toPercentEncoding(); }
QString decoded(const QByteArray& text) { return QString::fromUtf8(QByteArray::fromPercentEncoding(text)); }

QByteArray hex64(quint64 v) { return QByteArray::number(v, 16).rightJustified(16, '0'); }

bool samePath(const QString& a, const QString& b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

} // namespace keeping

using namespace keeping;

namespace {

// The mark a start leaves in a folder it keeps a change in: made with the
// folder (the journal's name, and its size and hash as found, by which a
// later try knows the folder for the same change), then, before the journal
// goes in, what was done, until the brewer was told.
const QString kUntoldName = QStringLiteral("QVUntold.txt");
const QByteArray kUntoldMark("#qvsave-untold");

QByteArray markText(const QString& journalName, const QByteArray& identity)
{
    return kUntoldMark + '\n' + "journal " + encoded(journalName) + '\n' + "found " + identity + '\n';
}

QByteArray outcomeText(const TransactionOutcome& o)
{
    QByteArray text = QByteArray("flags") + (o.putBack ? " putback" : "") + (o.notWhole ? " notwhole" : "") +
                      (o.keptAsFound ? " keptasfound" : "") + (o.committed ? " finished" : "") +
                      (o.unconfirmed ? " unconfirmed" : "") + '\n';
    for (const auto& [file, why] : o.problems) text += "problem " + encoded(file) + ' ' + QByteArray::number(int(why)) + '\n';
    for (const auto& [file, side] : o.sides) text += "side " + encoded(file) + ' ' + QByteArray::number(int(side)) + '\n';
    for (const QString& file : o.keptCopiesGone) text += "gone " + encoded(file) + '\n';
    for (const auto& [file, offset] : o.touched) text += "touched " + encoded(file) + ' ' + QByteArray::number(offset) + '\n';
    return text;
}

struct Mark {
    QString journalName;
    QByteArray identity;
    bool told = false; // the outcome is written: a change kept, not a try under way
    TransactionOutcome outcome;
};

bool readMark(const QString& folder, Mark& m)
{
    QByteArray text;
    const QString path = QDir(folder).filePath(kUntoldName);
    if (!QFileInfo(path).isFile() || readWholeFile(path, text) != errNone) return false;
    const QList<QByteArray> lines = text.split('\n');
    if (lines.isEmpty() || lines.first() != kUntoldMark) return false;
    for (const QByteArray& line : lines) {
        const QList<QByteArray> f = line.split(' ');
        if (f[0] == "journal" && f.size() == 2) m.journalName = decoded(f[1]);
        else if (f[0] == "found" && f.size() == 3) m.identity = f[1] + ' ' + f[2];
        else if (f[0] == "flags") {
            m.told = true;
            m.outcome.putBack = f.contains("putback");
            m.outcome.notWhole = f.contains("notwhole");
            m.outcome.keptAsFound = f.contains("keptasfound");
            m.outcome.committed = f.contains("finished");
            m.outcome.unconfirmed = f.contains("unconfirmed");
        } else if (f[0] == "problem" && f.size() == 3) {
            m.outcome.problems.append({decoded(f[1]), ChangeProblem(f[2].toInt())});
        } else if (f[0] == "side" && f.size() == 3) {
            m.outcome.sides.append({decoded(f[1]), FileSide(f[2].toInt())});
        } else if (f[0] == "gone" && f.size() == 2) {
            m.outcome.keptCopiesGone << decoded(f[1]);
        } else if (f[0] == "touched" && f.size() == 3) {
            m.outcome.touched.append({decoded(f[1]), f[2].toLongLong()});
        }
    }
    m.outcome.found = true;
    m.outcome.keptAt = QDir(folder).absolutePath();
    return !m.journalName.isEmpty();
}

// Whether a folder holds nothing but the mark.
bool onlyTheMark(const QString& folder)
{
    const QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    return left.isEmpty() || left == QStringList{kUntoldName};
}

void removeIfOnlyTheMark(const QString& folder)
{
    if (!onlyTheMark(folder)) return;
    removeOwnFile(QDir(folder).filePath(kUntoldName));
    QDir().rmdir(folder);
}

const QString kUnfinishedStem = QStringLiteral("Unfinished change");

} // namespace

namespace keeping {

UnfinishedFolder::UnfinishedFolder(QString journal, QString base) : journal_(std::move(journal)), base_(std::move(base))
{
}

UnfinishedFolder::~UnfinishedFolder()
{
    if (!kept_ && !path_.isEmpty()) takeBack();
}

void UnfinishedFolder::takeBack()
{
    for (const QString& copy : copies_) removeOwnFile(copy);
    copies_.clear();
    removeIfOnlyTheMark(path_);
}

int UnfinishedFolder::open(QString* failedFile)
{
    if (!path_.isEmpty()) return errNone;
    const auto failed = [failedFile](const QString& file, int err) {
        if (failedFile) *failedFile = file;
        return err;
    };
    // The journal goes in last: a folder it may not leave, or a journal the
    // brewer protected, stops the try before anything is made.
    const QFileInfo journal(journal_);
    const QByteArray native = QFile::encodeName(journal_);
    if (const int err = writeAccessError(QFile::encodeName(journal.absolutePath()), W_OK | X_OK); err != errNone)
        return failed(journal_, err);
    struct stat st{};
    if (::lstat(native.constData(), &st) == 0 && S_ISREG(st.st_mode))
        if (const int err = writeAccessError(native); err != errNone) return failed(journal_, err);
    QByteArray bytes;
    if (!entryThere(journal_)) {
        // A change judged by its files alone, its journal gone outright.
        identity_ = QByteArrayLiteral("gone");
    } else {
        if (const int err = readWholeFile(journal_, bytes); err != errNone) return failed(journal_, changeError(err));
        identity_ = QByteArray::number(bytes.size()) + ' ' + hex64(XXH3_64bits(bytes.constData(), size_t(bytes.size())));
    }

    // A folder an earlier try made for this journal as it stands is taken again.
    const QDir base(base_);
    for (const QString& name : base.entryList({kUnfinishedStem + QLatin1Char('*')}, QDir::Dirs, QDir::Name)) {
        const QString folder = base.filePath(name);
        Mark m;
        if (!readMark(folder, m)) {
            // A try cut off between making its folder and marking it.
            if (QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
                QDir().rmdir(folder);
            continue;
        }
        if (m.journalName == journal.fileName() && m.identity == identity_ &&
            !entryThere(QDir(folder).filePath(m.journalName))) {
            path_ = QDir(folder).absolutePath();
            return errNone;
        }
    }
    int err = errNone;
    const QString made = makeDatedFolder(base_, kUnfinishedStem, &err);
    if (made.isEmpty()) return failed(base_, err);
    if (const int e = saveWholeFile(QDir(made).filePath(kUntoldName), markText(journal.fileName(), identity_)); e != errNone) {
        QDir().rmdir(made);
        return failed(made, e);
    }
    path_ = QDir(made).absolutePath();
    return errNone;
}

bool keptAlready(const QString& journal, const QString& base)
{
    struct stat here{};
    if (::lstat(QFile::encodeName(journal).constData(), &here) != 0 || !S_ISREG(here.st_mode)) return false;
    const QString name = QFileInfo(journal).fileName();
    const QDir dir(base);
    for (const QString& folder : dir.entryList({kUnfinishedStem + QLatin1Char('*')}, QDir::Dirs, QDir::Name)) {
        Mark m;
        struct stat there{};
        const QString kept = QDir(dir.filePath(folder)).filePath(name);
        if (!readMark(dir.filePath(folder), m) || m.journalName != name || !m.told ||
            ::lstat(QFile::encodeName(kept).constData(), &there) != 0 || there.st_dev != here.st_dev ||
            there.st_ino != here.st_ino)
            continue;
        if (!removeOwnFile(journal)) return false;
        // Kept already whatever this sync gives: a name a power cut brings
        // back is the same file, removed again by the next start.
        (void)syncFolderOf(journal);
        return true;
    }
    return false;
}

int UnfinishedFolder::copyIn(const QString& file)
{
    const QString copy = QDir(path_).filePath(QFileInfo(file).fileName());
    if (const int err = copyWholeFile(file, copy); err != errNone) return changeError(err);
    copies_ << copy;
    return errNone;
}

int UnfinishedFolder::saveIn(const QString& name, const QByteArray& bytes)
{
    return saveWholeFile(QDir(path_).filePath(name), bytes);
}

int UnfinishedFolder::moveIn(const QString& entry)
{
    const QString there = QDir(path_).filePath(QFileInfo(entry).fileName());
    if (entryThere(there)) {
        QByteArray a, b;
        if (QFileInfo(there).isFile() && readWholeFile(entry, a) == errNone && readWholeFile(there, b) == errNone &&
            a == b)
            return removeOwnFile(entry) ? errNone : openErrorNumber(entry, true);
        return errFileAlreadyExists;
    }
    return changeError(moveIntoFolder(entry, path_));
}

int UnfinishedFolder::keepJournal(const TransactionOutcome& outcome)
{
    const QString name = QFileInfo(journal_).fileName();
    if (const int err = saveWholeFile(QDir(path_).filePath(kUntoldName), markText(name, identity_) + outcomeText(outcome));
        err != errNone)
        return err;
    if (!entryThere(journal_)) {
        // In its place, a word of why there is none: the folder is this change's
        // alone, never taken again by another whose journal went too.
        if (const int err = saveWholeFile(QDir(path_).filePath(name),
                                          QByteArrayLiteral("The journal of this change was gone when a start found "
                                                            "its files part-way: they alone decided it.\n"));
            err != errNone)
            return err;
    } else if (const int err = moveIntoFolder(journal_, path_); err != errNone) {
        return changeError(err);
    }
    kept_ = true;
    copies_.clear();
    return errNone;
}

} // namespace keeping

bool needsNotice(const TransactionOutcome& o)
{
    // A change a try could not end is told by the try that ends it.
    if (o.error != 0) return false;
    return o.putBack || o.notWhole || o.keptAsFound || o.unconfirmed || !o.keptCopiesGone.isEmpty();
}

QString mayBeOnDiskText(const QString& what, const QString& file, int err, MayBeSettled before)
{
    return QStringLiteral("%1 May Be on Disk All the Same: the Disk Failed Again as Quintavelo Took It Back (%2: %3).\n\n"
                          "The Next Start of Quintavelo Settles It One Way or the Other and Tells Which%4")
        .arg(what, QDir::toNativeSeparators(file), platformErrorDescription(err),
             before == MayBeSettled::ByNextChange
                 ? QStringLiteral("; Before That, the Next Change of the Same Data Puts It Back and Tells So.")
             : before == MayBeSettled::ByNextSave ? QStringLiteral(", Unless It Is Saved Again Before.")
                                                  : QStringLiteral("."));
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
        case FileSide::SetAside: return QStringLiteral("Set Aside with the Data as It Was, as the Change Does");
        }
        return QString();
    };
    // Settled whole, told because its answer may not have been what the files show.
    if (o.unconfirmed && o.problems.isEmpty() && !o.notWhole && !o.keptAsFound && !o.putBack &&
        o.keptCopiesGone.isEmpty())
        return o.committed ? QStringLiteral("%1, Begun Earlier, Was Found Made but Not Confirmed, and Was Finished.").arg(what)
                           : QStringLiteral("%1, Begun Earlier, Was Not Made: Its Files Are as They Were Before It.").arg(what);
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
                                      "the Change Left, and the Change Was Finished:")
                           .arg(what);
        if (!sides.isEmpty()) text += QStringLiteral("\n\n") + sides.join(nl);
        if (!gone.isEmpty())
            text += QStringLiteral("\n\nThe Copies Kept of the Data Files from Before It Are Gone:\n\n") + gone.join(nl);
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

QList<UntoldChange> untoldChanges(const QString& backupsFolder, const QString& dataFolder)
{
    QList<UntoldChange> found;
    const QDir base(backupsFolder);
    for (const QString& name : base.entryList({kUnfinishedStem + QLatin1Char('*')}, QDir::Dirs, QDir::Name)) {
        const QString folder = base.filePath(name);
        // A second name its mark kept while it was replaced, that a power cut brought back.
        removeLeftoverTemporaries(folder, {kUntoldName});
        Mark m;
        if (!readMark(folder, m)) continue;
        if (!entryThere(QDir(folder).filePath(m.journalName))) {
            // A try not finished yet, whose journal still lies in the data: the
            // try that finishes it keeps it here and tells it. One whose journal
            // is gone from both was finished another way since.
            if (!dataFolder.isEmpty() && !entryThere(QDir(dataFolder).filePath(m.journalName))) {
                if (onlyTheMark(folder)) removeIfOnlyTheMark(folder);
                else removeOwnFile(QDir(folder).filePath(kUntoldName));
            }
            continue;
        }
        if (!m.told) continue;
        found << UntoldChange{m.journalName, m.outcome};
    }
    return found;
}

void forgetUntold(const QString& keptAt)
{
    if (keptAt.isEmpty()) return;
    // On disk, so a power cut does not have the change told again. Where the
    // sync fails the brewer was told all the same; a power cut may have it
    // told once more, never lost.
    if (removeOwnFile(QDir(keptAt).filePath(kUntoldName))) (void)syncFolder(keptAt);
}

} // namespace qv
