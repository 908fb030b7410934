// The shopping-list file and the inventory's comma-separated files give back
// what they were given: random lists (amounts of one to five decimals, sums
// across units, costs worked out per another unit, large quantities, stock
// below nothing) exported and imported on five desktops come back as the same
// numbers and the same total.
#include "common/AppPaths.h"
#include "common/TextRules.h"
#include "inventory/ImportExport.h"
#include "inventory/InvCheck.h"
#include "inventory/InventoryFixture.h"
#include "inventory/ShoppingList.h"
#include "preferences/Measures.h"
#include "support/RandomValues.h"

#include <optional>
#include <ostream>
#include <string>

using namespace qv;
using namespace qv::test;

namespace {

class FilesGiveBackTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        startUp();
    }
    // Exports the list and imports the file with "replace"; the import's message.
    QString shoppingListThroughItsFile()
    {
        const QString file = path(QStringLiteral("shop.csv"));
        const ExchangeOutcome out = exportShoppingListCsv(file);
        EXPECT_EQ(out.title, "Export Success");
        return importShoppingListCsv(file, true).text;
    }
    // The rows of the list as numbers: what a comparison needs.
    struct Kept {
        QString type, item, units;
        double quantity;
        std::optional<UnitCost> unitCost;
        std::optional<double> cost;
        bool operator==(const Kept&) const = default;
        friend void PrintTo(const Kept& k, std::ostream* os)
        {
            *os << k.item.toStdString() << ": " << fileNumber(k.quantity).toStdString() << " "
                << k.units.toStdString() << " at "
                << (k.unitCost ? fileNumber(k.unitCost->amount).toStdString() + " shown at " +
                                     std::to_string(k.unitCost->digits) + " digits"
                               : std::string("no cost"));
        }
    };
    static std::vector<Kept> kept()
    {
        std::vector<Kept> out;
        for (const ShopRow& r : shoppingList().rows()) out.push_back({r.type, r.item, r.units, r.quantity, r.unitCost, r.cost()});
        return out;
    }
};

// A 55 lb sack of malt and 500 g more of it, 1 lb of a hop and 100 g more,
// 2 kg of a malt and 8 oz more. Each sum is kept in the smaller unit and its
// cost per that unit is worked out (0.0026014... a gram), shown at three
// digits. Export then Import with "replace" gives the same rows and the same
// total on every desktop; a file that held each cost at its three shown
// digits gave this list back at 93.22.
TEST_F(FilesGiveBackTest, AListSummedAcrossUnitsComesBackWithItsTotal)
{
    for (const char* desktop : kExportDesktops) {
        SCOPED_TRACE(desktop);
        useRegional(desktop);
        ShoppingList& list = shoppingList();
        list.clear();
        list.addItem(invMalt, "Maris Otter", 55, true, "Lbs", 1.18);
        list.addItem(invMalt, "Maris Otter", 500, true, "Gr", std::nullopt);
        list.addItem(invHops, "Cascade", 1, true, "Lbs", 14.5);
        list.addItem(invHops, "Cascade", 100, true, "Gr", std::nullopt);
        list.addItem(invMalt, "Crystal 60", 2, true, "Kg", 4.2);
        list.addItem(invMalt, "Crystal 60", 8, true, "Oz", std::nullopt);
        ASSERT_EQ(list.rowCount(), 3);
        EXPECT_EQ(list.row(0).units, "Gr");
        EXPECT_EQ(list.row(0).unitCost->digits, kConvertedCostDigits);
        EXPECT_EQ(list.cellText(0, ShoppingList::colUnitCost), shownUnitCost({0.0026, kWholeCostDigits}));
        EXPECT_EQ(list.row(2).units, "Oz");
        EXPECT_EQ(list.totalText(), shownCurrency(93.25));
        const std::vector<Kept> before = kept();
        const double total = list.total();
        const QStringList shown = {list.totalText(), list.cellText(0, ShoppingList::colUnitCost),
                                   list.cellText(1, ShoppingList::colUnitCost), list.cellText(2, ShoppingList::colUnitCost)};

        EXPECT_EQ(shoppingListThroughItsFile(), "Successfully Imported 3 Record(s)");
        EXPECT_EQ(kept(), before);
        EXPECT_EQ(list.total(), total);
        // What the brewer sees: the same rounded costs and the same total.
        EXPECT_EQ((QStringList{list.totalText(), list.cellText(0, ShoppingList::colUnitCost),
                               list.cellText(1, ShoppingList::colUnitCost), list.cellText(2, ShoppingList::colUnitCost)}),
                  shown);
    }
}

// Random lists on the five desktops: each row added once or twice, in units
// that convert or not, with costs typed, below a cent, or none.
TEST_F(FilesGiveBackTest, RandomShoppingListsComeBackWhole)
{
    RandomValues random(kPropertySeed);
    const std::vector<QString> weights(weightUnits.begin(), weightUnits.end());
    const std::vector<QString> others(otherUnits.begin(), otherUnits.end());
    auto quantity = [&random] {
        // Mostly what a brewer buys, now and then a large amount.
        return random.chance(15) ? random.typed(5, 1e6) : random.typed(5, 100);
    };
    auto cost = [&random]() -> std::optional<UnitCost> {
        if (random.chance(20)) return std::nullopt;
        if (random.chance(20)) return UnitCost(random.withDecimals(static_cast<int>(random.whole(3, 5)), 0.01));
        return UnitCost(random.typed(5, 60));
    };
    int rows = 0;
    for (const char* desktop : kExportDesktops) {
        useRegional(desktop);
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(std::string(desktop) + ", round " + std::to_string(round));
            ShoppingList& list = shoppingList();
            list.clear();
            for (int i = 0; i < 8; ++i, ++rows) {
                const int cat = static_cast<int>(random.whole(0, 4));
                const std::vector<QString>& units = cat <= invHops ? weights : others;
                const QString name = QStringLiteral("Item %1").arg(i);
                list.addItem(cat, name, quantity(), true, random.pick(units), cost());
                if (random.chance(70)) list.addItem(cat, name, quantity(), true, random.pick(units), cost());
            }
            const std::vector<Kept> before = kept();
            const double total = list.total();
            EXPECT_EQ(shoppingListThroughItsFile(), "Successfully Imported 8 Record(s)");
            EXPECT_EQ(kept(), before);
            EXPECT_EQ(list.total(), total);
        }
    }
    EXPECT_EQ(rows, 160);
}

// Random items of every category on the five desktops, some as read from
// their files (a 32-bit field's value), some as typed or imported: the
// export and import give back items whose records a save writes byte for
// byte as before, and the 64-bit numbers themselves.
TEST_F(FilesGiveBackTest, RandomInventoriesComeBackWhole)
{
    RandomValues random(kPropertySeed + 1);
    int items = 0;
    for (const char* desktop : kExportDesktops) {
        useRegional(desktop);
        for (int cat = 0; cat < kInvCategoryCount; ++cat) {
            SCOPED_TRACE(std::string(desktop) + ", " + invCategoryNameList().value(cat).toStdString());
            // A 32-bit field holds seven digits: its values are drawn within them.
            const bool wide = invNumberDigits(cat, QStringLiteral("Qty")) > 7;
            auto quantity = [&] {
                const double q = wide && random.chance(20) ? random.typed(5, 1e6) : random.typed(3, 1e4);
                return random.chance(20) ? -q : q; // stock drawn below nothing
            };
            auto cost = [&] {
                if (wide && random.chance(30)) return random.typed(2, 50) / 0.45359237; // worked out per kilogram
                return random.chance(20) ? random.withDecimals(4, 0.01) : random.typed(3, 1000);
            };
            std::vector<InvRow> rows;
            for (int i = 0; i < 6; ++i, ++items) {
                InvRow row(InvItem(invColumnCount(cat)));
                row.texts[0] = QStringLiteral("Item %1").arg(i);
                auto set = [&](const char* key, double v) {
                    if (const int pos = invColumnPosition(cat, QLatin1String(key)); pos > 0) row.setNumber(pos - 1, v);
                };
                auto text = [&](const char* key, const QString& t) {
                    if (const int pos = invColumnPosition(cat, QLatin1String(key)); pos > 0) row.texts[pos - 1] = t;
                };
                set("Qty", quantity());
                set("Cost", cost());
                set("Extract", 1 + random.withDecimals(static_cast<int>(random.whole(2, 4)), 0.1));
                set("Color", random.withDecimals(2, 600));
                set("Alpha", random.typed(5, 20));
                set("Atten", 50 + random.typed(3, 45));
                set("ReorderThresh", random.typed(5, 1000));
                set("ReorderQty", random.typed(5, 1000));
                text("Units", cat == invYeast ? yeastUnits.value(0) : cat <= invHops ? QStringLiteral("Kg") : QStringLiteral("Gr"));
                text("Mash", QStringLiteral("Yes"));
                text("Type", QStringLiteral("Ale"));
                text("Vintage", QStringLiteral("2026"));
                // Half the items as a load reads them from their file.
                if (random.chance(50)) {
                    const QByteArray entry = encodeInvEntry(cat, row);
                    row = decodeInvEntry(cat, entry, 0, 0);
                }
                rows.push_back(row);
            }
            inventory().replaceAll(cat, std::vector<InvRow>(rows));
            const QString file = path(QStringLiteral("inv.csv"));
            ASSERT_EQ(exportInventoryCsv(cat, file).title, "Export Success");
            const ExchangeOutcome in = importInventoryCsv(cat, file, true);
            ASSERT_EQ(in.text.toStdString(), "Successfully Imported 6 Records")
                << readFile(file).toStdString() << readFile(paths::statusLogPath()).toStdString();
            const std::vector<InvRow> back = inventory().rows(cat);
            ASSERT_EQ(back.size(), rows.size());
            for (size_t r = 0; r < rows.size(); ++r) {
                SCOPED_TRACE(readFile(file).split('\n').value(qsizetype(r) + 1).toStdString());
                EXPECT_EQ(encodeInvEntry(cat, back[r]).toHex(), encodeInvEntry(cat, rows[r]).toHex());
                for (int i = 1; i < invColumnCount(cat); ++i) {
                    const QString key = invColumnKeys(cat).value(i);
                    if (!invNumberColumn(cat, i) || invNumberDigits(cat, key) <= 7) continue;
                    EXPECT_EQ(back[r].heldNumber(i), rows[r].heldNumber(i)) << key.toStdString();
                }
            }
        }
    }
    EXPECT_EQ(items, 150);
}

// Adding across units is decided in one place: the same additions through
// the shopping list and through Check Inventory (nothing in stock) give the
// same sum in the same unit, whichever comes first, and the same cost per it.
TEST_F(FilesGiveBackTest, TheShoppingListAndCheckInventoryAddAlike)
{
    const struct {
        int cat;
        double first;
        int firstUnit; // in the category's unit list
        double second;
        int secondUnit;
        const char* sum; // as Check Inventory and the list show it
        const char* units;
    } cases[] = {
        {invMalt, 1, 2, 1, 0, "3.2", "Lbs"},  // 1 Kg and then 1 Lbs
        {invMalt, 1, 0, 1, 2, "3.2", "Lbs"},  // 1 Lbs and then 1 Kg
        {invHops, 1, 1, 100, 3, "128.35", "Gr"},
        {invMalt, 0.5, 2, 250, 3, "750.0", "Gr"},
        {invOther, 500, 10, 1, 9, "1500.0", "mL"},
        {invOther, 1, 6, 2, 9, "5.79", "Liters"},
        {invMalt, 2, 0, 3, 0, "5.0", "Lbs"},
    };
    for (const auto& c : cases) {
        const QStringList& units = c.cat <= invHops ? weightUnits : otherUnits;
        SCOPED_TRACE(plainNumber(c.first).toStdString() + " " + units.value(c.firstUnit).toStdString() + " + " +
                     plainNumber(c.second).toStdString() + " " + units.value(c.secondUnit).toStdString());
        const UnitCost cost{2.5};
        InvCheckList check;
        check.addItem(c.cat, "Thing", c.first, c.firstUnit, cost);
        check.addItem(c.cat, "Thing", c.second, c.secondUnit, cost);
        ShoppingList& list = shoppingList();
        list.clear();
        list.addItem(c.cat, "Thing", c.first, true, units.value(c.firstUnit), cost);
        list.addItem(c.cat, "Thing", c.second, true, units.value(c.secondUnit), cost);
        ASSERT_EQ(check.rowCount(), 1);
        ASSERT_EQ(list.rowCount(), 1);
        const CheckRow& needed = check.row(0);
        const ShopRow& listed = list.row(0);
        EXPECT_EQ(needed.needed, listed.quantity);
        EXPECT_EQ(needed.units, listed.units);
        EXPECT_EQ(needed.units, QString::fromLatin1(c.units));
        EXPECT_EQ(check.cellText(0, 2), QString::fromLatin1(c.sum));
        EXPECT_EQ(list.cellText(0, ShoppingList::colQuantity), QString::fromLatin1(c.sum));
        EXPECT_EQ(needed.cost, *listed.unitCost);
        // And what is short goes onto the list as that one amount.
        list.clear();
        check.updateShoppingList();
        ASSERT_EQ(list.rowCount(), 1);
        EXPECT_EQ(list.row(0).quantity, needed.needed);
        EXPECT_EQ(list.row(0).units, needed.units);
    }
}

} // namespace
