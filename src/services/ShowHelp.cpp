/*
 * Maps window context ids to help pages and opens the help viewer on them. The lookup runs through
 * one table, and an id that is not in it falls back to the contents page. The functions that open
 * the viewer first check that the help file exists, and otherwise return without telling the
 * caller.
 */
#include "services/ShowHelp.h"
#include "services/Global.h"
#include "platform/Platform.h"

namespace qv {

const std::vector<HelpTopic>& helpTopics()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // A new window needs a row here as well as its id in the enum, or its help opens on the
    // contents page.
    static const std::vector<HelpTopic> topics = {
        {hcMain, "main-window.html"},
        {hcRecipe, "recipe-window.html"},
        {hcScale, "scale-recipe.html"},
        {hcUnitMashData, "unit-mash-data.html"},
        {hcFilterStyles, "style-filter-and-match.html"},
        {hcRecipeList, "recipe-list.html"},
        {hcGenHTML, "recipe-web-page.html"},
        {hcMash, "mash-schedule.html"},
        {hcWaterMgmt, "water-volumes.html"},
        {hcFermentation, "fermentation.html"},
        {hcComments, "comments.html"},
        {hcHopsUtilization, "hop-utilization.html"},
        {hcAdvMaltFormulator, "malt-formulator.html"},
        {hcStarter, "starter.html"},
        {hcWaterTreatment, "water-treatment.html"},
        {hcRecReader, "recipe-reader.html"},
        {hcInvCheck, "check-inventory.html"},
        {hcBatchLog, "batch-log.html"},
        {hcBatchLogList, "batch-log-list.html"},
        {hcBatchLogCmts, "batch-log-comments.html"},
        {hcInventory, "inventory.html"},
        {hcInvChange, "inventory-change.html"},
        {hcInvReport, "inventory-report.html"},
        {hcInventoryCmts, "inventory-comments.html"},
        {hcBeerStyles, "beer-styles.html"},
        {hcEditBeerStyle, "edit-beer-style.html"},
        {hcEditCategories, "edit-categories.html"},
        {hcStyleSource, "style-sources.html"},
        {hcNewRecipe, "new-recipe.html"},
        {hcBeerStyleStats, "style-statistics.html"},
        {hcShoppingLst, "shopping-list.html"},
        {hcAddToShopLst, "add-to-shopping-list.html"},
        {hcReorderScan, "reorder-scan.html"},
        {hcProperties, "preferences.html"},
        {hcFind, "find.html"},
        {hcSelectFolder, "select-folder.html"},
        {hcPreview, "print-preview.html"},
    };
    return topics;
}

QString helpContentsPage() { return QStringLiteral("index.html"); }

QString helpPageForContext(int contextId)
{
    // A linear scan for an exact match: 2020 gives "scale-recipe.html", while 2021 has no row and
    // gives "index.html".
    for (const HelpTopic& t : helpTopics())
        if (t.contextId == contextId) return QString::fromLatin1(t.page);
    return helpContentsPage();
}

// Only pairs the file with the page; unlike the functions below, it does not check that the file
// exists.
MsgHelp messageHelp(const QString& helpFile, int contextId) { return MsgHelp{helpFile, helpPageForContext(contextId)}; }

void showHelpContext(const QString& helpFile, int contextId)
{
    // The file is looked for at each call, so one that appears while the program runs is picked
    // up.
    if (fileExists(helpFile)) platform::helpViewer().showPage(helpFile, helpPageForContext(contextId));
}

void showHelpSearch(const QString& helpFile)
{
    if (fileExists(helpFile)) platform::helpViewer().showSearch(helpFile);
}

void showHelpIndex(const QString& helpFile)
{
    if (fileExists(helpFile)) platform::helpViewer().showIndex(helpFile);
}

} // namespace qv
