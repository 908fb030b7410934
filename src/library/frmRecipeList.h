#pragma once
// The recipe list window. For now it holds only what the start-up calls; the
// recipe store and the tree arrive with the recipe library.
#include "app/UiForm.h"

#include <QIODevice>
#include <QWidget>
#include <cstdint>

class QTreeWidget;

namespace qv {

class frmRecipeList : public QWidget {
    Q_OBJECT
public:
    frmRecipeList();
    ~frmRecipeList() override;
    static frmRecipeList* instance() { return FormInstance<frmRecipeList>::get(); }

    // Reads one recipe exchange text from the open file into the current recipe.
    // Returns 0 or the error number of a failed read; `recognized` is false when
    // the text is not a recipe exchange text (then nothing was read).
    int importRecipe(QIODevice& file, bool& recognized);
    // The record number of the first free recipe record, or the one after the end.
    int16_t findNextRecipeSlot();
    // Adds the current recipe to the tree under the group of the sort order.
    void addToRecipeList(bool isNew);
    // Stores the current recipe, its ingredients and its comment.
    void saveCurrentRecipe();
    // Updates the list's commands for the selected node.
    void tvRecipes_Click();

    QTreeWidget* tvRecipes = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    FormLife life_;
};

} // namespace qv
