#pragma once
// The recipe files' journal: a save or delete changes records in up to three
// files as one in-place change (see common/InPlaceChange.h), its journal
// Data/QVRecipe.jnl. The list build at start-up is the first operation that
// undoes one the end of the process cut off.
//   A kill or a power cut at any step leaves the recipes as they were or as
//   saved (or deleted), whole; as saved once the store has answered: its
//   commit returns only when the three files, and the journal's finish mark,
//   are on disk. A save or delete answered not saved is not on disk for the
//   next start, also when the disk stays bad; one told "may be on disk" is
//   settled by the next start, which tells which. A deleted recipe's batch
//   logs are freed after that (batchlog/BatchLog.h).
#include "common/Transaction.h"

namespace qv {

inline constexpr char kRecipeJournalFileName[] = "QVRecipe.jnl";

QString recipeJournalPath();

class RecipeJournal : public InPlaceChange {
public:
    RecipeJournal() : InPlaceChange(recipeJournalPath()) {}
};

// Undoes (or finishes) a recipe change the end of the process cut off, if its
// journal is there. 0, or the error that kept the files from being put back.
// A file changed since is left as found, and a journal not whole is never
// acted on: either is kept under Backups and told. With `notice` given (a
// start), such a change is left for the start to tell from the mark it left
// (untoldChanges), and one settled whole whose answer a start cannot know is
// told in *notice; without, a kept one is told at once as a warning, and one
// this process answered "may be on disk" too.
int recoverRecipeFiles(QString* notice = nullptr);

// What is told of a recipe change kept under Backups: the files, and the
// recipes whose records it was writing, where the files still show them.
QString recipeChangeNotice(const TransactionOutcome& outcome);

} // namespace qv
