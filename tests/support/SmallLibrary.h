#pragma once
// A small recipe library for the list's tests: equal names, equal dates, a
// free slot (5, stored then deleted) and a recipe named like the group nodes'
// tag; and the tree each sort mode makes of it, as indented texts.
#include "library/RecipeTree.h"
#include "support/SampleRecipes.h"

#include <QList>
#include <QStringList>

namespace qv::test {

inline QList<SampleRecipe> smallLibrary()
{
    return {
        {1, "IPA", "American IPA", 0, "May-01-2008", 2},
        {2, "IPA", "", 1, "", 0},
        {3, "amber", "0", 0, "Jan-15-2007", 2},
        {4, "Bock", "Bock", 1, "May-01-2008", 0},
        {5, "gone", "", 0, "", 0},
        {6, "Parent", "Bock", 0, "Dec-24-2009", 1},
    };
}
inline constexpr int kSmallLibraryDeletedSlot = 5;

struct SortedTree {
    int mode;
    QStringList tree;
};
inline QList<SortedTree> smallLibraryTrees()
{
    return {
        {sortByName, {"amber", "Bock", "IPA", "IPA 1", "Parent"}},
        {sortByStyle, {"<Not Specified>", "  amber", "  IPA 1", "American IPA", "  IPA", "Bock", "  Bock", "  Parent 1"}},
        {sortByType, {"Ale", "  amber", "  IPA", "  Parent 1", "Lager", "  Bock", "  IPA 1"}},
        {sortByDate,
         {"Unknown Creation Date", "  IPA 1", "Year 2007", "  2007-01-15 - amber", "Year 2008", "  2008-05-01 - Bock",
          "  2008-05-01 - IPA", "Year 2009", "  2009-12-24 - Parent 1"}},
        {sortByMashType, {"Infusion", "  amber", "  IPA", "No Mash", "  Bock", "  IPA 1", "Partial", "  Parent 1"}},
    };
}

} // namespace qv::test
