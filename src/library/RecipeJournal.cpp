#include "library/RecipeJournal.h"
#include "common/AppPaths.h"

#include <QDir>
#include <QStringList>

namespace qv {

QString recipeJournalPath() { return paths::dataFile(QString::fromLatin1(kRecipeJournalFileName)); }

int recoverRecipeFiles(QString* notice)
{
    const TransactionOutcome out = undoInPlaceChange(recipeJournalPath(), paths::backupsFolder());
    if (notice && out.putBack) {
        QStringList files;
        for (const auto& [file, why] : out.problems) files << QStringLiteral("    ") + QDir::toNativeSeparators(file);
        *notice = QStringLiteral("The Last Change to the Recipes, Begun Earlier, Could Not Be Finished, So Every Recipe "
                                 "File It Had Written Was Put Back as It Was Before It Began, Except These, Which Were "
                                 "Changed After It Began and Were Left as Found:\n\n%1\n\nIts Journal, Holding What "
                                 "They Held Before, Was Moved to %2.")
                      .arg(files.join(QLatin1Char('\n')), QDir::toNativeSeparators(out.keptAt));
    }
    return out.error;
}

} // namespace qv
