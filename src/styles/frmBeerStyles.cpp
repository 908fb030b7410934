/*
 * Shows the style database BeerStyles::db as a sortable list with a detail panel, and runs the
 * commands that edit, delete, import, export, print and find styles or hand one to a recipe. A
 * list row is not a place in the style table: styleOfRow turns one into the other. db.selected and
 * the view's current row are kept in step, with filling_ silencing the view's signal while the
 * program moves the selection. Delete and import change a copy, save it through
 * commitStyleDatabase, and then refresh the list and tell the recipe window.
 */
#include "styles/frmBeerStyles.h"
#include "kit/UiLayout.h"
#include "kit/UiMenuKeys.h"
#include "kit/UiToolBar.h"
#include "kit/UiImportProgress.h"

#include "services/Global.h"
#include "services/Printing.h"
#include "services/QtDrawTarget.h"
#include "services/ShowHelp.h"
#include "services/frmFind.h"
#include "services/frmPreview.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "common/DialogFolders.h"
#include "kit/UiRecipeListIcons.h"
#include "platform/Platform.h"
#include "styles/BeerStyles.h"
#include "styles/UiStyleSave.h"
#include "styles/StyleExchange.h"
#include "styles/StyleListModels.h"
#include "styles/StyleMatch.h"
#include "styles/StyleReport.h"
#include "kit/UiItemModels.h"
#include "styles/dlgBeerStyleStats.h"
#include "styles/dlgStyleSource.h"
#include "styles/frmEditBeerStyle.h"
#include "styles/frmEditCategories.h"
#include "styles/StyleLinks.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QResizeEvent>
#include <QToolBar>
#include <QTableView>
#include <QVBoxLayout>

namespace qv {

namespace {

// Passed both to the window's life_ and to the file dialogs that remember their folder, so a
// changed text affects both.
const QString kSection = QStringLiteral("Beer Styles");
const QString kFilter = QStringLiteral("CSV Files (*.csv)|*.csv|Text Files (*.txt)|*.txt|All Files (*.*)|*.*");

// The value of a range pair as the detail panel shows it.
QString rangeText(const std::array<double, 2>& p, const QString& pattern)
{
    // An empty pattern asks for the plain number, as used for bitterness and colour; gravities and
    // alcohol pass a pattern with fixed decimals.
    if (pattern.isEmpty()) return plainNumber(p[0]) + QLatin1Char('-') + plainNumber(p[1]);
    return shownNumber(p[0], pattern) + QLatin1Char('-') + shownNumber(p[1], pattern);
}

// Import and export share this request and differ only in the title and the suggested file name.
FileDialogRequest styleFileRequest(const QString& title, const QString& fileName)
{
    FileDialogRequest r;
    r.title = title;
    r.filter = kFilter;
    r.filterIndex = 1;
    r.defaultExt = QStringLiteral("csv");
    r.fileName = fileName;
    r.overwritePrompt = true;
    return r;
}

} // namespace

frmBeerStyles* frmBeerStyles::instance() { return formInstance<frmBeerStyles>(); }

frmBeerStyles::frmBeerStyles()
    : QMainWindow(nullptr), life_(this, QStringLiteral("frmBeerStyles"), kSection, PlacementKeys::All, true)
{
    setWindowTitle(QStringLiteral("Beer Styles"));
    buildMenus();
    buildToolBar();
    buildControls();
    // Needs all three build steps done: it clears the value labels, switches menu actions and tool
    // buttons off, and fills the list.
    Form_Load();
    // F1 opens the window's help page.
    addHelpKey(this, hcBeerStyles);
    // The standard keys of the commands, shown in the menus.
    giveStandardKey(mnuToolsFind, QKeySequence::Find);
    // Index 1 prints directly; index 0, the preview, gets no key.
    giveStandardKey(mnuFilePrint[1], QKeySequence::Print);
    giveStandardKey(mnuFileClose, QKeySequence::Close);
    plainTextLabels(this);
}

frmBeerStyles::~frmBeerStyles() = default;

void frmBeerStyles::buildMenus()
{
    // For commands whose handler takes no argument. Those that share a handler and pass an index
    // (import, print, sort) are connected by hand below.
    auto add = [this](QMenu* menu, const QString& text, void (frmBeerStyles::*handler)()) {
        return addMenuCommand(menu, text, this, handler);
    };
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QMenu* import = file->addMenu(QStringLiteral("&Import Beer Styles"));
    // The index reaches mnuFileImportData_Click, where 0 means replace and 1 means add, so the
    // order of the two actions matters.
    mnuFileImportData[0] = import->addAction(QStringLiteral("&Replace Existing Styles..."));
    mnuFileImportData[1] = import->addAction(QStringLiteral("&Add to Existing Styles..."));
    for (int i = 0; i < 2; ++i)
        connect(mnuFileImportData[static_cast<size_t>(i)], &QAction::triggered, this,
                [this, i] { mnuFileImportData_Click(i); });
    mnuFileExport = add(file, QStringLiteral("&Export Beer Styles"), &frmBeerStyles::mnuFileExport_Click);
    file->addSeparator();
    mnuFilePageSetup = add(file, QStringLiteral("Page Set&up..."), &frmBeerStyles::mnuFilePageSetup_Click);
    mnuFilePrint[0] = file->addAction(QStringLiteral("Print Pre&view"));
    mnuFilePrint[1] = file->addAction(QStringLiteral("&Print"));
    for (int i = 0; i < 2; ++i)
        connect(mnuFilePrint[static_cast<size_t>(i)], &QAction::triggered, this, [this, i] { mnuFilePrint_Click(i); });
    file->addSeparator();
    mnuFileClose = add(file, QStringLiteral("&Close"), &frmBeerStyles::mnuFileClose_Click);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEditAddNew = add(edit, QStringLiteral("&Add New Beer Style"), &frmBeerStyles::mnuEditAddNew_Click);
    mnuEditDelete = add(edit, QStringLiteral("&Delete Beer Style"), &frmBeerStyles::mnuEditDelete_Click);
    mnuEditEdit = add(edit, QStringLiteral("&Edit Beer Style"), &frmBeerStyles::mnuEditEdit_Click);
    edit->addSeparator();
    mnuEditCategories = add(edit, QStringLiteral("Edit Beer Ca&tegories"), &frmBeerStyles::mnuEditCategories_Click);

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    mnuToolsStats = add(tools, QStringLiteral("Beer Style S&tatistics..."), &frmBeerStyles::mnuToolsStats_Click);
    tools->addSeparator();
    mnuToolsFind = add(tools, QStringLiteral("&Find"), &frmBeerStyles::mnuToolsFind_Click);
    tools->addSeparator();
    mnuToolsSortBy[0] = tools->addAction(QStringLiteral("Sort (&A..Z)"));
    mnuToolsSortBy[1] = tools->addAction(QStringLiteral("Sort (&Z..A)"));
    for (int i = 0; i < 2; ++i) {
        QAction* a = mnuToolsSortBy[static_cast<size_t>(i)];
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] {
            // The check mark follows checkedSortItem, not the click.
            mnuToolsSortBy_Click(i);
            // Qt has already toggled the clicked action when triggered arrives. Choosing the
            // checked item again would uncheck it, and mnuToolsSortBy_Click returns at once for
            // that index, so this loop puts the mark back.
            for (int k = 0; k < 2; ++k) mnuToolsSortBy[static_cast<size_t>(k)]->setChecked(checkedSortItem_ == k);
        });
    }
    tools->addSeparator();
    mnuToolsCreate = add(tools, QStringLiteral("&Create a New Recipe"), &frmBeerStyles::mnuToolsCreate_Click);
    tools->addSeparator();
    mnuToolsSetRecipe = add(tools, QStringLiteral("&Set Recipe to This Style"), &frmBeerStyles::mnuToolsSetRecipe_Click);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* contents = help->addAction(QStringLiteral("&Contents..."));
    connect(contents, &QAction::triggered, this, [] { showHelpContext(paths::helpFilePath(), hcBeerStyles); });
    QAction* index = help->addAction(QStringLiteral("&Index..."));
    connect(index, &QAction::triggered, this, [] { showHelpIndex(paths::helpFilePath()); });
    QAction* search = help->addAction(QStringLiteral("&Search for Help On..."));
    connect(search, &QAction::triggered, this, [] { showHelpSearch(paths::helpFilePath()); });
}

void frmBeerStyles::buildToolBar()
{
    tbToolBar = addWindowToolBar(this, QStringLiteral("Tool Bar"), 16);
    // In button order; a button without a key is a separator.
    const struct {
        const char* key;
        const char* tip;
        const char* image;
        // Empty for separators, which the loop below passes over before it uses the handler.
        std::function<void()> handler;
    } buttons[] = {
        {"", "", "", {}},
        {"New", "Add New Beer Style", "New", [this] { mnuEditAddNew_Click(); }},
        {"Edit", "Edit Beer Style", "Properties", [this] { mnuEditEdit_Click(); }},
        {"", "", "", {}},
        {"Delete", "Delete Beer Style", "Delete", [this] { mnuEditDelete_Click(); }},
        {"", "", "", {}},
        {"Print", "Print", "Print", [this] { mnuFilePrint_Click(1); }},
        {"Preview", "Print Preview", "Preview", [this] { mnuFilePrint_Click(0); }},
        {"", "", "", {}},
        {"Find", "Find", "Find", [this] { mnuToolsFind_Click(); }},
        {"SortAsc", "Sort A..Z", "SortAsc", [this] { mnuToolsSortBy_Click(0); }},
        {"SortDes", "Sort Z..A", "SortDes", [this] { mnuToolsSortBy_Click(1); }},
        {"", "", "", {}},
        {"Help", "Help", "Help", [] { showHelpContext(paths::helpFilePath(), hcBeerStyles); }},
    };
    for (const auto& b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        if (key.isEmpty()) {
            tbToolBar->addSeparator();
            continue;
        }
        // The pictures are those of the recipe list where the two share a command.
        static const QMap<QString, QString> images = {{QStringLiteral("SortAsc"), QStringLiteral("Sortasc")},
                                                      {QStringLiteral("SortDes"), QStringLiteral("Sortdes")},
                                                      {QStringLiteral("Properties"), QStringLiteral("Open")}};
        // A name without an entry in images stands for itself: "SortAsc" becomes "Sortasc", while
        // "New" stays "New".
        const QString image = QString::fromLatin1(b.image);
        // The button is also entered in toolButtons under its key. enableStyleCommands looks up
        // "Edit" and "Delete" there and uses the result directly, so those two keys must stay as
        // spelled.
        addToolButton(tbToolBar, key, recipeListIcon(images.value(image, image)), QString::fromLatin1(b.tip), toolButtons,
                      b.handler);
    }
}

void frmBeerStyles::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    auto* h = new QHBoxLayout(central);
    h->setContentsMargins(6, 6, 6, 6);

    lvBeerStyles = new QTableView(central);
    listModel_ = new StyleListModel(this);
    // Must come before the connection to selectionModel() below: a view has a selection model only
    // once it has a model, and gets a new one when the model is set.
    showRows(lvBeerStyles, listModel_);
    lvBeerStyles->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvBeerStyles->setSelectionMode(QAbstractItemView::SingleSelection);
    lvBeerStyles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvBeerStyles->setShowGrid(false);
    lvBeerStyles->setWordWrap(false);
    lvBeerStyles->verticalHeader()->hide();
    lvBeerStyles->verticalHeader()->setDefaultSectionSize(lvBeerStyles->fontMetrics().height() + 4);
    lvBeerStyles->horizontalHeader()->setHighlightSections(false);
    lvBeerStyles->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lvBeerStyles->horizontalHeader()->setSectionsClickable(true);
    shareColumnsWidth(lvBeerStyles, 2);
    // The category's name and the style's name share what the source leaves.
    lvBeerStyles->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The list takes 65 % of the width, however wide the window grows; the
    // panel the rest, beside it.
    lvBeerStyles->setMinimumWidth(twipsToPixels(2000, this));
    // Stretch 13 here against 7 for the panel gives 13 / 20, the 65 %.
    h->addWidget(lvBeerStyles, 13);

    auto* panel = new QWidget(central);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 0, 0, 0);
    // The position of a caption is also the index of its value in lblValues, on which
    // showStyleDetails and detailValue rely. The eleventh caption has no value label; it heads the
    // text box below.
    const char* captions[11] = {"Beer Category ID:", "Category:",          "SubCategory:",      "Beer Style Source:",
                                "Beer Style Name:",  "Original Gravity:",  "Final Gravity:",    "Bitterness (IBU):",
                                "Color (SRM):",      "Alcohol %:",         "Additional Information:"};
    for (int i = 0; i < 11; ++i) {
        lblLabels[static_cast<size_t>(i)] = new QLabel(QString::fromLatin1(captions[i]), panel);
        if (i < 10) {
            grid->addWidget(lblLabels[static_cast<size_t>(i)], i, 0, Qt::AlignTop);
            QLabel* v = new QLabel(panel);
            v->setTextInteractionFlags(Qt::TextSelectableByMouse);
            if (i == 4) {
                // A long name wraps.
                v->setWordWrap(true);
                v->setMinimumHeight(v->fontMetrics().height() * 2);
                v->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            }
            lblValues[static_cast<size_t>(i)] = v;
            grid->addWidget(v, i, 1);
        } else {
            grid->addWidget(lblLabels[10], i, 0, 1, 2);
        }
    }
    txtDetails = new QPlainTextEdit(panel);
    txtDetails->setReadOnly(true);
    // Tab passes over the box, while a click still gives it the focus so that its text can be
    // selected and copied.
    txtDetails->setFocusPolicy(Qt::ClickFocus);
    txtDetails->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->addWidget(txtDetails, 11, 0, 1, 2);
    // All spare height goes to the text box in row 11, so the value rows above keep their size.
    grid->setRowStretch(11, 1);
    grid->setColumnStretch(1, 1);
    h->addWidget(panel, 7);

    // Needed beside currentRowChanged, which stays silent when the row clicked is already the
    // current one. A click on another row runs the handler through both signals, which only shows
    // the same details twice.
    connect(lvBeerStyles, &QTableView::clicked, this, [this] { lvBeerStyles_Click(); });
    connect(lvBeerStyles->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        // Keys move the selection too; a selection made by the program stays quiet.
        if (filling_) return;
        BeerStyles::db.selected = selectedRow();
        lvBeerStyles_Click();
    });
    connect(lvBeerStyles, &QTableView::doubleClicked, this, [this] { lvBeerStyles_DblClick(); });
    // Sections count from 0 and the handler takes columns from 1. A click on "Beer Style" is
    // section 2, is passed as 3, and is stored as sort column 2 again.
    connect(lvBeerStyles->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int section) { lvBeerStyles_ColumnClick(section + 1); });

    setMinimumSize(twipsToPixels(6000, this), twipsToPixels(5145, this) - menuBar()->sizeHint().height());
}

void frmBeerStyles::Form_Load()
{
    // Without a screen, a width of 1600 pixels is assumed.
    const int screenTwips = pixelsToTwips(screen() ? screen()->availableGeometry().width() : 1600, this);
    // The rectangle is in twips: it starts 10000 short of the available width and is 9000 wide,
    // which leaves 1000 free at the right.
    life_.restorePlacement(QRect(screenTwips - 10000, 2000, 9000, 5600));
    BeerStyles::initStyleFieldNames();
    for (QLabel* v : lblValues) v->clear();
    // -1 means that neither sort item is checked, so mnuToolsSortBy_Click does not take the first
    // choice of either one for a repeat.
    checkedSortItem_ = -1;
    // Edit and Delete stay off until lvBeerStyles_Click shows a style, so with an empty list they
    // remain off.
    enableStyleCommands(false);
    // Built on first use, perhaps while the recipe window is open: then a style can go to its recipe.
    mnuToolsSetRecipe->setEnabled(styleLinks.recipeWindowShown());
    refreshList();
    // The store's load selected the first style.
    if (BeerStyles::db.selected >= 0) lvBeerStyles_Click();
}

// Reads the store's list again and puts the view on db.selected. While filling_ is set,
// currentRowChanged is ignored; otherwise a row change caused by the reset could overwrite
// db.selected before it is read here. The detail panel is not touched, so callers that need it
// renewed go on to lvBeerStyles_Click.
void frmBeerStyles::refreshList()
{
    filling_ = true;
    listModel_->reset();
    const int row = BeerStyles::db.selected;
    if (row >= 0 && row < listModel_->rowCount()) {
        const QModelIndex at = lvBeerStyles->model()->index(row, 0);
        lvBeerStyles->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
        lvBeerStyles->scrollTo(at);
    }
    filling_ = false;
}

int frmBeerStyles::listCount() const { return listModel_->rowCount(); }

QString frmBeerStyles::listText(int row, int column) const { return listModel_->cellText(row, column); }

// Asks the view, not db.selected, and gives -1 when there is no current row; the commands test for
// that before they use the row.
int frmBeerStyles::selectedRow() const
{
    const QModelIndex at = lvBeerStyles->selectionModel()->currentIndex();
    return at.isValid() ? at.row() : -1;
}

// Moves the selection from the program, without the signal and without renewing the details.
// showStyle calls lvBeerStyles_Click afterwards, and for Find that is the part of findItemClick.
void frmBeerStyles::selectRow(int row)
{
    BeerStyles::db.selected = row;
    filling_ = true;
    if (row >= 0 && row < listModel_->rowCount()) {
        const QModelIndex at = lvBeerStyles->model()->index(row, 0);
        lvBeerStyles->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
        lvBeerStyles->scrollTo(at);
    } else {
        // clear() drops the current index as well as the selection, so selectedRow() then returns
        // -1.
        lvBeerStyles->selectionModel()->clear();
    }
    filling_ = false;
}

// i counts from 0 in the order of the captions: 4 is the style's name, 9 its alcohol range.
QString frmBeerStyles::detailValue(int i) const { return lblValues.at(static_cast<size_t>(i))->text(); }
QString frmBeerStyles::detailComment() const { return txtDetails->toPlainText(); }
bool frmBeerStyles::editCommandsEnabled() const { return mnuEditEdit->isEnabled(); }
bool frmBeerStyles::setRecipeEnabled() const { return mnuToolsSetRecipe->isEnabled(); }
// Form_Load sets this state once, when the window is built; a later change has to come through
// here.
void frmBeerStyles::setSetRecipeEnabled(bool on) { mnuToolsSetRecipe->setEnabled(on); }

// The menu actions and the tool buttons are separate objects, so both pairs are switched together
// to keep them in agreement.
void frmBeerStyles::enableStyleCommands(bool enabled)
{
    mnuEditEdit->setEnabled(enabled);
    mnuEditDelete->setEnabled(enabled);
    toolButtons.value(QStringLiteral("Edit"))->setEnabled(enabled);
    toolButtons.value(QStringLiteral("Delete"))->setEnabled(enabled);
}

// Beside mouse clicks and keys, the program calls this after refreshList or selectRow, since
// neither of them renews the panel.
void frmBeerStyles::lvBeerStyles_Click()
{
    enableStyleCommands(true);
    showStyleDetails();
}

// Goes from the row to the style's place in the table, and from the style's categoryIndex to its
// category. Without a current row, or with a row that has no style in the table, it returns early
// and the panel keeps its text.
void frmBeerStyles::showStyleDetails()
{
    const StyleDatabase& d = BeerStyles::db;
    const int row = selectedRow();
    if (row < 0) return;
    BeerStyles::db.selected = row;
    const int i = d.styleOfRow(row);
    if (i < 0) return;
    const BeerStyleRec& s = d.styles[static_cast<size_t>(i)];
    // categoryIndex is a key to be looked up, not a position in categories. A style whose category
    // is not found still shows its own data; only the first three values become "<Unknown>".
    const int c = d.findCategory(s.categoryIndex);
    if (c < 0) {
        for (int k = 0; k < 3; ++k) lblValues[static_cast<size_t>(k)]->setText(QStringLiteral("<Unknown>"));
    } else {
        const BeerCategoryRec& cat = d.categories[static_cast<size_t>(c)];
        lblValues[0]->setText(trimRightBlanks(cat.categoryId));
        lblValues[1]->setText(trimRightBlanks(cat.category));
        lblValues[2]->setText(trimRightBlanks(cat.subCategory));
    }
    lblValues[3]->setText(BeerStyles::sourceName(s.styleSource));
    lblValues[4]->setText(trimBlanks(s.styleName));
    lblValues[5]->setText(rangeText(s.og, QStringLiteral("0.000")));
    lblValues[6]->setText(rangeText(s.fg, QStringLiteral("0.000")));
    lblValues[7]->setText(rangeText(s.ibu, QString()));
    lblValues[8]->setText(rangeText(s.srm, QString()));
    lblValues[9]->setText(rangeText(s.abv, QStringLiteral("0.0")));
    // Comments read from a file keep its CR LF line ends.
    txtDetails->setPlainText(trimBlanks(d.list[row].tag).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void frmBeerStyles::LogHighlight(QStringList& log, int16_t fieldIndex, const QStringList& fields, int16_t lastIndex,
                                 const QString& expected)
{
    // The qv:: is needed: the bare name would find this member first, and it would call itself.
    // The same holds for printBeerStyles below.
    qv::LogHighlight(log, fieldIndex, fields, lastIndex, expected);
}

void frmBeerStyles::printBeerStyles(DrawTarget& target, double zoom) { qv::printBeerStyles(target, zoom); }

// The name must match exactly, including case. Where several rows share it, the first in the shown
// order is taken; without a match the selection stays as it is.
void frmBeerStyles::showStyle(const QString& name)
{
    const StyleDatabase& d = BeerStyles::db;
    for (int row = 0; row < d.list.size(); ++row) {
        if (d.list[row].styleName == name) {
            selectRow(row);
            lvBeerStyles_Click();
            return;
        }
    }
}

// ---------------------------------------------------------------------------
// Sorting

void frmBeerStyles::lvBeerStyles_ColumnClick(int column)
{
    StyleDatabase& d = BeerStyles::db;
    // Only the column and the sorted flag are set. The direction last chosen through
    // mnuToolsSortBy_Click carries over, so after Z..A a click on another heading sorts that
    // column downwards too.
    d.sort.column = column - 1;
    d.sort.sorted = true;
    d.applySort();
    refreshList();
}

void frmBeerStyles::mnuToolsSortBy_Click(int index)
{
    if (index == checkedSortItem_) return;
    checkedSortItem_ = static_cast<int16_t>(index);
    // The marks are set here too, because the tool bar buttons call this method directly and do
    // not pass through the menu's own handler.
    for (int k = 0; k < 2; ++k) mnuToolsSortBy[static_cast<size_t>(k)]->setChecked(k == index);
    StyleDatabase& d = BeerStyles::db;
    // Column 2 is "Beer Style", and the last value is true for index 1, the Z..A order.
    d.sort = {true, 2, index == 1};
    d.applySort();
    refreshList();
}

// ---------------------------------------------------------------------------
// Commands

// The open recipe finds its style again in a changed table (its list follows).
static void tellCurrentRecipe()
{
    // A delete moves every later style down one place and an import can change the whole table, so
    // a position held by the recipe window may no longer be right.
    if (styleLinks.recipeWindowLoaded()) styleLinks.styleTableChanged();
}

void frmBeerStyles::lvBeerStyles_DblClick() { mnuEditEdit_Click(); }

void frmBeerStyles::tbToolBar_ButtonClick(const QString& key) { clickToolButton(toolButtons, key); }

void frmBeerStyles::mnuToolsFind_Click() { frmFind::showFor(findStyles, this); }

void frmBeerStyles::mnuFileClose_Click() { close(); }

// Both commands go through the one frmPreview. For index 0 its window is brought to the front
// first; for index 1 it is only told to print and is not shown from here.
void frmBeerStyles::mnuFilePrint_Click(int index)
{
    frmPreview* preview = frmPreview::instance();
    if (index == 0) {
        preview->show();
        preview->raise();
        preview->activateWindow();
    }
    preview->printReport(reportBeerStyles, static_cast<int16_t>(index));
}

void frmBeerStyles::mnuFilePageSetup_Click() { runPageSetup(this); }

void frmBeerStyles::mnuToolsStats_Click()
{
    // The figures are only read: the window opens over the browser and the
    // command returns at once.
    auto* dialog = new dlgBeerStyleStats(this);
    // No pointer to the dialog is kept, so it deletes itself on closing. Otherwise each use would
    // leave another hidden child until the browser itself is destroyed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// ---------------------------------------------------------------------------
// Style editor commands

void frmBeerStyles::runStyleEditor(int position)
{
    frmEditBeerStyle editor(position);
    // Tells code outside this function which style is being edited while exec() runs. The value -1
    // stands both for a new style and for no edit at all, and it is put back afterwards.
    BeerStyles::EditStyleIndex = static_cast<int16_t>(position);
    editor.exec();
    BeerStyles::EditStyleIndex = -1;
    // The list is read again even after a cancelled edit; the details and the recipe window follow
    // only an accepted one.
    refreshList();
    if (editor.accepted()) {
        lvBeerStyles_Click();
        tellCurrentRecipe();
    }
}

void frmBeerStyles::mnuEditEdit_Click()
{
    const int row = selectedRow();
    // A double click on the list calls this method directly, whatever the state of the Edit
    // action, so the row is tested here as well.
    if (row < 0) return;
    const int p = BeerStyles::db.styleOfRow(row);
    if (p < 0) return;
    runStyleEditor(p);
}

void frmBeerStyles::mnuEditAddNew_Click() { runStyleEditor(-1); }

void frmBeerStyles::mnuEditDelete_Click()
{
    const int row = selectedRow();
    if (row < 0) return;
    // The second button, No, is the default, so pressing Enter alone does not delete the style.
    const MsgAnswer answer = platform::prompt().message(
        QStringLiteral("Do you want to Delete the \"") + BeerStyles::db.list[row].styleName +
            QStringLiteral("\" Beer Style?"),
        MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Delete Beer Style"), MsgDefault::Second);
    if (answer != MsgAnswer::Yes) return;
    const int p = BeerStyles::db.styleOfRow(row);
    if (p < 0) {
        platform::prompt().message(QStringLiteral("Beer Style Not Found (Index -1)"), MsgButtons::OK, MsgIcon::None,
                                   QStringLiteral("Internal Error"));
        return;
    }
    // Deleted from a copy, which becomes the database once the files hold it:
    // a refused save (told) leaves the style listed and in use.
    auto changed = std::make_unique<StyleDatabase>(BeerStyles::db);
    StyleDatabase& d = *changed;
    // The count goes down first so that the loop below ends on the old last record. With five
    // styles and p = 2 the count becomes 4, and records 3 and 4 move to places 2 and 3; the old
    // entry at place 4 then lies beyond the count.
    --d.styleCount;
    // The list goes by shown row and the table by position p, so the two removals use different
    // indexes.
    d.list.removeAt(row);
    for (int i = p; i < d.styleCount; ++i) d.styles[static_cast<size_t>(i)] = d.styles[static_cast<size_t>(i + 1)];
    // Deleting the last of five rows turns a selection of 4 into 3. A row deleted further up keeps
    // its number, which now names the style that followed it. After the only style is deleted the
    // result is -1.
    if (d.selected >= d.list.size()) d.selected = static_cast<int>(d.list.size()) - 1;
    if (d.selected > row) --d.selected;
    if (BeerStyles::commitStyleDatabase(d, QStringLiteral("mnuEditDelete_Click")) != 0) return;
    refreshList();
    tellCurrentRecipe();
    // With no row left, showStyleDetails would return early and leave the deleted style's text
    // standing, so the panel is cleared here.
    if (BeerStyles::db.list.isEmpty()) {
        for (QLabel* v : lblValues) v->clear();
        txtDetails->clear();
        return;
    }
    lvBeerStyles_Click();
}

void frmBeerStyles::mnuEditCategories_Click()
{
    frmEditCategories editor;
    editor.exec();
}

// ---------------------------------------------------------------------------
// Exchange files

void frmBeerStyles::mnuFileExport_Click()
{
    const QString path = platform::saveFileInRememberedFolder(
        kSection, styleFileRequest(QStringLiteral("Export Beer Styles to CSV File"), QStringLiteral("QVStyles2.csv")));
    // An empty path means that no file was chosen.
    if (path.isEmpty()) return;
    StyleExport ex = exportStyleFile(BeerStyles::db, path, platform::clock().now());
    // A full disk is told and may be retried; a file that could not be
    // written is never reported as exported.
    const int err = saveUserFile(path, ex.file, path, QStringLiteral("mnuFileExport_Click"));
    if (err != errNone) {
        // The log was composed before the file was written, so its closing line no longer holds
        // when the write fails and gives way to the error.
        ex.log.removeLast(); // "No Errors"
        ex.log << QStringLiteral("*** Error: ") + platformErrorDescription(err) + QStringLiteral(" ***");
    }
    // The log is written after a failed export as well; only the success message is left out.
    saveWholeFile(paths::statusLogPath(), cp1252Lines(ex.log));
    if (err != errNone) return;
    platform::prompt().message(QStringLiteral("Successfully Exported ") +
                                   countOf(BeerStyles::StyleCount, u"Record", u"Records"),
                               MsgButtons::OK, MsgIcon::None, QStringLiteral("Export Success"));
}

// The order is: confirm, choose the file, import into a copy, save the copy, write the log, then
// tell the result. The log follows the save because a refused save adds a line to it.
void frmBeerStyles::mnuFileImportData_Click(int index)
{
    if (index == 0) {
        // Only replacing asks first, since adding keeps the present styles. No is the default
        // answer.
        const MsgAnswer a = platform::prompt().message(
            QStringLiteral("WARNING: This will DELETE all the existing beer styles!\n\n       Are you sure you want to proceed?"),
            MsgButtons::YesNo, MsgIcon::Critical, QStringLiteral("Replace Existing Beer Styles"), MsgDefault::Second);
        if (a != MsgAnswer::Yes) return;
    }
    const QString path = platform::openFileInRememberedFolder(
        kSection, styleFileRequest(QStringLiteral("Import Beer Styles from CSV File"), QStringLiteral("QVStyles.csv")));
    if (!path.isEmpty()) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            // A file that cannot be read is told, as a read that fails part-way is; the program goes on.
            platform::prompt().message(QStringLiteral("Unable to read ") + path + QStringLiteral(" (") +
                                           platformErrorDescription(openErrorNumber(path, false)) +
                                           QStringLiteral("), Import Aborted"),
                                       MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Import Error"));
        } else {
            // The import works on a copy; only a finished import replaces the database.
            auto work = std::make_unique<StyleDatabase>(BeerStyles::db);
            StyleImport result;
            {
                // The inner block ends the life of the progress object before the save or the
                // result puts up a message.
                UiImportProgress progress(this, QStringLiteral("Importing Beer Styles from ") + QFileInfo(path).fileName());
                result = importStyleFile(
                    *work, file, index == 0, path, platform::clock().now(),
                    [this] {
                        // The dialog returns its answer through importStyleSource: 0 to 2 after
                        // OK, otherwise -1. It is settled when exec() returns, so it can be passed
                        // straight on to importStyleFile.
                        importStyleSource = -1;
                        dlgStyleSource dialog(this);
                        dialog.exec();
                        return static_cast<int>(importStyleSource);
                    },
                    &progress);
            }
            // The imported styles count once the files hold them: the import's
            // message follows the save. After a refused save (told) the
            // styles are as they were, and the log and the message say so.
            const bool kept = result.result != StyleImport::Result::Imported ||
                              BeerStyles::commitStyleDatabase(*work, QStringLiteral("mnuFileImportData_Click")) == 0;
            const QString notKept =
                QStringLiteral("The Imported Beer Styles Were Not Kept: the Style Files Could Not Be Written");
            if (!kept) result.log << notKept;
            saveWholeFile(paths::statusLogPath(), cp1252Lines(result.log));
            // kept is also true when nothing was imported, because then no save was tried. The
            // import's own message, such as the reason it stopped, is shown in that case too.
            if (kept) {
                platform::prompt().message(result.message, MsgButtons::OK,
                                           result.stopIcon  ? MsgIcon::Critical
                                           : result.warnIcon ? MsgIcon::Exclamation
                                                             : MsgIcon::None,
                                           result.title);
                // The recipe window is told only when the table has really been replaced.
                if (result.result == StyleImport::Result::Imported) tellCurrentRecipe();
            } else {
                platform::prompt().message(notKept, MsgButtons::OK, MsgIcon::Critical, QStringLiteral("Import Error"));
            }
        }
    }
    StyleDatabase& d = BeerStyles::db;
    // This part also runs when no file was chosen or the import failed: the selection goes to the
    // first row either way, or to -1 in an empty list.
    d.selected = d.list.isEmpty() ? -1 : 0;
    refreshList();
    if (!d.list.isEmpty()) {
        lvBeerStyles_Click();
    } else {
        for (QLabel* v : lblValues) v->clear();
        txtDetails->clear();
    }
}

// ---------------------------------------------------------------------------
// Recipe commands

void frmBeerStyles::mnuToolsCreate_Click()
{
    // The new recipe gets the trimmed name, the middle of the colour range (4 to 10 gives 7) and
    // the position in the table, which tells apart two styles of the same name.
    const int row = selectedRow();
    if (row < 0) return;
    const int p = BeerStyles::db.styleOfRow(row);
    if (p < 0) return;
    // The new-recipe dialog takes the style's name and target colour.
    styleLinks.newRecipeFromStyle(newRecipeFromStyle(BeerStyles::Styles[static_cast<size_t>(p)], p));
    close();
}

void frmBeerStyles::mnuToolsSetRecipe_Click()
{
    // The enabled state of the action is set only at certain moments, so the recipe window is
    // asked again here before a style is sent to it.
    if (!styleLinks.recipeWindowLoaded()) return;
    const int row = selectedRow();
    if (row < 0) return;
    const int p = BeerStyles::db.styleOfRow(row);
    if (p < 0) return;
    // The position goes along with the name because two styles may share a name.
    styleLinks.setRecipeStyle(trimBlanks(BeerStyles::Styles[static_cast<size_t>(p)].styleName), p);
}

// ---------------------------------------------------------------------------
// Find

int frmBeerStyles::findItemCount(int) const { return listCount(); }
// Find counts items from 1 and the list counts rows from 0, so item 1 is row 0. Column 2 is the
// style's name.
QString frmBeerStyles::findItemText(int, int item) const { return listText(item - 1, 2); }
// The tag is the text shown under "Additional Information". It is read from the store's list, so
// the row is checked first, and an item outside the list gives an empty text.
QString frmBeerStyles::findItemTag(int, int item) const
{
    const int row = item - 1;
    const StyleDatabase& d = BeerStyles::db;
    return row >= 0 && row < d.list.size() ? d.list[row].tag : QString();
}
// Moves the selection only; the details appear when findItemClick is called.
void frmBeerStyles::findSelectItem(int, int item) { selectRow(item - 1); }
void frmBeerStyles::findItemClick(int) { lvBeerStyles_Click(); }

// ---------------------------------------------------------------------------
// Window life

void frmBeerStyles::closeEvent(QCloseEvent* e)
{
    life_.finishClose(e);
}

void frmBeerStyles::resizeEvent(QResizeEvent* e)
{
    // The layout shares the width between the list and the panel.
    QMainWindow::resizeEvent(e);
}

} // namespace qv
