// The recipe window's printed recipe sheet.
#include "common/CurrentRecipe.h"
#include "common/TextRules.h"
#include "library/frmComments.h"
#include "library/frmFermentation.h"
#include "preferences/Preferences.h"
#include "recipe/IngredientGrid.h"
#include "recipe/RecipeSheet.h"
#include "recipe/Recipes.h"
#include "recipe/frmRecipe.h"

#include <QLabel>
#include <QLineEdit>

namespace qv {

namespace {

int firstSet(const std::array<bool, 4>& options)
{
    for (int i = 0; i < 4; ++i)
        if (options[static_cast<size_t>(i)]) return i;
    return -1;
}

} // namespace

RecipeSheetData frmRecipe::recipeSheetData()
{
    RecipeSheetData d;
    d.title = trimBlanks(txtRecipeTitle->text());
    const frmComments* c = frmComments::instance();
    d.dateCreated = c->dateText();
    d.idCode = c->idCodeText();
    d.comments = c->commentText();
    d.fermentVolume = txtFermentVolume->text();
    d.boilVolume = txtInitalBoilVolume->text();
    d.volumeUnitCaption = lblRecipeVolumeUnits[0]->text();
    d.color = lblColor->text();
    d.ibu = lblIBU->text();
    d.og = lblOG->text();
    d.fg = lblFG->text();
    d.alcohol = lblAlcohol->text();
    d.mashEfficiency = lblMashEfficiency->text();
    d.totalCost = recipeTotalCost;
    for (int r = 0; r < grid_.lastRow(); ++r) d.rows << grid_.rowAt(r).cells;
    d.recipe = gRecipe;
    d.mashGrainWeight = getMashGrainWeight(grid_);
    d.maltUnits = defaultSettings.MaltUnits;
    const frmFermentation* f = frmFermentation::instance();
    d.bottling = firstSet(f->bottlingSet());
    d.carbonation = firstSet(f->carbonationSet());
    d.conditioning = f->conditioningText();
    d.ageing = f->ageingTicked();
    d.ageingValue = f->ageingValueText();
    d.ageingUnit = f->ageingUnitText();
    d.ageingTemp = f->ageingTempText();
    return d;
}

void frmRecipe::printRecipe(DrawTarget& target, double& scale) { printRecipeSheet(target, scale, recipeSheetData()); }

} // namespace qv
