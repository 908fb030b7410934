#pragma once
// The recipe library: the stored recipes (RecipeStore) and the tree the recipe
// list shows of them (RecipeTree) in its sort modes, with the operations the
// windows call: open, store, list, import, export, delete, search. It is the
// librarian the current recipe saves through.
//
// The program has one, reached through recipeLibrary(). Its tree is read on
// first use, in the sort mode the recipe list last closed in; the list window
// is a view of it and follows its signals. Like the stores it shows no box:
// what the user must be told goes to the error sink as it happens, so the
// messages keep their order, and its operations return what became of the
// work.
#include "common/RecipeRecords.h"
#include "common/StateReset.h"
#include "library/RecipeStore.h"
#include "library/RecipeTree.h"
#include "recipe/RecipeDocument.h"

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>

class QIODevice;

namespace qv {

namespace exchange {
struct ImportResult;
}

// What became of a recipe exchange file given to the library.
enum class ImportOutcome {
    Stored,        // stored and listed
    NotRecognized, // no recipe exchange text: nothing stored
    NotStored,     // no free slot, or the save failed: nothing stored
    NotListed,     // stored, but it got no entry (its name could not be numbered apart)
};

class DrawTarget;
class StoredRecipeSearch;

class RecipeLibrary : public QObject, public RecipeLibrarian {
    Q_OBJECT
public:
    RecipeLibrary();
    ~RecipeLibrary() override;

    // ---- the tree ----
    // Reads the tree in the stored sort mode (and batch-log count setting)
    // when it is not read yet; every operation below does it first.
    void load();
    // Forgets the tree: the next use reads the settings and the files again.
    void unload();
    bool isLoaded() const { return sortMode_ >= 0; }

    // The sort mode the tree is built for (0..4), -1 before it is read.
    int sortMode() const { return sortMode_; }
    // Builds the tree for another mode; a mode the menu does not have builds
    // the name order. The same mode leaves the tree as it is (false).
    bool sortBy(int mode);
    // Reads the tree again in the same mode. The program rebuilds only when
    // it must (sortBy, setShowLogCount); this is the next build a test or the
    // benchmark asks for.
    void reload();
    bool showsLogCount() const { return showLogCount_; }
    // Shows or hides the batch-log counts: the tree is built again.
    void setShowLogCount(bool show);

    const RecipeTree& tree() const { return tree_; }
    // The tree for a view to show.
    TreeModel* treeModel() { return &tree_; }
    // The recipes listed.
    int recipeCount() const { return recipeCount_; }
    // The tree key of the recipe the recipe window holds.
    QString openRecipeKey() const { return openRecipeKey_; }
    void setOpenRecipeKey(const QString& key) { openRecipeKey_ = key; }
    // A group's picture follows whether the view shows it open; a recipe's
    // node keeps its picture (a view may report any node it opens, such as
    // every node under a group opened whole).
    void setGroupOpen(const QString& key, bool open);

    // Brings the node of a saved recipe up to date: its text and, in a
    // grouped mode, its group.
    void updateRecipeNode(const QString& key, const RecipeRecord& recipe);
    // The open recipe's entry shows its record as it is now (a batch log's
    // first save changes its count).
    void refreshOpenRecipeNode();
    QString uniqueName(const QString& name) const;
    // The batch-log suffix of a recipe's node text, as the tree shows it now.
    QString nodeSuffix(int16_t recipeId) const;

    // ---- the store ----
    // The first free recipe slot (0 when the library could not be read or is
    // full, with the error number in *errorNumber when asked).
    int16_t findNextRecipeSlot(int* errorNumber = nullptr);
    // Writes nothing after the data files were restored from a backup. A save
    // that wrote free records over slots a cut recipe file lost drops the
    // entries of the recipes lost with them.
    SaveOutcome saveRecipe(RecipeData& recipe, SaveKind kind);
    LoadOutcome loadRecipe(int slot, RecipeData& into);
    // Frees a slot's records; the tree is not touched.
    bool deleteRecipe(int slot);
    // Deletes the recipe of a node and removes its node. False when it could
    // not be deleted (reported); the node stays then.
    bool deleteListedRecipe(const QString& key);
    // The batch logs of a node's recipe: deleting the recipe deletes them too.
    int batchLogCount(const QString& key) const;

    // ---- what the current recipe asks of the library ----
    bool storeRecipe(RecipeData& recipe, bool firstSave, bool select) override;

    // ---- exchange files ----
    // Reads one recipe exchange text (a name already listed gets
    // " (Duplicate)"), gives it a free slot, stores it and lists it selected;
    // the open recipe stays the open one. A text that stops part-way is
    // stored as read. Each thing the user must be told (a text that is no
    // recipe, one read part-way, no slot, a failed save, no entry) goes to
    // the error sink as it happens. `fileName` names the file in them.
    ImportOutcome importRecipe(QIODevice& file, const QString& fileName);
    // The same for a file on disk; one that cannot be opened is no recipe file.
    ImportOutcome importRecipeFile(const QString& path);
    // The file name Export proposes for a recipe, after the file name preferences.
    static QString exportFileName(const RecipeData& recipe);
    // Writes the exchange file; a file that could not be written is reported.
    static bool exportRecipe(const RecipeData& recipe, const QString& path);

    // ---- search and report ----
    // The stored recipes behind the tree, for "Titles && Recipes".
    std::unique_ptr<StoredRecipeSearch> storedRecipes() const;
    // The recipe list report in tree order: printed, and as comma-separated
    // text (0, or the error that kept the file from being written).
    void printRecipeList(DrawTarget& target, double& scale);
    int printRecipeListToFile(const QString& fileName);

signals:
    // The tree was built again (a new sort mode, the counts switched, a first read).
    void treeRebuilt();
    // A recipe got its node.
    void recipeAdded(const QString& key);
    // A listed recipe's node shows it as it is now.
    void recipeChanged(const QString& key);
    // A saved recipe's node went to another group (a new style, type, date
    // or mash type): the list shows it there.
    void recipeRegrouped(const QString& key);
    void recipeRemoved(const QString& key);
    // The recipe's node is the one to select in the list (one just added, or
    // one the recipe window's recipe already had).
    void recipeToSelect(const QString& key);

private:
    void build(int mode);
    // Adds a recipe's node for the current sort mode; the name is numbered in
    // place. False (and the reason reported) when it got no node.
    bool addRecipeNode(RecipeRecord& recipe, bool selectNode);
    // The recipe's trimmed name numbered until no node carries it, written
    // back into the record; none (the record keeps the trimmed name) when the
    // numbers ran out.
    std::optional<QString> numberNameApart(RecipeRecord& recipe) const;
    // Removes a recipe's node, and its group when no recipe is left in it:
    // the list shows no empty group, as a build would not.
    bool removeRecipeNode(const QString& key);
    void removeGroupIfEmpty(const QString& group);
    // Removes the entries of recipes from firstLost on, but that of the
    // recipe just saved there: the recipe file no longer holds them.
    void dropLostRecipes(int firstLost, int savedSlot);
    // Stores and lists a recipe an import read.
    ImportOutcome storeImported(const exchange::ImportResult& read, RecipeData& recipe, const QString& fileName);

    RecipeStore store_;
    RecipeTree tree_;
    int sortMode_ = -1;
    bool showLogCount_ = false;
    int recipeCount_ = 0;
    QString openRecipeKey_;
};

// The program's recipe library.
RecipeLibrary& recipeLibrary();
// A fresh recipe library on next use (the windows showing the old one must be gone).
void resetRecipeLibrary();
inline const StateReset recipeLibraryReset{resetRecipeLibrary};

} // namespace qv
