#pragma once
// The start's question about a data folder locked on another computer.
#include "shell/InstanceLock.h"

namespace qv {

// Asks whether to take over a lock of another computer (No is the default:
// two programs on one data folder would overwrite each other's saves) and
// takes it over on Yes. True when this program now holds the data root.
bool askToTakeOverLock(InstanceLock& lock);

} // namespace qv
