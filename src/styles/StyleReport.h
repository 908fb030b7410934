#pragma once
// The printed beer-style report (report 5): the browser list in its shown
// order, grouped under the category texts, the five ranges in columns.
#include "services/DrawTarget.h"

namespace qv {

struct StyleDatabase;

// Draws the report of the program's style database.
void printBeerStyles(DrawTarget& target, double zoom);
// The same for any database (tests).
void printBeerStyles(DrawTarget& target, double zoom, const StyleDatabase& d);

// The counts of the statistics dialog.
struct StyleStatistics {
    int categories = 0, custom = 0, aob = 0, bjcp = 0, total = 0;
};
StyleStatistics styleStatistics(const StyleDatabase& d);

} // namespace qv
