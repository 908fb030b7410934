/*
 * Keeps one registered list owner per Find mode and supplies the defaults an owner falls back on.
 * setFindOwner fills a slot, findOwner reads it, and the destructor empties it, so a lookup after
 * destruction gives null instead of a dangling pointer. The default list calls leave nothing to
 * search, while the tree calls walk the model that the given index belongs to.
 */
#include "services/FindOwner.h"

#include <QAbstractItemModel>
#include <array>

namespace qv {

namespace {
std::array<FindOwner*, 3> owners{};

// Guards both array accesses below: modes 0 to 2 pass, -1 and 3 do not.
bool validMode(int16_t mode) { return mode >= 0 && mode < int16_t(owners.size()); }
} // namespace

FindOwner::~FindOwner()
{
    // One owner may hold several modes, so the loop goes on after a match.
    for (FindOwner*& o : owners)
        if (o == this) o = nullptr;
}

int FindOwner::findItemCount(int) const { return 0; }
QString FindOwner::findItemText(int, int) const { return QString(); }
QString FindOwner::findItemTag(int, int) const { return QString(); }
void FindOwner::findShowList(int) {}
void FindOwner::findSelectItem(int, int) {}
void FindOwner::findItemClick(int) {}

QModelIndex FindOwner::findFirstNode() const { return QModelIndex(); }

QModelIndex FindOwner::findFirstChild(const QModelIndex& node) const
{
    if (!node.isValid() || !node.model()->hasIndex(0, 0, node)) return QModelIndex();
    return node.model()->index(0, 0, node);
}

QModelIndex FindOwner::findNextSibling(const QModelIndex& node) const
{
    if (!node.isValid()) return QModelIndex();
    return node.siblingAtRow(node.row() + 1);
}

QModelIndex FindOwner::findParentNode(const QModelIndex& node) const
{
    return node.isValid() ? node.parent() : QModelIndex();
}

QString FindOwner::findNodeText(const QModelIndex& node) const { return node.data(Qt::DisplayRole).toString(); }
QString FindOwner::findNodeImage(const QModelIndex&) const { return QString(); }
QString FindOwner::findNodeKey(const QModelIndex&) const { return QString(); }
void FindOwner::findSelectNode(const QModelIndex&) {}
std::unique_ptr<StoredRecipeSearch> FindOwner::findStoredRecipes() const { return nullptr; }

void setFindOwner(int16_t mode, FindOwner* owner)
{
    if (validMode(mode)) owners[size_t(mode)] = owner;
}

FindOwner* findOwner(int16_t mode) { return validMode(mode) ? owners[size_t(mode)] : nullptr; }

} // namespace qv
