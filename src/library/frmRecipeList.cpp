#include "inventory/frmInventory.h"
#include "kit/UiLayout.h"
#include "kit/UiShowWindow.h"
#include "kit/UiToolBar.h"
#include "kit/UiMenuKeys.h"
#include "library/frmRecipeList.h"
#include "services/QtDrawTarget.h"
#include "common/SettingsKeys.h"
#include "styles/frmBeerStyles.h"
#include "styles/frmStyleMatch.h"
#include "services/Global.h"
#include "services/ShowHelp.h"
#include "kit/UiArtwork.h"
#include "kit/UiItemModels.h"
#include "services/frmFind.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "common/DialogFolders.h"
#include "library/frmGenHTML.h"
#include "services/Printing.h"
#include "services/frmPreview.h"
#include "kit/UiRecipeListIcons.h"
#include "platform/Platform.h"
#include "preferences/Preferences.h"
#include "preferences/PropertiesBoxes.h"
#include "preferences/frmProperties.h"
#include "recipe/Recipes.h"
#include "recipe/frmRecipe.h"

#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString& kSection = settingsKeys::recipeList::section;
// The smallest window, in twips.
constexpr int kMinWidthTwips = 3740;
constexpr int kMinHeightTwips = 4305;

// The file dialogs of Export and Import: recipe files first, then all files.
const QString kExportFilter = QStringLiteral("Recipe Files (*.qvr)|*.qvr;*.rec|All Files (*.*)|*.*");
const QString kImportFilter = QStringLiteral("QV Recipe Files (*.qvr)|*.qvr;*.rec|All Files (*.*)|*.*");

} // namespace

frmRecipeList* frmRecipeList::instance() { return formInstance<frmRecipeList>(); }

void frmRecipeList::registerReport()
{
    qv::registerReport(
        reportRecipeList, [](DrawTarget& target, double& scale) { recipeLibrary().printRecipeList(target, scale); },
        [](const QString& fileName) { return reportFileOutcome(recipeLibrary().printRecipeListToFile(fileName)); });
}

frmRecipeList::frmRecipeList()
    : QMainWindow(nullptr), life_(this, QStringLiteral("frmRecipeList"), kSection, PlacementKeys::SizesNoState, true),
      library_(&recipeLibrary())
{
    setWindowTitle(QStringLiteral("Quintavelo Recipe List"));
    for (const char* key : {kImageClosedBook, kImageOpenBook, kImageLeaf})
        imlNodes.insert(QString::fromLatin1(key), art::nodeIcon(QString::fromLatin1(key)));
    buildMenus();
    buildToolBar();
    buildControls();
    connectLibrary();
    Form_Load();
    // F1 opens the window's help page.
    addHelpKey(this, hcRecipeList);
    // The standard keys of the commands, shown in the menus.
    giveStandardKey(mnuFileFind, QKeySequence::Find);
    giveStandardKey(mnuFilePrint[1], QKeySequence::Print);
    giveStandardKey(mnuFileExit, QKeySequence::Close);
    plainTextLabels(this);
}

frmRecipeList::~frmRecipeList()
{
    // The tree is read again, with the stored sort mode, for the next window.
    if (library_) library_->unload();
}

// ---------------------------------------------------------------------------
// Building the window

void frmRecipeList::buildMenus()
{
    auto add = [this](QMenu* menu, const QString& text, void (frmRecipeList::*handler)()) {
        return addMenuCommand(menu, text, this, handler);
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFileNew = add(file, QStringLiteral("&New Recipe"), &frmRecipeList::mnuFileNew_Click);
    mnuFileImport = add(file, QStringLiteral("&Import Recipe..."), &frmRecipeList::mnuFileImport_Click);
    mnuFileExport = add(file, QStringLiteral("&Export Recipe..."), &frmRecipeList::mnuFileExport_Click);
    file->addSeparator();
    mnuFileFind = add(file, QStringLiteral("&Find"), &frmRecipeList::mnuFileFind_Click);
    mnuFileDelete = add(file, QStringLiteral("&Delete"), &frmRecipeList::mnuFileDelete_Click);
    file->addSeparator();
    mnuFilePageSetup = add(file, QStringLiteral("Page Set&up"), &frmRecipeList::mnuFilePageSetup_Click);
    mnuFilePrint[0] = file->addAction(QStringLiteral("Print Pre&view..."));
    mnuFilePrint[1] = file->addAction(QStringLiteral("&Print"));
    for (int i = 0; i < 2; ++i) connect(mnuFilePrint[i], &QAction::triggered, this, [this, i] { mnuFilePrint_Click(i); });
    file->addSeparator();
    mnuFileGenHTML = add(file, QStringLiteral("&Save as Web Page..."), &frmRecipeList::mnuFileGenHTML_Click);
    file->addSeparator();
    mnuFileProperties = add(file, QStringLiteral("P&roperties"), &frmRecipeList::mnuFileProperties_Click);
    file->addSeparator();
    mnuFileExit = add(file, QStringLiteral("&Close"), &frmRecipeList::mnuFileExit_Click);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    mnuInventory = add(view, QStringLiteral("&Inventory"), &frmRecipeList::mnuInventory_Click);
    mnuBeerStyles = add(view, QStringLiteral("&Beer Styles"), &frmRecipeList::mnuBeerStyles_Click);

    QMenu* sort = menuBar()->addMenu(QStringLiteral("&Sort"));
    for (int i = 0; i < kRecipeSortModes; ++i) {
        mnuSortBy[i] = sort->addAction(sortModeCaption(i));
        mnuSortBy[i]->setCheckable(true);
        connect(mnuSortBy[i], &QAction::triggered, this, [this, i] {
            // The check follows the mode the tree is built for, not the click.
            mnuSortBy[i]->setChecked(library_->sortMode() == i);
            mnuSortBy_Click(i);
        });
    }
    sort->addSeparator();
    mnuSortLogCount = sort->addAction(QStringLiteral("Show &Batch Log Count"));
    mnuSortLogCount->setCheckable(true);
    // The check follows the library's setting, not the click.
    connect(mnuSortLogCount, &QAction::triggered, this, [this] { mnuSortLogCount_Click(); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelpContents = add(help, QStringLiteral("&Contents"), &frmRecipeList::mnuHelpContents_Click);
    mnuHelpIndex = add(help, QStringLiteral("&Index..."), &frmRecipeList::mnuHelpIndex_Click);
    mnuHelpSearch = add(help, QStringLiteral("&Search For Help On..."), &frmRecipeList::mnuHelpSearch_Click);
}

void frmRecipeList::buildToolBar()
{
    tbToolBar = addWindowToolBar(this, QStringLiteral("Tool Bar"), 16);
    // In button order.
    const struct {
        const char* key;
        const char* tip;
        std::function<void()> handler;
    } tools[] = {
        {"New", "New Recipe", [this] { mnuFileNew_Click(); }},
        {"Open", "Import Recipe", [this] { mnuFileImport_Click(); }},
        {"Export", "Export Recipe", [this] { mnuFileExport_Click(); }},
        {"Print", "Print Recipe List", [this] { mnuFilePrint_Click(1); }},
        {"Preview", "Preview Recipe List", [this] { mnuFilePrint_Click(0); }},
        {"genHTML", "Save Recipe as Web Page", [this] { mnuFileGenHTML_Click(); }},
        {"Delete", "Delete Recipe", [this] { mnuFileDelete_Click(); }},
        {"Find", "Find", [this] { mnuFileFind_Click(); }},
        {"Sortasc", "Sort A..Z", [this] { mnuSortBy_Click(sortByName); }},
        {"Sortdes", "Sort Z..A", [this] { mnuSortBy_Click(sortByStyle); }},
        {"Help", "Help", [this] { mnuHelpContents_Click(); }},
    };
    for (const auto& t : tools) {
        const QString key = QString::fromLatin1(t.key);
        addToolButton(tbToolBar, key, recipeListIcon(key), QString::fromLatin1(t.tip), toolButtons, t.handler);
    }
}

void frmRecipeList::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(4, 4, 4, 4);
    v->setSpacing(3);

    picTitles = new QWidget(central);
    auto* h = new QHBoxLayout(picTitles);
    h->setContentsMargins(0, 0, 0, 0);
    lblTitle = new QLabel(picTitles);
    lblTitle->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    h->addWidget(lblTitle, 1);
    v->addWidget(picTitles);

    tvRecipes = new QTreeView(central);
    tvRecipes->setHeaderHidden(true);
    tvRecipes->setRootIsDecorated(true);
    tvRecipes->setUniformRowHeights(true);
    tvRecipes->setSelectionMode(QAbstractItemView::SingleSelection);
    tvRecipes->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->addWidget(tvRecipes, 1);
}

void frmRecipeList::connectLibrary()
{
    // The view shows the library's tree itself: a rebuild, an added, removed
    // or moved node reaches it through the adapter, which fills only what it shows.
    model_ = showTree(tvRecipes, library_->treeModel(), [this](const QString& image) { return imlNodes.value(image); });
    connect(library_, &RecipeLibrary::treeRebuilt, this, [this] {
        countShown_ = library_->recipeCount() > 0; // an empty library keeps the title without a count
        showSortMode();
    });
    connect(library_, &RecipeLibrary::recipeAdded, this, [this] {
        countShown_ = true;
        showCount();
    });
    connect(library_, &RecipeLibrary::recipeRemoved, this, [this] {
        countShown_ = true;
        showCount();
        tvRecipes_Click();
    });
    connect(library_, &RecipeLibrary::recipeToSelect, this,
            [this](const QString& key) { selectNode(findNode(key)); });
    // A recipe saved under another style (or type, date, mash type) is shown
    // in its new group, not left out of sight in a closed one.
    connect(library_, &RecipeLibrary::recipeRegrouped, this, [this](const QString& key) {
        const QModelIndex node = findNode(key);
        if (!node.isValid()) return;
        tvRecipes->setExpanded(node.parent(), true);
        tvRecipes->scrollTo(node);
    });
    connect(tvRecipes, &QTreeView::clicked, this, [this] { tvRecipes_Click(); });
    // The commands follow the node shown selected, however it came to be so:
    // a click, a key, the program (an imported recipe), or a change of the
    // tree that moved or cleared the selection, once the change is made.
    connect(tvRecipes->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!model_->isChanging()) tvRecipes_Click();
    });
    const auto follow = [this] { tvRecipes_Click(); };
    connect(model_, &QAbstractItemModel::rowsInserted, this, follow);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, follow);
    connect(model_, &QAbstractItemModel::rowsMoved, this, follow);
    connect(model_, &QAbstractItemModel::modelReset, this, follow);
    connect(tvRecipes, &QTreeView::doubleClicked, this, [this] { tvRecipes_DblClick(); });
    connect(tvRecipes, &QTreeView::collapsed, this, [this](const QModelIndex& n) { tvRecipes_Collapse(n); });
    connect(tvRecipes, &QTreeView::expanded, this, [this](const QModelIndex& n) { tvRecipes_Expand(n); });
}

QString frmRecipeList::nodeKey(const QModelIndex& node) { return TreeModelAdapter::keyOf(node); }
QString frmRecipeList::nodeImage(const QModelIndex& node) { return node.data(imageRole).toString(); }
QString frmRecipeList::nodeTag(const QModelIndex& node) { return node.data(tagRole).toString(); }

QModelIndex frmRecipeList::findNode(const QString& key) const { return model_->indexOfKey(key); }

// ---------------------------------------------------------------------------
// Window life

void frmRecipeList::Form_Load()
{
    setMinimumSize(twipsToPixels(kMinWidthTwips, this), twipsToPixels(kMinHeightTwips, this));
    resize(twipsToPixels(4000, this), twipsToPixels(6500, this));
    // Always opens in the normal state, whatever state it was closed in.
    life_.restorePlacement(QRect(1000, 2000, 4000, 6500));
    // A first opening is wide enough for the whole tool bar.
    placeUsefullyWhenNew(this, kSection, QSize(tbToolBar->sizeHint().width() + 8, height()), false);

    // The library reads its tree in the stored sort mode, unless it holds it already.
    library_->load();
    countShown_ = library_->recipeCount() > 0;
    showSortMode();
    tvRecipes_Click();
}

void frmRecipeList::showSortMode()
{
    const int mode = library_->sortMode();
    for (int i = 0; i < kRecipeSortModes; ++i) mnuSortBy[static_cast<size_t>(i)]->setChecked(i == mode);
    mnuSortLogCount->setChecked(library_->showsLogCount());
    showCount();
}

void frmRecipeList::showCount()
{
    QString title = QStringLiteral(" Sorted ") + sortModeName(library_->sortMode()) + QStringLiteral(": ");
    if (countShown_) title += QString::number(library_->recipeCount());
    lblTitle->setText(title);
}

void frmRecipeList::closeEvent(QCloseEvent* event)
{
    auto& st = platform::settings();
    st.save(kSection, settingsKeys::recipeList::sortBy, QString::number(library_->sortMode()));
    st.save(kSection, settingsKeys::recipeList::showLogCount,
            library_->showsLogCount() ? QStringLiteral("True") : QStringLiteral("False"));
    life_.finishClose(event);
}

// ---------------------------------------------------------------------------
// The tree

void frmRecipeList::mnuSortBy_Click(int index)
{
    library_->sortBy(index);
    tvRecipes_Click();
}

void frmRecipeList::mnuSortLogCount_Click()
{
    library_->setShowLogCount(!library_->showsLogCount());
    tvRecipes_Click();
}

void frmRecipeList::selectNode(const QModelIndex& node)
{
    if (!node.isValid()) return;
    tvRecipes->setCurrentIndex(node);
    tvRecipes->scrollTo(node);
}

void frmRecipeList::tvRecipes_Click()
{
    const bool recipe = nodeImage(tvRecipes->currentIndex()) == QLatin1String(kImageLeaf);
    for (QAction* a : {mnuFileDelete, mnuFileExport, mnuFileGenHTML}) a->setEnabled(recipe);
    for (const char* key : {"Delete", "Export", "genHTML"})
        if (QAction* b = toolButtons.value(QString::fromLatin1(key))) b->setEnabled(recipe);
}

void frmRecipeList::tvRecipes_Collapse(const QModelIndex& node)
{
    library_->setGroupOpen(nodeKey(node), false);
}

void frmRecipeList::tvRecipes_Expand(const QModelIndex& node)
{
    library_->setGroupOpen(nodeKey(node), true);
}

// ---------------------------------------------------------------------------
// Commands

bool frmRecipeList::saveChangesFirst()
{
    // The work on the open recipe is settled as the recipe window's close and
    // the program's end settle it: the tools on it (the malt formulator) with
    // their own questions first, then the recipe's; the tools close. A save
    // that failed keeps the changes, so the recipe stays. No lets the
    // recipe's changes go with it: one that cannot be read in its place
    // leaves the open recipe as it was, its changes still counted. (After a
    // restore the recipe window asks nothing: the recipe in memory is older
    // than the files.)
    return settleWorkOn(&currentRecipe(), AtNo::LeaveToReplacement);
}

void frmRecipeList::mnuFileNew_Click() { startNewRecipe(); }

bool frmRecipeList::startNewRecipe()
{
    if (!saveChangesFirst() || !openNewRecipe(QString())) return false;
    showActivated(frmRecipe::instance());
    return true;
}

bool frmRecipeList::openNewRecipe(const QString& title)
{
    int err = 0;
    const int slot = library_->findNextRecipeSlot(&err);
    if (slot <= 0) {
        platform::prompt().message(QStringLiteral("A New Recipe cannot be started: ") + errorDescription(err),
                                   MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Quintavelo Recipes"));
        return false;
    }
    RecipeData recipe;
    RecipeStore::initNewRecipe(recipe);
    recipe.recipe.recipeId = static_cast<int16_t>(slot);
    if (!title.isEmpty()) recipe.recipe.recipeName = fixedField(title, 60);

    frmRecipe::instance(); // the window shows the recipe from its start
    RecipeDocument& doc = currentRecipe();
    doc.initRecipeForm(QString());
    doc.populateRecipeForm(recipe);
    doc.setNewRecipe(true);
    enableSetRecipeToThisStyle();
    return true;
}

void frmRecipeList::tvRecipes_DblClick()
{
    const QModelIndex node = tvRecipes->currentIndex();
    if (!node.isValid() || nodeImage(node) != QLatin1String(kImageLeaf)) return;
    if (!saveChangesFirst()) return;

    const QString key = nodeKey(node);
    // Read first: a recipe that cannot be read leaves the open one as it was.
    RecipeData loaded;
    if (library_->loadRecipe(slotOfNodeKey(key), loaded) == LoadOutcome::NotLoaded) return;

    frmRecipe* recipe = frmRecipe::instance();
    // Every style is listed again, so the recipe's own style is found.
    clearStyleFilter();
    if (frmStyleMatch* match = findForm<frmStyleMatch>()) match->close();

    library_->setOpenRecipeKey(key);
    RecipeDocument& doc = currentRecipe();
    doc.initRecipeForm(QString());
    doc.populateRecipeForm(loaded);
    doc.setNewRecipe(false);

    enableSetRecipeToThisStyle();
    recipe->showOpened(defaultSettings.ActivateTessarolind == 1);
}

void frmRecipeList::mnuFileDelete_Click()
{
    const QModelIndex node = tvRecipes->currentIndex();
    if (!node.isValid() || nodeImage(node) != QLatin1String(kImageLeaf)) return;
    const QString key = nodeKey(node);
    // The recipe's batch logs go with it: the question says so.
    const int logs = library_->batchLogCount(key);
    QString name = library_->tree().nodeText(key, 0);
    if (logs > 0 && name.endsWith(batchLogSuffix(logs))) name.chop(batchLogSuffix(logs).size());
    QString text = QStringLiteral("Do you want to Delete the \"") + name + QStringLiteral("\" Recipe?");
    if (logs > 0)
        text += QStringLiteral("\n\nIts ") + countOf(logs, u"Batch Log", u"Batch Logs") +
                (logs == 1 ? QStringLiteral(" is") : QStringLiteral(" are")) + QStringLiteral(" deleted with it.");
    if (platform::prompt().message(text, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Recipe Delete"), MsgDefault::Second) !=
        MsgAnswer::Yes)
        return;
    // The node goes when the library says the recipe went.
    library_->deleteListedRecipe(key);
}

void frmRecipeList::mnuFileImport_Click()
{
    auto& st = platform::settings();
    FileDialogRequest request;
    request.title = QStringLiteral("Import Recipe");
    request.filter = kImportFilter;
    request.filterIndex = 1;
    request.startFolder = platform::dialogStartFolder(st.get(kSection, settingsKeys::recipeList::importPath, QString()));
    const QString path = platform::fileDialogs().openFile(request);
    if (path.isEmpty()) return;
    st.save(kSection, settingsKeys::recipeList::importPath, QFileInfo(path).absolutePath());
    // The imported recipe is shown selected, and the commands follow it.
    library_->importRecipeFile(path);
}

void frmRecipeList::mnuFileExport_Click()
{
    const QModelIndex node = tvRecipes->currentIndex();
    if (!node.isValid() || nodeImage(node) != QLatin1String(kImageLeaf)) return;

    RecipeData recipe;
    if (library_->loadRecipe(slotOfNodeKey(nodeKey(node)), recipe) == LoadOutcome::NotLoaded) return;

    auto& st = platform::settings();
    FileDialogRequest request;
    request.title = QStringLiteral("Export Recipe");
    request.filter = kExportFilter;
    request.filterIndex = 1;
    request.startFolder = platform::dialogStartFolder(st.get(kSection, settingsKeys::recipeList::exportPath, QString()));
    request.fileName = RecipeLibrary::exportFileName(recipe);
    request.overwritePrompt = true;
    const QString path = platform::fileDialogs().saveFile(request);
    if (path.isEmpty()) return;
    st.save(kSection, settingsKeys::recipeList::exportPath, QFileInfo(path).absolutePath());
    // A file that could not be written is reported there.
    RecipeLibrary::exportRecipe(recipe, path);
}

void frmRecipeList::mnuFileFind_Click() { frmFind::showFor(findRecipes, this); }

// ---------------------------------------------------------------------------
// The Find window's walk over the tree

QModelIndex frmRecipeList::findFirstNode() const
{
    const QAbstractItemModel* model = tvRecipes->model();
    return model->rowCount() > 0 ? model->index(0, 0) : QModelIndex();
}

QString frmRecipeList::findNodeImage(const QModelIndex& node) const { return nodeImage(node); }

QString frmRecipeList::findNodeKey(const QModelIndex& node) const { return nodeKey(node); }

std::unique_ptr<StoredRecipeSearch> frmRecipeList::findStoredRecipes() const { return library_->storedRecipes(); }

void frmRecipeList::findSelectNode(const QModelIndex& node)
{
    if (!node.isValid() || node.model() != tvRecipes->model()) return;
    tvRecipes->scrollTo(node); // opens a closed group
    tvRecipes->setCurrentIndex(node);
    // Delete, Export and Save as Web Page follow the found recipe; the recipe
    // window is not touched and the focus stays in the Find window.
    tvRecipes_Click();
}

void frmRecipeList::mnuFilePageSetup_Click() { runPageSetup(this); }

void frmRecipeList::mnuFilePrint_Click(int index)
{
    frmPreview* preview = frmPreview::instance();
    if (index == 0) {
        showActivated(preview);
    }
    preview->printReport(reportRecipeList, static_cast<int16_t>(index));
}

void frmRecipeList::mnuFileGenHTML_Click()
{
    const QModelIndex node = tvRecipes->currentIndex();
    if (!node.isValid() || nodeImage(node) != QLatin1String(kImageLeaf)) return;
    // The page shows the recipe as stored.
    RecipeData recipe;
    if (library_->loadRecipe(slotOfNodeKey(nodeKey(node)), recipe) == LoadOutcome::NotLoaded) return;
    frmGenHTML dialog(recipe, this);
    dialog.exec();
}

void frmRecipeList::mnuFileProperties_Click() { frmProperties::showModal(this, pgUnitExportDefaults); }

void frmRecipeList::mnuFileExit_Click() { close(); }

void frmRecipeList::mnuInventory_Click() { frmInventory::instance()->showFromRecipeList(); }

void frmRecipeList::mnuBeerStyles_Click()
{
    frmBeerStyles* browser = frmBeerStyles::instance();
    showActivated(browser);
}

void frmRecipeList::enableSetRecipeToThisStyle()
{
    if (frmBeerStyles* browser = findForm<frmBeerStyles>()) browser->setSetRecipeEnabled(true);
}

void frmRecipeList::mnuHelpContents_Click() { showHelpContext(paths::helpFilePath(), hcRecipeList); }
void frmRecipeList::mnuHelpIndex_Click() { showHelpIndex(paths::helpFilePath()); }
void frmRecipeList::mnuHelpSearch_Click() { showHelpSearch(paths::helpFilePath()); }

void frmRecipeList::tbToolBar_ButtonClick(const QString& key) { clickToolButton(toolButtons, key); }

} // namespace qv
