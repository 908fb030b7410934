#pragma once
// What the batch log asks of the recipe library, which lies above it: the
// shell connects it at start. An entry called while unconnected stops a debug
// build with its name (common/Links.h).
#include "common/Links.h"

namespace qv {

struct BatchLogLinks {
    // After a log's first save the recipe list's entry of the open recipe
    // shows the new count.
    Link<void()> refreshRecipeNode{"batchLogLinks.refreshRecipeNode"};
};
inline BatchLogLinks batchLogLinks;

} // namespace qv
