// Every subsystem's state comes back to its start-up value with one call, and
// the names other parts use are the state itself, not copies of it.
#include "services/Printing.h"
#include "shell/ProgramState.h"
#include "recipe/HopsUtilization.h"
#include "common/AppState.h"
#include "recipe/RecipeDocument.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/Recipes.h"
#include "recipe/StyleCheck.h"
#include "batchlog/BatchLogDocument.h"
#include "inventory/ImportExport.h"
#include "inventory/Inventory.h"
#include "inventory/ShoppingList.h"
#include "styles/BeerStyles.h"
#include "support/QvTest.h"

namespace qv {
namespace {

using ProgramStateTest = test::QvTest;

// Moves each piece of state off its start-up value, checks some of the plain names against the
// objects that hold them, resets once and checks every piece again. A value left alone before the
// reset would pass even if the reset skipped it, so a state added here needs both a line before
// the call and a check after it.
TEST_F(ProgramStateTest, ResetClearsEverySubsystem)
{
    appClosing = true;
    dataRestored = true;
    currentRecipe().changeRecord([&](RecipeRecord& r) { r.recipeId = 12; });
    currentRecipe().chooseStyle(StyleEntry::Listed, QStringLiteral("Porter"), 4);
    // Asserted because the row count checked after the reset proves nothing unless a row was
    // really added.
    ASSERT_TRUE(currentRecipe().AddIngredient(kindMalt, QStringLiteral("Pale"), 8, 0, 1, 1.036, 3, 0));
    defaultSettings.MashEff = 70;
    // Emptied rather than filled, as the start-up list is not empty: it has three entries again
    // after the reset.
    timeUnits.clear();
    printScale = 2;
    printJob.pageCount = 3;
    hopsUtilTable[3] = 8;
    hopsGravityMode = 2;
    styleFilterText = QStringLiteral("Ale");
    inventoryUpdatePending = true;
    // The source yields no ranges, but being callable it tests true until the reset empties the
    // function object.
    styleRangesSource = [](int) { return std::optional<StyleRanges>(); };
    invPrintNonZeroOnly = 1;
    shoppingList().addItem(kindMalt, QStringLiteral("Pale"), 5, false, QStringLiteral("Lbs"), 1);
    importState.recordsImported = 4;
    batchLog().markChanged();
    batchLog().setComments(QStringLiteral("Hazy."));
    BeerStyles::EditStyleIndex = 2;

    // The names are the members.
    EXPECT_TRUE(appState.appClosing);
    EXPECT_EQ(currentRecipe().recipe().recipeId, 12);
    EXPECT_TRUE(currentRecipe().isChanged());
    // Set above through the plain name and read here through its owner: the 3 arrives only if both
    // are one object.
    EXPECT_EQ(printEngine.printJob.pageCount, 3);
    EXPECT_EQ(hopsTable.hopsUtilTable[3], 8);
    EXPECT_EQ(recipeTools.styleFilterText, "Ale");

    resetProgramState();
    EXPECT_FALSE(appClosing);
    EXPECT_FALSE(dataRestored);
    EXPECT_EQ(currentRecipe().recipe().recipeId, RecipeRecord().recipeId);
    EXPECT_FALSE(currentRecipe().isChanged());
    EXPECT_EQ(currentRecipe().currentStyle(), -1);
    EXPECT_EQ(currentRecipe().grid().rows(), kFixedGridRows); // its rows go with it
    EXPECT_EQ(defaultSettings, Preferences{});
    EXPECT_EQ(timeUnits.size(), 3);
    EXPECT_EQ(printScale, 0);
    EXPECT_EQ(printJob.pageCount, 0);
    EXPECT_EQ(hopsUtilTable[3], 0);
    EXPECT_EQ(hopsGravityMode, 0);
    EXPECT_TRUE(styleFilterText.isEmpty());
    EXPECT_FALSE(inventoryUpdatePending);
    EXPECT_FALSE(styleRangesSource);
    EXPECT_EQ(invPrintNonZeroOnly, 0);
    EXPECT_EQ(shoppingList().rowCount(), 0);
    EXPECT_EQ(importState.recordsImported, 0);
    EXPECT_FALSE(batchLog().isChanged());
    EXPECT_TRUE(batchLog().comments().isEmpty());
    // The start-up value here is -1, not 0, as for the current style.
    EXPECT_EQ(BeerStyles::EditStyleIndex, -1);
}

} // namespace
} // namespace qv
