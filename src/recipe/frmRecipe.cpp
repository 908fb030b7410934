#include "services/ShowHelp.h"
#include "common/AppPaths.h"
#include "kit/UiTextLength.h"
#include "kit/UiMenuKeys.h"
#include "recipe/frmRecipe.h"
#include "kit/UiBoxValue.h"
#include "recipe/frmComments.h"
#include "recipe/frmFermentation.h"
#include "services/Printing.h"
#include "kit/UiToolBar.h"
#include "common/SettingsKeys.h"
#include "styles/frmBeerStyles.h"
#include "styles/frmStyleMatch.h"
#include "services/Global.h"
#include "kit/UiItemModels.h"
#include "kit/UiLayout.h"
#include "kit/UiUpDown.h"
#include "recipe/HopsUtilization.h"
#include "common/AppState.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/IngredientGrid.h"
#include "recipe/RecipeCalc.h"
#include "recipe/RecipeDocument.h"
#include "recipe/Recipes.h"
#include "recipe/StyleCheck.h"
#include "recipe/RecipeWindowLinks.h"
#include "kit/UiRecipeIcons.h"

#include <QAction>
#include <QApplication>
#include <QTimer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

namespace {

const QString& kSection = settingsKeys::recipe::section;
constexpr int kDesignWidthTwips = 9135;
constexpr int kDesignHeightTwips = 7305;
constexpr int kColumnWidthsTwips[kGridColumns] = {200, 2760, 800, 980, 850, 1100, 950, 600};

// Swatch colour of 1 to 26 degrees Lovibond.
constexpr int16_t kColorStops[26][3] = {
    {255, 255, 255}, {254, 252, 210}, {254, 252, 80}, {252, 251, 3}, {231, 212, 18}, {215, 165, 46},
    {204, 150, 52},  {203, 137, 53},  {208, 126, 45}, {204, 116, 53}, {202, 101, 49}, {190, 94, 52},
    {177, 88, 50},   {167, 83, 49},   {154, 77, 50},  {142, 72, 46},  {128, 64, 36},  {115, 56, 26},
    {102, 52, 23},   {91, 46, 13},    {81, 43, 7},    {71, 38, 3},    {61, 31, 1},    {52, 25, 0},
    {45, 20, 0},     {40, 15, 0},
};

// The boxes take every key as typed. Each holds a number: a text left that
// reads as none, or is longer than the typing limit, is told and kept to correct.
NumericBox* numberBox(QWidget* parent, int typingLimit, int width)
{
    auto* e = new NumericBox(parent);
    e->setTypingLimit(typingLimit);
    e->setHoldsNumber();
    e->setFixedWidth(width);
    return e;
}

// A line of the edit panel: its caption, box and arrows come and go together;
// a line that goes is emptied first.
void showLine(QLabel* caption, NumericBox* box, bool on)
{
    if (!on) box->clear();
    for (QWidget* w : {static_cast<QWidget*>(caption), static_cast<QWidget*>(box), static_cast<QWidget*>(box->spinButtons())})
        w->setVisible(on);
}

} // namespace

frmRecipe* frmRecipe::instance() { return formInstance<frmRecipe>(); }

void frmRecipe::registerReport()
{
    qv::registerReport(reportRecipe, [](DrawTarget& target, double& scale) { instance()->printRecipe(target, scale); });
}

frmRecipe::frmRecipe()
    : QMainWindow(nullptr), life_(this, QStringLiteral("frmRecipe"), kSection, PlacementKeys::All, true),
      doc_(currentRecipe()), grid_(doc_.grid())
{
    setWindowTitle(QStringLiteral("Recipe Calculator"));
    buildMenus();
    buildToolBar();
    buildControls();
    connectGrid();
    connectEditPanel();
    Form_Load();
    connectWindowCommands();
    connectDocument();
    // F1 opens the window's help page.
    addHelpKey(this, hcRecipe);
    // The standard keys of the commands, shown in the menus.
    giveStandardKey(mnuFileSave, QKeySequence::Save);
    giveStandardKey(mnuFilePrint[1], QKeySequence::Print);
    giveStandardKey(mnuFileClose, QKeySequence::Close);
    plainTextLabels(this);
}

frmRecipe::~frmRecipe()
{
    // The boxes lose the focus as they go: no edit of theirs ends any more.
    for (QLineEdit* box : findChildren<QLineEdit*>()) disconnect(box, &QLineEdit::editingFinished, this, nullptr);
}

// ---------------------------------------------------------------------------
// Building the window

void frmRecipe::buildMenus()
{
    auto add = [this](QMenu* menu, const QString& text) { return menu->addAction(text); };

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFileSave = add(file, QStringLiteral("&Save"));
    mnuFileSaveAs = add(file, QStringLiteral("Save &As..."));
    file->addSeparator();
    mnuFilePageSetup = add(file, QStringLiteral("Page Set&up..."));
    mnuFilePrint[0] = add(file, QStringLiteral("Print Pre&view..."));
    mnuFilePrint[1] = add(file, QStringLiteral("&Print"));
    file->addSeparator();
    mnuFileBatchLog = add(file, QStringLiteral("&Batch Log"));
    mnuFileScaleQuantities = add(file, QStringLiteral("Scale &Quantities"));
    mnuFileProperties = add(file, QStringLiteral("Propert&ies"));
    file->addSeparator();
    mnuFileClose = add(file, QStringLiteral("&Close"));

    QMenu* instruct = menuBar()->addMenu(QStringLiteral("&Instructions"));
    mnuInstructMashInfo = add(instruct, QStringLiteral("&Mash Information"));
    mnuInstructWaterMgmt = add(instruct, QStringLiteral("&Water Management"));
    mnuInstructFermetationPriming = add(instruct, QStringLiteral("&Fermentation/Priming"));
    mnuInstructComments = add(instruct, QStringLiteral("&Comments"));

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    mnuToolsHopsUtilization = add(tools, QStringLiteral("&Hops Utilization"));
    mnuToolsAdvanced = add(tools, QStringLiteral("Advanced &Malt Formulator"));
    mnuToolsStarterKraeusening = add(tools, QStringLiteral("&Starter/Kraeusening"));
    mnuToolsWaterTreatment = add(tools, QStringLiteral("&Water Treatment"));
    mnuToolsRecipeReader = add(tools, QStringLiteral("Recipe &Reader"));
    tools->addSeparator();
    mnuToolsGenerateLabel = add(tools, QStringLiteral("&Auto-Generate Label"));
    mnuToolsTessarolind = add(tools, QStringLiteral("Run &Tessarolind"));

    QMenu* shop = menuBar()->addMenu(QStringLiteral("&Shopping List"));
    mnuShopListAddRecipe = add(shop, QStringLiteral("&Add Recipe to Shopping List"));
    mnuShopListCheckInventories = add(shop, QStringLiteral("&Check Inventories"));
    mnuShopListDisplayList = add(shop, QStringLiteral("&Display Shopping List"));

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    mnuViewInventoryLists = add(view, QStringLiteral("&Inventory Lists"));
    mnuViewBeerStyles = add(view, QStringLiteral("&Beer Styles"));

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelpContents = add(help, QStringLiteral("&Contents"));
    mnuHelpIndex = add(help, QStringLiteral("&Index"));
    mnuHelpSearch = add(help, QStringLiteral("&Search For Help On..."));

    connect(mnuFileSave, &QAction::triggered, this, [this] { mnuFileSave_Click(); });
    connect(mnuFileClose, &QAction::triggered, this, [this] { close(); });
    connect(mnuViewInventoryLists, &QAction::triggered, this, [this] { mnuViewInventoryLists_Click(); });

    mnuSort = new QMenu(QStringLiteral("Recipe Sort"), this);
    mnuSortRecipe[0] = mnuSort->addAction(QStringLiteral("Sort by Time/Quantity/Alpha"));
    mnuSortRecipe[1] = mnuSort->addAction(QStringLiteral("Sort by Quantity/Alpha"));
    mnuSortRecipe[2] = mnuSort->addAction(QStringLiteral("Sort Alphabetically"));
    mnuSort->addSeparator();
    mnuSortUp = mnuSort->addAction(QStringLiteral("Move Up"));
    mnuSortDown = mnuSort->addAction(QStringLiteral("Move Down"));
    for (int i = 0; i < 3; ++i) connect(mnuSortRecipe[i], &QAction::triggered, this, [this, i] { mnuSortRecipe_Click(i); });
    connect(mnuSortUp, &QAction::triggered, this, [this] { mnuSortUp_Click(); });
    connect(mnuSortDown, &QAction::triggered, this, [this] { mnuSortDown_Click(); });

    mnuQty = new QMenu(QStringLiteral("Quantity"), this);
    QMenu* next = mnuQty->addMenu(QStringLiteral("Increment To Next"));
    mnuQtyNextWhole = next->addAction(QStringLiteral("Whole Unit"));
    mnuQtyNextHalf = next->addAction(QStringLiteral("Half Unit"));
    mnuQtyNextQtr = next->addAction(QStringLiteral("Quarter Unit"));
    mnuQtyNextTenth = next->addAction(QStringLiteral("Tenth Unit"));
    QMenu* prev = mnuQty->addMenu(QStringLiteral("Decrement To Prev"));
    mnuQtyPrevWhole = prev->addAction(QStringLiteral("Whole Unit"));
    mnuQtyPrevHalf = prev->addAction(QStringLiteral("Half Unit"));
    mnuQtyPrevQtr = prev->addAction(QStringLiteral("Quarter Unit"));
    mnuQtyPrevTenth = prev->addAction(QStringLiteral("Tenth Unit"));
}

void frmRecipe::buildToolBar()
{
    for (const QString& key : recipeIconKeys()) imlToolbarIcons.insert(key, recipeIcon(key));

    tbToolBar = addWindowToolBar(this, QStringLiteral("Tool Bar"), 24);
    // A button runs its menu command, so that a command the menu has disabled
    // does nothing here either.
    const auto command = [](QAction* menuCommand) { return [menuCommand] { runCommand(menuCommand); }; };
    // In button order; a button without a key is a separator.
    const struct {
        const char* key;
        const char* tip;
        std::function<void()> handler;
    } tools[] = {
        {"Save", "Save Recipe", [this] { mnuFileSave_Click(); }},
        {"Print", "Print Recipe", command(mnuFilePrint[1])},
        {"Preview", "Print Preview", command(mnuFilePrint[0])},
        {"", "", {}},
        {"RecReader", "Recipe Reader", command(mnuToolsRecipeReader)},
        {"Rescale", "Rescale Quantities", command(mnuFileScaleQuantities)},
        {"Water", "Water Treatment", command(mnuToolsWaterTreatment)},
        {"MaltForm", "Malt Formulator", command(mnuToolsAdvanced)},
        {"", "", {}},
        {"Hops", "Hops Utilization", command(mnuToolsHopsUtilization)},
        {"Starter", "Starter/Kraeusening", command(mnuToolsStarterKraeusening)},
        {"Mash", "Mash Information", command(mnuInstructMashInfo)},
        {"WaterMgmt", "Water Management", command(mnuInstructWaterMgmt)},
        {"Ferment", "Fermentation/Priming", command(mnuInstructFermetationPriming)},
        {"Comments", "Recipe Comments", command(mnuInstructComments)},
        {"", "", {}},
        {"ShopLst", "Shopping List", command(mnuShopListDisplayList)},
        {"BatchLog", "Batch Log", command(mnuFileBatchLog)},
        {"", "", {}},
        {"Help", "Help", command(mnuHelpContents)},
    };
    for (const auto& t : tools) {
        const QString key = QString::fromLatin1(t.key);
        if (key.isEmpty()) {
            tbToolBar->addSeparator();
            continue;
        }
        QAction* a = addToolButton(tbToolBar, key, imlToolbarIcons.value(key), QString::fromLatin1(t.tip), toolButtons,
                                   t.handler);
        a->setProperty("imageKey", key);
    }
}

void frmRecipe::buildControls()
{
    // On a screen shorter or narrower than the window's smallest layout the
    // whole window scrolls instead of losing its lower part.
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    setCentralWidget(scroller);
    auto* central = new QWidget(scroller);
    scroller->setWidget(central);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);
    // The recipe's frames keep their height in a band at the top; the grid
    // below takes every pixel the window gains. A window wide enough has the
    // frames side by side and the edit panel beside the grid, so that even a
    // small screen shows a whole recipe's rows (see arrangeControls).
    auto* frames = new QWidget(central);
    frames->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    band_ = new QGridLayout(frames);
    band_->setContentsMargins(0, 0, 0, 0);
    band_->setSpacing(6);
    outer->addWidget(frames);
    // Group frames with narrow margins: their room goes to the grid.
    const auto compact = [](QLayout* layout) {
        layout->setContentsMargins(6, 2, 6, 4);
        layout->setSpacing(3);
    };

    // Title and style; volumes.
    fraTitle = new QGroupBox(QStringLiteral("Title and Style"), central);
    txtRecipeTitle = new QLineEdit(QStringLiteral("Recipe Title"), fraTitle);
    holdText(txtRecipeTitle);
    // The recipe file keeps 60 characters of a name; a shorter box would cut
    // a longer name it is shown, and the next save would store it cut.
    holdToLength(txtRecipeTitle, RecipeDocument::kTitleLength);
    cboRecipeType = new QComboBox(fraTitle);
    cboBeerStyle = new QComboBox(fraTitle);
    cboBeerStyle->setMinimumContentsLength(24);
    cboBeerStyle->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmdSearch = new QToolButton(fraTitle);
    cmdSearch->setIcon(imlToolbarIcons.value(QStringLiteral("Search")));
    cmdSearch->setToolTip(QStringLiteral("Match/Find Beer Style"));
    cmdFilter = new QToolButton(fraTitle);
    cmdFilter->setIcon(imlToolbarIcons.value(QStringLiteral("Filter")));
    cmdFilter->setToolTip(QStringLiteral("Beer Style Filtering"));
    {
        auto* g = new QGridLayout(fraTitle);
        compact(g);
        g->addWidget(txtRecipeTitle, 0, 0, 1, 4);
        g->addWidget(cboRecipeType, 1, 0);
        g->addWidget(cboBeerStyle, 1, 1);
        g->addWidget(cmdSearch, 1, 2);
        g->addWidget(cmdFilter, 1, 3);
        g->setColumnStretch(1, 1);
    }

    fraVolumes = new QGroupBox(QStringLiteral("Volumes and Units"), central);
    txtFermentVolume = numberBox(fraVolumes, 6, 52);
    txtInitalBoilVolume = numberBox(fraVolumes, 6, 52);
    for (auto& l : lblRecipeVolumeUnits) l = new QLabel(fraVolumes);
    {
        auto* g = new QGridLayout(fraVolumes);
        compact(g);
        g->addWidget(caption(QStringLiteral("Ferment Volume:"), fraVolumes), 0, 0);
        g->addWidget(txtFermentVolume, 0, 1);
        g->addWidget(lblRecipeVolumeUnits[0], 0, 2);
        g->addWidget(caption(QStringLiteral("Initial Boil Volume:"), fraVolumes), 1, 0);
        g->addWidget(txtInitalBoilVolume, 1, 1);
        g->addWidget(lblRecipeVolumeUnits[1], 1, 2);
        g->setColumnMinimumWidth(2, 70);
        g->setColumnStretch(3, 1);
    }
    titleAndVolumes_ = new QBoxLayout(QBoxLayout::TopToBottom);
    titleAndVolumes_->setSpacing(6);
    titleAndVolumes_->addWidget(fraTitle);
    titleAndVolumes_->addWidget(fraVolumes);

    // Units and mash data; results.
    fraMashInfo = new QGroupBox(QStringLiteral("Recipe Units/Mash Data"), central);
    lblRecipeUnitType = new QLabel(fraMashInfo);
    lblRecipeVolumeUnits[2]->setParent(fraMashInfo);
    lblMashType = new QLabel(fraMashInfo);
    lblMashEfficiency = new QLabel(fraMashInfo);
    lblBoilTime = new QLabel(fraMashInfo);
    cmdChgUnitMash = new QPushButton(QStringLiteral("Change Units/Mash Data"), fraMashInfo);
    {
        auto* g = new QGridLayout(fraMashInfo);
        compact(g);
        g->setVerticalSpacing(2);
        g->addWidget(caption(QStringLiteral("Recipe Unit Type:"), fraMashInfo), 0, 0);
        g->addWidget(lblRecipeUnitType, 0, 1, 1, 2);
        g->addWidget(caption(QStringLiteral("Volume Units:"), fraMashInfo), 1, 0);
        g->addWidget(lblRecipeVolumeUnits[2], 1, 1, 1, 2);
        g->addWidget(caption(QStringLiteral("Mash Type:"), fraMashInfo), 2, 0);
        g->addWidget(lblMashType, 2, 1, 1, 2);
        g->addWidget(caption(QStringLiteral("Mash Efficiency:"), fraMashInfo), 3, 0);
        g->addWidget(lblMashEfficiency, 3, 1, 1, 2);
        g->addWidget(caption(QStringLiteral("Boil Time:"), fraMashInfo), 4, 0);
        g->addWidget(lblBoilTime, 4, 1);
        g->addWidget(new QLabel(QStringLiteral("Minutes"), fraMashInfo), 4, 2);
        g->setRowStretch(5, 1);
        g->addWidget(cmdChgUnitMash, 6, 0, 1, 3);
    }
    // Room for the longest name each label can show, so that a change of
    // units never widens the band (nor makes the window scroll).
    const auto fitLongest = [](QLabel* label, const QStringList& texts) {
        int widest = 0;
        for (const QString& t : texts) widest = std::max(widest, label->fontMetrics().horizontalAdvance(t));
        label->setMinimumWidth(widest);
    };
    fitLongest(lblRecipeUnitType, measureSystems);
    fitLongest(lblMashType, mashTypes);
    for (QLabel* l : lblRecipeVolumeUnits) fitLongest(l, volumeUnits);

    fraCharacteristics = new QGroupBox(QStringLiteral("Recipe Characteristics"), central);
    lblOG = readout(fraCharacteristics, 52);
    lblFG = readout(fraCharacteristics, 52);
    lblIBU = readout(fraCharacteristics, 52);
    lblColor = readout(fraCharacteristics, 52);
    lblAlcohol = readout(fraCharacteristics, 52);
    for (QLabel** t : {&lblTargetOG, &lblTargetFG, &lblTargetIBU, &lblTargetColor, &lblTargetAlcohol}) {
        *t = readout(fraCharacteristics, 40);
        (*t)->setAutoFillBackground(true);
    }
    picColor = new QLabel(fraCharacteristics);
    picColor->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    picColor->setAutoFillBackground(true);
    picColor->setMinimumSize(52, 20);
    cmdDetails = new QPushButton(QStringLiteral("Style Details"), fraCharacteristics);
    {
        auto* g = new QGridLayout(fraCharacteristics);
        compact(g);
        g->setVerticalSpacing(2);
        const std::pair<const char*, std::pair<QLabel*, QLabel*>> rows[] = {
            {"Original Gravity:", {lblOG, lblTargetOG}}, {"Final Gravity:", {lblFG, lblTargetFG}},
            {"Bitterness:", {lblIBU, lblTargetIBU}},     {"Color:", {lblColor, lblTargetColor}},
            {"Approx Alcohol %:", {lblAlcohol, lblTargetAlcohol}},
        };
        int r = 0;
        for (const auto& [text, labels] : rows) {
            g->addWidget(caption(QString::fromLatin1(text), fraCharacteristics), r, 0);
            g->addWidget(labels.first, r, 1);
            g->addWidget(labels.second, r, 2);
            ++r;
        }
        g->addWidget(caption(QStringLiteral("Approx Color:"), fraCharacteristics), r, 0);
        g->addWidget(picColor, r, 1);
        g->setRowStretch(r + 1, 1);
        g->addWidget(cmdDetails, r + 2, 0, 1, 3);
    }

    FraAdd = new QGroupBox(QStringLiteral("Add Ingredients"), central);
    {
        auto* v = new QVBoxLayout(FraAdd);
        compact(v);
        const char* names[] = {"New Malt", "New Hops", "New Other", "New Yeast"};
        for (int i = 0; i < 4; ++i) {
            cmdAddNew[i] = new QPushButton(QString::fromLatin1(names[i]), FraAdd);
            v->addWidget(cmdAddNew[i]);
            connect(cmdAddNew[i], &QPushButton::clicked, this, [this, i] { cmdAddNew_Click(i); });
        }
        cmdAddIngredients = new QPushButton(QStringLiteral("From Inventory"), FraAdd);
        v->addWidget(cmdAddIngredients);
        v->addStretch(1);
        connect(cmdAddIngredients, &QPushButton::clicked, this, [this] { cmdAddIngredients_Click(); });
    }

    // The edit panel.
    fraEdits = new QGroupBox(QStringLiteral("Ingredient Characteristics"), central);
    lblItem = caption(QStringLiteral("Item:"), fraEdits);
    txtItem = new NumericBox(fraEdits);
    txtItem->setRightAligned(false);
    holdToLength(txtItem, 50);
    lblQty = caption(QStringLiteral("Qty:"), fraEdits);
    // The recipe keeps the quantity and the cost whole: their boxes take every
    // digit of them, and tell a longer text.
    txtQty = numberBox(fraEdits, typedAmountLength(kDoubleDigits), 56);
    txtQty->setNumberField(NumberField::Double);
    udcQty = txtQty->spinButtons();
    cboUnits = new QComboBox(fraEdits);
    cboUnits->setMinimumContentsLength(8);
    // Room for a cost below a cent as typed and shown ("0.00125", "0,0016 €"),
    // and thousands. A longer cost shows its start.
    txtCost = numberBox(fraEdits, typedAmountLength(kDoubleDigits), 80);
    txtCost->setNumberField(NumberField::Double);
    txtCost->setWidthForTexts({shownUnitCost(0.0000035), shownUnitCost(99999.99)});
    udcCost = txtCost->spinButtons();
    lblExtract = caption(QStringLiteral("Extraction Rating:"), fraEdits);
    txtExtraction = numberBox(fraEdits, 5, 52);
    udcExtraction = txtExtraction->spinButtons();
    lblExtPct = new QLabel(QStringLiteral("(0%)"), fraEdits);
    lblExtPct->setMinimumWidth(44);
    lblLovibond = caption(QStringLiteral("Color:"), fraEdits);
    txtColor = numberBox(fraEdits, 5, 52);
    udcColor = txtColor->spinButtons();
    lblColorUnit = new QLabel(QStringLiteral("\u00B0L"), fraEdits);
    lblColorUnit->setObjectName(QStringLiteral("lblColorUnit"));
    chkMash = new QCheckBox(QStringLiteral("Mash:"), fraEdits);
    chkMash->setLayoutDirection(Qt::RightToLeft);
    cmdDeleteIngredient = new QToolButton(fraEdits);
    cmdDeleteIngredient->setIcon(imlToolbarIcons.value(QStringLiteral("Delete")));
    cmdDeleteIngredient->setIconSize(QSize(24, 24));
    cmdDeleteIngredient->setToolTip(QStringLiteral("Delete Selected Ingredient"));
    lblCost_ = caption(QStringLiteral("Cost:"), fraEdits);
    editGrid_ = new QGridLayout(fraEdits);
    compact(editGrid_);
    editGrid_->setVerticalSpacing(4);
    editBoxes_ = {txtQty->withSteps(), txtCost->withSteps(), txtExtraction->withSteps(), txtColor->withSteps()};
    editBoxes_[2]->addWidget(lblExtPct);
    editBoxes_[3]->addWidget(lblColorUnit);
    // The boxes stay put while the captions change with the kind of
    // ingredient shown: room for the widest caption of each line.
    const auto widest = [](const QLabel* label, std::initializer_list<const char*> texts) {
        int w = 0;
        for (const char* text : texts) w = std::max(w, label->fontMetrics().horizontalAdvance(QString::fromLatin1(text)));
        return w + 2;
    };
    editCaptionWidth_[0] = widest(lblExtract, {"Extraction Rating:", "Attenuation %:", "Alpha %:"});
    editCaptionWidth_[1] = widest(lblLovibond, {"Color:", "Boil Time:"});
    // The panel keeps the room of its largest form, so the grid beside it
    // keeps its place whatever kind of ingredient it shows.
    for (QWidget* child : fraEdits->findChildren<QWidget*>()) {
        QSizePolicy policy = child->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        child->setSizePolicy(policy);
    }

    connect(cboUnits, &QComboBox::currentIndexChanged, this, [this] { cboUnits_Click(); });
    connect(chkMash, &QCheckBox::stateChanged, this, [this] { chkMash_Click(); });
    connect(cboBeerStyle, &QComboBox::currentIndexChanged, this, [this] { cboBeerStyle_Click(); });
    connect(cmdDeleteIngredient, &QToolButton::clicked, this, [this] { cmdDeleteIngredient_Click(); });
    connect(udcQty, &UpDown::mouseReleased, this, [this](Qt::MouseButton button, const QPoint& at) {
        if (button == Qt::RightButton) mnuQty->popup(at);
    });

    // The ingredient grid.
    grdIngredients = new QTableView(central);
    gridModel_ = showRows(grdIngredients, &grid_);
    gridModel_->setShade(palette().brush(QPalette::Button));
    grdIngredients->horizontalHeader()->hide();
    grdIngredients->horizontalHeader()->setMinimumSectionSize(8); // the narrow marker column
    grdIngredients->verticalHeader()->hide();
    grdIngredients->verticalHeader()->setDefaultSectionSize(grdIngredients->fontMetrics().height() + 6);
    grdIngredients->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdIngredients->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdIngredients->setSelectionMode(QAbstractItemView::SingleSelection);
    grdIngredients->setWordWrap(false);
    grdIngredients->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdIngredients->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grdIngredients->viewport()->installEventFilter(this);
    grdIngredients->setMinimumHeight(grdIngredients->verticalHeader()->defaultSectionSize() * 9 + 4);
    // The edit panel and the grid: listed in this order, laid out right to
    // left (the panel beside the grid) or top to bottom (the panel above it).
    lower_ = new QBoxLayout(QBoxLayout::RightToLeft);
    lower_->setSpacing(6);
    lower_->addWidget(fraEdits);
    lower_->addWidget(grdIngredients, 1);
    outer->addLayout(lower_, 1);
    arrangeControls(true);

    // The user moved the current cell: the grid follows. The view showing the
    // grid's own current cell, or moving with rows that come and go, is no move.
    connect(grdIngredients->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& at) {
        if (!at.isValid() || gridModel_->isChanging()) return;
        if (at.row() == grid_.row() && at.column() == grid_.col()) return;
        grid_.setCurrent(at.row(), at.column(), at.column());
        grdIngredients_EnterCell();
    });
    connect(grdIngredients, &QTableView::clicked, this, [this] { grdIngredients_Click(); });
    connect(grdIngredients, &QTableView::doubleClicked, this, [this] { grdIngredients_DblClick(); });
}

void frmRecipe::arrangeControls(bool wide)
{
    wide_ = wide;
    // The band of frames: wide, the title above the volumes and the other
    // frames beside them; narrow, the title and the volumes in a row above
    // the others (the characteristics take the spare width).
    titleAndVolumes_->setDirection(wide ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    titleAndVolumes_->setStretchFactor(fraTitle, wide ? 0 : 1);
    for (QWidget* w : {static_cast<QWidget*>(fraMashInfo), static_cast<QWidget*>(fraCharacteristics),
                       static_cast<QWidget*>(FraAdd)})
        band_->removeWidget(w);
    band_->removeItem(titleAndVolumes_);
    titleAndVolumes_->setParent(nullptr);
    if (wide) {
        band_->addLayout(titleAndVolumes_, 0, 0);
        band_->addWidget(fraMashInfo, 0, 1);
        band_->addWidget(fraCharacteristics, 0, 2);
        band_->addWidget(FraAdd, 0, 3);
    } else {
        band_->addLayout(titleAndVolumes_, 0, 0, 1, 3);
        band_->addWidget(fraMashInfo, 1, 0);
        band_->addWidget(fraCharacteristics, 1, 1);
        band_->addWidget(FraAdd, 1, 2);
    }
    for (int c = 0; c < 4; ++c) band_->setColumnStretch(c, c == (wide ? 0 : 1) ? 1 : 0);

    // The edit panel: wide, one line a value; narrow, three lines with the
    // delete button at the end of the first.
    QGridLayout* g = editGrid_;
    while (QLayoutItem* item = g->takeAt(0)) {
        if (QLayout* inner = item->layout()) inner->setParent(nullptr);
        else delete item; // the widget's own item; the widget stays in the panel
    }
    for (int c = 0; c < 7; ++c) {
        g->setColumnStretch(c, 0);
        g->setColumnMinimumWidth(c, 0);
    }
    if (wide) {
        g->addWidget(lblItem, 0, 0);
        g->addWidget(txtItem, 0, 1, 1, 3);
        g->addWidget(lblQty, 1, 0);
        g->addLayout(editBoxes_[0], 1, 1);
        g->addWidget(cboUnits, 1, 2, 1, 2);
        g->addWidget(lblCost_, 2, 0);
        // The cost has the room the unit list leaves free above it.
        g->addLayout(editBoxes_[1], 2, 1, 1, 3, Qt::AlignLeft);
        g->addWidget(lblExtract, 3, 0);
        g->addLayout(editBoxes_[2], 3, 1, 1, 2);
        g->addWidget(lblLovibond, 4, 0);
        g->addLayout(editBoxes_[3], 4, 1);
        g->addWidget(chkMash, 4, 2, 1, 2, Qt::AlignRight);
        g->addWidget(cmdDeleteIngredient, 5, 2, 1, 2, Qt::AlignRight);
        g->setColumnStretch(3, 1);
        g->setColumnMinimumWidth(0, std::max(editCaptionWidth_[0], editCaptionWidth_[1]));
    } else {
        g->addWidget(lblItem, 0, 0);
        g->addWidget(txtItem, 0, 1, 1, 5);
        g->addWidget(cmdDeleteIngredient, 0, 6, Qt::AlignRight);
        g->addWidget(lblQty, 1, 0);
        g->addLayout(editBoxes_[0], 1, 1);
        g->addWidget(cboUnits, 1, 2);
        g->addWidget(lblCost_, 1, 3);
        g->addLayout(editBoxes_[1], 1, 4, 1, 2, Qt::AlignLeft);
        g->addWidget(lblExtract, 2, 0);
        g->addLayout(editBoxes_[2], 2, 1, 1, 2);
        g->addWidget(lblLovibond, 2, 3);
        g->addLayout(editBoxes_[3], 2, 4);
        g->addWidget(chkMash, 2, 5);
        g->setColumnStretch(5, 1);
        g->setColumnMinimumWidth(0, editCaptionWidth_[0]);
        g->setColumnMinimumWidth(3, editCaptionWidth_[1]);
    }

    // The edit panel beside the grid, at its top, or above it.
    lower_->setDirection(wide ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom);
    lower_->setAlignment(fraEdits, wide ? Qt::AlignTop : Qt::Alignment());

    // The sizes of the new arrangement count at once, before the window shows too.
    for (QLayout* l : {static_cast<QLayout*>(titleAndVolumes_), static_cast<QLayout*>(band_),
                       static_cast<QLayout*>(editGrid_), static_cast<QLayout*>(lower_)})
        l->invalidate();
    band_->parentWidget()->updateGeometry();
    fraEdits->updateGeometry();
    lower_->parentWidget()->layout()->invalidate();
}

void frmRecipe::connectGrid()
{
    // The view follows the grid through its adapter; the edit panel keeps
    // writing into the ingredient it shows while rows come, go and swap.
    connect(&grid_, &IngredientGrid::rowInserted, this, [this](int row) {
        if (currentRow >= row) ++currentRow;
    });
    connect(&grid_, &IngredientGrid::rowRemoved, this, [this](int row) {
        if (currentRow == row)
            currentRow = -1;
        else if (currentRow > row)
            --currentRow;
    });
    connect(&grid_, &IngredientGrid::rowsSwapped, this, [this](int a, int b) {
        if (currentRow == a)
            currentRow = b;
        else if (currentRow == b)
            currentRow = a;
    });
    connect(&grid_, &IngredientGrid::currentChanged, this, [this] { showCurrentCell(); });
}

void frmRecipe::showCurrentCell()
{
    const int row = grid_.row();
    if (row < 0 || row >= grid_.rows()) return;
    const QModelIndex at = gridModel_->index(row, grid_.col());
    if (highlight_) {
        grdIngredients->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        grdIngredients->clearSelection();
        grdIngredients->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    }
}

void frmRecipe::setSelectionHighlight(bool on)
{
    highlight_ = on;
    grdIngredients->setSelectionMode(on ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
    showCurrentCell();
}

// ---------------------------------------------------------------------------
// Window life

void frmRecipe::fitGridColumns()
{
    // The designed widths, widened where this screen's bold font needs more
    // room for the captions of the header and total rows: the grid's least
    // width, set once. The values then widen their own columns as they come
    // (the kit's fitting), at the cost of the names' column, which stretches
    // over what the window gives, and beyond that the grid scrolls sideways: a
    // value (a cost below a cent, "0,00216 CHF") never widens the window.
    if (gridColumnWidths_.empty()) {
        QFont bold = grdIngredients->font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        gridColumnWidths_.resize(kGridColumns, 0);
        int leastWidth = 0;
        for (int c = 0; c < kGridColumns; ++c) {
            int& width = gridColumnWidths_[static_cast<size_t>(c)];
            width = twipsToPixels(kColumnWidthsTwips[c], this);
            for (int r = 0; r < grid_.rows(); ++r) {
                if (grid_.isItemRow(r) || (r == grid_.lastRow() && c != colName)) continue;
                width = std::max(width, fm.horizontalAdvance(grid_.text(r, c)) + 10);
            }
            leastWidth += width;
            grdIngredients->setColumnWidth(c, width);
        }
        grdIngredients->setMinimumWidth(leastWidth +
                                        style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grdIngredients) +
                                        2 * grdIngredients->frameWidth() + 2);
    }
    fitColumnsToContents(grdIngredients);
}

void frmRecipe::Form_Load()
{
    // Placement waits until the layout knows the window's size (end of this).

    // The grid: its fixed rows (and whatever the recipe holds); the last one ends up current.
    // The designed widths, widened where this screen's bold font needs more
    // room for a column's texts, and again whenever a text grows.
    fitGridColumns();
    connect(&grid_, &RowModel::rowsReset, this, [this] { fitGridColumns(); });
    connect(&grid_, &RowModel::cellChanged, this, [this] { fitGridColumns(); });
    connect(&grid_, &RowModel::rowChanged, this, [this] { fitGridColumns(); });
    connect(&grid_, &RowModel::rowInserted, this, [this] { fitGridColumns(); });
    // A wider window gives the extra width to the ingredient names.
    grdIngredients->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grid_.setCurrent(grid_.lastRow(), kGridColumns - 1, 1);

    for (int k = 1; k <= 26; ++k)
        for (int c = 0; c < 3; ++c) colorStops[c][k] = kColorStops[k - 1][c];
    paintSwatch(QColor(colorStops[0][1], colorStops[1][1], colorStops[2][1]));

    isUpdating = true;
    clearStyleFilter();
    LoadBeerStyles();
    loadRecipeTypes();
    clearEditFields();
    isUpdating = false;
    isNewItem = false;

    showFields();
    showResults();
    showSaveState(doc_.isChanged());

    enableSetRecipeToThisStyle(true);
    inventoryUpdatePending = true;
    shoppingListUpdatePending = true;

    // The smallest size is the narrow layout's (at least the designed twips);
    // the grid takes whatever room is left.
    auto* scroller = static_cast<QScrollArea*>(centralWidget());
    const int bars = menuBar()->sizeHint().height() + tbToolBar->sizeHint().height();
    arrangeControls(false);
    const QSize least = scroller->widget()->minimumSizeHint();
    arrangeControls(true);
    wideLeast_ = scroller->widget()->minimumSizeHint();
    designWidth_ = std::max(twipsToPixels(kDesignWidthTwips, this), least.width());
    minimumHeight_ = std::max(twipsToPixels(kDesignHeightTwips, this), least.height() + bars);

    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The designed size where the screen has room, as wide as the wide layout
    // where the screen is; a smaller screen gets a window that fits it and
    // scrolls.
    // The frame is not known before the window manager has framed the window.
    const int frameW = std::max(frameGeometry().width() - width(), 2 * kFrameSideAllowance);
    const int frameH = std::max(frameGeometry().height() - height(), kTitleBarAllowance + kFrameSideAllowance);
    const int fittedHeight = std::min(minimumHeight_, std::max(200, avail.height() - frameH));
    // A window shorter than its layout scrolls: room for the scroll bar, so
    // that the right-hand controls are not cut off.
    const int bar = scroller->verticalScrollBar()->sizeHint().width();
    const int wideWidth = wideLeast_.width() + (fittedHeight - bars < wideLeast_.height() ? bar : 0);
    const int narrowWidth = designWidth_ + (fittedHeight < minimumHeight_ ? bar : 0);
    const int roomWidth = avail.width() - frameW;
    setMinimumSize(std::min(narrowWidth, roomWidth), fittedHeight);
    // On a small screen that minimum is the screen's, and the frame it allows
    // for may be smaller than the one the window manager draws.
    minimumFollowsScreen(this);
    resize(wideWidth <= roomWidth ? std::max(wideWidth, narrowWidth) : std::min(narrowWidth, roomWidth), fittedHeight);
    arrangeControls(wideWidth <= roomWidth);
    const int w = pixelsToTwips(width(), this);
    const int h = pixelsToTwips(height(), this);
    life_.restorePlacement(
        QRect((pixelsToTwips(avail.width(), this) - w) / 2, (pixelsToTwips(avail.height(), this) - h) / 2, w, h));
}

void frmRecipe::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

void frmRecipe::Form_Resize()
{
    // The window is free to grow, to the full screen too; the grid takes the
    // room. The edit panel goes beside the grid where the window has the room
    // of the wide layout. Below its smallest layout the window scrolls (see
    // buildControls).
    if (wideLeast_.isEmpty()) return; // still being built
    auto* scroller = static_cast<QScrollArea*>(centralWidget());
    const QSize room = scroller->size();
    const int bar = room.height() < wideLeast_.height() ? scroller->verticalScrollBar()->sizeHint().width() : 0;
    const bool wide = room.width() >= wideLeast_.width() + bar;
    if (wide != wide_) arrangeControls(wide);
}

void frmRecipe::closeEvent(QCloseEvent* event)
{
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel) {
        event->ignore();
        return;
    }
    life_.finishClose(event);
}

// After a restore of the data files nothing is saved, so nothing is asked.
bool frmRecipe::hasUnsavedWork() const { return doc_.isChanged() && !dataRestored; }

// The malt formulator exports into the current recipe.
bool frmRecipe::takesOtherWork() const { return !dataRestored; }

const QObject* frmRecipe::workDocument() const { return &doc_; }

MsgAnswer frmRecipe::askToSaveWork()
{
    // Lets the box being edited write its value back before the question.
    cmdChgUnitMash->setFocus(Qt::OtherFocusReason);
    // Enter saves: a single key never throws the brewer's work away.
    return platform::prompt().message(QStringLiteral("Recipe has Changed, Save Changes?"), MsgButtons::YesNoCancel,
                                      MsgIcon::Information, QStringLiteral("Save Recipe"), MsgDefault::First,
                                      messageHelp(paths::helpFilePath(), hcRecipe));
}

bool frmRecipe::settleUnsavedWork(MsgAnswer answer)
{
    // After a restore the files hold the backup: this older recipe is not stored over it.
    RecipeLibrarian* library = dataRestored ? nullptr : recipeWindowLinks.recipeLibrarian();
    const bool save = answer == MsgAnswer::Yes;
    const RecipeDocument::SaveResult saved =
        doc_.settleChanges(save ? RecipeDocument::Settle::Save : RecipeDocument::Settle::Drop, library);
    if (save && library) tellIfNoYeast(saved.hasYeast);
    // A save that failed keeps the changes: the recipe stays open with them.
    return !doc_.isChanged();
}

bool frmRecipe::settleBeforeClosing()
{
    // The malt formulator works on this recipe: its formulation is settled
    // first, with its own question, then the recipe's changes, as at the
    // program's end; the formulator closes with the window. A Cancel, or a
    // save that failed, keeps both open as they were.
    return settleWorkOn(&doc_);
}

void frmRecipe::Form_Unload(bool& cancel)
{
    if (!settleBeforeClosing()) {
        cancel = true;
        return;
    }
    if (frmComments* comments = findForm<frmComments>()) comments->hide();
    if (frmFermentation* fermentation = findForm<frmFermentation>()) fermentation->hide();
    if (frmStyleMatch* match = findForm<frmStyleMatch>()) match->close();
    enableSetRecipeToThisStyle(false);
    switchOffInventoryAddToRecipe();
}

void frmRecipe::enableSetRecipeToThisStyle(bool on)
{
    if (frmBeerStyles* browser = findForm<frmBeerStyles>()) browser->setSetRecipeEnabled(on);
}

void frmRecipe::switchOffInventoryAddToRecipe() { recipeWindowLinks.switchOffInventoryAddToRecipe(); }

// ---------------------------------------------------------------------------
// Showing the current recipe

void frmRecipe::connectDocument()
{
    connect(&doc_, &RecipeDocument::recipeReplaced, this, [this] { showNewRecipe(); });
    connect(&doc_, &RecipeDocument::fieldsChanged, this, [this] { showFields(); });
    connect(&doc_, &RecipeDocument::styleListChanged, this, [this] { LoadBeerStyles(); });
    connect(&doc_, &RecipeDocument::ingredientsChanged, this, [this] { showIngredientsChanged(); });
    connect(&doc_, &RecipeDocument::resultsChanged, this, [this] { showResults(); });
    connect(&doc_, &RecipeDocument::changedStateChanged, this, [this](bool changed) { showSaveState(changed); });
    connect(&doc_, &RecipeDocument::tooBitter, this, [this] { warnTooBitter(); });
    for (QLineEdit* box : findChildren<QLineEdit*>())
        connect(box, &QLineEdit::editingFinished, this, [this] { showHeldWarning(); });
    connect(&doc_, &RecipeDocument::styleNotRecognized, this, [](const QString& name) {
        platform::prompt().message(QStringLiteral("Beer Style '") + name +
                                       QStringLiteral("' is Not Recognized by Quintavelo"),
                                   MsgButtons::OK, MsgIcon::Information, QStringLiteral("Unknown Beer Style"));
    });
}

namespace {
void tellTooBitter() { platform::prompt().message(tooBitterText(), MsgButtons::OK, MsgIcon::Information, QString()); }
} // namespace

void frmRecipe::warnTooBitter()
{
    // A box the user is typing in (its text typed, not written by the window).
    auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (box && isAncestorOf(box) && box->isModified()) tooBitterHeld_ = true;
    // A warning already held comes once, when its edit has ended.
    if (tooBitterHeld_) return;
    tellTooBitter();
}

void frmRecipe::showHeldWarning()
{
    if (!tooBitterHeld_) return;
    // After the box has finished leaving (its number formatted and worked out).
    QTimer::singleShot(0, this, [this] {
        if (!tooBitterHeld_) return;
        tooBitterHeld_ = false;
        if (doc_.isTooBitter()) tellTooBitter();
    });
}

namespace {

// A box shows a new text; the same text leaves it (and its cursor) alone.
void showText(QLineEdit* box, const QString& text)
{
    if (box->text() != text) box->setText(text);
}

void showCaption(QLabel* label, const QString& text)
{
    if (label->text() != text) label->setText(text);
}

} // namespace

void frmRecipe::showNewRecipe()
{
    const bool was = isUpdating;
    isUpdating = true;
    clearEditFields();
    isUpdating = was;
    showFields();
    showResults();
    // No ingredient row shows as selected, and the grid shows its first rows.
    setSelectionHighlight(false);
    grdIngredients->scrollToTop();
}

void frmRecipe::showFields()
{
    const bool was = isUpdating;
    isUpdating = true;
    showText(txtRecipeTitle, doc_.title());
    if (doc_.recipeType() >= 0 && doc_.recipeType() < cboRecipeType->count())
        cboRecipeType->setCurrentIndex(doc_.recipeType());
    showStyleEntry();
    // A box being typed in keeps the brewer's text while the recipe has the
    // number from before it.
    showNumber(txtInitalBoilVolume, doc_.initialBoilVolume(), doc_.initialBoilVolumeText());
    showNumber(txtFermentVolume, doc_.fermentVolume(), doc_.fermentVolumeText());
    showCaption(lblRecipeUnitType, doc_.unitTypeCaption());
    for (QLabel* l : lblRecipeVolumeUnits) showCaption(l, doc_.volumeUnitsCaption());
    showCaption(lblMashType, doc_.mashTypeCaption());
    showCaption(lblMashEfficiency, doc_.mashEfficiencyCaption());
    showCaption(lblBoilTime, doc_.boilTimeCaption());
    enableMashCommands(doc_.recipe().mashType != 0);
    isUpdating = was;
}

void frmRecipe::showStyleEntry()
{
    int at = static_cast<int>(doc_.styleEntry());
    if (doc_.styleEntry() == StyleEntry::Listed) {
        // The entry of the recipe's own style, where two sources list one name.
        at = -1;
        for (int i = 2; i < cboBeerStyle->count() && at < 0; ++i)
            if (cboBeerStyle->itemData(i).toInt() == doc_.currentStyle() &&
                cboBeerStyle->itemText(i) == doc_.listedStyle())
                at = i;
        if (at < 0) at = cboBeerStyle->findText(doc_.listedStyle(), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (at < 2) at = static_cast<int>(StyleEntry::NotSpecified);
    }
    const QSignalBlocker quiet(cboBeerStyle);
    cboBeerStyle->setCurrentIndex(at);
}

void frmRecipe::showIngredientsChanged()
{
    if (isUpdating) return;
    grdIngredients_Click();
}

void frmRecipe::showSaveState(bool changed)
{
    QAction* save = toolButtons.value(QStringLiteral("Save"));
    if (!save) return;
    const QString key = changed ? QStringLiteral("Save-Changed") : QStringLiteral("Save");
    save->setIcon(imlToolbarIcons.value(key));
    save->setProperty("imageKey", key);
    save->setToolTip(changed ? QStringLiteral("Save Recipe - Changed") : QStringLiteral("Save Recipe"));
}

QString frmRecipe::toolButtonImage(const QString& key) const
{
    const QAction* a = toolButtons.value(key);
    return a ? a->property("imageKey").toString() : QString();
}

void frmRecipe::paintSwatch(const QColor& color)
{
    QPalette p = picColor->palette();
    p.setColor(QPalette::Window, color);
    picColor->setPalette(p);
}

// ---------------------------------------------------------------------------
// Tool bar and commands of other parts of the window

void frmRecipe::tbToolBar_ButtonClick(const QString& key) { clickToolButton(toolButtons, key); }


// ---------------------------------------------------------------------------
// Lists

void frmRecipe::LoadBeerStyles()
{
    // Filling the list is no choice of the user's: it shows the recipe's style.
    const QSignalBlocker quiet(cboBeerStyle);
    cboBeerStyle->clear();
    // The two entries without a style stand first, as their "<" sorts.
    cboBeerStyle->addItem(QStringLiteral("<Not A Recognized Beer Style>"), -1);
    cboBeerStyle->addItem(QStringLiteral("<Not Specified>"), -1);
    for (const StyleListEntry& e : doc_.styleList()) cboBeerStyle->addItem(e.text, e.index);
    showStyleEntry();
}

void frmRecipe::loadRecipeTypes()
{
    for (const QString& t : recipeTypes) cboRecipeType->addItem(t);
    cboRecipeType->setCurrentIndex(0);
}

// ---------------------------------------------------------------------------
// Ingredient rows

int16_t frmRecipe::getRowKind() const { return grid_.getRowKind(); }

// ---------------------------------------------------------------------------
// Edit panel

void frmRecipe::clearEditFields()
{
    currentItemType = -1;
    lblItem->setEnabled(false);
    txtItem->clear();
    txtItem->setEnabled(false);
    lblQty->setEnabled(false);
    txtQty->clear();
    txtQty->setEnabled(false);
    udcQty->setEnabled(false);
    cboUnits->setCurrentIndex(-1);
    cboUnits->setEnabled(false);
    txtCost->clear();
    txtCost->setEnabled(false);
    udcCost->setEnabled(false);
    showLine(lblExtract, txtExtraction, false);
    lblExtPct->hide();
    showLine(lblLovibond, txtColor, false);
    lblColorUnit->hide();
    chkMash->setChecked(false);
    chkMash->hide();
    cmdDeleteIngredient->setEnabled(false);
}

void frmRecipe::showIngredientDetails(int16_t kind, int16_t previousKind)
{
    const int r = grid_.row();
    lblItem->setEnabled(true);
    txtItem->setEnabled(true);
    txtItem->setText(grid_.text(r, colName));
    lblQty->setEnabled(true);
    txtQty->setEnabled(true);
    udcQty->setEnabled(true);
    txtQty->setText(grid_.text(r, colQuantity));
    cboUnits->setEnabled(true);
    txtCost->setEnabled(true);
    txtCost->setText(grid_.text(r, colCost));
    // The row's cost, whole: the box may show it rounded.
    currentUnitCost = grid_.value(r, colCost);
    udcCost->setEnabled(true);

    auto fillUnits = [this](const QStringList& units) {
        cboUnits->clear();
        cboUnits->addItems(units);
    };
    const bool weightBefore = previousKind == kindMalt || previousKind == kindHops;
    switch (kind) {
    case kindMalt:
    case kindHops:
        if (!weightBefore) fillUnits(weightUnits);
        lblExtract->setText(kind == kindMalt ? QStringLiteral("Extraction Rating:") : QStringLiteral("Alpha %:"));
        showLine(lblExtract, txtExtraction, true);
        // "1.036" is an extraction rating and "1.500" an alpha of 1.5 on every desktop.
        txtExtraction->setRange(kind == kindMalt ? NumberRange{0, 2} : NumberRange{0, 100});
        txtExtraction->setText(grid_.text(r, colExtraction));
        if (kind == kindMalt) {
            lblExtPct->setText(extractionPercentCaption(grid_.value(r, colExtraction)));
            lblExtPct->show();
        } else {
            lblExtPct->hide();
        }
        lblLovibond->setText(kind == kindMalt ? QStringLiteral("Color:") : QStringLiteral("Boil Time:"));
        showLine(lblLovibond, txtColor, true);
        lblColorUnit->setText(kind == kindMalt ? QStringLiteral("\u00B0L") : QStringLiteral("min"));
        lblColorUnit->setToolTip(kind == kindMalt ? QStringLiteral("degrees Lovibond") : QStringLiteral("minutes"));
        lblColorUnit->show();
        txtColor->setText(grid_.text(r, colColor));
        if (kind == kindMalt) {
            chkMash->show();
            chkMash->setChecked(grid_.text(r, colMash) == QLatin1String("Yes"));
        } else {
            chkMash->hide();
        }
        break;
    case kindOther:
    case kindYeast:
        if (previousKind != kind) fillUnits(kind == kindOther ? otherUnits : yeastUnits);
        if (kind == kindYeast) lblExtract->setText(QStringLiteral("Attenuation %:"));
        txtExtraction->setRange(NumberRange{0, 100});
        showLine(lblExtract, txtExtraction, kind == kindYeast);
        if (kind == kindYeast) txtExtraction->setText(grid_.text(r, colExtraction));
        lblExtPct->hide();
        showLine(lblLovibond, txtColor, false);
        lblColorUnit->hide();
        chkMash->setChecked(false);
        chkMash->hide();
        break;
    default:
        break;
    }
    currentRow = r;
    cboUnits->setCurrentIndex(grid_.rowData(r) < cboUnits->count() ? grid_.rowData(r) : -1);
    cmdDeleteIngredient->setEnabled(true);
}

// ---------------------------------------------------------------------------
// Grid handlers

void frmRecipe::grdIngredients_Click()
{
    isUpdating = true;
    if (grid_.isItemRow(grid_.row())) {
        if (cmdDeleteIngredient->isEnabled()) {
            // The box being edited formats and writes back into the row shown so
            // far: its focus-out runs within setFocus.
            isUpdating = false;
            udcQty->setFocus(Qt::OtherFocusReason);
            isUpdating = true;
        }
        setSelectionHighlight(true);
        const int16_t previous = currentItemType;
        currentItemType = getRowKind();
        showIngredientDetails(currentItemType, previous);
        (isNewItem ? txtItem : txtQty)->setFocus(Qt::OtherFocusReason);
    } else {
        setSelectionHighlight(false);
        clearEditFields();
    }
    isUpdating = false;
}

void frmRecipe::grdIngredients_EnterCell() { grdIngredients_Click(); }

void frmRecipe::grdIngredients_DblClick()
{
    const int r = grid_.row();
    if (grid_.isItemRow(r)) {
        cmdDeleteIngredient->setEnabled(true);
        return;
    }
    grid_.toggleSection(r);
    cmdDeleteIngredient->setEnabled(false);
}

void frmRecipe::grdIngredients_MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y)
{
    if (button != Qt::RightButton) return;
    int r = grdIngredients->rowAt(y);
    // Below the last row the last row counts.
    if (r < 0) r = y < 0 ? 0 : grid_.lastRow();
    grid_.setCurrent(r, colName, colMash);
    grdIngredients_Click();

    const int current = grid_.row();
    mnuSortDown->setEnabled(grid_.canMoveDown(current));
    mnuSortUp->setEnabled(grid_.canMoveUp(current));
    mnuSort->popup(grdIngredients->viewport()->mapToGlobal(QPoint(x, y)));
}

bool frmRecipe::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdIngredients->viewport()) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            // The right button chooses its row itself, on release.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) return true;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::RightButton) {
                const QPoint at = me->position().toPoint();
                grdIngredients_MouseUp(me->button(), me->modifiers(), at.x(), at.y());
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmRecipe::cboUnits_Click()
{
    if (isUpdating || !grid_.isItemRow(currentRow)) return;
    // A weight is converted: the boxes show the row's new quantity and cost.
    const WeightUnitChange change =
        doc_.setIngredientUnit(currentRow, cboUnits->currentIndex(), grid_.value(currentRow, colQuantity),
                               grid_.value(currentRow, colCost));
    if (currentItemType == kindMalt || currentItemType == kindHops) {
        isUpdating = true;
        txtQty->setText(grid_.text(currentRow, colQuantity));
        currentUnitCost = change.unitCost;
        txtCost->setText(grid_.text(currentRow, colCost));
        isUpdating = false;
    }
}

void frmRecipe::chkMash_Click()
{
    if (isUpdating) return;
    doc_.setIngredientMash(currentRow, chkMash->isChecked());
}

void frmRecipe::cmdAddNew_Click(int index)
{
    // The recipe shows the new row in the edit panel, its name box focused.
    isNewItem = true;
    doc_.addNewIngredient(index);
    isNewItem = false;
}

void frmRecipe::cmdAddIngredients_Click() { mnuViewInventoryLists_Click(); }

void frmRecipe::cmdDeleteIngredient_Click()
{
    const int r = grid_.row();
    const QString text = QStringLiteral("Do you want to Delete \"") + grid_.text(r, colName) +
                         QStringLiteral("\" from the Recipe?");
    if (platform::prompt().message(text, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Delete Ingredient"), MsgDefault::Second) !=
        MsgAnswer::Yes)
        return;
    doc_.removeIngredient(r);
}

void frmRecipe::mnuSortUp_Click()
{
    const int r = grid_.row();
    if (!grid_.canMoveUp(r)) return;
    doc_.swapIngredients(r, r - 1);
    // The selection and the edit panel go with the moved ingredient.
    grid_.setRow(r - 1);
    grdIngredients_Click();
}

void frmRecipe::mnuSortDown_Click()
{
    const int r = grid_.row();
    if (!grid_.canMoveDown(r)) return;
    doc_.swapIngredients(r, r + 1);
    grid_.setRow(r + 1);
    grdIngredients_Click();
}

void frmRecipe::mnuSortRecipe_Click(int index)
{
    if (index < 0 || index > 2) return;
    grid_.setRow(0);
    grdIngredients_Click();
    doc_.sortIngredients(static_cast<GridSort>(index));
}

} // namespace qv
