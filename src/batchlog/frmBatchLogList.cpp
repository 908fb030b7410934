/*
 * Lists the logs of one recipe and starts the commands on them. The table shows the list of
 * batchLog() directly, so this window keeps no rows of its own; opening, adding and deleting go to
 * the document by key. Opening and adding first pass editorMayChange, since they replace the log
 * in the editor, and end in showEditor. The Brewing Day Form takes a longer way: the button asks
 * the preview for the report, and the drawing function set up by registerReport comes back to the
 * loaded list.
 */
#include "batchlog/frmBatchLogList.h"
#include "kit/UiLayout.h"
#include "kit/UiMenuKeys.h"
#include "services/Printing.h"
#include "services/ShowHelp.h"
#include "kit/UiItemModels.h"
#include "services/frmPreview.h"
#include "batchlog/BatchLogDocument.h"
#include "batchlog/BatchLogReport.h"
#include "batchlog/frmBatchLog.h"
#include "common/AppPaths.h"
#include "platform/Platform.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

namespace qv {

frmBatchLogList* frmBatchLogList::instance() { return formInstance<frmBatchLogList>(); }
// Gives null while no list window exists, which registerReport checks for; instance() is the call
// to use when the window is needed.
frmBatchLogList* frmBatchLogList::loaded() { return findForm<frmBatchLogList>(); }

frmBatchLogList::frmBatchLogList()
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      life_(this, QStringLiteral("frmBatchLogList"), QString(), PlacementKeys::None, false)
{
    setWindowTitle(QStringLiteral("Batch Log List"));
    auto* outer = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Batch Log for:"), this));
    lblTitle = new QLabel(QStringLiteral("Recipe Title"), this);
    top->addWidget(lblTitle, 1);
    outer->addLayout(top);
    cmdBrewForm = new QPushButton(QStringLiteral("Brewing Day Form"), this);
    auto* formRow = new QHBoxLayout;
    formRow->addWidget(cmdBrewForm);
    formRow->addStretch(1);
    outer->addLayout(formRow);
    lvBatch = new QTableView(this);
    showRows(lvBatch, &batchLog().list());
    lvBatch->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvBatch->setSelectionMode(QAbstractItemView::SingleSelection);
    lvBatch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvBatch->verticalHeader()->hide();
    lvBatch->verticalHeader()->setDefaultSectionSize(lvBatch->fontMetrics().height() + 4);
    lvBatch->setShowGrid(false);
    lvBatch->horizontalHeader()->setHighlightSections(false);
    lvBatch->horizontalHeader()->setStretchLastSection(true);
    lvBatch->setMinimumSize(twipsToPixels(5055, this), twipsToPixels(3015, this));
    outer->addWidget(lvBatch, 1);
    auto* buttons = new QHBoxLayout;
    cmdAddNew = new QPushButton(QStringLiteral("&Add New"), this);
    cmdDelete = new QPushButton(QStringLiteral("&Delete"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* b : {cmdAddNew, cmdDelete, cmdClose, cmdHelp}) buttons->addWidget(b);
    outer->addLayout(buttons);
    // Stays off until a row is clicked; lvBatch_Click turns it on.
    cmdDelete->setEnabled(false);

    connect(lvBatch, &QTableView::clicked, this, [this] { lvBatch_Click(); });
    connect(lvBatch, &QTableView::doubleClicked, this, [this] { lvBatch_DblClick(); });
    connect(cmdAddNew, &QPushButton::clicked, this, [this] { cmdAddNew_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdBrewForm, &QPushButton::clicked, this, [this] { cmdBrewForm_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });

    adjustSize();
    // The size is fixed before the move below because centring uses rect(). On a 1024 by 768 area
    // the centre is 511, 383; a 400 by 300 window has its own at 199, 149, so it goes to 312, 234.
    setFixedSize(sizeHint());
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    // The title follows the recipe whose logs the document lists.
    connect(&batchLog(), &BatchLogDocument::listLoaded, this, [this] { lblTitle->setText(batchLog().title()); });
    // The document may have loaded its list before this window was connected, and that signal is
    // gone. An empty title leaves the placeholder text.
    if (!batchLog().title().isEmpty()) lblTitle->setText(batchLog().title());
    // F1, Escape and the Close key, as in every tool window.
    addHelpKey(this, hcBatchLogList);
    closeOnEscape(this, [this] { cmdClose_Click(); });
    addCloseKey(this, nullptr, [this] { cmdClose_Click(); });
    plainTextLabels(this);
}

frmBatchLogList::~frmBatchLogList() = default;

void frmBatchLogList::registerReport()
{
    // The list is looked up when the report is drawn, not when it is registered, so no pointer to
    // a closed window is kept. With no list loaded nothing is drawn.
    qv::registerReport(reportBrewingDayForm, [](DrawTarget& target, double& scale) {
        if (frmBatchLogList* l = loaded()) l->printBrewingDayForm(target, scale);
    });
}

void frmBatchLogList::showForRecipe(const RecipeDocument& recipe, const QString& recipeTitle)
{
    // The window comes first so that its constructor has connected to listLoaded before the
    // document loads the recipe's logs and changes the title.
    frmBatchLogList* l = instance();
    batchLog().showRecipeLogs(recipe, recipeTitle);
    // The window is reused between recipes, so a row picked for the previous one must not stay
    // selected or current.
    l->lvBatch->clearSelection();
    l->lvBatch->setCurrentIndex(QModelIndex());
    l->show();
    l->raise();
    l->activateWindow();
}

QString frmBatchLogList::title() const { return batchLog().title(); }

// The table selects whole rows, one at a time, so the first selected row is the only one.
int frmBatchLogList::selectedRow() const
{
    const QModelIndexList rows = lvBatch->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void frmBatchLogList::selectRow(int row)
{
    lvBatch->selectRow(row);
}

void frmBatchLogList::lvBatch_Click()
{
    if (batchLog().list().rowCount() > 0) cmdDelete->setEnabled(true);
}

bool frmBatchLogList::editorMayChange()
{
    if (!frmBatchLog::loaded()) return true;
    // A text being typed in the editor is told before any question: the log
    // holds the number from before the typing, never a part of the text.
    if (!frmBatchLog::settleTypedValue()) return false;
    // Has to follow settleTypedValue: a value still being typed is not in the log yet, so the
    // changed flag could miss it.
    if (!batchLog().isChanged()) return true;
    const MsgAnswer a = frmBatchLog::askToSaveChanges();
    if (a == MsgAnswer::Cancel) return false;
    if (a == MsgAnswer::Yes) return frmBatchLog::saveLog();
    // Reached when the user answers No: the changes stay unsaved and the caller goes on to replace
    // the log.
    return true;
}

void frmBatchLogList::showEditor()
{
    // Both callers put the log into the document first, so the editor comes up with the new log
    // already in place.
    frmBatchLog* editor = frmBatchLog::instance();
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void frmBatchLogList::lvBatch_DblClick()
{
    // Works from the selection rather than the clicked index, so selectRow followed by this
    // handler does the same as a real double click.
    const int row = selectedRow();
    if (row < 0) return;
    if (!editorMayChange()) return;
    batchLog().openLog(batchLog().list().rowKey(row));
    showEditor();
}

void frmBatchLogList::cmdAddNew_Click()
{
    if (!editorMayChange()) return;
    batchLog().newLog();
    showEditor();
}

void frmBatchLogList::cmdDelete_Click()
{
    const int row = selectedRow();
    // The button can still be enabled from an earlier click after showForRecipe has cleared the
    // selection.
    if (row < 0) return;
    // A copy, not a reference: the entry is needed after the question has run and its key names
    // the log to delete. No is the default button of that question.
    const BatchListEntry entry = batchLog().list().entries().at(row);
    const QString q = QStringLiteral("Do you want to Delete BatchLog #") + entry.text + QStringLiteral(" of the \"") +
                      batchLog().title() + QStringLiteral("\" Recipe?");
    if (platform::prompt().message(q, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Delete Batch Log"), MsgDefault::Second) !=
        MsgAnswer::Yes)
        return;
    // Not freed: the entry stays. The open log's editor closes without asking.
    if (!batchLog().deleteLog(entry.key)) return;
    // The next deletion needs a fresh click on a row, so pressing the button again does not go on
    // to another log.
    cmdDelete->setEnabled(false);
}

void frmBatchLogList::cmdBrewForm_Click()
{
    frmPreview* preview = frmPreview::instance();
    preview->show();
    preview->raise();
    preview->activateWindow();
    // Relies on registerReport having run earlier, as the report is asked for by its number alone.
    preview->printReport(reportBrewingDayForm, 0);
}

void frmBatchLogList::cmdClose_Click() { close(); }

void frmBatchLogList::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcBatchLogList); }

void frmBatchLogList::printBrewingDayForm(DrawTarget& target, double& scale)
{
    // The form data is fetched from the document at each drawing. The scale is a reference, so the
    // caller sees any change made to it.
    drawBrewingDayForm(target, scale, batchLog().brewingDayFormData());
}

} // namespace qv
