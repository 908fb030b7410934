// Pictures of the inventory and shopping-list windows, for looking at by eye:
//   QV_SCREENSHOTS=<folder> qv_screenshots --gtest_filter='InventoryScreenshots.*'
#include "ShotFolder.h"
#include "inventory/InventoryFixture.h"
#include "inventory/ShoppingList.h"
#include "inventory/frmInventory.h"
#include "inventory/frmShoppingLst.h"
#include "inventory/dlgAddToShopLst.h"
#include "inventory/dlgInvChange.h"
#include "inventory/dlgInvReport.h"
#include "inventory/frmInvCheck.h"
#include "inventory/frmInventoryCmts.h"

#include <QCoreApplication>
#include <QDir>
#include <QTabWidget>
#include <QLineEdit>
#include <QTreeView>

using namespace qv;

namespace {

// Stocks an inventory with two malts and a yeast, then walks the inventory window through its
// states and saves a PNG after each one. The shopping-list window and the smaller dialogs follow,
// each given a few rows or a typed name where it needs them. Both fixtures' data is built in
// memory through the same accessors the windows use, so rows have to go in before the window that
// shows them is pictured. SetUp fills out_, and every save writes into that folder.
class InventoryScreenshots : public test::InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        startUp();
        out_ = shots::shotFolder();
        // A fatal failure in SetUp keeps the test body from running, so no window is pictured
        // without a folder to save to.
        ASSERT_FALSE(out_.isEmpty()) << "set QV_SCREENSHOTS";
    }
    void save(QWidget* w, const QString& name) { EXPECT_TRUE(shots::saveShot(w, out_, name)); }
    QString out_;
};

TEST_F(InventoryScreenshots, Windows)
{
    // Cells go in as finished text with the padding already in place: "   10.0" and "    1.5" are
    // both seven characters wide.
    inventory().appendItem(invMalt, {"Pale Malt", "   10.0", "Lbs", "  $1.20", "1.036", "   2.0", "Yes", "2008", "Base malt", "2.", "5."});
    inventory().appendItem(invMalt, {"Crystal 60L", "    1.5", "Kg", "  $2.50", "1.034", "  60.0", "No", "", "", "0.", "0."});
    inventory().appendItem(invYeast, {"London Ale", "    2.0", "Packet", "  $4.00", "72.", "Ale", "", "", "0.", "0."});
    frmInventory* w = frmInventory::instance();
    save(w, QStringLiteral("inventory.png"));
    w->selectRow(invMalt, 0);
    // The handler is called directly after the row is selected; no mouse event is sent.
    w->lvInventory_Click(invMalt);
    save(w, QStringLiteral("inventory-item.png"));
    w->selectTab(invYeast);
    w->selectRow(invYeast, 0);
    w->lvInventory_Click(invYeast);
    save(w, QStringLiteral("inventory-yeast.png"));
    w->resize(w->minimumSize());
    save(w, QStringLiteral("inventory-small.png"));

    shoppingList().addItem(0, "Pale Malt", 5, true, "Lbs", 1.2);
    shoppingList().addItem(1, "Cascade", 2, true, "Oz", 1.25);
    frmShoppingLst* s = frmShoppingLst::instance();
    s->calcTotalCost();
    save(s, QStringLiteral("shopping-list.png"));

    // These dialogs are locals shown with show() rather than exec(), so none of them blocks the
    // test waiting for an answer.
    frmInvCheck check;
    check.addItem(0, QStringLiteral("Pale Malt"), 8, 0, 1.2);
    check.addItem(3, QStringLiteral("London Ale"), 3, 0, 4);
    save(&check, QStringLiteral("check-inventory.png"));
    dlgAddToShopLst add;
    add.addToShoppingList(1, 2);
    add.txtItem->setText(QStringLiteral("Cascade"));
    save(&add, QStringLiteral("add-to-shopping-list.png"));
    dlgInvChange change;
    save(&change, QStringLiteral("inventory-change.png"));
    dlgInvReport options;
    save(&options, QStringLiteral("inventory-report-options.png"));
    frmInventoryCmts comments;
    save(&comments, QStringLiteral("inventory-comments.png"));
}

} // namespace
