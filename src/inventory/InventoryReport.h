#pragma once
// The inventory report (report 1): drawn through the print engine, and
// written as comma-separated text.
#include "services/DrawTarget.h"

#include <QString>

namespace qv {

void printInventory(DrawTarget& target, double& scale);
// Writes the report's comma-separated form; 0 or the error that stopped it.
int printInventoryToFile(const QString& fileName);
// The lines of that form.
QStringList inventoryReportLines();

} // namespace qv
