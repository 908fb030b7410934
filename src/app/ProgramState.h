#pragma once
// The program's mutable state lives in one struct per subsystem, each with its
// own reset(); the names other parts read stay as references into them:
//   AppState           appState       (common/AppState.h): appClosing, dataRestored, ...
//   CurrentRecipeState currentRecipe  (common/CurrentRecipe.h): gRecipe, gRecipeChanged, ...
//   Preferences        defaultSettings (preferences/Preferences.h) and the unit tables (Measures.h)
//   PrintEngineState   printEngine    (app/Printing.h): printScale, newPageStarted, printJob, ...
//   HopsTableState     hopsTable      (calculators/HopsUtilization.h): hopsUtilTable, ...
//   RecipeToolsState   recipeTools    (recipe/Recipes.h): styleFilterText, ...
//   StyleTableHooks    styleTableHooks (recipe/StyleCheck.h): styleRangesSource, styleNamesSource
//   the inventory lists and the shopping list (inventory/Inventory.h, resetInventoryForTests)
//   the error log's start and the stand-ins' noted calls (app/Global.h, app/StubTrace.h)
// Windows keep their own state and are unloaded on their own.

namespace qv {

// Every subsystem's state back to what the program holds before its start-up:
// no preferences loaded, no current recipe, the unit tables filled.
void resetProgramState();

} // namespace qv
