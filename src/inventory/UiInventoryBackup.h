#pragma once
// Backup and restore of the five inventory files to and from a chosen folder,
// sharing the remembered backup folder with the full backup.
#include "inventory/InventoryBackup.h"
#include "services/DatabaseBackup.h"

#include <functional>

namespace qv {

void backupInventory(const ShowFolderChooser& showChooser);
// Restore Inventory: after the folder and a question (No is the default),
// `saveLists` writes what the lists hold (false: a list could not be written,
// and nothing is restored); then the backup's files replace those of the
// inventory as one transaction (restoreDataSet with inventoryRestoreSet), the
// inventory as it was kept whole under Backups, and the five lists are read
// again from the files. True when the lists now stand for the files (read
// again, or held back from writing until the next start finishes the restore);
// false when nothing changed.
bool restoreInventory(const ShowFolderChooser& showChooser, const std::function<bool()>& saveLists = {});
// Finishes, as a start would, an inventory restore that its journal committed
// but whose files could not all be put in place; a journal it does not act on
// is told. 0, or the error with the file in *failedFile.
int finishInventoryRestore(QString* failedFile = nullptr);

} // namespace qv
