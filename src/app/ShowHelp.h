#pragma once
#include <QString>

// Opening the program's help file. When the file is there it opens in the
// desktop's viewer for that kind of file; when it is missing nothing is shown.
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
    hcShoppingLst = 5000, hcAddToShopLst = 5100, hcProperties = 6000, hcFind = 6100,
    hcSelectFolder = 6200, hcPreview = 7000,
};

void showHelpContext(const QString& helpFile, int contextId);
void showHelpSearch(const QString& helpFile);
void showHelpIndex(const QString& helpFile);

} // namespace qv
