#pragma once
// Water planning of a brew day and the "Smart Instructions": a step-by-step
// brewing text written from the ingredients of the recipe window's grid.
//
// Both work on a recipe's record and ingredient rows and the preferences
// (defaultSettings); what they need of the windows comes in as plain text,
// exactly as the boxes show it, so the sentences quote the user's own figures.
// They compute with the record's numbers, never with those texts.
#include "platform/Prompt.h"

#include <QList>
#include <QString>
#include <optional>
#include <QStringView>

namespace qv {

class IngredientGrid;
struct RecipeRecord;

// ---- water volumes ---------------------------------------------------------------

// Plans the water for the recipe: stores the mash and sparge water in its
// mashWaterVolume and spargeVolume and gives the cold water to add to the kettle before the boil and
// to the fermenter afterwards, in the recipe's volume unit, towards the
// recipe's initial boil and fermentation volumes. The boil-off uses the
// longest hop boil of the grid.
void computeRecipeWaterVolumes(RecipeRecord& recipe, const IngredientGrid& grid, double& kettleTopUp,
                               double& fermenterTopUp);

// ---- Smart Instructions ------------------------------------------------------------

// What the fermentation window holds about the secondary stage and ageing.
struct FermentationPlan {
    double secondaryDuration = 0;  // duration of the secondary stage (0 = none)
    bool age = false;              // ageing wanted
    double ageDuration = 0;        // the ageing count
    QString ageUnits;              // "Days", "Weeks" or "Months"
    std::optional<double> ageTemp; // nothing: no temperature
};

// The same as the fermentation window holds it for a recipe just loaded.
FermentationPlan fermentationPlanOfRecipe(const RecipeRecord& recipe);

// The recipe, and what the recipe window shows of it as the user sees it.
struct SmartInstructionInputs {
    const IngredientGrid* grid = nullptr; // the ingredient rows
    RecipeRecord* recipe = nullptr;       // units, mash type, volumes, water data, boil time
    QString initialBoilVolume;            // text of the initial boil volume box, quoted in sentences
    QString fermentVolume;                // text of the fermentation volume box, likewise
    QString volumeUnits;                  // name of the recipe's volume unit
    QString recipeType;                   // text of the recipe type list ("Lager" ...)
    FermentationPlan fermentation;
};

// The brewing text and the advice and internal errors met while writing it,
// in the order they were met, for the window to show before it uses the text.
struct SmartInstructions {
    QString text;
    QList<Notice> warnings;
};

// The brewing text for the recipe, "" when the malt section holds no
// fermentable at all. Plans the water first (see computeRecipeWaterVolumes)
// and fills a missing or absurd mash rate, sparge rate or sparge temperature
// of the record with the preferred values. After an internal error the text
// goes on with the next step.
SmartInstructions buildSmartInstructions(const SmartInstructionInputs& in);

// The address internal-error reports ask the user to write to.
QString supportEmailAddress();

} // namespace qv
