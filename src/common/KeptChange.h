#pragma once
// What a start does with a change of several files that it cannot simply
// finish, whatever the change's kind (a set replaced whole: SetChange.h;
// records written in place: InPlaceChange.h): the outcome it hands back, the
// folder under Backups where it keeps what it found, and what it tells.
//
// The folder, "Unfinished change <date time>", holds the change's journal as
// found and whatever else the start kept of it (new files, copies, a file the
// brewer changed). One folder per change, however many starts and Retries
// meet it: the folder is marked when it is made (QVUntold.txt: the journal's
// name, size and hash as found), and a later try that meets the same journal
// takes that folder again. A try that cannot finish removes the copies it
// made there (a full disk is never made fuller), and the folder when nothing
// else is in it; what it moved there stays for the next try. Once the journal
// is in the folder the change is kept, and the mark says what was done until
// the brewer was told: a start cut off before its notice leaves it for the next.
//
// What an end leaves. A kill (the process ended at any step): the journal in
// the data, and the next start keeps it, or kept in the folder with its mark,
// and the next start tells it. A power cut (every write and step not yet
// synced lost): the same. The folder is on disk in Backups (Backups in its
// parent) before anything goes in; the mark and each copy are synced with the
// folder; the journal's move is synced in the folder before the data folder,
// so a power cut may leave it in both (one file under two names: the next
// start removes the data's name, keptAlready), never in neither. Once the
// brewer was told, the mark's removal is on disk: a change is told once.
// A change a start settles whole is told too where its answer may not have
// been what the files show (`unconfirmed`: one answered "may be on disk", or
// one the end of the program met right at its commit): which way it went.
// Such a notice is told once by the start that settled it; a start cut off
// before it told leaves the data settled and the notice untold.
// A sync that fails while a change is kept (the folder's name in Backups, the
// mark, a copy, the journal's move) fails that try as a failed write does:
// the journal stays in the data for the next try. Two syncs only tidy and are
// not waited on: the data's second name of a journal kept already, and the
// mark's removal once the brewer was told (a power cut may then have a change
// told twice, never lost). A folder that cannot be synced at all (EINVAL,
// ENOTSUP) counts as synced.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace qv {

// Why a start could not finish a change.
enum class ChangeProblem {
    ChangedSince,    // the file is neither as it was nor as the change makes it
    NewCopyGone,     // the change's new file is gone (or not whole)
    KeptCopyGone,    // the copy kept of the old file is gone: it cannot be put back
    JournalNotWhole, // named by a journal that is not whole
};

// Which set a file holds after a start that could not read or finish its change.
enum class FileSide {
    Old,          // as it was before the change
    New,          // as the change made it
    ChangedSince, // neither: changed after the change began
    NotKnown,     // left as found: nothing shows which
    SetAside,     // moved into the folder that keeps the data as it was, as the change does
};

struct TransactionOutcome {
    int error = 0;      // 0, or the error that stopped it (the journal stays: a start goes on)
    QString failedFile; // the file it stopped at
    // The journal stood on disk: the new set counts, unless it was put back.
    bool committed = false;
    // A start could not finish the change and put the old set back whole.
    bool putBack = false;
    QList<std::pair<QString, ChangeProblem>> problems; // the files why, paths as found
    QString keptAt;     // where the journal and what was found of the change were moved (none with an error)
    QString keptFolder; // the change's folder of old copies (a restore), as found now
    bool found = false; // a journal was there
    // The journal did not prove itself whole: the change was judged by its files.
    bool notWhole = false;
    // Neither finished nor put back: nothing written, the journal kept.
    bool keptAsFound = false;
    QList<std::pair<QString, FileSide>> sides; // with notWhole or keptAsFound: the set each file holds
    QStringList keptCopiesGone; // rolled forward, but these copies of the data before it were gone
    QList<std::pair<QString, qint64>> touched; // an in-place change: the places of the files left as found (or, unconfirmed, written)
    // A change whose answer a start cannot know from the files alone:
    // settled one way (finished: committed; else put back, or never made)
    // and told. In place: marked finished or to be put back, every record
    // written and none committed, or answered "may be on disk" by this
    // process. A set: its whole journal found with nothing moved yet, or its
    // new files prepared whole without a journal.
    bool unconfirmed = false;
    bool answeredMayBe = false; // this process answered it "may be on disk": put back
    // The change failed and may be on disk all the same (its commit could not
    // be proved, nor taken back): told, and settled by the next start.
    bool mayBeOnDisk = false;
};

// Whether a start must tell the brewer what it did with a change (never
// while it is stopped by an error: the try that ends the change tells it).
bool needsNotice(const TransactionOutcome& outcome);

// What is told when a change that failed may be on disk all the same (its
// commit was written, and taking it back failed as well): `what` the change,
// `file` the file the last failure met, `err` its error number. The next
// start settles it and tells which; before that, an in-place change is put
// back by the next change of its files, a file saved whole is replaced by
// its next save.
enum class MayBeSettled { ByNextChange, ByNextSave, AtNextStart };
QString mayBeOnDiskText(const QString& what, const QString& file, int err,
                        MayBeSettled before = MayBeSettled::ByNextChange);

// What is told of a change a start put back, or of a journal it set aside:
// "A Change Begun Earlier ... Was Put Back ..." with each file and why.
QString transactionNotice(const QString& what, const TransactionOutcome& outcome);

// What a start kept under Backups and has not told yet (its start was cut
// off before the notice): read from the mark it left in each "Unfinished
// change" folder under `backupsFolder` that holds its journal. A folder whose
// journal still lies in `dataFolder` is a try not finished: it is left for
// the try that finishes it. With `dataFolder` given, a mark whose journal is
// neither there nor in its folder (the change was finished another way
// since) is removed, and its folder too when nothing else is in it.
struct UntoldChange {
    QString journalName;
    TransactionOutcome outcome; // keptAt: the folder
};
QList<UntoldChange> untoldChanges(const QString& backupsFolder, const QString& dataFolder = {});
// Removes the mark once the brewer was told.
void forgetUntold(const QString& keptAt);

namespace keeping {

// A change's folder under Backups, as the two kinds of change keep theirs.
// Made, or taken again, on first use; kept once the journal is in it. Ended
// without that (a step failed), it takes back the copies this try made and
// goes when nothing else is in it.
class UnfinishedFolder {
public:
    // `journal`: the file whose move into the folder keeps the change (its
    // journal where it lies); `base`: the Backups folder.
    UnfinishedFolder(QString journal, QString base);
    ~UnfinishedFolder();
    UnfinishedFolder(const UnfinishedFolder&) = delete;
    UnfinishedFolder& operator=(const UnfinishedFolder&) = delete;

    // Makes sure the journal can leave its folder, then makes the folder or
    // takes again the one an earlier try made for the journal as it stands.
    // 0, or the error; *failedFile names the file.
    int open(QString* failedFile);
    const QString& path() const { return path_; }
    // A copy of `file` under its own name: this try's, taken back unless the change is kept.
    int copyIn(const QString& file);
    // `bytes` as `name` (a file as found): stays.
    int saveIn(const QString& name, const QByteArray& bytes);
    // The entry moved in under its own name: stays. One of that name and
    // bytes there already (an earlier try's) means it was moved before.
    int moveIn(const QString& entry);
    // The mark says what was done, then the journal goes in: the change is kept.
    int keepJournal(const TransactionOutcome& outcome);

private:
    void takeBack();
    QString journal_;
    QString base_;
    QString path_;
    QByteArray identity_; // the journal's size and hash as found
    QStringList copies_;  // made by this try
    bool kept_ = false;
};

// Whether the journal at `journal` is the journal a start already kept in a
// folder under `base`, under a second name: the same file, left in the data
// by a power cut between the syncs of the two folders of its move. That name
// is removed (on disk) and the change stays kept, as its mark says.
bool keptAlready(const QString& journal, const QString& base);

// Shared by the two kinds.
// A file gone while a change was finished is a path no longer there, a read
// the device failed a failing disk; never the end of the program.
int changeError(int err);
// The folder under which a change is kept: `given`, else "Backups" beside the journal's folder.
QString unfinishedBaseFor(const QString& journal, const QString& given);
// A new folder of its own under `base`, "<stem> <date time>"; never one that
// is there already. Empty when none could be made, with *error why.
QString makeDatedFolder(const QString& base, const QString& stem, int* error = nullptr);
QByteArray encoded(const QString& text);
QString decoded(const QByteArray& text);
QByteArray hex64(quint64 v);
bool samePath(const QString& a, const QString& b);

} // namespace keeping

} // namespace qv
