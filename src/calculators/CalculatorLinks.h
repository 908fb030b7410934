#pragma once
// What the calculator windows ask of the inventory, which lies above them: the
// shell connects these at start. An entry called while unconnected stops a
// debug build with its name (common/Links.h).
#include "common/Links.h"

namespace qv {

struct CalculatorLinks {
    // The inventory opens in its add-to-recipe mode (its Add To Recipe sends
    // malts to an open malt formulator).
    Link<void()> showInventoryForAdding{"calculatorLinks.showInventoryForAdding"};
};
inline CalculatorLinks calculatorLinks;

} // namespace qv
