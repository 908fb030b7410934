/*
 * Translates between a recipe's stored fields and the values its windows edit. For a fermentation
 * stage, stageValues loads and stageFields stores: a missing temperature is a sentinel number in
 * the record and an empty optional in the form, and both directions check unit and vessel against
 * the same lists. Grid rows go one way, into the record's items, while comment text goes both
 * ways. The functions keep no state between calls.
 */
#include "recipe/RecipeFormFields.h"
#include "common/TextRules.h"
#include "preferences/Measures.h"
#include "recipe/IngredientGrid.h"

#include <algorithm>

namespace qv {

namespace {
int16_t inList(const QStringList& list, int16_t value) { return value >= 0 && value < list.size() ? value : -1; }
} // namespace

StageValues stageValues(double duration, int16_t units, double temp, int16_t vessel)
{
    StageValues v;
    // Written as a negation so that NaN, which fails the comparison, counts as an unused stage
    // too.
    if (!(duration > 0)) return v;
    v.duration = duration;
    v.units = inList(timeUnits, units);
    if (temp != kNoTemperature) v.temp = temp;
    v.vessel = inList(fermenterMaterials, vessel);
    return v;
}

QString stageNumberText(std::optional<double> value) { return value ? plainNumber(*value) : QString(); }

StageFields stageFields(const StageValues& stage)
{
    StageFields f;
    if (!(stage.duration.value_or(0) > 0)) return f;
    f.duration = *stage.duration;
    f.units = inList(timeUnits, stage.units);
    f.temp = stage.temp.value_or(kNoTemperature);
    f.vessel = inList(fermenterMaterials, stage.vessel);
    return f;
}

AgingFields agingFields(bool checked, std::optional<double> count, int16_t units, std::optional<double> temp)
{
    AgingFields f;
    if (!checked) return f;
    // Unlike a stage without a duration, a checked row without a count stores 0 and still keeps
    // its unit and temperature.
    f.count = toInt16(count.value_or(0));
    f.units = inList(timeUnits, units);
    f.temp = temp.value_or(kNoTemperature);
    return f;
}

int16_t firstSetOption(const std::array<bool, 4>& set)
{
    for (int16_t i = 1; i <= 3; ++i)
        if (set[static_cast<size_t>(i)]) return i;
    return 0;
}

int16_t checkedOption(int16_t value) { return value >= 0 && value <= 3 ? value : 0; }

QString temperatureUnitLabel(int16_t recipeUnitType) { return recipeMeasure(recipeUnitType, 1).temperatureName(); }

int gatherIngredients(const IngredientGrid& grid, std::array<RecipeItemRecord, kMaxRecipeItems + 1>& items,
                      bool& hasYeast)
{
    hasYeast = false;
    int count = 0;
    for (int r = 1; r <= grid.lastRow(); ++r) {
        if (!grid.isItemRow(r)) continue;
        ++count;
        const int16_t kind = static_cast<int16_t>(grid.sectionOf(r));
        if (kind == kindYeast) hasYeast = true;
        // Counting and the yeast check go on past the array's end, so a result above
        // kMaxRecipeItems tells the caller that rows were left out.
        if (count > kMaxRecipeItems) continue;
        // The count is already raised, so the first row fills item 1; item 0 and unused items keep
        // what they held.
        RecipeItemRecord& item = items[static_cast<size_t>(count)];
        item.itemType = kind;
        item.itemName = fixedField(grid.text(r, colName), 50);
        // The numbers the rows hold, whole: the cells only show them.
        item.quantity = grid.value(r, colQuantity);
        item.units = static_cast<int16_t>(grid.rowData(r));
        item.unitCost = grid.value(r, colCost);
        const double characteristic = grid.value(r, colExtraction);
        // The grid holds a yeast's figure times 100: 75 there is stored as 0.75.
        item.characteristic = kind == kindYeast ? characteristic / 100.0 : characteristic;
        item.colorOrBoilTime = grid.value(r, colColor);
        item.mash = grid.text(r, colMash) == QLatin1String("Yes") ? -1 : 0;
    }
    return count;
}

QString commentForBox(const QString& stored)
{
    QString t = stored;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t;
}

QString commentFromBox(const QString& boxText)
{
    // Every LF not already behind a CR gets one; the text between is copied
    // in runs (a pasted recipe may be a hundred thousand characters).
    const QStringView box(boxText);
    const char16_t* src = reinterpret_cast<const char16_t*>(box.data());
    auto lone = [src](qsizetype i) { return i == 0 || src[i - 1] != u'\r'; };
    qsizetype count = 0;
    for (qsizetype i = box.indexOf(u'\n'); i >= 0; i = box.indexOf(u'\n', i + 1))
        if (lone(i)) ++count;
    if (count == 0) return boxText;
    // The size must be exact, as the buffer starts uninitialized: "a\nb\r\nc" has 6 characters and
    // one lone LF, so 7 are written.
    QString t(box.size() + count, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(t.data());
    qsizetype from = 0;
    for (qsizetype i = box.indexOf(u'\n'); i >= 0; i = box.indexOf(u'\n', i + 1)) {
        if (!lone(i)) continue;
        dst = std::copy(src + from, src + i, dst);
        *dst++ = u'\r';
        // The LF itself opens the next run and is copied right behind the CR just written.
        from = i;
    }
    std::copy(src + from, src + box.size(), dst);
    return t;
}

} // namespace qv
