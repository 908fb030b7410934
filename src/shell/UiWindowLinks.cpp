/*
 * Fills the tables of function objects through which the kit, the styles, the recipe window, the
 * calculators and the batch log reach windows and the recipe library, and has the report owners
 * register their reports. The links are lambdas that capture nothing: they look up their target
 * when they are called, so connecting opens no window by itself. A link has to be assigned before
 * its caller uses it, and assigning it again only puts an equal function in its place.
 */
#include "shell/UiWindowLinks.h"
#include "batchlog/BatchLogLinks.h"
#include "batchlog/frmBatchLog.h"
#include "batchlog/frmBatchLogList.h"
#include "calculators/CalculatorLinks.h"
#include "calculators/frmAdvMaltFormulator.h"
#include "calculators/frmHopsUtilization.h"
#include "calculators/frmMash.h"
#include "calculators/frmStarter.h"
#include "calculators/frmWaterMgmt.h"
#include "calculators/frmWaterTreatment.h"
#include "common/AppPaths.h"
#include "inventory/Inventory.h"
#include "inventory/frmInvCheck.h"
#include "inventory/frmInventory.h"
#include "inventory/frmShoppingLst.h"
#include "kit/UiForm.h"
#include "kit/UiMenuKeys.h"
#include "kit/UiShowWindow.h"
#include "library/dlgNewRecipe.h"
#include "library/RecipeLibrary.h"
#include "library/frmRecReader.h"
#include "library/frmRecipeList.h"
#include "recipe/RecipeDocument.h"
#include "recipe/RecipeWindowLinks.h"
#include "recipe/frmRecipe.h"
#include "services/ShowHelp.h"
#include "styles/BeerStyles.h"
#include "styles/StyleLinks.h"
#include "styles/frmBeerStyles.h"

namespace qv {

namespace {

void connectKit()
{
    helpKeyOpens = [](int helpContext) { showHelpContext(paths::helpFilePath(), helpContext); };
}

void connectStyles()
{
    styleLinks.setRecipeStyle = [](const QString& styleName, int stylePosition) {
        currentRecipe().chooseListedStyle(styleName, stylePosition);
    };
    styleLinks.styleTableChanged = [] { currentRecipe().styleTableChanged(); };
    // Shown and loaded are two questions: a recipe window that exists but is hidden counts as
    // loaded, not as shown.
    styleLinks.recipeWindowShown = [] {
        const frmRecipe* recipe = findForm<frmRecipe>();
        return recipe && recipe->isVisible();
    };
    styleLinks.recipeWindowLoaded = [] { return findForm<frmRecipe>() != nullptr; };
    styleLinks.newRecipeFromStyle = [](const NewRecipeFromStyle& n) {
        dlgNewRecipe* dlg = dlgNewRecipe::instance();
        // The style and the window to come back to are set before the dialog is shown, as
        // showModeless() gets neither of them.
        dlg->setStyle(n.styleName, n.targetColor, n.stylePosition);
        // The style browser steps aside for it; a Cancel brings it back.
        dlg->setCameFrom(findForm<frmBeerStyles>());
        dlg->showModeless();
    };
}

void connectRecipe()
{
    RecipeWindowLinks& r = recipeWindowLinks;
    // The return type is written out so that the link yields the RecipeLibrarian interface. The
    // pointer leads to the object recipeLibrary() refers to, so the caller must not delete it.
    r.recipeLibrarian = []() -> RecipeLibrarian* { return &recipeLibrary(); };
    r.nextRecipeSlot = [] { return recipeLibrary().findNextRecipeSlot(); };
    r.showRecipeReader = [](QWidget* owner) { frmRecReader::showFor(owner); };

    r.showMash = [](QWidget* owner) { frmMash::showModal(owner); };
    r.showWaterMgmt = [](QWidget* owner, const WaterMgmtInputs& in) { frmWaterMgmt::showModal(owner, in); };
    // The owner goes unused here and for the malt formulator, while the modal windows around them
    // are given it.
    r.showHopsUtilization = [](QWidget*) { showActivated(frmHopsUtilization::instance()); };
    r.showStarter = [](QWidget* owner) { frmStarter::showModal(owner); };
    r.showWaterTreatment = [](QWidget* owner) { frmWaterTreatment::showModal(owner); };
    r.openMaltFormulator = [](QWidget*) { frmAdvMaltFormulator::openForRecipe(); };

    r.addShoppingListItem = [](const ShoppingListLine& line) {
        return frmShoppingLst::instance()->addItem(line.kind, line.name, line.quantity, line.add, line.units,
                                                   line.unitCost);
    };
    r.calcShoppingListTotalCost = [] { frmShoppingLst::instance()->calcTotalCost(); };
    r.showShoppingList = [] { frmShoppingLst::instance()->showWindow(); };
    r.checkInventories = [](QWidget* owner, const std::vector<ShoppingListLine>& lines) {
        // The box lives only for this call, so the lines are all added before showModal(), and it
        // is destroyed when that returns. An empty list still brings up the box.
        frmInvCheck check(owner);
        for (const ShoppingListLine& line : lines)
            check.addItem(line.kind, line.name, line.quantity, line.unitIndex, line.unitCost);
        check.showModal();
    };
    r.showInventoryForAdding = [] { frmInventory::instance()->showForAdding(); };
    r.switchOffInventoryAddToRecipe = [] {
        // Looked up with findForm() and tested, so without an inventory window nothing is switched
        // off.
        if (frmInventory* inv = findForm<frmInventory>()) inv->switchOffAddToRecipe();
    };

    r.showBatchLogs = [](const QString& recipeTitle) { frmBatchLogList::showForRecipe(currentRecipe(), recipeTitle); };
}

void connectBatchLog()
{
    batchLogLinks.refreshRecipeNode = [] { recipeLibrary().refreshOpenRecipeNode(); };
}

void connectCalculators()
{
    calculatorLinks.showInventoryForAdding = [] { frmInventory::instance()->showForAdding(); };
}

} // namespace

// The order of these calls is free, since each fills a table of its own and runs none of the
// links.
void connectWindowLinks()
{
    connectKit();
    connectStyles();
    connectRecipe();
    connectCalculators();
    connectBatchLog();
}

// The windows' registrations are called on the classes, so no window object is needed here.
void registerReports()
{
    registerInventoryReports();
    frmRecipeList::registerReport();
    frmRecipe::registerReport();
    frmHopsUtilization::registerReport();
    BeerStyles::registerReport();
    frmBatchLog::registerWithModule();
    frmBatchLogList::registerReport();
}

} // namespace qv
