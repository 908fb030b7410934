/*
 * Shows the program's one shoppingList() in a table with its estimated total, and turns menu,
 * toolbar and mouse commands into calls on that list. The window keeps no rows of its own: when
 * the list signals that rows came, went, changed or were reset, calcTotalCost() refreshes the
 * total and the commands, so changes made by other windows show here too. CSV import and export
 * return an outcome, which is shown to the user, and printing goes through the shared preview
 * window. hasUnsavedWork(), askToSaveWork() and settleUnsavedWork() work in that order to offer an
 * export before the list is lost.
 */
#include "inventory/frmShoppingLst.h"
#include "kit/UiLayout.h"
#include "kit/UiMenuKeys.h"
#include "services/QtDrawTarget.h"
#include "kit/UiToolBar.h"

#include "services/Printing.h"
#include "services/ShowHelp.h"
#include "kit/UiArtwork.h"
#include "kit/UiImportProgress.h"
#include "kit/UiItemModels.h"
#include "services/frmPreview.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/DialogFolders.h"
#include "inventory/ImportExport.h"
#include "kit/UiRecipeIcons.h"
#include "inventory/InventoryModel.h"
#include "inventory/ShoppingList.h"
#include "inventory/dlgAddToShopLst.h"
#include "platform/ButtonNames.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QScreen>
#include <QTableView>
#include <QToolBar>

namespace qv {

namespace {
// Used for the window's placement and for the folder its file dialogs remember, so import and
// export start from the same one.
const QString kSection = QStringLiteral("Shopping List");
// Default size in twips, 1440 to the inch: about 5 by 3 inches.
constexpr int kWidth = 7150;
constexpr int kHeight = 4315;
} // namespace

frmShoppingLst* frmShoppingLst::instance() { return formInstance<frmShoppingLst>(); }

// The order matters near the end: the label, the menu actions and the toolbar buttons must all
// exist before the first calcTotalCost(), which reaches them without checking.
frmShoppingLst::frmShoppingLst()
    : QMainWindow(nullptr), life_(this, QStringLiteral("frmShoppingLst"), kSection, PlacementKeys::All, true)
{
    setObjectName(QStringLiteral("frmShoppingLst"));
    setWindowTitle(QStringLiteral("Shopping List"));
    setWindowIcon(art::programIcon());

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QMenu* imp = file->addMenu(QStringLiteral("Import"));
    mnuFileImport[0] = imp->addAction(QStringLiteral("Replace Existing Entries..."), this, [this] { mnuFileImport_Click(0); });
    mnuFileImport[1] = imp->addAction(QStringLiteral("Add to Existing Entries..."), this, [this] { mnuFileImport_Click(1); });
    mnuFileExport = file->addAction(QStringLiteral("Export..."), this, [this] { mnuFileExport_Click(); });
    file->addSeparator();
    mnuFilePageSetup = file->addAction(QStringLiteral("Print Setup..."), this, [this] { mnuFilePageSetup_Click(); });
    mnuFilePrint[0] = file->addAction(QStringLiteral("Print Preview..."), this, [this] { mnuFilePrint_Click(0); });
    mnuFilePrint[1] = file->addAction(QStringLiteral("Print"), this, [this] { mnuFilePrint_Click(1); });
    file->addSeparator();
    mnuFileClose = file->addAction(QStringLiteral("&Close"), this, [this] { close(); });
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEditItem = edit->addAction(QStringLiteral("Edit Item"), this, [this] { mnuEditItem_Click(); });
    mnuEditDelete = edit->addAction(QStringLiteral("Delete Item"), this, [this] { mnuEditDelete_Click(); });
    edit->addSeparator();
    mnuEditClear = edit->addAction(QStringLiteral("Clear Shopping List"), this, [this] { mnuEditClear_Click(); });
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("Contents..."), this, [] { showHelpContext(paths::helpFilePath(), hcShoppingLst); });
    help->addAction(QStringLiteral("Index..."), this, [] { showHelpIndex(paths::helpFilePath()); });
    help->addAction(QStringLiteral("&Search for Help On..."), this, [] { showHelpSearch(paths::helpFilePath()); });

    tbToolBar = addWindowToolBar(this, QStringLiteral("Toolbar"));
    // Each key names both the button's icon and its entry in toolButtons. enableListCommands()
    // fetches "Delete" by that key and uses the result unchecked, so renaming it here alone would
    // make that call use a null pointer.
    const struct {
        const char* key;
        const char* tip;
        std::function<void()> handler;
    } buttons[] = {{"Delete", "Delete Item", [this] { mnuEditDelete_Click(); }},
                   {"Print", "Print Shopping List", [this] { mnuFilePrint_Click(1); }},
                   {"Preview", "Print Preview", [this] { mnuFilePrint_Click(0); }},
                   {"Close", "Close", [this] { close(); }},
                   {"Help", "Help", [] { showHelpContext(paths::helpFilePath(), hcShoppingLst); }}};
    for (const auto& b : buttons) {
        const QString key = QLatin1String(b.key);
        // The Close button gets an empty icon; the other keys are looked up with recipeIcon().
        addToolButton(tbToolBar, key, key == QLatin1String("Close") ? QIcon() : recipeIcon(key), QLatin1String(b.tip),
                      toolButtons, b.handler);
    }

    auto* central = new QWidget(this);
    auto* g = new QGridLayout(central);
    lvShopList = new QTableView(central);
    lvShopList->setObjectName(QStringLiteral("lvShopList"));
    showRows(lvShopList, &shoppingList());
    lvShopList->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With at most one row selected, selectedRow() can simply take the first of the selection.
    lvShopList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are not edited in place; a double click opens the entry dialog through
    // mnuEditItem_Click() instead.
    lvShopList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvShopList->verticalHeader()->hide();
    lvShopList->setShowGrid(false);
    shareColumnsWidth(lvShopList, 1);
    g->addWidget(lvShopList, 0, 0, 1, 3);
    lblTotal = new QLabel(QStringLiteral("Est. Total Cost:"), central);
    lblTotalCost = new QLabel(central);
    lblTotalCost->setObjectName(QStringLiteral("lblTotalCost"));
    g->addWidget(lblTotal, 1, 1, Qt::AlignRight);
    g->addWidget(lblTotalCost, 1, 2);
    chkRounding = new QCheckBox(QStringLiteral("Quantities should be rounded to the next whole unit when list is printed"), central);
    g->addWidget(chkRounding, 2, 0, 1, 3);
    g->setColumnStretch(0, 1);
    setCentralWidget(central);
    // The tick is kept in the shared list and not in the window, so code that has only the list
    // can read it.
    connect(chkRounding, &QCheckBox::toggled, this, [](bool on) { shoppingList().roundOnPrint = on; });
    connect(lvShopList, &QTableView::clicked, this, [this] { lvShopList_Click(); });
    connect(lvShopList, &QTableView::doubleClicked, this, [this] { mnuEditItem_Click(); });
    connect(lvShopList->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { lvShopList_ColumnClick(c); });
    // Whoever changes the list, the total and the commands follow.
    for (auto signal : {&RowModel::rowInserted, &RowModel::rowRemoved, &RowModel::rowChanged})
        connect(&shoppingList(), signal, this, [this] { calcTotalCost(); });
    connect(&shoppingList(), &RowModel::rowsReset, this, [this] { calcTotalCost(); });
    // A new row's units and costs are filled in after it arrived: the columns
    // widen to them.
    connect(&shoppingList(), &RowModel::rowChanged, this, [this] { fitColumnsToContents(lvShopList); });

    setMinimumSize(twipsToPixels(kWidth, this) / 2, twipsToPixels(3315, this) / 2);
    const QRect avail = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    // Centres the default placement in twips: on an area 1920 pixels wide, at 15 twips a pixel,
    // the left edge is (28800 - 7150) / 2 = 10825.
    life_.restorePlacement(QRect((pixelsToTwips(avail.width(), this) - kWidth) / 2,
                                 (pixelsToTwips(avail.height(), this) - kHeight) / 2, kWidth, kHeight));
    // The list outlives this window, so its flag is set to match the new, unticked box; toggled()
    // does not fire for the box's initial state.
    shoppingList().roundOnPrint = false;
    calcTotalCost();
    enableListCommands(false);
    if (shoppingList().rowCount() > 0) enableListCommands(true);
    // F1, Escape and the Close key, as in every tool window.
    addHelpKey(this, hcShoppingLst);
    closeOnEscape(this, [this] { close(); });
    addCloseKey(this, mnuFileClose);
    // The standard keys of the commands, shown in the menus.
    giveStandardKey(mnuFilePrint[1], QKeySequence::Print);
    plainTextLabels(this);
}

frmShoppingLst::~frmShoppingLst() = default;

// show() alone would leave an already open window behind the others, so it is also raised and
// activated.
void frmShoppingLst::showWindow()
{
    show();
    raise();
    activateWindow();
}

// Passes the entry straight to the list and returns the list's text. The total is not touched
// here, because the list's row signals bring it up to date.
QString frmShoppingLst::addItem(int16_t cat, const QString& name, double qty, bool addToExisting, const QString& units,
                                UnitCost unitCost)
{
    return shoppingList().addItem(cat, name, qty, addToExisting, units, unitCost);
}

// Runs on every row signal and again after some commands, so repeating it must do no harm. The
// list's own calcTotalCost() must not signal a row change, or this method would be called again
// from within itself without end.
void frmShoppingLst::calcTotalCost()
{
    shoppingList().calcTotalCost();
    lblTotalCost->setText(shoppingList().totalText());
    enableListCommands(shoppingList().rowCount() > 0);
}

// Edit and Delete follow the argument, while Clear depends only on whether there are rows. Clear
// therefore stays available even when the argument is false but the list is not empty.
void frmShoppingLst::enableListCommands(bool enable)
{
    mnuEditItem->setEnabled(enable);
    mnuEditDelete->setEnabled(enable);
    toolButtons.value(QStringLiteral("Delete"))->setEnabled(enable);
    mnuEditClear->setEnabled(shoppingList().rowCount() > 0);
}

// Gives -1 when nothing is selected. Callers must test for that, as they use the number directly
// as an index into the list.
int frmShoppingLst::selectedRow() const
{
    const QModelIndexList rows = lvShopList->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void frmShoppingLst::selectRow(int row)
{
    lvShopList->selectRow(row);
}

void frmShoppingLst::lvShopList_Click()
{
    if (shoppingList().rowCount() > 0) enableListCommands(true);
}

// Only the type column sorts; clicks on other headings do nothing. An unsorted list sorts
// ascending on the first click, the next click finds it sorted ascending and turns it to
// descending, and a third makes it ascending again.
void frmShoppingLst::lvShopList_ColumnClick(int column)
{
    if (column != ShoppingList::colType) return;
    const bool ascending = !(shoppingList().isSorted() && shoppingList().sortAscending());
    shoppingList().sortByType(ascending);
}

// An empty list returns before the question, and No is the default button, so pressing Enter by
// habit does not clear the list.
void frmShoppingLst::mnuEditClear_Click()
{
    if (shoppingList().rowCount() == 0) return;
    if (platform::prompt().message(QStringLiteral("Are you sure you want to Clear the Shopping List?"), MsgButtons::YesNo,
                                   MsgIcon::None, QStringLiteral("Clear Shopping List"), MsgDefault::Second) != MsgAnswer::Yes)
        return;
    shoppingList().clear();
    calcTotalCost();
}

void frmShoppingLst::mnuEditDelete_Click()
{
    // With rows but none chosen there is nothing to delete.
    const int row = selectedRow();
    if (row < 0) return;
    // The question names the item, so its text is read from the row before the row is removed.
    const QString text = QStringLiteral("Do you want to Delete '") + shoppingList().row(row).item +
                         QStringLiteral("' from Shopping List?");
    if (platform::prompt().message(text, MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Delete from List"), MsgDefault::Second) !=
        MsgAnswer::Yes)
        return;
    shoppingList().removeRow(row);
    calcTotalCost();
}

// Fills the entry dialog from the selected row and runs it. Nothing is written back here after
// exec(), and its result is not used. An empty list switches the commands off; rows without a
// selection simply end the call.
void frmShoppingLst::mnuEditItem_Click()
{
    if (shoppingList().rowCount() == 0) {
        enableListCommands(false);
        return;
    }
    const int row = selectedRow();
    if (row < 0) return;
    // This refers into the list itself, so everything needed is read before exec(), during which
    // the rows may change.
    const ShopRow& r = shoppingList().row(row);
    dlgAddToShopLst dlg(nullptr);
    // The row holds its category as text and the dialog wants a number, so the name is looked up
    // among the inventory's category names.
    dlg.itemCategory = findUnitIndex(invCategoryNameList(), 4, r.type, 0);
    dlg.txtItem->setText(r.item);
    // The row's own numbers, not their rounded texts, unless the brewer changes them.
    dlg.showQuantity(r.quantity);
    dlg.lblUnits->setText(r.units);
    // A missing cost is not the same as a cost of zero: it leaves the box empty, while zero is
    // shown as a number.
    if (r.unitCost)
        dlg.showUnitCost(*r.unitCost);
    else
        dlg.txtUnitCost->clear();
    dlg.chkAddToItem->setChecked(false);
    dlg.setWindowTitle(QStringLiteral("Edit Shopping List Entry"));
    dlg.exec();
}

// Index 0 brings up the preview window first; index 1 leaves it as it is. Both use the same
// preview object, and the index goes along to printReport() to tell the two apart.
void frmShoppingLst::mnuFilePrint_Click(int index)
{
    frmPreview* preview = frmPreview::instance();
    if (index == 0) {
        preview->show();
        preview->raise();
        preview->activateWindow();
    }
    preview->printReport(reportShoppingList, static_cast<int16_t>(index));
}

void frmShoppingLst::mnuFilePageSetup_Click() { runPageSetup(this); }

namespace {
// Export and import share this request, so both offer the same file name, filters and extension
// and differ only in the title.
FileDialogRequest shoppingDialog(const QString& title)
{
    FileDialogRequest r;
    r.title = title;
    r.fileName = QStringLiteral("QV Shopping List.csv");
    r.filter = QStringLiteral("CSV Files (*.csv)|*.csv|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    r.defaultExt = QStringLiteral("csv");
    return r;
}

// An outcome with an empty text has nothing to tell, so no message appears.
void showOutcome(const ExchangeOutcome& o)
{
    if (!o.text.isEmpty()) platform::prompt().message(o.text, MsgButtons::OK, o.icon, o.title);
}
} // namespace

void frmShoppingLst::mnuFileExport_Click() { exportList(); }

// Returns true only when the file was written; a cancelled dialog and a failed write both give
// false. settleUnsavedWork() relies on this to know whether the list was really exported.
bool frmShoppingLst::exportList()
{
    const QString path =
        platform::saveFileInRememberedFolder(kSection, shoppingDialog(QStringLiteral("Export Shopping List to CSV File")));
    if (path.isEmpty()) return false;
    const ExchangeOutcome o = exportShoppingListCsv(path);
    // Marked as kept only after a successful write, so a failed export does not stop the list from
    // counting as unsaved work.
    if (o.written) shoppingList().markKept();
    showOutcome(o);
    return o.written;
}

bool frmShoppingLst::hasUnsavedWork() const { return shoppingList().needsKeeping(); }

MsgAnswer frmShoppingLst::askToSaveWork()
{
    // The three labels stand for Yes, No and Cancel in that order, so a press of "Export..." comes
    // back as MsgAnswer::Yes, the answer settleUnsavedWork() tests for.
    const ButtonNames names({QStringLiteral("Export..."), QStringLiteral("Discard"), QStringLiteral("Cancel")});
    return platform::prompt().message(
        QStringLiteral("The Shopping List is not kept when Quintavelo ends, and it has not been Exported or Printed. "
                       "Export it now?"),
        MsgButtons::YesNoCancel, MsgIcon::Exclamation, QStringLiteral("Shopping List"), MsgDefault::First,
        // Asked at quitting from the main window: the list's own page, not the window in front.
        messageHelp(paths::helpFilePath(), hcShoppingLst));
}

// Only Yes does any work. Every other answer, Cancel included, returns true and leaves the list
// alone, so the caller has to deal with Cancel itself.
bool frmShoppingLst::settleUnsavedWork(MsgAnswer answer)
{
    // Discard lets the list go with the program; an export not made keeps it running.
    return answer != MsgAnswer::Yes || exportList();
}

// Index 0 replaces the rows and index 1 adds to them. The warning comes before the file dialog,
// but agreeing to it deletes nothing yet: leaving that dialog without a file keeps the list as it
// was.
void frmShoppingLst::mnuFileImport_Click(int index)
{
    // An empty list loses nothing: no warning.
    if (index == 0 && shoppingList().rowCount() > 0 &&
        platform::prompt().message(QStringLiteral("WARNING: This will DELETE all the existing Shopping List Items!\r\n\r\n"
                                                  "       Are you sure you want to proceed?"),
                                   MsgButtons::YesNo, MsgIcon::Critical,
                                   QStringLiteral("Replace Existing Shopping List"), MsgDefault::Second) != MsgAnswer::Yes)
        return;
    const QString path =
        platform::openFileInRememberedFolder(kSection, shoppingDialog(QStringLiteral("Import Shopping List from CSV File")));
    if (path.isEmpty()) return;
    ExchangeOutcome o;
    {
        // The inner block ends the progress object's life before the outcome message is shown.
        UiImportProgress progress(this, QStringLiteral("Importing Shopping List Items from ") + QFileInfo(path).fileName());
        o = importShoppingListCsv(path, index == 0, &progress);
    }
    calcTotalCost();
    showOutcome(o);
}

void frmShoppingLst::tbToolBar_ButtonClick(const QString& key) { clickToolButton(toolButtons, key); }

// Sorting is switched off when the window closes while the program goes on, but not when the whole
// program is closing. The rows stay in either case, as they belong to the shared list and not to
// the window.
void frmShoppingLst::closeEvent(QCloseEvent* e)
{
    if (!appClosing) shoppingList().sortOff();
    life_.finishClose(e);
}

} // namespace qv
