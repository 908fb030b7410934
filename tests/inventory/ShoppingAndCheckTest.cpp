#include "common/AppPaths.h"
#include "services/Printing.h"
#include "common/AppState.h"
#include "inventory/ImportExport.h"
#include "inventory/InvCheck.h"
#include "inventory/InventoryFixture.h"
#include "inventory/InventoryPanel.h"
#include "inventory/ShoppingList.h"
#include "inventory/dlgAddToShopLst.h"
#include "inventory/frmInvCheck.h"
#include <QLabel>
#include <QRegularExpression>
#include "calculators/frmAdvMaltFormulator.h"
#include "inventory/frmInventory.h"
#include "inventory/frmShoppingLst.h"
#include "recipe/HopsUtilization.h"
#include "recipe/RecipeDocument.h"
#include "recipe/IngredientGrid.h"
#include "recipe/Recipes.h"
#include "recipe/frmRecipe.h"
#include "support/RecordingDrawTarget.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTableView>
#include <QTimer>

using namespace qv;
using namespace qv::test;

namespace {

class ShoppingAndCheckTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        startUp();
        inventory().appendItem(invMalt, {"Pale Malt", "   10.0", "Lbs", "  $1.20", "1.036", "   2.0", "Yes", "", "", "0.", "0."});
        inventory().appendItem(invMalt, {"Munich", "    2.0", "Kg", "  $2.00", "1.035", "   9.0", "Yes", "", "", "3.", "5."});
        inventory().appendItem(invMalt, {"Crystal", "    1.0", "Lbs", "  $1.50", "1.034", "  40.0", "yes", "", "", "0.", "0."});
        inventory().appendItem(invHops, {"Cascade", "    2.0", "Oz", "  $1.25", "   5.5", "", "", "2.", "4."});
        inventory().appendItem(invOther, {"Irish Moss", "1.0", "Each", "$2.00", "", "", "0.", "0."});
        inventory().appendItem(invYeast, {"London Ale", "    1.0", "Packet", "  $0.00", "72.", "Ale", "", "", "0.", "0."});
        inventory().appendItem(invSupplies, {"Caps", "10.", "Each", "$0.05", "", "", "10.", "0."});
    }
    static QStringList row(const ShoppingList& l, int r)
    {
        QStringList out;
        for (int c = 0; c < 6; ++c) out << l.cellText(r, c);
        return out;
    }
};

TEST_F(ShoppingAndCheckTest, LookUpsByNameAndByColour)
{
    double cost = 9;
    EXPECT_DOUBLE_EQ(findInInventory(invMalt, "pale malt", 1, cost).value_or(-1), 160);
    EXPECT_DOUBLE_EQ(cost, 1.2);
    EXPECT_DOUBLE_EQ(findInInventory(invMalt, "pale malt", 0, cost).value_or(-1), 10);
    cost = 9;
    EXPECT_DOUBLE_EQ(findInInventory(invMalt, "Pale Malt ", 0, cost).value_or(-1), 0); // not trimmed
    EXPECT_DOUBLE_EQ(cost, 9);
    EXPECT_DOUBLE_EQ(findInInventory(invYeast, "london ale", 0, cost).value_or(-1), 1); // a cost of $0.00 is not taken
    EXPECT_DOUBLE_EQ(cost, 9);
    // Kept in "Each", asked for in "Tsp": no quantity to compare.
    EXPECT_FALSE(findInInventory(invOther, "irish moss", 5, cost).has_value());

    changeInventoryQty(invHops, "CASCADE", 0);
    EXPECT_EQ(field(invHops, 0, "Qty").trimmed(), "0.0");
    EXPECT_FALSE(dataChanged);

    EXPECT_EQ(findInvItem(0, "munich", 1, 3, "Yes"), 1);
    EXPECT_EQ(findInvItem(0, "Vienna", 1, 2, "Yes"), 0);  // colour 2 within 1..2
    EXPECT_EQ(findInvItem(0, "Vienna", 30, 50, "Yes"), -1); // "yes" is not "Yes"
}

TEST_F(ShoppingAndCheckTest, ShoppingListRowsAndTotal)
{
    ShoppingList& l = shoppingList();
    l.addItem(0, "Pale Malt", 5, true, "Lbs", 1.0);
    l.addItem(0, "Pale Malt", 2.5, true, "Kg", 1.2);
    // 2.5 Kg is 5.51 Lbs: the two amounts are summed in the smaller unit, and
    // the latest cost, $1.20 a kilogram, is worked out per pound (three digits).
    EXPECT_EQ(row(l, 0), (QStringList{"Malt", "Pale Malt", "10.51", "Lbs", "$0.544", "$5.72"}));
    l.addItem(1, "pale malt", 1, true, "Oz", 1000);
    l.addItem(1, "Pale Malt", 3, false, "Kg", 1.0); // replaces; the type stays
    EXPECT_EQ(row(l, 0), (QStringList{"Malt", "Pale Malt", "3.0", "Kg", "$1.00", "$3.00"}));
    EXPECT_EQ(row(l, 1), (QStringList{"Hops", "pale malt", "1.0", "Oz", "$1,000.00", "$1,000.00"}));
    EXPECT_DOUBLE_EQ(l.total(), 1003.0);
    l.addItem(2, "Moss", 1, true, "Tsp", 0.5);
    // A teaspoon and a piece are no sum: the row stays as it is, and says why.
    EXPECT_EQ(l.addItem(2, "Moss", 2, true, "Each", 0.5), "Moss is listed in Tsp, which does not convert into Each");
    EXPECT_EQ(row(l, 2), (QStringList{"Other", "Moss", "1.0", "Tsp", "$0.50", "$0.50"}));
}

TEST_F(ShoppingAndCheckTest, ReportSevenOnTheRecordingTarget)
{
    RecordingDrawTarget empty;
    double scale = 1;
    runReport(reportShoppingList, empty, scale);
    EXPECT_NE(empty.findText("There are currently no items in the Shopping List."), nullptr);

    shoppingList().addItem(0, "Pale Malt", 2.01, true, "Lbs", 1.0);
    shoppingList().addItem(1, "Cascade", 2, true, "Oz", 1.25);
    RecordingDrawTarget t;
    runReport(reportShoppingList, t, scale);
    ASSERT_NE(t.findText("[  ] - 2.01 Lbs"), nullptr);
    EXPECT_NE(t.findText("$2.01"), nullptr);
    EXPECT_NE(t.findText("$4.51"), nullptr); // the report total
    EXPECT_TRUE(t.findText("Quantity")->underline);

    shoppingList().roundOnPrint = true;
    RecordingDrawTarget r;
    runReport(reportShoppingList, r, scale);
    EXPECT_NE(r.findText("[  ] - 3 Lbs"), nullptr);
    EXPECT_NE(r.findText("[  ] - 2 Oz"), nullptr);
    EXPECT_NE(r.findText("$5.50"), nullptr);

    // A small amount prints as the list shows it, and rounds up to a whole unit, not to none.
    shoppingList().clear();
    shoppingList().addItem(1, "Saaz", 0.005, true, "Kg", 40.0);
    shoppingList().roundOnPrint = false;
    RecordingDrawTarget small;
    runReport(reportShoppingList, small, scale);
    EXPECT_NE(small.findText("[  ] - 0.005 Kg"), nullptr);
    EXPECT_NE(small.findText("$0.20"), nullptr);
    shoppingList().roundOnPrint = true;
    RecordingDrawTarget smallRounded;
    runReport(reportShoppingList, smallRounded, scale);
    EXPECT_NE(smallRounded.findText("[  ] - 1 Kg"), nullptr);
    EXPECT_NE(smallRounded.findText("$40.00"), nullptr);

    // The item column takes the width of the page: a name with its grade prints whole.
    shoppingList().addItem(0, "American Crystal Malt  60L", 1, true, "Lbs", 1.5);
    RecordingDrawTarget wide;
    runReport(reportShoppingList, wide, scale);
    EXPECT_NE(wide.findText("American Crystal Malt  60L"), nullptr);
    EXPECT_GT(wide.findText("Est. Cost")->x, 6.0) << "the costs stand at the right of the page";

    // A long quantity and a long item keep clear of each other and of the
    // cost; a name longer than its room goes on over the next lines.
    const QString longName = QStringLiteral(
        "Floor-Malted Bohemian Pilsner Malt, Whole Kernel, from the maltings of the old monastery by the river, "
        "kept in its sealed sacks until the day of the brew");
    shoppingList().addItem(0, longName, 12.5, true, "Kilograms", 1.2);
    RecordingDrawTarget longer;
    runReport(reportShoppingList, longer, scale);
    EXPECT_TRUE(longer.overlappingTexts().isEmpty()) << longer.overlappingTexts().join("; ").toStdString();
    EXPECT_TRUE(longer.textsPast(rightEdge + 1e-9).isEmpty()) << longer.textsPast(rightEdge).join("; ").toStdString();
    const qsizetype first = longer.textStrings().indexOf(QRegularExpression(QStringLiteral("Floor-Malted.*")));
    ASSERT_GE(first, 0) << longer.textStrings().join(" | ").toStdString();
    QStringList nameLines;
    for (const DrawOp& op : longer.texts().mid(first))
        if (op.x == longer.texts()[first].x) nameLines << op.text;
    EXPECT_GT(nameLines.size(), 1);
    EXPECT_EQ(nameLines.join(QLatin1Char(' ')).left(longName.size()), longName);
}

TEST_F(ShoppingAndCheckTest, CheckAgainstTheStockThenDeduct)
{
    InvCheckList check;
    check.addItem(invMalt, "Pale Malt", 3, 0, 0.9);  // enough
    check.addItem(invMalt, "Munich", 3, 0, 1.0);     // 2 Kg on hand = 4.41 Lbs
    check.addItem(invHops, "Cascade", 1.5, 1, 1.0);
    check.addItem(invHops, "Cascade", 1.5, 1, 1.0);  // the same hop twice: one row, 3.0 needed
    check.addItem(invOther, "Irish Moss", 2, 5, 0.1); // kept in "Each", needed in "Tsp": not comparable
    check.addItem(invYeast, "Kveik", 1, 0, 4.0);     // not in stock
    ASSERT_EQ(check.rowCount(), 5);
    auto cells = [&](int r) {
        QStringList out;
        for (int c = 0; c < 7; ++c) out << check.cellText(r, c);
        return out;
    };
    EXPECT_EQ(cells(0), (QStringList{"Malt", "Pale Malt", "3.0", "Lbs", "10.0", "7.0", ""}));
    EXPECT_EQ(cells(1), (QStringList{"Malt", "Munich", "3.0", "Lbs", "4.41", "1.41", ""}));
    EXPECT_EQ(cells(2), (QStringList{"Hops", "Cascade", "3.0", "Oz", "2.0", "", "1.0"}));
    EXPECT_EQ(cells(3), (QStringList{"Other", "Irish Moss", "2.0", "Tsp", "1.0 Each", "Not comparable", "Not comparable"}));
    EXPECT_EQ(cells(4), (QStringList{"Yeast", "Kveik", "1.0", "Packet", "0.0", "", "1.0"}));

    const std::vector<int> written = check.updateInventory();
    EXPECT_EQ(written, (std::vector<int>{invMalt}));
    EXPECT_EQ(field(invMalt, 0, "Qty").trimmed(), "7.0");
    // Back in Kg from the whole numbers: 2 Kg less 3 Lbs, not less 1.41 Lbs read back.
    EXPECT_EQ(field(invMalt, 1, "Qty").trimmed(), "0.639");
    EXPECT_NEAR(inventory().number(invMalt, 1, "Qty"), 2 - 3 * 0.45359237, 1e-6);
    // The rows show the stock as it now is, in their own unit; the rows not taken from stay.
    EXPECT_EQ(cells(0), (QStringList{"Malt", "Pale Malt", "3.0", "Lbs", "7.0", "7.0", ""}));
    EXPECT_EQ(cells(1), (QStringList{"Malt", "Munich", "3.0", "Lbs", "1.41", "1.41", ""}));
    EXPECT_EQ(cells(2), (QStringList{"Hops", "Cascade", "3.0", "Oz", "2.0", "", "1.0"}));
    resetInventoryForTests();
    startUp();
    EXPECT_EQ(field(invMalt, 1, "Qty"), "  0.639");

    // Shortfalls go to the shopping list: what is missing, at the stock's unit cost.
    check.updateShoppingList();
    const ShoppingList& l = shoppingList();
    ASSERT_EQ(l.rowCount(), 2);
    EXPECT_EQ(row(l, 0), (QStringList{"Hops", "Cascade", "1.0", "Oz", "$1.25", "$1.25"}));
    EXPECT_EQ(row(l, 1), (QStringList{"Yeast", "Kveik", "1.0", "Packet", "$4.00", "$4.00"}));

    // Checked again after the deduction, the malt now falls short.
    InvCheckList again;
    again.addItem(invMalt, "Pale Malt", 8, 0, 1.0);
    EXPECT_EQ(again.cellText(0, 6), "1.0");
}

TEST_F(ShoppingAndCheckTest, CheckWindowUpdatesOncePerRun)
{
    inventoryUpdatePending = true;
    shoppingListUpdatePending = true;
    frmInvCheck check;
    frmInvCheck* w = &check;
    w->addItem(invMalt, "Pale Malt", 3, 0, 1.0);
    w->addItem(invYeast, "Kveik", 1, 0, 4.0);
    prompt.answers = {MsgAnswer::No};
    w->mnuFileUpdate_Click(2);
    EXPECT_EQ(prompt.last().text, "WARNING: This action will reduce the Inventory Quantities. Continue?");
    EXPECT_EQ(shoppingList().rowCount(), 0);
    EXPECT_TRUE(w->mnuFileUpdate[2]->isEnabled());
    EXPECT_EQ(w->lblStatus->text(), QString()) << "nothing was done";
    prompt.answers = {MsgAnswer::Yes};
    EXPECT_EQ(w->lvCheck->model()->index(0, 4).data().toString(), "10.0");
    w->mnuFileUpdate[0]->trigger();
    EXPECT_EQ(field(invMalt, 0, "Qty").trimmed(), "7.0");
    EXPECT_EQ(w->lvCheck->model()->index(0, 4).data().toString(), "7.0") << "Qty on Hand shows the new stock";
    EXPECT_EQ(w->lblStatus->text(), "Inventory updated.");
    EXPECT_FALSE(w->mnuFileUpdate[0]->isEnabled());
    EXPECT_FALSE(w->mnuFileUpdate[2]->isEnabled());
    EXPECT_TRUE(w->mnuFileUpdate[1]->isEnabled());
    w->mnuFileUpdate[1]->trigger();
    EXPECT_EQ(shoppingList().rowCount(), 1);
    EXPECT_EQ(w->lblStatus->text(), "1 item added to the Shopping List.");
    EXPECT_FALSE(shoppingListUpdatePending);
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    w->showModal();
    EXPECT_FALSE(isFormLoaded(w));
    // The next check of the run offers the updates done no more.
    frmInvCheck next;
    EXPECT_FALSE(next.mnuFileUpdate[1]->isEnabled());
}

// With none of the recipe's ingredients covered by the stock, the inventory
// update changes nothing and says so.
TEST_F(ShoppingAndCheckTest, AnInventoryUpdateWithNothingInStockSaysNothingChanged)
{
    inventoryUpdatePending = true;
    shoppingListUpdatePending = true;
    frmInvCheck check;
    frmInvCheck* w = &check;
    w->addItem(invMalt, "Pale Malt", 12, 0, 1.0); // 10.0 on hand
    w->addItem(invYeast, "Kveik", 1, 0, 4.0);     // none
    const QByteArray maltFile = readFile(dataPath("QVInvMalt.dat"));
    prompt.answers = {MsgAnswer::Yes};
    w->mnuFileUpdate[0]->trigger();
    EXPECT_EQ(w->lblStatus->text(),
              "Inventory not changed: none of the recipe's ingredients is in stock in the quantity it needs.");
    EXPECT_EQ(field(invMalt, 0, "Qty"), "   10.0");
    EXPECT_EQ(readFile(dataPath("QVInvMalt.dat")), maltFile);
    EXPECT_FALSE(w->mnuFileUpdate[0]->isEnabled());
}

TEST_F(ShoppingAndCheckTest, ReorderScanAndAddDialog)
{
    frmInventory* inv = frmInventory::instance();
    inv->menuToolsShoppingListScan_Click();
    // Munich (2 below 3) and Cascade (2 at 2) qualify; Caps have no reorder quantity.
    EXPECT_EQ(prompt.last().text, "2 Inventory Items Added to Shopping List");
    EXPECT_EQ(prompt.last().title, "Inventory Scan");
    // Its Help button opens the scan's page of the help file.
    EXPECT_EQ(prompt.last().help.helpFile, paths::helpFilePath());
    EXPECT_EQ(prompt.last().help.page, "reorder-scan.html");
    inv->menuToolsShoppingListScan_Click();
    EXPECT_EQ(row(shoppingList(), 0), (QStringList{"Malt", "Munich", "10.0", "Kg", "$2.00", "$20.00"}));

    inv->selectTab(invHops);
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<dlgAddToShopLst*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->txtItem->text(), "Hops Item");
        EXPECT_EQ(d->txtQty->text(), "1.0");
        EXPECT_EQ(d->txtUnitCost->text(), "$0.00");
        EXPECT_EQ(d->lblUnits->text(), "Oz");
        EXPECT_TRUE(d->chkAddToItem->isChecked());
        d->udcUnitCost_Click(0.05);
        EXPECT_EQ(d->txtUnitCost->text(), "$0.05");
        d->txtQty->setText("0.5");
        d->udcQty_Click(-1);
        EXPECT_EQ(d->txtQty->text(), "0.0");
        d->CancelButton_Click();
    });
    inv->mnuToolsShoppingListAdd_Click();
    EXPECT_EQ(shoppingList().rowCount(), 2);

    inv->selectRow(invHops, 0);
    inv->lvInventory_Click(invHops);
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<dlgAddToShopLst*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->txtItem->text(), "Cascade");
        EXPECT_EQ(d->txtQty->text(), "4.0");
        EXPECT_EQ(d->txtUnitCost->text(), "$1.25");
        d->OKButton_Click();
    });
    inv->mnuToolsShoppingListAdd_Click();
    EXPECT_EQ(row(shoppingList(), 1), (QStringList{"Hops", "Cascade", "12.0", "Oz", "$1.25", "$15.00"}));
}

// Edit Item shows a row's numbers in its boxes as the list shows them; OK
// with a box as it was leaves its number whole, a typed one replaces it. The
// export writes the quantity and the cost whole.
TEST_F(ShoppingAndCheckTest, EditItemAndExportKeepTheRowsNumbers)
{
    frmShoppingLst* w = frmShoppingLst::instance();
    shoppingList().addItem(invHops, "Saaz", 0.5, true, "Oz", std::nullopt);
    // $40.00 a kilogram, by the ounce: $1.1339809.
    shoppingList().addItem(invHops, "Saaz", 0.004, true, "Kg", 40.0);
    const ShopRow& r = shoppingList().row(0);
    const double qty = 0.5 + 0.004 / 0.028349523125, perOunce = 40 * 0.028349523125;
    // Within the conversion table's own figures.
    ASSERT_NEAR(r.quantity, qty, 1e-7);
    ASSERT_NEAR(r.unitCost->amount, perOunce, 1e-7);
    EXPECT_EQ(row(shoppingList(), 0), (QStringList{"Hops", "Saaz", "0.641", "Oz", "$1.13", "$0.73"}));
    // The file keeps the quantity and the cost whole, the worked-out cost
    // with seventeen digits; the row's cost is in whole cents.
    const QStringList written = shoppingListCsvFile().value(1).split(u',');
    ASSERT_EQ(written.size(), 7);
    EXPECT_EQ(written.mid(0, 3), (QStringList{"qv", "Hops", "Saaz"}));
    EXPECT_EQ(written[3].toDouble(), r.quantity);
    EXPECT_EQ(written[4], "Oz");
    ASSERT_TRUE(written[5].startsWith("$1.13"));
    EXPECT_EQ(written[5].mid(1).toDouble(), r.unitCost->amount);
    EXPECT_EQ(written[5].size(), 1 + 18) << "17 digits and the point";
    EXPECT_EQ(written[6], "$0.73");

    const double keptQty = r.quantity;
    const UnitCost keptCost = *r.unitCost;
    w->selectRow(0);
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<dlgAddToShopLst*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->txtQty->text(), "0.641");
        EXPECT_EQ(d->txtUnitCost->text(), "$1.13");
        d->txtUnitCost_LostFocus();
        d->OKButton->click();
    });
    w->mnuEditItem->trigger();
    EXPECT_EQ(shoppingList().row(0).quantity, keptQty);
    EXPECT_EQ(shoppingList().row(0).unitCost, keptCost);
    EXPECT_EQ(shoppingList().cellText(0, ShoppingList::colUnitCost), "$1.13");

    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<dlgAddToShopLst*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->txtQty->setText("2");
        d->OKButton->click();
    });
    w->mnuEditItem->trigger();
    EXPECT_EQ(shoppingList().row(0).quantity, 2);
    EXPECT_EQ(shoppingList().row(0).unitCost, keptCost);
    EXPECT_EQ(row(shoppingList(), 0), (QStringList{"Hops", "Saaz", "2.0", "Oz", "$1.13", "$2.27"}));
}

// The scan counts what it added as a brewer reads it.
class ReorderScanCountTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        startUp();
    }
};

TEST_F(ReorderScanCountTest, OneItemIsToldInTheSingular)
{
    frmInventory* inv = frmInventory::instance();
    inv->menuToolsShoppingListScan_Click();
    EXPECT_EQ(prompt.last().text, "0 Inventory Items Added to Shopping List");
    inventory().appendItem(invMalt, {"Munich", "    2.0", "Kg", "  $2.00", "1.035", "   9.0", "Yes", "", "", "3.", "5."});
    inv->menuToolsShoppingListScan_Click();
    EXPECT_EQ(prompt.last().text, "1 Inventory Item Added to Shopping List");
}

TEST_F(ShoppingAndCheckTest, ShoppingListWindowCommands)
{
    frmShoppingLst* w = frmShoppingLst::instance();
    EXPECT_EQ(w->lblTotalCost->text(), "$0.00");
    EXPECT_FALSE(w->mnuEditItem->isEnabled());
    EXPECT_FALSE(w->mnuEditClear->isEnabled());
    w->addItem(3, "Ale", 1, true, "Packet", 2);
    w->addItem(0, "Pale", 2, true, "Lbs", 1);
    w->calcTotalCost();
    EXPECT_EQ(w->lblTotalCost->text(), "$4.00");
    EXPECT_TRUE(w->mnuEditClear->isEnabled());

    w->lvShopList_ColumnClick(1); // not the type column
    EXPECT_EQ(shoppingList().cellText(0, 1), "Ale");
    w->lvShopList_ColumnClick(0);
    EXPECT_EQ(shoppingList().cellText(0, 1), "Pale");
    w->lvShopList_ColumnClick(0);
    EXPECT_EQ(shoppingList().cellText(0, 1), "Ale");
    w->close(); // closing ends the sorting; the order stays
    w->addItem(1, "Zeus", 1, true, "Oz", 1);
    EXPECT_EQ(shoppingList().cellText(2, 1), "Zeus");

    w->selectRow(2);
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<dlgAddToShopLst*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Edit Shopping List Entry");
        EXPECT_FALSE(d->chkAddToItem->isChecked());
        d->txtQty->setText("5");
        d->OKButton_Click();
    });
    w->mnuEditItem_Click();
    EXPECT_EQ(shoppingList().cellText(2, 2), "5.0");

    prompt.answers = {MsgAnswer::Yes};
    w->mnuEditDelete_Click();
    EXPECT_EQ(prompt.last().text, "Do you want to Delete 'Zeus' from Shopping List?");
    EXPECT_EQ(shoppingList().rowCount(), 2);
    prompt.answers = {MsgAnswer::No};
    w->mnuEditClear_Click();
    EXPECT_EQ(prompt.last().text, "Are you sure you want to Clear the Shopping List?");
    EXPECT_EQ(shoppingList().rowCount(), 2);
    prompt.answers = {MsgAnswer::Yes};
    w->mnuEditClear_Click();
    EXPECT_EQ(shoppingList().rowCount(), 0);
    EXPECT_EQ(w->lblTotalCost->text(), "$0.00");
    EXPECT_FALSE(w->mnuEditDelete->isEnabled());
}

// A row's units and costs arrive after the row itself; its columns still show
// them whole, and the headers fit in the bold a selected row gives them.
TEST_F(ShoppingAndCheckTest, ShoppingListColumnsShowTheirTextsWhole)
{
    frmShoppingLst* w = frmShoppingLst::instance();
    w->resize(900, 400);
    w->show();
    shoppingList().addItem(invYeast, "London Ale", 12, true, "Packet", 1234.5);
    // The last row, from the reorder scan, has the longest unit.
    inventory().appendItem(invSupplies, {"Crown Caps", "1", "Packages", "$4.25", "", "", "2.", "3."});
    frmInventory::instance()->menuToolsShoppingListScan_Click();
    w->selectRow(0);
    QTableView* v = w->lvShopList;
    QFont bold = v->horizontalHeader()->font();
    bold.setBold(true);
    for (int c : {ShoppingList::colType, ShoppingList::colQuantity, ShoppingList::colUnits, ShoppingList::colUnitCost,
                  ShoppingList::colTotal}) {
        SCOPED_TRACE(shoppingList().headerText(c).toStdString());
        EXPECT_GT(v->columnWidth(c), QFontMetrics(bold).horizontalAdvance(shoppingList().headerText(c)));
        for (int r = 0; r < shoppingList().rowCount(); ++r)
            EXPECT_GT(v->columnWidth(c), v->fontMetrics().horizontalAdvance(shoppingList().cellText(r, c)));
    }
}

TEST_F(ShoppingAndCheckTest, AdditionsForTheRecipeAndTheFormulator)
{
    loadSettings();
    // The row keeps the item's unit and so its cost per unit; the preferred
    // quantity is brought into that unit where both are weights.
    const struct {
        const char* name;
        int cat;
        QStringList fields;
        int itemUnit;
        int preferredUnit;
        double preferredQty;
        double quantity;
        double unitCost;
    } cases[] = {
        {"malt kept in Lbs, Kg preferred", invMalt, {"Pale", "1", "$2.00", "1.036", "2.0"}, 0, 2, 1, 1 / 0.45359237, 2.0},
        {"malt kept in Kg, Kg preferred", invMalt, {"Munich", "1", "$2.40", "1.035", "9.0"}, 2, 2, 1.5, 1.5, 2.4},
        {"hop kept in Oz, Gr preferred", invHops, {"Cascade", "2.0", "$1.25", "5.5"}, 1, 3, 28.349523125, 1, 1.25},
        {"other kept in Gr, Tsp preferred", invOther, {"Irish Moss", "55", "$0.10"}, 3, 5, 1, 1, 0.1},
        {"other kept in Kg, Gr preferred", invOther, {"Gypsum", "1", "$4.00"}, 2, 3, 5, 0.005, 4.0},
        {"other kept Each, Tsp preferred", invOther, {"Whirlfloc", "10", "$0.50"}, 4, 5, 1, 1, 0.5},
        {"yeast kept as Starter, Packet preferred", invYeast, {"Ale", "1", "$1.50", "72."}, 2, 0, 1, 1, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences& p = defaultSettings;
        const auto units = static_cast<int16_t>(c.preferredUnit);
        p.MaltUnits = p.HopsUnits = p.YeastUnits = units;
        p.OtherUnits = units;
        p.MaltQty = p.HopsQty = p.OtherQty = p.YeastQty = c.preferredQty;
        const RecipeAddition a = invRecipeAddition(c.cat, c.fields, c.itemUnit, true);
        EXPECT_EQ(a.kind, c.cat);
        EXPECT_EQ(a.units, c.itemUnit);
        EXPECT_NEAR(a.quantity, c.quantity, 1e-6); // the conversion table's own figures
        EXPECT_DOUBLE_EQ(a.unitCost, c.unitCost);
    }
    loadSettings();
    RecipeAddition hop = invRecipeAddition(invHops, {"Cascade", "2.0", "$1.25", "5.5"}, 1, false);
    EXPECT_DOUBLE_EQ(hop.value1, 5.5);
    EXPECT_DOUBLE_EQ(hop.value2, 60);
    RecipeAddition malt = invRecipeAddition(invMalt, {"Pale", "1", "$2.00", "1.036", "2.0"}, 0, true);
    EXPECT_EQ(malt.mash, 1);
    EXPECT_DOUBLE_EQ(malt.value2, 2.0);
    RecipeAddition yeast = invRecipeAddition(invYeast, {"Ale", "1", "$1.50", "72."}, 0, false);
    EXPECT_DOUBLE_EQ(yeast.value1, 0.72);

    EXPECT_EQ(invFormulatorAddition({"Pale", "1", "$1.50", "1.036", "2.0"}, 0, 60, true).targetPct, "40");
    EXPECT_EQ(invFormulatorAddition({"Pale", "1", "$1.50", "1.036", "2.0"}, 0, 120, true).targetPct, "0");
    // The formulator's malt too keeps its unit: 1 Lbs preferred, kept in Kg.
    defaultSettings.MaltUnits = 0;
    defaultSettings.MaltQty = 1;
    const FormulatorAddition kg = invFormulatorAddition({"Munich", "2", "$2.40", "1.035", "9.0"}, 2, 0, true);
    EXPECT_EQ(kg.units, 2);
    EXPECT_EQ(kg.quantity, "0.45");
    EXPECT_EQ(kg.cost, "$2.40");

    // With the formulator open only malts go to it.
    frmInventory* inv = frmInventory::instance();
    inv->showForAdding();
    QPointer<frmAdvMaltFormulator> formulator = frmAdvMaltFormulator::instance();
    inv->selectTab(invHops);
    inv->selectRow(invHops, 0);
    inv->lvInventory_Click(invHops);
    inv->mnuEditAddRecipe_Click();
    EXPECT_EQ(prompt.last().text, "Only Malt can be Added to the Formulator");
    delete formulator.data();
    inv->selectTab(invSupplies);
    inv->mnuEditAddRecipe_Click();
    EXPECT_EQ(prompt.last().text, "Supplies Cannot be Added to a Recipe");
}

TEST_F(ShoppingAndCheckTest, RecipeWindowAddsFromAndChecksAgainstTheInventory)
{
    LoadHopsUtilization();
    frmRecipe* recipe = frmRecipe::instance();
    currentRecipe().recReset();
    recipe->mnuViewInventoryLists_Click();
    frmInventory* inv = frmInventory::instance();
    ASSERT_TRUE(inv->addToRecipeEnabled());
    inv->selectTab(invHops);
    inv->selectRow(invHops, 0);
    inv->lvInventory_Click(invHops);
    inv->lvInventory_DblClick(invHops);
    const IngredientGrid& grid = currentRecipe().grid();
    const auto rowNamed = [&grid](const char* name) {
        for (int r = 0; r < grid.rows(); ++r)
            if (grid.text(r, colName) == QLatin1String(name)) return r;
        return -1;
    };
    const int hop = rowNamed("Cascade");
    ASSERT_GE(hop, 0);
    EXPECT_EQ(grid.text(hop, colCost), "$1.25");
    EXPECT_EQ(grid.text(hop, colUnit), "Oz");
    EXPECT_TRUE(currentRecipe().isChanged());
    // An other ingredient keeps its own unit, not the preferred one ("Tsp").
    inv->selectTab(invOther);
    inv->selectRow(invOther, 0);
    inv->lvInventory_Click(invOther);
    inv->toolButtons.value("Add To Recipe")->trigger();
    const int moss = rowNamed("Irish Moss");
    ASSERT_GE(moss, 0);
    EXPECT_EQ(grid.text(moss, colUnit), "Each");
    EXPECT_EQ(grid.text(moss, colCost), "$2.00");
    EXPECT_EQ(grid.text(moss, colQuantity), "1.0");

    // Shopping List > Check Inventories: the hop needed once, 2 Oz on hand;
    // the moss in the unit it is kept in.
    inventoryUpdatePending = true;
    shoppingListUpdatePending = true;
    bool shown = false;
    QTimer::singleShot(0, [&shown] {
        auto* check = qobject_cast<frmInvCheck*>(QApplication::activeModalWidget());
        ASSERT_NE(check, nullptr);
        shown = true;
        ASSERT_EQ(check->rows().rowCount(), 2);
        EXPECT_EQ(check->rows().cellText(0, 5), "1.0");
        EXPECT_EQ(check->rows().cellText(1, 3), "Each");
        EXPECT_EQ(check->rows().cellText(1, 5), "0.0");
        check->close();
    });
    recipe->mnuShopListCheckInventories->trigger(); // the menu entry, as the user chooses it
    EXPECT_TRUE(shown);

    // Closing the recipe window switches "Add To Recipe" off again.
    appClosing = false;
    recipe->close();
    EXPECT_FALSE(inv->addToRecipeEnabled());
}

// Whether an entry of the list takes a quantity in another unit as more of
// the same thing: weights and volumes convert, the rest only in its own unit.
TEST_F(ShoppingAndCheckTest, AListedQuantityTakesAnAdditionInAUnitItConvertsInto)
{
    const struct {
        double had;
        const char* hadUnits;
        double added;
        const char* units;
        std::optional<double> hadInUnits;
        const char* quantity; // after addItem
        const char* unitsAfter;
    } cases[] = {
        // Summed in the smaller of the two units.
        {500, "mL", 0.1, "Liters", 0.5, "600.0", "mL"},
        {16, "US Fl Oz", 1, "US Qts", 0.5, "48.0", "US Fl Oz"},
        {1, "Imp Gal", 2, "Imp Qts", 4, "6.0", "Imp Qts"},
        {1, "Imp Qts", 0, "Imp Fl Oz", 40, "40.0", "Imp Fl Oz"},
        {1, "Liters", 1, "US Gal", 0.264172037284185, "4.79", "Liters"},
        {5, "Lbs", 2.5, "Kg", 2.267962, "10.51", "Lbs"},
        {2, "kg", 1, "Kg", 2, "3.0", "Kg"},
        {1, "Packet", 1, "Packet", 1, "2.0", "Packet"},
        {0, "Each", 5, "Tsp", 0, "5.0", "Tsp"}, // nothing listed yet
        // Units that do not convert: the entry stays as it is, and says why.
        {1, "Each", 2, "Tsp", std::nullopt, "1.0", "Each"},
        {1, "Liters", 1, "Kg", std::nullopt, "1.0", "Liters"},
        {1, "Packet", 1, "Starter", std::nullopt, "1.0", "Packet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.hadUnits) + " + " + c.units);
        shoppingList().clear();
        shoppingList().addItem(invOther, "Item", c.had, true, c.hadUnits, 1.0);
        const std::optional<double> had = ShoppingList::quantityIn(shoppingList().row(0), c.units);
        ASSERT_EQ(had.has_value(), c.hadInUnits.has_value());
        if (had) {
            EXPECT_NEAR(*had, *c.hadInUnits, 1e-6);
        }
        const QString refused = shoppingList().addItem(invOther, "Item", c.added, true, c.units, 1.0);
        EXPECT_EQ(refused, had ? QString() : "Item is listed in " + QString(c.hadUnits) +
                                                 ", which does not convert into " + c.units);
        EXPECT_EQ(shoppingList().cellText(0, ShoppingList::colQuantity), c.quantity);
        EXPECT_EQ(shoppingList().cellText(0, ShoppingList::colUnits), c.unitsAfter);
    }
}

// Shopping List > Check Inventories on a recipe, then the window's update
// entries, for stock kept in a unit that converts into the recipe's, in one
// that does not, and in the same unit.
class CheckInventoryUnitsTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        startUp();
        LoadHopsUtilization();
    }
    static QStringList stockFields(int cat, const QString& name, const QString& qty, const QString& units)
    {
        switch (cat) {
        case invMalt: return {name, qty, units, "$1.00", "1.036", "2.0", "Yes", "", "", "0.", "0."};
        case invHops: return {name, qty, units, "$1.00", "5.5", "", "", "0.", "0."};
        case invYeast: return {name, qty, units, "$1.00", "72.", "Ale", "", "", "0.", "0."};
        default: return {name, qty, units, "$1.00", "", "", "0.", "0."};
        }
    }
    struct Need {
        double qty;
        int unit; // in the kind's unit list
    };
    struct Seen {
        std::vector<QStringList> before; // Qty Needed .. To Shopping List of each row
        std::vector<QStringList> after;  // the same after both updates
        QString status; // after each update, " | " between
        bool shown = false;
    };
    // The recipe's rows, then Shopping List > Check Inventories, Update
    // Inventory Only and Update Shopping List Only.
    Seen check(int kind, const QString& name, const std::vector<Need>& needs)
    {
        frmRecipe* recipe = frmRecipe::instance();
        currentRecipe().recReset();
        currentRecipe().grid().clearIngredientRows();
        for (const Need& n : needs)
            EXPECT_TRUE(currentRecipe().AddIngredient(static_cast<int16_t>(kind), name, n.qty,
                                                      static_cast<int16_t>(n.unit), 2.0, kind == invMalt ? 1.036 : 5.5,
                                                      kind == invMalt ? 2 : 60, 0));
        inventoryUpdatePending = true;
        shoppingListUpdatePending = true;
        Seen seen;
        QTimer::singleShot(0, [&seen, this] {
            auto* w = qobject_cast<frmInvCheck*>(QApplication::activeModalWidget());
            ASSERT_NE(w, nullptr);
            seen.shown = true;
            const auto rows = [w] {
                std::vector<QStringList> out;
                const QAbstractItemModel* m = w->lvCheck->model();
                for (int r = 0; r < m->rowCount(); ++r) {
                    QStringList cells;
                    for (int c = 2; c < 7; ++c) cells << m->index(r, c).data().toString();
                    out.push_back(cells);
                }
                return out;
            };
            seen.before = rows();
            prompt.answers = {MsgAnswer::Yes};
            w->mnuFileUpdate[0]->trigger();
            seen.status = w->lblStatus->text();
            w->mnuFileUpdate[1]->trigger();
            seen.after = rows();
            seen.status += QStringLiteral(" | ") + w->lblStatus->text();
            w->mnuFileClose->trigger();
        });
        recipe->mnuShopListCheckInventories->trigger();
        return seen;
    }
};

TEST_F(CheckInventoryUnitsTest, UnitsThatDoNotConvertAreNeverSubtracted)
{
    using Rows = std::vector<QStringList>;
    const struct {
        const char* what;
        int kind;
        const char* stockQty; // nullptr: not in stock
        const char* stockUnits;
        std::vector<Need> needs;
        double listedQty; // on the list before the check; listedUnits nullptr: not listed
        const char* listedUnits;
        Rows rows;            // Qty Needed, Units, Qty on Hand, Qty Left, To Shopping List
        const char* stored;   // the stock's Qty afterwards
        const char* listed;   // the list's quantity and unit afterwards; nullptr: not listed
        const char* statusHas;
    } cases[] = {
        {"grams against teaspoons", invOther, "55", "Gr", {{5, 5}}, 0, nullptr,
         Rows{{"5.0", "Tsp", "55.0 Gr", "Not comparable", "Not comparable"}}, "55", nullptr,
         "Not comparable: Moss is needed in Tsp and kept in Gr, units that do not convert."},
        {"grams against grams", invOther, "55", "Gr", {{5, 3}}, 0, nullptr, Rows{{"5.0", "Gr", "55.0", "50.0", ""}},
         "50.0", nullptr, "Inventory updated."},
        {"kilograms against grams", invOther, "1", "Kg", {{250, 3}}, 0, nullptr,
         Rows{{"250.0", "Gr", "1000.0", "750.0", ""}}, "0.75", nullptr, "Inventory updated."},
        {"a liter against millilitres", invOther, "1", "Liters", {{500, 10}}, 0, nullptr,
         Rows{{"500.0", "mL", "1000.0", "500.0", ""}}, "0.5", nullptr, "Inventory updated."},
        {"a US gallon against liters", invOther, "1", "US Gal", {{1, 9}}, 0, nullptr,
         Rows{{"1.0", "Liters", "3.79", "2.79", ""}}, "0.736", nullptr, "Inventory updated."},
        {"an imperial quart against fluid ounces", invOther, "1", "Imp Qts", {{30, 13}}, 0, nullptr,
         Rows{{"30.0", "Imp Fl Oz", "40.0", "10.0", ""}}, "0.25", nullptr, "Inventory updated."},
        {"a liter against a kilogram", invOther, "1", "Liters", {{1, 2}}, 0, nullptr,
         Rows{{"1.0", "Kg", "1.0 Liters", "Not comparable", "Not comparable"}}, "1", nullptr,
         "Moss is needed in Kg and kept in Liters"},
        {"pieces against pieces, short", invOther, "2", "Each", {{3, 4}}, 0, nullptr, Rows{{"3.0", "Each", "2.0", "", "1.0"}},
         "2", "1.0 Each", "1 item added to the Shopping List."},
        {"a packet against a packet", invYeast, "1", "Packet", {{1, 0}}, 0, nullptr,
         Rows{{"1.0", "Packet", "1.0", "0.0", ""}}, "0.0", nullptr, "Inventory updated."},
        {"a starter against a packet", invYeast, "1", "Starter", {{1, 0}}, 0, nullptr,
         Rows{{"1.0", "Packet", "1.0 Starter", "Not comparable", "Not comparable"}}, "1", nullptr,
         "Moss is needed in Packet and kept in Starter"},
        {"a malt in kilograms against pounds", invMalt, "2", "Kg", {{3, 0}}, 0, nullptr,
         Rows{{"3.0", "Lbs", "4.41", "1.41", ""}}, "0.639", nullptr, "Inventory updated."},
        {"a hop in ounces against grams, short", invHops, "1", "Oz", {{56.7, 3}}, 0, nullptr,
         Rows{{"56.7", "Gr", "28.35", "", "28.35"}}, "1", "28.35 Gr", "1 item added to the Shopping List."},
        // The same ingredient twice is one need where the units convert.
        {"a malt listed in kilograms and in pounds", invMalt, "10", "Lbs", {{1, 2}, {1, 0}}, 0, nullptr,
         Rows{{"3.2", "Lbs", "10.0", "6.8", ""}}, "6.8", nullptr, "Inventory updated."},
        {"a moss listed in teaspoons and in pieces", invOther, "5", "Each", {{1, 5}, {2, 4}}, 0, nullptr,
         Rows{{"1.0", "Tsp", "5.0 Each", "Not comparable", "Not comparable"}, {"2.0", "Each", "5.0", "3.0", ""}}, "3.0",
         nullptr, "Moss is needed in Tsp and kept in Each"},
        // A shortfall goes to a listed entry only in a unit the entry converts into.
        {"short in teaspoons, listed in pieces", invOther, nullptr, nullptr, {{1, 5}}, 2, "Each",
         Rows{{"1.0", "Tsp", "0.0", "", "1.0"}}, nullptr, "2.0 Each",
         "0 items added to the Shopping List. Not added to the Shopping List: Moss is listed in Each, which does not "
         "convert into Tsp."},
        {"short in liters, listed in millilitres", invOther, nullptr, nullptr, {{0.1, 9}}, 500, "mL",
         Rows{{"0.1", "Liters", "0.0", "", "0.1"}}, nullptr, "600.0 mL", "1 item added to the Shopping List."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int cat = 0; cat < kInvCategoryCount; ++cat) inventory().clear(cat);
        shoppingList().clear();
        const QString name = QStringLiteral("Moss");
        if (c.stockQty) inventory().appendItem(c.kind, stockFields(c.kind, name, c.stockQty, c.stockUnits));
        if (c.listedUnits) shoppingList().addItem(c.kind, name, c.listedQty, true, c.listedUnits, 1.0);

        const Seen seen = check(c.kind, name, c.needs);
        ASSERT_TRUE(seen.shown);
        const auto shown = [](const Rows& rows) {
            QStringList out;
            for (const QStringList& r : rows) out << r.join(QLatin1String(" | "));
            return out.join(QLatin1String(" / ")).toStdString();
        };
        EXPECT_EQ(shown(seen.before), shown(c.rows));
        if (c.stockQty) {
            EXPECT_EQ(field(c.kind, 0, "Qty").trimmed().toStdString(), c.stored);
        }
        const int listed = shoppingList().findRow(name);
        if (c.listed) {
            ASSERT_GE(listed, 0);
            EXPECT_EQ((shoppingList().cellText(listed, ShoppingList::colQuantity) + " " +
                       shoppingList().cellText(listed, ShoppingList::colUnits))
                          .toStdString(),
                      c.listed);
        } else {
            EXPECT_EQ(listed, -1);
        }
        EXPECT_TRUE(seen.status.contains(QLatin1String(c.statusHas))) << seen.status.toStdString();
        // A row not compared stays as it was and is named; a row the stock
        // covered shows the stock now left, read back from the inventory.
        bool anyNotComparable = false;
        ASSERT_EQ(seen.after.size(), seen.before.size());
        for (size_t r = 0; r < seen.before.size(); ++r) {
            const QStringList& was = seen.before[r];
            if (was[3] == QLatin1String("Not comparable")) {
                anyNotComparable = true;
                EXPECT_EQ(seen.after[r], was);
            } else if (!was[3].isEmpty()) {
                // Within the decimals the two are shown with.
                EXPECT_NEAR(seen.after[r][2].toDouble(), was[3].toDouble(), 0.011);
            }
        }
        EXPECT_EQ(seen.status.contains(QLatin1String("Not comparable")), anyNotComparable) << seen.status.toStdString();
    }
}

// Every path that adds to the shopping list (Add Recipe to Shopping List, the
// add dialog, the reorder scan, the list's import and Check Inventory) sums a
// quantity in another unit it converts into exactly, from the numbers, in the
// smaller of the two units, and shows the sum as a brewer reads it; an entry
// kept in a unit the addition's does not convert into stays as it is, and the
// command names the item and both units.
TEST_F(CheckInventoryUnitsTest, EveryPathAddsOnlyWhatConverts)
{
    const struct {
        double had;
        const char* hadUnits;
        double added;
        const char* units;
        bool converts;
        const char* listed; // quantity and unit after the addition
        double sum;         // the quantity the entry holds then, in its unit
    } pairs[] = {
        {1, "Tsp", 5, "Gr", false, "1.0 Tsp", 1},
        {2, "Each", 1.5, "Oz", false, "2.0 Each", 2},
        {10, "Gr", 5, "mL", false, "10.0 Gr", 10},
        {1, "Liters", 2, "Lbs", false, "1.0 Liters", 1},
        // 80 g and 10 g were read back from rounded kilograms.
        {50, "Gr", 0.025, "Kg", true, "75.0 Gr", 75},
        {3, "Gr", 0.002, "Kg", true, "5.0 Gr", 5},
        // 18.2 g, whichever comes first.
        {0.5, "Oz", 0.004, "Kg", true, "0.641 Oz", 0.5 + 4 / 28.349523125},
        {0.004, "Kg", 0.5, "Oz", true, "0.641 Oz", 0.5 + 4 / 28.349523125},
        {1, "Lbs", 1, "Kg", true, "3.2 Lbs", 1 + 1 / 0.45359237},
        {2, "Oz", 0.25, "Lbs", true, "6.0 Oz", 6},
        {500, "mL", 1, "Liters", true, "1500.0 mL", 1500},
        // The same unit: added whole, not as "0.13" and "1.13" read back.
        {0.125, "Lbs", 0.125, "Lbs", true, "0.25 Lbs", 0.25},
        {1.125, "Lbs", 1.125, "Lbs", true, "2.25 Lbs", 2.25},
        {2, "Each", 3, "Each", true, "5.0 Each", 5},
        {0.5, "Tsp", 1, "Tsp", true, "1.5 Tsp", 1.5},
    };
    const QString name = QStringLiteral("Irish Moss");
    // The item in stock in the addition's unit, due for reordering.
    auto stock = [&](const char* units, double qty) {
        inventory().clear(invOther);
        inventory().appendItem(invOther, {name, "0.", units, "$1.00", "", "", "1.", plainNumber(qty)});
    };
    // The recipe holds the addition.
    auto recipeOf = [&](double qty, const char* units) {
        currentRecipe().recReset();
        currentRecipe().grid().clearIngredientRows();
        return currentRecipe().AddIngredient(invOther, name, qty, findUnitIndex(otherUnits, 13, units, -1), 1.0, 0, 0, 0);
    };
    enum Path { recipe, dialog, scan, import, check };
    const char* const pathNames[] = {"Add Recipe to Shopping List", "the add dialog", "the reorder scan",
                                     "the list's import", "Check Inventory"};
    for (Path via : {recipe, dialog, scan, import, check}) {
        for (const auto& c : pairs) {
            const bool converts = c.converts;
            SCOPED_TRACE(std::string(pathNames[via]) + ": " + plainNumber(c.had).toStdString() + " " + c.hadUnits +
                         " + " + plainNumber(c.added).toStdString() + " " + c.units);
            shoppingList().clear();
            shoppingList().addItem(invOther, name, c.had, true, c.hadUnits, 1.0);
            const QString refusal = "Irish Moss is listed in " + QString(c.hadUnits) + ", which does not convert into " +
                                    c.units;
            const QString note = "Not Added, in Units That Do Not Convert (the Entries Stay as They Are):\n" + refusal;
            switch (via) {
            case recipe: {
                ASSERT_TRUE(recipeOf(c.added, c.units));
                frmRecipe::instance()->mnuShopListAddRecipe->trigger();
                EXPECT_EQ(prompt.last().text, converts ? QString("1 item added to the Shopping List.")
                                                       : "0 items added to the Shopping List.\n\n" + note);
                break;
            }
            case dialog: {
                stock(c.units, c.added);
                frmInventory* inv = frmInventory::instance();
                inv->selectTab(invOther);
                inv->selectRow(invOther, 0);
                inv->lvInventory_Click(invOther);
                QTimer::singleShot(0, [] {
                    auto* d = qobject_cast<dlgAddToShopLst*>(QApplication::activeModalWidget());
                    ASSERT_NE(d, nullptr);
                    d->OKButton->click();
                });
                const qsizetype shown = prompt.shown.size();
                inv->mnuToolsShoppingListAdd->trigger();
                if (converts) {
                    EXPECT_EQ(prompt.shown.size(), shown);
                } else {
                    ASSERT_EQ(prompt.shown.size(), shown + 1);
                    EXPECT_EQ(prompt.last().text, note);
                    EXPECT_EQ(prompt.last().title, "Add to Shopping List");
                }
                EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
                break;
            }
            case scan:
                stock(c.units, c.added);
                frmInventory::instance()->menuToolsShoppingListScan->trigger();
                EXPECT_EQ(prompt.last().text, converts ? QString("1 Inventory Item Added to Shopping List")
                                                       : "0 Inventory Items Added to Shopping List\n\n" + note);
                break;
            case import: {
                const QString file = path("add.csv");
                writeFile(file, "Shopping List,Type,Item,Quantity,Units,Cost/Unit,Total Item Cost\r\n"
                                "qv,Other,Irish Moss," + QByteArray::number(c.added, 'f', 4) + "," + c.units +
                                    ",$1.00,\r\n");
                frmShoppingLst* w = frmShoppingLst::instance();
                prompt.answers = {MsgAnswer::Yes};
                dialogs.paths = {file};
                w->mnuFileImport[1]->trigger();
                EXPECT_EQ(prompt.last().text,
                          converts ? QString("Successfully Imported 1 Record(s)")
                                   : "No Records Were Imported, the Shopping List Was Left Unchanged\n\n1 Record Left Out "
                                     "(Line 2)\n" + refusal + "\n\nSee QVStatus.log for Details");
                break;
            }
            case check: {
                // Nothing in stock: the whole need is short.
                inventory().clear(invOther);
                ASSERT_TRUE(recipeOf(c.added, c.units));
                shoppingListUpdatePending = true;
                QString status;
                QTimer::singleShot(0, [&status] {
                    auto* w = qobject_cast<frmInvCheck*>(QApplication::activeModalWidget());
                    ASSERT_NE(w, nullptr);
                    w->mnuFileUpdate[1]->trigger();
                    status = w->lblStatus->text();
                    w->mnuFileClose->trigger();
                });
                frmRecipe::instance()->mnuShopListCheckInventories->trigger();
                EXPECT_EQ(status, converts ? QString("1 item added to the Shopping List.")
                                           : "0 items added to the Shopping List. Not added to the Shopping List: " +
                                                 refusal + ".");
                break;
            }
            }
            ASSERT_EQ(shoppingList().rowCount(), 1);
            EXPECT_EQ((shoppingList().cellText(0, ShoppingList::colQuantity) + " " +
                       shoppingList().cellText(0, ShoppingList::colUnits)).toStdString(),
                      c.listed);
            EXPECT_NEAR(shoppingList().row(0).quantity, c.sum, 1e-6 * c.sum);
        }
    }
}

} // namespace
