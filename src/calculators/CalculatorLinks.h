#pragma once
// What the calculator windows ask of the inventory, which lies above them: the
// shell connects these at start. An entry left unconnected does nothing.
#include <functional>

namespace qv {

struct CalculatorLinks {
    // The inventory opens in its add-to-recipe mode (its Add To Recipe sends
    // malts to an open malt formulator).
    std::function<void()> showInventoryForAdding = [] {};
};
inline CalculatorLinks calculatorLinks;

} // namespace qv
