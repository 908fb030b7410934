#pragma once
// The program's mutable state lives in one struct per subsystem, each with its
// own reset(); the names other parts read stay as references into them (for
// example appState in common/AppState.h, currentRecipe() in
// recipe/RecipeDocument.h, batchLog() in batchlog/BatchLogDocument.h). Each
// subsystem registers its resets beside its state (common/StateReset.h).
// Tables filled once at start-up from constants (the inventory's column and
// field tables, the style field names) are not state and stay as they are.
// Windows keep their own state and are unloaded on their own.

namespace qv {

// Every subsystem's state back to what the program holds before its start-up:
// no preferences loaded, a fresh current recipe, the unit tables filled.
void resetProgramState();

} // namespace qv
