#include "library/RecipeJournal.h"
#include "common/AppPaths.h"
#include "services/Global.h"

#include <QDir>
#include <QStringList>

namespace qv {

QString recipeJournalPath() { return paths::dataFile(QString::fromLatin1(kRecipeJournalFileName)); }

int recoverRecipeFiles(QString* notice)
{
    const TransactionOutcome out = undoInPlaceChange(recipeJournalPath(), paths::backupsFolder());
    if (out.putBack) {
        QStringList files;
        for (const auto& [file, why] : out.problems) files << QStringLiteral("    ") + QDir::toNativeSeparators(file);
        const QString text =
            QStringLiteral("The Last Change to the Recipes, Begun Earlier, Could Not Be Finished, So Every Recipe File "
                           "It Had Written Was Put Back as It Was Before It Began, Except These, Which Were Changed "
                           "After It Began and Were Left as Found:\n\n%1\n\nIts Journal, Holding What They Held "
                           "Before, Was Moved to %2.")
                .arg(files.join(QLatin1Char('\n')), QDir::toNativeSeparators(out.keptAt));
        // At a start the caller tells it with the other notices; in the
        // middle of the work, among its reports.
        if (notice) *notice = text;
        else reportWarning({text, MsgIcon::Exclamation});
    }
    return out.error;
}

} // namespace qv
