// The recipe window's printed recipe sheet.
#include "recipe/RecipeDocument.h"
#include "recipe/RecipeSheet.h"
#include "recipe/frmRecipe.h"

namespace qv {

void frmRecipe::printRecipe(DrawTarget& target, double& scale) { printRecipeSheet(target, scale, doc_.recipeSheetData()); }

} // namespace qv
