// The recipe window's commands beside the grid edits: the style and type
// lists, the style tools, the units/mash data, the unit/mash label reactions,
// printing, the Properties dialog, water management, quantity steps, the
// shopping list and the tool windows.
#include "app/Printing.h"
#include "app/StubTrace.h"
#include "app/frmPreview.h"
#include "app/ShowHelp.h"
#include "common/AppPaths.h"
#include "common/CurrentRecipe.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "preferences/frmProperties.h"
#include "recipe/IngredientGrid.h"
#include "recipe/RecipeCommands.h"
#include "recipe/Recipes.h"
#include "recipe/frmRecipe.h"
#include "library/frmComments.h"
#include "library/frmFermentation.h"
#include "library/frmUnitMashData.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

namespace qv {

namespace {

// Stand-ins for procedures of windows still to come (style browser, shopping
// list); each notes its call.
void showStyle(const QString& name) { noteStubCall(QStringLiteral("frmBeerStyles.showStyle(%1)").arg(name)); }

void addShoppingListItem(const ShoppingListLine& line)
{
    noteStubCall(QStringLiteral("frmShoppingLst.addItem(%1, %2, %3, %4, %5, %6)")
                     .arg(line.kind)
                     .arg(line.name, plainNumber(line.quantity), line.add ? QStringLiteral("True") : QStringLiteral("False"),
                          line.units, plainNumber(line.unitCost)));
}

void calcShoppingListTotalCost() { noteStubCall(QStringLiteral("frmShoppingLst.calcTotalCost")); }

} // namespace

void frmRecipe::connectWindowCommands()
{
    connect(cboRecipeType, &QComboBox::currentIndexChanged, this, [this] { cboRecipeType_Click(); });
    connect(cmdDetails, &QPushButton::clicked, this, [this] { cmdDetails_Click(); });
    connect(cmdFilter, &QToolButton::clicked, this, [this] { cmdFilter_Click(); });
    connect(cmdSearch, &QToolButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdChgUnitMash, &QPushButton::clicked, this, [this] { cmdChgUnitMash_Click(); });
    connect(mnuHelpContents, &QAction::triggered, this, [] { showHelpContext(paths::helpFilePath(), hcRecipe); });
    connect(mnuHelpIndex, &QAction::triggered, this, [] { showHelpIndex(paths::helpFilePath()); });
    connect(mnuHelpSearch, &QAction::triggered, this, [] { showHelpSearch(paths::helpFilePath()); });

    const std::pair<QAction*, void (frmRecipe::*)()> commands[] = {
        {mnuFileProperties, &frmRecipe::mnuFileProperties_Click},
        {mnuFileBatchLog, &frmRecipe::mnuFileBatchLog_Click},
        {mnuFileScaleQuantities, &frmRecipe::mnuFileScaleQuantities_Click},
        {mnuInstructMashInfo, &frmRecipe::mnuInstructMashInfo_Click},
        {mnuInstructWaterMgmt, &frmRecipe::mnuInstructWaterMgmt_Click},
        {mnuInstructFermetationPriming, &frmRecipe::mnuInstructFermetationPriming_Click},
        {mnuInstructComments, &frmRecipe::mnuInstructComments_Click},
        {mnuToolsHopsUtilization, &frmRecipe::mnuToolsHopsUtilization_Click},
        {mnuToolsAdvanced, &frmRecipe::mnuToolsAdvanced_Click},
        {mnuToolsStarterKraeusening, &frmRecipe::mnuToolsStarterKraeusening_Click},
        {mnuToolsWaterTreatment, &frmRecipe::mnuToolsWaterTreatment_Click},
        {mnuToolsRecipeReader, &frmRecipe::mnuToolsRecipeReader_Click},
        {mnuToolsGenerateLabel, &frmRecipe::mnuToolsGenerateLabel_Click},
        {mnuToolsTessarolind, &frmRecipe::mnuToolsTessarolind_Click},
        {mnuFileSaveAs, &frmRecipe::mnuFileSaveAs_Click},
        {mnuFilePageSetup, &frmRecipe::mnuFilePageSetup_Click},
        {mnuShopListCheckInventories, &frmRecipe::mnuShopListCheckInventories_Click},
        {mnuShopListAddRecipe, &frmRecipe::mnuShopListAddRecipe_Click},
        {mnuShopListDisplayList, &frmRecipe::mnuShopListDisplayList_Click},
        {mnuViewBeerStyles, &frmRecipe::mnuViewBeerStyles_Click},
        {mnuQtyNextWhole, &frmRecipe::mnuQtyNextWhole_Click},
        {mnuQtyNextHalf, &frmRecipe::mnuQtyNextHalf_Click},
        {mnuQtyNextQtr, &frmRecipe::mnuQtyNextQtr_Click},
        {mnuQtyNextTenth, &frmRecipe::mnuQtyNextTenth_Click},
        {mnuQtyPrevWhole, &frmRecipe::mnuQtyPrevWhole_Click},
        {mnuQtyPrevHalf, &frmRecipe::mnuQtyPrevHalf_Click},
        {mnuQtyPrevQtr, &frmRecipe::mnuQtyPrevQtr_Click},
        {mnuQtyPrevTenth, &frmRecipe::mnuQtyPrevTenth_Click},
    };
    for (const auto& [action, handler] : commands)
        connect(action, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
    for (int i = 0; i < 2; ++i)
        connect(mnuFilePrint[static_cast<size_t>(i)], &QAction::triggered, this, [this, i] { mnuFilePrint_Click(i); });
}

// ---------------------------------------------------------------------------
// Style and type

void frmRecipe::cboBeerStyle_Click()
{
    if (isUpdating) return;
    // The two entries without a style stand first.
    if (cboBeerStyle->currentIndex() <= 1) {
        gRecipe.styleName = fixedField(QString(), 60);
        gCurrentStyle = -1;
    } else {
        gRecipe.styleName = fixedField(cboBeerStyle->currentText(), 60);
        gCurrentStyle = static_cast<int16_t>(cboBeerStyle->currentData().toInt());
    }
    recChanged();
    compareWithStyle();
}

// The type is read from the list when the recipe is saved.
void frmRecipe::cboRecipeType_Click() { recChanged(); }

void frmRecipe::cmdDetails_Click()
{
    openPendingWindow(QStringLiteral("frmBeerStyles"));
    showStyle(cboBeerStyle->currentText());
}

void frmRecipe::cmdFilter_Click()
{
    const QString shown = cboBeerStyle->currentText();
    openPendingWindow(QStringLiteral("dlgFilterBeerStyles"));
    // Only what the list offers changes; the recipe keeps its style even when
    // the filter no longer lists it (the list then shows "<Not Specified>").
    isUpdating = true;
    LoadBeerStyles();
    const int i = cboBeerStyle->findText(shown);
    if (i >= 0) cboBeerStyle->setCurrentIndex(i);
    isUpdating = false;
}

void frmRecipe::cmdSearch_Click() { openPendingWindow(QStringLiteral("frmStyleMatch")); }

// ---------------------------------------------------------------------------
// Units and mash data

void frmRecipe::cmdChgUnitMash_Click()
{
    // The dialog edits gRecipe and sets the flag when the user confirms.
    const RecipeRecord before = gRecipe;
    unitMashChanged = false;
    frmUnitMashData::showModal(this);
    if (!unitMashChanged) return;
    // A new caption marks the recipe changed through its label; a value that
    // shows as before once rounded (a boil time of 9.6 after 10) must too.
    const RecipeRecord& r = gRecipe;
    if (r.recipeUnitType != before.recipeUnitType || r.recipeVolumeUnits != before.recipeVolumeUnits ||
        r.mashType != before.mashType || r.mashEfficiency != before.mashEfficiency || r.boilTime != before.boilTime)
        recChanged();

    // An index outside its list shows an empty label rather than failing.
    setResultCaption(lblRecipeUnitType, measureSystems.value(gRecipe.recipeUnitType));
    for (QLabel* l : lblRecipeVolumeUnits) setResultCaption(l, volumeUnits.value(gRecipe.recipeVolumeUnits));
    setResultCaption(lblMashType, mashTypes.value(gRecipe.mashType));
    setResultCaption(lblMashEfficiency,
                     gRecipe.mashType != 0 ? formatNumber(gRecipe.mashEfficiency, u"0") : QStringLiteral("N/A"));
    setResultCaption(lblBoilTime, formatNumber(gRecipe.boilTime, u"0"));
    enableMashCommands(gRecipe.mashType != 0);
    computeRecipeColor();
    computeRecipeBitterness();
}

void frmRecipe::enableMashCommands(bool enable)
{
    mnuInstructMashInfo->setEnabled(enable);
    mnuInstructWaterMgmt->setEnabled(enable);
    for (const char* key : {"Mash", "WaterMgmt"})
        if (QAction* a = toolButtons.value(QString::fromLatin1(key))) a->setEnabled(enable);
}

void frmRecipe::lblRecipeUnitType_Change() { recChanged(); }

void frmRecipe::lblRecipeVolumeUnits_Change(int) { recChanged(); }

void frmRecipe::lblMashType_Change() { recChanged(); }

void frmRecipe::lblMashEfficiency_Change() { recChanged(); }

void frmRecipe::lblBoilTime_Change() { recChanged(); }

// ---------------------------------------------------------------------------
// Printing and Properties

void frmRecipe::mnuFilePrint_Click(int index)
{
    frmPreview* preview = frmPreview::instance();
    if (index == 0) {
        preview->show();
        preview->raise();
        preview->activateWindow();
    }
    preview->printReport(reportRecipe, static_cast<int16_t>(index));
}

void frmRecipe::mnuFileProperties_Click() { frmProperties::showModal(this, pgRecipeDefaults); }

// ---------------------------------------------------------------------------
// Water management

WaterMgmtInputs frmRecipe::waterMgmtInputs() const
{
    int16_t longestBoil = 0;
    const double hopMass = getHopWeight(grid_, longestBoil);
    return qv::waterMgmtInputs(gRecipe, defaultSettings, getMashGrainWeight(grid_), hopMass,
                               txtInitalBoilVolume->text(), txtFermentVolume->text());
}

void frmRecipe::mnuInstructWaterMgmt_Click()
{
    applyWaterDefaults(gRecipe, defaultSettings);
    // The window, once built, opens with waterMgmtInputs().
    openPendingWindow(QStringLiteral("frmWaterMgmt"));
}

// ---------------------------------------------------------------------------
// Quantity steps

void frmRecipe::stepQuantity(int stepsPerUnit, bool up)
{
    if (currentItemType < 0) return;
    // An empty or garbled box has no quantity to step from.
    const std::optional<double> q = parseStrict(txtQty->text());
    if (!q || !std::isfinite(*q)) return;
    const std::optional<double> stepped = up ? nextQuantityStep(*q, stepsPerUnit)
                                             : previousQuantityStep(*q, stepsPerUnit);
    // The box's change handling writes the row, recomputes and marks the change.
    if (stepped) txtQty->setText(plainNumber(*stepped));
}

void frmRecipe::mnuQtyNextWhole_Click() { stepQuantity(stepWhole, true); }

void frmRecipe::mnuQtyNextHalf_Click() { stepQuantity(stepHalf, true); }

void frmRecipe::mnuQtyNextQtr_Click() { stepQuantity(stepQuarter, true); }

void frmRecipe::mnuQtyNextTenth_Click() { stepQuantity(stepTenth, true); }

void frmRecipe::mnuQtyPrevWhole_Click() { stepQuantity(stepWhole, false); }

void frmRecipe::mnuQtyPrevHalf_Click() { stepQuantity(stepHalf, false); }

void frmRecipe::mnuQtyPrevQtr_Click() { stepQuantity(stepQuarter, false); }

void frmRecipe::mnuQtyPrevTenth_Click() { stepQuantity(stepTenth, false); }

// ---------------------------------------------------------------------------
// Shopping list

void frmRecipe::mnuShopListAddRecipe_Click()
{
    // Adding twice doubles the quantities: the list adds to a line of the same name.
    for (const ShoppingListLine& line : shoppingListLines(grid_)) addShoppingListItem(line);
    calcShoppingListTotalCost();
}

// ---------------------------------------------------------------------------
// Tool windows

void frmRecipe::mnuFileBatchLog_Click() { openPendingWindow(QStringLiteral("frmBatchLogList")); }

void frmRecipe::mnuInstructMashInfo_Click() { openPendingWindow(QStringLiteral("frmMash")); }

void frmRecipe::mnuInstructFermetationPriming_Click()
{
    // Modeless and not owned: it stays open beside the recipe.
    frmFermentation* w = frmFermentation::instance();
    w->show();
    w->raise();
    w->activateWindow();
}

void frmRecipe::mnuInstructComments_Click()
{
    frmComments* w = frmComments::instance();
    w->show();
    w->raise();
    w->activateWindow();
}

void frmRecipe::mnuToolsHopsUtilization_Click() { openPendingWindow(QStringLiteral("frmHopsUtilization")); }

void frmRecipe::mnuToolsStarterKraeusening_Click() { openPendingWindow(QStringLiteral("frmStarter")); }

void frmRecipe::mnuToolsWaterTreatment_Click() { openPendingWindow(QStringLiteral("frmWaterTreatment")); }

void frmRecipe::mnuToolsRecipeReader_Click() { openPendingWindow(QStringLiteral("frmRecReader")); }

void frmRecipe::mnuShopListDisplayList_Click() { openPendingWindow(QStringLiteral("frmShoppingLst")); }

void frmRecipe::mnuViewInventoryLists_Click() { openPendingWindow(QStringLiteral("frmInventory")); }

void frmRecipe::mnuViewBeerStyles_Click() { openPendingWindow(QStringLiteral("frmBeerStyles")); }

} // namespace qv
