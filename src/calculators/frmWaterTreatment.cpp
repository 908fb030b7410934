/*
 * Runs a modal dialog that works out salt additions for the current recipe's water and shows the
 * resulting ion levels against target concentrations. The widgets hold no figures of their own:
 * each edit, spin click or pick goes to calc_, and showState then copies calc_ back into the grids
 * and boxes. The showing_ flag is up during that copy, so the boxes' change handlers do not take
 * it for typing. The recipe is read once in Form_Load and written in cmdAccept_Click; closing any
 * other way passes through Form_Unload, which asks about unsaved changes, with closing_ recording
 * that the question is settled.
 */
#include "calculators/frmWaterTreatment.h"
#include "kit/UiLayout.h"
#include "kit/UiNumericBox.h"
#include "kit/UiBoxValue.h"
#include "kit/UiBoxNumber.h"
#include "kit/UiMenuKeys.h"
#include "services/Global.h"
#include "services/ShowHelp.h"
#include "kit/UiUpDown.h"
#include "kit/UiNumericBox.h"
#include "common/AppPaths.h"
#include "platform/Platform.h"
#include "preferences/PropertiesBoxes.h"
#include "preferences/frmProperties.h"
#include "recipe/IngredientGrid.h"
#include "recipe/RecipeDocument.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace qv {

namespace {

const QColor kHeading(128, 255, 255);
// Indexed by the row of grdTotals: local water, totals, targets, verdicts.
const QColor kRowColours[4] = {QColor(192, 192, 0), QColor(255, 255, 128), QColor(128, 255, 128),
                               QColor(192, 255, 255)};
const QColor kRed(255, 0, 0);
const QColor kDarkGreen(0, 128, 0);

// Each cell gets an item here, because Form_Load and showState use the result of item(r, c)
// without a null check. Scroll bars are off, so whatever lies outside the widget's size cannot be
// scrolled to; fitGrid is what makes everything visible.
QTableWidget* makeGrid(const char* name, int rows, int cols, QWidget* parent)
{
    auto* g = new QTableWidget(rows, cols, parent);
    g->setObjectName(QLatin1String(name));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) g->setItem(r, c, new QTableWidgetItem);
    return g;
}

// A grid exactly as large as its columns and rows.
void fitGrid(QTableWidget* g)
{
    // The frame counts twice, once for each side. Call this after the column widths and row
    // heights are set, since the size is fixed from their values at this moment.
    int w = 2 * g->frameWidth();
    for (int c = 0; c < g->columnCount(); ++c) w += g->columnWidth(c);
    int h = 2 * g->frameWidth();
    for (int r = 0; r < g->rowCount(); ++r) h += g->rowHeight(r);
    g->setFixedSize(w, h);
}

// Wide enough for five digits in the font in use, plus 12 pixels of margin.
QLineEdit* amountBox(QWidget* parent)
{
    auto* e = new QLineEdit(parent);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    return e;
}

} // namespace

// buildControls must come before Form_Load, which writes to the grids, boxes and labels made
// there. The key handling and label settings follow once all the controls exist.
frmWaterTreatment::frmWaterTreatment(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmWaterTreatment"));
    setWindowTitle(QStringLiteral("Water Treatment Calculator"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    life_ = std::make_unique<FormLife>(this, QStringLiteral("frmWaterTreatment"), QString(), PlacementKeys::None,
                                       false, FormOwner::Caller);
    buildControls();
    Form_Load();
    // Enter presses only the real default button; F1 opens the help page.
    onlyDefaultButtonTakesEnter(this);
    addHelpKey(this, hcWaterTreatment);
    plainTextLabels(this);
}

frmWaterTreatment::~frmWaterTreatment() = default;

// The dialog lives on the stack, so it is gone when this returns; only the exec() result survives.
// What the user accepted has been written to the recipe by then.
int frmWaterTreatment::showModal(QWidget* owner)
{
    frmWaterTreatment w(owner);
    return w.exec();
}

void frmWaterTreatment::buildControls()
{
    txtVolume = new QLineEdit(this);
    txtVolume->setObjectName(QStringLiteral("txtVolume"));
    txtVolume->setReadOnly(true);
    txtVolume->setFocusPolicy(Qt::NoFocus);
    txtVolume->setFixedWidth(txtVolume->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 12);
    lblVolumeUnits = new QLabel(this);
    lblVolumeUnits->setObjectName(QStringLiteral("lblVolumeUnits"));
    auto* volumeRow = new QHBoxLayout;
    volumeRow->addWidget(new QLabel(QStringLiteral("Water Treatment for"), this));
    volumeRow->addWidget(txtVolume);
    volumeRow->addWidget(lblVolumeUnits);
    volumeRow->addStretch(1);

    // Rows as high as the salt boxes beside them; columns at least as wide as
    // their longest text in the font in use.
    const int rowHeight = QLineEdit().sizeHint().height();
    const QFontMetrics fm(font());
    // Takes the larger of the design width in twips and the text's width plus 12 pixels, so a
    // large font widens a column instead of cutting its text.
    auto atLeast = [&](int twips, const QString& text) {
        return std::max(twipsToPixels(twips, this), fm.horizontalAdvance(text) + 12);
    };
    const int ionWidth = atLeast(495, QStringLiteral("High0"));
    // Row 0 is the heading and salt s stands in row s, so kSalts may not exceed 6 without adding
    // rows here: item() would return null for a missing row. Columns 2 to 7 hold the ions.
    grdChemical = makeGrid("grdChemical", 7, 8, this);
    grdChemical->verticalHeader()->setDefaultSectionSize(rowHeight);
    grdChemical->setColumnWidth(0, atLeast(735, QStringLiteral("Formula")));
    grdChemical->setColumnWidth(1, atLeast(2775, QStringLiteral(" Magnesium Sulphate (Epsom)")));
    for (int c = 2; c < 8; ++c) grdChemical->setColumnWidth(c, ionWidth);
    grdChemical->setFocusPolicy(Qt::NoFocus);
    fitGrid(grdChemical);

    // Column 0 holds the row label and columns 1 to 6 the ions, so an ion's column here is one
    // less than in grdChemical: Ca is column 1 here and 2 there.
    grdTotals = makeGrid("grdTotals", 4, 7, this);
    grdTotals->verticalHeader()->setDefaultSectionSize(rowHeight);
    // The ion columns stand under those of the contributions.
    grdTotals->setColumnWidth(0, grdChemical->columnWidth(0) + grdChemical->columnWidth(1));
    for (int c = 1; c < 7; ++c) grdTotals->setColumnWidth(c, ionWidth);
    fitGrid(grdTotals);
    // A click opens the editor, while a change of current cell closes it and stores its value. The
    // second also covers moves made with the arrow keys.
    connect(grdTotals, &QTableWidget::cellClicked, this, [this](int row, int col) { grdTotals_Click(row, col); });
    connect(grdTotals, &QTableWidget::currentCellChanged, this, [this] { grdTotals_LeaveCell(); });

    // The salt boxes sit beside their grid rows.
    auto* salts = new QGridLayout;
    salts->setVerticalSpacing(0);
    // The top margin equals the grid's frame width, so that the first box row starts level with
    // the first grid row. With no vertical spacing and the shared rowHeight, the rows below stay
    // level too.
    salts->setContentsMargins(0, grdChemical->frameWidth(), 0, 0);
    for (const char* head : {"Tsp", "Grams"}) {
        auto* l = new QLabel(QLatin1String(head), this);
        l->setAlignment(Qt::AlignCenter);
        l->setFixedHeight(rowHeight);
        salts->addWidget(l, 0, head[0] == 'T' ? 0 : 1);
    }
    for (int s = 1; s <= kSalts; ++s) {
        // Salts are numbered from 1, and the same number serves as array index, grid row and
        // layout row. Element 0 of these arrays gets no widget, so loops over them must start at
        // 1.
        const auto i = static_cast<size_t>(s);
        txtTsp[i] = amountBox(this);
        txtTsp[i]->setObjectName(QStringLiteral("txtTsp%1").arg(s));
        txtGrams[i] = amountBox(this);
        txtGrams[i]->setObjectName(QStringLiteral("txtGrams%1").arg(s));
        udcDelta[i] = new UpDown(this);
        udcDelta[i]->setObjectName(QStringLiteral("udcDelta%1").arg(s));
        udcDelta[i]->setFixedHeight(rowHeight);
        for (QLineEdit* box : {txtTsp[i], txtGrams[i]}) {
            box->setFixedHeight(rowHeight);
            box->installEventFilter(this);
            holdNumber(box, {.noSign = true});
        }
        salts->addWidget(txtTsp[i], s, 0);
        salts->addWidget(txtGrams[i], s, 1);
        salts->addWidget(udcDelta[i], s, 2);
        // The figures follow the amounts the boxes pass: while a box's text
        // cannot be read, the amount from before the typing.
        passNumbers(txtTsp[i], [this, s, box = txtTsp[i]](BoxValue v) {
            // showState rewrites both boxes of every salt. Without this test its own writing would
            // come back as a new amount, and setting teaspoons could set off grams and so on in
            // turn.
            if (showing_) return;
            calc_.setTspAmount(s, v.value_or(0), passedText(box, v));
            showState();
        });
        passNumbers(txtGrams[i], [this, s, box = txtGrams[i]](BoxValue v) {
            if (showing_) return;
            calc_.setGramsAmount(s, v.value_or(0), passedText(box, v));
            showState();
        });
        connect(udcDelta[i], &UpDown::upClicked, this, [this, s] { udcDelta_UpClick(s); });
        connect(udcDelta[i], &UpDown::downClicked, this, [this, s] { udcDelta_DownClick(s); });
    }
    // The empty row after the last salt takes up spare height, so the box rows are not spread
    // apart.
    salts->setRowStretch(kSalts + 1, 1);
    auto* grids = new QGridLayout;
    grids->addLayout(salts, 0, 0, Qt::AlignTop);
    grids->addWidget(grdChemical, 0, 1, Qt::AlignTop | Qt::AlignLeft);
    grids->addWidget(grdTotals, 1, 1, Qt::AlignTop | Qt::AlignLeft);
    grids->setColumnStretch(2, 1);

    // The editor is a child of the viewport, not of the grid, because visualRect gives cell
    // positions in viewport coordinates. grdTotals_Click can then use them unchanged.
    txtEdit = new QLineEdit(grdTotals->viewport());
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->hide();
    txtEdit->installEventFilter(this);
    holdNumber(txtEdit, {.noSign = true});
    connect(txtEdit, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (showing_) return;
        calc_.txtEdit_Change(t);
        showState();
    });

    cboFamous = new QComboBox(this);
    cboFamous->setObjectName(QStringLiteral("cboFamous"));
    cboFamous->addItems(famousWaterNames());
    // Connected after addItems on purpose: filling an empty combo box moves its index from -1 to
    // 0, which would otherwise count as a pick. The showing_ test does the same for index changes
    // made by showState.
    connect(cboFamous, &QComboBox::currentIndexChanged, this, [this] {
        if (!showing_) cboFamous_Click();
    });
    auto* famous = new QVBoxLayout;
    famous->addWidget(new QLabel(QStringLiteral("Famous Waters of the World:"), this));
    famous->addWidget(cboFamous);
    famous->addWidget(new QLabel(QStringLiteral("(For Target Concentrations)"), this));

    auto* increment = new QGroupBox(QStringLiteral("Increment"), this);
    optIncrement[0] = new QRadioButton(QStringLiteral("Tsp"), increment);
    optIncrement[1] = new QRadioButton(QStringLiteral("Grams"), increment);
    auto* iv = new QVBoxLayout(increment);
    for (int i = 0; i < 2; ++i) {
        optIncrement[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optIncrement%1").arg(i));
        iv->addWidget(optIncrement[static_cast<size_t>(i)]);
        // clicked comes only from the user, not from setChecked, so optIncrement_Click can check
        // the button itself without being called again.
        connect(optIncrement[static_cast<size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { optIncrement_Click(i); });
    }

    auto makeButton = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter in a text box
        // could then press one of them.
        b->setAutoDefault(false);
        return b;
    };
    cmdAccept = makeButton(QStringLiteral("&Accept"), "cmdAccept");
    cmdCancel = makeButton(QStringLiteral("&Cancel"), "cmdCancel");
    cmdReset = makeButton(QStringLiteral("&Reset"), "cmdReset");
    cmdDefaults = makeButton(QStringLiteral("&Defaults"), "cmdDefaults");
    cmdHelp = makeButton(QStringLiteral("&Help"), "cmdHelp");
    connect(cmdAccept, &QPushButton::clicked, this, [this] { cmdAccept_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    connect(cmdDefaults, &QPushButton::clicked, this, [this] { cmdDefaults_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });

    auto* bottom = new QHBoxLayout;
    bottom->addLayout(famous);
    bottom->addWidget(increment);
    bottom->addStretch(1);
    auto* buttons = new QGridLayout;
    buttons->addWidget(cmdAccept, 0, 0);
    buttons->addWidget(cmdCancel, 0, 1);
    buttons->addWidget(cmdReset, 1, 0);
    buttons->addWidget(cmdDefaults, 1, 1);
    buttons->addWidget(cmdHelp, 2, 0, 1, 2);
    bottom->addLayout(buttons);

    auto* outer = new QVBoxLayout(this);
    outer->addLayout(volumeRow);
    outer->addLayout(grids);
    outer->addLayout(bottom);
    // Holds the window at the size its layout asks for, which suits grids of fixed size; the user
    // cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

// Sets what stays the same for the life of the window, then loads the recipe into calc_. showState
// later replaces texts and verdict colours only, so the headings, labels, backgrounds and
// alignments set here remain.
void frmWaterTreatment::Form_Load()
{
    // Fixed texts and colours of the grids.
    static const char* chemHeads[8] = {"Formula", "Water Treatment Chemical", "Ca", "Cl", "CO3", "Mg", "Na", "SO4"};
    for (int c = 0; c < 8; ++c) {
        QTableWidgetItem* it = grdChemical->item(0, c);
        it->setText(QLatin1String(chemHeads[c]));
        it->setBackground(kHeading);
        it->setForeground(Qt::black);
        it->setTextAlignment(Qt::AlignCenter);
    }
    for (int r = 1; r <= kSalts; ++r) {
        grdChemical->item(r, 0)->setTextAlignment(Qt::AlignCenter);
        for (int c = 2; c < 8; ++c) grdChemical->item(r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    static const char* labels[4] = {"     Local Water (ppm)", "     Totals (ppm)", "     Target Concentrations (ppm)",
                                    "    Ionic Level Within Range"};
    for (int r = 0; r < 4; ++r) {
        grdTotals->item(r, 0)->setText(QLatin1String(labels[r]));
        for (int c = 0; c < 7; ++c) {
            grdTotals->item(r, c)->setBackground(kRowColours[r]);
            grdTotals->item(r, c)->setForeground(Qt::black);
        }
    }
    for (int c = 1; c < 7; ++c) {
        QTableWidgetItem* it = grdTotals->item(3, c);
        it->setTextAlignment(Qt::AlignCenter);
        QFont f = it->font();
        f.setBold(true);
        it->setFont(f);
    }
    for (int c = 1; c < 7; ++c)
        for (int r = 0; r < 3; ++r) grdTotals->item(r, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const RecipeDocument& recipe = currentRecipe();
    calc_.load(recipe.fermentVolume(), recipe.recipe().recipeVolumeUnits);
    // Only marks the button. setChecked emits no clicked signal, so optIncrement_Click does not
    // run and calc_.incrementMode is not set by this line.
    optIncrement[0]->setChecked(true);
    txtVolume->setText(recipe.fermentVolumeText());
    lblVolumeUnits->setText(recipe.volumeUnitsCaption());
    showState();
    calc_.loadRecipeSalts(recipe.grid());
    showState();
}

// The one way from calc_ to the screen; call it after each change to calc_ that affects a
// displayed value. The flag is a plain bool and is cleared at the end, so calling this inside
// another stretch guarded by showing_ would end that guard early.
void frmWaterTreatment::showState()
{
    showing_ = true;
    // Starts at row 1 to leave the heading alone; the totals loop starts at column 1 to keep the
    // row labels.
    for (int r = 1; r <= kSalts; ++r)
        for (int c = 0; c < 8; ++c) grdChemical->item(r, c)->setText(calc_.chemical[r][c]);
    for (int r = 0; r < 4; ++r)
        for (int c = 1; c <= kIons; ++c) grdTotals->item(r, c)->setText(calc_.totals[r][c]);
    for (int c = 1; c <= kIons; ++c) grdTotals->item(3, c)->setForeground(calc_.verdictRed[c] ? kRed : kDarkGreen);
    for (int s = 1; s <= kSalts; ++s) {
        const auto i = static_cast<size_t>(s);
        showNumber(txtTsp[i], calc_.tspAmount[i], calc_.tsp[i]);
        showNumber(txtGrams[i], calc_.gramsAmount[i], calc_.grams[i]);
    }
    if (cboFamous->currentIndex() != calc_.famousIndex) cboFamous->setCurrentIndex(calc_.famousIndex);
    // This only hides the editor; grdTotals_Click is what shows it. If hiding moves the focus, the
    // resulting focus-out finds editorVisible already false, so grdTotals_LeaveCell returns
    // without storing anything.
    if (!calc_.editorVisible) txtEdit->hide();
    showing_ = false;
}

// ---------------------------------------------------------------------------
// The calculation

void frmWaterTreatment::ComputeRanges()
{
    calc_.ComputeRanges();
    showState();
}

// This and its two neighbours run a single step of the calculation and redraw, so the window does
// not lag behind calc_.
void frmWaterTreatment::ComputeIons(int16_t saltIndex, double grams)
{
    calc_.ComputeIons(saltIndex, grams);
    showState();
}

void frmWaterTreatment::SetRange(int total, int target, int ion)
{
    calc_.SetRange(total, target, ion);
    showState();
}

// ---------------------------------------------------------------------------
// Salts

void frmWaterTreatment::setTspText(int salt, const QString& text)
{
    calc_.setTspText(salt, text);
    showState();
}

void frmWaterTreatment::setGramsText(int salt, const QString& text)
{
    calc_.setGramsText(salt, text);
    showState();
}

// eventFilter calls this when the focus leaves the box for another place in the window, after
// showBoxNumber has dealt with the box's text.
void frmWaterTreatment::txtTsp_LostFocus(int salt)
{
    calc_.txtTsp_LostFocus(salt);
    showState();
}

void frmWaterTreatment::txtGrams_LostFocus(int salt)
{
    calc_.txtGrams_LostFocus(salt);
    showState();
}

void frmWaterTreatment::udcDelta_UpClick(int salt)
{
    calc_.udcDelta_UpClick(salt);
    showState();
}

void frmWaterTreatment::udcDelta_DownClick(int salt)
{
    calc_.udcDelta_DownClick(salt);
    showState();
}

// Index 0 is Tsp and 1 is Grams. It sets the mode in calc_ and changes no amount, so no showState
// is needed; checking the button matters when the call does not come from a click.
void frmWaterTreatment::optIncrement_Click(int index)
{
    calc_.incrementMode = static_cast<int16_t>(index);
    optIncrement[index == 0 ? 0 : 1]->setChecked(true);
}

// ---------------------------------------------------------------------------
// Targets

void frmWaterTreatment::selectFamous(int index) { cboFamous->setCurrentIndex(index); }

void frmWaterTreatment::cboFamous_Click()
{
    calc_.cboFamous_Click(cboFamous->currentIndex());
    showState();
}

void frmWaterTreatment::grdTotals_Click(int row, int col)
{
    // Moving the current cell first fires currentCellChanged, so an edit still open in another
    // cell is stored before calc_ turns to the new one.
    grdTotals->setCurrentCell(row, col);
    calc_.grdTotals_Click(row, col);
    // calc_ decides whether the cell can be edited; for one that cannot, the editor stays closed
    // and nothing more happens.
    if (!calc_.editorVisible) return;
    // Filling the editor with the cell's present value must not reach txtEdit_Change as if it had
    // been typed.
    showing_ = true;
    txtEdit->setText(calc_.editText);
    showing_ = false;
    // Selects up to ten characters, so that the first key typed replaces the old value.
    txtEdit->setSelection(0, 10);
    const QRect cell = grdTotals->visualRect(grdTotals->model()->index(row, col));
    txtEdit->setGeometry(cell);
    txtEdit->show();
    txtEdit->setFocus();
}

// Takes the same path as typing: textChanged passes the text to calc_. It does not open the editor
// or store the target.
void frmWaterTreatment::setEditText(const QString& text) { txtEdit->setText(text); }

// Stores the edited target and redraws. One edit can lead here more than once: Enter moves the
// focus, which may call this from the focus-out branch, and then calls it directly. The test on
// editorVisible turns calls made with no open editor into no-ops.
void frmWaterTreatment::grdTotals_LeaveCell()
{
    if (!calc_.editorVisible) return;
    calc_.commitTarget();
    showState();
}

// ---------------------------------------------------------------------------
// Buttons

void frmWaterTreatment::cmdAccept_Click()
{
    // A target still being edited is stored first, so that calc_ is up to date before the salts
    // are taken from it.
    grdTotals_LeaveCell();
    // The salts already in the recipe take their new amounts; the others are added.
    currentRecipe().changeIngredients([this](IngredientGrid& grid) {
        for (const SaltAddition& a : calc_.accept(grid)) grid.addIngredient(kindOther, a.name, a.teaspoons, 5, 0, 0, 0, 0);
    });
    // Set before accept() so that Form_Unload, should closing lead to it, returns true without
    // asking.
    closing_ = true;
    accept();
}

// Calls the override below, not QDialog's, so Cancel asks about changed values just as Escape
// does.
void frmWaterTreatment::cmdCancel_Click() { reject(); }

void frmWaterTreatment::cmdReset_Click()
{
    calc_.cmdReset_Click();
    showState();
}

void frmWaterTreatment::cmdDefaults_Click() { frmProperties::showModal(this, pgWaterTreatment); }

void frmWaterTreatment::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcWaterTreatment); }

// Returns true when the caller may go on closing the window. With nothing changed, or the matter
// settled, it asks nothing. Cancel gives false and the window stays; No sets closing_ and gives
// true; Yes stores through cmdAccept_Click and still gives false, so that reject() does not follow
// with QDialog::reject and replace the accepted result.
bool frmWaterTreatment::Form_Unload()
{
    if (closing_ || !calc_.valuesChanged) return true;
    const MsgAnswer a = platform::prompt().message(
        QStringLiteral("Water Treatment Values have Changed.  Save Changes to Recipe?"), MsgButtons::YesNoCancel,
        MsgIcon::Question, QStringLiteral("Quintavelo Water Treatment"));
    if (a == MsgAnswer::Cancel) return false;
    if (a == MsgAnswer::Yes) {
        // Yes stores what the boxes hold, as Accept does: a text a box
        // cannot read is told, kept selected, and nothing is stored.
        if (!settleFocusedBox(this)) return false;
        cmdAccept_Click();
        return false; // Accept has closed the window already
    }
    // Remembers the answer, so a close event arriving after reject() does not bring the question
    // up again.
    closing_ = true;
    return true;
}

void frmWaterTreatment::reject()
{
    if (Form_Unload()) QDialog::reject();
}

// The title bar's close button comes here rather than through reject(), so the same question is
// put here. Ignoring the event keeps Qt from closing the window.
void frmWaterTreatment::closeEvent(QCloseEvent* event)
{
    if (!Form_Unload()) {
        event->ignore();
        return;
    }
    life_->finishClose(event);
}

// ---------------------------------------------------------------------------
// Read-back

QString frmWaterTreatment::chemicalCell(int row, int col) const
{
    const QTableWidgetItem* it = grdChemical->item(row, col);
    return it ? it->text() : QString();
}

QString frmWaterTreatment::totalsCell(int row, int col) const
{
    const QTableWidgetItem* it = grdTotals->item(row, col);
    return it ? it->text() : QString();
}

QColor frmWaterTreatment::totalsTextColor(int row, int col) const
{
    const QTableWidgetItem* it = grdTotals->item(row, col);
    return it ? it->foreground().color() : QColor();
}

// Salt numbers run from 1 to kSalts; 0 or anything beyond gives an empty string instead of
// reaching outside the array or into its unused first element.
QString frmWaterTreatment::tspText(int salt) const
{
    return salt >= 1 && salt <= kSalts ? txtTsp[static_cast<size_t>(salt)]->text() : QString();
}

QString frmWaterTreatment::gramsText(int salt) const
{
    return salt >= 1 && salt <= kSalts ? txtGrams[static_cast<size_t>(salt)]->text() : QString();
}

// Asks whether the editor is shown within the grid, so the answer does not depend on the window
// itself being on screen.
bool frmWaterTreatment::editorVisible() const { return txtEdit->isVisibleTo(grdTotals); }

QString frmWaterTreatment::volumeText() const { return txtVolume->text(); }

QString frmWaterTreatment::volumeUnitsText() const { return lblVolumeUnits->text(); }

// ---------------------------------------------------------------------------
// Events

bool frmWaterTreatment::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtEdit) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                showBoxNumber(txtEdit);
                txtEdit->deselect();
                grdTotals->setFocus();
                grdTotals_LeaveCell();
                // Swallows the key, so Enter ends the edit and goes no further to the line edit or
                // the dialog.
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Stores the target only if the focus went elsewhere in this window; otherwise the
            // edit stays open.
            if (focusMovedWithinWindow(static_cast<QFocusEvent*>(event))) {
                showBoxNumber(txtEdit);
                grdTotals_LeaveCell();
            }
        }
        return QDialog::eventFilter(watched, event);
    }
    for (int s = 1; s <= kSalts; ++s) {
        const auto i = static_cast<size_t>(s);
        auto* box = qobject_cast<QLineEdit*>(watched);
        // A watched object that is not a line edit casts to null, matches no box and falls through
        // to the default handling.
        if (box != txtTsp[i] && box != txtGrams[i]) continue;
        if (event->type() == QEvent::FocusIn) {
            // Selecting is put off until the current event is done, because the mouse press that
            // gives the focus would then place the cursor and clear the selection. Passing the box
            // as context cancels the call if the box is destroyed first.
            QTimer::singleShot(0, box, [box] { box->setSelection(0, 99); });
        } else if (event->type() == QEvent::FocusOut) {
            if (focusMovedWithinWindow(static_cast<QFocusEvent*>(event))) {
                showBoxNumber(box);
                if (box == txtTsp[i])
                    txtTsp_LostFocus(s);
                else
                    txtGrams_LostFocus(s);
            }
        }
        // A box belongs to one salt only, so the search ends at the first match.
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qv
