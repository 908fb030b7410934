/*
 * Passes the program-wide reset on to the shared registry, naming no subsystem itself.
 */
#include "shell/ProgramState.h"
#include "common/StateReset.h"

namespace qv {

void resetProgramState() { resetAllState(); }

} // namespace qv
