#pragma once
// A change of several files made as one: the full restore, the inventory
// restore, the style pair. Its journal lies in the data folder and names every
// file relative to the journal's own folder, each by its content (size and
// SHA-256), never by device, inode or time: a data folder copied or moved
// after a cut-off finishes the same way as in place.
//
//   state         on disk                                   a start that finds it
//   -----------   ---------------------------------------   ---------------------------
//   prepared      each new file "<file>.qvsave-new" beside  removes the new files and
//                 its file; each old file copied (into the  copies: the old set stands
//                 keeping folder, or "<file>.qvsave-old");
//                 no journal
//   committed     the journal written and synced: the new   rolls forward
//                 set counts from here on
//   moving        entries set aside, new files moved over   rolls forward
//                 their files one by one
//   done          every file replaced, folders synced, the  -
//                 journal gone (then the "-old" copies)
//   putting back  a start found a file changed since, or a  goes on putting back
//                 new file gone: the journal marked so, and
//                 every file already replaced written back
//                 from its kept copy
//   put back      the old set whole; the journal and what   -
//                 was left of the change kept under Backups
//                 in "Unfinished change <date time>"
//
// Only a journal of this program is acted on. One written by the version
// before (device and inode states) is rolled forward only where its own files
// show that to be safe; otherwise the old set is put back and told.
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
    OlderJournal,   // replaced under a journal of the earlier version, which does not show by what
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
    bool foreign = false; // a journal not of this program: moved to keptAt, not acted on
};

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
    bool marked = false; // it carries the mark of this program's journals (this version's or the earlier one's)
    QString keptFolder;  // where it keeps the set as it stood
};
int readSetJournalInfo(const QString& path, SetJournalInfo& info);

// Removes the new files and old copies of changes ("<file>.qvsave-new",
// "<file>.qvsave-old" beside each path and its real file) that no journal
// beside them or in their folder names. Returns how many were removed.
int removeUnclaimedNewFiles(const QStringList& paths);

} // namespace qv
