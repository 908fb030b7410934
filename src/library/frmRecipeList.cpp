#include "inventory/frmInventory.h"
#include "kit/UiLayout.h"
#include "kit/UiShowWindow.h"
#include "kit/UiToolBar.h"
#include "kit/UiMenuKeys.h"
#include "library/frmRecipeList.h"
#include "services/QtDrawTarget.h"
#include "common/SettingsKeys.h"
#include "styles/frmBeerStyles.h"
#include "services/Global.h"
#include "services/ShowHelp.h"
#include "kit/UiArtwork.h"
#include "kit/UiItemModels.h"
#include "services/frmFind.h"
#include "batchlog/BatchLog.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "common/DialogFolders.h"
#include "library/RecipeExchange.h"
#include "library/frmGenHTML.h"
#include "library/RecipeListReport.h"
#include "library/StoredRecipes.h"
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

// A stored truth value: the words True and False as saved, or a number.
bool readStoredBool(const QString& text, bool fallback)
{
    const QString t = trimBlanks(text);
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    if (const std::optional<double> v = parseStoredNumber(t)) return *v != 0;
    return fallback;
}

// The file dialogs of Export and Import: recipe files first, then all files.
const QString kExportFilter = QStringLiteral("Recipe Files (*.qvr)|*.qvr;*.rec|All Files (*.*)|*.*");
const QString kImportFilter = QStringLiteral("QV Recipe Files (*.qvr)|*.qvr;*.rec|All Files (*.*)|*.*");

} // namespace

frmRecipeList* frmRecipeList::instance() { return FormInstance<frmRecipeList>::get(); }

frmRecipeList::frmRecipeList()
    : QMainWindow(nullptr), life_(this, QStringLiteral("frmRecipeList"), kSection, PlacementKeys::SizesNoState, true)
{
    setWindowTitle(QStringLiteral("Quintavelo Recipe List"));
    for (const char* key : {kImageClosedBook, kImageOpenBook, kImageLeaf})
        imlNodes.insert(QString::fromLatin1(key), art::nodeIcon(QString::fromLatin1(key)));
    buildMenus();
    buildToolBar();
    buildControls();
    connectTree();
    Form_Load();
    registerReport(
        reportRecipeList, [](DrawTarget& target, double& scale) { instance()->printRecipeList(target, scale); },
        [](const QString& fileName) { return instance()->printRecipeListToFile(fileName); });
    // After a batch log's first save the open recipe's entry shows the new count.
    setRecipeNodeRefresher([] {
        if (frmRecipeList* list = FormInstance<frmRecipeList>::loaded())
            list->updateRecipeNode(list->openRecipeKey, currentRecipe().recipe());
    });
    // F1 opens the window's help page.
    addHelpKey(this, hcRecipeList);
    // The standard keys of the commands, shown in the menus.
    giveStandardKey(mnuFileFind, QKeySequence::Find);
    giveStandardKey(mnuFilePrint[1], QKeySequence::Print);
    giveStandardKey(mnuFileExit, QKeySequence::Close);
    plainTextLabels(this);
}

frmRecipeList::~frmRecipeList() = default;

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
            mnuSortBy[i]->setChecked(sortMode == i);
            mnuSortBy_Click(i);
        });
    }
    sort->addSeparator();
    mnuSortLogCount = sort->addAction(QStringLiteral("Show &Batch Log Count"));
    mnuSortLogCount->setCheckable(true);
    connect(mnuSortLogCount, &QAction::triggered, this, [this] {
        mnuSortLogCount->setChecked(!mnuSortLogCount->isChecked()); // the handler inverts it
        mnuSortLogCount_Click();
    });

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

void frmRecipeList::connectTree()
{
    // The view shows the tree itself: a rebuild, an added, removed or moved
    // node reaches it through the adapter, which fills only what it shows.
    model_ = showTree(tvRecipes, &tree_, [this](const QString& image) { return imlNodes.value(image); });
    connect(tvRecipes, &QTreeView::clicked, this, [this] { tvRecipes_Click(); });
    connect(tvRecipes->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // Keys move the selection too; a selection made by the program, or
        // moved by a change of the tree, stays quiet.
        if (!selectingInCode_ && !model_->isChanging()) tvRecipes_Click();
    });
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

    auto& st = platform::settings();
    int mode = 0;
    if (const std::optional<double> v = parseStoredNumber(st.get(kSection, settingsKeys::recipeList::sortBy, QStringLiteral("0"))))
        mode = clampedInt(roundHalfEven(*v));
    mnuSortLogCount->setChecked(readStoredBool(st.get(kSection, settingsKeys::recipeList::showLogCount, QStringLiteral("False")), false));

    sortMode = -1;
    initSortNames();
    mnuSortBy_Click(mode);
}

void frmRecipeList::initSortNames()
{
    for (int i = 0; i < kRecipeSortModes; ++i) sortNames[static_cast<size_t>(i)] = sortModeName(i);
}

void frmRecipeList::closeEvent(QCloseEvent* event)
{
    auto& st = platform::settings();
    st.save(kSection, settingsKeys::recipeList::sortBy, QString::number(sortMode));
    st.save(kSection, settingsKeys::recipeList::showLogCount,
            mnuSortLogCount->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
    life_.finishClose(event);
}

// ---------------------------------------------------------------------------
// The recipe store

int16_t frmRecipeList::findNextRecipeSlot()
{
    const int slot = store_.findNextRecipeSlot();
    return static_cast<int16_t>(std::clamp(slot, 0, kMaxRecipeSlot));
}

SaveOutcome frmRecipeList::saveRecipe(RecipeData& recipe, SaveKind kind)
{
    // The files now hold a restored backup that this recipe must not overwrite.
    if (dataRestored) {
        SaveOutcome none;
        none.requestedSlot = none.slot = recipe.recipe.recipeId;
        return none;
    }
    return store_.saveRecipe(recipe, kind);
}

bool frmRecipeList::deleteRecipe(int slot) { return !dataRestored && store_.deleteRecipe(slot); }

LoadOutcome frmRecipeList::loadRecipe(int slot, RecipeData& into) { return store_.loadRecipe(slot, into); }

void frmRecipeList::listNewRecipe(RecipeData& recipe, bool select)
{
    // Another recipe (an import) may have been stored under the slot meanwhile.
    store_.confirmNewRecipeSlot(recipe.recipe);
    addRecipeNode(recipe.recipe, select, false);
}

void frmRecipeList::updateListedRecipe(const RecipeData& recipe)
{
    // The node of the recipe being saved is the one of its own slot.
    openRecipeKey = recipeNodeKey(recipe.recipe.recipeId);
    updateRecipeNode(openRecipeKey, recipe.recipe);
}

bool frmRecipeList::storeRecipe(RecipeData& recipe, bool firstSave)
{
    const SaveOutcome saved = saveRecipe(recipe, firstSave ? SaveKind::FirstSave : SaveKind::Stored);
    if (saved.slotChanged()) openRecipeKey = recipeNodeKey(recipe.recipe.recipeId);
    return saved.saved;
}

int frmRecipeList::importRecipe(QIODevice& file, RecipeData& into, bool& recognized)
{
    const exchange::ImportResult r =
        exchange::importRecipe(file, into, [this](const QString& name) { return uniqueName(name); });
    recognized = r.recognized;
    const auto* named = qobject_cast<const QFileDevice*>(&file);
    if (!recognized) tellNotRecognized(r, named ? QFileInfo(named->fileName()).fileName() : QString());
    return r.error;
}

void frmRecipeList::tellNotRecognized(const exchange::ImportResult& read, const QString& fileName)
{
    platform::prompt().message(exchange::notRecognizedMessage(read, fileName), MsgButtons::OK, MsgIcon::None, QString());
}

bool frmRecipeList::storeImportedRecipe(RecipeData& recipe, int readError, const QString& fileName)
{
    // A file that stops part-way still gives the recipe as read; the user is told.
    if (readError != 0)
        platform::prompt().message(exchange::partialReadMessage(readError, fileName), MsgButtons::OK,
                                   MsgIcon::Exclamation, QString::fromLatin1(exchange::kPartialReadTitle));
    int err = 0;
    const int slot = store_.findNextRecipeSlot(&err);
    if (slot <= 0) {
        platform::prompt().message(QStringLiteral("The Recipe cannot be Imported: ") + errorDescription(err),
                                   MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Quintavelo Recipes"));
        return false;
    }
    recipe.recipe.recipeId = static_cast<int16_t>(slot);
    // The name the list will give it is stored with it, and the recipe is
    // listed only once it is stored: a refused save leaves no node behind.
    QString name = trimBlanks(recipe.recipe.recipeName);
    while (tree_.tagExists(name)) {
        const std::optional<QString> next = nextNumberedName(name);
        if (!next) break; // the list's own numbering reports it
        name = *next;
    }
    recipe.recipe.recipeName = fixedField(name, 60);
    // A save that fails is reported by the store.
    if (!saveRecipe(recipe, SaveKind::FirstSave).saved) return false;
    // The recipe window keeps its recipe: the imported one is only listed.
    const QString open = openRecipeKey;
    const bool listed = addRecipeNode(recipe.recipe, true, false);
    openRecipeKey = open;
    return listed;
}

// ---------------------------------------------------------------------------
// The tree

void frmRecipeList::mnuSortBy_Click(int index)
{
    // A stored mode the menu does not have builds the name order.
    if (index < 0 || index >= kRecipeSortModes) index = sortByName;
    if (index != sortMode) {
        tree_.clear();
        store_.setNextFreeSlot(0);
        if (sortMode >= 0 && sortMode < kRecipeSortModes) mnuSortBy[sortMode]->setChecked(false);
        mnuSortBy[index]->setChecked(true);
        sortMode = static_cast<int16_t>(index);

        lblTitleTag = QStringLiteral(" Sorted ") + sortNames[static_cast<size_t>(index)] + QStringLiteral(": ");
        lblTitle->setText(lblTitleTag);
        tvRecipesTag = QStringLiteral("0");

        // One reading, names numbered through a set of the names taken, one
        // sort per level, and the view filled at once.
        // The batch-log counts are checked against their file once for the whole build.
        std::optional<BatchLogCounts> counts;
        if (mnuSortLogCount->isChecked()) counts = batchLogCounts();
        std::function<QString(int16_t)> suffixOf;
        if (counts) suffixOf = [&counts](int16_t slot) { return batchLogSuffix(counts->of(slot)); };
        RecipeListNodes read = readRecipeListNodes(sortMode, suffixOf, &store_);
        if (read.numberingOverflowed)
            platform::prompt().message(QStringLiteral("In AddToRecipeList: ") + errorDescription(errOverflow),
                                       MsgButtons::OK, MsgIcon::None, QStringLiteral("Error"));
        const int count = read.recipes;
        const int nextFree = read.nextFree;
        tree_.build(std::move(read.nodes), read.groupKeys);
        tvRecipesTag = QString::number(count);
        if (count > 0) showCount(); // an empty library keeps the title without a count
        store_.setNextFreeSlot(nextFree);
    }
    tvRecipes_Click();
}

void frmRecipeList::mnuSortLogCount_Click()
{
    mnuSortLogCount->setChecked(!mnuSortLogCount->isChecked());
    const int mode = sortMode;
    sortMode = -1;
    mnuSortBy_Click(mode);
}

QString frmRecipeList::nodeSuffix(int16_t recipeId) const
{
    return mnuSortLogCount->isChecked() ? batchLogSuffix(BatchLogCount(recipeId)) : QString();
}

bool frmRecipeList::addToRecipeList(RecipeRecord& recipe, bool selectNode)
{
    return addRecipeNode(recipe, selectNode, false);
}

bool frmRecipeList::addRecipeNode(RecipeRecord& recipe, bool selectNode, bool rebuilding)
{
    const QString key = recipeNodeKey(recipe.recipeId);
    if (tree_.contains(key)) {
        // The recipe has its node already (one slot, one node): it stays as it is.
        if (!rebuilding) {
            openRecipeKey = key;
            if (selectNode) selectNodeQuietly(findNode(key));
        }
        return true;
    }
    const QString suffix = nodeSuffix(recipe.recipeId);
    QString name = trimBlanks(recipe.recipeName);
    recipe.recipeName = fixedField(name, 60);
    auto fail = [](int err) {
        platform::prompt().message(QStringLiteral("In AddToRecipeList: ") + errorDescription(err), MsgButtons::OK,
                                   MsgIcon::None, QStringLiteral("Error"));
        return false;
    };
    while (tree_.tagExists(name)) {
        const std::optional<QString> next = nextNumberedName(name);
        if (!next) return fail(errOverflow);
        name = *next;
        recipe.recipeName = fixedField(name, 60);
    }
    const RecipeNodePlace place = recipeNodePlace(sortMode, recipe, name, suffix);
    if (!place.group.isEmpty() && !tree_.contains(place.group)) tree_.addGroup(place.group);
    if (!tree_.addRecipe(key, place.group, place.text, name)) return fail(errSubscriptRange);
    if (!rebuilding) openRecipeKey = key;
    tvRecipesTag = QString::number(tvRecipesTag.toInt() + 1);
    showCount();
    if (selectNode) selectNodeQuietly(findNode(key));
    return true;
}

void frmRecipeList::selectNodeQuietly(const QModelIndex& node)
{
    if (!node.isValid()) return;
    const bool was = selectingInCode_;
    selectingInCode_ = true;
    tvRecipes->setCurrentIndex(node);
    tvRecipes->scrollTo(node);
    selectingInCode_ = was;
}

void frmRecipeList::showCount() { lblTitle->setText(lblTitleTag + tvRecipesTag); }

void frmRecipeList::updateRecipeNode(const QString& key, const RecipeRecord& recipe)
{
    const RecipeTreeNode* node = tree_.node(key);
    if (!node || node->group) return;
    const RecipeNodePlace place = recipeNodePlace(sortMode, recipe, trimBlanks(recipe.recipeName), nodeSuffix(recipe.recipeId));
    // A changed style, type, date or mash type belongs under another group.
    if (!place.group.isEmpty() && tree_.parentOf(key) != place.group) {
        if (!tree_.contains(place.group)) tree_.addGroup(place.group);
        tree_.moveRecipe(key, place.group);
    }
    tree_.setText(key, place.text);
}

QString frmRecipeList::uniqueName(const QString& name) const { return tree_.uniqueName(name); }

void frmRecipeList::tvRecipes_Click()
{
    const bool recipe = nodeImage(tvRecipes->currentIndex()) == QLatin1String(kImageLeaf);
    for (QAction* a : {mnuFileDelete, mnuFileExport, mnuFileGenHTML}) a->setEnabled(recipe);
    for (const char* key : {"Delete", "Export", "genHTML"})
        if (QAction* b = toolButtons.value(QString::fromLatin1(key))) b->setEnabled(recipe);
}

void frmRecipeList::tvRecipes_Collapse(const QModelIndex& node)
{
    tree_.setImage(nodeKey(node), QString::fromLatin1(kImageClosedBook));
}

void frmRecipeList::tvRecipes_Expand(const QModelIndex& node)
{
    tree_.setImage(nodeKey(node), QString::fromLatin1(kImageOpenBook));
}

// ---------------------------------------------------------------------------
// Commands

bool frmRecipeList::saveChangesFirst()
{
    // After a restore nothing is saved: the recipe in memory is older than the files.
    RecipeDocument& doc = currentRecipe();
    if (!doc.isChanged() || dataRestored) return true;
    // The changes are made in the recipe window; without it there is nothing to save.
    frmRecipe* recipe = FormInstance<frmRecipe>::loaded();
    if (!recipe) return true;
    const MsgAnswer answer = recipe->askToSaveWork();
    if (answer == MsgAnswer::Cancel) return false;
    if (answer != MsgAnswer::Yes) return true;
    recipe->saveRecipe();
    // A save that failed keeps the changes, so the recipe stays.
    return !doc.isChanged();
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
    const int slot = store_.findNextRecipeSlot(&err);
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
    if (loadRecipe(slotOfNodeKey(key), loaded) == LoadOutcome::NotLoaded) return;

    frmRecipe* recipe = frmRecipe::instance();
    // Every style is listed again, so the recipe's own style is found.
    clearStyleFilter();
    if (auto* match = qobject_cast<QWidget*>(loadedForm(QStringLiteral("frmStyleMatch")))) match->close();

    openRecipeKey = key;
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
    const QString text = QStringLiteral("Do you want to Delete the \"") + node.data().toString() + QStringLiteral("\" Recipe?");
    if (platform::prompt().message(text, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Recipe Delete"), MsgDefault::Second) !=
        MsgAnswer::Yes)
        return;
    const QString key = nodeKey(node);
    // A recipe that could not be deleted (reported) keeps its node.
    if (!deleteRecipe(slotOfNodeKey(key))) return;
    tree_.removeRecipe(key);
    tvRecipesTag = QString::number(tvRecipesTag.toInt() - 1);
    showCount();
    tvRecipes_Click();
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

    RecipeData recipe;
    const exchange::ImportResult read =
        exchange::importRecipeFromFile(path, recipe, [this](const QString& name) { return uniqueName(name); });
    // A file that is not a recipe exchange file gives its message and adds nothing.
    if (!read.recognized) {
        tellNotRecognized(read, QFileInfo(path).fileName());
        return;
    }
    storeImportedRecipe(recipe, read.error, QFileInfo(path).fileName());
    // The commands' enabled state follows the next click in the tree.
}

void frmRecipeList::mnuFileExport_Click()
{
    const QModelIndex node = tvRecipes->currentIndex();
    if (!node.isValid() || nodeImage(node) != QLatin1String(kImageLeaf)) return;

    RecipeData recipe;
    if (loadRecipe(slotOfNodeKey(nodeKey(node)), recipe) == LoadOutcome::NotLoaded) return;

    const Preferences& p = defaultSettings;
    const QString name = recipe.recipe.recipeName;
    const QString base = p.ShortFilenames == 1 ? makeShortName(name) : makeSafeFileName(name, p.UnixFilenames == 1);
    auto& st = platform::settings();
    FileDialogRequest request;
    request.title = QStringLiteral("Export Recipe");
    request.filter = kExportFilter;
    request.filterIndex = 1;
    request.startFolder = platform::dialogStartFolder(st.get(kSection, settingsKeys::recipeList::exportPath, QString()));
    request.fileName = base + QLatin1String(exchange::kRecipeFileExtension);
    request.overwritePrompt = true;
    const QString path = platform::fileDialogs().saveFile(request);
    if (path.isEmpty()) return;
    st.save(kSection, settingsKeys::recipeList::exportPath, QFileInfo(path).absolutePath());
    // A file that could not be written is reported there.
    exchange::exportRecipeToFile(recipe, path);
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

std::unique_ptr<StoredRecipeSearch> frmRecipeList::findStoredRecipes() const { return storedRecipeSearch(); }

void frmRecipeList::findSelectNode(const QModelIndex& node)
{
    if (!node.isValid() || node.model() != tvRecipes->model()) return;
    const bool was = selectingInCode_;
    selectingInCode_ = true;
    tvRecipes->scrollTo(node); // opens a closed group
    tvRecipes->setCurrentIndex(node);
    selectingInCode_ = was;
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

void frmRecipeList::printRecipeList(DrawTarget& target, double& scale)
{
    drawRecipeList(target, scale, readRecipeListLines(recipeKeysInTreeOrder(tree_)).lines);
}

bool frmRecipeList::printRecipeListToFile(const QString& fileName)
{
    const RecipeListRead read = readRecipeListLines(recipeKeysInTreeOrder(tree_));
    return read.ok && saveWholeFile(fileName, recipeListCsv(read.lines, platform::clock().now().date())) == 0;
}

void frmRecipeList::mnuFileGenHTML_Click()
{
    const QModelIndex node = tvRecipes->currentIndex();
    if (!node.isValid() || nodeImage(node) != QLatin1String(kImageLeaf)) return;
    // The page shows the recipe as stored.
    RecipeData recipe;
    if (loadRecipe(slotOfNodeKey(nodeKey(node)), recipe) == LoadOutcome::NotLoaded) return;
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
    if (frmBeerStyles* browser = FormInstance<frmBeerStyles>::loaded()) browser->setSetRecipeEnabled(true);
}

void frmRecipeList::mnuHelpContents_Click() { showHelpContext(paths::helpFilePath(), hcRecipeList); }
void frmRecipeList::mnuHelpIndex_Click() { showHelpIndex(paths::helpFilePath()); }
void frmRecipeList::mnuHelpSearch_Click() { showHelpSearch(paths::helpFilePath()); }

void frmRecipeList::tbToolBar_ButtonClick(const QString& key) { clickToolButton(toolButtons, key); }

} // namespace qv
