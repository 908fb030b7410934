#include "inventory/frmInventory.h"
#include "kit/UiLayout.h"
#include "kit/UiNumericBox.h"
#include "kit/UiBoxValue.h"
#include "kit/UiTextLength.h"
#include "kit/UiItemModels.h"
#include "kit/UiMenuKeys.h"
#include "kit/UiToolBar.h"
#include "services/QtDrawTarget.h"
#include "calculators/frmAdvMaltFormulator.h"

#include "services/Global.h"
#include "services/Printing.h"
#include "services/ShowHelp.h"
#include "kit/UiArtwork.h"
#include "kit/UiImportProgress.h"
#include "services/frmFind.h"
#include "services/frmPreview.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/TextRules.h"
#include "common/NumberKinds.h"
#include "common/DialogFolders.h"
#include "inventory/Inventory.h"
#include "inventory/InventoryFiles.h"
#include "inventory/InventoryPanel.h"
#include "inventory/QtInventoryListModel.h"
#include "services/dlgSelectFolder.h"
#include "inventory/ImportExport.h"
#include "inventory/UiInventoryBackup.h"
#include "inventory/dlgAddToShopLst.h"
#include "inventory/dlgInvReport.h"
#include "inventory/dlgInvChange.h"
#include "inventory/frmShoppingLst.h"
#include "recipe/RecipeDocument.h"
#include "kit/UiRecipeIcons.h"
#include "kit/UiRecipeListIcons.h"
#include "kit/UiNumericBox.h"
#include "inventory/frmInventoryCmts.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QPointer>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {
const QString kSection = QStringLiteral("Inventory");
constexpr int kDefaultWidth = 9555;
constexpr int kDefaultHeight = 6625;
constexpr int kMinWidth = 8055;
constexpr int kMinHeight = 5625;
constexpr int kDefaultColWidth = 1819;
// The rows a list is fitted to, and of those the ones measured one by one
// (more than the list shows at the window's usual size).
constexpr int kFitRows = 100;
constexpr int kFitMeasuredRows = 30;
} // namespace

namespace {
// The tool-bar pictures the program already draws for the same commands.
QIcon toolIcon(const QString& key)
{
    if (key == QLatin1String("New") || key == QLatin1String("Find")) return recipeListIcon(key);
    if (key == QLatin1String("SortAsc")) return recipeListIcon(QStringLiteral("Sortasc"));
    if (key == QLatin1String("SortDes")) return recipeListIcon(QStringLiteral("Sortdes"));
    if (key == QLatin1String("Recipes") || key == QLatin1String("Shopping")) return art::toolIcon(key);
    return recipeIcon(key);
}
} // namespace

frmInventory* frmInventory::instance() { return formInstance<frmInventory>(); }

frmInventory::frmInventory()
    : QMainWindow(nullptr), life_(this, QStringLiteral("frmInventory"), kSection, PlacementKeys::All, true)
{
    setObjectName(QStringLiteral("frmInventory"));
    setWindowTitle(QStringLiteral("Quintavelo Inventory"));
    setWindowIcon(art::programIcon());
    txtFields = {&txtMaltItem, &txtHopsItem, &txtOtherItem, &txtYeastItem, &txtSupplyItem};
    sortAscending_.fill(true);

    buildMenus();
    buildToolBar();

    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    tbsOptions = new QTabWidget(central);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    for (int cat = 0; cat < kInvCategoryCount; ++cat) buildTab(cat);
    v->addWidget(tbsOptions, 1);
    lblClick = new QLabel(QStringLiteral("Double Click Item To Add to Recipe"), central);
    lblClick->setObjectName(QStringLiteral("lblClick"));
    v->addWidget(lblClick);
    setCentralWidget(central);
    connect(tbsOptions, &QTabWidget::currentChanged, this, [this] { tbsOptions_Click(); });

    // Never smaller than the panel's boxes and captions need.
    setMinimumSize(minimumSizeHint().expandedTo(QSize(twipsToPixels(kMinWidth, this), twipsToPixels(kMinHeight, this))));

    // Form_Load
    const QRect avail = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry() : QRect();
    life_.restorePlacement(QRect((pixelsToTwips(avail.width(), this) - kDefaultWidth) / 2,
                                 (pixelsToTwips(avail.height(), this) - kDefaultHeight) / 2, kDefaultWidth, kDefaultHeight));
    loadUnitLists();
    ensureInventoryLoaded();
    // Check Inventory, an import or a restore change the lists while the
    // window is open, hidden or never shown: what it shows follows them.
    connect(&inventory(), &InventoryModel::itemChanged, this, &frmInventory::itemChanged);
    connect(&inventory(), &InventoryModel::itemInserted, this, &frmInventory::itemInserted);
    connect(&inventory(), &InventoryModel::itemRemoved, this, &frmInventory::itemRemoved);
    connect(&inventory(), &InventoryModel::listReset, this, &frmInventory::listReset);
    // The list of the first tab is sized and fitted now; the others when
    // their tab is first shown (a list laid out for a new column width lays
    // out every row, shown or not).
    fitColumns(invMalt);
    currentInvCategory_ = 1;
    currentInvCategory = 1;
    itemLoaded_ = false;
    dataChanged = false;
    lblClick->setVisible(false);
    // The panels start empty and disabled until an item is clicked or added.
    for (int cat = 0; cat < kInvCategoryCount; ++cat) {
        const int saved = currentInvCategory_;
        currentInvCategory_ = cat + 1;
        enableItemFields(false, 0);
        currentInvCategory_ = saved;
    }
    // F1 opens the window's help page.
    addHelpKey(this, hcInventory);
    // The standard keys of the commands, shown in the menus.
    giveStandardKey(mnuToolsFind, QKeySequence::Find);
    giveStandardKey(mnuFilePrint[1], QKeySequence::Print);
    giveStandardKey(mnuFileClose, QKeySequence::Close);
    plainTextLabels(this);
}

frmInventory::~frmInventory() = default;

int frmInventory::storedItemColumnWidth(int category) const
{
    const QString key = invCategoryNameList()[category] + QStringLiteral("ColWidth");
    const int twips = clampedInt(
        parseFileNumber(platform::settings().get(kSection, key, QString::number(kDefaultColWidth))).value_or(kDefaultColWidth));
    return twipsToPixels(std::max(twips, 60), this);
}

void frmInventory::fitColumns(int category)
{
    if (columnsFitted_[category]) return;
    columnsFitted_[category] = true;
    // The item column the user left wider than its names keeps that width.
    lvInventory[category]->header()->resizeSection(0, storedItemColumnWidth(category));
    // The columns show their captions and the texts of the first rows whole:
    // a row is read from its file when first shown, and a full list holds
    // tens of thousands. A stored width narrower than the names (stored
    // before a longer name came) gives way to them.
    fitColumnsToContents(lvInventory[category], kFitRows, kFitMeasuredRows);
}

void frmInventory::fitChangedRows(int category, int row)
{
    // A list not yet shown is fitted when its tab first is.
    if (!isInvCategory(category) || !columnsFitted_[category]) return;
    if (row < 0)
        fitColumnsToContents(lvInventory[category], kFitRows, kFitMeasuredRows);
    else
        fitColumnsToContents(lvInventory[category], 1, 1, row);
}

void frmInventory::buildMenus()
{
    auto add = [this](QMenu* m, const QString& text, std::function<void()> handler) {
        return addMenuCommand(m, text, this, std::move(handler));
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFileBackup = add(file, QStringLiteral("&Backup Inventory"), [this] { mnuFileBackup_Click(); });
    mnuFileRestore = add(file, QStringLiteral("&Restore Inventory"), [this] { mnuFileRestore_Click(); });
    file->addSeparator();
    QMenu* imp = file->addMenu(QStringLiteral("Import"));
    mnuFileImport[0] = add(imp, QStringLiteral("Replace Existing Entries..."), [this] { mnuFileImport_Click(0); });
    mnuFileImport[1] = add(imp, QStringLiteral("Add to Existing Entries..."), [this] { mnuFileImport_Click(1); });
    mnuFileExport = add(file, QStringLiteral("Export..."), [this] { mnuFileExport_Click(); });
    file->addSeparator();
    mnuFilePageSetup = add(file, QStringLiteral("Page Set&up..."), [this] { mnuFilePageSetup_Click(); });
    mnuFilePrintOptions = add(file, QStringLiteral("Print &Options"), [this] { mnuFilePrintOptions_Click(); });
    mnuFilePrint[0] = add(file, QStringLiteral("Print Pre&view..."), [this] { mnuFilePrint_Click(0); });
    mnuFilePrint[1] = add(file, QStringLiteral("&Print"), [this] { mnuFilePrint_Click(1); });
    file->addSeparator();
    mnuFileClose = addMenuCommand(file, QStringLiteral("&Close"), this, [this] { mnuFileClose_Click(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEditAddNew = add(edit, QStringLiteral("&Add New Item"), [this] { mnuEditAddNew_Click(); });
    mnuEditDelete = add(edit, QStringLiteral("Delete Item"), [this] { mnuEditDelete_Click(); });
    edit->addSeparator();
    mnuEditAddRecipe = add(edit, QStringLiteral("Add &To Recipe"), [this] { mnuEditAddRecipe_Click(); });
    mnuEditDelete->setEnabled(false);
    mnuEditAddRecipe->setEnabled(false);

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    mnuToolsFind = add(tools, QStringLiteral("Find..."), [this] { mnuToolsFind_Click(); });
    tools->addSeparator();
    QMenu* shop = tools->addMenu(QStringLiteral("Shopping List"));
    mnuToolsShoppingListDisplay =
        add(shop, QStringLiteral("Display Shopping &List..."), [this] { mnuToolsShoppingListDisplay_Click(); });
    mnuToolsShoppingListAdd = add(shop, QStringLiteral("Add To &Shopping List..."), [this] { mnuToolsShoppingListAdd_Click(); });
    menuToolsShoppingListScan = add(shop, QStringLiteral("Scan Inventory for Orders"), [this] { menuToolsShoppingListScan_Click(); });
    tools->addSeparator();
    mnuToolsSortBy[0] = add(tools, QStringLiteral("Sort (A..Z)"), [this] { mnuToolsSortBy_Click(0); });
    mnuToolsSortBy[1] = add(tools, QStringLiteral("Sort (Z..A)"), [this] { mnuToolsSortBy_Click(1); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelpContents =
        addMenuCommand(help, QStringLiteral("&Contents..."), this, [] { showHelpContext(paths::helpFilePath(), hcInventory); });
    mnuHelpIndex = addMenuCommand(help, QStringLiteral("&Index..."), this, [] { showHelpIndex(paths::helpFilePath()); });
    mnuHelpSearch =
        addMenuCommand(help, QStringLiteral("&Search for Help On..."), this, [] { showHelpSearch(paths::helpFilePath()); });
}

void frmInventory::buildToolBar()
{
    tbToolBar = addWindowToolBar(this, QStringLiteral("Toolbar"));
    const struct {
        const char* key;
        const char* tip;
        const char* icon;
        bool separatorAfter;
        std::function<void()> handler;
    } buttons[] = {
        {"New", "Add New Item", "New", true, [this] { mnuEditAddNew_Click(); }},
        {"Delete", "Delete Item", "Delete", true, [this] { mnuEditDelete_Click(); }},
        {"Print", "Print", "Print", false, [this] { mnuFilePrint_Click(1); }},
        {"Preview", "Print Preview", "Preview", true, [this] { mnuFilePrint_Click(0); }},
        {"Add To Recipe", "Add To Recipe", "Recipes", false, [this] { mnuEditAddRecipe_Click(); }},
        {"Add To ShopList", "Add To Shopping List", "ShopLst", false, [this] { mnuToolsShoppingListAdd_Click(); }},
        {"Shopping List", "Display Shopping List", "Shopping", true, [this] { mnuToolsShoppingListDisplay_Click(); }},
        {"Find", "Find Text in Inventory", "Find", false, [this] { mnuToolsFind_Click(); }},
        {"SortAsc", "Sort A..Z", "SortAsc", false, [this] { mnuToolsSortBy_Click(0); }},
        {"SortDes", "Sort Z..A", "SortDes", true, [this] { mnuToolsSortBy_Click(1); }},
        {"Help", "Help", "Help", false, [] { showHelpContext(paths::helpFilePath(), hcInventory); }},
    };
    for (const auto& b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        addToolButton(tbToolBar, key, toolIcon(QString::fromLatin1(b.icon)), QString::fromLatin1(b.tip), toolButtons,
                      b.handler);
        if (b.separatorAfter) tbToolBar->addSeparator();
    }
    toolButtons.value(QStringLiteral("Delete"))->setEnabled(false);
    toolButtons.value(QStringLiteral("Add To Recipe"))->setEnabled(false);
}

void frmInventory::buildTab(int cat)
{
    auto* page = new QWidget(tbsOptions);
    auto* v = new QVBoxLayout(page);
    auto* list = new QTreeView(page);
    list->setObjectName(QStringLiteral("lvInventory%1").arg(cat));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    models_[cat] = new QtInventoryListModel(inventory(), cat, this);
    list->setModel(models_[cat]);
    list->header()->setSectionsClickable(true);
    list->header()->setStretchLastSection(false);
    lvInventory[cat] = list;
    connect(list, &QTreeView::clicked, this, [this, cat] { lvInventory_Click(cat); });
    connect(list, &QTreeView::doubleClicked, this, [this, cat] { lvInventory_DblClick(cat); });
    connect(list->header(), &QHeaderView::sectionClicked, this, [this, cat](int c) { lvInventory_ColumnClick(cat, c); });
    connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, cat](const QModelIndex& now) {
        // Moving with the keys makes the row current as a click does.
        if (now.isValid() && lvInventory[cat]->hasFocus()) lvInventory_Click(cat);
    });
    v->addWidget(list, 1);

    auto* panel = new QWidget(page);
    auto* g = new QGridLayout(panel);
    g->setContentsMargins(0, 4, 0, 0);
    const auto& fields = invPanelFields(cat);
    std::vector<QLineEdit*>& boxes = *txtFields[cat];
    for (size_t i = 0; i < fields.size(); ++i) {
        auto* box = new QLineEdit(panel);
        box->setObjectName(QStringLiteral("txt%1Item%2").arg(invCategoryNameList()[cat]).arg(i));
        const QString& key = fields[i].key;
        // The texts the file keeps to a width take no more; a number box
        // takes what is typed whole and tells a longer one on leaving, and
        // never cuts what it shows ("CHF 1’250.55").
        if (key == QLatin1String("Comments"))
            box->setMaxLength(fields[i].maxLength);
        else if (!fields[i].numeric)
            holdToLength(box, fields[i].maxLength);
        if (key == QLatin1String("Comments")) holdText(box);
        const int twips = key == QLatin1String("Item") ? 2775 : key == QLatin1String("Vintage") ? 1575
                        : key == QLatin1String("Comments") ? 3000 : 855;
        box->setMinimumWidth(twipsToPixels(twips, this));
        box->setProperty("invKey", fields[i].key);
        box->installEventFilter(this);
        if (fields[i].numeric)
            holdNumber(box, {.range = fields[i].pattern == QLatin1String("0.000") ? std::optional(kGravityRange)
                                                                                 : std::nullopt,
                             .noSign = true,
                             .length = fields[i].typedLength});
        boxes.push_back(box);
        QLabel* label = fields[i].label.isEmpty() ? nullptr : new QLabel(fields[i].label, panel);
        lblFields[cat].push_back(label);
        if (label) label->setBuddy(box);
        const int idx = static_cast<int>(i);
        if (fields[i].numeric)
            passNumbers(box, [this, cat, idx](BoxValue v) { txtItem_NumberChange(cat, idx, v); });
        else
            connect(box, &QLineEdit::textChanged, this, [this, cat, idx] { txtItem_Change(cat, idx); });
    }
    auto* units = new QComboBox(panel);
    units->setObjectName(QStringLiteral("cbo%1Units").arg(invCategoryNameList()[cat]));
    cboUnits[cat] = units;
    connect(units, &QComboBox::activated, this, [this, cat] { cboUnits_Click(cat); });
    auto* delta = new QPushButton(QStringLiteral("±"), panel);
    delta->setFixedSize(twipsToPixels(255, this) + 6, twipsToPixels(255, this) + 6);
    if (cat == invMalt) delta->setToolTip(QStringLiteral("Add/Subract From Current Qty"));
    cmdDelta[cat] = delta;
    connect(delta, &QPushButton::clicked, this, [this, cat] { cmdDelta_Click(cat); });
    auto* comments = new QPushButton(QStringLiteral("Comments:"), panel);
    cmdComments[cat] = comments;
    connect(comments, &QPushButton::clicked, this, [this, cat] { cmdComments_Click(cat); });

    auto at = [&](const char* key) { return boxes[static_cast<size_t>(invPanelFieldIndex(cat, QLatin1String(key)))]; };
    auto lab = [&](const char* key) { return lblFields[cat][static_cast<size_t>(invPanelFieldIndex(cat, QLatin1String(key)))]; };
    // Row 1: name, quantity with its "±", units.
    g->addWidget(lab("Item"), 0, 0);
    g->addWidget(at("Item"), 0, 1, 1, 3);
    g->addWidget(lab("Qty"), 0, 4);
    g->addWidget(at("Qty"), 0, 5);
    g->addWidget(delta, 0, 6);
    g->addWidget(units, 0, 7, 1, 2);
    // Row 2: cost and the category's own values.
    g->addWidget(lab("Cost"), 1, 0);
    g->addWidget(at("Cost"), 1, 1);
    if (cat == invMalt) {
        g->addWidget(lab("Extract"), 1, 2, 1, 2, Qt::AlignRight);
        g->addWidget(at("Extract"), 1, 5);
        g->addWidget(lab("Color"), 1, 6);
        g->addWidget(at("Color"), 1, 7);
        chkMash = new QCheckBox(QStringLiteral("Mash:"), panel);
        chkMash->setLayoutDirection(Qt::RightToLeft);
        g->addWidget(chkMash, 1, 8);
        connect(chkMash, &QCheckBox::clicked, this, [this] { chkMash_Click(); });
    } else if (cat == invHops) {
        g->addWidget(lab("Alpha"), 1, 2, 1, 3, Qt::AlignRight);
        g->addWidget(at("Alpha"), 1, 5);
    } else if (cat == invYeast) {
        g->addWidget(lab("Atten"), 1, 2, 1, 3, Qt::AlignRight);
        g->addWidget(at("Atten"), 1, 5);
        lblYeastType = new QLabel(QStringLiteral("Type:"), panel);
        cboYeastType = new QComboBox(panel);
        cboYeastType->addItems(yeastTypeNames());
        g->addWidget(lblYeastType, 1, 6);
        g->addWidget(cboYeastType, 1, 7, 1, 2);
        connect(cboYeastType, &QComboBox::activated, this, [this] { cboYeastType_Click(); });
    }
    // Row 3: vintage and comment.
    g->addWidget(lab("Vintage"), 2, 0);
    g->addWidget(at("Vintage"), 2, 1);
    g->addWidget(comments, 2, 2, 1, 2);
    g->addWidget(at("Comments"), 2, 4, 1, 5);
    // Row 4: reorder settings.
    g->addWidget(lab("ReorderThresh"), 3, 2, 1, 3, Qt::AlignRight);
    g->addWidget(at("ReorderThresh"), 3, 5);
    g->addWidget(lab("ReorderQty"), 3, 6);
    g->addWidget(at("ReorderQty"), 3, 7);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(3, 1);
    g->setColumnStretch(8, 1);
    v->addWidget(panel);
    tbsOptions->addTab(page, invCategoryNameList()[cat]);
}

void frmInventory::loadUnitLists()
{
    for (int cat = 0; cat < kInvCategoryCount; ++cat) cboUnits[cat]->addItems(invUnitList(cat));
}

// ---------------------------------------------------------------------------
// Opening from other windows

void frmInventory::showWindow()
{
    show();
    raise();
    activateWindow();
}

void frmInventory::showForAdding()
{
    lblClick->setVisible(true);
    setAddToRecipe(true);
    showWindow();
}

void frmInventory::showFromRecipeList()
{
    lblClick->setVisible(false);
    showWindow();
}

void frmInventory::switchOffAddToRecipe()
{
    lblClick->setVisible(false);
    setAddToRecipe(false);
}

void frmInventory::setAddToRecipe(bool enabled)
{
    mnuEditAddRecipe->setEnabled(enabled);
    toolButtons.value(QStringLiteral("Add To Recipe"))->setEnabled(enabled);
}

bool frmInventory::addToRecipeEnabled() const { return mnuEditAddRecipe->isEnabled(); }

// ---------------------------------------------------------------------------
// Lists and tabs

int frmInventory::selectedRow(int category) const
{
    const QModelIndexList rows = lvInventory[category]->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void frmInventory::selectRow(int category, int row)
{
    QTreeView* list = lvInventory[category];
    const QModelIndex idx = models_[category]->index(row, 0);
    list->selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    list->scrollTo(idx);
}

void frmInventory::lvInventory_Click(int index)
{
    // Before another row becomes the panel's item.
    finishFieldEdit();
    if (inventory().count(index) == 0) return;
    const int row = selectedRow(index);
    if (row < 0) return;
    currentCat_ = index;
    currentRow_ = row;
    showItemDetails();
    enableItemFields(true, 1);
}

void frmInventory::lvInventory_ColumnClick(int index, int column)
{
    sortColumn_[index] = column;
    std::vector<int> moved;
    {
        // The panel's item moves with its row (below).
        const QScopedValueRollback<bool> own(changingInventory_, true);
        moved = inventory().sort(index, column, sortAscending_[index]);
    }
    if (currentCat_ == index && currentRow_ >= 0 && currentRow_ < static_cast<int>(moved.size())) {
        currentRow_ = moved[static_cast<size_t>(currentRow_)];
        if (itemLoaded_) selectRow(index, currentRow_);
    }
}

void frmInventory::lvInventory_DblClick(int) { mnuEditAddRecipe_Click(); }

void frmInventory::mnuToolsSortBy_Click(int index)
{
    const int cat = currentCategory();
    sortAscending_[cat] = index == 0;
    lvInventory_ColumnClick(cat, sortColumn_[cat]);
}

void frmInventory::selectTab(int category)
{
    if (isInvCategory(category)) tbsOptions->setCurrentIndex(category);
}

void frmInventory::saveCurrentCategory()
{
    finishFieldEdit();
    if (dataChanged) {
        unsaved_.insert(currentCategory());
        dataChanged = false;
    }
    // A category that could not be written stays marked, so the next leave or
    // close tries again; the writer has told the user.
    for (int cat : std::set<int>(unsaved_))
        if (saveInventory(cat) == 0) unsaved_.erase(cat);
}

bool frmInventory::hasUnsavedWork() const
{
    // After a restore the files are newer than the lists, and nothing is written over them.
    if (dataRestored || inventoryRestorePending) return false;
    return dataChanged || !unsaved_.empty();
}

MsgAnswer frmInventory::askToSaveWork()
{
    // Enter writes them: a single key never throws the brewer's work away.
    return platform::prompt().message(QStringLiteral("Inventory has Changed, Save Changes?"), MsgButtons::YesNoCancel,
                                      MsgIcon::Information, QStringLiteral("Save Inventory"), MsgDefault::First,
                                      messageHelp(paths::helpFilePath(), hcInventory));
}

bool frmInventory::settleUnsavedWork(MsgAnswer answer)
{
    if (answer == MsgAnswer::Yes) {
        saveCurrentCategory();
        // A write that failed was told and keeps its changes.
        return unsaved_.empty();
    }
    // The panel lets go of its item first: its box's value would go into the row read anew.
    itemLoaded_ = false;
    currentRow_ = -1;
    enableItemFields(false, 0);
    unsaved_.clear();
    reloadInventory();
    return true;
}

void frmInventory::tbsOptions_Click()
{
    fitColumns(tbsOptions->currentIndex());
    saveCurrentCategory();
    currentInvCategory_ = tbsOptions->currentIndex() + 1;
    currentInvCategory = currentInvCategory_;
    enableItemFields(false, 0);
}

// ---------------------------------------------------------------------------
// Edit menu

void frmInventory::mnuEditAddNew_Click()
{
    enableItemFields(true, 0);
    addNewItem();
}

void frmInventory::mnuEditDelete_Click()
{
    if (!itemLoaded_) return;
    const QString text = QStringLiteral("Do you want to Delete \"") + inventory().subItem(currentCat_, currentRow_, 0) +
                         QStringLiteral("\" from Inventory?");
    if (platform::prompt().message(text, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Delete Inventory Item"), MsgDefault::Second) !=
        MsgAnswer::Yes)
        return;
    itemLoaded_ = false;
    {
        const QScopedValueRollback<bool> own(changingInventory_, true);
        inventory().remove(currentCat_, currentRow_);
    }
    currentRow_ = -1;
    enableItemFields(false, 0);
    dataChanged = true;
}

void frmInventory::mnuEditAddRecipe_Click()
{
    if (!mnuEditAddRecipe->isEnabled()) return;
    const int cat = currentCategory();
    if (inventory().count(cat) == 0) return;
    // The item as the list holds it: what a box read is in it already.
    QStringList fields;
    for (const InvField& f : invPanelFields(cat))
        fields << (itemLoaded_ && cat == currentCat_ ? trimBlanks(inventory().text(cat, currentRow_, f.key)) : QString());
    // While the malt formulator is open its malts come from here.
    if (frmAdvMaltFormulator* formulator = frmAdvMaltFormulator::loaded()) {
        if (cat != invMalt) {
            platform::prompt().message(QStringLiteral("Only Malt can be Added to the Formulator"), MsgButtons::OK,
                                       MsgIcon::Information, QStringLiteral("Invalid Request"));
            return;
        }
        // With no item in the panel there is no unit to take.
        if (!itemLoaded_) return;
        const FormulatorAddition a = invFormulatorAddition(fields, invItemUnitIndex(currentCat_, currentRow_),
                                                           formulator->computeTotalPct(), chkMash->isChecked());
        formulator->addMalt(a.name, a.quantity, a.units, a.cost, a.targetPct, a.color, a.extract, a.mash);
        formulator->lvMalts_Click();
        return;
    }
    if (cat == invSupplies) {
        platform::prompt().message(QStringLiteral("Supplies Cannot be Added to a Recipe"), MsgButtons::OK,
                                   MsgIcon::Information, QStringLiteral("Invalid Request"));
        return;
    }
    // With no item in the panel there is no unit to take.
    if (!itemLoaded_) return;
    // The item's numbers as the list holds them (what is typed in the panel is
    // in the list already), not the texts the boxes round them to.
    const RecipeAddition a = invRecipeAddition(currentCat_, currentRow_, cat == invMalt && chkMash->isChecked());
    currentRecipe().addIngredients({{a.kind, a.name, a.quantity, a.units, a.unitCost, a.value1, a.value2, a.mash}});
}

// ---------------------------------------------------------------------------
// File menu

void frmInventory::mnuFilePrint_Click(int index)
{
    frmPreview* preview = frmPreview::instance();
    if (index == 0) {
        preview->show();
        preview->raise();
        preview->activateWindow();
    }
    preview->printReport(reportInventory, static_cast<int16_t>(index));
}

void frmInventory::mnuFilePrintOptions_Click()
{
    dlgInvReport dlg(nullptr);
    dlg.exec();
}

void frmInventory::mnuFilePageSetup_Click() { runPageSetup(this); }

void frmInventory::mnuFileClose_Click() { close(); }

void frmInventory::mnuFileBackup_Click()
{
    saveCurrentCategory(); // the files copied hold what the lists hold
    backupInventory([this](const FolderRequest& r) { return dlgSelectFolder::showModal(this, r); });
}

void frmInventory::mnuFileRestore_Click()
{
    // The chooser and the boxes run event loops in which the window may go.
    const QPointer<frmInventory> self(this);
    const bool restored = restoreInventory(
        [self](const FolderRequest& r) {
            const QString chosen = dlgSelectFolder::showModal(self, r);
            // Once a folder is chosen the panel lets go of its item (its box's
            // value goes to that item): the restore reads the lists anew, and
            // the item's row may then hold another item.
            if (self && !chosen.isEmpty()) self->enableItemFields(false, 0);
            return chosen;
        },
        [self] {
            // The inventory kept aside holds what the lists hold.
            if (!self) return true;
            self->saveCurrentCategory();
            return self->unsaved_.empty();
        });
    // The lists now hold what the files hold (or are held back until the next
    // start finishes the restore); a restore given up changed nothing, and a
    // category whose write failed is still written later.
    if (restored && self) {
        self->unsaved_.clear();
        dataChanged = false;
    }
}

namespace {
const QString kCsvFilter = QStringLiteral("CSV Files (*.csv)|*.csv|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");

void showOutcome(const ExchangeOutcome& o)
{
    if (!o.text.isEmpty()) platform::prompt().message(o.text, MsgButtons::OK, o.icon, o.title);
}
} // namespace

void frmInventory::mnuFileExport_Click()
{
    const int cat = tbsOptions->currentIndex();
    const QString name = invCategoryNameList()[cat];
    FileDialogRequest r;
    r.title = QStringLiteral("Export ") + name + QStringLiteral(" Inventory Items to CSV File");
    r.fileName = QStringLiteral("QV") + name + QStringLiteral(".csv");
    r.filter = kCsvFilter;
    r.defaultExt = QStringLiteral("csv");
    const QString path = platform::saveFileInRememberedFolder(kSection, r);
    if (path.isEmpty()) return;
    showOutcome(exportInventoryCsv(cat, path));
}

void frmInventory::mnuFileImport_Click(int index)
{
    const int cat = tbsOptions->currentIndex();
    const QString name = invCategoryNameList()[cat];
    // An empty category loses nothing: no warning.
    if (index == 0 && inventory().count(cat) > 0 &&
        platform::prompt().message(QStringLiteral("WARNING: This will DELETE all the existing ") + name +
                                       QStringLiteral(" Inventory Items!\r\n\r\n       Are you sure you want to proceed?"),
                                   MsgButtons::YesNo, MsgIcon::Critical,
                                   QStringLiteral("Replace Existing Inventory Items"), MsgDefault::Second) != MsgAnswer::Yes)
        return;
    FileDialogRequest r;
    r.title = QStringLiteral("Import ") + name + QStringLiteral(" Inventory Items from CSV File");
    r.fileName = QStringLiteral("QV") + name + QStringLiteral(".csv");
    r.filter = kCsvFilter;
    r.defaultExt = QStringLiteral("csv");
    const QString path = platform::openFileInRememberedFolder(kSection, r);
    if (path.isEmpty()) return;
    // The panel lets go of its item: the list it came from may be replaced.
    enableItemFields(false, 0);
    ExchangeOutcome o;
    {
        UiImportProgress progress(this, QStringLiteral("Importing ") + name + QStringLiteral(" Items from ") +
                                            QFileInfo(path).fileName());
        o = importInventoryCsv(cat, path, index == 0, &progress);
    }
    if (o.changed) dataChanged = true;
    showOutcome(o);
}

// ---------------------------------------------------------------------------
// Tools menu

void frmInventory::mnuToolsFind_Click() { frmFind::showFor(findInventory, this); }

void frmInventory::mnuToolsShoppingListDisplay_Click() { frmShoppingLst::instance()->showWindow(); }

void frmInventory::mnuToolsShoppingListAdd_Click()
{
    const int cat = currentCategory();
    dlgAddToShopLst dlg(nullptr);
    if (!itemLoaded_) {
        dlg.addToShoppingList(static_cast<int16_t>(cat), 1.0);
        dlg.txtItem->setText(invCategoryNameList()[cat] + QStringLiteral(" Item"));
    } else {
        // The item's own numbers, whole: the dialog's boxes only show them.
        dlg.addToShoppingList(static_cast<int16_t>(cat), inventory().number(currentCat_, currentRow_, QStringLiteral("ReorderQty")));
        dlg.txtItem->setText(inventory().subItem(currentCat_, currentRow_, 0));
        dlg.lblUnits->setText(inventory().text(currentCat_, currentRow_, QStringLiteral("Units")));
        dlg.showUnitCost(inventory().unitCost(currentCat_, currentRow_));
    }
    dlg.exec();
}

void frmInventory::menuToolsShoppingListScan_Click()
{
    QStringList notConverted;
    const int count = scanInventoryForOrders(&notConverted);
    // Loads the list's window hidden, as each filler of the list does (its
    // place among the windows asked about unsaved work at quitting).
    frmShoppingLst::instance()->calcTotalCost();
    QString text = countOf(count, u"Inventory Item", u"Inventory Items") + QStringLiteral(" Added to Shopping List");
    if (!notConverted.isEmpty()) text += QStringLiteral("\n\n") + notAddedText(notConverted);
    platform::prompt().message(text,
                               MsgButtons::OK, MsgIcon::None, QStringLiteral("Inventory Scan"), MsgDefault::First,
                               messageHelp(paths::helpFilePath(), hcReorderScan));
}

void frmInventory::tbToolBar_ButtonClick(const QString& key) { clickToolButton(toolButtons, key); }

// ---------------------------------------------------------------------------
// Edit panel

void frmInventory::enableItemFields(bool enable, int focusIndex)
{
    finishFieldEdit();
    const int cat = currentCategory();
    itemLoaded_ = false;
    std::vector<QLineEdit*>& boxes = *txtFields[cat];
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i]->setEnabled(enable);
        if (QLabel* l = lblFields[cat][i]) l->setEnabled(enable);
        if (!enable) boxes[i]->clear();
    }
    cmdComments[cat]->setEnabled(enable);
    cmdDelta[cat]->setEnabled(enable);
    if (!enable) {
        cboUnits[cat]->setCurrentIndex(-1);
        if (cat == invYeast) cboYeastType->setCurrentIndex(-1);
    }
    cboUnits[cat]->setEnabled(enable);
    if (cat == invMalt) chkMash->setEnabled(enable);
    if (cat == invYeast) {
        cboYeastType->setEnabled(enable);
        lblYeastType->setEnabled(enable);
    }
    if (enable && focusIndex >= 0 && focusIndex < static_cast<int>(boxes.size())) boxes[static_cast<size_t>(focusIndex)]->setFocus();
    if (!enable && cat == invMalt) chkMash->setChecked(false);
    mnuEditDelete->setEnabled(enable);
    toolButtons.value(QStringLiteral("Delete"))->setEnabled(enable);
    itemLoaded_ = enable;
}

void frmInventory::showItemDetails()
{
    const int cat = currentCategory();
    itemLoaded_ = false;
    if (cat != currentCat_) return;
    std::vector<QLineEdit*>& boxes = *txtFields[cat];
    // A stored text longer than its box takes ("$1,523.84" in a 7-character
    // cost box) is shown whole: a box cuts what it is given, so it would show
    // a wrong value, and an edit would start from it.
    const auto& fields = invPanelFields(cat);
    for (size_t i = 0; i < boxes.size(); ++i) {
        const QString text = i == 0 ? inventory().subItem(cat, currentRow_, 0)
                                    : trimBlanks(inventory().text(cat, currentRow_, fields[i].key));
        if (fields[i].key == QLatin1String("Comments"))
            boxes[i]->setMaxLength(std::max(fields[i].maxLength, static_cast<int>(text.size())));
        // A box that already shows its value keeps its cursor and selection.
        if (boxes[i]->text() != text) boxes[i]->setText(text);
    }
    const int u = cboUnits[cat]->findText(inventory().subItem(cat, currentRow_, 2));
    if (u >= 0) cboUnits[cat]->setCurrentIndex(u);
    if (cat == invYeast) {
        const int t = cboYeastType->findText(inventory().subItem(cat, currentRow_, 5));
        if (t >= 0) cboYeastType->setCurrentIndex(t);
    }
    if (cat == invMalt) chkMash->setChecked(inventory().subItem(cat, currentRow_, 6) == QLatin1String("Yes"));
    itemLoaded_ = true;
}

void frmInventory::itemChanged(int category, int row, int)
{
    // A name typed, a quantity deducted: the list shows it whole.
    fitChangedRows(category, row);
    if (changingInventory_ || !itemLoaded_ || category != currentCat_ || row != currentRow_ ||
        category != currentCategory())
        return;
    showItemDetails();
}

void frmInventory::itemInserted(int category, int row)
{
    fitChangedRows(category, row);
    if (changingInventory_ || category != currentCat_ || currentRow_ < 0) return;
    if (row <= currentRow_) ++currentRow_;
}

void frmInventory::itemRemoved(int category, int row)
{
    if (changingInventory_ || category != currentCat_ || currentRow_ < 0) return;
    if (row == currentRow_)
        loseItem();
    else if (row < currentRow_)
        --currentRow_;
}

void frmInventory::listReset(int category)
{
    fitChangedRows(category, -1);
    // The list was read anew or replaced: its rows may hold other items.
    if (changingInventory_ || category != currentCat_) return;
    loseItem();
}

void frmInventory::loseItem()
{
    const bool shown = itemLoaded_ && currentCat_ == currentCategory();
    // Nothing more goes into the row, not even the value of the box left.
    itemLoaded_ = false;
    currentRow_ = -1;
    if (shown) enableItemFields(false, 0);
}

void frmInventory::addNewItem()
{
    const int cat = currentCategory();
    itemLoaded_ = true;
    currentCat_ = cat;
    {
        const QScopedValueRollback<bool> own(changingInventory_, true);
        currentRow_ = inventory().append(cat, QStringLiteral("new"));
    }
    selectRow(cat, currentRow_);
    const InvNewItem n = invNewItemDefaults(cat);
    std::vector<QLineEdit*>& boxes = *txtFields[cat];
    // Each box is emptied first, so its value reaches the new row through
    // Change even when the box already showed the same text (the item before
    // kept its defaults): a box whose text does not change writes nothing.
    for (size_t i = 0; i < boxes.size(); ++i) {
        boxes[i]->clear();
        const InvField& f = invPanelFields(cat)[i];
        if (f.key == QLatin1String("Comments")) boxes[i]->setMaxLength(f.maxLength);
        boxes[i]->setText(n.fields.value(static_cast<int>(i)));
    }
    cboUnits[cat]->setCurrentIndex(n.unitIndex);
    cboUnits_Click(cat);
    if (cat == invMalt) {
        chkMash->setChecked(n.mash);
        chkMash_Click();
    }
    if (cat == invYeast) {
        cboYeastType->setCurrentIndex(0);
        cboYeastType_Click();
    }
    // The view lays the new row out itself before it scrolls to it.
    lvInventory[cat]->scrollTo(models_[cat]->index(currentRow_, 0));
}

void frmInventory::txtItem_Change(int cat, int index)
{
    if (!itemLoaded_ || cat != currentCategory() || cat != currentCat_) return;
    const InvField& field = invPanelFields(cat)[static_cast<size_t>(index)];
    const QString text = (*txtFields[cat])[static_cast<size_t>(index)]->text();
    const QScopedValueRollback<bool> own(changingInventory_, true);
    if (index == 0) {
        inventory().setSubItem(cat, currentRow_, 0, text);
    } else {
        const int sub = invColumnPosition(cat, field.key) - 1;
        inventory().setSubItem(cat, currentRow_, sub, invCellTextFromField(cat, index, text));
    }
    dataChanged = true;
}

void frmInventory::txtItem_NumberChange(int cat, int index, BoxValue value)
{
    if (!itemLoaded_ || cat != currentCategory() || cat != currentCat_) return;
    // The list holds the number the box passed, shown as the box shows it;
    // while its text cannot be read, the number from before the typing.
    QLineEdit* box = (*txtFields[cat])[static_cast<size_t>(index)];
    const InvField& field = invPanelFields(cat)[static_cast<size_t>(index)];
    const int sub = invColumnPosition(cat, field.key) - 1;
    const QString shown = invCellTextFromField(cat, index, passedText(box, value));
    const QScopedValueRollback<bool> own(changingInventory_, true);
    if (value)
        inventory().setNumber(cat, currentRow_, field.key, *value, shown);
    else
        inventory().setSubItem(cat, currentRow_, sub, QString());
    dataChanged = true;
}

void frmInventory::txtItem_GotFocus(int cat, int index)
{
    QLineEdit* box = (*txtFields[cat])[static_cast<size_t>(index)];
    box->setSelection(0, 100);
}

void frmInventory::txtItem_LostFocus(int cat, int index)
{
    std::vector<QLineEdit*>& boxes = *txtFields[cat];
    rewriteField(cat, index);
    if (index == static_cast<int>(boxes.size()) - 1 && boxes[0]->isEnabled()) boxes[0]->setFocus();
}

void frmInventory::rewriteField(int cat, int index)
{
    QLineEdit* box = (*txtFields[cat])[static_cast<size_t>(index)];
    const QString rewritten = invFieldTextOnLeaving(cat, index, box->text());
    if (rewritten != box->text()) box->setText(rewritten);
}

void frmInventory::finishFieldEdit()
{
    if (!itemLoaded_ || currentCat_ != currentCategory()) return;
    const std::vector<QLineEdit*>& boxes = *txtFields[currentCat_];
    // The window's focus widget, also while another window is active.
    const auto it = std::find(boxes.begin(), boxes.end(), focusWidget());
    if (it != boxes.end()) rewriteField(currentCat_, static_cast<int>(it - boxes.begin()));
}

void frmInventory::cboUnits_Click(int cat)
{
    if (!itemLoaded_ || cat != currentCat_) return;
    dataChanged = true;
    const QScopedValueRollback<bool> own(changingInventory_, true);
    inventory().setSubItem(cat, currentRow_, 2, cboUnits[cat]->currentText());
}

void frmInventory::chkMash_Click()
{
    if (!itemLoaded_ || currentCat_ != invMalt) return;
    const QScopedValueRollback<bool> own(changingInventory_, true);
    inventory().setSubItem(invMalt, currentRow_, 6, chkMash->isChecked() ? QStringLiteral("Yes") : QStringLiteral("No"));
    dataChanged = true;
}

void frmInventory::cboYeastType_Click()
{
    if (!itemLoaded_ || currentCat_ != invYeast) return;
    dataChanged = true;
    const QScopedValueRollback<bool> own(changingInventory_, true);
    inventory().setSubItem(invYeast, currentRow_, 5, cboYeastType->currentText());
}

void frmInventory::cmdComments_Click(int index)
{
    const int field = invPanelFieldIndex(index, QStringLiteral("Comments"));
    QLineEdit* box = (*txtFields[index])[static_cast<size_t>(field)];
    itemComment = box->text();
    frmInventoryCmts::editComment(this, itemComment);
    box->setText(itemComment);
}

void frmInventory::cmdDelta_Click(int cat)
{
    // The change is made to the item's number (what the box read is in it
    // already), and the box shows the result.
    if (!itemLoaded_ || cat != currentCat_ || currentRow_ < 0) return;
    const double delta = dlgInvChange::ask(nullptr);
    if (!itemLoaded_ || cat != currentCat_ || currentRow_ < 0) return;
    QLineEdit* qty = (*txtFields[cat])[1];
    const QString before = inventory().text(cat, currentRow_, QStringLiteral("Qty"));
    const double now = inventory().number(cat, currentRow_, QStringLiteral("Qty"));
    {
        const QScopedValueRollback<bool> own(changingInventory_, true);
        const double after = invQtyAfterDelta(now, delta);
        const int sub = invColumnPosition(cat, QStringLiteral("Qty")) - 1;
        inventory().setNumber(cat, currentRow_, QStringLiteral("Qty"), after, invNumberText(cat, sub, after));
    }
    if (inventory().number(cat, currentRow_, QStringLiteral("Qty")) != now ||
        inventory().text(cat, currentRow_, QStringLiteral("Qty")) != before)
        dataChanged = true;
    const QSignalBlocker quiet(qty);
    qty->setText(trimBlanks(inventory().text(cat, currentRow_, QStringLiteral("Qty"))));
}

bool frmInventory::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box) {
        for (int cat = 0; cat < kInvCategoryCount; ++cat) {
            const auto& boxes = *txtFields[cat];
            const auto it = std::find(boxes.begin(), boxes.end(), box);
            if (it == boxes.end()) continue;
            const int index = static_cast<int>(it - boxes.begin());
            if (event->type() == QEvent::FocusIn && focusMovedWithinWindow(static_cast<QFocusEvent*>(event))) {
                // After the line edit's own focus handling, which places the cursor.
                QMetaObject::invokeMethod(this, [this, cat, index] { txtItem_GotFocus(cat, index); }, Qt::QueuedConnection);
            } else if (event->type() == QEvent::FocusOut && focusMovedWithinWindow(static_cast<QFocusEvent*>(event))) {
                txtItem_LostFocus(cat, index);
            }
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Find

int frmInventory::findItemCount(int list) const { return inventory().count(list); }

QString frmInventory::findItemText(int list, int item) const { return inventory().subItem(list, item - 1, 0); }

void frmInventory::findShowList(int list) { selectTab(list); }

void frmInventory::findSelectItem(int list, int item) { selectRow(list, item - 1); }

void frmInventory::findItemClick(int list) { lvInventory_Click(list); }

// ---------------------------------------------------------------------------

void frmInventory::closeEvent(QCloseEvent* e)
{
    // Saved as it closes: the kit's gate has read the box being typed in.
    saveCurrentCategory();
    auto& store = platform::settings();
    // A tab never shown keeps the width its fitted list would have had.
    for (int i = 0; i < kInvCategoryCount; ++i) fitColumns(i);
    for (int i = 0; i < kInvCategoryCount; ++i)
        store.save(kSection, invCategoryNameList()[i] + QStringLiteral("ColWidth"),
                   QString::number(pixelsToTwips(lvInventory[i]->header()->sectionSize(0), this)));
    life_.finishClose(e);
}

} // namespace qv
