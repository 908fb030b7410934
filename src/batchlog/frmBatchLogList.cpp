#include "batchlog/frmBatchLogList.h"
#include "kit/UiLayout.h"
#include "kit/UiMenuKeys.h"
#include "services/Printing.h"
#include "services/ShowHelp.h"
#include "kit/UiItemModels.h"
#include "services/frmPreview.h"
#include "batchlog/BatchLog.h"
#include "batchlog/BatchLogCalc.h"
#include "batchlog/BatchLogReport.h"
#include "batchlog/frmBatchLog.h"
#include "common/AppPaths.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "recipe/RecipeDocument.h"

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

namespace {
}

frmBatchLogList* frmBatchLogList::instance() { return FormInstance<frmBatchLogList>::get(); }
frmBatchLogList* frmBatchLogList::loaded() { return FormInstance<frmBatchLogList>::loaded(); }

frmBatchLogList::frmBatchLogList()
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint),
      life_(this, QStringLiteral("frmBatchLogList"), QString(), PlacementKeys::None, false)
{
    setAttribute(Qt::WA_DeleteOnClose);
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
    showRows(lvBatch, &batchList());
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
    cmdDelete->setEnabled(false);

    connect(lvBatch, &QTableView::clicked, this, [this] { lvBatch_Click(); });
    connect(lvBatch, &QTableView::doubleClicked, this, [this] { lvBatch_DblClick(); });
    connect(cmdAddNew, &QPushButton::clicked, this, [this] { cmdAddNew_Click(); });
    connect(cmdDelete, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdBrewForm, &QPushButton::clicked, this, [this] { cmdBrewForm_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });

    adjustSize();
    setFixedSize(sizeHint());
    if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());

    setBatchListTitleProvider([] {
        frmBatchLogList* l = loaded();
        return l ? l->title() : QString();
    });
    frmBatchLog::registerWithModule();
    registerReport(reportBrewingDayForm, [](DrawTarget& target, double& scale) {
        if (frmBatchLogList* l = loaded()) l->printBrewingDayForm(target, scale);
    });
    // F1, Escape and the Close key, as in every tool window.
    addHelpKey(this, hcBatchLogList);
    closeOnEscape(this, [this] { cmdClose_Click(); });
    addCloseKey(this, nullptr, [this] { cmdClose_Click(); });
    plainTextLabels(this);
}

frmBatchLogList::~frmBatchLogList() = default;

void frmBatchLogList::showForRecipe(const QString& recipeTitle)
{
    frmBatchLogList* l = instance();
    l->lblTitle->setText(recipeTitle);
    LoadLogList();
    l->lvBatch->clearSelection();
    l->lvBatch->setCurrentIndex(QModelIndex());
    l->show();
    l->raise();
    l->activateWindow();
}

QString frmBatchLogList::title() const { return lblTitle->text(); }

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
    if (batchList().rowCount() > 0) cmdDelete->setEnabled(true);
}

bool frmBatchLogList::editorMayChange()
{
    if (!frmBatchLog::loaded() || !gBatchLogChanged) return true;
    const MsgAnswer a = frmBatchLog::askToSaveChanges();
    if (a == MsgAnswer::Cancel) return false;
    if (a == MsgAnswer::Yes) return frmBatchLog::saveLog();
    return true;
}

void frmBatchLogList::showEditor()
{
    frmBatchLog* editor = frmBatchLog::instance();
    editor->show();
    editor->raise();
    editor->activateWindow();
}

void frmBatchLogList::lvBatch_DblClick()
{
    const int row = selectedRow();
    if (row < 0) return;
    if (!editorMayChange()) return;
    calcTargetExtraction();
    gBatchLogKey = batchList().entries().at(row).key;
    openBatchLog(recordNumberOfKey(gBatchLogKey));
    showEditor();
}

void frmBatchLogList::cmdAddNew_Click()
{
    if (!editorMayChange()) return;
    calcTargetExtraction();
    newBatchLog();
    showEditor();
}

void frmBatchLogList::cmdDelete_Click()
{
    const int row = selectedRow();
    if (row < 0) return;
    const BatchListEntry entry = batchList().entries().at(row);
    const QString q = QStringLiteral("Do you want to Delete BatchLog #") + entry.text + QStringLiteral(" of the \"") +
                      lblTitle->text() + QStringLiteral("\" Recipe?");
    if (platform::prompt().message(q, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Delete Batch Log"), MsgDefault::Second) !=
        MsgAnswer::Yes)
        return;
    const int32_t recNo = recordNumberOfKey(entry.key);
    if (freeBatchLog(recNo) != 0) return; // not freed: the entry stays
    batchList().removeKey(entry.key);
    cmdDelete->setEnabled(false);
    // The editor must not write the freed log back: it closes without asking.
    if (frmBatchLog* editor = frmBatchLog::loaded(); editor && !gNewBatchLog && gBatchLogKey == entry.key) {
        editor->logReset();
        gBatchLogKey.clear();
        gBatchLogRecNo = 0;
        editor->close();
    }
}

void frmBatchLogList::cmdBrewForm_Click()
{
    frmPreview* preview = frmPreview::instance();
    preview->show();
    preview->raise();
    preview->activateWindow();
    preview->printReport(reportBrewingDayForm, 0);
}

void frmBatchLogList::cmdClose_Click() { close(); }

void frmBatchLogList::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcBatchLogList); }

void frmBatchLogList::printBrewingDayForm(DrawTarget& target, double& scale)
{
    BrewingDayFormData d;
    d.title = lblTitle->text();
    const RecipeRecord& r = currentRecipe().recipe();
    d.metric = r.recipeUnitType == 1;
    d.volumeWord = volumeUnits.value(r.recipeVolumeUnits);
    for (int i = 0; i < 13; ++i) {
        d.mashTime[i] = r.mashTime[i];
        d.mashTemp[i] = r.mashTemp[i];
    }
    drawBrewingDayForm(target, scale, d);
}

} // namespace qv
