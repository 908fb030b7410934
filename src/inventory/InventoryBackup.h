#pragma once
// The files of the inventory's own backup and restore.
#include "services/DatabaseBackup.h"

#include <QStringList>

namespace qv {

// The five files in the order both commands copy them.
const QStringList& inventoryFileNames();

// The inventory's restore: the five files and their journal
// (kInventoryRestoreJournalFileName). A backup holding some of them replaces
// those; the others stay as they are.
const RestoreSet& inventoryRestoreSet();

} // namespace qv
