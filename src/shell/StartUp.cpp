#include "shell/StartUp.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/FileIO.h"
#include "common/Transaction.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "services/DatabaseBackup.h"
#include "inventory/InventoryBackup.h"
#include "library/RecipeJournal.h"
#include "batchlog/BatchLog.h"
#include "styles/BeerStyles.h"

#include <QDir>
#include <QFileInfo>


namespace qv {

QString commandLinePath(const QStringList& args)
{
    QString path = args.size() == 1 ? args.first() : args.join(QLatin1Char(' '));
    if (trimBlanks(path).isEmpty()) return QString();
    if (path.size() >= 2 && path.startsWith(QLatin1Char('"')) && path.endsWith(QLatin1Char('"')))
        path = path.mid(1, path.size() - 2);
    return path;
}

void waitOutSplash(double startTime, double seconds)
{
    // A click that came while the program was loading counts too. A click
    // during the wait wakes it at once; the end of the time is looked at
    // every fifth of a second.
    platform::eventPump().waitUntil(
        [&] { return splashDismissed || platform::clock().timer() - startTime >= seconds; }, 200);
}

QStringList ownDataFileNames()
{
    return {QStringLiteral("QVBatchLog.dat"),  QStringLiteral("QVCategory.dat"),  QStringLiteral("QVComment.dat"),
            QStringLiteral("QVInvHops.dat"),   QStringLiteral("QVInvMalt.dat"),   QStringLiteral("QVInvOther.dat"),
            QStringLiteral("QVInvSupplies.dat"), QStringLiteral("QVInvYeast.dat"), QStringLiteral("QVRItems.dat"),
            QStringLiteral("QVRecipe.dat"),    QStringLiteral("QVRecipe.jnl"),    QStringLiteral("QVBatchLog.jnl"), QStringLiteral("QVStyle.dat"),
            QStringLiteral("QVStyle.jnl"),     QStringLiteral("QVRestore.jnl"),   QStringLiteral("QVInvRestore.jnl"),
            QStringLiteral("QVError.log"),     QStringLiteral("QVStatus.log")};
}

namespace {

// What is told of a change a start kept under Backups, by its journal's name.
QString untoldNotice(const UntoldChange& c)
{
    if (c.journalName == QLatin1String(kRecipeJournalFileName)) return recipeChangeNotice(c.outcome);
    if (c.journalName == QLatin1String(kBatchLogJournalFileName)) return batchLogChangeNotice(c.outcome);
    if (c.journalName == QLatin1String(kStyleJournalFileName)) return BeerStyles::styleChangeNotice(c.outcome);
    RestoreRecovery r;
    r.outcome = c.outcome;
    return restoreJournalNotice(c.journalName, r);
}

// Every change kept under Backups that no start has told yet: this start's,
// and those of a start cut off before its notices.
void tellUntold(StartRecovery& r)
{
    for (const UntoldChange& c : untoldChanges(paths::backupsFolder(), paths::dataFolder())) {
        r.notices << untoldNotice(c);
        r.toldAt << c.outcome.keptAt;
    }
}

} // namespace

StartRecovery removeLeftoverSaveFiles()
{
    StartRecovery r;
    const auto stop = [&r](int err, const QString& file, const char* what) {
        tellUntold(r);
        r.error = err;
        r.failedFile = file;
        r.what = QString::fromLatin1(what);
        return r;
    };
    // A full restore first: its journal sets the other journals aside, and its
    // new files are no style save's. Then a restore of the inventory alone.
    const struct {
        const RestoreSet& set;
        const char* what;
    } restores[] = {{fullRestoreSet(), "the Restore of Your Data from a Backup"},
                    {inventoryRestoreSet(), "the Restore of Your Inventory from a Backup"}};
    for (const auto& [set, what] : restores) {
        const RestoreRecovery restore = recoverRestoredDataSet(paths::dataFolder(), set);
        // One kept under Backups is told from the mark it left there.
        if (restore.toTell() && restore.journalKeptAt.isEmpty())
            r.notices << restoreJournalNotice(set.journalName, restore);
        if (restore.error != errNone) return stop(restore.error, restore.failedFile, what);
    }
    QString failedFile;
    QString styleNotice;
    const int styleErr = BeerStyles::recoverStyleFiles(paths::dataFolder(), &failedFile, &styleNotice);
    if (!styleNotice.isEmpty()) r.notices << styleNotice;
    if (styleErr != errNone) return stop(styleErr, failedFile, "the Last Save of the Beer Styles");
    QString recipeNotice;
    const int recipeErr = recoverRecipeFiles(&recipeNotice);
    if (!recipeNotice.isEmpty()) r.notices << recipeNotice;
    if (const int err = recipeErr; err != errNone)
        return stop(err, paths::dataFile(QString::fromLatin1(kRecipeJournalFileName)),
                    "Undoing a Recipe Change That Was Cut Off");
    QString batchLogNotice;
    const int batchLogErr = recoverBatchLogFile(&batchLogNotice);
    if (!batchLogNotice.isEmpty()) r.notices << batchLogNotice;
    if (batchLogErr != errNone)
        return stop(batchLogErr, paths::dataFile(QString::fromLatin1(kBatchLogJournalFileName)),
                    "Undoing a Batch Log Change That Was Cut Off");
    tellUntold(r);

    // No journal is left: the new files and temporaries of saves that never
    // reached theirs are the program's own, and go.
    const QStringList own = ownDataFileNames();
    // A data file kept as a link was saved beside the file it names.
    QStringList linked;
    for (const QString& name : own) linked << paths::dataFile(name) << QDir(paths::dataRoot()).filePath(name);
    // A data file's save the disk may have kept or not is settled by what
    // its file holds beside the file as it was, and told.
    r.notices << settleDataFileSaves(paths::dataFolder(), own) << settleDataFileSaves(paths::dataRoot(), own);
    r.removed = removeUnclaimedNewFiles(linked) + removeLeftoverTemporaries(paths::dataRoot(), own) +
                removeLeftoverTemporaries(paths::dataFolder(), own) + removeLeftoverTemporariesBeside(linked);
    // Outside the data, the leftovers of the program's saves where it keeps
    // copies of it: each backup folder under Backups, and under the folder
    // the brewer backs up to (an export's are removed by the next save into
    // its folder).
    QStringList folders;
    for (const QString& base : {paths::backupsFolder(), backupPath()}) {
        if (base.isEmpty() || !QFileInfo(base).isDir()) continue;
        folders << base;
        for (const QString& sub : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
            folders << QDir(base).filePath(sub);
    }
    folders.removeDuplicates();
    for (const QString& folder : folders) r.removed += removeProvedLeftovers(folder);
    return r;
}

void forgetToldChanges(const StartRecovery& r)
{
    for (const QString& folder : r.toldAt) forgetUntold(folder);
}

QString unfinishedSaveText(const StartRecovery& r)
{
    return QStringLiteral("Quintavelo Could Not Finish %1:\n\n    %2 (%3)\n\n"
                          "Your Data Was Not Opened, and Nothing Is Lost.  Choose Retry Once the File Can Be Written "
                          "(a File or Folder Made Read-Only, a Read-Only or Full Disk, a Drive Not Ready or Failing), or Cancel to Close "
                          "Quintavelo.")
        .arg(r.what, QDir::toNativeSeparators(r.failedFile), platformErrorDescription(r.error));
}

} // namespace qv
