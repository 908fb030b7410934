#pragma once
// The recipe window's commands open windows of the folders above the recipe
// (the recipe library, the calculators, the inventory, the batch log) and hand
// them the recipe's data. The recipe owns these entries; the shell connects
// them at start. An entry called while unconnected stops a debug build with
// its name (common/Links.h).
#include "common/Links.h"
#include "recipe/RecipeCommands.h"

#include <QString>
#include <cstdint>
#include <vector>

class QWidget;

namespace qv {

class RecipeLibrarian;

struct RecipeWindowLinks {
    // ---- the recipe library ----
    // The library the recipe is saved to: the program's recipe library,
    // whether its list is open or not.
    Link<RecipeLibrarian*()> recipeLibrarian{"recipeWindowLinks.recipeLibrarian"};
    // The first free recipe slot (0 when the library could not be read or is full).
    Link<int16_t()> nextRecipeSlot{"recipeWindowLinks.nextRecipeSlot"};
    Link<void(QWidget* owner)> showRecipeReader{"recipeWindowLinks.showRecipeReader"};

    // ---- the calculators ----
    Link<void(QWidget* owner)> showMash{"recipeWindowLinks.showMash"};
    Link<void(QWidget* owner, const WaterMgmtInputs&)> showWaterMgmt{"recipeWindowLinks.showWaterMgmt"};
    Link<void(QWidget* owner)> showHopsUtilization{"recipeWindowLinks.showHopsUtilization"};
    Link<void(QWidget* owner)> showStarter{"recipeWindowLinks.showStarter"};
    Link<void(QWidget* owner)> showWaterTreatment{"recipeWindowLinks.showWaterTreatment"};
    // The malt formulator opens with the current recipe's malts and targets.
    Link<void(QWidget* owner)> openMaltFormulator{"recipeWindowLinks.openMaltFormulator"};

    // ---- the inventory and the shopping list ----
    // Why the list took no addition (its entry is kept in a unit the line's
    // does not convert into), else empty.
    Link<QString(const ShoppingListLine&)> addShoppingListItem{"recipeWindowLinks.addShoppingListItem"};
    Link<void()> calcShoppingListTotalCost{"recipeWindowLinks.calcShoppingListTotalCost"};
    Link<void()> showShoppingList{"recipeWindowLinks.showShoppingList"};
    // The inventory check, modal, over the recipe's ingredients.
    Link<void(QWidget* owner, const std::vector<ShoppingListLine>&)> checkInventories{"recipeWindowLinks.checkInventories"};
    Link<void()> showInventoryForAdding{"recipeWindowLinks.showInventoryForAdding"};
    // A loaded inventory window stops offering Add To Recipe.
    Link<void()> switchOffInventoryAddToRecipe{"recipeWindowLinks.switchOffInventoryAddToRecipe"};

    // ---- the batch log ----
    Link<void(const QString& recipeTitle)> showBatchLogs{"recipeWindowLinks.showBatchLogs"};
};
inline RecipeWindowLinks recipeWindowLinks;

} // namespace qv
