// The recipe window's recipe tools: Save As, Page Setup, scaling, the label
// program, the inventory check, the hand-over to the malt formulator, and
// what the scaling dialog and the new-recipe wizard set on the window.
#include "app/LabelProgram.h"
#include "app/QtDrawTarget.h"
#include "app/StubTrace.h"
#include "calculators/frmAdvMaltFormulator.h"
#include "common/CurrentRecipe.h"
#include "common/TextRules.h"
#include "library/dlgScale.h"
#include "library/frmComments.h"
#include "library/frmRecipeList.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "recipe/FormulatorHandOver.h"
#include "recipe/IngredientGrid.h"
#include "recipe/StyleCheck.h"
#include "recipe/frmRecipe.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace qv {

// ---------------------------------------------------------------------------
// File menu

void frmRecipe::mnuFileSaveAs_Click()
{
    const QString title = trimBlanks(txtRecipeTitle->text());
    if (title == trimBlanks(gRecipe.recipeName)) {
        const MsgAnswer a = platform::prompt().message(QStringLiteral("Change Recipe Title to: Copy of ") + title +
                                                           QStringLiteral("?"),
                                                       MsgButtons::OKCancel, MsgIcon::None,
                                                       QStringLiteral("Save Recipe As..."));
        if (a != MsgAnswer::OK) return;
        txtRecipeTitle->setText(QStringLiteral("Copy of ") + title);
    }
    frmRecipeList* list = frmRecipeList::instance();
    const int16_t slot = list->findNextRecipeSlot();
    if (slot <= 0) {
        // No slot to save under: the recipe stays as it was stored.
        platform::prompt().message(QStringLiteral("The Recipe cannot be Saved: the Recipe Library cannot be read"),
                                   MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Save Recipe As..."));
        return;
    }
    gRecipe.recipeName = fixedField(txtRecipeTitle->text(), 60);
    gRecipe.recipeId = slot;
    list->addToRecipeList(true);
    // The copy has its node now; the save must not add one a second time.
    isNewRecipe = false;
    mnuFileSave_Click();
}

void frmRecipe::mnuFilePageSetup_Click() { runPageSetup(this); }

void frmRecipe::mnuFileScaleQuantities_Click()
{
    // No ingredient stays in the edit panel while the quantities are scaled.
    grid_.setRow(0);
    grdIngredients_Click();
    dlgScale::showModal(this);
}

// ---------------------------------------------------------------------------
// Malt formulator

void frmRecipe::mnuToolsAdvanced_Click()
{
    frmAdvMaltFormulator* f = frmAdvMaltFormulator::instance();
    // The volume as the window shows it: the stored one is only brought up to
    // date by a save, while scaling changes the volume unit at once.
    f->setVolume(val(txtFermentVolume->text()), gRecipe.recipeVolumeUnits, gRecipe.mashType);
    for (const HandOverMalt& m : maltsForFormulator(grid_))
        f->addMalt(m.name, m.quantity, m.unitIndex, m.cost, m.targetPct, m.color, m.extraction, m.mash);
    f->setMashEff(lblMashEfficiency->text());
    if (f->maltCount() > 0) f->lvMalts_Click();
    std::optional<StyleRanges> style;
    if (gCurrentStyle >= 0) style = styleRangesOf(gCurrentStyle);
    if (style) {
        f->setRange1(style->og.low, style->og.high);
        f->setRange2(style->srm.low, style->srm.high);
    }
    const FormulatorTargets t = formulatorTargets(lblOG->text(), lblColor->text(), style);
    f->setTargetOG(t.targetOG);
    f->setTargetColor(t.targetColor);
    f->showOwned(this);
}

// ---------------------------------------------------------------------------
// Label program

void frmRecipe::mnuToolsGenerateLabel_Click()
{
    QString label, date, idCode;
    frmComments::instance()->labelTexts(label, date, idCode);
    startLabelProgramWithFields(labelFields(txtRecipeTitle->text(), label, date, idCode));
}

void frmRecipe::mnuToolsTessarolind_Click() { startLabelProgram(); }

// ---------------------------------------------------------------------------
// What the scaling dialog and the wizard set

void frmRecipe::showRecipeUnits()
{
    setResultCaption(lblRecipeUnitType, measureSystems.value(gRecipe.recipeUnitType));
    for (QLabel* l : lblRecipeVolumeUnits) setResultCaption(l, volumeUnits.value(gRecipe.recipeVolumeUnits));
}

void frmRecipe::setRecipeTitle(const QString& title) { txtRecipeTitle->setText(title); }

void frmRecipe::setMashType(int16_t mashType)
{
    gRecipe.mashType = mashType;
    setResultCaption(lblMashType, mashTypes.value(mashType));
    setResultCaption(lblMashEfficiency, mashType == 0 ? QStringLiteral("N/A") : plainNumber(gRecipe.mashEfficiency));
    enableMashCommands(mashType != 0);
}

} // namespace qv
