#include "inventory/UiInventoryBackup.h"
#include "services/UiBackupCopy.h"
#include "common/AppPaths.h"
#include "common/AppInfo.h"
#include "common/FileIO.h"
#include "inventory/Inventory.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFileInfo>

namespace qv {

namespace {
const QString kBackupTitle = QStringLiteral("Backup Quintavelo Databases");
} // namespace

void backupInventory(const ShowFolderChooser& showChooser)
{
    auto& prompt = platform::prompt();
    const QString base = backupPath();
    if (!QFileInfo(base).isDir()) makeFolders(base);
    const QString dated = QDir(base).filePath(platform::clock().now().date().toString(QStringLiteral("yyyy-MM-dd")));
    if (!QFileInfo(dated).isDir()) makeFolders(dated);

    const QString chosen = showChooser({0, QStringLiteral("Backup Inventory Database"), dated});
    if (chosen.isEmpty()) return;
    if (isSameFolder(chosen, paths::dataFolder())) {
        prompt.message(QStringLiteral("You Cannot Save Backups to the Source Folder"), MsgButtons::OK, MsgIcon::Critical,
                       QStringLiteral("Invalid Folder Selected"));
        return;
    }
    rememberBackupPath(chosen);
    if (QFileInfo(QDir(chosen).filePath(QStringLiteral("QVInvHops.dat"))).isFile()) {
        if (prompt.message(QStringLiteral("Inventory Backup files already exist in this folder.  Overwrite them?"),
                           MsgButtons::YesNo, MsgIcon::Information, kBackupTitle, MsgDefault::Second) != MsgAnswer::Yes) {
            prompt.message(QStringLiteral("Quintavelo Inventory Database Backup Canceled"), MsgButtons::OK, MsgIcon::None,
                           kBackupTitle);
            return;
        }
    }
    const FileSetCopy copy = copyBackupFiles(
        inventoryFileNames(), paths::dataFolder(), chosen,
        QStringLiteral("The Inventory Database Backup Did Not Complete.  These Files Could Not Be Copied:\n\n"), QString());
    // A failure was told by the copy itself.
    if (copy.failed.isEmpty()) prompt.message(QStringLiteral("The Inventory Database Backup Has Completed Successfully"));
}

int finishInventoryRestore(QString* failedFile)
{
    const RestoreRecovery r = recoverRestoredDataSet(paths::dataFolder(), inventoryRestoreSet());
    if (r.toTell()) {
        platform::prompt().message(restoreJournalNotice(inventoryRestoreSet().journalName, r), MsgButtons::OK,
                                   MsgIcon::Information, programTitle());
        forgetUntold(r.journalKeptAt);
    }
    if (failedFile) *failedFile = r.failedFile;
    return r.error;
}

bool restoreInventory(const ShowFolderChooser& showChooser, const std::function<bool()>& saveLists)
{
    auto& prompt = platform::prompt();
    if (!QFileInfo(paths::backupsFolder()).isDir()) makeFolders(paths::backupsFolder());
    const QString chosen = showChooser({1, QStringLiteral("Restore Inventory Database"),
                                        restoreStartFolder(QStringLiteral("QVInvHops.dat"))});
    if (chosen.isEmpty()) return false;
    rememberBackupPath(chosen);

    QStringList lacked;
    for (const QString& name : inventoryFileNames())
        if (!QFileInfo(QDir(chosen).filePath(name)).isFile()) lacked << name;
    const auto fileLines = [](const QStringList& names) {
        return QStringLiteral("\n\n    ") + names.join(QStringLiteral("\n    "));
    };
    // A folder with none of the files is no backup: the inventory is never emptied by it.
    if (lacked.size() == inventoryFileNames().size()) {
        prompt.message(QStringLiteral("No Inventory Backup Files in this Folder, Be Sure to Double-Click the Desired "
                                      "Folder"),
                       MsgButtons::OK, MsgIcon::Critical, programTitle());
        return false;
    }
    // The restore replaces the inventory: asked first, and No is the default.
    QString question = QStringLiteral("Replace the Current Inventory with the Backup in %1?\n\nYour Current Inventory "
                                      "Files Are Kept Whole in a New Folder \"Set aside by restore\" in %2.")
                           .arg(QDir::toNativeSeparators(chosen), QDir::toNativeSeparators(paths::backupsFolder()));
    if (!lacked.isEmpty())
        question += QStringLiteral("\n\nThe Backup Does Not Hold These, Which Stay As They Are:") + fileLines(lacked);
    if (prompt.message(question, MsgButtons::YesNo, MsgIcon::Exclamation, programTitle(), MsgDefault::Second) !=
        MsgAnswer::Yes)
        return false;

    const auto notChanged = [&](const QString& what) {
        prompt.message(QStringLiteral("The Inventory Database Restore Did Not Complete, No Inventory File Was "
                                      "Changed:\n\n    ") +
                           what,
                       MsgButtons::OK, MsgIcon::Critical, programTitle());
    };
    const auto fileAndCause = [](const QString& file, int err) {
        return QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(file), platformErrorDescription(err));
    };
    // What the lists hold that their files do not yet is written first, so the
    // files kept aside hold it; a list that cannot be written stops the restore.
    if (saveLists && !saveLists()) {
        notChanged(QStringLiteral("Your Latest Changes to the Inventory Could Not Be Saved First"));
        return false;
    }
    // A restore an earlier failure left committed is finished first: its new
    // files must not be taken for this one's.
    const bool wasPending = inventoryRestorePending;
    QString failedFile;
    if (const int err = finishInventoryRestore(&failedFile); err != errNone) {
        notChanged(fileAndCause(failedFile, err));
        return false;
    }

    const DataSetRestore r =
        restoreDataSet(chosen, paths::dataFolder(), paths::backupsFolder(), inventoryRestoreSet());
    QString text;
    if (r.error == errNone)
        text = QStringLiteral("The Inventory Database Restore Has Completed Successfully");
    else if (r.finishedAtNextStart)
        text = QStringLiteral("The Inventory Database Restore Will Be Finished When Quintavelo Starts Again (%1: %2)")
                   .arg(QDir::toNativeSeparators(r.failedFile), platformErrorDescription(r.error));
    else if (r.mayBeOnDisk)
        text = mayBeOnDiskText(QStringLiteral("The Inventory Database Restore"), r.failedFile, r.error,
                               MayBeSettled::AtNextStart);
    if (text.isEmpty()) {
        notChanged(fileAndCause(r.failedFile, r.error));
    } else {
        if (!r.kept.isEmpty())
            text += QStringLiteral("\n\nYour Inventory Files As They Were Before the Restore Are Kept in %1.")
                        .arg(QDir::toNativeSeparators(r.keptFolder));
        if (!lacked.isEmpty())
            text += QStringLiteral("\n\nThese Were Not in the Backup and Stay As They Were:") + fileLines(lacked);
        if (r.settledAtNextStart())
            text += QStringLiteral("\n\n    Restart Quintavelo to Load the Restored Inventory.  Until Then, Changes "
                                   "to the Inventory Are Not Saved.");
        prompt.message(text, MsgButtons::OK, r.error == errNone ? MsgIcon::None : MsgIcon::Critical, programTitle());
    }
    if (r.settledAtNextStart()) {
        // The files are part the backup's and part the inventory's (or may
        // be): the lists are neither, and are not written over them.
        inventoryRestorePending = true;
        return true;
    }
    // The lists take the files at once, so no later save writes the old lists
    // over them; a restore that changed nothing leaves them as they are,
    // unless an earlier one was finished just now.
    if (r.error != errNone && !wasPending) return false;
    reloadInventory();
    return true;
}

} // namespace qv
