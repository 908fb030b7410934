/*
 * Fills the fixed report and import tables, loads the five lists once per run, keeps the report
 * options in the settings and answers look-ups by item name. initInventoryTables is the start-up
 * entry: it sets the tables, has ensureInventoryLoaded read the files, then builds the current
 * import layout from the list columns. The loaded flag is shared with reloadInventory and
 * resetInventoryForTests. Default units are set before the files are read, because a record whose
 * unit index is out of range takes its category's default.
 */
#include "inventory/Inventory.h"

#include "common/TextRules.h"
#include "services/Printing.h"
#include "services/PrintedReports.h"
#include "inventory/InventoryFiles.h"
#include "inventory/InventoryReport.h"
#include "inventory/ShoppingList.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"

namespace qv {

namespace {

bool loaded = false;

const QString kSection = QStringLiteral("Inventory");
const char* const kCategoryKeys[kInvCategoryCount] = {"MALT", "HOPS", "OTHER", "YEAST", "SUPPLIES"};

// Gives the import's format code for a column: a positive code is a text length, -1 a number, -2
// money. A key not named here counts as a number, as Qty and Color do, so a new text column needs
// a line of its own.
int formatCodeOf(const QString& key)
{
    if (key == QLatin1String("Item") || key == QLatin1String("Comments")) return 50;
    if (key == QLatin1String("Units") || key == QLatin1String("Mash") || key == QLatin1String("Vintage")) return 20;
    if (key == QLatin1String("Type")) return 10;
    if (key == QLatin1String("Cost")) return -2;
    return -1;
}

// Yields 0 or 1 whatever number is stored: 5 reads as 1. A text that does not parse as a number
// yields def.
int readFlag(const QString& key, int def)
{
    const auto v = parseFileNumber(platform::settings().get(kSection, key, QString::number(def)));
    return v ? (*v != 0 ? 1 : 0) : def;
}

} // namespace

void loadInvReportOptions()
{
    for (int c = 0; c < kInvCategoryCount; ++c) invPrintCategories[c] = readFlag(QLatin1String(kCategoryKeys[c]), 1);
    invPrintNonZeroOnly = readFlag(QStringLiteral("Non Zero Only"), 0);
    invPrintNewPage = readFlag(QStringLiteral("New Page"), 0);
    invPrintComments = readFlag(QStringLiteral("Print Comments"), 0);
}

// The section and keys must match those loadInvReportOptions reads, or a saved option would come
// back as its default.
void saveInvReportOptions()
{
    auto& s = platform::settings();
    for (int c = 0; c < kInvCategoryCount; ++c)
        s.save(kSection, QLatin1String(kCategoryKeys[c]), QString::number(invPrintCategories[c]));
    s.save(kSection, QStringLiteral("Non Zero Only"), QString::number(invPrintNonZeroOnly));
    s.save(kSection, QStringLiteral("New Page"), QString::number(invPrintNewPage));
    s.save(kSection, QStringLiteral("Print Comments"), QString::number(invPrintComments));
}

int initInventoryTables()
{
    invCategoryNames = invCategoryNameList();

    invReportColumnCount = {8, 6, 5, 7, 5};
    invCommentColumn = {9, 7, 6, 8, 6};
    invReportHeadingShift = {0, 0, 0.1, 0, 0.1, 0.05, 0, 0.05, 0};
    const std::array<std::vector<double>, kInvCategoryCount> widths = {
        std::vector<double>{1.5, 0.65, 0.65, 0.75, 0.6, 0.6, 0.5},
        std::vector<double>{1.5, 0.65, 0.65, 0.75, 0.75},
        std::vector<double>{1.5, 0.65, 0.65, 0.75},
        std::vector<double>{2.25, 0.65, 0.65, 0.75, 0.6, 0.75},
        std::vector<double>{1.5, 0.65, 0.65, 0.75},
    };
    // Turns column widths into left edges. For malt, column 1 starts at 0.5, a width of 1.5 puts
    // column 2 at 2.0 and 0.65 puts column 3 at 2.65. Malt's seven widths reach index 8, the last
    // one the array has.
    for (int c = 0; c < kInvCategoryCount; ++c) {
        invReportColumnX[c].fill(0);
        double x = 0.5;
        invReportColumnX[c][1] = x;
        for (size_t i = 0; i < widths[c].size(); ++i) {
            x += widths[c][i];
            invReportColumnX[c][i + 2] = x;
        }
    }

    const std::array<std::vector<std::pair<const char*, int>>, 4> old = {
        std::vector<std::pair<const char*, int>>{{"Variety", 50}, {"Qty", -1}, {"Units", 10}, {"Vintage", 20},
                                                 {"Type", 10}, {"Color", -1}, {"Extract", -1}, {"Notes", 50}},
        std::vector<std::pair<const char*, int>>{{"Variety", 50}, {"Qty", -1}, {"Units", 10}, {"Vintage", 20},
                                                 {"Type", 10}, {"Alpha %", -1}},
        std::vector<std::pair<const char*, int>>{{"Item", 50}, {"Qty", -1}, {"Units", 10}, {"Vintage", 20}},
        std::vector<std::pair<const char*, int>>{{"Variety", 50}, {"Qty", -1}, {"Units", 10}, {"Vintage", 20},
                                                 {"Type", 10}, {"Atten", -1}},
    };
    // Fields count from 1, so entry i goes to slot i + 1 and slot 0 stays unused. Supplies, the
    // fifth category, has no such layout.
    for (int c = 0; c < 4; ++c) {
        invOldFieldCount[c] = static_cast<int>(old[c].size());
        for (size_t i = 0; i < old[c].size(); ++i) {
            invOldFieldNames[c][i + 1] = QLatin1String(old[c][i].first);
            invOldFieldFormats[c][i + 1] = old[c][i].second;
        }
    }

    ensureInventoryLoaded();

    // The import's current layout follows the columns of the lists.
    for (int c = 0; c < kInvCategoryCount; ++c) {
        // Field 0 is the leading tag and field n is list column n, whose key sits at n - 1. The
        // arrays hold 12 slots, so a list may have at most 11 columns.
        invImportFieldCount[c] = invColumnCount(c);
        invImportFieldNames[c][0] = QStringLiteral("Inventory");
        for (int n = 1; n <= invImportFieldCount[c]; ++n) {
            invImportFieldNames[c][n] = invColumnCaption(c, n);
            invImportFieldFormats[c][n] = formatCodeOf(invColumnKeys(c).value(n - 1));
        }
    }
    return 0;
}

void registerInventoryReports()
{
    registerReport(reportInventory, [](DrawTarget& t, double& scale) { printInventory(t, scale); },
                   [](const QString& fileName) { return reportFileOutcome(printInventoryToFile(fileName)); });
    registerReport(reportShoppingList, [](DrawTarget& t, double& scale) { printShoppingListReport(t, scale); });
    registerReportPrinted(reportShoppingList, [] { shoppingList().markKept(); });
}

void setDefaultUnits()
{
    const bool metric = defaultSettings.UnitMeasure == 1;
    defaultSettings.MaltUnits = metric ? 2 : 0;
    defaultSettings.HopsUnits = metric ? 3 : 1;
    defaultSettings.OtherUnits = 5;
    defaultSettings.YeastUnits = 0;
}

void ensureInventoryLoaded()
{
    if (loaded) return;
    // Set before the work, so a call made during the load returns at once, and a load that failed
    // is not tried again from here.
    loaded = true;
    loadInvReportOptions();
    setDefaultUnits();
    loadInventoryCategories();
    dataChanged = false;
}

bool inventoryLoaded() { return loaded; }

// Leaves the report options and default units alone, unlike ensureInventoryLoaded. The lists are
// emptied first because the loader appends to them. Clearing the pending flag at the end lets
// saveInventory write again.
void reloadInventory()
{
    for (int c = 0; c < kInvCategoryCount; ++c) inventory().clear(c);
    loadInventoryCategories();
    loaded = true;
    dataChanged = false;
    inventoryRestorePending = false; // the lists are what the files hold
}

void resetInventoryForTests()
{
    shoppingList().clear();
    shoppingList().sortOff();
    loaded = false;
    dataChanged = false;
    for (int c = 0; c < kInvCategoryCount; ++c) inventory().clear(c);
}

int invItemUnitIndex(int category, int row)
{
    const QString units = inventory().text(category, row, QStringLiteral("Units"));
    const QStringList& list = invUnitList(category);
    return findUnitIndex(list, static_cast<int>(list.size()) - 1, units, invFallbackUnit(category));
}

QString invItemUnitName(int category, int row) { return invUnitList(category).value(invItemUnitIndex(category, row)); }

// Not found gives 0.0, while an empty result means found but not convertible. The cost is written
// before the conversion, so it may be set even when the result is empty. Supplies are returned as
// kept, whatever recipeUnit is.
std::optional<double> findInInventory(int category, const QString& itemName, int recipeUnit, double& cost)
{
    const int row = inventory().findByName(category, itemName);
    if (row < 0) return 0.0;
    const double itemCost = inventory().number(category, row, QStringLiteral("Cost"));
    if (itemCost > 0) cost = itemCost;
    const double q = inventory().number(category, row, QStringLiteral("Qty"));
    if (category == invSupplies) return q;
    // A stock in grams is no answer to a need in teaspoons: the numbers are
    // never compared.
    return convertUnitQuantity(q, invItemUnitName(category, row), invUnitList(category).value(recipeUnit));
}

// The quantity must already be in the item's own unit, as nothing is converted here. An unknown
// name changes nothing.
void changeInventoryQty(int category, const QString& itemName, double quantity)
{
    const int row = inventory().findByName(category, itemName);
    if (row < 0) return;
    inventory().setNumber(category, row, QStringLiteral("Qty"), quantity);
}

int findInvItem(int category, const QString& itemName, double colorLow, double colorHigh, const QString& mashText)
{
    // A name match wins whatever its colour or mash text. Otherwise list order decides, and both
    // colour limits count as inside: with 2 to 4, a colour of 4 matches.
    const int byName = inventory().findByName(category, itemName);
    if (byName >= 0) return byName;
    for (int r = 0; r < inventory().count(category); ++r) {
        if (inventory().text(category, r, QStringLiteral("Mash")) != mashText) continue;
        const double color = inventory().number(category, r, QStringLiteral("Color"));
        if (color >= colorLow && color <= colorHigh) return r;
    }
    return -1;
}

} // namespace qv
