#pragma once
// The files of the inventory's own backup and restore.
#include <QStringList>

namespace qv {

// The five files in the order both commands copy them.
const QStringList& inventoryFileNames();

} // namespace qv
