#pragma once
// The "Quintavelo Recipe List" window: the recipe library as a tree, grouped
// by the chosen sort mode, with the commands that create, open and delete
// recipes. It is a view of the recipe library: its tree view shows the
// library's tree, and its commands call the library. Closing only hides it.
// The Find window searches its tree in recipe mode.
#include "services/FindOwner.h"
#include "kit/UiForm.h"
#include "library/RecipeLibrary.h"

#include <QIcon>
#include <QMainWindow>
#include <QPointer>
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

class TreeModelAdapter;

class frmRecipeList : public QMainWindow, public FindOwner {
    Q_OBJECT
    template <class T>
    friend T* formInstance();

public:
    // The single window, loaded (hidden) on first use.
    static frmRecipeList* instance();
    ~frmRecipeList() override;
    // Report 2 and its file form, drawn and written from the recipe library.
    static void registerReport();

    // ---- the tree ----
    void mnuSortBy_Click(int index);
    void mnuSortLogCount_Click();
    void tvRecipes_Click();
    void tvRecipes_DblClick();
    void tvRecipes_Collapse(const QModelIndex& node);
    void tvRecipes_Expand(const QModelIndex& node);

    // The view's nodes: key, image key and tag as the tree keeps them.
    static QString nodeKey(const QModelIndex& node);
    static QString nodeImage(const QModelIndex& node);
    static QString nodeTag(const QModelIndex& node);
    // The view's node of a key; invalid when the tree has none.
    QModelIndex findNode(const QString& key) const;

    // ---- commands ----
    // Before the current recipe is replaced: settles the work on it (the malt
    // formulator's question, then "Recipe has Changed, Save Changes?") and
    // closes the tools that work on it. False when the user cancelled, or the
    // save the user asked for did not succeed.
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
    void buildMenus();
    void buildToolBar();
    void buildControls();
    void Form_Load();
    // The title, the Sort menu's checks: what the library holds now.
    void showSortMode();
    void showCount();
    void selectNode(const QModelIndex& node);

    // The view shows the library's tree through an adapter and follows its signals.
    void connectLibrary();

    // Other windows these commands reach; they join as they are built.
    void enableSetRecipeToThisStyle();

    FormLife life_;
    // The library this window shows (it is gone only after the window in tests).
    QPointer<RecipeLibrary> library_;
    TreeModelAdapter* model_ = nullptr;
    // An empty library's title shows no count until a recipe is added or removed.
    bool countShown_ = false;
};

} // namespace qv
