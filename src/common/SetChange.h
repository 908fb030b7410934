#pragma once
// A set of files replaced as one: the full restore, the inventory restore,
// the style pair.
//
// Where it keeps its files
//   new files  "<file>.qvsave-new" beside each file (at the end of its links)
//   old files  beside each file as "<file>.qvsave-old": a second name of the
//              file itself (a hard link, nothing copied) where the file system
//              gives one, else a copy. A restore keeps them instead in its
//              keeping folder ("Set aside by restore <date time>" under
//              Backups) as copies that stay there, and moves into it the
//              entries it sets aside.
//   journal    in the data folder (QVStyle.jnl, QVRestore.jnl, QVInvRestore.jnl)
//   plan       a restore writes its journal's text into its keeping folder
//              too, as "<journal>.qvsave-plan", before the journal: when the
//              journal is found damaged, the plan still says what the change is.
//
// The journal (text; names percent-encoded, relative to the journal's folder):
//   #qvsave-change
//   #keep <folder>               the keeping folder
//   #file <name> <old> <new>     each file of the set, its state before and after
//   #aside <name> <state>        each entry moved whole into the keeping folder
//   #putback                     a start began putting the change back
//   #end <lines> <XXH3-64>       written last: the count and hash of the lines before
// A state is "-" for no file, else "F:<size>:<XXH3-128>" (an entry set aside
// that is a link: "L:<its text>"). Nothing of where a file lies counts: a
// data folder copied or moved after a cut-off finishes the same way.
//
//   state         on disk                                 a start that finds it
//   ------------  --------------------------------------  --------------------------
//   prepared      old copies, new files and plan made,    the new files, the "-old"
//                 synced; no journal                      names and the plan go: the
//                                                         old set stands
//   committed     the journal put in place whole, its     rolls forward
//                 folder synced: the new set counts
//   moving        entries set aside, new files moved      rolls forward
//                 over their files, the folders synced
//   done          the journal removed and its folder      -
//                 synced (only now is the change answered
//                 done), then the plan and the "-old" names
//                 (a plan or name left is removed by the
//                 next start)
//   putting back  "#putback" in the journal (or, when it  goes on putting back
//                 is not whole, the plan); each replaced
//                 file given its old copy again
//   put back      the old set whole; the journal and      tells it, if the start that
//                 what was found kept under Backups       put it back was cut off
//                 (KeptChange.h)                          before it told
//   kept as found neither could be done: nothing written  -
//                 in the data, the journal, new files and
//                 copies beside the data kept under Backups
//
// What an end leaves. A kill (the process ended at any step): the old set
// whole until the journal stands, the new one whole after (the next start
// finishes the moves). A power cut (every write and step not yet synced
// lost): the same, and never the old once the change has answered done. Each
// new file and old copy is synced before the journal, the journal with its
// folder before any move, the folders after the moves before the journal
// goes, and its removal before done is answered: a journal a power cut
// brings back after that would put the whole set back once a file of it was
// written again in place. A restore's copies of the data as it was are
// synced with their folder (itself on disk in its parent) before its journal:
// once the new set stands, they are there.
//
// A sync that fails is a failed change, its error returned, also on a disk
// that stays bad. Before the journal stands: what the change made goes and
// the old set stays (a journal whose folder sync failed is taken back by its
// save): the next start shows the old set. After it: the change counts, its
// error is told, and the journal stays for the next start to finish (a
// failed sync of the journal's removal leaves the new set too). A journal
// whose folder sync failed and that could not be taken back either (a disk
// gone read-only) may be on disk or not: the change is answered "may be on
// disk" (mayBeOnDisk), and left as it stands; the next start finds either
// the journal (and finishes the change) or the new files prepared whole
// without it (and removes them), and tells which. A folder that cannot be
// synced at all (EINVAL, ENOTSUP) counts as synced.
//
// The judge (finishTransaction). Every file of the change is looked at in
// every place the change keeps it: the file, its new file beside it, its old
// copy (beside it, or in the keeping folder), and each entry set aside (in
// the data folder or in the keeping folder). The change is
//   finished   only when every file can be the new one (it is, or its new file waits),
//   put back   only when every file can be the old one (it is, or its old copy waits),
//   otherwise  kept as found, each file told with the set it holds; the data opens.
// Finishing comes first: the journal committed the change. A whole journal
// tells each file's sides exactly (sizes and hashes). A journal that is not
// whole (cut short, overwritten, emptied, of a version before) is never read
// as a smaller change: the restore's plan stands in for it; without one the
// files alone decide, and a file they cannot place keeps the change as found.
// Either way that journal is kept under Backups and told. A journal gone
// outright is a change that never counted, unless the files show it under
// way (a file no longer its old copy beside it): then its plan, else its
// files, decide it as for a journal not whole, and a word of why stands in
// for the journal under Backups. Finishing needs no
// old copy; a restore's copies found gone are told (they are the brewer's
// data as it was), the ones beside the data are not.
#include "common/FileIO.h"
#include "common/KeptChange.h"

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
    // was), with the change's plan until it is done. Empty: the old files
    // keep a second name beside them ("<file>.qvsave-old") until it is done.
    QString keptFolder;
};

// The whole change: every check first (each target may be written, each entry
// set aside may be moved, nothing in keptFolder is in the way), the old copies
// and the new files, the journal, then the moves. A failure before the journal
// removes what it made and leaves every old file. A journal still there from
// an earlier change refuses it (58).
TransactionOutcome runTransaction(const QString& journalPath, const FileSetReplacement& change);

// At a start, or before the next change: finishes a change whose journal is at
// `journalPath` (or, from the versions before, beside the first file's real
// file). `paths` are the set's files; `asideNames` the only entries its
// journal may set aside. `unfinishedBase` is the folder under which a change
// not simply finished is kept (the Backups folder; empty: "Backups" beside the
// journal's folder); `keptBase` where the change makes its keeping folders (a
// restore's; empty: none), looked through for its plan. New files and copies
// of a change that never reached its journal go.
TransactionOutcome finishTransaction(const QString& journalPath, const QStringList& paths,
                                     const QStringList& asideNames = {}, const QString& unfinishedBase = {},
                                     const QString& keptBase = {});

// The style pair's save: a finished earlier change first, then this one.
// Returns 0 or the error number, names in *failedFile the file it failed on;
// *committed is set when the journal stood (the new set counts) and kept
// across calls, so one flag serves every try of a save: it is cleared only
// when a try finds an earlier try's change put back.
// *mayBeOnDisk is set when the try failed with its journal's save, and the
// journal could not be taken back: the next start settles it and tells which.
int saveFileSet(const QString& journalPath, const QList<std::pair<QString, QByteArray>>& files,
                QString* failedFile = nullptr, bool* committed = nullptr, bool* mayBeOnDisk = nullptr);

// Removes the new files and old copies of changes ("<file>.qvsave-new",
// "<file>.qvsave-old" beside each path and its real file) that no journal
// beside them or in their folder names. Returns how many were removed.
int removeUnclaimedNewFiles(const QStringList& paths);

} // namespace qv
