// The recipe window's recipe tools: Save As, Page Setup, scaling, the label
// program and the hand-over to the malt formulator.
#include "preferences/UiLabelProgram.h"
#include "services/QtDrawTarget.h"
#include "services/StubTrace.h"
#include "calculators/frmAdvMaltFormulator.h"
#include "common/AppState.h"
#include "common/TextRules.h"
#include "library/dlgScale.h"
#include "library/frmRecipeList.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "recipe/FormulatorHandOver.h"
#include "recipe/IngredientGrid.h"
#include "recipe/RecipeDocument.h"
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
    const QString title = trimBlanks(doc_.title());
    if (title == trimBlanks(doc_.recipe().recipeName)) {
        const MsgAnswer a = platform::prompt().message(QStringLiteral("Change Recipe Title to: Copy of ") + title +
                                                           QStringLiteral("?"),
                                                       MsgButtons::OKCancel, MsgIcon::None,
                                                       QStringLiteral("Save Recipe As..."));
        if (a != MsgAnswer::OK) return;
        doc_.setTitle(QStringLiteral("Copy of ") + title);
    }
    frmRecipeList* list = frmRecipeList::instance();
    const int16_t slot = list->findNextRecipeSlot();
    if (slot <= 0) {
        // No slot to save under: the recipe stays as it was stored.
        platform::prompt().message(QStringLiteral("The Recipe cannot be Saved: the Recipe Library cannot be read"),
                                   MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Save Recipe As..."));
        return;
    }
    // After a restore the files hold the backup; this older recipe stays unsaved.
    if (dataRestored) return;
    tellIfNoYeast(doc_.saveAs(*list, slot).hasYeast);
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

void frmRecipe::mnuToolsAdvanced_Click() { openMaltFormulator(); }

void frmRecipe::openMaltFormulator()
{
    frmAdvMaltFormulator* f = frmAdvMaltFormulator::instance();
    // The volume as the recipe has it now: the stored one is only brought up
    // to date by a save, while scaling changes the volume unit at once.
    const RecipeRecord& r = doc_.recipe();
    f->setVolume(val(doc_.fermentVolumeText()), r.recipeVolumeUnits, r.mashType);
    for (const HandOverMalt& m : maltsForFormulator(grid_))
        f->addMalt(m.name, m.quantity, m.unitIndex, m.cost, m.targetPct, m.color, m.extraction, m.mash);
    f->setMashEff(doc_.mashEfficiencyCaption());
    if (f->maltCount() > 0) f->lvMalts_Click();
    std::optional<StyleRanges> style;
    if (doc_.currentStyle() >= 0) style = styleRangesOf(doc_.currentStyle());
    if (style) {
        f->setRange1(style->og.low, style->og.high);
        f->setRange2(style->srm.low, style->srm.high);
    }
    const FormulatorTargets t = formulatorTargets(doc_.results().og, doc_.results().color, style);
    f->setTargetOG(t.targetOG);
    f->setTargetColor(t.targetColor);
    f->showOwned(this);
}

// ---------------------------------------------------------------------------
// Label program

void frmRecipe::mnuToolsGenerateLabel_Click()
{
    const CommentsForm& c = doc_.comments();
    startLabelProgramWithFields(labelFields(doc_.title(), c.label, c.date, c.idCode));
}

void frmRecipe::mnuToolsTessarolind_Click() { startLabelProgram(); }

} // namespace qv
