// What the recipe reader writes into the recipe window.
#include "common/CurrentRecipe.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/IngredientGrid.h"
#include "recipe/frmRecipe.h"

#include <QLabel>
#include <QLineEdit>

namespace qv {

void frmRecipe::clearForReader()
{
    initRecipeForm(txtRecipeTitle->text());
    // The window now shows the preferences' units, no mash and the default boil
    // time; the recipe takes the same, or its old values would be calculated
    // with and saved behind what the user sees.
    const Preferences& p = defaultSettings;
    gRecipe.recipeUnitType = p.UnitMeasure;
    gRecipe.recipeVolumeUnits = p.VolumeUnits;
    gRecipe.mashType = 0;
    gRecipe.mashEfficiency = p.MashEff;
    gRecipe.boilTime = p.BoilTime;
    enableMashCommands(false);
}

int frmRecipe::ingredientRowCount() const { return grid_.rows() - kFixedGridRows; }


double frmRecipe::fermentVolumeValue() const { return val(txtFermentVolume->text()); }

double frmRecipe::initialBoilVolumeValue() const { return val(txtInitalBoilVolume->text()); }

double frmRecipe::boilTimeShown() const { return val(lblBoilTime->text()); }

void frmRecipe::setFermentVolumeText(const QString& text) { txtFermentVolume->setText(text); }

void frmRecipe::setInitialBoilVolumeText(const QString& text) { txtInitalBoilVolume->setText(text); }

void frmRecipe::setRecipeVolumeUnits(int16_t index)
{
    gRecipe.recipeVolumeUnits = index;
    for (QLabel* l : lblRecipeVolumeUnits) setResultCaption(l, volumeUnits.value(index));
}

void frmRecipe::setRecipeBoilTime(double minutes)
{
    gRecipe.boilTime = minutes;
    setResultCaption(lblBoilTime, formatNumber(minutes, u"0"));
}

} // namespace qv
