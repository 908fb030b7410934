// The number boxes of the calculators, the style editor and the inventory's
// dialogs typed as brewers type them on a US, German, Swiss German and
// French desktop: a box shows, once left, the number it hands on, in the
// desktop's form, and money is read whole.
#include "EveryWindow.h"
#include "common/TextRules.h"
#include "inventory/InventoryFiles.h"
#include "inventory/InventoryModel.h"
#include "inventory/InventoryPanel.h"
#include "inventory/ShoppingList.h"
#include "support/WindowControls.h"
#include "kit/UiNumericBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <vector>
#include <functional>
#include <QToolBar>

namespace qv::test {
namespace {

class EveryBoxTest : public EveryWindowTest {};

// Every number box of every window, mistyped as a brewer mistypes: a unit
// after the number, a doubled point, a decimal in a box of whole numbers.
// Each box keeps every key as typed (none drops one so that another number
// forms: "8 lb 8 oz" is no 88, "68.5" no 685), and leaving it by Tab, the box
// says so, and keeps the text, selected, and the focus; none puts its old
// value back without a word, and none lets its text through.
TEST_F(EveryBoxTest, EveryNumberBoxKeepsWhatIsTypedAndTellsWhatItCannotRead)
{
    int boxes = 0, wholeBoxes = 0;
    for (const WindowCase& c : windows()) {
        SCOPED_TRACE(c.name);
        QWidget* w = c.open();
        ASSERT_NE(w, nullptr);
        showActive(w);
        for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
            if (box->window() != w || !boxHoldsNumber(box) || box->isReadOnly() || !box->isVisible() ||
                !box->isEnabled())
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            const auto* numeric = qobject_cast<NumericBox*>(box);
            const bool whole = numeric && numeric->keys() == NumericBox::Keys::WholeNumber;
            ++boxes;
            wholeBoxes += whole;
            const QString before = box->text();
            QStringList mistyped{QStringLiteral("8 lb 8 oz"), QStringLiteral("1..2")};
            if (whole) mistyped << QStringLiteral("68.5");
            for (const QString& typed : mistyped) {
                SCOPED_TRACE(typed.toStdString());
                prompt.shown.clear();
                prompt.beeps = 0;
                box->setFocus(Qt::TabFocusReason);
                QApplication::processEvents();
                box->selectAll();
                QTest::keyClicks(box, typed);
                EXPECT_EQ(box->text(), typed);
                EXPECT_EQ(prompt.beeps, 0);
                QTest::keyClick(box, Qt::Key_Tab);
                QApplication::processEvents();
                ASSERT_EQ(prompt.shown.size(), 1);
                EXPECT_EQ(prompt.last().text, unreadableNumberMessage(typed));
                EXPECT_EQ(box->text(), typed);
                EXPECT_EQ(box->selectedText(), typed);
                EXPECT_TRUE(box->hasFocus());
                // The program's own value again, for the next text and box.
                box->setText(before);
            }
        }
        w->hide();
    }
    // The recipe window's, the calculators', the batch log's, the style
    // editor's, the inventory's and its dialogs' ...; the recipe's units and
    // mash data keep whole numbers.
    EXPECT_GT(boxes, 50);
    EXPECT_GT(wholeBoxes, 0);
}

// Water Management: the additions the window works out are shown in the
// desktop's form beside its other figures, and a typed rate goes back to the
// recipe as it is shown.
TEST_F(EveryBoxTest, WaterManagementOnEveryDesktop)
{
    for (const char* desktop : kTravelDesktops) {
        SCOPED_TRACE(desktop);
        useRegional(desktop);
        frmRecipe* r = recipe();
        auto* w = new frmWaterMgmt(r, currentRecipe().waterMgmtInputs());
        w->setAttribute(Qt::WA_DeleteOnClose);
        showActive(w);
        w->setChecked(2, true); // a full boil: nothing is added to the primary
        EXPECT_EQ(w->boxText(WaterBox::AddToPrimary), shownNumber(0, u"0.0"));
        const QString kettle = w->boxText(WaterBox::AddToKettle);
        EXPECT_EQ(kettle, shownNumber(boxValue(kettle), u"0.0")) << "in the desktop's form";
        auto* rate = w->findChild<QLineEdit*>(QStringLiteral("txtSpargeRate"));
        ASSERT_NE(rate, nullptr);
        typeAndLeave(rate, QStringLiteral("0,5"));
        EXPECT_EQ(rate->text(), shownNumber(0.5, u"0.00"));
        w->cmdOK_Click();
        EXPECT_DOUBLE_EQ(currentRecipe().recipe().spargeRate, 0.5);
        QApplication::processEvents();
    }
}

// The mash window's temperature box has room for a decimal, and OK keeps it.
TEST_F(EveryBoxTest, MashTemperatureWithADecimalOnEveryDesktop)
{
    for (const char* desktop : kTravelDesktops) {
        SCOPED_TRACE(desktop);
        useRegional(desktop);
        currentRecipe().changeRecord([](RecipeRecord& rec) {
            rec.mashType = 3;
            rec.mashTime[0] = 10;
            rec.mashTemp[0] = 150;
        });
        auto* w = new frmMash(recipe());
        w->setAttribute(Qt::WA_DeleteOnClose);
        showActive(w);
        w->lvMash_Click(0);
        auto* temp = w->findChild<QLineEdit*>(QStringLiteral("txtTemp"));
        ASSERT_NE(temp, nullptr);
        typeAndLeave(temp, QStringLiteral("62,5"));
        EXPECT_EQ(temp->text(), plainNumber(62.5));
        EXPECT_EQ(w->listRows().value(0), QStringLiteral("10|") + plainNumber(62.5) + QStringLiteral("|"));
        w->cmdOK_Click();
        EXPECT_EQ(currentRecipe().recipe().mashTemp[0], 62.5);
        QApplication::processEvents();
    }
}

// The style editor's ranges: a gravity written with either sign is a gravity
// on every desktop; the other ranges are settled by what a style may hold.
TEST_F(EveryBoxTest, StyleRangesOnEveryDesktop)
{
    for (const char* desktop : kTravelDesktops) {
        SCOPED_TRACE(desktop);
        useRegional(desktop);
        QPointer<frmEditBeerStyle> w = new frmEditBeerStyle(1);
        w->setAttribute(Qt::WA_DeleteOnClose);
        showActive(w);
        const struct {
            QLineEdit* box;
            const char* typed;
            double value;
            const char16_t* pattern;
        } cases[] = {
            {w->txtOG[1], "1,050", 1.05, u"0.000"}, {w->txtOG[2], "1.060", 1.06, u"0.000"},
            {w->txtFG[1], "1.010", 1.01, u"0.000"}, {w->txtABV[1], "4,5", 4.5, u"0.0"},
            {w->txtABV[2], "5.5", 5.5, u"0.0"},     {w->txtIBU[2], "1,500", 1.5, u"0.0"},
        };
        for (const auto& c : cases) {
            typeAndLeave(c.box, QString::fromLatin1(c.typed));
            EXPECT_EQ(c.box->text(), shownNumber(c.value, c.pattern)) << c.typed;
            EXPECT_EQ(val(c.box->text()), c.value) << c.typed << ": what the editor stores";
        }
        w->close();
        QApplication::processEvents();
    }
}

// The water treatment's salts: either decimal sign, the grams worked out
// from the value the box shows.
TEST_F(EveryBoxTest, WaterTreatmentSaltsOnEveryDesktop)
{
    std::optional<double> usGrams;
    for (const char* desktop : kTravelDesktops) {
        SCOPED_TRACE(desktop);
        useRegional(desktop);
        auto* w = new frmWaterTreatment(recipe());
        w->setAttribute(Qt::WA_DeleteOnClose);
        showActive(w);
        auto* tsp = w->findChild<QLineEdit*>(QStringLiteral("txtTsp1"));
        ASSERT_NE(tsp, nullptr);
        for (const char* typed : {"0,5", "0.5"}) {
            typeAndLeave(tsp, QString::fromLatin1(typed));
            EXPECT_EQ(tsp->text(), shownNumber(0.5, u"0.0")) << typed;
            const double grams = val(w->gramsText(1));
            EXPECT_GT(grams, 0) << typed;
            if (!usGrams) usGrams = grams;
            EXPECT_EQ(grams, *usGrams) << typed;
        }
        w->close();
        QApplication::processEvents();
    }
}

// The shopping-list dialog reads a cost and a quantity whole, shows them in
// the desktop's form and adds what it shows.
TEST_F(EveryBoxTest, ShoppingListCostIsNeverCut)
{
    for (const char* desktop : kTravelDesktops) {
        SCOPED_TRACE(desktop);
        useRegional(desktop);
        shoppingList().clear();
        auto* d = new dlgAddToShopLst();
        d->setAttribute(Qt::WA_DeleteOnClose);
        d->addToShoppingList(0, 1);
        showActive(d);
        typeAndLeave(d->txtQty, QStringLiteral("1.234,5"));
        EXPECT_EQ(d->txtQty->text(), plainNumber(1234.5));
        typeAndLeave(d->txtUnitCost, QStringLiteral("1250.55"));
        EXPECT_EQ(d->txtUnitCost->text(), shownCurrency(1250.55)) << "shown whole";
        d->OKButton->click();
        QApplication::processEvents();
        ASSERT_FALSE(shoppingList().rows().empty());
        const ShopRow& row = shoppingList().rows().back();
        EXPECT_EQ(row.quantity, 1234.5);
        EXPECT_EQ(row.unitCost, UnitCost(1250.55)) << "typed: shown whole";
        EXPECT_EQ(row.unitCostText(), shownCurrency(1250.55));
    }
}

// Money and amounts that a file keeps whole: a cost below a cent typed into
// the inventory's cost box (a 4-byte field for hops, an 8-byte one for
// malts) and into Add to Shopping List's reaches the file and the list with
// every digit; a text longer than the field keeps, pasted, is kept whole and
// told, never cut.
TEST_F(EveryBoxTest, MoneyReachesTheFileAndTheListWhole)
{
    frmInventory* inv = frmInventory::instance();
    showActive(inv);
    for (const int cat : {int(invHops), int(invMalt)}) {
        SCOPED_TRACE(cat);
        inv->selectTab(cat);
        inv->tbToolBar_ButtonClick(QStringLiteral("New"));
        QLineEdit* cost = (*inv->txtFields[cat])[static_cast<size_t>(invPanelFieldIndex(cat, QStringLiteral("Cost")))];
        typeAndLeave(cost, QStringLiteral("0.0859375"));
        EXPECT_FALSE(cost->hasFocus());
        EXPECT_EQ(invCostValue(cost->text()), 0.0859375);
        // Pasted past what the field keeps: kept whole and told.
        cost->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        cost->selectAll();
        QGuiApplication::clipboard()->setText(QStringLiteral("0.08593750000000000001"));
        QTest::keyClick(cost, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(cost->text(), "0.08593750000000000001");
        prompt.shown.clear();
        QTest::keyClick(cost, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.last().text, unreadableNumberMessage(QStringLiteral("0.08593750000000000001")));
        EXPECT_TRUE(cost->hasFocus());
        typeAndLeave(cost, QStringLiteral("0.0859375"));
    }
    // Another tab writes the category left, and closing the rest.
    inv->selectTab(invOther);
    inv->close();
    QApplication::processEvents();
    for (const int cat : {int(invHops), int(invMalt)}) {
        const auto items = decodeInventoryFile(cat, readFile(dataPath(inventoryFileName(cat)))).items;
        ASSERT_FALSE(items.empty()) << cat;
        EXPECT_EQ(invCostValue(items.back().value(3)), 0.0859375) << cat;
    }

    shoppingList().clear();
    auto* d = new dlgAddToShopLst();
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->addToShoppingList(0, 1);
    showActive(d);
    typeAndLeave(d->txtUnitCost, QStringLiteral("0.0859375"));
    typeAndLeave(d->txtQty, QStringLiteral("12.0859375"));
    EXPECT_EQ(d->txtQty->text(), "12.0859375");
    d->OKButton->click();
    QApplication::processEvents();
    ASSERT_FALSE(shoppingList().rows().empty());
    EXPECT_EQ(shoppingList().rows().back().quantity, 12.0859375);
    EXPECT_EQ(shoppingList().rows().back().unitCost->amount, 0.0859375);
}

// The inventory change dialog: "0,5" and ",5" are half a unit on every desktop.
TEST_F(EveryBoxTest, InventoryChangeOnEveryDesktop)
{
    for (const char* desktop : kTravelDesktops) {
        for (const char* typed : {"0,5", ",5", "0.5"}) {
            SCOPED_TRACE(std::string(desktop) + " " + typed);
            useRegional(desktop);
            auto* d = new dlgInvChange();
            d->setAttribute(Qt::WA_DeleteOnClose);
            showActive(d);
            typeAndLeave(d->txtQty, QString::fromLatin1(typed));
            EXPECT_EQ(d->txtQty->text(), shownNumber(0.5, u"0.0"));
            d->OKButton_Click();
            EXPECT_EQ(d->delta(), 0.5);
            QApplication::processEvents();
        }
    }
}

// The inventory panel's cost and extract boxes on leaving: money read whole
// ("1250.55" on a Swiss desktop is not cut to seven characters), an extract
// written with either sign is an extract.
TEST_F(EveryBoxTest, InventoryPanelBoxesOnLeaving)
{
    const int cost = 2, extract = 3; // of a malt
    for (const char* desktop : kTravelDesktops) {
        SCOPED_TRACE(desktop);
        useRegional(desktop);
        EXPECT_EQ(invFieldTextOnLeaving(invMalt, cost, QStringLiteral("1250.55")), shownCurrency(1250.55));
        EXPECT_EQ(invFieldTextOnLeaving(invMalt, extract, QStringLiteral("1.036")), shownNumber(1.036, u"0.000"));
        EXPECT_EQ(invFieldTextOnLeaving(invMalt, extract, QStringLiteral("1,036")), shownNumber(1.036, u"0.000"));
    }
}

// A command a window runs without the focus leaving the box (a tool-bar
// button, a key, a close that saves) settles the box first: with a number
// typed that the box cannot read, each tells, keeps the text to correct, and
// does nothing.
TEST_F(EveryBoxTest, NoCommandTakesANumberItsBoxCannotRead)
{
    const auto button = [](QToolBar* bar, QAction* a) {
        return [bar, a] { QTest::mouseClick(bar->widgetForAction(a), Qt::LeftButton); };
    };
    const auto firstNumberBox = [](QWidget* w) -> QLineEdit* {
        for (QLineEdit* box : w->findChildren<QLineEdit*>())
            if (box->window() == w && boxHoldsNumber(box) && !box->isReadOnly() && box->isVisible() && box->isEnabled())
                return box;
        return nullptr;
    };
    struct Command {
        const char* name;
        std::function<void()> run;
    };
    const struct {
        const char* window;
        std::function<QWidget*()> open;
        std::function<std::vector<Command>(QWidget*)> commands;
    } cases[] = {
        {"frmBatchLog", [] { return frmBatchLog::instance(); },
         [&](QWidget* w) {
             auto* b = static_cast<frmBatchLog*>(w);
             return std::vector<Command>{
                 {"Save", button(b->tbToolBar, b->toolButtons.value("Save"))},
                 {"Preview", button(b->tbToolBar, b->toolButtons.value("Preview"))},
                 {"Ctrl+S", [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier); }},
                 {"Close", [b] { b->close(); }},
             };
         }},
        {"frmAdvMaltFormulator", [this] { recipe(); return frmAdvMaltFormulator::instance(); },
         [&](QWidget* w) {
             auto* f = static_cast<frmAdvMaltFormulator*>(w);
             return std::vector<Command>{
                 {"Save Malts to Recipe", button(f->tbToolBar, f->toolButtons.value("Save"))},
                 {"Calculate", button(f->tbToolBar, f->toolButtons.value("Calculate2"))},
             };
         }},
        {"frmInventory",
         [] {
             frmInventory* inv = frmInventory::instance();
             inv->tbToolBar_ButtonClick(QStringLiteral("New"));
             return inv;
         },
         [&](QWidget* w) {
             auto* i = static_cast<frmInventory*>(w);
             return std::vector<Command>{
                 {"Preview", button(i->tbToolBar, i->toolButtons.value("Preview"))},
                 {"Add To Shopping List", button(i->tbToolBar, i->toolButtons.value("Add To ShopList"))},
                 {"Close", [i] { i->close(); }},
             };
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        QPointer<QWidget> w = c.open();
        ASSERT_TRUE(w);
        showActive(w);
        QLineEdit* box = firstNumberBox(w);
        ASSERT_NE(box, nullptr);
        SCOPED_TRACE(box->objectName().toStdString());
        for (const Command& command : c.commands(w)) {
            SCOPED_TRACE(command.name);
            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("1..2 lb"));
            const QString typed = box->text();
            ASSERT_FALSE(parseBoxNumber(typed).has_value()) << typed.toStdString();
            prompt.shown.clear();
            command.run();
            QApplication::processEvents();
            ASSERT_TRUE(w);
            ASSERT_EQ(prompt.shown.size(), 1) << prompt.texts().join(QStringLiteral("; ")).toStdString();
            EXPECT_EQ(prompt.last().text, unreadableNumberMessage(typed));
            EXPECT_EQ(box->text(), typed);
            EXPECT_EQ(box->selectedText(), typed);
            EXPECT_TRUE(box->hasFocus());
            EXPECT_TRUE(w->isVisible());
            EXPECT_FALSE(frmPreview::instance()->isVisible());
        }
        // The program's own value again, so the window closes as usual.
        box->setText(QStringLiteral("1"));
        w->close();
        QApplication::processEvents();
    }
}

} // namespace
} // namespace qv::test
