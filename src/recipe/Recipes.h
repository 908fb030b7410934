#pragma once
// Shared procedures and data around the current recipe: totals read from the
// ingredient grid (so they include unsaved edits) and from the stored items,
// small text helpers for file names and instructions, the rounding of
// rescaled quantities, and the filter of the recipe window's style list.
#include "preferences/Measures.h"
#include "common/StateReset.h"

#include <QList>
#include <QString>
#include <array>
#include <cstdint>

namespace qv {

class IngredientGrid;
struct RecipeData;
struct RecipeRecord;

// ---- data ------------------------------------------------------------------

struct RecipeToolsState {
    // Filter of the recipe window's style list: which style sources are listed
    // (0 Custom, 1 AOB, 2 BJCP) and a text the style name must contain ("" = any).
    std::array<bool, 3> styleFilterSources{true, true, true};
    QString styleFilterText;
    // The inventory check offers its update commands only while these are set;
    // the recipe window sets them when it loads.
    bool inventoryUpdatePending = false;
    bool shoppingListUpdatePending = false;

    void reset() { *this = RecipeToolsState{}; }
};
inline RecipeToolsState recipeTools;
inline const StateReset recipeToolsReset{[] { recipeTools.reset(); }};

inline std::array<bool, 3>& styleFilterSources = recipeTools.styleFilterSources;
inline QString& styleFilterText = recipeTools.styleFilterText;
inline bool& inventoryUpdatePending = recipeTools.inventoryUpdatePending;
inline bool& shoppingListUpdatePending = recipeTools.shoppingListUpdatePending;

// ---- the recipe's own units ---------------------------------------------------

// The units of a recipe's mash and sparge figures, water volumes and
// temperatures: its volume unit, and the grain weight and temperature scale of
// its measure system.
RecipeMeasure measureOf(const RecipeRecord& recipe);

// A recipe moved into other units keeps its own figures right: the mash and
// sparge rates (volume per grain weight, to three significant digits), the
// mash and sparge water volumes, and the temperatures of the mash steps, the
// sparge, the fermentation stages and the ageing (whole degrees). Figures not
// given (0, an unused step or stage, no ageing temperature) stay as they are.
void convertRecipeFigures(RecipeRecord& recipe, const RecipeMeasure& from, const RecipeMeasure& to);
// A temperature on the other scale, in whole degrees (as it is on the same scale).
double convertTemperature(double degrees, const RecipeMeasure& from, const RecipeMeasure& to);

// A recipe volume (fermentation or boil) for the eye: the number whole where
// it has no more than three decimals, so a volume typed or stored as 5.25 or
// 23.456 shows as it is; else, as a volume the program worked out (converted
// into another unit, scaled, planned) has, to a tenth. The recipe keeps and
// computes with the number itself.
QString recipeVolumeText(double volume);

// ---- totals of the ingredient grid -------------------------------------------

// Weight of the malt rows marked "Yes" for mashing, in Preferences.MaltUnits,
// or in the weight unit given (weightUnits).
double getMashGrainWeight(const IngredientGrid& grid);
double getMashGrainWeight(const IngredientGrid& grid, int weightUnit);
// Total hop weight in ounces; longestBoil gets the longest boil in whole minutes.
double getHopWeight(const IngredientGrid& grid, int16_t& longestBoil);
// The longest hop boil time in whole minutes, 0 without hops.
double getMaxBoilTime(const IngredientGrid& grid);

// ---- totals of a recipe as stored (its ingredient records) ---------------------

double getStoredMashGrainWeight(const RecipeData& recipe);
double getStoredMashGrainWeight(const RecipeData& recipe, int weightUnit);
double getStoredRecipeCost(const RecipeData& recipe);

// ---- text helpers --------------------------------------------------------------

// The character at 1-based `position` replaced by `replacement` (appended past
// the end); the text unchanged for a position below 1.
QString replaceCharAt(const QString& text, int position, const QString& replacement);
// Trimmed, without control characters, with " ' / \ : | turned into "-".
// Unix-compatible on request: blanks and every other character but letters,
// digits, "." and "-" into "_", and no "." or "-" at the start.
QString makeSafeFileName(const QString& text, bool unixCompatible);
// A lower-case file base name of at most 8 characters ("beer" when nothing is left).
QString makeShortName(const QString& title);
// Every "," becomes "~", in place; the changed text is returned as well.
QString commasToTildes(QString& text);

// Rescaled quantities above 0.5 go to the nearest twentieth.
double roundToTwentieth(double quantity);

// ---- style list filter --------------------------------------------------------------

// Lists every style of every source again.
void clearStyleFilter();

// Whether a style of that source and name passes the filter.
bool styleFilterAccepts(int source, const QString& styleName);

struct StyleListEntry {
    QString text; // the style name without surrounding blanks
    int index;    // the style's index in the style table
};
// The entries of the style list for styles given in table order as
// (source, name): the filtered styles, sorted by name without regard to case.
QList<StyleListEntry> filteredStyleList(const QList<std::pair<int, QString>>& styles);

// ---- edit panel ------------------------------------------------------------------

// A malt's extraction as a share of 0.047 gravity points, "(79%)"; the text
// "(0%)" for an extraction outside 1.0 up to (not including) 2.0.
QString extractionPercentCaption(double extraction);

} // namespace qv
