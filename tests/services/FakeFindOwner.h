#pragma once
// A list window as the Find window sees it: five inventory lists, a style
// list (list 0 with tags) and a recipe tree of groups and recipe nodes. It
// records what Find asked of it.
#include "services/FindOwner.h"
#include "common/AppState.h"
#include "library/StoredRecipes.h"

#include <QStandardItemModel>
#include <QStringList>
#include <array>

namespace qv::test {

class FakeFindOwner : public FindOwner {
public:
    static constexpr int kImageRole = Qt::UserRole + 1;
    static constexpr int kKeyRole = Qt::UserRole + 2;

    std::array<QStringList, 5> lists; // inventory categories; list 0 also serves as the style list
    QStringList tags;                 // style comments, by position
    QStandardItemModel tree;
    QStringList calls;                // "show 2", "select 2 3", "click 2", "node R3"

    QStandardItem* addGroup(const QString& text)
    {
        auto* item = new QStandardItem(text);
        item->setData(QStringLiteral("ClosedBook"), kImageRole);
        item->setData(QStringLiteral("G") + text, kKeyRole);
        tree.appendRow(item);
        return item;
    }
    // A recipe node under a group, or at the top when group is nullptr.
    QStandardItem* addRecipe(QStandardItem* group, const QString& title, int recipeId)
    {
        auto* item = new QStandardItem(title);
        item->setData(QStringLiteral("Leaf"), kImageRole);
        item->setData(QStringLiteral("R%1").arg(recipeId), kKeyRole);
        if (group)
            group->appendRow(item);
        else
            tree.appendRow(item);
        return item;
    }

    int findItemCount(int list) const override { return inRange(list) ? int(lists[size_t(list)].size()) : 0; }
    QString findItemText(int list, int item) const override
    {
        return inRange(list) ? lists[size_t(list)].value(item - 1) : QString();
    }
    QString findItemTag(int, int item) const override { return tags.value(item - 1); }
    void findShowList(int list) override
    {
        calls << QStringLiteral("show %1").arg(list);
        currentInvCategory = list + 1; // the tab's Click handler switches the category
    }
    void findSelectItem(int list, int item) override { calls << QStringLiteral("select %1 %2").arg(list).arg(item); }
    void findItemClick(int list) override { calls << QStringLiteral("click %1").arg(list); }

    QModelIndex findFirstNode() const override { return tree.index(0, 0); }
    QString findNodeImage(const QModelIndex& node) const override { return node.data(kImageRole).toString(); }
    QString findNodeKey(const QModelIndex& node) const override { return node.data(kKeyRole).toString(); }
    void findSelectNode(const QModelIndex& node) override { calls << QStringLiteral("node ") + findNodeKey(node); }
    // The recipe tree stands for the library's recipes, as the recipe list's does.
    std::unique_ptr<StoredRecipeSearch> findStoredRecipes() const override { return storedRecipeSearch(); }

private:
    static bool inRange(int list) { return list >= 0 && list < 5; }
};

} // namespace qv::test
