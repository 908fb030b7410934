#pragma once

namespace qv {

// Connects what the lower folders ask of the higher ones (the kit's F1 key,
// the style windows, the recipe window, the calculators, the batch log) to
// the windows and the recipe library that answer. The program does it at
// start; doing it again changes nothing.
void connectWindowLinks();

// Registers every report with the print engine (services/Printing.h) through
// the window that owns it. The program does it at start; doing it again
// changes nothing.
void registerReports();

} // namespace qv
