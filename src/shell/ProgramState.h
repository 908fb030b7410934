#pragma once
// The program's mutable state lives in one struct per subsystem, each with its
// own reset(); the names other parts read stay as references into them:
//   AppState           appState       (common/AppState.h): appClosing, dataRestored, ...
//   RecipeDocument     currentRecipe() (recipe/RecipeDocument.h): the current recipe, made afresh
//   Preferences        defaultSettings (preferences/Preferences.h) and the unit tables (Measures.h)
//   PrintEngineState   printEngine    (services/Printing.h): printScale, newPageStarted, printJob, ...
//   HopsTableState     hopsTable      (calculators/HopsUtilization.h): hopsUtilTable, ...
//   RecipeToolsState   recipeTools    (recipe/Recipes.h): styleFilterText, ...
//   StyleTableHooks    styleTableHooks (recipe/StyleCheck.h): styleRangesSource, styleNamesSource
//   StyleState         BeerStyles::styleState (styles/BeerStyles.h): db, Styles, EditStyleIndex, ...
//   InventoryState     inventoryState (inventory/Inventory.h): invPrintCategories, dataChanged, ...
//   ImportState        importState    (inventory/ImportExport.h): the import counters
//   the inventory lists and the shopping list (inventory/Inventory.h, resetInventoryForTests)
//   BatchLogState      batchLogState  (batchlog/BatchLog.h): gBatchLogChanged, gBatchLogRecNo, ...,
//                      with the open log's owner and the batch list (resetBatchLogState)
// Tables filled once at start-up from constants (the inventory's column and field
// tables, the style field names) are not state and stay as they are.
//   the error log's start and the stand-ins' noted calls (services/Global.h, services/StubTrace.h)
// Windows keep their own state and are unloaded on their own.

namespace qv {

// Every subsystem's state back to what the program holds before its start-up:
// no preferences loaded, a fresh current recipe, the unit tables filled.
void resetProgramState();

} // namespace qv
