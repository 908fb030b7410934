/*
 * Holds the built-in malts and the fixed bills a new recipe starts from, with the mash type and
 * sparge temperature that go with it. A bill is picked by kind of mash and colour band, and malt()
 * turns each built-in malt and its share into the texts and look-up range of a StarterMalt.
 */
#include "library/NewRecipeWizard.h"
#include "common/RecipeRecords.h"
#include "common/TextRules.h"
#include "preferences/Preferences.h"
#include "recipe/RecipeCommands.h"
#include "recipe/Recipes.h"

namespace qv {

namespace {

// low and high bound the colour for the inventory look-up and enclose the malt's own: Munich Malt
// has 13 within 8 to 15.
struct BuiltIn {
    const char* name;
    double color;
    double extraction;
    const char* mash;
    double low, high;
};

const BuiltIn kVeryLightDme{"Very Light DME", 1.5, 1.035, "No", 1.0, 1.5};
const BuiltIn kAmberDme{"Amber DME", 12.0, 1.030, "No", 8.0, 13.0};
const BuiltIn kDarkDme{"Dark DME", 120.0, 1.030, "No", 100.0, 140.0};
const BuiltIn kBlackPatent{"Black Patent Malt", 500.0, 1.024, "Yes", 300.0, 550.0};
const BuiltIn kPale{"Pale Malt", 2.0, 1.033, "Yes", 1.0, 3.0};
const BuiltIn kMunich{"Munich Malt", 13.0, 1.033, "Yes", 8.0, 15.0};
const BuiltIn kCrystal60{"American Crystal Malt  60L", 60.0, 1.033, "Yes", 40.0, 80.0};
const BuiltIn kCrystal20{"American Crystal Malt  20L", 20.0, 1.033, "Yes", 15.0, 30.0};

// The colour and extraction show as the desktop shows numbers, like those an
// inventory malt brings.
StarterMalt malt(const BuiltIn& b, int pct)
{
    // The values go in by position and the first five are all texts, so a changed order of
    // StarterMalt's fields would still compile and mix them up.
    return {QString::fromLatin1(b.name), QString::number(pct), shownNumber(b.color, u"0.0"),
            shownNumber(b.extraction, u"0.000"), QString::fromLatin1(b.mash), b.low, b.high};
}

} // namespace

void fillMissingMashTemps(RecipeRecord& recipe, const Preferences& prefs)
{
    // Written as "not above 0" so that a NaN is filled too; a temperature above 0 stays as it is.
    if (!(recipe.spargeTemp > 0)) recipe.spargeTemp = waterDefaults(measureOf(recipe), prefs).spargeTemp;
}

int16_t mashTypeOfChoice(int choice)
{
    // The choice is not the index itself: all grain is choice 2 but mash type 3. An unknown choice
    // counts as no mash.
    switch (choice) {
    case newPartialMash: return 1;
    case newAllMash: return 3;
    default: return 0;
    }
}

std::vector<StarterMalt> starterGrainBill(int choice, double targetColor)
{
    // The lower bound belongs to the band: 5.9 gives 0, 6 gives 1, 20 gives 2.
    const int band = targetColor < 6 ? 0 : targetColor < 20 ? 1 : 2;
    switch (choice) {
    case newPartialMash:
        // The extract carries the bill; it also takes the share that would
        // otherwise leave the bill short of 100 (formulated only at 100).
        if (band == 0) return {malt(kVeryLightDme, 70), malt(kAmberDme, 25), malt(kPale, 5)};
        // A changed share needs another to balance it: 65 + 5 + 25 + 5 = 100.
        if (band == 1) return {malt(kVeryLightDme, 65), malt(kPale, 5), malt(kDarkDme, 25), malt(kMunich, 5)};
        return {malt(kVeryLightDme, 88), malt(kPale, 2), malt(kCrystal60, 8), malt(kBlackPatent, 2)};
    case newAllMash:
        if (band == 0) return {malt(kPale, 70), malt(kCrystal20, 30)};
        if (band == 1) return {malt(kPale, 70), malt(kCrystal60, 30)};
        return {malt(kPale, 95), malt(kBlackPatent, 5)};
    default:
        if (band == 0) return {malt(kVeryLightDme, 50), malt(kAmberDme, 50)};
        if (band == 1) return {malt(kVeryLightDme, 50), malt(kDarkDme, 50)};
        return {malt(kVeryLightDme, 95), malt(kBlackPatent, 5)};
    }
}

} // namespace qv
