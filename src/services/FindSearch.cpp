/*
 * Carries out one press of Find Next. findNext picks a walk by mode; the walk resumes from the
 * position kept in the object, compares texts through findMatches and, on a hit, has the owner
 * select the entry. When a walk runs out, regionSearched leaves a notice and sets newSearch, so
 * the next press starts over. The three walks share newSearch and foundAny, while each keeps a
 * position of its own.
 */
#include "services/FindSearch.h"
#include "common/AppState.h"
#include "common/TextRules.h"

#include <memory>

namespace qv {

namespace {

const QString kFindTitle = QStringLiteral("Find");
const QString kLeafImage = QStringLiteral("Leaf");
constexpr int kCategoryCount = 5;

int nextCategory(int c) { return (c + 1) % kCategoryCount; }

} // namespace

QString prepareFindText(const QString& text, bool matchCase, bool wholeWords)
{
    QString s = matchCase ? text : text.toLower();
    // The added blanks let a word match at either end of the text: " ale " is found in " pale ale
    // " but not in " pale ". Only blanks bound a word, so " ale, dark " does not match.
    if (wholeWords) s = QLatin1Char(' ') + s + QLatin1Char(' ');
    return s;
}

bool findMatches(const QString& candidate, const QString& preparedTarget, bool matchCase, bool wholeWords)
{
    // Case was already levelled on both sides if it is to be ignored, so the target must have been
    // prepared with the same two flags.
    return prepareFindText(candidate, matchCase, wholeWords).contains(preparedTarget, Qt::CaseSensitive);
}

FindOutcome FindSearch::findNext(int16_t mode, FindOwner* owner, const FindOptions& options)
{
    // Cleared first, so that a message from the previous press is not shown again.
    notice.reset();
    if (!owner) return FindOutcome::NoSearch;
    switch (mode) {
    case findInventory: return findNextInventory(*owner, options);
    case findRecipes: return findNextRecipe(*owner, options);
    case findStyles: return findNextStyle(*owner, options);
    default: return FindOutcome::NoSearch;
    }
}

FindOutcome FindSearch::regionSearched()
{
    notice = Notice{foundAny ? QStringLiteral("Specified region searched, No more matches")
                             : QStringLiteral("Specified region searched, No matches"),
                    MsgIcon::None, kFindTitle};
    newSearch = true;
    return FindOutcome::RegionSearched;
}

FindOutcome FindSearch::findNextInventory(FindOwner& owner, const FindOptions& o)
{
    const QString target = prepareFindText(o.text, o.matchCase, o.wholeWords);
    const bool allCategories = !o.currentCategoryOnly;
    // The inventory window keeps its tab at 1 to 5; anything else starts at Malt.
    const int current = (currentInvCategory >= 1 && currentInvCategory <= kCategoryCount) ? currentInvCategory - 1 : 0;
    auto inRange = [](int c) { return c >= 0 && c < kCategoryCount; };

    if (newSearch) {
        // startCategory stays at the tab shown even when the loop below moves on past empty lists;
        // it marks where a full round ends. With tab 3 shown and list 2 empty, the walk covers 3,
        // 4, 0 and 1, and ends on reaching 2.
        startCategory = searchCategory = int16_t(current);
        searchItem = 1;
        newSearch = false;
        foundAny = false;
        while (owner.findItemCount(searchCategory) <= 0) {
            if (allCategories) searchCategory = int16_t(nextCategory(searchCategory));
            // Being back at the start means that all five lists are empty.
            if (!allCategories || searchCategory == startCategory) {
                notice = Notice{QStringLiteral("No inventory items to be searched"), MsgIcon::None, kFindTitle};
                newSearch = true;
                return FindOutcome::NothingToSearch;
            }
        }
    } else {
        if (!inRange(searchCategory)) searchCategory = 0;
        if (!inRange(startCategory)) startCategory = 0;
        // Steps past the item reached last, which would otherwise be found again.
        ++searchItem;
    }

    for (;;) {
        // End of a list: the next category that has items, unless the
        // search keeps to one category or has come round to where it began.
        while (searchItem > owner.findItemCount(searchCategory)) {
            if (!allCategories) return regionSearched();
            searchCategory = int16_t(nextCategory(searchCategory));
            searchItem = 1;
            // The starting list was searched from its first item, so coming back to it ends the
            // round.
            if (searchCategory == startCategory) return regionSearched();
        }
        if (findMatches(owner.findItemText(searchCategory, searchItem), target, o.matchCase, o.wholeWords)) break;
        ++searchItem;
    }

    foundAny = true;
    if (searchCategory != current) owner.findShowList(searchCategory);
    owner.findSelectItem(searchCategory, searchItem);
    owner.findItemClick(searchCategory);
    return FindOutcome::Found;
}

FindOutcome FindSearch::findNextRecipe(FindOwner& owner, const FindOptions& o)
{
    const QString target = prepareFindText(o.text, o.matchCase, o.wholeWords);
    std::unique_ptr<StoredRecipeSearch> stored;
    if (o.titlesAndRecipes) {
        stored = owner.findStoredRecipes();
        // Returns before any kept position changes, so a later press resumes from the same place.
        if (stored && !stored->open()) return FindOutcome::Stopped;
    }
    // A stored text is compared without the blanks at its ends.
    const auto storedHit = [&](const QString& field) {
        return findMatches(trimBlanks(field), target, o.matchCase, o.wholeWords);
    };

    const QModelIndex first = owner.findFirstNode();
    // The next node without going down: the next sibling, else that of the nearest ancestor that
    // has one, else invalid at the end of the tree.
    auto nodeAfter = [&](QModelIndex node) {
        for (;;) {
            const QModelIndex next = owner.findNextSibling(node);
            if (next.isValid()) return next;
            node = owner.findParentNode(node);
            if (!node.isValid()) return QModelIndex();
        }
    };

    // A kept node that has left the tree (rebuilt, or its recipe deleted)
    // cannot be continued from: the search starts over.
    const bool nodeKept = searchNode.isValid() && first.isValid() && searchNode.model() == first.model();
    QModelIndex node;
    if (newSearch || !nodeKept) {
        node = first;
        newSearch = false;
        foundAny = false;
    } else {
        // A press ends with a kept node only on a recipe, so not looking for children here skips
        // nothing.
        node = nodeAfter(searchNode);
    }

    while (node.isValid()) {
        // Recorded before the comparison, so that after a Stopped result the next press goes on
        // past this recipe.
        searchNode = node;
        if (owner.findNodeImage(node) != kLeafImage) {
            // A group hands over to its first recipe; an empty one is passed over.
            const QModelIndex child = owner.findFirstChild(node);
            node = child.isValid() ? child : nodeAfter(node);
            continue;
        }
        bool hit = findMatches(owner.findNodeText(node), target, o.matchCase, o.wholeWords);
        // The stored recipe is consulted only when the title did not match.
        if (!hit && stored) {
            const StoredRecipeSearch::Result r = stored->matches(owner.findNodeKey(node), storedHit);
            if (r == StoredRecipeSearch::Result::Stopped) return FindOutcome::Stopped;
            hit = r == StoredRecipeSearch::Result::Match;
        }
        if (hit) {
            foundAny = true;
            owner.findSelectNode(node);
            return FindOutcome::Found;
        }
        node = nodeAfter(node);
    }
    searchNode = QPersistentModelIndex();
    return regionSearched();
}

FindOutcome FindSearch::findNextStyle(FindOwner& owner, const FindOptions& o)
{
    const QString target = prepareFindText(o.text, o.matchCase, o.wholeWords);
    if (newSearch) {
        styleItem = 1;
        newSearch = false;
        foundAny = false;
    } else {
        ++styleItem;
    }
    // An empty list fails this test at once and ends as a searched region.
    for (; styleItem <= owner.findItemCount(0); ++styleItem) {
        if (findMatches(owner.findItemText(0, styleItem), target, o.matchCase, o.wholeWords) ||
            (o.namesAndComments &&
             findMatches(trimBlanks(owner.findItemTag(0, styleItem)), target, o.matchCase, o.wholeWords))) {
            foundAny = true;
            owner.findSelectItem(0, styleItem);
            owner.findItemClick(0);
            return FindOutcome::Found;
        }
    }
    // The style search does not wrap.
    return regionSearched();
}

} // namespace qv
