#pragma once
// Backup and restore of the five inventory files to and from a chosen folder,
// sharing the remembered backup folder with the full backup.
#include "services/DatabaseBackup.h"

namespace qv {

// The five files in the order both commands copy them.
const QStringList& inventoryFileNames();

void backupInventory(const ShowFolderChooser& showChooser);
// Copies the files back and reloads the five lists from them.
void restoreInventory(const ShowFolderChooser& showChooser);

} // namespace qv
