// The recipe window's commands beside the grid edits: the style and type
// lists, the style tools, the units/mash data, the unit/mash label reactions,
// printing, the Properties dialog, water management, quantity steps, the
// shopping list and the tool windows.
#include "kit/UiShowWindow.h"
#include "services/Global.h"
#include "services/Printing.h"
#include "services/frmPreview.h"
#include "services/ShowHelp.h"
#include "common/AppPaths.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "preferences/frmProperties.h"
#include "recipe/IngredientGrid.h"
#include "recipe/RecipeCommands.h"
#include "recipe/RecipeDocument.h"
#include "recipe/Recipes.h"
#include "recipe/RecipeWindowLinks.h"
#include "recipe/frmRecipe.h"
#include "recipe/dlgFilterBeerStyles.h"
#include "recipe/frmComments.h"
#include "recipe/frmFermentation.h"
#include "recipe/frmUnitMashData.h"
#include "styles/frmBeerStyles.h"
#include "styles/frmStyleMatch.h"
#include "kit/UiMenuKeys.h"
#include "kit/UiNumericBox.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

namespace qv {

// Each lambda has the window as its context object, so Qt drops the connection when the window is
// destroyed and no handler runs on a dead form. The widgets and actions must exist before this
// runs, because the connections and the table below take their pointers as they are at this
// moment.
void frmRecipe::connectWindowCommands()
{
    // This signal also fires when code changes the selection, not just when the user does, so
    // cboRecipeType_Click has to test isUpdating itself.
    connect(cboRecipeType, &QComboBox::currentIndexChanged, this, [this] { cboRecipeType_Click(); });
    connect(cmdDetails, &QPushButton::clicked, this, [this] { cmdDetails_Click(); });
    connect(cmdFilter, &QToolButton::clicked, this, [this] { cmdFilter_Click(); });
    connect(cmdSearch, &QToolButton::clicked, this, [this] { cmdSearch_Click(); });
    connect(cmdChgUnitMash, &QPushButton::clicked, this, [this] { cmdChgUnitMash_Click(); });
    // The help path is asked for on each trigger, not once when the connection is made.
    connect(mnuHelpContents, &QAction::triggered, this, [] { showHelpContext(paths::helpFilePath(), hcRecipe); });
    connect(mnuHelpIndex, &QAction::triggered, this, [] { showHelpIndex(paths::helpFilePath()); });
    connect(mnuHelpSearch, &QAction::triggered, this, [] { showHelpSearch(paths::helpFilePath()); });

    // Pairs an action with the member function it runs, so one loop can connect the whole table
    // and a further command of this kind needs just another row. Handlers listed here must take no
    // arguments and return nothing; printing needs an index and is connected separately below.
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
        {mnuShopListAddRecipe, &frmRecipe::mnuShopListAddRecipe_Click},
        {mnuShopListCheckInventories, &frmRecipe::mnuShopListCheckInventories_Click},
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
    // The array is gone once this method returns, so the lambda keeps its own copy of the member
    // pointer. The form "handler = handler" is needed because C++17 does not let a lambda capture
    // a structured binding directly.
    for (const auto& [action, handler] : commands)
        connectCommand(action, this, [this, handler = handler] { (this->*handler)(); });
    // The loop index is captured by value and tells mnuFilePrint_Click which of the two print
    // entries was chosen.
    for (int i = 0; i < 2; ++i)
        connectCommand(mnuFilePrint[static_cast<size_t>(i)], this, [this, i] { mnuFilePrint_Click(i); });
}

// ---------------------------------------------------------------------------
// Style and type

void frmRecipe::cboBeerStyle_Click()
{
    // A selection changed while isUpdating is set does not go back to the document as if the user
    // had chosen it.
    if (isUpdating) return;
    // The two entries without a style stand first.
    const int at = cboBeerStyle->currentIndex();
    // A combo box without a selection reports -1, which must not reach the cast to StyleEntry.
    if (at < 0) return;
    // Positions 0 and 1 are cast straight to StyleEntry, so the first two list entries and the
    // values of that enum must keep the same order. From position 2 on the entry is a real style:
    // choosing position 5 passes StyleEntry::Listed with the entry's text and the number kept as
    // its item data.
    if (at <= 1)
        doc_.chooseStyle(static_cast<StyleEntry>(at));
    else
        doc_.chooseStyle(StyleEntry::Listed, cboBeerStyle->currentText(), cboBeerStyle->currentData().toInt());
}

// The list position itself becomes the recipe type, so reordering the entries would change what
// the number means.
void frmRecipe::cboRecipeType_Click()
{
    if (isUpdating) return;
    doc_.setRecipeType(static_cast<int16_t>(cboRecipeType->currentIndex()));
}

// The style is handed over by its displayed text, not by the number in the item data, so the
// browser has to find it by name.
void frmRecipe::cmdDetails_Click()
{
    frmBeerStyles* browser = frmBeerStyles::instance();
    browser->show();
    browser->raise();
    browser->showStyle(cboBeerStyle->currentText());
}

void frmRecipe::cmdFilter_Click()
{
    {
        // The inner block destroys the dialog before the document is told about the filter. The
        // result of exec() is not looked at, so the style list is refreshed after a cancelled
        // dialog too.
        dlgFilterBeerStyles dialog(this);
        dialog.exec();
    }
    // Only what the list offers changes; the recipe keeps its style even when
    // the filter no longer lists it (the list then shows "<Not Specified>").
    doc_.styleFilterChanged();
}

void frmRecipe::cmdSearch_Click()
{
    // An open match window only comes forward; it is not computed again.
    if (frmStyleMatch* open = findForm<frmStyleMatch>()) {
        // activateWindow() is needed beside raise(): raising only changes the stacking order,
        // while activating asks for the keyboard focus.
        open->raise();
        open->activateWindow();
        return;
    }
    // The match gets the results and the style text as they stand at this click. It is created on
    // the heap because show() returns at once and the window has to outlive this method.
    auto* match = new frmStyleMatch(doc_.resultValues(), cboBeerStyle->currentText(), this);
    match->show();
}

// Returns what the list shows, not what the recipe holds; the two differ when the filter leaves
// out the recipe's style.
QString frmRecipe::beerStyleText() const { return cboBeerStyle->currentText(); }

// ---------------------------------------------------------------------------
// Units and mash data

void frmRecipe::cmdChgUnitMash_Click()
{
    // The dialog changes the recipe; the labels and the results follow it.
    frmUnitMashData::showModal(this);
}

// Keeps the menu entries and their toolbar buttons in the same state. clearForReader passes false
// here when it sets the recipe's mash type to 0.
void frmRecipe::enableMashCommands(bool enable)
{
    mnuInstructMashInfo->setEnabled(enable);
    mnuInstructWaterMgmt->setEnabled(enable);
    // value() gives a null pointer for a key that is not there, so a toolbar without one of these
    // buttons is simply skipped.
    for (const char* key : {"Mash", "WaterMgmt"})
        if (QAction* a = toolButtons.value(QString::fromLatin1(key))) a->setEnabled(enable);
}

// ---------------------------------------------------------------------------
// Printing and Properties

void frmRecipe::mnuFilePrint_Click(int index)
{
    frmPreview* preview = frmPreview::instance();
    // Index 0 brings the preview window forward before the report is produced. Index 1 sends the
    // report through the same preview object without showing it here, and printReport learns from
    // the index which case it has.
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

void frmRecipe::mnuInstructWaterMgmt_Click()
{
    // The defaults must go into the document first, because the inputs for the window are read
    // from it in the next statement. In the reverse order the window would open with the values
    // from before.
    doc_.applyWaterDefaults();
    recipeWindowLinks.showWaterMgmt(this, doc_.waterMgmtInputs());
}

// ---------------------------------------------------------------------------
// Quantity steps

void frmRecipe::stepQuantity(int stepsPerUnit, bool up)
{
    // A negative currentItemType means there is no current ingredient to step, so the box is not
    // even read.
    if (currentItemType < 0) return;
    // An empty or garbled box has no quantity to step from.
    const std::optional<double> q = parseStrict(txtQty->text());
    // The finite test keeps an infinity or a NaN from reaching the step helpers, where no next
    // step could be worked out.
    if (!q || !std::isfinite(*q)) return;
    // Either helper may return nothing, and then the box keeps its text and no change is
    // triggered.
    const std::optional<double> stepped = up ? nextQuantityStep(*q, stepsPerUnit)
                                             : previousQuantityStep(*q, stepsPerUnit);
    // The box's change handling writes the row, recomputes and marks the change.
    if (stepped) txtQty->setText(plainNumber(*stepped));
}

// The eight quantity commands differ only in step size and direction. The checks are all in
// stepQuantity, so a rule for stepping belongs there and not in the single handlers.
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
    const std::vector<ShoppingListLine> lines = shoppingListLines(grid_);
    // A line in a unit its entry does not convert into leaves the entry as it is.
    QStringList notConverted;
    // An empty return means the line was taken; any other text names a refused one and is
    // collected for the message. The loop goes on after a refusal, so the remaining lines are
    // still added.
    for (const ShoppingListLine& line : lines)
        if (const QString refused = recipeWindowLinks.addShoppingListItem(line); !refused.isEmpty()) notConverted << refused;
    // The total is worked out once, after the last line is in, so it covers the whole addition.
    recipeWindowLinks.calcShoppingListTotalCost();
    // Only the accepted lines are counted: 7 lines with 2 refused are reported as 5. Both sizes
    // are cast to int first, so the subtraction is signed.
    QString text = shoppingListAddedText(static_cast<int>(lines.size()) - static_cast<int>(notConverted.size()));
    if (!notConverted.isEmpty()) text += QStringLiteral("\n\n") + notAddedText(notConverted);
    platform::prompt().message(text, MsgButtons::OK, notConverted.isEmpty() ? MsgIcon::Information : MsgIcon::Exclamation,
                               QStringLiteral("Shopping List"));
}

// ---------------------------------------------------------------------------
// Tool windows

void frmRecipe::mnuFileBatchLog_Click() { recipeWindowLinks.showBatchLogs(doc_.title()); }

void frmRecipe::mnuInstructMashInfo_Click() { recipeWindowLinks.showMash(this); }

void frmRecipe::mnuInstructFermetationPriming_Click()
{
    // Modeless and not owned: it stays open beside the recipe.
    showActivated(frmFermentation::instance());
}

void frmRecipe::mnuInstructComments_Click() { showActivated(frmComments::instance()); }

void frmRecipe::mnuToolsHopsUtilization_Click()
{
    // Modeless: an open one comes forward with its edits.
    recipeWindowLinks.showHopsUtilization(this);
}

void frmRecipe::mnuToolsStarterKraeusening_Click() { recipeWindowLinks.showStarter(this); }

void frmRecipe::mnuToolsWaterTreatment_Click() { recipeWindowLinks.showWaterTreatment(this); }

void frmRecipe::mnuToolsRecipeReader_Click() { recipeWindowLinks.showRecipeReader(this); }

void frmRecipe::mnuShopListDisplayList_Click() { recipeWindowLinks.showShoppingList(); }

void frmRecipe::mnuShopListCheckInventories_Click()
{
    // The lines are built anew from the grid, in the same way as for adding to the shopping list,
    // so both commands work from the same quantities as the grid holds them now.
    recipeWindowLinks.checkInventories(this, shoppingListLines(grid_));
}

void frmRecipe::mnuViewInventoryLists_Click() { recipeWindowLinks.showInventoryForAdding(); }

void frmRecipe::mnuViewBeerStyles_Click()
{
    // Same source for the browser as in cmdDetails_Click, but no style is chosen here, and the
    // window is also activated.
    frmBeerStyles* browser = frmBeerStyles::instance();
    browser->show();
    browser->raise();
    browser->activateWindow();
}

} // namespace qv
