#pragma once
// Backup and restore of the five inventory files to and from a chosen folder,
// sharing the remembered backup folder with the full backup.
#include "inventory/InventoryBackup.h"
#include "services/DatabaseBackup.h"

namespace qv {

void backupInventory(const ShowFolderChooser& showChooser);
// Copies the files back and reloads the five lists from them. False when no
// folder was chosen: then nothing was copied or reloaded.
bool restoreInventory(const ShowFolderChooser& showChooser);

} // namespace qv
