#pragma once
// For measuring start-up only (the start-up benchmark sets QV_START_TIMING to
// a file path; nothing else does). When it is set, the first main window to
// appear notes the moment it was mapped and the moment its first paint was
// done (steady clock, nanoseconds, the clock a parent process reads too),
// writes both to that file and closes the way a user would. Without the
// variable nothing is installed.
#include <functional>

class QWidget;

namespace qv::startTiming {

// Reads QV_START_TIMING once and installs the watch on the application when it
// is set. onShown, when given, is called with each other top-level window as it
// shows (the program clicks its splash away with it). Returns whether it was set.
bool installFromEnvironment(std::function<void(QWidget*)> onShown = {});

} // namespace qv::startTiming
