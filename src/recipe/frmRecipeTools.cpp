// The recipe window's recipe tools: Save As, Page Setup, scaling, the label
// program and the hand-over to the malt formulator.
#include "preferences/UiLabelProgram.h"
#include "services/QtDrawTarget.h"
#include "common/AppState.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "recipe/IngredientGrid.h"
#include "recipe/RecipeDocument.h"
#include "recipe/RecipeWindowLinks.h"
#include "recipe/dlgScale.h"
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
    RecipeLibrarian* library = recipeWindowLinks.recipeLibrarian();
    const int16_t slot = library ? recipeWindowLinks.nextRecipeSlot() : int16_t(0);
    if (slot <= 0) {
        // No slot to save under: the recipe stays as it was stored.
        platform::prompt().message(QStringLiteral("The Recipe cannot be Saved: the Recipe Library cannot be read"),
                                   MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Save Recipe As..."));
        return;
    }
    // After a restore the files hold the backup; this older recipe stays unsaved.
    if (dataRestored) return;
    tellIfNoYeast(doc_.saveAs(*library, slot).hasYeast);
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

void frmRecipe::openMaltFormulator() { recipeWindowLinks.openMaltFormulator(this); }

// ---------------------------------------------------------------------------
// Label program

void frmRecipe::mnuToolsGenerateLabel_Click()
{
    const CommentsForm& c = doc_.comments();
    startLabelProgramWithFields(labelFields(doc_.title(), c.label, c.date, c.idCode));
}

void frmRecipe::mnuToolsTessarolind_Click() { startLabelProgram(); }

} // namespace qv
