#include "common/StateReset.h"

#include <vector>

namespace qv {

namespace {
// Filled while the program's statics are made, so it must exist before any of them.
std::vector<void (*)()>& resets()
{
    static std::vector<void (*)()> list;
    return list;
}
} // namespace

StateReset::StateReset(void (*reset)()) { resets().push_back(reset); }

void resetAllState()
{
    for (void (*reset)() : resets()) reset();
}

} // namespace qv
