#pragma once
// The recipe library as the recipe list shows it: a tree of recipe nodes,
// grouped by the sort mode, and the rules that place and name them. The list
// window's view shows this model; the rebuild reads the stored recipes into it.
//
// Node conventions other windows rely on: a recipe node has the key "R" and
// its slot, the image "Leaf" and the trimmed recipe name as its tag; a group
// node has the group name as key and text, the tag "Parent" and the image
// "ClosedBook" or "OpenBook". Every level stays in alphabetical order of the
// node texts, without regard to case.
#include "common/ItemModels.h"
#include "common/RecipeRecords.h"
#include "library/RecipeCodec.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace qv {

// ---- sort modes ----------------------------------------------------------------

enum RecipeSortMode : int {
    sortByName = 0,
    sortByStyle = 1,
    sortByType = 2,
    sortByDate = 3,
    sortByMashType = 4,
};
inline constexpr int kRecipeSortModes = 5;

// "By Name", "By Beer Style", "By Type", "By Date", "By Mash Type".
QString sortModeName(int mode);
// The Sort menu captions: "By &Name" ... "By &Mash Type".
QString sortModeCaption(int mode);

// ---- node rules ----------------------------------------------------------------

inline constexpr char kGroupTag[] = "Parent";
inline constexpr char kImageLeaf[] = "Leaf";
inline constexpr char kImageClosedBook[] = "ClosedBook";
inline constexpr char kImageOpenBook[] = "OpenBook";

// "R12" for slot 12.
QString recipeNodeKey(int slot);
// The slot of a recipe node key, 0 when the key is no recipe key.
int slotOfNodeKey(const QString& key);

// " - <Batch Log: n>" for n above 0, otherwise empty.
QString batchLogSuffix(int batchCount);

// The date-order prefix of a creation date: "2008-05-01 - " for "May-01-2008".
// Empty for a blank date and for a text that is no date.
QString creationDatePrefix(const QString& dateCreated);

// Where a recipe goes in a sort mode and what its node says. `name` is the
// recipe's (numbered) name, trimmed. An empty group means the top level.
struct RecipeNodePlace {
    QString group;
    QString text;
};
RecipeNodePlace recipeNodePlace(int mode, const RecipeRecord& recipe, const QString& name, const QString& suffix);

// One step of the numbering that keeps recipe names distinct: the trailing
// digits read backwards as a number n; n of 11 or more replaces the last two
// characters by n + 1, n of 1 to 10 the last character, otherwise " 1" is
// appended. So Pale Ale, Pale Ale 1 .. Pale Ale 9, Pale Ale 10, Pale Ale 12,
// Pale Ale 22, Pale Ale 23. Nothing when the number is beyond 16 bits.
std::optional<QString> nextNumberedName(const QString& name);
// The name, stepped by nextNumberedName until `taken` says a name is free;
// none when the numbers ran out first. Every name that keeps recipes apart
// (the list's build, a recipe stored or imported) is numbered here.
std::optional<QString> numberedApart(QString name, const std::function<bool(const QString&)>& taken);

// The tree's order: without regard to case, marks before digits before
// letters (so "<Not Specified>" comes before the style names).
bool treeTextLess(const QString& a, const QString& b);

// ---- the tree ------------------------------------------------------------------

struct RecipeTreeNode {
    QString key;
    QString text;
    QString image;
    QString tag;
    bool group = false;
    QList<RecipeTreeNode> children; // group nodes only, in tree order
};

// The tree as a view shows it (TreeModel): nodeText is the node's text,
// nodeImage its image and nodeTag its tag. Every change is announced after it
// is made: treeReset when build() replaced every node, cleared, nodeAdded,
// nodeRemoved, and nodeChanged for a new text, image or place.
class RecipeTree : public TreeModel {
    Q_OBJECT
public:
    void clear();

    // ---- TreeModel ----
    QStringList childKeys(const QString& parentKey) const override;
    QString parentOf(const QString& key) const override;
    QString nodeText(const QString& key, int col) const override;
    QString nodeImage(const QString& key) const override;
    QString nodeTag(const QString& key) const override;
    int rowOf(const QString& key) const override { return indexOf(key); }
    int childCount(const QString& parentKey) const override;

    bool contains(const QString& key) const;
    // The node of that key, or nullptr.
    const RecipeTreeNode* node(const QString& key) const;
    // The node's position among its siblings, -1 when unknown.
    int indexOf(const QString& key) const;
    const QList<RecipeTreeNode>& topLevel() const { return top_; }
    int recipeNodeCount() const;

    // A group node at the top level; false when the key is taken.
    bool addGroup(const QString& name);
    // A recipe node at the top level (groupKey "") or in that group; false
    // when the key is taken or the group does not exist.
    bool addRecipe(const QString& key, const QString& groupKey, const QString& text, const QString& tag);
    // Removes a recipe node; its group stays (see removeEmptyGroup).
    bool removeRecipe(const QString& key);
    // Removes a group node that holds no recipe; false for any other key.
    bool removeEmptyGroup(const QString& key);
    // New text, and for a recipe node a new group; the node moves to its place.
    bool setText(const QString& key, const QString& text);
    bool moveRecipe(const QString& key, const QString& groupKey);
    bool setImage(const QString& key, const QString& image);

    // Whether any node (of either kind) carries the tag; exact comparison.
    bool tagExists(const QString& tag) const;

    // The whole tree at once, from nodes in the order they were read: groups
    // (group = true, at the top level) and recipes under their group key. Each
    // level is sorted once; equal texts keep their reading order, as adding
    // them one by one would. Emits treeReset().
    void build(QList<RecipeTreeNode> nodes, const QStringList& groupKeys);
    // The name, or the name and " (Duplicate)" when a recipe node's tag equals it.
    QString uniqueName(const QString& name) const;

private:
    RecipeTreeNode* find(const QString& key, RecipeTreeNode** parent = nullptr);
    QList<RecipeTreeNode>* siblingsOf(const QString& groupKey);
    static int insertSorted(QList<RecipeTreeNode>& list, RecipeTreeNode node);
    // Where a node is: its group ("" at the top) and where it was last found
    // among its siblings (looked at first, and trusted only when the node
    // there has the key: a change of the level moves its nodes).
    struct Where {
        QString group;
        mutable qsizetype at = -1;
        bool used = false;
        bool isGroup = false;
    };
    void index(const RecipeTreeNode& n, const QString& group, qsizetype at = -1);
    void unindex(const RecipeTreeNode& n);
    Where* whereOf(const QString& key);
    const Where* whereOf(const QString& key) const { return const_cast<RecipeTree*>(this)->whereOf(key); }

    QList<RecipeTreeNode> top_;
    // Key to place, and how many nodes carry each tag: no walk over the tree.
    // Recipe keys ("R12") are found by their number, other keys by hash.
    std::vector<Where> bySlot_;
    QHash<QString, Where> byName_;
    void countTags() const;
    mutable QHash<QString, int> tagCount_;
    mutable bool tagsCounted_ = true;
};

// ---- the rebuild ---------------------------------------------------------------

// The nodes of the whole list in one reading of the recipe file: recipes
// numbered to distinct names through a set of the names taken (the order of
// the file decides who keeps a name), groups made as first needed. With a
// store, its guardOrphanedRecords makes the check the reading makes (and
// keeps the indexes of the pools it reads for the recipes opened next).
struct RecipeListNodes {
    QList<RecipeTreeNode> nodes;
    QStringList groupKeys; // per node; empty when no node has a group
    int recipes = 0;
    int nextFree = 1;      // as readStoredRecipes gives it
    bool numberingOverflowed = false; // a name past the numbering's range (its recipe is left out)
};
class RecipeStore;
RecipeListNodes readRecipeListNodes(int mode, const std::function<QString(int16_t)>& suffixOf,
                                    RecipeStore* store = nullptr);

// ---- the rebuild's reading ---------------------------------------------------

// Reads QVRecipe.dat from record 1 to the end and hands each stored recipe to
// `add` in a scratch record whose recipeId is its record number (the slot it
// opens from), with only the fields the list shows decoded, their texts
// trimmed (see decodeTrimmedRecipeListFields). Free records are passed over; the first of them becomes the
// next free slot. A damaged record is reported and ends the reading; other
// file errors are reported and retried a few times. Returns the next free
// slot: the first free record, else where the reading stopped.
// `texts` (RecipeListTexts) says which texts are decoded. Before the reading
// the pools are checked for records of recipes past the file's end
// (guardOrphanedRecords); given `checkOrphans`, that check is made by it
// instead, with the file's record count, before any damaged record is
// reported. A last record cut short is told naming the file, and a copy of
// a file with damaged records is kept in Backups.
int readStoredRecipes(const std::function<void(RecipeRecord&)>& add, unsigned texts = listTextsAll,
                      const std::function<void(int)>& checkOrphans = nullptr);

} // namespace qv
