#include "inventory/UiInventoryBackup.h"
#include "services/UiBackupCopy.h"
#include "common/AppPaths.h"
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
    if (!QFileInfo(base).isDir()) QDir().mkpath(base);
    const QString dated = QDir(base).filePath(platform::clock().now().date().toString(QStringLiteral("yyyy-MM-dd")));
    if (!QFileInfo(dated).isDir()) QDir().mkpath(dated);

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

bool restoreInventory(const ShowFolderChooser& showChooser)
{
    auto& prompt = platform::prompt();
    if (!QFileInfo(paths::backupsFolder()).isDir()) QDir().mkpath(paths::backupsFolder());
    const QString chosen = showChooser({1, QStringLiteral("Restore Inventory Database"),
                                        restoreStartFolder(QStringLiteral("QVInvHops.dat"))});
    if (chosen.isEmpty()) return false;
    rememberBackupPath(chosen);
    const FileSetCopy copy = copyFileSet(inventoryFileNames(), chosen, paths::dataFolder());
    // The lists take the restored files at once, so no later save writes the
    // old lists over them.
    reloadInventory();
    if (copy.failed.isEmpty())
        prompt.message(QStringLiteral("The Inventory Database Restore Has Completed Successfully"));
    else
        prompt.message(QStringLiteral("The Inventory Database Restore Did Not Complete.  These Files Could Not Be Copied:\n\n") +
                           failureLines(copy.failed),
                       MsgButtons::OK, MsgIcon::Critical);
    return true;
}

} // namespace qv
