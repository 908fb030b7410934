// The recipe window's part in opening and saving: showing a recipe the
// recipe list opened, and File > Save through the recipe library.
#include "kit/UiShowWindow.h"
#include "common/AppState.h"
#include "platform/Platform.h"
#include "recipe/RecipeDocument.h"
#include "recipe/frmRecipe.h"
#include "recipe/RecipeWindowLinks.h"

#include <QAction>
#include <QLineEdit>

namespace qv {

void frmRecipe::showOpened(bool labelCommands)
{
    mnuToolsGenerateLabel->setEnabled(labelCommands);
    mnuToolsTessarolind->setEnabled(labelCommands);
    showActivated(this);
    txtRecipeTitle->setFocus(Qt::OtherFocusReason);
}

void frmRecipe::mnuFileSave_Click() { saveRecipe(); }

bool frmRecipe::saveRecipe()
{
    // After a restore the files hold the backup; this older recipe stays unsaved.
    if (dataRestored) return false;
    // A quantity or cost being typed is saved as the box reads it, or not at all.
    if (!settleFocusedBox(this)) return false;

    // The recipe library stores the recipe and lists it.
    RecipeLibrarian* library = recipeWindowLinks.recipeLibrarian();
    if (!library) return false;
    const RecipeDocument::SaveResult saved = doc_.save(*library);
    tellIfNoYeast(saved.hasYeast);
    return saved.saved;
}

void frmRecipe::tellIfNoYeast(bool hasYeast)
{
    // The recipe is stored by now: this is only a reminder.
    if (!hasYeast)
        platform::prompt().message(QStringLiteral("NOTICE: There is no Yeast included in this recipe!"), MsgButtons::OK,
                                   MsgIcon::Information, QStringLiteral("Quintavelo 2 Information"));
}

} // namespace qv
