#pragma once
// The Find window's search: the comparison rule, and the walk through the
// owner's list (inventory categories, the recipe tree with the stored recipes
// behind it, the style list) with the position kept between presses.
#include "services/FindOwner.h"
#include "platform/Prompt.h"

#include <QPersistentModelIndex>
#include <QString>
#include <cstdint>
#include <optional>

namespace qv {

inline constexpr int kMaxFindTextLength = 120;

// The text to look for, or a text to look in: lower-cased unless case counts,
// then with one blank added at each end for whole words. Not trimmed.
QString prepareFindText(const QString& text, bool matchCase, bool wholeWords);

// Whether a candidate, prepared the same way, holds the prepared target.
bool findMatches(const QString& candidate, const QString& preparedTarget, bool matchCase, bool wholeWords);

// The window's text and options at the press.
struct FindOptions {
    QString text;
    bool wholeWords = false;
    bool matchCase = false;
    bool currentCategoryOnly = false; // inventory: "Current Category" instead of "All Categories"
    bool titlesAndRecipes = false;    // recipes: "Titles && Recipes" instead of "Titles Only"
    bool namesAndComments = false;    // styles: "Names && Comments" instead of "Style Names Only"
};

enum class FindOutcome {
    Found,           // an entry was selected in the owner's list
    RegionSearched,  // the list is exhausted; the next press starts over (notice: the end message)
    NothingToSearch, // inventory: no items in the region (notice: its message)
    Stopped,         // recipes: a file error was reported; the next press goes on after the recipe reached
    NoSearch,        // unknown mode or no owner: nothing done
};

class FindSearch {
public:
    // One press of Find Next in the given mode.
    FindOutcome findNext(int16_t mode, FindOwner* owner, const FindOptions& options);

    FindOutcome findNextInventory(FindOwner& owner, const FindOptions& options);
    FindOutcome findNextRecipe(FindOwner& owner, const FindOptions& options);
    FindOutcome findNextStyle(FindOwner& owner, const FindOptions& options);

    // State kept between presses. The positions of each mode are its own;
    // newSearch and foundAny are shared.
    int16_t startCategory = 0;  // inventory: category where the search began, 0..4
    int16_t searchItem = 0;     // inventory: item reached in searchCategory, from 1
    int16_t searchCategory = 0; // inventory: category reached, 0..4
    int16_t styleItem = 0;      // styles: item reached, from 1
    bool newSearch = true;
    bool foundAny = false;
    QPersistentModelIndex searchNode; // recipes: node reached; invalid when none
    // What the window shows after the last press, when anything.
    std::optional<Notice> notice;

private:
    FindOutcome regionSearched();
};

} // namespace qv
