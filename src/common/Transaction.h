#pragma once
// A change of several files made as one, of two kinds. A set replaced whole:
// the full restore, the inventory restore, the style pair. Records written in
// place: the recipe store's new, re-save and delete. A set's journal lies in
// the data folder and names every file relative to the journal's own folder,
// each by its content (size and XXH3-128), never by device, inode or time: a
// data folder copied or moved after a cut-off finishes the same way as in
// place. Its last line, written with it, holds the count and hash of the
// lines before: only a journal that proves itself whole is read.
//
//   state         on disk                                   a start that finds it
//   -----------   ---------------------------------------   ---------------------------
//   prepared      each new file "<file>.qvsave-new" beside  removes the new files and
//                 its file; each old file copied (into the  copies: the old set stands
//                 keeping folder, or "<file>.qvsave-old");
//                 no journal
//   committed     the journal written and synced: the new   rolls forward (the kept
//                 set counts from here on                   copies are not needed;
//                                                           those gone are told)
//   moving        entries set aside, new files moved over   rolls forward
//                 their files one by one
//   done          every file replaced, folders synced, the  -
//                 journal gone (then the "-old" copies)
//   putting back  a start found a file changed since, or a  goes on putting back
//                 new file gone: the journal marked so, and
//                 every file already replaced written back
//                 from its kept copy
//   put back      the old set whole; the journal and what   tells it, if the start
//                 was left of the change kept under Backups that put it back was
//                 in "Unfinished change <date time>"        cut off before it told
//   kept as found a file must be put back but its kept      -
//                 copy is gone: nothing written, the files
//                 told by the set each holds, the journal
//                 kept as above
// A journal that is not whole (cut short, bytes overwritten, or of a version
// before) is judged by the files beside the data: every "<file>.qvsave-new"
// still there is moved over its file, unless a "<file>.qvsave-old" shows a
// file whose new copy went before its move; then the old set is put back.
// Either way it is kept under Backups and told.
//
// Records written in place (InPlaceChange) count the other way round: the
// journal guards the old set, and its removal is the commit.
//
//   state         on disk                                   a start (or the next
//                                                           change) that finds it
//   -----------   ---------------------------------------   ---------------------------
//   kept          the journal put in place whole and        writes the old bytes back,
//                 synced: each file's length before and     cuts each file to its old
//                 after, the old and new bytes of every     length: the old set stands
//                 place about to be written; no record
//                 changed yet
//   writing       records written over, one by one          the same
//   committed     every file synced, the journal removed:   -
//                 the new set counts from here on
//   undone        a write failed: the old bytes written     -
//                 back, the journal removed
// A file is known by its length and its places, each holding its old or its
// new bytes: what a change reads does not grow with the library. A file that
// does not hold them changed since: it is left as found and told, the
// journal kept. A journal not whole is never acted on: it is kept under
// Backups with a copy of the files as found, and told.
// Files are named by plain name in the journal's own folder, so a data folder
// copied or moved after a cut-off is undone the same way as in place.
#include "common/FileIO.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace qv {

// A set replaced as one.
struct FileSetReplacement {
    QList<std::pair<QString, QByteArray>> files; // each file of the set and its new content
    // Entries beside the set's first file that the new set has no place for:
    // moved whole into keptFolder (a link as a link), never deleted.
    QStringList setAside;
    // An existing folder with nothing of these names in it: a copy of each
    // file the set replaces goes there and stays (the brewer's data as it
    // was). Empty: the copies lie beside the files as "<file>.qvsave-old"
    // and go when the change is done.
    QString keptFolder;
};

// Why a start could not finish a change.
enum class ChangeProblem {
    ChangedSince,   // the file is neither as it was nor as the change makes it
    NewCopyGone,    // the change's new file is gone (or not whole)
    KeptCopyGone,   // the copy kept of the old file is gone: it cannot be put back
    JournalNotWhole, // named by a journal that is not whole
};

// Which set a file holds after a start that could not read or finish its change.
enum class FileSide {
    Old,          // as it was before the change
    New,          // as the change made it
    ChangedSince, // neither: changed after the change began
    NotKnown,     // left as found: nothing shows which
};

struct TransactionOutcome {
    int error = 0;      // 0, or the error that stopped it (the journal stays: a start goes on)
    QString failedFile; // the file it stopped at
    // The journal stood on disk: the new set counts, unless it was put back.
    bool committed = false;
    // A start could not finish the change and put the old set back whole.
    bool putBack = false;
    QList<std::pair<QString, ChangeProblem>> problems; // the files why, paths as found
    QString keptAt;     // where the journal and what was found of the change were moved
    QString keptFolder; // the change's folder of old copies (a restore), as found now
    bool found = false; // a journal was there
    // The journal did not prove itself whole: the change was judged by its files.
    bool notWhole = false;
    // Neither finished nor put back (a kept copy gone): nothing written, the journal kept.
    bool keptAsFound = false;
    QList<std::pair<QString, FileSide>> sides; // with notWhole or keptAsFound: the set each file holds
    QStringList keptCopiesGone; // rolled forward, but these copies of the data before it were gone
    QList<std::pair<QString, qint64>> touched; // an in-place change: the places of the files left as found
};

// Whether a start must tell the brewer what it did with a change.
bool needsNotice(const TransactionOutcome& outcome);

// The whole change: every check first (each target may be written, each entry
// set aside may be moved, nothing in keptFolder is in the way), the old copies
// and the new files, the journal, then the moves. A failure before the journal
// removes what it made and leaves every old file. A journal still there from
// an earlier change refuses it (58).
TransactionOutcome runTransaction(const QString& journalPath, const FileSetReplacement& change);

// At a start, or before the next change: finishes a change whose journal is at
// `journalPath` (or, from the earlier version, beside the first file's real
// file). `paths` are the set's files; `asideNames` the only entries its
// journal may set aside. `unfinishedBase` is the folder under which a change
// put back is kept (the Backups folder; empty: "Backups" beside the journal's
// folder). New files and copies of a change that never reached its journal go.
TransactionOutcome finishTransaction(const QString& journalPath, const QStringList& paths,
                                     const QStringList& asideNames = {}, const QString& unfinishedBase = {});

// What is told of a change a start put back, or of a journal it set aside:
// "A Change Begun Earlier ... Was Put Back ..." with each file and why.
QString transactionNotice(const QString& what, const TransactionOutcome& outcome);

// The style pair's save: a finished earlier change first, then this one.
// Returns 0 or the error number, names in *failedFile the file it failed on;
// *committed is set when the journal stood (the new set counts) and kept
// across calls, so one flag serves every try of a save: it is cleared only
// when a try finds an earlier try's change put back.
int saveFileSet(const QString& journalPath, const QList<std::pair<QString, QByteArray>>& files,
                QString* failedFile = nullptr, bool* committed = nullptr);

// What a set's journal says of itself.
struct SetJournalInfo {
    bool marked = false; // a journal of this program that proves itself whole
    QString keptFolder;  // where it keeps the set as it stood
};
int readSetJournalInfo(const QString& path, SetJournalInfo& info);

// Removes the new files and old copies of changes ("<file>.qvsave-new",
// "<file>.qvsave-old" beside each path and its real file) that no journal
// beside them or in their folder names. Returns how many were removed.
int removeUnclaimedNewFiles(const QStringList& paths);

// Records written in place as one change.
class InPlaceChange {
public:
    explicit InPlaceChange(QString journalPath) : journalPath_(std::move(journalPath)) {}
    // Files are named by their name in the journal's folder and must be open for writing.
    void addFile(const QString& name, RandomAccessFile* file);
    // A place about to be written in a file added before, with the bytes it gets.
    void protect(RandomAccessFile* file, qint64 offset, const QByteArray& bytes);

    // Reads the old bytes and writes the journal to disk (kept). On failure
    // nothing is left behind and the error is returned.
    int begin();
    // Makes the writes durable and removes the journal (committed).
    int commit();
    // Puts every protected place back, cuts every file to its old length and
    // removes the journal (undone). The journal stays when that failed, so
    // the next start or change tries again.
    int rollback();

private:
    struct File {
        QString name;
        RandomAccessFile* file;
        qint64 oldSize = 0;
    };
    struct Place {
        int file;
        qint64 offset;
        QByteArray old;
        QByteArray fresh;
    };
    int indexOf(RandomAccessFile* file) const;
    QString journalPath_;
    QList<File> files_;
    QList<Place> places_;
};

// Undoes an in-place change the end of the process cut off, if its journal
// is at `journalPath`. A file that changed since (undoing it would not give
// back what it held) is left as found and named in the outcome (putBack), the
// journal then kept under `unfinishedBase` (empty: "Backups" beside the
// journal's folder). A journal not whole is kept there too (notWhole), with a
// copy of each file it names, or else of `fileNames`, as found; `touched`
// holds the places it could still read. `error` is what kept the files from
// being put back: the journal then stays, and no change may be made to the
// files until it is gone.
TransactionOutcome undoInPlaceChange(const QString& journalPath, const QString& unfinishedBase = {},
                                     const QStringList& fileNames = {});

// What a start kept under Backups and has not told yet (its start was cut
// off before the notice): read from the mark it left in each "Unfinished
// change" folder under `backupsFolder`. A mark whose folder never got its
// journal (the change was finished again since) is removed.
struct UntoldChange {
    QString journalName;
    TransactionOutcome outcome; // keptAt: the folder
};
QList<UntoldChange> untoldChanges(const QString& backupsFolder);
// Removes the mark once the brewer was told.
void forgetUntold(const QString& keptAt);

} // namespace qv
