#pragma once
// The "Quintavelo Recipe List" window: the recipe library as a tree, grouped
// by the chosen sort mode, with the commands that create, open and delete
// recipes. It owns the recipe store and the tree model (RecipeTree), which
// the tree view shows. Closing only hides it. The Find window searches
// its tree in recipe mode.
#include "services/FindOwner.h"
#include "kit/UiForm.h"
#include "library/RecipeStore.h"
#include "library/RecipeTree.h"
#include "recipe/RecipeDocument.h"

#include <QHash>
#include <QIODevice>
#include <QIcon>
#include <QMainWindow>
#include <QMap>
#include <array>
#include <cstdint>

namespace qv::exchange {
struct ImportResult;
}

class QAction;
class QLabel;
class QToolBar;
class QTreeView;

namespace qv {

class DrawTarget;
class TreeModelAdapter;

class frmRecipeList : public QMainWindow, public FindOwner, public RecipeLibrarian {
    Q_OBJECT
    friend class FormInstance<frmRecipeList>;

public:
    // The single window, loaded (hidden, its tree built) on first use.
    static frmRecipeList* instance();
    ~frmRecipeList() override;

    // The sort mode the tree is built for (0..4), -1 before the first build.
    int16_t sortMode = -1;
    // The tree key of the recipe the recipe window holds.
    QString openRecipeKey;

    // ---- the recipe store ----
    // The first free recipe slot (0 when the library could not be read or is full).
    int16_t findNextRecipeSlot();
    // Stores a recipe under its recipeId. Writes nothing after the data
    // files were restored from a backup.
    SaveOutcome saveRecipe(RecipeData& recipe, SaveKind kind);
    bool deleteRecipe(int slot);
    LoadOutcome loadRecipe(int slot, RecipeData& into);

    // ---- what the current recipe asks of the library ----
    void listNewRecipe(RecipeData& recipe, bool select) override;
    void updateListedRecipe(const RecipeData& recipe) override;
    bool storeRecipe(RecipeData& recipe, bool firstSave) override;

    // Reads one recipe exchange text from the open file into `into` (a name
    // already listed gets " (Duplicate)"). Returns 0 or the error number of a
    // reading that stopped part-way (`into` holds the recipe as read);
    // `recognized` is false when the text is not a recipe exchange text (the
    // message was shown and `into` is untouched).
    // Reads an exchange file beside the current recipe; a file that is not
    // one is told of (recognized false).
    int importRecipe(QIODevice& file, RecipeData& into, bool& recognized);
    // After importRecipe recognized a file: tells of a reading that stopped
    // part-way (readError), then gives the recipe a free slot, stores it and
    // lists it selected; the recipe window keeps its own recipe. False when
    // it got no slot or no node (told).
    bool storeImportedRecipe(RecipeData& recipe, int readError, const QString& fileName);

    // ---- the tree ----
    void mnuSortBy_Click(int index);
    void mnuSortLogCount_Click();
    // Adds the node of a recipe (numbering its name when another node
    // carries it) and makes it the open recipe's node. False when the recipe
    // got no node (the reason was shown).
    bool addToRecipeList(RecipeRecord& recipe, bool selectNode);
    QString uniqueName(const QString& name) const;
    void tvRecipes_Click();
    void tvRecipes_DblClick();
    void tvRecipes_Collapse(const QModelIndex& node);
    void tvRecipes_Expand(const QModelIndex& node);
    // The batch-log suffix of a recipe's node text, as the tree shows it now.
    QString nodeSuffix(int16_t recipeId) const;
    // Brings the node of a saved recipe up to date: its text and, in a grouped
    // mode, its group.
    void updateRecipeNode(const QString& key, const RecipeRecord& recipe);

    // The view's nodes: key, image key and tag as the tree keeps them.
    static QString nodeKey(const QModelIndex& node);
    static QString nodeImage(const QModelIndex& node);
    static QString nodeTag(const QModelIndex& node);
    // The view's node of a key; invalid when the tree has none.
    QModelIndex findNode(const QString& key) const;
    const RecipeTree& tree() const { return tree_; }

    // ---- commands ----
    // Before the current recipe is replaced: asks "Recipe has Changed, Save
    // Changes?" when it has unsaved changes. False when the user cancelled, or
    // the save the user asked for did not succeed.
    bool saveChangesFirst();
    void mnuFileNew_Click();
    // File > New: false when the user kept the changed recipe (Cancel, or a
    // save that failed) or no slot was free, and nothing was started.
    bool startNewRecipe();
    // A new recipe in the recipe window, in the next free slot and not listed
    // until its first save; `title` names it ("" for the preference's name).
    // Nothing is asked first. False when no slot was free (told).
    bool openNewRecipe(const QString& title);
    void mnuFileImport_Click();
    void mnuFileExport_Click();
    void mnuFileFind_Click();
    void mnuFileDelete_Click();
    void mnuFilePageSetup_Click();
    void mnuFilePrint_Click(int index);
    // The recipe list report (report 2): printed, and as comma-separated text
    // (false when the file could not be written).
    void printRecipeList(DrawTarget& target, double& scale);
    bool printRecipeListToFile(const QString& fileName);
    void mnuFileGenHTML_Click();
    void mnuFileProperties_Click();
    void mnuFileExit_Click();
    void mnuInventory_Click();
    void mnuBeerStyles_Click();
    void mnuHelpContents_Click();
    void mnuHelpIndex_Click();
    void mnuHelpSearch_Click();
    void tbToolBar_ButtonClick(const QString& key);

    // ---- what the Find window walks (recipe mode) ----
    QModelIndex findFirstNode() const override;
    QString findNodeImage(const QModelIndex& node) const override;
    QString findNodeKey(const QModelIndex& node) const override;
    void findSelectNode(const QModelIndex& node) override;
    std::unique_ptr<StoredRecipeSearch> findStoredRecipes() const override;

    // ---- controls ----
    QTreeView* tvRecipes = nullptr;
    QWidget* picTitles = nullptr;
    QLabel* lblTitle = nullptr;
    // The recipe count (as decimal text) and the title prefix, kept as the
    // window's captions are built from them.
    QString tvRecipesTag;
    QString lblTitleTag;
    QToolBar* tbToolBar = nullptr;
    QMap<QString, QAction*> toolButtons; // by key
    QMap<QString, QIcon> imlNodes;       // "ClosedBook", "OpenBook", "Leaf"

    QAction* mnuFileNew = nullptr;
    QAction* mnuFileImport = nullptr;
    QAction* mnuFileExport = nullptr;
    QAction* mnuFileFind = nullptr;
    QAction* mnuFileDelete = nullptr;
    QAction* mnuFilePageSetup = nullptr;
    std::array<QAction*, 2> mnuFilePrint{}; // 0 preview, 1 print
    QAction* mnuFileGenHTML = nullptr;
    QAction* mnuFileProperties = nullptr;
    QAction* mnuFileExit = nullptr;
    QAction* mnuInventory = nullptr;
    QAction* mnuBeerStyles = nullptr;
    std::array<QAction*, kRecipeSortModes> mnuSortBy{};
    QAction* mnuSortLogCount = nullptr;
    QAction* mnuHelpContents = nullptr;
    QAction* mnuHelpIndex = nullptr;
    QAction* mnuHelpSearch = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    frmRecipeList();
    // "Not a Recognized Quintavelo Recipe File".
    static void tellNotRecognized(const exchange::ImportResult& read, const QString& fileName);
    void buildMenus();
    void buildToolBar();
    void buildControls();
    void Form_Load();
    void initSortNames();
    void showCount();
    // Adds a recipe's node for the current sort mode; the name is numbered in
    // place. False (and the reason shown) when it got no node.
    bool addRecipeNode(RecipeRecord& recipe, bool selectNode, bool rebuilding);
    void selectNodeQuietly(const QModelIndex& node);

    // The view shows the model through an adapter.
    void connectTree();

    // Other windows these commands reach; they join as they are built.
    void enableSetRecipeToThisStyle();

    FormLife life_;
    RecipeStore store_;
    RecipeTree tree_;
    TreeModelAdapter* model_ = nullptr;
    std::array<QString, kRecipeSortModes> sortNames;
    bool selectingInCode_ = false;
};

} // namespace qv
