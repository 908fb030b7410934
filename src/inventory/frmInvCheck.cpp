/*
 * Shows the ingredients handed to it by addItem and, on request, takes them from the stock, puts
 * them on the shopping list, or both. The rows live in rows_, which feeds the table and also
 * carries out both updates. inventoryUpdatePending and shoppingListUpdatePending decide which menu
 * commands are open; each update clears its own flag, after which the status text and the menu are
 * refreshed.
 */
#include "inventory/frmInvCheck.h"
#include "kit/UiMenuKeys.h"

#include "services/ShowHelp.h"
#include "kit/UiItemModels.h"
#include "common/AppPaths.h"
#include "inventory/frmShoppingLst.h"
#include "recipe/RecipeCommands.h"
#include "platform/Platform.h"
#include "recipe/Recipes.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace qv {

namespace {
const QString kSection = QStringLiteral("Check Inventory");
// The default size in twips; the constructor converts it to pixels for the minimum size.
constexpr int kWidth = 8655;
constexpr int kHeight = 3840;
} // namespace

frmInvCheck::frmInvCheck(QWidget* owner)
    : QDialog(owner), life_(this, QStringLiteral("frmInvCheck"), kSection, PlacementKeys::All, false, FormOwner::Caller)
{
    setObjectName(QStringLiteral("frmInvCheck"));
    setWindowTitle(QStringLiteral("Check Inventory"));
    auto* v = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    v->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    mnuFileUpdate[0] = file->addAction(QStringLiteral("Update In&ventory Only"), this, [this] { mnuFileUpdate_Click(0); });
    mnuFileUpdate[1] = file->addAction(QStringLiteral("Update &Shopping List Only"), this, [this] { mnuFileUpdate_Click(1); });
    // The doubled ampersand shows as a single one; the lone one marks the shortcut letter.
    mnuFileUpdate[2] = file->addAction(QStringLiteral("Update &Inventory && Shopping List"), this, [this] { mnuFileUpdate_Click(2); });
    file->addSeparator();
    mnuFileClose = file->addAction(QStringLiteral("&Close"), this, [this] { close(); });
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    mnuHelpContents = help->addAction(QStringLiteral("Contents..."), this, [] { showHelpContext(paths::helpFilePath(), hcInvCheck); });

    lvCheck = new QTableView(this);
    lvCheck->setObjectName(QStringLiteral("lvCheck"));
    showRows(lvCheck, &rows_);
    lvCheck->verticalHeader()->hide();
    lvCheck->setShowGrid(false);
    lvCheck->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvCheck->setEditTriggers(QAbstractItemView::NoEditTriggers);
    shareColumnsWidth(lvCheck, 1);
    v->addWidget(lvCheck);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // Names in the status text may hold characters that look like markup; plain text shows them as
    // they are.
    lblStatus->setTextFormat(Qt::PlainText);
    lblStatus->setWordWrap(true);
    v->addWidget(lblStatus);

    setMinimumSize(twipsToPixels(kWidth, this) / 2, twipsToPixels(kHeight, this) / 2);
    const QRect avail = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    // The rectangle handed over is in twips and centred by size: an available width of 28800 gives
    // a left edge of (28800 - 8655) / 2 = 10072.
    life_.restorePlacement(QRect((pixelsToTwips(avail.width(), this) - kWidth) / 2,
                                 (pixelsToTwips(avail.height(), this) - kHeight) / 2, kWidth, kHeight));
    // The flags are read here, so they must be set before the window is built, or enableUpdates
    // called again.
    enableUpdates();
    // Enter presses only the real default button; F1 opens the help page.
    onlyDefaultButtonTakesEnter(this);
    addHelpKey(this, hcInvCheck);
    addCloseKey(this, mnuFileClose);
}

frmInvCheck::~frmInvCheck() = default;

void frmInvCheck::enableUpdates()
{
    mnuFileUpdate[0]->setEnabled(inventoryUpdatePending);
    mnuFileUpdate[1]->setEnabled(shoppingListUpdatePending);
    // The combined command needs both updates open; once either has been done alone, only the
    // other single command remains.
    mnuFileUpdate[2]->setEnabled(inventoryUpdatePending && shoppingListUpdatePending);
}

void frmInvCheck::addItem(int16_t cat, const QString& name, double qty, int16_t unitIndex, UnitCost unitCost)
{
    rows_.addItem(cat, name, qty, unitIndex, unitCost);
    // A row's figures may be filled in after it arrived.
    fitColumnsToContents(lvCheck);
    // An empty list drops the report of an earlier command and brings the note on rows that cannot
    // be compared up to date with the new row.
    showStatus({});
}

// The list is taken by value, so the note can be appended without touching the caller's. With
// nothing to say the label is emptied.
void frmInvCheck::showStatus(QStringList done)
{
    // The rows that cannot be compared stay named whatever was done.
    const QString notComparable = rows_.notComparableText();
    if (!notComparable.isEmpty()) done << notComparable;
    lblStatus->setText(done.join(QLatin1Char(' ')));
}

void frmInvCheck::showModal() { exec(); }

void frmInvCheck::mnuFileUpdate_Click(int index)
{
    QStringList done;
    if (index == 0 || index == 2) {
        // No is the default button. Any answer but Yes leaves the method at once, so the combined
        // command then skips the shopping list too, and both flags stay set. The shopping list
        // alone is updated without a question.
        if (platform::prompt().message(QStringLiteral("WARNING: This action will reduce the Inventory Quantities. Continue?"),
                                       MsgButtons::YesNo, MsgIcon::Exclamation, QStringLiteral("Warning"), MsgDefault::Second) != MsgAnswer::Yes)
            return;
        // Only what the stock covers is taken from it; with nothing covered
        // no stock changes, and the status says so.
        if (rows_.updateInventory().empty())
            done << QStringLiteral("Inventory not changed: none of the recipe's ingredients is in stock in the "
                                   "quantity it needs.");
        else
            done << QStringLiteral("Inventory updated.");
        // The flag is cleared even when no stock was changed, so the command closes after one
        // confirmed run whatever its result.
        inventoryUpdatePending = false;
    }
    if (index == 1 || index == 2) {
        const CheckShopUpdate added = rows_.updateShoppingList();
        // The list's window is loaded hidden by its first use, as for every other
        // filler: the windows are asked about unsaved work at quitting the most
        // recently loaded first.
        frmShoppingLst::instance()->calcTotalCost();
        shoppingListUpdatePending = false;
        done << shoppingListAddedText(added.added);
        // Entries that were refused are named in one sentence: A and B give "Not added to the
        // Shopping List: A; B."
        if (!added.notAdded.isEmpty())
            done << QStringLiteral("Not added to the Shopping List: ") + added.notAdded.join(QStringLiteral("; ")) +
                        QLatin1Char('.');
    }
    showStatus(done);
    // This must follow the changes to the flags, or the menu would still offer an update just
    // done.
    enableUpdates();
}

// The Close command calls close(), so it arrives here like the title bar's button, and life_
// handles the event for both.
void frmInvCheck::closeEvent(QCloseEvent* e) { life_.finishClose(e); }

} // namespace qv
