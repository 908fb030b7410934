// The recipe window's Smart Instructions: gathering what the window and the
// fermentation window show.
#include "app/UiForm.h"
#include "common/CurrentRecipe.h"
#include "library/frmFermentation.h"
#include "recipe/SmartInstructions.h"
#include "recipe/frmRecipe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace qv {

namespace {

// The secondary stage and ageing row as the fermentation window shows them,
// unsaved edits included; without that window, as the recipe holds them.
FermentationPlanText currentFermentationPlan()
{
    const frmFermentation* f = FormInstance<frmFermentation>::loaded();
    return f ? f->fermentationPlan() : fermentationPlanOfRecipe(gRecipe);
}

} // namespace

QString frmRecipe::buildSmartInstructions()
{
    SmartInstructionInputs in;
    in.grid = &grid_;
    in.initialBoilVolume = txtInitalBoilVolume->text();
    in.fermentVolume = txtFermentVolume->text();
    in.volumeUnits = lblRecipeVolumeUnits[0]->text();
    in.recipeType = cboRecipeType->currentText();
    in.fermentation = currentFermentationPlan();
    return qv::buildSmartInstructions(in);
}

} // namespace qv
