#pragma once
// Records written in place as one change: the recipe store's new, re-save and
// delete write records into up to three files.
//
// Where it keeps its files: the data files are written where they are; the
// journal alone, in their folder (QVRecipe.jnl), holds what the change needs
// to be undone.
//
// The journal (binary, little-endian), put in place whole (through a
// temporary, synced, its folder synced) before the first record is written:
//   "QVJ3", file count u32, per file (name length u32, Latin-1 plain name,
//   old length i64, new length i64), place count u32, per place (file u32,
//   offset i64, old length u32, old bytes, new length u32, new bytes),
//   XXH3-64 of all before it (8 bytes), "QVJ$"
// Its removal is the commit. Where it cannot be removed (a folder that may
// not be written), its first four bytes become "QVJD": done, guarding nothing.
//
//   state      on disk                                    a start (or the next
//                                                         change) that finds it
//   ---------  -----------------------------------------  -----------------------
//   kept       the journal whole and synced; no record    writes the old bytes
//              changed yet                                back, cuts each file to
//                                                         its old length: the old
//   writing    records written over, one by one           set stands
//   synced     every file synced                          the same
//   committed  the journal removed and its folder synced  -
//              (or marked done and the journal synced):
//              only now is the change answered done
//   undone     a write failed: the old bytes written      -
//              back and synced, the journal removed and
//              its folder synced
//
// What an end leaves. A kill (the process ended at any step): the old records
// whole until the journal is removed or marked, the new ones whole after. A
// power cut (every write and step not yet synced lost): the same, and never
// the old once commit has returned. Before the first record is written the
// journal is on disk, so whatever part of the records reached the disk is put
// back; a power cut after the journal's removal but before its folder's sync
// brings the journal back whole, and the records are put back too: the change
// had not answered done. Once commit returns, the journal's removal (or its
// done mark) is on disk with every file it guarded.
//
// A sync that fails (a file's, the journal's or its folder's) fails the
// change, told as a failed write is. A retry makes it whole again (journal,
// every record, every sync); given up, it is undone: the journal put back if
// its removal was what failed, the old bytes written back and synced, the
// journal removed. The next start shows the old records, as does a power cut
// then (the journal, if it comes back, puts back what was already put back).
// A folder that cannot be synced at all (EINVAL, ENOTSUP) counts as synced.
//
// The judge (undoInPlaceChange). A file is known by its length and its
// places, each holding its old or its new bytes: what a start reads does not
// grow with the library. A file that holds them is undone; one that does not
// changed since: it is left as found and told, the journal kept under
// Backups (KeptChange.h). A journal at its name that is not whole (cut short,
// overwritten, emptied to nothing, unreadable) came from outside, since the
// program puts its journal in place whole and marks its own "done": by then
// records may have been written, so it is never acted on and never deleted.
// It is kept under Backups with a copy of the files as found, and told with
// the recipes it was writing where the files show them. Journals of the
// versions before are read as EarlierJournals.h says.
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
    // Makes the writes durable, then removes the journal (or marks it done)
    // and makes that durable too (committed): the change is done on disk. A
    // commit tried again after a failure writes every place again first.
    int commit();
    // Puts every protected place back, cuts every file to its old length and
    // removes the journal (undone); a journal a failed commit removed is put
    // back first. The journal stays when that failed, so the next start or
    // change tries again.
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
    int putJournalBack();
    QString journalPath_;
    QByteArray journal_;      // as begin put it in place
    bool failedOnce_ = false; // a commit failed: the next one writes every place again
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
// being put back or the journal from being kept: the journal then stays,
// nothing new is left under Backups, and no change may be made to the files
// until it is gone.
TransactionOutcome undoInPlaceChange(const QString& journalPath, const QString& unfinishedBase = {},
                                     const QStringList& fileNames = {});

} // namespace qv
