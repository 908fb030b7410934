#pragma once
#include "platform/Prompt.h"

#include <QString>
#include <vector>

// Opening the program's help. The help file holds one page per window; each
// window's help context id leads to its page through one table.
namespace qv {

// Help context ids of the windows.
enum HelpContext : int {
    hcMain = 1000, hcRecipe = 2000, hcScale = 2020, hcUnitMashData = 2040, hcFilterStyles = 2060,
    hcRecipeList = 2100, hcGenHTML = 2120, hcMash = 2200, hcWaterMgmt = 2220, hcFermentation = 2240,
    hcComments = 2260, hcHopsUtilization = 2300, hcAdvMaltFormulator = 2320, hcStarter = 2340,
    hcWaterTreatment = 2360, hcRecReader = 2380, hcInvCheck = 2400, hcBatchLog = 2500,
    hcBatchLogList = 2520, hcBatchLogCmts = 2540, hcInventory = 3000, hcInvChange = 3100,
    hcInvReport = 3200, hcInventoryCmts = 3300, hcBeerStyles = 4000, hcEditBeerStyle = 4100,
    hcEditCategories = 4200, hcStyleSource = 4300, hcNewRecipe = 4400, hcBeerStyleStats = 4500,
    hcShoppingLst = 5000, hcAddToShopLst = 5100, hcReorderScan = 5200, hcProperties = 6000, hcFind = 6100,
    hcSelectFolder = 6200, hcPreview = 7000,
};

struct HelpTopic {
    int contextId;
    const char* page;   // file name of the page inside the help file
};

// Every context id with its page, in id order.
const std::vector<HelpTopic>& helpTopics();
// The page of a context id; an unknown id gives the contents page.
QString helpPageForContext(int contextId);
// The page the help opens on when no window asks for one.
QString helpContentsPage();

// The Help button of a message box, opening that context's page.
MsgHelp messageHelp(const QString& helpFile, int contextId);

// Open the help window on a window's page, on the index, or on the search.
// Nothing is shown when the help file is missing.
void showHelpContext(const QString& helpFile, int contextId);
void showHelpSearch(const QString& helpFile);
void showHelpIndex(const QString& helpFile);

} // namespace qv
