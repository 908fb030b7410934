/*
 * Drives the inventory edit panel and passes items on to other lists. A table of fields per
 * category, built on first use, fixes the order of the fields; the functions below find a field by
 * its index in that table or by its column key. Text leaving a field is parsed and rewritten by
 * the field's pattern, and a separate step pads it for the list column. The later functions
 * combine an item, taken from panel texts or from the shared inventory list, with the preferred
 * quantities in defaultSettings to fill a recipe or formulator row. The last one walks the whole
 * inventory and puts low items on the shared shopping list.
 */
#include "inventory/InventoryPanel.h"

#include <algorithm>
#include <functional>

#include "common/TextRules.h"
#include "inventory/InventoryFiles.h"
#include "inventory/InventoryModel.h"
#include "preferences/Preferences.h"

namespace qv {

namespace {

// Builds one field's description from its column key. The category indexes the label array, so it
// must be 0 to 4. The final return has no test of its own: a key that matches none above it is
// described as the reorder quantity, so a new key needs its own line before it.
InvField fieldOf(const char* key, int category)
{
    const QString k = QLatin1String(key);
    if (k == QLatin1String("Item")) {
        static const char* const labels[] = {"Malt:", "Hops:", "Other:", "Yeast:", "Item:"};
        return {k, QLatin1String(labels[category]), 50, false, QString()};
    }
    // Supplies drop the decimal of a whole number (12 shows as "12"), while the other categories
    // keep at least one ("12.0").
    if (k == QLatin1String("Qty"))
        return {k, QStringLiteral("Qty:"), 7, true, category == invSupplies ? QStringLiteral("0.#") : QStringLiteral("0.0#")};
    if (k == QLatin1String("Cost")) return {k, QStringLiteral("Cost per Unit:"), 7, true, QStringLiteral("Currency")};
    if (k == QLatin1String("Extract")) return {k, QStringLiteral("Extraction Rating:"), 5, true, QStringLiteral("0.000")};
    if (k == QLatin1String("Color")) return {k, QStringLiteral("Color:"), 6, true, QStringLiteral("0.0")};
    if (k == QLatin1String("Alpha")) return {k, QStringLiteral("Alpha Acids %:"), 5, true, QStringLiteral("0.0#")};
    if (k == QLatin1String("Atten")) return {k, QStringLiteral("Attenuation %:"), 5, true, QStringLiteral("0.#")};
    if (k == QLatin1String("Vintage")) return {k, QStringLiteral("Vintage:"), 50, false, QString()};
    if (k == QLatin1String("Comments")) return {k, QString(), 30000, false, QString()};
    if (k == QLatin1String("ReorderThresh")) return {k, QStringLiteral("Reorder Threshold:"), 6, true, QStringLiteral("0.##")};
    return {k, QStringLiteral("Reorder Qty:"), 7, true, QStringLiteral("0.##")};
}

// The order of the keys becomes the field index that callers use, including the fixed indexes in
// invNewItemDefaults and invFormulatorAddition; reordering a list means changing those too.
std::vector<InvField> build(int category, std::initializer_list<const char*> keys)
{
    std::vector<InvField> out;
    for (const char* k : keys) {
        InvField f = fieldOf(k, category);
        const bool amount = f.key == QLatin1String("Qty") || f.key == QLatin1String("Cost") ||
                            f.key == QLatin1String("ReorderThresh") || f.key == QLatin1String("ReorderQty");
        // The typing limit of an amount depends on its record's precision, while maxLength stays
        // the alignment width. Malt and hops quantities both align to 7 characters, but malt's
        // limit comes from 15 digits and hops' from 7.
        f.typedLength = amount ? typedAmountLength(invNumberDigits(category, f.key)) : f.maxLength;
        out.push_back(f);
    }
    return out;
}

} // namespace

const std::vector<InvField>& invPanelFields(int category)
{
    // Rows stand in the order of the category enum, because the category number is the index into
    // this table.
    static const std::vector<std::vector<InvField>> fields = {
        build(invMalt, {"Item", "Qty", "Cost", "Extract", "Color", "Vintage", "Comments", "ReorderThresh", "ReorderQty"}),
        build(invHops, {"Item", "Qty", "Cost", "Alpha", "Vintage", "Comments", "ReorderThresh", "ReorderQty"}),
        build(invOther, {"Item", "Qty", "Cost", "Vintage", "Comments", "ReorderThresh", "ReorderQty"}),
        build(invYeast, {"Item", "Qty", "Cost", "Atten", "Vintage", "Comments", "ReorderThresh", "ReorderQty"}),
        build(invSupplies, {"Item", "Qty", "Cost", "Vintage", "Comments", "ReorderThresh", "ReorderQty"}),
    };
    // An unknown category gets this lasting empty list, so the returned reference stays valid and
    // loops over it do nothing.
    static const std::vector<InvField> none;
    return isInvCategory(category) ? fields[static_cast<size_t>(category)] : none;
}

int invPanelFieldIndex(int category, const QString& key)
{
    const auto& f = invPanelFields(category);
    for (size_t i = 0; i < f.size(); ++i)
        if (f[i].key == key) return static_cast<int>(i);
    return -1;
}

QString invCellTextFromField(int category, int fieldIndex, const QString& fieldText)
{
    const auto& f = invPanelFields(category);
    if (fieldIndex < 0 || fieldIndex >= static_cast<int>(f.size())) return fieldText;
    if (category != invMalt && category != invHops) return fieldText;
    // Turns the 1-based column position into a sub-item index. A key without a column has position
    // 0, giving -1, which the range test below sends back unpadded.
    const int sub = invColumnPosition(category, f[static_cast<size_t>(fieldIndex)].key) - 1;
    if (sub < 1 || sub > 4) return fieldText;
    // A malt quantity "10.0" with length 7 becomes "   10.0"; a text already longer than the field
    // is kept whole.
    return rightJustify(fieldText, f[static_cast<size_t>(fieldIndex)].maxLength);
}

QString invFieldTextOnLeaving(int category, int fieldIndex, const QString& text)
{
    const auto& f = invPanelFields(category);
    if (fieldIndex < 0 || fieldIndex >= static_cast<int>(f.size())) return text;
    const QString& pattern = f[static_cast<size_t>(fieldIndex)].pattern;
    // Name, vintage and comment fields have no pattern, so they are never parsed, even when they
    // look like numbers.
    if (pattern.isEmpty()) return text;
    // Read as a box reads ("1250.55", "0,5", "1.036" as an extract on every
    // desktop), else as before.
    const std::optional<double> v = pattern == QLatin1String("0.000") ? parseBoxNumber(text, NumberRange{0, 2})
                                                                       : parseBoxNumber(text);
    // A text that is no number stays as typed, for the brewer to correct.
    if (!v) return text;
    // Must come before the pattern formatting at the end: "Currency" is a marker, not a number
    // pattern, and the category decides how many decimals the cost shows.
    if (pattern == QLatin1String("Currency")) return invCostText(category, *v);
    // A quantity keeps the decimals a small amount needs, as the list shows it.
    if (f[static_cast<size_t>(fieldIndex)].key == QLatin1String("Qty") && category != invSupplies)
        return shownQuantity(*v);
    return shownNumber(*v, pattern);
}

const QStringList& yeastTypeNames()
{
    static const QStringList names = {QStringLiteral("Ale"),  QStringLiteral("Lager"),     QStringLiteral("Lager/Ale"),
                                      QStringLiteral("Mead"), QStringLiteral("Champagne"), QStringLiteral("Wine"),
                                      QStringLiteral("Other")};
    return names;
}

InvNewItem invNewItemDefaults(int category)
{
    const Preferences& p = defaultSettings;
    InvNewItem n;
    // Creates an empty text for each field first, since the assignments by index below need
    // existing elements. Vintage, comments and the reorder fields are not assigned and stay blank;
    // an unknown category gives an empty list.
    for (size_t i = 0; i < invPanelFields(category).size(); ++i) n.fields.append(QString());
    switch (category) {
    case invMalt:
        n.fields[0] = trimBlanks(p.MaltName);
        n.fields[1] = shownQuantity(p.MaltQty);
        n.fields[2] = shownCurrency(p.MaltCost);
        n.fields[3] = shownNumber(p.MaltExtraction, u"0.000");
        // Index 3 differs by category: extract for malt, alpha for hops, attenuation for yeast,
        // but vintage for other ingredients and supplies, which therefore leave it alone.
        n.fields[4] = shownNumber(p.MaltColor, u"0.0");
        n.unitIndex = p.MaltUnits;
        n.mash = p.MaltMash == 1;
        break;
    case invHops:
        n.fields[0] = trimBlanks(p.HopsName);
        n.fields[1] = shownQuantity(p.HopsQty);
        n.fields[2] = shownCurrency(p.HopsCost);
        n.fields[3] = shownNumber(p.HopsAlpha, u"0.#");
        n.unitIndex = p.HopsUnits;
        break;
    case invOther:
        n.fields[0] = trimBlanks(p.OtherName);
        n.fields[1] = shownQuantity(p.OtherQty);
        n.fields[2] = shownCurrency(p.OtherCost);
        n.unitIndex = p.OtherUnits;
        break;
    case invYeast:
        n.fields[0] = trimBlanks(p.YeastName);
        n.fields[1] = shownQuantity(p.YeastQty);
        n.fields[2] = shownCurrency(p.YeastCost);
        // The preference holds a fraction and the field a percentage: 0.75 is shown as "75".
        n.fields[3] = shownNumber(p.YeastAttenuation * 100.0, u"0.#");
        n.unitIndex = p.YeastUnits;
        n.yeastType = yeastTypeNames().first();
        break;
    case invSupplies:
        n.fields[0] = trimBlanks(p.SupplyName);
        n.fields[1] = shownNumber(p.SupplyQty, u"0.#");
        n.fields[2] = shownCurrency(p.SupplyCost);
        n.unitIndex = p.SupplyUnits;
        break;
    default: break;
    }
    return n;
}

// The marker is tested by exact equality before any arithmetic and gives 0 whatever the quantity.
// Otherwise the sum is floored at 0: 2.5 with a change of -4 gives 0, not -1.5.
double invQtyAfterDelta(double quantity, double delta)
{
    if (delta == kInvQtySetToZero) return 0;
    return std::max(quantity + delta, 0.0);
}

} // namespace qv

#include "inventory/Inventory.h"
#include "inventory/ShoppingList.h"
#include "preferences/Measures.h"

namespace qv {

namespace {

// number(key): the item's number of a column ("Cost", "Extract", ...).
RecipeAddition recipeAddition(int category, const QString& name, const std::function<double(const char*)>& number,
                              int unitIndex, bool mash)
{
    // Shared by both invRecipeAddition overloads; the number callback hides whether values come
    // from panel texts or from the list. value1 and value2 change meaning with the category, and a
    // category without a case keeps quantity 0.
    const Preferences& p = defaultSettings;
    RecipeAddition a;
    a.kind = static_cast<int16_t>(category);
    a.name = name;
    // The row is kept in the item's own unit, so its cost is the item's as it
    // stands; the preferred quantity is brought into that unit where both are
    // weights (an other ingredient's first four units are), else kept as a number.
    a.units = static_cast<int16_t>(unitIndex);
    a.unitCost = number("Cost");
    switch (category) {
    case invMalt:
        a.quantity = convertWeight(p.MaltQty, p.MaltUnits, unitIndex);
        a.value1 = number("Extract");
        a.value2 = number("Color");
        a.mash = mash ? 1 : 0;
        break;
    case invHops:
        a.quantity = convertWeight(p.HopsQty, p.HopsUnits, unitIndex);
        a.value1 = number("Alpha");
        // The boil value comes from the preferences, as an inventory item has no such column.
        a.value2 = p.HopsBoil;
        break;
    case invOther:
        a.quantity = convertWeight(p.OtherQty, p.OtherUnits, unitIndex);
        break;
    case invYeast:
        // Yeast is not converted by weight: the preferred number is taken as it stands, whatever
        // unit the item has.
        a.quantity = p.YeastQty;
        // The panel and list hold percent, the recipe a fraction: 75 becomes 0.75.
        a.value1 = number("Atten") / 100.0;
        break;
    default: break;
    }
    return a;
}

} // namespace

RecipeAddition invRecipeAddition(int category, const QStringList& fields, int unitIndex, bool mash)
{
    return recipeAddition(
        category, fields.value(0),
        [&](const char* key) {
            // value() returns an empty text for an index outside the list, including the -1 of a
            // key the panel lacks, and an empty text reads as 0.
            const QString text = fields.value(invPanelFieldIndex(category, QLatin1String(key)));
            // Cost needs its own reader because its text may carry a currency sign and digit
            // grouping.
            return qstrcmp(key, "Cost") == 0 ? invCostValue(text) : invNumberValue(text);
        },
        unitIndex, mash);
}

RecipeAddition invRecipeAddition(int category, int row, bool mash)
{
    // Takes the numbers the row holds rather than its displayed texts, so rounding for display
    // does not reach the recipe.
    return recipeAddition(
        category, inventory().subItem(category, row, 0),
        [&](const char* key) { return inventory().number(category, row, QLatin1String(key)); },
        invItemUnitIndex(category, row), mash);
}

FormulatorAddition invFormulatorAddition(const QStringList& maltFields, int unitIndex, double totalPct, bool mash)
{
    FormulatorAddition a;
    a.name = maltFields.value(0);
    // As for the recipe: the malt in its own unit, at its own cost per unit.
    a.units = static_cast<int16_t>(unitIndex);
    a.quantity = shownNumber(convertWeight(defaultSettings.MaltQty, defaultSettings.MaltUnits, unitIndex), u"0.0#");
    a.cost = maltFields.value(2);
    // Proposes what is left of 100 percent as a whole number: a total of 85 gives "15", and a
    // total of 120 gives "0" instead of a negative share.
    a.targetPct = shownNumber(std::clamp(100.0 - totalPct, 0.0, 100.0), u"0");
    a.color = maltFields.value(4);
    a.extract = maltFields.value(3);
    a.mash = mash ? QStringLiteral("Yes") : QStringLiteral("No");
    return a;
}

int scanInventoryForOrders(QStringList* notConverted)
{
    int count = 0;
    for (int cat = 0; cat < kInvCategoryCount; ++cat) {
        for (int row = 0; row < inventory().count(cat); ++row) {
            const double r = inventory().number(cat, row, QStringLiteral("ReorderQty"));
            const double thresh = inventory().number(cat, row, QStringLiteral("ReorderThresh"));
            const double qty = inventory().number(cat, row, QStringLiteral("Qty"));
            // A quantity equal to the threshold already counts. With 2 in stock, a threshold of 5
            // and a reorder quantity of 10, 10 are ordered; a blank reorder quantity reads as 0
            // and keeps the item off the list.
            if (r > 0 && qty <= thresh) {
                const QString refused = shoppingList().addItem(cat, inventory().subItem(cat, row, 0), r, true,
                                                               inventory().text(cat, row, QStringLiteral("Units")),
                                                               inventory().unitCost(cat, row));
                // An empty result means the item was accepted. Otherwise the text goes to the
                // caller's list, if one was passed, and the item is not counted.
                if (refused.isEmpty()) ++count;
                else if (notConverted) *notConverted << refused;
            }
        }
    }
    // Totals once after the loop, when all additions are in, and also when nothing was added.
    shoppingList().calcTotalCost();
    return count;
}

} // namespace qv
