#pragma once
// The recipe window's commands open windows of the folders above the recipe
// (the recipe library, the calculators, the inventory, the batch log) and hand
// them the recipe's data. The recipe owns these entries; the shell connects
// them at start. An entry left unconnected does nothing.
#include "recipe/RecipeCommands.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class QWidget;

namespace qv {

class RecipeLibrarian;

struct RecipeWindowLinks {
    // ---- the recipe library ----
    // The library the recipe is saved to (the recipe list keeps it); none when
    // it is not there.
    std::function<RecipeLibrarian*()> recipeLibrarian = []() -> RecipeLibrarian* { return nullptr; };
    // The first free recipe slot (0 when the library could not be read or is full).
    std::function<int16_t()> nextRecipeSlot = [] { return int16_t(0); };
    std::function<void(QWidget* owner)> showUnitMashData = [](QWidget*) {};
    std::function<void(QWidget* owner)> showScale = [](QWidget*) {};
    std::function<void(QWidget* owner)> showRecipeReader = [](QWidget*) {};
    std::function<void()> showFermentation = [] {};
    std::function<void()> showComments = [] {};

    // ---- the calculators ----
    std::function<void(QWidget* owner)> showMash = [](QWidget*) {};
    std::function<void(QWidget* owner, const WaterMgmtInputs&)> showWaterMgmt = [](QWidget*, const WaterMgmtInputs&) {};
    std::function<void(QWidget* owner)> showHopsUtilization = [](QWidget*) {};
    std::function<void(QWidget* owner)> showStarter = [](QWidget*) {};
    std::function<void(QWidget* owner)> showWaterTreatment = [](QWidget*) {};
    // The malt formulator opens with the current recipe's malts and targets.
    std::function<void(QWidget* owner)> openMaltFormulator = [](QWidget*) {};

    // ---- the inventory and the shopping list ----
    std::function<void(const ShoppingListLine&)> addShoppingListItem = [](const ShoppingListLine&) {};
    std::function<void()> calcShoppingListTotalCost = [] {};
    std::function<void()> showShoppingList = [] {};
    // The inventory check, modal, over the recipe's ingredients.
    std::function<void(QWidget* owner, const std::vector<ShoppingListLine>&)> checkInventories =
        [](QWidget*, const std::vector<ShoppingListLine>&) {};
    std::function<void()> showInventoryForAdding = [] {};
    // A loaded inventory window stops offering Add To Recipe.
    std::function<void()> switchOffInventoryAddToRecipe = [] {};

    // ---- the batch log ----
    std::function<void(const QString& recipeTitle)> showBatchLogs = [](const QString&) {};
};
inline RecipeWindowLinks recipeWindowLinks;

} // namespace qv
