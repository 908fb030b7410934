#pragma once
// Records written in place as one change: the recipe store's new, re-save and
// delete write records into up to three files; a batch log's save or delete
// writes one record (or owner field) of its file.
//
// Where it keeps its files: the data files are written where they are; the
// journal alone, in their folder (QVRecipe.jnl, QVBatchLog.jnl), holds what
// the change needs to be undone or finished.
//
// The journal (binary, little-endian), put in place whole (through a
// temporary, synced, its folder synced) before the first record is written:
//   "QVJ3", file count u32, per file (name length u32, Latin-1 plain name,
//   old length i64, new length i64), place count u32, per place (file u32,
//   offset i64, old length u32, old bytes, new length u32, new bytes),
//   XXH3-64 of all before it (8 bytes), "QVJ$"
// Once every record is written and synced, a mark over its first four bytes
// commits it: "QVJF" (finished). A Cancel after that mark may stand writes
// "QVJU" (to be put back) before anything is written back; "QVJD" says the
// journal guards nothing (one that could not be removed).
//
//   state      on disk                                    a start (or the next
//                                                         change) that finds it
//   ---------  -----------------------------------------  -----------------------
//   kept       the journal whole and synced; no record    writes the old bytes
//              changed yet                                back, cuts each file to
//                                                         its old length: the old
//   writing    records written over, one by one           set stands (told when
//   synced     every file synced                          every record was new)
//   committed  the finish mark synced: only now is the    finishes it (writes the
//              change answered done; then the journal     new bytes where old ones
//              removed and its folder synced              stand) and tells it
//   putting    Cancel after a finish mark that may stand: puts it back and tells
//   back       the mark "put back" synced, then as undone it
//   undone     a write failed: the old bytes written      -
//              back and synced, the journal removed and
//              its folder synced
//
// What an end leaves. A kill (the process ended at any step): the old records
// whole until the finish mark, the new ones whole after. A power cut (every
// write and step not yet synced lost): the same, and never the old once
// commit has returned. Before the first record is written the journal is on
// disk, so whatever part of the records reached the disk is put back; once
// commit returns, the finish mark is on disk with every record it guards.
//
// A sync that fails (a file's, the journal's or the mark's) fails the change,
// told as a failed write is, also on a disk that stays bad. A retry makes it
// whole again (the journal as written, every record, every sync). Given up
// (rollback), the answer is what the next start shows:
//   - not done: the journal stands on disk unmarked (a finish mark whose
//     sync failed is not on disk), and in the files as the system holds them
//     unmarked or marked "put back", so the next start (or change) puts back
//     whatever the records hold, and a power cut changes nothing of that;
//   - may be on disk (mayBeOnDisk): the finish mark was written, its sync
//     failed, and even the "put back" mark could not be written over it (a
//     disk gone read-only): the system holds the change finished, the disk
//     not. The next start settles it one way (finished under the finish
//     mark, put back under the journal as written or the mark "put back")
//     and tells which; the next change of this process puts it back and tells.
// The removal of a committed journal only tidies: one a power cut brings
// back, or one that could not go, is finished (a no-op) and told by the next
// start. A folder that cannot be synced at all (EINVAL, ENOTSUP) counts as
// synced.
//
// The judge (undoInPlaceChange). A file is known by its length and its
// places, each holding its old or its new bytes: what a start reads does not
// grow with the library. A file that holds them is undone (or finished); one
// that does not changed since: it is left as found and told, the journal
// kept under Backups (KeptChange.h). A journal at its name that is not whole
// (cut short, overwritten, emptied to nothing, unreadable) came from outside,
// since the program puts its journal in place whole and writes its marks in
// place: by then records may have been written, so it is never acted on and
// never deleted. It is kept under Backups with a copy of the files as found,
// and told with the recipes it was writing where the files show them.
// Journals of the versions before are read as EarlierJournals.h says.
#include "common/FileIO.h"
#include "common/KeptChange.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace qv {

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
    // Makes the writes durable, then marks the journal finished and makes
    // that durable too (committed): the change is done on disk (the journal
    // then goes). A commit tried again after a failure writes the journal as
    // begun and every place again first.
    int commit();
    // Puts every protected place back, cuts every file to its old length and
    // removes the journal (undone); after a finish mark that may stand, the
    // journal is marked "put back" on disk first. The journal stays when that
    // failed, so the next start or change settles it.
    int rollback();
    // After a rollback that failed: whether the change may be on disk all the
    // same (see above). False: the next start shows the old records.
    bool mayBeOnDisk() const { return marked_; }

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
    int putJournalBack();
    int putJournalBackIfGone();
    QString journalPath_;
    QByteArray journal_;      // as begin put it in place
    bool failedOnce_ = false; // a commit failed: the next one writes every place again
    bool marked_ = false;     // the finish mark was written and is not proved gone from the disk
    QList<File> files_;
    QList<Place> places_;
};

// Undoes (or, marked finished, finishes) an in-place change the end of the
// process cut off, if its journal is at `journalPath`; `unconfirmed` in the
// outcome says the brewer is told. A file that changed since (undoing it
// would not give back what it held) is left as found and named in the
// outcome (putBack; committed when it was finished), the
// journal then kept under `unfinishedBase` (empty: "Backups" beside the
// journal's folder). A journal not whole is kept there too (notWhole), with a
// copy of each file it names, or else of `fileNames`, as found; `touched`
// holds the places it could still read. `error` is what kept the files from
// being put back or the journal from being kept: the journal then stays,
// nothing new is left under Backups, and no change may be made to the files
// until it is gone.
TransactionOutcome undoInPlaceChange(const QString& journalPath, const QString& unfinishedBase = {},
                                     const QStringList& fileNames = {});

} // namespace qv
