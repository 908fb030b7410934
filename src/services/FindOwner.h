#pragma once
// What the Find window needs of a window whose list it searches. The inventory
// window (lists by position, one per category), the recipe list (a tree of
// group and recipe nodes) and the beer-style window (one list by position)
// each implement the part that fits their list; the rest keeps its defaults.
//
// An owner registers itself for its mode with setFindOwner (frmFind::showFor
// does it) and is forgotten automatically when it is destroyed.
#include <QModelIndex>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

namespace qv {

// The Find window's modes: whose list it searches.
enum FindMode : int16_t { findInventory = 0, findRecipes = 1, findStyles = 2 };

// The recipes stored behind a recipe tree, searched by "Titles && Recipes":
// opened for one press and dropped when it ends; nothing is written.
class StoredRecipeSearch {
public:
    enum class Result { NoMatch, Match, Stopped };
    virtual ~StoredRecipeSearch() = default;
    // False after an error was reported.
    virtual bool open() = 0;
    // Whether the stored recipe of a node key ("R12" is recipe 12) holds a
    // text that `hit` accepts: a field of its record, an ingredient's name,
    // its comment; the first match ends it. Stopped after a reported error.
    virtual Result matches(const QString& nodeKey, const std::function<bool(const QString&)>& hit) = 0;
};

class FindOwner {
public:
    FindOwner() = default;
    FindOwner(const FindOwner&) = delete;
    FindOwner& operator=(const FindOwner&) = delete;
    virtual ~FindOwner();

    // ---- Lists by 1-based position ----
    // `list` is the inventory category (0 Malt .. 4 Supplies) or 0 for the
    // style list. Positions are those of the list as it is displayed now.
    virtual int findItemCount(int list) const;
    // The text compared: an inventory item's text (its name), a style's name
    // (sub-item 2 of the style list).
    virtual QString findItemText(int list, int item) const;
    // The item's tag: a style's comment text.
    virtual QString findItemTag(int list, int item) const;
    // Brings a list into view as the user would: the inventory makes tab
    // list + 1 its selected tab, which runs its tab Click handler (and so sets
    // currentInvCategory).
    virtual void findShowList(int list);
    // Makes the item the list's selected item and scrolls it into view.
    virtual void findSelectItem(int list, int item);
    // Runs the list's public Click handler (lvInventory_Click(list),
    // lvBeerStyles_Click) after findSelectItem.
    virtual void findItemClick(int list);

    // ---- A tree of at most two levels (recipe list) ----
    // Nodes are model indexes of the tree's model, so the Find window can keep
    // one between presses and tell when it has left the tree (a rebuild or a
    // removal invalidates it). The navigation defaults walk the model: first
    // child is row 0 under the node, next sibling the next row, parent the
    // model's parent; the text is the display text of column 0.
    virtual QModelIndex findFirstNode() const; // first top-level node; invalid when the tree is empty
    virtual QModelIndex findFirstChild(const QModelIndex& node) const;
    virtual QModelIndex findNextSibling(const QModelIndex& node) const;
    virtual QModelIndex findParentNode(const QModelIndex& node) const;
    virtual QString findNodeText(const QModelIndex& node) const;
    // The node's image key: "Leaf" marks a recipe node, anything else a group.
    virtual QString findNodeImage(const QModelIndex& node) const;
    // The node's key: "R" followed by the recipe's record number.
    virtual QString findNodeKey(const QModelIndex& node) const;
    // Scrolls the node into view and makes it the tree's selected node,
    // without opening it or taking the focus (the recipe list brings its
    // commands' enabled state up to date for the new selection).
    virtual void findSelectNode(const QModelIndex& node);
    // The stored recipes behind the tree (the recipe list hands out the
    // library's); none searches the titles only.
    virtual std::unique_ptr<StoredRecipeSearch> findStoredRecipes() const;
};

// The owner of each mode's list (nullptr when none is registered).
void setFindOwner(int16_t mode, FindOwner* owner);
FindOwner* findOwner(int16_t mode);

} // namespace qv
