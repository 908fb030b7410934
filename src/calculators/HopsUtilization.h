#pragma once

namespace qv {

// Fills the program-wide hop-utilization table from settings section
// "Hops Utilization". Returns 0, or the error number of a failure for the
// start-up to report.
int LoadHopsUtilization();

} // namespace qv
