#include "services/frmFind.h"
#include "services/dlgSelectFolder.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/AppState.h"
#include "inventory/InventoryFixture.h"
#include "inventory/InventoryPanel.h"
#include "inventory/dlgInvChange.h"
#include "inventory/frmInvCheck.h"
#include "inventory/ShoppingList.h"
#include "recipe/Recipes.h"
#include "inventory/frmInventory.h"
#include "inventory/frmInventoryCmts.h"
#include "support/QtPrinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace qv;
using namespace qv::test;

namespace {

class frmInventoryTest : public InventoryTest {
protected:
    void SetUp() override
    {
        InventoryTest::SetUp();
        startUp();
        w = frmInventory::instance();
    }
    QLineEdit* box(int cat, int index) { return (*w->txtFields[cat])[static_cast<size_t>(index)]; }
    void type(int cat, int index, const QString& text)
    {
        box(cat, index)->setText(text);
        w->txtItem_LostFocus(cat, index);
    }
    void click(int cat, int row)
    {
        w->selectRow(cat, row);
        w->lvInventory_Click(cat);
    }
    // Closes the program's inventory and opens it again from the files (with
    // emptyFiles, from none: every list starts empty).
    void restart(bool emptyFiles = false)
    {
        appClosing = true;
        w->close();
        appClosing = false;
        unloadAllWindows();
        resetInventoryForTests();
        if (emptyFiles)
            for (int cat = 0; cat < kInvCategoryCount; ++cat) QFile::remove(dataPath(inventoryFileName(cat)));
        startUp();
        w = frmInventory::instance();
    }
    qint64 fileTime(int cat) { return QFileInfo(dataPath(inventoryFileName(cat))).lastModified().toMSecsSinceEpoch(); }
    // Answers the next modal dialog of type T.
    template <class T>
    void onModal(std::function<void(T*)> act)
    {
        QTimer::singleShot(0, [act] {
            auto* d = qobject_cast<T*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            act(d);
        });
    }
    frmInventory* w = nullptr;
};

TEST_F(frmInventoryTest, NewItemsTakeThePreferredDefaults)
{
    w->mnuEditAddNew_Click();
    EXPECT_EQ(inventory().item(invMalt, 0),
              (InvItem{"Malt", "    1.0", "Lbs", "  $1.00", "1.032", "4.0", "No", "", "", "", ""}));
    EXPECT_TRUE(dataChanged);
    EXPECT_TRUE(w->mnuEditDelete->isEnabled());

    const struct {
        int cat;
        InvItem row;
    } others[] = {
        {invHops, {"Hops", "    1.0", "Oz", "  $1.25", "  5.5", "", "", "", ""}},
        {invOther, {"Other", "1.0", "Tsp", "$2.00", "", "", "", ""}},
        {invYeast, {"Yeast", "1.0", "Packet", "$1.50", "72", "Ale", "", "", "", ""}},
        {invSupplies, {"Item", "1", "Each", "$2.00", "", "", "", ""}},
    };
    for (const auto& o : others) {
        w->selectTab(o.cat);
        w->mnuEditAddNew_Click();
        EXPECT_EQ(inventory().item(o.cat, 0), o.row) << o.cat;
    }
}

TEST_F(frmInventoryTest, EditsWriteThroughAndReachTheFilesWhenTheTabIsLeft)
{
    for (int cat = 0; cat < kInvCategoryCount; ++cat) {
        w->selectTab(cat);
        w->mnuEditAddNew_Click();
        type(cat, 0, QStringLiteral("Item %1").arg(cat));
        type(cat, 1, QStringLiteral("12"));
        type(cat, 2, QStringLiteral("3.456"));
        w->cboUnits[cat]->setCurrentIndex(2);
        w->cboUnits_Click(cat);
        const int vintage = invPanelFieldIndex(cat, QStringLiteral("Vintage"));
        type(cat, vintage, QStringLiteral("2024"));
        w->mnuEditAddNew_Click();
        type(cat, 0, QStringLiteral("Gone"));
    }
    EXPECT_EQ(field(invMalt, 0, "Qty"), "   12.0");
    EXPECT_EQ(field(invOther, 0, "Qty"), "12.0");
    EXPECT_EQ(field(invSupplies, 0, "Qty"), "12");
    // A cost keeps the decimals typed.
    EXPECT_EQ(field(invMalt, 0, "Cost"), " $3.456");
    EXPECT_EQ(field(invYeast, 0, "Cost"), "$3.456");

    // Delete: No keeps the row, Yes removes it and empties the panel.
    for (int cat = 0; cat < kInvCategoryCount; ++cat) {
        w->selectTab(cat);
        click(cat, 1);
        prompt.answers = {MsgAnswer::No};
        w->mnuEditDelete_Click();
        EXPECT_EQ(inventory().count(cat), 2);
        prompt.answers = {MsgAnswer::Yes};
        w->mnuEditDelete_Click();
        EXPECT_EQ(prompt.last().text, "Do you want to Delete \"Gone\" from Inventory?");
        EXPECT_EQ(prompt.last().title, "Delete Inventory Item");
        EXPECT_EQ(inventory().count(cat), 1);
        EXPECT_FALSE(w->itemLoaded());
        EXPECT_FALSE(w->mnuEditDelete->isEnabled());
        EXPECT_FALSE(w->toolButtons.value("Delete")->isEnabled());
        EXPECT_TRUE(box(cat, 0)->text().isEmpty());
    }
    w->selectTab(invMalt); // the supplies are written when their tab is left

    restart();
    for (int cat = 0; cat < kInvCategoryCount; ++cat) {
        ASSERT_EQ(inventory().count(cat), 1) << cat;
        EXPECT_EQ(field(cat, 0, "Item"), QStringLiteral("Item %1").arg(cat));
        EXPECT_EQ(field(cat, 0, "Units"), invUnitList(cat)[2]);
        EXPECT_EQ(field(cat, 0, "Vintage"), "2024");
        EXPECT_EQ(field(cat, 0, "Cost"), " $3.456");
    }
}

TEST_F(frmInventoryTest, LeavingATabWritesOnlyTheChangedCategory)
{
    w->mnuEditAddNew_Click();
    const qint64 hops = fileTime(invHops);
    QFile::remove(dataPath(inventoryFileName(invMalt)));
    w->selectTab(invHops);
    EXPECT_TRUE(QFile::exists(dataPath(inventoryFileName(invMalt))));
    EXPECT_EQ(fileTime(invHops), hops);
    EXPECT_FALSE(dataChanged);
    EXPECT_FALSE(box(invHops, 0)->isEnabled());

    // Without an edit no file is written; a click shows an item without marking it changed.
    QFile::remove(dataPath(inventoryFileName(invHops)));
    w->selectTab(invMalt);
    click(invMalt, 0);
    EXPECT_FALSE(dataChanged);
    EXPECT_EQ(box(invMalt, 1)->text(), "1.0");
    w->selectTab(invHops);
    EXPECT_FALSE(QFile::exists(dataPath(inventoryFileName(invHops))));
}

// A category whose write failed stays marked, so the next leave or close
// writes it; a Restore Inventory given up at its folder leaves the mark too.
TEST_F(frmInventoryTest, AFailedWriteKeepsTheCategoryMarkedChanged)
{
    for (const bool restoreCancelled : {false, true}) {
        SCOPED_TRACE(restoreCancelled ? "a restore cancelled between" : "closed");
        restart(true);
        w->mnuEditAddNew_Click();
        qv::testing::failWritesAfter(QStringLiteral("QVInvMalt"), 0);
        w->selectTab(invHops);
        EXPECT_FALSE(prompt.shown.isEmpty());
        qv::testing::failWritesAfter(QString(), 0);
        if (restoreCancelled) {
            prompt.shown.clear();
            onModal<dlgSelectFolder>([](dlgSelectFolder* d) { d->cmdCancel->click(); });
            w->mnuFileRestore->trigger();
            EXPECT_TRUE(prompt.shown.isEmpty()) << prompt.texts().join('|').toStdString();
            EXPECT_EQ(inventory().count(invMalt), 1);
        }
        w->close(); // closing tries again: Malt is still pending
        resetInventoryForTests();
        startUp();
        w = frmInventory::instance();
        EXPECT_EQ(inventory().count(invMalt), 1);
    }
}

TEST_F(frmInventoryTest, AFileWithADamagedHeaderIsKeptBeforeTheWindowWritesItsList)
{
    // One changed bit in the format version: no item of the file can be read.
    QByteArray damaged = encodeInvFileHeader() + readHexGolden(QStringLiteral("inventory/malt-entry.hex"));
    damaged[0] = char(damaged[0] ^ 0x08);
    const QString file = dataPath(inventoryFileName(invMalt));
    writeFile(file, damaged);
    prompt.shown.clear();
    restart();
    EXPECT_EQ(inventory().count(invMalt), 0);
    ASSERT_EQ(prompt.shown.size(), 1);
    EXPECT_TRUE(prompt.last().text.startsWith("Unknown Inventory Format in QVInvMalt.dat at Line  0, No Data Loaded. A "
                                              "copy of the damaged file was put in "))
        << prompt.last().text.toStdString();

    // The user adds an item and closes the window: the list replaces the file.
    w->mnuEditAddNew->trigger();
    w->mnuFileClose->trigger();
    ASSERT_NE(readFile(file), damaged);
    EXPECT_EQ(decodeInventoryFile(invMalt, readFile(file)).items.size(), 1u);
    const QStringList kept = QDir(paths::backupsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readFile(QDir(paths::backupsFolder()).filePath(kept[0] + QStringLiteral("/QVInvMalt.dat"))), damaged);
    EXPECT_EQ(prompt.shown.size(), 1);
}

TEST_F(frmInventoryTest, QuantityChangeThroughTheDialog)
{
    w->mnuEditAddNew_Click();
    const struct {
        const char* start;
        int option;
        const char* amount;
        bool ok;
        const char* result;
    } cases[] = {
        {"5.0", 0, "2.5", true, "7.5"},   {"5.0", 1, "1.25", true, "3.75"}, {"1.0", 1, "3", true, "0.0"},
        {"9.0", 2, "", true, "0.0"},      {"1.", 0, "4", false, "1.0"},     {"", 1, "1", true, "0.0"},
    };
    for (const auto& c : cases) {
        box(invMalt, 1)->setText(QLatin1String(c.start));
        onModal<dlgInvChange>([&](dlgInvChange* d) {
            EXPECT_EQ(d->txtQty->text(), "1.0");
            EXPECT_TRUE(d->optDelta[0]->isChecked());
            d->optDelta[c.option]->click();
            if (c.option != 2) d->txtQty->setText(QLatin1String(c.amount));
            if (c.ok) d->OKButton_Click();
            else d->CancelButton_Click();
        });
        w->cmdDelta_Click(invMalt);
        EXPECT_EQ(box(invMalt, 1)->text(), QLatin1String(c.result)) << c.start << " " << c.amount;
    }
    EXPECT_EQ(field(invMalt, 0, "Qty"), "    0.0");
}

TEST_F(frmInventoryTest, ChangeDialogKeepsTheTextAcrossSetToZero)
{
    dlgInvChange d;
    d.txtQty->setText("3.5");
    d.optDelta[2]->click();
    EXPECT_EQ(d.txtQty->text(), "0.0");
    d.optDelta[0]->click();
    EXPECT_EQ(d.txtQty->text(), "3.5");
    d.txtQty->setText("2");
    d.txtQty_Validate();
    EXPECT_EQ(d.txtQty->text(), "2.0");
    d.udQty_Change(-1);
    d.udQty_Change(-1);
    d.udQty_Change(-1);
    EXPECT_EQ(d.txtQty->text(), "0.0");
}

TEST_F(frmInventoryTest, SortingByEachColumnKindDoesNotMarkChanges)
{
    w->selectTab(invYeast);
    const QStringList names = {"b", "C", "a"};
    const QStringList qty = {"10", "9", "2.5"};
    for (int i = 0; i < 3; ++i) {
        w->mnuEditAddNew_Click();
        type(invYeast, 0, names[i]);
        type(invYeast, 1, qty[i]);
    }
    w->selectTab(invMalt);
    w->selectTab(invYeast);
    auto column = [](int sub) {
        QStringList out;
        for (int r = 0; r < inventory().count(invYeast); ++r) out << inventory().subItem(invYeast, r, sub);
        return out;
    };
    w->lvInventory_ColumnClick(invYeast, 0);
    EXPECT_EQ(column(0), (QStringList{"a", "b", "C"}));
    w->mnuToolsSortBy_Click(1);
    EXPECT_EQ(column(0), (QStringList{"C", "b", "a"}));
    // Numbers sort as text: "10.0" before "2.5" before "9.0".
    w->lvInventory_ColumnClick(invYeast, 1);
    EXPECT_EQ(column(1), (QStringList{"9.0", "2.5", "10.0"}));
    w->mnuToolsSortBy_Click(0);
    EXPECT_EQ(column(1), (QStringList{"10.0", "2.5", "9.0"}));
    EXPECT_FALSE(dataChanged);

    // The item in the panel stays the one edited after a sort.
    click(invYeast, 0);
    w->lvInventory_ColumnClick(invYeast, 0);
    type(invYeast, 0, "renamed");
    EXPECT_EQ(inventory().findByName(invYeast, "renamed"), 1);
}

TEST_F(frmInventoryTest, CommentsWindowEditsTheItemsComment)
{
    w->selectTab(invHops);
    w->mnuEditAddNew_Click();
    type(invHops, 5, "first");
    onModal<frmInventoryCmts>([](frmInventoryCmts* c) {
        EXPECT_EQ(c->txtComment->toPlainText(), "first");
        c->txtComment->setPlainText("first\nsecond, line");
        c->close();
    });
    w->cmdComments_Click(invHops);
    EXPECT_EQ(field(invHops, 0, "Comments"), "first\r\nsecond, line");
    w->selectTab(invMalt);
    restart();
    EXPECT_EQ(field(invHops, 0, "Comments"), "first\r\nsecond, line");
}

TEST_F(frmInventoryTest, CommentsImportAndExport)
{
    frmInventoryCmts c;
    const QString file = path("note.txt");
    writeFile(file, "one\r\ntwo\r\n");
    dialogs.paths = {file};
    c.mnuFileImport_Click();
    EXPECT_EQ(c.txtComment->toPlainText(), "\none\ntwo");
    EXPECT_EQ(settings.values.value("Inventory Comments/File Path"), QFileInfo(file).absolutePath());
    const QString out = path("out.txt");
    dialogs.paths = {out};
    c.mnuFileExport_Click();
    EXPECT_EQ(readFile(out), QByteArray("\r\none\r\ntwo\r\n"));
    dialogs.paths = {QString()};
    c.mnuFileImport_Click(); // cancelled
    EXPECT_EQ(c.txtComment->toPlainText(), "\none\ntwo");
}

TEST_F(frmInventoryTest, FindSwitchesTabAndLoadsTheFoundItem)
{
    w->mnuEditAddNew_Click(); // a malt, pending
    w->selectTab(invHops);
    w->mnuEditAddNew_Click();
    type(invHops, 0, "Cascade");
    w->selectTab(invMalt);
    w->mnuToolsFind_Click();
    frmFind* f = frmFind::instance();
    EXPECT_EQ(f->Mode(), findInventory);
    f->txtFind->setText("casc");
    f->cmdFindNext_Click();
    EXPECT_EQ(w->tbsOptions->currentIndex(), invHops);
    EXPECT_EQ(currentInvCategory, 2);
    EXPECT_TRUE(w->itemLoaded());
    EXPECT_EQ(box(invHops, 0)->text(), "Cascade");
}

TEST_F(frmInventoryTest, ClosingSavesWidthsAndPlacementAndOpeningCommandsSetTheHint)
{
    w->lvInventory[invSupplies]->header();
    w->showForAdding();
    EXPECT_TRUE(w->lblClick->isVisible());
    EXPECT_TRUE(w->mnuEditAddRecipe->isEnabled());
    EXPECT_TRUE(w->toolButtons.value("Add To Recipe")->isEnabled());
    w->showFromRecipeList();
    EXPECT_FALSE(w->lblClick->isVisible());
    EXPECT_TRUE(w->mnuEditAddRecipe->isEnabled());
    w->switchOffAddToRecipe();
    EXPECT_FALSE(w->mnuEditAddRecipe->isEnabled());
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(findForm<frmInventory>() != nullptr);
    for (const char* key : {"MaltColWidth", "HopsColWidth", "OtherColWidth", "YeastColWidth", "SuppliesColWidth"})
        EXPECT_TRUE(settings.values.contains(QStringLiteral("Inventory/") + key)) << key;
    EXPECT_TRUE(settings.values.contains("Inventory/WindowState"));
}

// Hand-edited column widths of any size open the window with usable columns.
TEST_F(frmInventoryTest, StoredColumnWidthsOfAnySizeOpen)
{
    for (const char* stored : {"1e300", "-1e300"}) {
        test::unloadAllWindows();
        settings.save(QStringLiteral("Inventory"), QStringLiteral("MaltColWidth"), QString::fromLatin1(stored));
        frmInventory* f = frmInventory::instance();
        EXPECT_GT(f->lvInventory[invMalt]->header()->sectionSize(0), 0) << stored;
    }
    w = nullptr;
}

// A number field drops no key, so no other number forms: "8 lb 8 oz" stays
// as typed and is told when the box is left, as is a quantity below nothing.
TEST_F(frmInventoryTest, NumericFieldsKeepWhatIsTypedAndAnEmptyPanelTakesNoEdits)
{
    // Nothing loaded: typing into the (disabled) panel reaches no list.
    w->mnuEditAddNew_Click();
    w->selectTab(invHops);
    w->selectTab(invMalt);
    box(invMalt, 0)->setText("typed");
    EXPECT_EQ(field(invMalt, 0, "Item"), "Malt");
    w->showWindow();
    QApplication::setActiveWindow(w);
    click(invMalt, 0);
    QLineEdit* qty = box(invMalt, 1);
    for (const char* typed : {"8 lb 8 oz", "-5"}) {
        SCOPED_TRACE(typed);
        qty->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        qty->selectAll();
        prompt.shown.clear();
        QTest::keyClicks(qty, QLatin1String(typed));
        EXPECT_EQ(qty->text(), QLatin1String(typed));
        QTest::keyClick(qty, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_EQ(prompt.last().text, unreadableNumberMessage(QLatin1String(typed)));
        EXPECT_TRUE(qty->hasFocus());
    }
    EXPECT_EQ(prompt.beeps, 0);
    qty->selectAll();
    QTest::keyClicks(qty, QStringLiteral("12.38"));
    QTest::keyClick(qty, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_FALSE(qty->hasFocus());
    EXPECT_EQ(field(invMalt, 0, "Qty").trimmed(), "12.38");
}

} // namespace

// A list is fitted to its texts when its tab is first shown; one never shown
// is fitted before the widths are kept at closing.
TEST_F(frmInventoryTest, ListsFitTheirTextsWhenFirstShownOrWhenTheWindowCloses)
{
    const QString longHop = QStringLiteral("Hallertauer Mittelfrueh Whole Cones From The Spring Harvest");
    const QString longSupply = QStringLiteral("Oxygen Absorbing Crown Caps For Long Storage, Gold Coloured");
    inventory().append(invHops, longHop);
    inventory().append(invSupplies, longSupply);
    ASSERT_EQ(saveInventory(invHops), 0);
    ASSERT_EQ(saveInventory(invSupplies), 0);
    restart();
    const QFontMetrics metrics(w->lvInventory[invHops]->font());

    w->selectTab(invHops);
    EXPECT_GT(w->lvInventory[invHops]->header()->sectionSize(0), metrics.horizontalAdvance(longHop));

    w->close();
    const int kept = settings.values.value(QStringLiteral("Inventory/SuppliesColWidth")).toInt();
    EXPECT_GT(twipsToPixels(kept, w), metrics.horizontalAdvance(longSupply));
}

// A long list opens with its rows read from the file as they come into view:
// the last item, reached with the keys, shows in the list and in the panel.
TEST_F(frmInventoryTest, TheEndOfALongListShowsItsLastItem)
{
    constexpr int kItems = 12000; // a file of more than 2 MB
    std::vector<InvItem> items;
    for (int n = 0; n < kItems; ++n) {
        InvItem it(invColumnCount(invMalt));
        it[0] = QStringLiteral("Malt %1").arg(n);
        it[1] = QString::number(n % 50);
        it[2] = QStringLiteral("Kg");
        items.push_back(it);
    }
    writeFile(dataPath(inventoryFileName(invMalt)), encodeInventoryFile(invMalt, items));
    restart();
    w->showWindow();
    QTreeView* list = w->lvInventory[invMalt];
    ASSERT_EQ(list->model()->rowCount(), kItems);

    if (QApplication::activeWindow() != w) QApplication::setActiveWindow(w);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_End);
    const QModelIndex last = list->model()->index(kItems - 1, 0);
    EXPECT_EQ(list->currentIndex(), last);
    EXPECT_TRUE(list->viewport()->rect().intersects(list->visualRect(last)));
    EXPECT_EQ(last.data().toString(), "Malt 11999");
    EXPECT_EQ(list->model()->index(kItems - 1, 1).data().toString(), "   49.0");
    EXPECT_EQ(box(invMalt, 0)->text(), "Malt 11999");
    EXPECT_EQ(w->cboUnits[invMalt]->currentText(), "Kg");
}

// A stored cost wider than the cost box is shown whole (the box cut it to
// "$1,523.", so the panel showed a wrong cost and an edit started from it), and
// passing through the box leaves the item's cost as it was; a new item's box
// takes its own limit again.
TEST_F(frmInventoryTest, AStoredTextWiderThanItsBoxIsShownWholeAndKept)
{
    for (int cat : {int(invMalt), int(invSupplies)}) {
        InvItem it(invColumnCount(cat));
        it[0] = QStringLiteral("Kettle");
        it[1] = QStringLiteral("1");
        it[2] = invUnitList(cat)[0];
        it[3] = QStringLiteral("$1,523.84");
        writeFile(dataPath(inventoryFileName(cat)), encodeInventoryFile(cat, {it}));
    }
    restart();
    for (int cat : {int(invMalt), int(invSupplies)}) {
        w->selectTab(cat);
        click(cat, 0);
        const QString stored = field(cat, 0, "Cost").trimmed();
        ASSERT_EQ(stored, "$1,523.84") << cat;
        EXPECT_EQ(box(cat, 2)->text(), stored) << cat;
        w->txtItem_LostFocus(cat, 2);
        EXPECT_EQ(field(cat, 0, "Cost").trimmed(), stored) << cat;
        EXPECT_FALSE(dataChanged) << cat;

        w->mnuEditAddNew_Click();
        box(cat, 2)->setText(QStringLiteral("$1,523.84"));
        // The typing limit holds what a user types, never a text the program puts in.
        EXPECT_EQ(box(cat, 2)->text(), "$1,523.84") << cat;
        dataChanged = false;
    }
}

// What a brewer types into the edit panel reaches the item's row, and its
// file, whatever command comes next with the cursor still in a box: the
// command takes the box's value as leaving the box would. The second New of
// each case shows that a new item's defaults reach its row also when the
// panel already showed the same texts (the item before kept its defaults).
class PanelValuesTest : public frmInventoryTest {
protected:
    enum class Next { New, Save, Close, OtherTab, OtherRow };

    void openAfresh()
    {
        restart(/*emptyFiles=*/true);
        w->showWindow();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Each key and click is followed by the event loop, as between a user's keys.
    void clickToolButton(const char* key)
    {
        QWidget* button = w->tbToolBar->widgetForAction(w->toolButtons.value(QLatin1String(key)));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        QApplication::processEvents();
    }
    static void typeHere(const QString& text)
    {
        QTest::keyClicks(focused(), text);
        QApplication::processEvents();
    }
    static void tab()
    {
        QTest::keyClick(focused(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    void runNext(Next next, int cat)
    {
        switch (next) {
        case Next::New: clickToolButton("New"); break;
        case Next::Save: // File > Backup Inventory into the proposed folder
            onModal<dlgSelectFolder>([](dlgSelectFolder* d) { d->cmdSave->click(); });
            w->mnuFileBackup->trigger();
            break;
        case Next::Close: QTest::keyClick(focused(), Qt::Key_W, Qt::ControlModifier); break;
        case Next::OtherTab: {
            QTabBar* bar = w->tbsOptions->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(cat == invMalt ? invHops : invMalt).center());
            break;
        }
        case Next::OtherRow: {
            QTreeView* list = w->lvInventory[cat];
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
            break;
        }
        }
        QApplication::processEvents();
    }
    static double number(int cat, const InvItem& item, const char* key)
    {
        const QString text = item.value(invColumnPosition(cat, QLatin1String(key)) - 1);
        return QLatin1String(key) == QLatin1String("Cost") ? invCostValue(text) : invNumberValue(text);
    }
};

TEST_F(PanelValuesTest, TypedValuesReachTheRowWhateverCommandFollows)
{
    // The built-in defaults a new item takes besides its name and quantity.
    const struct {
        int cat;
        std::vector<std::pair<const char*, double>> values;
    } defaults[] = {
        {invMalt, {{"Cost", 1.00}, {"Extract", 1.032}, {"Color", 4.0}}},
        {invHops, {{"Cost", 1.25}, {"Alpha", 5.5}}},
        {invOther, {{"Cost", 2.00}}},
        {invYeast, {{"Cost", 1.50}, {"Atten", 72}}},
        {invSupplies, {{"Cost", 2.00}}},
    };
    const std::pair<Next, const char*> nexts[] = {{Next::New, "New"},
                                                  {Next::Save, "Save"},
                                                  {Next::Close, "Close"},
                                                  {Next::OtherTab, "another tab"},
                                                  {Next::OtherRow, "another row"}};
    clock.current = QDateTime(QDate(2026, 12, 14), QTime(10, 0)); // the backup's dated folder
    for (const auto& d : defaults) {
        const int cat = d.cat;
        for (const auto& [next, nextName] : nexts) {
            SCOPED_TRACE(invCategoryNameList()[cat].toStdString() + ", then " + nextName);
            openAfresh();
            w->selectTab(cat);
            // The tester's steps: New, a name, Tab, a quantity, Tab (the cursor
            // now in Cost), New again; then a cost typed and the cursor left in it.
            clickToolButton("New");
            typeHere(QStringLiteral("First"));
            tab();
            typeHere(QStringLiteral("12"));
            tab();
            ASSERT_EQ(focused(), box(cat, 2));
            clickToolButton("New");
            ASSERT_EQ(focused(), box(cat, 0));
            typeHere(QStringLiteral("Second"));
            tab();
            typeHere(QStringLiteral("2"));
            tab();
            typeHere(QStringLiteral("3"));
            ASSERT_EQ(focused(), box(cat, 2));

            runNext(next, cat);

            ASSERT_EQ(inventory().count(cat), next == Next::New ? 3 : 2);
            EXPECT_EQ(field(cat, 1, "Cost").trimmed(), "$3.00") << "the cost as leaving its box writes it";
            // What the list holds; what the file holds after a command that
            // writes it, and the backup after Save; what a restart reads.
            QList<std::pair<QString, std::vector<InvItem>>> seen;
            std::vector<InvItem> rows;
            for (int row = 0; row < inventory().count(cat); ++row) rows.push_back(inventory().item(cat, row));
            seen.append({QStringLiteral("list"), rows});
            if (next == Next::Save || next == Next::Close || next == Next::OtherTab)
                seen.append({QStringLiteral("file"),
                             decodeInventoryFile(cat, readFile(dataPath(inventoryFileName(cat)))).items});
            if (next == Next::Save) {
                const QString copy = QDir(QDir(paths::backupsFolder()).filePath(QStringLiteral("2026-12-14")))
                                         .filePath(inventoryFileName(cat));
                seen.append({QStringLiteral("backup"), decodeInventoryFile(cat, readFile(copy)).items});
            }
            restart();
            rows.clear();
            for (int row = 0; row < inventory().count(cat); ++row) rows.push_back(inventory().item(cat, row));
            seen.append({QStringLiteral("restart"), rows});

            for (const auto& [where, items] : seen) {
                SCOPED_TRACE(where.toStdString());
                ASSERT_EQ(items.size(), next == Next::New ? 3u : 2u);
                EXPECT_EQ(items[0].value(0), "First");
                EXPECT_EQ(number(cat, items[0], "Qty"), 12);
                EXPECT_EQ(items[1].value(0), "Second");
                EXPECT_EQ(number(cat, items[1], "Qty"), 2);
                EXPECT_EQ(number(cat, items[1], "Cost"), 3);
                for (const auto& [key, value] : d.values) {
                    EXPECT_EQ(number(cat, items[0], key), value) << key;
                    if (QLatin1String(key) != QLatin1String("Cost")) {
                        EXPECT_EQ(number(cat, items[1], key), value) << key;
                    }
                }
                if (next == Next::New) {
                    EXPECT_EQ(items[2].value(0), invNewItemDefaults(cat).fields.value(0));
                    for (const auto& [key, value] : d.values) EXPECT_EQ(number(cat, items[2], key), value) << key;
                }
            }
        }
    }
}

// The keys that turn a tab widget's page (Ctrl+Tab, Ctrl+Shift+Tab,
// Ctrl+PageDown, Ctrl+PageUp) leave the category as a click on its tab does,
// so a quantity its box cannot read is told and nothing is written.
TEST_F(PanelValuesTest, TabKeysTakeNoQuantityItsBoxCannotRead)
{
    const std::pair<int, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Tab, Qt::ControlModifier},
                                                          {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
                                                          {Qt::Key_PageDown, Qt::ControlModifier},
                                                          {Qt::Key_PageUp, Qt::ControlModifier}};
    for (const auto& [key, modifiers] : keys) {
        SCOPED_TRACE(QKeySequence(key | modifiers).toString().toStdString());
        openAfresh();
        w->selectTab(invHops);
        clickToolButton("New");
        typeHere(QStringLiteral("Cascade"));
        tab();
        typeHere(QStringLiteral("1..2"));
        const QByteArray file = readFile(dataPath(inventoryFileName(invHops)));
        prompt.shown.clear();
        QTest::keyClick(focused(), static_cast<Qt::Key>(key), modifiers);
        QApplication::processEvents();
        EXPECT_EQ(w->tbsOptions->currentIndex(), invHops);
        ASSERT_FALSE(prompt.shown.isEmpty());
        EXPECT_EQ(prompt.last().text, "'1..2' - invalid characters, number expected");
        EXPECT_EQ(focused(), box(invHops, 1));
        EXPECT_EQ(readFile(dataPath(inventoryFileName(invHops))), file);
    }
}

// Restore Inventory reads the lists anew: a value left in a panel box goes to
// the item it was typed for, never into the restored list.
TEST_F(PanelValuesTest, ARestoreTakesNoValueFromThePanel)
{
    clock.current = QDateTime(QDate(2026, 12, 14), QTime(10, 0));
    openAfresh();
    for (const char* name : {"Pale", "Munich"}) {
        clickToolButton("New");
        typeHere(QString::fromLatin1(name));
    }
    w->selectTab(invHops); // written to its file
    onModal<dlgSelectFolder>([](dlgSelectFolder* d) { d->cmdSave->click(); });
    w->mnuFileBackup->trigger();
    prompt.shown.clear();
    QApplication::setActiveWindow(w); // back from the chooser

    // A new cost for the first malt, the cursor left in its box, then Restore.
    w->selectTab(invMalt);
    QTreeView* list = w->lvInventory[invMalt];
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    QApplication::processEvents();
    tab();
    ASSERT_EQ(focused(), box(invMalt, 2));
    typeHere(QStringLiteral("9"));
    onModal<dlgSelectFolder>([](dlgSelectFolder* d) { d->cmdSave->click(); });
    prompt.answers = {MsgAnswer::Yes};
    w->mnuFileRestore->trigger();

    EXPECT_TRUE(prompt.last().text.startsWith("The Inventory Database Restore Has Completed Successfully"));
    ASSERT_EQ(inventory().count(invMalt), 2);
    EXPECT_EQ(field(invMalt, 0, "Item"), "Pale");
    EXPECT_EQ(field(invMalt, 0, "Cost"), "  $1.00");
    EXPECT_FALSE(dataChanged);
    EXPECT_FALSE(w->itemLoaded());
    // The value typed went to its item, which the inventory kept aside holds.
    const QStringList kept =
        QDir(paths::backupsFolder()).entryList({QStringLiteral("Set aside by restore*")}, QDir::Dirs);
    ASSERT_EQ(kept.size(), 1);
    const auto keptMalt = decodeInventoryFile(
        invMalt, readFile(QDir(paths::backupsFolder()).filePath(kept[0] + QStringLiteral("/QVInvMalt.dat"))));
    ASSERT_EQ(keptMalt.items.size(), 2u);
    EXPECT_EQ(keptMalt.items[0].value(invColumnPosition(invMalt, QStringLiteral("Cost")) - 1), "  $9.00");
}

// Check Inventory deducts a recipe's need from an item while the inventory
// window shows it, was closed with it in the panel, or shows another tab: the
// list and the panel then show the stock as it now stands, and a "±" step
// starts from it, so the deduction stays.
TEST_F(frmInventoryTest, ThePanelShowsStockDeductedByCheckInventory)
{
    enum class Window { Open, Closed, OtherTab };
    const struct {
        const char* name;
        Window window;
        int update; // the Check Inventory menu entry: Update Inventory Only, or Inventory & Shopping List
    } cases[] = {
        {"open, Update Inventory Only", Window::Open, 0},
        {"closed, Update Inventory Only", Window::Closed, 0},
        {"on another tab, Update Inventory Only", Window::OtherTab, 0},
        {"open, Update Inventory & Shopping List", Window::Open, 2},
        {"closed, Update Inventory & Shopping List", Window::Closed, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        inventory().clear(invOther);
        inventory().appendItem(invOther, {"Whirlfloc", "3.0", "Each", "$0.50", "", "", "0.", "0."});
        inventory().appendItem(invOther, {"Irish Moss", "55.0", "Gr", "$0.10", "", "", "0.", "0."});
        ASSERT_EQ(saveInventory(invOther), 0);
        w->showWindow();
        w->selectTab(invOther);
        click(invOther, 1);
        ASSERT_EQ(box(invOther, 1)->text(), "55.0");
        if (c.window == Window::Closed) w->mnuFileClose->trigger();
        if (c.window == Window::OtherTab) w->selectTab(invMalt);

        inventoryUpdatePending = true;
        shoppingListUpdatePending = true;
        {
            frmInvCheck check;
            check.addItem(invOther, QStringLiteral("Irish Moss"), 5, 3, 0.1);
            prompt.answers = {MsgAnswer::Yes};
            check.mnuFileUpdate[static_cast<size_t>(c.update)]->trigger();
        }
        EXPECT_EQ(field(invOther, 1, "Qty").trimmed(), "50.0");
        EXPECT_EQ(w->lvInventory[invOther]->model()->index(1, 1).data().toString().trimmed(), "50.0");

        if (c.window == Window::Closed) w->showWindow();
        if (c.window == Window::OtherTab) {
            w->selectTab(invOther);
            EXPECT_FALSE(w->itemLoaded());
            click(invOther, 1);
        }
        EXPECT_TRUE(w->itemLoaded());
        EXPECT_EQ(box(invOther, 1)->text(), "50.0");
        onModal<dlgInvChange>([](dlgInvChange* d) {
            d->txtQty->setText(QStringLiteral("10"));
            d->OKButton_Click();
        });
        w->cmdDelta[invOther]->click();
        EXPECT_EQ(box(invOther, 1)->text(), "60.0");
        EXPECT_EQ(field(invOther, 1, "Qty").trimmed(), "60.0");
        EXPECT_EQ(field(invOther, 0, "Qty"), "3.0") << "the other item is left as it was";
        w->selectTab(invMalt); // writes the category
        resetInventoryForTests();
        startUp();
        EXPECT_EQ(field(invOther, 1, "Qty").trimmed(), "60.0");
        shoppingList().clear();
    }
}

// The item column shows every name whole: one typed or added after the list
// was fitted, and one longer than the width a close stored before it came.
TEST_F(frmInventoryTest, TheItemColumnGrowsForANameAddedLater)
{
    const QString longName = QStringLiteral("Pilsner Malz (Weyermann) Ernte 2024, Bamberg");
    const QFontMetrics metrics(w->lvInventory[invMalt]->font());
    w->showWindow();
    w->mnuEditAddNew->trigger();
    box(invMalt, 0)->setText(longName);
    EXPECT_GT(w->lvInventory[invMalt]->header()->sectionSize(0), metrics.horizontalAdvance(longName));
    w->close();

    // A width stored before the name came (900 twips), then a longer name added.
    appClosing = true;
    w->close();
    appClosing = false;
    unloadAllWindows();
    settings.save(QStringLiteral("Inventory"), QStringLiteral("MaltColWidth"), QStringLiteral("900"));
    resetInventoryForTests();
    startUp();
    w = frmInventory::instance();
    w->showWindow();
    EXPECT_GT(w->lvInventory[invMalt]->header()->sectionSize(0), metrics.horizontalAdvance(longName));
    const QString longer = longName + QStringLiteral(", Charge 7");
    inventory().appendItem(invMalt, {longer, "    1.0", "Kg", "  $1.00", "1.037", "   1.8", "Yes", "", "", "0.", "0."});
    EXPECT_GT(w->lvInventory[invMalt]->header()->sectionSize(0), metrics.horizontalAdvance(longer));
}
