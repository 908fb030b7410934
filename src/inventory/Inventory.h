#pragma once

namespace qv {

// Fills the inventory's category names and report columns and loads the
// inventory window hidden, which reads the five inventory files. Returns 0, or
// the error number of a failure for the start-up to report.
int initInventoryTables();

} // namespace qv
