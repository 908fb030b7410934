/*
 * Works out totals, unit changes, names and the style list around a recipe. Weight totals come
 * either from the ingredient grid or from the stored item records, and both paths bring each row
 * to one weight unit through weightFactor. A recipe moved to other units has its rates taken
 * through gallons per pound and its temperatures through Fahrenheit. The style filter is shared
 * state: clearStyleFilter resets it, styleFilterAccepts tests one style against it, and
 * filteredStyleList builds the sorted list from that test.
 */
#include "recipe/Recipes.h"
#include "common/RecipeRecords.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/IngredientGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace qv {

namespace {

// weightConversion(from, to), 0 for an index outside the list so that a bad
// row counts nothing instead of reading past the table.
double weightFactor(int from, int to)
{
    if (from < 0 || from > 3 || to < 0 || to > 3) return 0;
    return weightConversion[from][to];
}

// Whole minutes of a boil-time cell, rounded down.
int storedItemCount(const RecipeData& recipe) { return std::clamp<int>(recipe.recipe.itemCount, 0, kMaxRecipeItems); }

} // namespace

RecipeMeasure measureOf(const RecipeRecord& recipe)
{
    return recipeMeasure(recipe.recipeUnitType, recipe.recipeVolumeUnits);
}

double convertTemperature(double degrees, const RecipeMeasure& from, const RecipeMeasure& to)
{
    // Returning early keeps a temperature such as 152.5 unrounded when the scale does not change.
    // Across scales the rounding can drift: 152 Fahrenheit becomes 67 Celsius, and 67 goes back to
    // 153.
    if (from.celsius == to.celsius) return degrees;
    return roundDecimals(to.temperatureFromFahrenheit(from.temperatureToFahrenheit(degrees)), 0);
}

void convertRecipeFigures(RecipeRecord& r, const RecipeMeasure& from, const RecipeMeasure& to)
{
    if (from.volumeUnit != to.volumeUnit || from.weightUnit != to.weightUnit) {
        // A rate is volume per weight, so a change of either unit alters it; gallons per pound is
        // the common middle step.
        for (double* rate : {&r.mashRate, &r.spargeRate})
            if (*rate > 0) *rate = roundSignificant(to.rateFromGallonsPerPound(from.rateToGallonsPerPound(*rate)), 3);
        r.mashWaterVolume = convertVolume(r.mashWaterVolume, from.volumeUnit, to.volumeUnit);
        r.spargeVolume = convertVolume(r.spargeVolume, from.volumeUnit, to.volumeUnit);
    }
    // The temperature scale is checked apart from the volume and weight units, so a change of
    // gallons to another volume unit on the same scale leaves the temperatures untouched.
    if (from.celsius == to.celsius) return;
    for (size_t i = 0; i < r.mashTemp.size(); ++i)
        if (r.mashTime[i] > 0) r.mashTemp[i] = convertTemperature(r.mashTemp[i], from, to);
    if (r.spargeTemp > 0) r.spargeTemp = convertTemperature(r.spargeTemp, from, to);
    for (size_t i = 0; i < r.fermentTemp.size(); ++i)
        if (r.fermentDuration[i] > 0 && r.fermentTemp[i] != kNoTemperature) r.fermentTemp[i] = convertTemperature(r.fermentTemp[i], from, to);
    // -9999 marks an ageing without a temperature. Converting it would give an ordinary number
    // that no longer matches this test.
    if (r.agingCount > 0 && r.agingTemp != -9999.0) r.agingTemp = convertTemperature(r.agingTemp, from, to);
}

QString recipeVolumeText(double volume)
{
    // 5.25 reads the same in both forms and is shown so; 5.28344 differs from its three-decimal
    // form 5.283 and is shown as 5.3.
    const QString upToThousandths = shownNumber(volume, u"0.0##");
    return shownNumberWhole(volume, u"0.0##") == upToThousandths ? upToThousandths : shownNumber(volume, u"0.0");
}


double getMashGrainWeight(const IngredientGrid& grid) { return getMashGrainWeight(grid, defaultSettings.MaltUnits); }

double getMashGrainWeight(const IngredientGrid& grid, int weightUnit)
{
    double total = 0;
    // Row 0 is passed over, and the first row that is not an item row ends the sum. With pounds
    // asked for, 8 pounds and 8 ounces of mashed malt give 8.5.
    for (int r = 1; grid.isItemRow(r); ++r) {
        if (grid.text(r, colMash) == QLatin1String("Yes"))
            total += grid.value(r, colQuantity) * weightFactor(grid.rowData(r), weightUnit);
    }
    return total;
}

// In hop rows the colColor column holds the boil time. Without a hop section the loop does not
// run, so both the weight and longestBoil are 0.
double getHopWeight(const IngredientGrid& grid, int16_t& longestBoil)
{
    longestBoil = 0;
    double total = 0;
    const int first = grid.findSectionRow(kindHops);
    for (int r = first; first > 0 && grid.isItemRow(r); ++r) {
        total += grid.value(r, colQuantity) * weightFactor(grid.rowData(r), 1);
        // Clamped before the cast, because converting a double outside the range of int16_t is
        // undefined. A cell of 59.9 counts as 59.
        const double t = std::clamp(std::floor(grid.value(r, colColor)), -32768.0, 32767.0);
        if (t > longestBoil) longestBoil = static_cast<int16_t>(t);
    }
    return total;
}

// Reads the same cells as getHopWeight, but as a double, so no clamp to 16 bits is needed.
double getMaxBoilTime(const IngredientGrid& grid)
{
    double longest = 0;
    const int first = grid.findSectionRow(kindHops);
    for (int r = first; first > 0 && grid.isItemRow(r); ++r) {
        const double t = std::floor(grid.value(r, colColor));
        if (t > longest) longest = t;
    }
    return longest;
}

double getStoredMashGrainWeight(const RecipeData& recipe)
{
    return getStoredMashGrainWeight(recipe, defaultSettings.MaltUnits);
}

double getStoredMashGrainWeight(const RecipeData& recipe, int weightUnit)
{
    double total = 0;
    // Items are numbered from 1, and the stored count is clamped to 0 up to kMaxRecipeItems, so a
    // damaged count cannot run past the records.
    for (int i = 1; i <= storedItemCount(recipe); ++i) {
        const RecipeItemRecord& item = recipe.items[static_cast<size_t>(i)];
        if (item.itemType == kindMalt && item.mash != 0)
            total += item.quantity * weightFactor(item.units, weightUnit);
    }
    return total;
}

double getStoredRecipeCost(const RecipeData& recipe)
{
    double total = 0;
    for (int i = 1; i <= storedItemCount(recipe); ++i) {
        const RecipeItemRecord& item = recipe.items[static_cast<size_t>(i)];
        // No weight conversion takes place here, so each unit cost has to be per the unit its
        // quantity is in.
        total += item.unitCost * item.quantity;
    }
    return total;
}

QString replaceCharAt(const QString& text, int position, const QString& replacement)
{
    if (position < 1) return text;
    // left and mid accept positions past the end, which is what makes the append work. An empty
    // replacement deletes the character: position 2 of "abc" gives "ac".
    return text.left(position - 1) + replacement + text.mid(position);
}

QString makeSafeFileName(const QString& text, bool unixCompatible)
{
    // A control character (the substitute byte a record holds for a letter it
    // lost) has no place in a file name.
    QString s;
    s.reserve(text.size());
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control) s += c;
    // Trimming comes after the control characters are gone, so blanks that stood behind one at
    // either end are removed too.
    s = trimBlanks(s);
    for (QChar& c : s) {
        switch (c.unicode()) {
        case u'"':
        case u'\'':
        case u'/':
        case u'\\':
        case u':':
        case u'|': c = QLatin1Char('-'); break;
        case u' ':
            if (unixCompatible) c = QLatin1Char('_');
            break;
        default:
            // A name safe on every system and in every shell holds letters,
            // digits, ".", "-" and "_" only.
            if (unixCompatible && !c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char('-') &&
                c != QLatin1Char('_'))
                c = QLatin1Char('_');
            break;
        }
    }
    // Nor does it start as a hidden file or a command's option does.
    if (unixCompatible)
        for (QChar& c : s) {
            // Stops at the first other character, so "..-a" becomes "___a" while later dots stay.
            // It runs after the replacements above, so a leading "/" that became "-" is caught as
            // well.
            if (c != QLatin1Char('.') && c != QLatin1Char('-')) break;
            c = QLatin1Char('_');
        }
    return s;
}

// Keeps the part after " -- " if there is one, then mostly the consonants and digits: "Pale Ale"
// gives "palal". The vowels are also in the dropped list, so one that is not at a word start falls
// through the first test and is left out.
QString makeShortName(const QString& title)
{
    static const QString vowels = QStringLiteral("aeiou");
    static const QString dropped = QStringLiteral(" aeiou~`@#$%^&*()-_+=?/>.<,':;]}[{\"");

    QString s = title;
    const int sep = s.indexOf(QLatin1String(" -- "));
    if (sep >= 0) s = trimBlanks(QStringView(s).mid(sep + 4));

    QString result;
    bool wordStart = true;
    for (const QChar c : s) {
        // No control character (a record's substitute for a lost letter).
        if (c.category() == QChar::Other_Control) continue;
        const QChar lower = c.toLower();
        if (vowels.contains(lower) && wordStart) {
            result += c;
            wordStart = false;
            if (result.size() > 7) break;
        } else if (!dropped.contains(lower)) {
            result += c;
            wordStart = false;
            if (result.size() > 7) break;
        }
        // A vowel is kept at the start of a word and right after the first letter.
        if (result.size() == 1 || c == QLatin1Char(' ')) wordStart = true;
    }
    if (result.isEmpty()) result = QStringLiteral("beer");
    return result.toLower();
}

QString commasToTildes(QString& text)
{
    text.replace(QLatin1Char(','), QLatin1Char('~'));
    return text;
}

double roundToTwentieth(double quantity)
{
    if (quantity <= 0.5) return quantity;
    // The added 0.005 moves the turning point from 0.025 to 0.02 above a step: 1.022 becomes 20.54
    // twentieths, rounds to 21 and gives 1.05, while 1.01 gives 1.0.
    return roundHalfEven((quantity + 0.005) * 20.0) / 20.0;
}

void clearStyleFilter()
{
    styleFilterSources = {true, true, true};
    styleFilterText.clear();
}

bool styleFilterAccepts(int source, const QString& styleName)
{
    // A source the filter has no switch for is not listed.
    if (source < 0 || source >= static_cast<int>(styleFilterSources.size())) return false;
    if (!styleFilterSources[static_cast<size_t>(source)]) return false;
    if (styleFilterText.isEmpty()) return true;
    // The style name is trimmed but the filter text is not, so blanks typed around the filter text
    // must match too.
    return trimBlanks(styleName).toLower().contains(styleFilterText.toLower());
}

QList<StyleListEntry> filteredStyleList(const QList<std::pair<int, QString>>& styles)
{
    QList<StyleListEntry> out;
    // The table index is stored before sorting, so an entry still leads back to its style. The
    // stable sort keeps names that differ only in case in table order.
    for (int i = 0; i < styles.size(); ++i)
        if (styleFilterAccepts(styles[i].first, styles[i].second)) out.append({trimBlanks(styles[i].second), i});
    std::stable_sort(out.begin(), out.end(), [](const StyleListEntry& a, const StyleListEntry& b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    return out;
}

QString extractionPercentCaption(double extraction)
{
    // An extraction of 1.037 gives 0.037 / 0.047, shown as (79%); 1.047 is (100%), and higher
    // values go above that.
    if (extraction >= 1.0 && extraction < 2.0) return shownNumber((extraction - 1.0) / 0.047, u"(0%)");
    return QStringLiteral("(0%)");
}

} // namespace qv
