#pragma once
// The start-up benchmark's watch, built into the programs it starts (never into
// the shipped program). When QV_START_TIMING names a file, the first main
// window to appear notes the moment it was mapped and the moment its first
// paint was done (steady clock, nanoseconds, the clock a parent process reads
// too), writes both and the process's peak memory so far to that file, and
// closes the way a user would. Without the variable nothing is installed.
#include <functional>

class QWidget;

namespace qv::startTiming {

// Reads QV_START_TIMING once and installs the watch on the application when it
// is set. onShown, when given, is called with each other top-level window as it
// shows (the program clicks its splash away with it). Returns whether it was set.
bool installFromEnvironment(std::function<void(QWidget*)> onShown = {});

} // namespace qv::startTiming
