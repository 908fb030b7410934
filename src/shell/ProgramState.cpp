#include "shell/ProgramState.h"
#include "services/Global.h"
#include "services/Printing.h"
#include "services/StubTrace.h"
#include "batchlog/BatchLog.h"
#include "recipe/HopsUtilization.h"
#include "common/AppState.h"
#include "inventory/ImportExport.h"
#include "inventory/Inventory.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/RecipeDocument.h"
#include "recipe/Recipes.h"
#include "recipe/StyleCheck.h"
#include "styles/BeerStyles.h"

namespace qv {

void resetProgramState()
{
    appState.reset();
    resetCurrentRecipe();
    defaultSettings = Preferences{};
    initMeasureTables();
    printEngine.reset();
    hopsTable.reset();
    recipeTools.reset();
    resetInventoryForTests();
    inventoryState.reset();
    importState = ImportState{};
    resetBatchLogState();
    BeerStyles::styleState.reset();
    styleTableHooks.reset();
    resetErrorLog();
    resetPendingCalls();
}

} // namespace qv
