#pragma once
// The starting grain bill of a new recipe: malt names and target shares by
// the kind of mash and the colour band of the style (below 6, 6 to below 20,
// 20 and more), each malt taken from the malt inventory when it holds one.
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace qv {

struct Preferences;
struct RecipeRecord;

// A recipe the program makes for the user (this wizard, the recipe reader)
// takes the user's sparge temperature when it has none (0 or less), on the
// recipe's own scale, so that its instructions and sheet never ask for water
// of 0 degrees.
void fillMissingMashTemps(RecipeRecord& recipe, const Preferences& prefs);

// The kinds of mash offered: 0 no mash, 1 partial mash, 2 all grain.
enum NewRecipeMash : int { newNoMash = 0, newPartialMash = 1, newAllMash = 2 };

// The recipe's mash type (index into mashTypes) for a kind of mash: 0, 1, 3.
int16_t mashTypeOfChoice(int choice);

struct StarterMalt {
    QString name;
    QString targetPct;
    QString color;      // as the desktop shows numbers
    QString extraction; // likewise
    QString mash;
    double lookUpLow = 0; // colour range for the inventory look-up
    double lookUpHigh = 0;
};

// The bill for a kind of mash and the style's target colour. Every bill's
// shares total 100.
std::vector<StarterMalt> starterGrainBill(int choice, double targetColor);

// A malt of the inventory as its list shows it.
struct InventoryMalt {
    QString name;
    QString cost;
    QString color;
    QString extraction;
    QString mash;
};

// Where the wizard looks for a malt of the inventory (the name in any letter
// case, else one with that mash flag inside the colour range); unset, it
// asks the program's inventory.
inline std::function<std::optional<InventoryMalt>(const QString& name, double low, double high, const QString& mash)>
    inventoryMaltLookUp;

} // namespace qv
