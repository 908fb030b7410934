/*
 * Runs the window that works out the malt quantities for a recipe's target gravity and color. The
 * window's formulation, f_, is the state the methods share: boxes and list clicks write into it,
 * the solvers work on it, and showRows draws the list again from it. openForRecipe fills it from
 * the current recipe, a solve raises formulationChanged, and the export puts the malts into the
 * recipe and lowers the flag again. While the flag is up, closing goes through a question whose
 * answer is settled separately. selected_ is the row that the share box edits, so it has to be
 * right before that box's text is set.
 */
#include "calculators/frmAdvMaltFormulator.h"
#include "kit/UiLayout.h"
#include "calculators/CalculatorLinks.h"
#include "kit/UiMenuKeys.h"
#include "kit/UiItemModels.h"
#include "kit/UiShowWindow.h"
#include "kit/UiToolBar.h"
#include "services/Global.h"
#include "services/ShowHelp.h"
#include "kit/UiArtwork.h"
#include "kit/UiNumericBox.h"
#include "kit/UiBoxValue.h"
#include "kit/UiUpDown.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/FormulatorHandOver.h"
#include "recipe/IngredientGrid.h"
#include "kit/UiRecipeIcons.h"
#include "recipe/RecipeDocument.h"
#include "recipe/StyleCheck.h"

#include <QAction>
#include <QActionGroup>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cmath>

namespace qv {

namespace {

const QString kSection = QStringLiteral("Malt Formulator");

// Gauge geometry in twips: 255 wide, 495 high; the high marker at 80, the low
// one at 350, so the range spans 270.
constexpr int kGaugeWidth = 255;
constexpr int kGaugeHeight = 495;
constexpr int kHighMarker = 80;
constexpr int kLowMarker = 350;
constexpr double kGaugeSpan = 270;

// Colors are packed with red in the lowest byte, then green, then blue. 65280 is 255 * 256 and so
// unpacks to (0, 255, 0), while 255 unpacks to (255, 0, 0).
constexpr uint32_t kGreen = 65280;
constexpr uint32_t kRed = 255;

QColor packedColor(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// Columns of the list.
enum Col { cMalt, cQuantity, cUnits, cCost, cTarPct, cComPct, cColor, cExtraction, cMash, cCount };

// Caption and alignment of one list column. kColumns is indexed by Col, so its entries have to
// stand in the order of that enum; the cells array in showRows depends on the same order.
struct ColumnDesign {
    const char* caption;
    Qt::Alignment align;
};
const ColumnDesign kColumns[cCount] = {
    {"Malt", Qt::AlignLeft},        {"Quantity", Qt::AlignRight}, {"Units", Qt::AlignLeft},
    {"Cost/Unit", Qt::AlignRight},  {"Tar %", Qt::AlignHCenter},  {"Com %", Qt::AlignHCenter},
    {"Color", Qt::AlignRight},      {"Extraction", Qt::AlignRight}, {"Mash", Qt::AlignHCenter},
};

} // namespace

// A style gauge: a bar from the bottom up to the value, green inside the
// range and red outside, with the range's two marker lines across it.
class RangeGauge : public QWidget {
public:
    explicit RangeGauge(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(twipsToPixels(kGaugeWidth, parent), twipsToPixels(kGaugeHeight, parent));
        setAutoFillBackground(true);
    }
    // The bar's upper edge in twips from the top of the gauge, not in pixels. At kGaugeHeight the
    // bar has no height; at 0 it fills the gauge.
    int barTop = kGaugeHeight; // nothing drawn yet
    uint32_t barColor = kGreen;

    // The bar for a value against low..high with its scale (twips per unit).
    void setValue(double value, double low, double high, double scale)
    {
        // A range of no width: inside only at its one value.
        const double h = high > low ? (value - low) * scale : value < low ? -1 : value > high ? kGaugeSpan + 1 : kGaugeSpan / 2;
        // A value that gives no finite height leaves the bar as it was, since the conversion to
        // int further down has no defined result for it.
        if (!std::isfinite(h)) return;
        // h is the height above the low marker. Any value below the range gets the same red bar up
        // to the low marker, however far below it lies.
        if (h < 0) {
            barColor = kRed;
            barTop = kLowMarker;
        } else if (h <= kGaugeSpan) {
            barColor = kGreen;
            // Twips count downwards, so the height is taken off the low marker. For a range of
            // 1.040 to 1.060 the scale is 13500: a value of 1.050 gives h = 135 and a top of 215,
            // halfway between the markers at 350 and 80.
            barTop = static_cast<int>(roundHalfEven(kLowMarker - h));
        } else {
            barColor = kRed;
            // Above the range the bar fills the whole gauge and so passes the high marker, which a
            // value exactly at the upper limit just touches.
            barTop = 0;
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // barTop and the markers are in twips while painting is in pixels, so they are scaled by
        // the height the widget really has.
        const double sy = double(height()) / kGaugeHeight;
        // Painted from back to front: background, bar, then markers and frame. The markers have to
        // come after the bar or a tall bar would hide them.
        p.fillRect(rect(), palette().color(QPalette::Base));
        p.fillRect(QRectF(0, barTop * sy, width(), height() - barTop * sy), packedColor(barColor));
        p.setPen(QPen(Qt::black, 1));
        for (int y : {kHighMarker, kLowMarker}) p.drawLine(QPointF(0, y * sy), QPointF(width(), y * sy));
        // A one pixel pen draws the right and bottom edges of a rectangle just outside it, so the
        // frame is made one pixel smaller to stay within the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
};

frmAdvMaltFormulator* frmAdvMaltFormulator::instance() { return formInstance<frmAdvMaltFormulator>(); }

// May return null, so the result has to be tested before use, as openForRecipe does.
frmAdvMaltFormulator* frmAdvMaltFormulator::loaded() { return findForm<frmAdvMaltFormulator>(); }

// doc_ is bound to the recipe that is current at construction and is not bound again here. The
// menus come before addCloseKey, which needs mnuFileClose, and the controls come before Form_Load,
// which takes the minimum size from their layout.
frmAdvMaltFormulator::frmAdvMaltFormulator()
    : QMainWindow(nullptr), life_(this, QStringLiteral("frmAdvMaltFormulator"), kSection, PlacementKeys::All, false),
      doc_(&currentRecipe())
{
    setObjectName(QStringLiteral("frmAdvMaltFormulator"));
    // It works on the recipe open now, and goes with it: a recipe that takes
    // its place (opened, started or read) gets none of its formulation.
    connect(doc_, &RecipeDocument::recipeReplaced, this, [this] { recipeGone(); });
    // A change of the recipe's fields may be a change of its title, so the window title is built
    // again.
    connect(doc_, &RecipeDocument::fieldsChanged, this, [this] { showRecipeName(); });
    showRecipeName();
    // This volume and unit have to agree with the caption that buildControls first writes, 5.0 US
    // gallons. Both stand until setVolume replaces them together.
    f_.batchVolume = 5;
    f_.batchVolumeUnit = 1;
    buildMenus();
    buildToolBar();
    buildControls();
    Form_Load();
    // F1, Escape and the Close key, as in every tool window.
    addHelpKey(this, hcAdvMaltFormulator);
    closeOnEscape(this, [this] { mnuFileClose_Click(); });
    addCloseKey(this, mnuFileClose);
    plainTextLabels(this);
}

frmAdvMaltFormulator::~frmAdvMaltFormulator() = default;

const QObject* frmAdvMaltFormulator::workDocument() const { return doc_.data(); }

// Empty when there is no document or its title is blank. The window title and the question on
// closing then use a wording without a name.
QString frmAdvMaltFormulator::recipeName() const { return doc_ ? trimBlanks(doc_->title()) : QString(); }

void frmAdvMaltFormulator::showRecipeName()
{
    const QString name = recipeName();
    setWindowTitle(name.isEmpty() ? QStringLiteral("Advanced Malt Formulator")
                                  : QStringLiteral("Advanced Malt Formulator - ") + name);
}

void frmAdvMaltFormulator::recipeGone()
{
    // Settled already by whatever replaced the recipe; what is left belonged
    // to the recipe that has gone.
    formulationChanged = false;
    // close() leads through closeEvent to the settling of unsaved work, and hasUnsavedWork reads
    // formulationChanged. The flag therefore has to be down before this call, or the user would be
    // asked about a recipe that is no longer there.
    close();
}

void frmAdvMaltFormulator::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFileExport = file->addAction(QStringLiteral("Export to Recipe"));
    file->addSeparator();
    mnuFileClose = file->addAction(QStringLiteral("Close"));
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEditAdd = edit->addAction(QStringLiteral("Add Malt"));
    mnuEditDelete = edit->addAction(QStringLiteral("Delete Malt"));
    QMenu* compute = menuBar()->addMenu(QStringLiteral("&Compute"));
    mnuComputeOG = compute->addAction(QStringLiteral("For Target OG Only"));
    // The doubled ampersand shows as one; a single one would mark a shortcut letter.
    mnuComputeOGColor = compute->addAction(QStringLiteral("For Target OG && Color"));
    compute->addSeparator();
    mnuComputeResolution[0] = compute->addAction(QStringLiteral("Resolution of 0.1"));
    mnuComputeResolution[1] = compute->addAction(QStringLiteral("Resolution of 0.05"));
    // The two entries are not in an action group. mnuComputeResolution_Click keeps exactly one of
    // them checked.
    for (QAction* a : mnuComputeResolution) a->setCheckable(true);
    mnuComputeResolution[0]->setChecked(true);
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelpContent = help->addAction(QStringLiteral("Contents..."));

    connectCommand(mnuFileExport, this, [this] { mnuFileExport_Click(); });
    connect(mnuFileClose, &QAction::triggered, this, [this] { mnuFileClose_Click(); });
    connectCommand(mnuEditAdd, this, [this] { mnuEditAdd_Click(); });
    connectCommand(mnuEditDelete, this, [this] { mnuEditDelete_Click(); });
    connectCommand(mnuComputeOG, this, [this] { mnuComputeOG_Click(); });
    connectCommand(mnuComputeOGColor, this, [this] { mnuComputeOGColor_Click(); });
    for (int i = 0; i < 2; ++i)
        connect(mnuComputeResolution[static_cast<size_t>(i)], &QAction::triggered, this,
                [this, i] { mnuComputeResolution_Click(i); });
    connect(mnuHelpContent, &QAction::triggered, this, [this] { mnuHelpContent_Click(); });
}

void frmAdvMaltFormulator::buildToolBar()
{
    icons_.insert(QStringLiteral("Save"), recipeIcon(QStringLiteral("Save")));
    // Has no button of its own: maltsChanged puts this icon on the Save button, and maltsReset
    // takes it off again.
    icons_.insert(QStringLiteral("Save-Changed"), recipeIcon(QStringLiteral("Save-Changed")));
    icons_.insert(QStringLiteral("Add"), art::formulatorIcon(QStringLiteral("Add")));
    icons_.insert(QStringLiteral("Delete"), recipeIcon(QStringLiteral("Delete")));
    icons_.insert(QStringLiteral("Calculate1"), art::formulatorIcon(QStringLiteral("Calculate1")));
    icons_.insert(QStringLiteral("Calculate2"), art::formulatorIcon(QStringLiteral("Calculate2")));
    icons_.insert(QStringLiteral("Close"), art::formulatorIcon(QStringLiteral("Close")));
    icons_.insert(QStringLiteral("Help"), recipeIcon(QStringLiteral("Help")));

    tbToolBar = addWindowToolBar(this, QStringLiteral("Tools"));
    // The key names both the icon in icons_ and the button in toolButtons. "Save" and "Calculate1"
    // must keep their spelling, because maltsChanged, maltsReset and computeTotalPct look these
    // buttons up by it and use the result at once.
    const struct {
        const char* key;
        const char* tip;
        std::function<void()> handler;
    } buttons[] = {
        {"Save", "Save Malts to Recipe", [this] { mnuFileExport_Click(); }},
        {"Add", "Add Malt", [this] { mnuEditAdd_Click(); }},
        {"Delete", "Delete Malt", [this] { mnuEditDelete_Click(); }},
        // Only while the targets add up, as its menu entry.
        {"Calculate1", "Calculate - For OG Only", [this] { if (mnuComputeOG->isEnabled()) mnuComputeOG_Click(); }},
        {"Calculate2", "Calculate - for OG and Color", [this] { mnuComputeOGColor_Click(); }},
        {"Close", "Close", [this] { mnuFileClose_Click(); }},
        {"Help", "Help", [this] { mnuHelpContent_Click(); }},
    };
    for (const auto& b : buttons) {
        const QString key = QString::fromLatin1(b.key);
        addToolButton(tbToolBar, key, icons_.value(key), QString::fromLatin1(b.tip), toolButtons, b.handler);
    }
}

// Creates the widgets, lays them out and connects them last, so the first texts are in place
// before the handlers that pass them on are attached.
void frmAdvMaltFormulator::buildControls()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    // Typing boxes of the kit: the limit holds what the user types, not what the
    // window writes; a text left that reads as no number is refused.
    auto number = [central](const char* name, const QString& text, int typingLimit, int widthTwips, bool readOnly) {
        auto* e = new NumericBox(central);
        e->setObjectName(QLatin1String(name));
        e->setText(text);
        e->setKeys(NumericBox::Keys::Any).setTypingLimit(readOnly ? 0 : typingLimit).setSelectOnEntry(!readOnly);
        // A read-only box shows what the window computes, so it gets neither the check for a
        // number nor the selecting of its text on entry.
        e->setHoldsNumber(!readOnly);
        e->setReadOnly(readOnly);
        e->setFixedWidth(twipsToPixels(widthTwips, central));
        return e;
    };
    auto label = [central](const QString& text) { return new QLabel(text, central); };

    lblQuantity = new QLabel(QStringLiteral("Malt Formulation for ") + shownNumber(5, u"0.0") +
                                 QStringLiteral(" US Gallons"),
                             central);
    QFont bold = lblQuantity->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    lblQuantity->setFont(bold);
    lblQuantity->setAlignment(Qt::AlignCenter);

    txtTargetOG = number("txtTargetOG", shownNumber(1.045, u"0.000"), 6, 855, false);
    // "1.050" is a gravity on every desktop.
    static_cast<NumericBox*>(txtTargetOG)->setRange(NumberRange{0, 2});
    udTargetOG = new UpDown(central);
    picRange1 = new RangeGauge(central);
    picRange1->setToolTip(QStringLiteral("Tool Tip Text"));
    // Stays hidden until setRange1 gives it a style's range. Without a style there is nothing to
    // measure against, and rangeChange1 skips a hidden gauge.
    picRange1->hide();
    txtCompOG = number("txtCompOG", shownNumber(1, u"0.000"), 32767, 615, true);
    txtTargetColor = number("txtTargetColor", shownNumber(8, u"0.0"), 6, 855, false);
    udTargetColor = new UpDown(central);
    picRange2 = new RangeGauge(central);
    picRange2->setToolTip(QStringLiteral("Tool Tip Text - Color"));
    picRange2->hide();
    txtCompColor = number("txtCompColor", shownNumber(0, u"0.0"), 32767, 615, true);
    txtPct = number("txtPct", QStringLiteral("0"), 5, 720, false);
    udPct5 = new UpDown(central);
    udPct1 = new UpDown(central);
    lblTotal = new QLabel(QStringLiteral("(0%)"), central);
    lblTotal->setAlignment(Qt::AlignCenter);
    // computeTotalPct shows its verdict through the label's Window color, which a label does not
    // paint unless it fills its own background.
    lblTotal->setAutoFillBackground(true);
    lblTotal->setMinimumWidth(twipsToPixels(615, central));
    txtMashEff = number("txtMashEff", QStringLiteral("85"), 5, 480, false);
    udMashEff = new UpDown(central);
    cmdCopyPct = new QPushButton(QStringLiteral("Copy Computed % to Target %"), central);
    // The computed shares mean nothing before a solve has run, so the button waits for
    // maltsChanged to enable it.
    cmdCopyPct->setEnabled(false);

    lvMalts = new QTreeWidget(central);
    lvMalts->setObjectName(QStringLiteral("lvMalts"));
    lvMalts->setRootIsDecorated(false);
    lvMalts->setUniformRowHeights(true);
    lvMalts->setSelectionMode(QAbstractItemView::SingleSelection);
    lvMalts->setAllColumnsShowFocus(true);
    QStringList captions;
    for (const ColumnDesign& c : kColumns) captions << QString::fromLatin1(c.caption);
    lvMalts->setHeaderLabels(captions);
    // setTextAlignment replaces the whole alignment, vertical part included, so the vertical
    // centering has to be given along with the column's own.
    for (int c = 0; c < cCount; ++c) lvMalts->headerItem()->setTextAlignment(c, kColumns[c].align | Qt::AlignVCenter);
    // The malt's name takes the room the figures leave.
    shareColumnsWidth(lvMalts, 0);

    auto* boxes = new QGridLayout;
    boxes->addWidget(label(QStringLiteral("Target")), 0, 1);
    boxes->addWidget(label(QStringLiteral("Computed")), 0, 4);
    boxes->addWidget(label(QStringLiteral("Original Gravity (OG):")), 1, 0, Qt::AlignRight);
    boxes->addWidget(txtTargetOG, 1, 1);
    boxes->addWidget(udTargetOG, 1, 2);
    boxes->addWidget(picRange1, 1, 3, 2, 1);
    boxes->addWidget(txtCompOG, 1, 4);
    boxes->addWidget(label(QStringLiteral("Color:")), 3, 0, Qt::AlignRight);
    boxes->addWidget(txtTargetColor, 3, 1);
    boxes->addWidget(udTargetColor, 3, 2);
    boxes->addWidget(picRange2, 3, 3, 2, 1);
    boxes->addWidget(txtCompColor, 3, 4);
    boxes->setColumnMinimumWidth(3, twipsToPixels(kGaugeWidth, central));

    auto* shares = new QGridLayout;
    shares->addWidget(label(QStringLiteral("\u00b15  \u00b11")), 0, 2, 1, 2);
    shares->addWidget(label(QStringLiteral("Fermentable % of Total:")), 1, 0, Qt::AlignRight);
    shares->addWidget(txtPct, 1, 1);
    shares->addWidget(udPct5, 1, 2);
    shares->addWidget(udPct1, 1, 3);
    shares->addWidget(lblTotal, 1, 4);
    shares->addWidget(label(QStringLiteral("Mash Efficiency:")), 2, 0, Qt::AlignRight);
    shares->addWidget(txtMashEff, 2, 1);
    shares->addWidget(udMashEff, 2, 2);
    shares->addWidget(label(QStringLiteral("%")), 2, 3);
    shares->addWidget(cmdCopyPct, 3, 0, 1, 5, Qt::AlignRight);

    auto* top = new QHBoxLayout;
    top->addLayout(boxes);
    top->addStretch(1);
    top->addLayout(shares);
    auto* main = new QVBoxLayout(central);
    main->addWidget(lblQuantity);
    main->addLayout(top);
    main->addWidget(lvMalts, 1);


    // The gauges and the shares follow the numbers the boxes pass: while a
    // box's text cannot be read, the number from before the typing.
    passNumbers(txtTargetOG, [this](BoxValue v) {
        // The member is set before the change handler runs, because the handler takes the value
        // from there. No number counts as 0.
        targetOGValue_ = v.value_or(0);
        txtTargetOG_Change();
    });
    passNumbers(txtTargetColor, [this](BoxValue v) {
        targetColorValue_ = v.value_or(0);
        txtTargetColor_Change();
    });
    passNumbers(txtPct, [this](BoxValue v) { txtPct_Change(passedText(txtPct, v)); });
    // The gravity has step handlers of its own, which move it by 0.001. stepBox rounds its start
    // to a whole number and would turn 1.050 into 1 before stepping.
    connect(udTargetOG, &UpDown::upClicked, this, [this] { udTargetOG_UpClick(); });
    connect(udTargetOG, &UpDown::downClicked, this, [this] { udTargetOG_DownClick(); });
    connect(udTargetColor, &UpDown::upClicked, this, [this] { stepBox(txtTargetColor, 1, 0, 400); });
    connect(udTargetColor, &UpDown::downClicked, this, [this] { stepBox(txtTargetColor, -1, 0, 400); });
    connect(udPct5, &UpDown::upClicked, this, [this] { stepBox(txtPct, 5, 0, 100); });
    connect(udPct5, &UpDown::downClicked, this, [this] { stepBox(txtPct, -5, 0, 100); });
    connect(udPct1, &UpDown::upClicked, this, [this] { stepBox(txtPct, 1, 0, 100); });
    connect(udPct1, &UpDown::downClicked, this, [this] { stepBox(txtPct, -1, 0, 100); });
    // The limits 30 and 100 are those txtMashEff_Validate applies to typed text; the two places
    // have to change together.
    connect(udMashEff, &UpDown::upClicked, this, [this] { stepBox(txtMashEff, 1, 30, 100); });
    connect(udMashEff, &UpDown::downClicked, this, [this] { stepBox(txtMashEff, -1, 30, 100); });
    connect(cmdCopyPct, &QPushButton::clicked, this, [this] { cmdCopyPct_Click(); });
    // selected_ is set before lvMalts_Click, which loads that row's target share into txtPct. The
    // text set there comes back through txtPct_Change, which writes to row selected_, so with the
    // old index the share would land in another malt.
    connect(lvMalts, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        selected_ = lvMalts->indexOfTopLevelItem(item);
        lvMalts_Click();
    });
    connect(lvMalts, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // showRows removes items and sets the current one itself, and updating_ keeps those
        // signals from overwriting selected_. The item is null when the list no longer has a
        // current row.
        if (updating_ || !item) return;
        selected_ = lvMalts->indexOfTopLevelItem(item);
    });
    // The targets take digits and the point only; leaving a box rewrites or checks it.
    for (NumericBox* box : {static_cast<NumericBox*>(txtTargetOG), static_cast<NumericBox*>(txtTargetColor)})
        box->setKeys(NumericBox::Keys::Number);
    connect(static_cast<NumericBox*>(txtTargetOG), &NumericBox::left, this, [this] { txtTargetOG_LostFocus(); });
    connect(static_cast<NumericBox*>(txtTargetColor), &NumericBox::left, this, [this] { txtTargetColor_LostFocus(); });
    connect(static_cast<NumericBox*>(txtPct), &NumericBox::left, this, [this] { txtPct_Validate(); });
    connect(static_cast<NumericBox*>(txtMashEff), &NumericBox::left, this, [this] { txtMashEff_Validate(); });
}

void frmAdvMaltFormulator::Form_Load()
{
    // Without a primary screen, a size of 1024 by 768 stands in, so that the placement below still
    // has something to center on.
    const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableGeometry()
                                                          : QRect(0, 0, 1024, 768);
    const int sw = pixelsToTwips(screen.width(), this);
    const int sh = pixelsToTwips(screen.height(), this);
    // Never smaller than the design, nor than its boxes need with the
    // screen's own fonts.
    setMinimumSize(minimumSizeHint().expandedTo(QSize(twipsToPixels(8295, this), twipsToPixels(4080, this))));
    // The rectangle is in twips, which is why the screen's size was converted first: 8800 by 4500,
    // with half of the remaining width and height on each side.
    life_.restorePlacement(QRect((sw - 8800) / 2, (sh - 4500) / 2, 8800, 4500));
}

// ---------------------------------------------------------------------------
// Changed mark, list and totals

void frmAdvMaltFormulator::maltsChanged()
{
    // The button is altered once, at the change from unchanged to changed; further solves find the
    // flag up and leave it alone. In this window's code the call comes from showOutcome, so adding
    // a malt, deleting one or typing a share does not raise the flag by itself.
    if (!formulationChanged) {
        QAction* save = toolButtons.value(QStringLiteral("Save"));
        save->setIcon(icons_.value(QStringLiteral("Save-Changed")));
        save->setToolTip(QStringLiteral("Save Recipe - Changed"));
        save->setData(QStringLiteral("Save-Changed"));
        cmdCopyPct->setEnabled(true);
    }
    formulationChanged = true;
}

// Undoes the mark on the Save button but leaves cmdCopyPct enabled, as the computed shares remain
// in the rows.
void frmAdvMaltFormulator::maltsReset()
{
    QAction* save = toolButtons.value(QStringLiteral("Save"));
    save->setIcon(icons_.value(QStringLiteral("Save")));
    save->setToolTip(QStringLiteral("Save Recipe"));
    save->setData(QStringLiteral("Save"));
    formulationChanged = false;
}

// Makes the list match f_.rows: surplus items are removed from the end, missing ones are appended,
// and the others are used again. It does not touch txtPct or the total; callers that change a
// share see to those themselves.
void frmAdvMaltFormulator::showRows()
{
    // Tells the currentItemChanged handler to ignore what happens until the flag is lowered at the
    // end. An early return added in between would leave the list deaf to keyboard moves.
    updating_ = true;
    while (lvMalts->topLevelItemCount() > maltCount()) delete lvMalts->takeTopLevelItem(lvMalts->topLevelItemCount() - 1);
    for (int i = 0; i < maltCount(); ++i) {
        QTreeWidgetItem* item = lvMalts->topLevelItem(i);
        // topLevelItem returns null past the last item. A new item constructed with the tree as
        // its parent is appended and belongs to the tree, and its alignment has to be set just
        // this once.
        if (!item) {
            item = new QTreeWidgetItem(lvMalts);
            for (int c = 0; c < cCount; ++c) item->setTextAlignment(c, kColumns[c].align | Qt::AlignVCenter);
        }
        const FormulatorRow& r = f_.rows[static_cast<size_t>(i)];
        // These have to stand in the order of Col, as the index is also the column number.
        const QString cells[cCount] = {r.name,         r.quantity,    r.units, r.cost, r.targetPct,
                                       r.computedPct,  r.color,       r.extraction, r.mash};
        for (int c = 0; c < cCount; ++c)
            if (item->text(c) != cells[c]) item->setText(c, cells[c]);
    }
    // The figures keep room for what they now show.
    fitColumnsToContents(lvMalts);
    // Pulls the selection back after a deletion at the end: with three malts and row 2 deleted,
    // two remain and selected_ becomes 1. With no malts left it becomes -1, which clears the
    // current item.
    if (selected_ >= maltCount()) selected_ = maltCount() - 1;
    lvMalts->setCurrentItem(selected_ >= 0 ? lvMalts->topLevelItem(selected_) : nullptr);
    updating_ = false;
}

void frmAdvMaltFormulator::selectRow(int row)
{
    // A row outside the list is ignored and the selection stays as it is.
    if (row < 0 || row >= maltCount()) return;
    selected_ = row;
    showRows();
}

double frmAdvMaltFormulator::computeTotalPct()
{
    const double total = totalTargetPct(f_);
    QFont font = lblTotal->font();
    font.setBold(true);
    lblTotal->setFont(font);
    // The comparison is exact and uses the unrounded total, not the figure the label shows. Shares
    // of 60 and 40 turn the label green and enable the gravity-only solve; 60 and 35 make it red
    // and disable that solve.
    const bool complete = total == 100;
    QPalette p = lblTotal->palette();
    p.setColor(QPalette::Window, packedColor(complete ? kGreen : kRed));
    p.setColor(QPalette::WindowText, complete ? QColor(Qt::black) : QColor(Qt::white));
    lblTotal->setPalette(p);
    // The menu entry and the toolbar button have to be switched together. The solve for gravity
    // and color is not tied to the total.
    mnuComputeOG->setEnabled(complete);
    toolButtons.value(QStringLiteral("Calculate1"))->setEnabled(complete);
    // The percent sign in the pattern multiplies by 100, so the total goes in as a fraction: 95
    // becomes 0.95 and shows as (95%).
    lblTotal->setText(shownNumber(total / 100, u"(0%)"));
    return total;
}

void frmAdvMaltFormulator::lvMalts_Click()
{
    if (maltCount() > 0 && selected_ >= 0) {
        txtPct->setText(f_.rows[static_cast<size_t>(selected_)].targetPct);
        // openForRecipe calls this before the window is shown. The focus is moved only in a
        // visible window, where the user can type over the selected share at once.
        if (isVisible()) {
            txtPct->setFocus();
            txtPct->selectAll();
        }
    }
    // Setting txtPct to the text it already has raises no change, and an empty list sets no text
    // at all, so the total is worked out here in any case.
    computeTotalPct();
}

void frmAdvMaltFormulator::setVolume(double volume, int16_t unitIndex, int16_t mashType)
{
    // The formulation takes the volume as given; just the caption rounds it to one decimal. The
    // solvers therefore do not work with the rounded figure.
    f_.batchVolume = volume;
    f_.batchVolumeUnit = unitIndex;
    f_.mashType = mashType;
    lblQuantity->setText(QStringLiteral("Malt Formulation for ") + shownNumber(volume, u"0.0") + QLatin1Char(' ') +
                         volumeUnits.value(unitIndex));
}

void frmAdvMaltFormulator::addMalt(const QString& name, const QString& quantity, int16_t unitIndex, const QString& cost,
                                   const QString& targetPct, const QString& color, const QString& extraction,
                                   const QString& mash, std::optional<UnitCost> costValue)
{
    FormulatorRow row = makeFormulatorRow(name, quantity, unitIndex, cost, targetPct, color, extraction, mash);
    // Kept beside the cost text so that writeMaltsIntoRecipe can hand back the unrounded cost.
    // Without it, the cost is read from the text.
    row.costValue = costValue;
    f_.rows.push_back(std::move(row));
    // The new malt becomes the selected one. openForRecipe follows the last malt with one
    // lvMalts_Click, which loads its share into txtPct and works out the total.
    selected_ = maltCount() - 1;
    showRows();
}

void frmAdvMaltFormulator::setMashEff(const QString& text) { txtMashEff->setText(text); }

void frmAdvMaltFormulator::setTargetOG(const QString& text) { txtTargetOG->setText(text); }

void frmAdvMaltFormulator::setTargetColor(const QString& text) { txtTargetColor->setText(text); }

void frmAdvMaltFormulator::openForRecipe()
{
    // An open formulator already holds this recipe's bill (it closes with
    // the recipe): it only comes to the front, its formulation as it is.
    if (frmAdvMaltFormulator* open = loaded(); open && open->isVisible()) {
        showActivated(open);
        return;
    }
    // Everything is filled in before showActivated at the end, so the window appears with its
    // malts, gauges and targets in place.
    frmAdvMaltFormulator* f = instance();
    const RecipeDocument& doc = currentRecipe();
    // The volume as the recipe has it now, whole, in the unit it has now.
    const RecipeRecord& r = doc.recipe();
    f->setVolume(doc.fermentVolume(), r.recipeVolumeUnits, r.mashType);
    for (const HandOverMalt& m : maltsForFormulator(doc.grid()))
        f->addMalt(m.name, m.quantity, m.unitIndex, m.cost, m.targetPct, m.color, m.extraction, m.mash, m.costValue);
    f->setMashEff(doc.mashEfficiencyCaption());
    if (f->maltCount() > 0) f->lvMalts_Click();
    // Stays empty when the recipe has no style. The gauges then remain hidden, and
    // formulatorTargets is told that there are no ranges to go by.
    std::optional<StyleRanges> style;
    if (doc.currentStyle() >= 0) style = styleRangesOf(doc.currentStyle());
    if (style) {
        f->setRange1(style->og.low, style->og.high);
        f->setRange2(style->srm.low, style->srm.high);
    }
    const FormulatorTargets t = formulatorTargets(doc.results().og, doc.results().color, style);
    f->setTargetOG(t.targetOG);
    f->setTargetColor(t.targetColor);
    showActivated(f);
}

// ---------------------------------------------------------------------------
// Gauges

void frmAdvMaltFormulator::setRange1(double low, double high)
{
    // Has to come first: rangeChange1 at the end does nothing for a hidden gauge, and the bar
    // would not be drawn against the new range.
    picRange1->show();
    ogRangeLow = low;
    ogRangeHigh = high;
    picRange1->setToolTip(QStringLiteral("OG Range: ") + shownNumber(low, u"0.000") + QStringLiteral(" - ") +
                          shownNumber(high, u"0.000"));
    // Twips per unit of gravity: a range of 1.040 to 1.060 gives 270 / 0.020 = 13500. For a range
    // of no width the 0 avoids a division by zero, and setValue does not use the scale in that
    // case.
    ogRangeScale = high > low ? kGaugeSpan / (high - low) : 0;
    rangeChange1(targetOGValue_);
}

void frmAdvMaltFormulator::setRange2(double low, double high)
{
    picRange2->show();
    colorRangeLow = low;
    colorRangeHigh = high;
    picRange2->setToolTip(QStringLiteral("Color Range: ") + shownNumber(low, u"0.0") + QStringLiteral(" - ") +
                          shownNumber(high, u"0.0"));
    // The same for color: a range of 4 to 14 gives 27 twips per unit.
    colorRangeScale = high > low ? kGaugeSpan / (high - low) : 0;
    rangeChange2(targetColorValue_);
}

void frmAdvMaltFormulator::rangeChange1(double value)
{
    // Asks whether the gauge itself was hidden, not whether it is on screen. isVisible would be
    // false for as long as the window is not shown, and openForRecipe sets ranges and targets
    // before that.
    if (picRange1->isHidden()) return;
    picRange1->setValue(value, ogRangeLow, ogRangeHigh, ogRangeScale);
}

void frmAdvMaltFormulator::rangeChange2(double value)
{
    if (picRange2->isHidden()) return;
    picRange2->setValue(value, colorRangeLow, colorRangeHigh, colorRangeScale);
}

// Gauge 1 is the gravity; any other number means the color. The result is in twips from the
// gauge's top.
int frmAdvMaltFormulator::gaugeBarTop(int gauge) const { return (gauge == 1 ? picRange1 : picRange2)->barTop; }

uint32_t frmAdvMaltFormulator::gaugeBarColor(int gauge) const { return (gauge == 1 ? picRange1 : picRange2)->barColor; }

bool frmAdvMaltFormulator::gaugeVisible(int gauge) const { return !(gauge == 1 ? picRange1 : picRange2)->isHidden(); }

QString frmAdvMaltFormulator::gaugeToolTip(int gauge) const { return (gauge == 1 ? picRange1 : picRange2)->toolTip(); }

// ---------------------------------------------------------------------------
// Boxes

void frmAdvMaltFormulator::txtPct_Change(const QString& shown)
{
    // The share goes to the selected malt as text, just as it was passed. Without a malt or a
    // selection there is no row to write to, and just the total is refreshed.
    if (maltCount() > 0 && selected_ >= 0) {
        f_.rows[static_cast<size_t>(selected_)].targetPct = shown;
        showRows();
    }
    computeTotalPct();
}

void frmAdvMaltFormulator::txtPct_Validate()
{
    // A text that is no number is left for the user to mend.
    const std::optional<double> v = boxNumber(txtPct);
    if (!v) return;
    // Setting the text runs txtPct_Change again, so the selected row and the total follow the
    // corrected share.
    if (*v > 100) txtPct->setText(QStringLiteral("100"));
    if (*v < 0) txtPct->setText(QStringLiteral("0"));
}

// Applied on leaving the box. The efficiency has no change handler: gatherBoxes reads it when a
// solve starts. Text that is no number is left as it stands.
void frmAdvMaltFormulator::txtMashEff_Validate()
{
    const std::optional<double> v = boxNumber(txtMashEff);
    if (!v) return;
    if (*v > 100) txtMashEff->setText(QStringLiteral("100"));
    if (*v < 30) txtMashEff->setText(QStringLiteral("30"));
}

void frmAdvMaltFormulator::txtTargetOG_Change() { rangeChange1(targetOGValue_); }

void frmAdvMaltFormulator::txtTargetOG_LostFocus()
{
    // Left only with a text it reads (an empty box shows 0).
    const std::optional<double> v = parseBoxNumber(txtTargetOG->text(), NumberRange{0, 2});
    // A readable text is rewritten with three decimals, so 1.05 becomes 1.050, and an empty box
    // becomes 0.000. Any other text stays for the user to correct.
    if (v || trimBlanks(txtTargetOG->text()).isEmpty()) txtTargetOG->setText(shownNumber(v.value_or(0), u"0.000"));
}

void frmAdvMaltFormulator::txtTargetColor_Change() { rangeChange2(targetColorValue_); }

void frmAdvMaltFormulator::txtTargetColor_LostFocus()
{
    const std::optional<double> v = boxNumber(txtTargetColor);
    // The same rule with one decimal: 8 becomes 8.0 and an empty box 0.0.
    if (v || trimBlanks(txtTargetColor->text()).isEmpty()) txtTargetColor->setText(shownNumber(v.value_or(0), u"0.0"));
}

void frmAdvMaltFormulator::udTargetOG_UpClick()
{
    // A step starts from the number the box reads; a text it cannot read is not stepped.
    if (const std::optional<double> v = stepStart(txtTargetOG)) txtTargetOG->setText(shownNumber(*v + 0.001, u"0.000"));
}

void frmAdvMaltFormulator::udTargetOG_DownClick()
{
    const std::optional<double> v = stepStart(txtTargetOG);
    // No step is taken from 0, so the target does not go negative; 0.001 still steps down to
    // 0.000.
    if (v && *v > 0) txtTargetOG->setText(shownNumber(*v - 0.001, u"0.000"));
}

void frmAdvMaltFormulator::udTargetColor_Change()
{
    // Setting the text below could lead back here through a change handler; the flag ends such a
    // round at once.
    if (colorSpinBusy) return;
    colorSpinBusy = true;
    // stepBox writes whole numbers, so a step to 9 is rewritten here as 9.0, the form the color
    // box has elsewhere.
    if (const std::optional<double> v = stepStart(txtTargetColor)) txtTargetColor->setText(shownNumber(*v, u"0.0"));
    colorSpinBusy = false;
}

std::optional<double> frmAdvMaltFormulator::stepStart(const QLineEdit* box)
{
    // An empty box counts as 0, so the arrows work on it. Nothing is returned for a text that
    // cannot be read, and the callers then leave the box alone.
    if (trimBlanks(box->text()).isEmpty()) return 0.0;
    return boxNumber(box);
}

void frmAdvMaltFormulator::stepBox(QLineEdit* box, double step, double low, double high)
{
    const std::optional<double> start = stepStart(box);
    if (!start) return;
    // Rounded first, stepped next, limited last: a color of 8.4 goes up to 9, not 9.4, and a share
    // of 98 stepped by 5 gives 103 and is held at 100.
    const double v = std::clamp(std::round(*start) + step, low, high);
    box->setText(shownNumber(v, u"0"));
    if (box == txtTargetColor) udTargetColor_Change();
}

// ---------------------------------------------------------------------------
// Solvers

void frmAdvMaltFormulator::gatherBoxes()
{
    // The solvers work on f_, not on the boxes, so this has to run before each solve or they would
    // use the targets of the last one. The texts go over as typed.
    f_.targetOG = txtTargetOG->text();
    f_.targetColor = txtTargetColor->text();
    f_.mashEff = txtMashEff->text();
    f_.fineResolution = mnuComputeResolution[1]->isChecked();
}

void frmAdvMaltFormulator::showResults()
{
    txtCompOG->setText(f_.compOG);
    txtCompColor->setText(f_.compColor);
    // A solve may hand back another target color. The box is written just when the text differs,
    // which spares it needless change handling.
    if (txtTargetColor->text() != f_.targetColor) txtTargetColor->setText(f_.targetColor);
    showRows();
}

void frmAdvMaltFormulator::showOutcome(const SolveOutcome& o)
{
    // Just a solve that really ran marks the formulation as changed; a refused one brings its
    // messages without making the malts exportable.
    if (o.ran) maltsChanged();
    // Comes before the messages, so the new figures already stand behind each box the user has to
    // answer.
    showResults();
    for (const FormulatorMessage& m : o.messages)
        platform::prompt().message(m.text, MsgButtons::OK, MsgIcon::None, m.title);
}

void frmAdvMaltFormulator::mnuComputeOG_Click()
{
    gatherBoxes();
    showOutcome(solveForOG(f_));
}

void frmAdvMaltFormulator::mnuComputeOGColor_Click()
{
    gatherBoxes();
    showOutcome(solveForOGAndColor(f_));
}

void frmAdvMaltFormulator::mnuComputeResolution_Click(int index)
{
    // Clicking a checkable entry toggles it, so choosing the one already checked would clear it.
    // Setting both states from the index restores it.
    mnuComputeResolution[0]->setChecked(index == 0);
    mnuComputeResolution[1]->setChecked(index != 0);
}

// ---------------------------------------------------------------------------
// Commands

void frmAdvMaltFormulator::cmdCopyPct_Click()
{
    // The computed shares become the targets in the rows first. lvMalts_Click comes last because
    // txtPct still shows the selected malt's old share, and loading it earlier would write that
    // old text back.
    for (FormulatorRow& r : f_.rows) r.targetPct = r.computedPct;
    showRows();
    computeTotalPct();
    lvMalts_Click();
}

bool frmAdvMaltFormulator::exportToRecipe()
{
    // Without a solve there is nothing to hand over. The result is true just when the malts were
    // written, and mnuFileExport_Click closes the window on that alone.
    if (!formulationChanged) {
        platform::prompt().message(QStringLiteral("No Calculations Performed, There are No Changes to Export"),
                                   MsgButtons::OK, MsgIcon::None, QString());
        return false;
    }
    if (!mayReplaceRecipeMalts()) return false;
    writeMaltsIntoRecipe();
    return true;
}

bool frmAdvMaltFormulator::mayReplaceRecipeMalts() const
{
    if (!doc_) return false;
    const IngredientGrid& grid = doc_->grid();
    // The malts stand from row 1 on. If that row holds no item, no entry would be lost, so the
    // export goes ahead without a question.
    if (grid.rows() <= 1 || !grid.isItemRow(1)) return true;
    return platform::prompt().message(QStringLiteral("This Action Will Replace ALL Current Malt Entries in the Recipe"),
                                      MsgButtons::OKCancel, MsgIcon::Information, QStringLiteral("Warning"),
                                      MsgDefault::Second) == MsgAnswer::OK;
}

void frmAdvMaltFormulator::writeMaltsIntoRecipe()
{
    // Asks nothing itself: the caller must have got a yes from mayReplaceRecipeMalts first, as
    // exportToRecipe and askToSaveWork do.
    std::vector<NewIngredient> malts;
    for (const FormulatorRow& r : f_.rows) {
        const int16_t unit = findUnitIndex(weightUnits, 3, r.units, defaultSettings.MaltUnits);
        // The cost as the recipe or the inventory gave it, whole.
        malts.push_back({kindMalt, r.name, formulatorNumber(r.quantity), unit,
                         r.costValue.value_or(UnitCost{formulatorNumber(r.cost)}), formulatorNumber(r.extraction),
                         formulatorNumber(r.color), static_cast<int16_t>(r.mashed() ? 1 : 0)});
    }
    if (doc_) doc_->replaceMalts(malts);
    // Lowers formulationChanged, so the close that follows an export does not ask about saving.
    maltsReset();
}

void frmAdvMaltFormulator::mnuFileExport_Click()
{
    // A refused or cancelled export leaves the window open with its formulation.
    if (exportToRecipe()) close();
}

void frmAdvMaltFormulator::mnuFileClose_Click() { close(); }

void frmAdvMaltFormulator::mnuEditAdd_Click()
{
    // The inventory opens in its add-to-recipe mode; its Add To Recipe sends
    // malts here while this window is open.
    calculatorLinks.showInventoryForAdding();
}

void frmAdvMaltFormulator::mnuEditDelete_Click()
{
    // selected_ is used as an index from here on, so an empty list or no selection has to end the
    // command first.
    if (maltCount() == 0 || selected_ < 0) return;
    const MsgAnswer a = platform::prompt().message(
        QStringLiteral("Are you sure you want to Delete \"") + f_.rows[static_cast<size_t>(selected_)].name +
            QStringLiteral("\"?"),
        MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("Delete Item"), MsgDefault::Second);
    if (a != MsgAnswer::Yes) return;
    f_.rows.erase(f_.rows.begin() + selected_);
    // selected_ keeps its number, so the malt that moved up into the gap is now the selected one;
    // showRows corrects the number if the last row went.
    showRows();
}

void frmAdvMaltFormulator::mnuHelpContent_Click() { showHelpContext(paths::helpFilePath(), hcAdvMaltFormulator); }

void frmAdvMaltFormulator::tbToolBar_ButtonClick(const QString& key) { clickToolButton(toolButtons, key); }

// ---------------------------------------------------------------------------
// Closing

// After a restore of the data files the recipe it writes into is not saved, so nothing is asked.
bool frmAdvMaltFormulator::hasUnsavedWork() const { return formulationChanged && !dataRestored; }

// Only asks and reports the answer; nothing is written or dropped until settleUnsavedWork receives
// it. Cancelling the second question about replacing the malts counts as cancelling the whole
// close.
MsgAnswer frmAdvMaltFormulator::askToSaveWork()
{
    // It names the recipe its formulation is for.
    const QString recipe = recipeName();
    const QString text = recipe.isEmpty() ? QStringLiteral("Malt Formulation NOT Saved to Recipe. Save Changes?")
                                          : QStringLiteral("Malt Formulation NOT Saved to Recipe \"") + recipe +
                                                QStringLiteral("\". Save Changes?");
    const MsgAnswer a = platform::prompt().message(text, MsgButtons::YesNoCancel, MsgIcon::Exclamation,
                                                   QStringLiteral("Exit Advanced Formulator"));
    // Yes replaces the recipe's malts: that is asked now too, before any
    // other window's question, and its Cancel keeps the formulation open.
    if (a == MsgAnswer::Yes && !mayReplaceRecipeMalts()) return MsgAnswer::Cancel;
    return a;
}

// Any answer but Yes drops the formulation, so a Cancel has to be stopped before it gets here.
// Both ways end with formulationChanged down, and the result is true in either case.
bool frmAdvMaltFormulator::settleUnsavedWork(MsgAnswer answer)
{
    // Asked and confirmed already: the malts go into the recipe.
    if (answer == MsgAnswer::Yes)
        writeMaltsIntoRecipe();
    else
        formulationChanged = false;
    return true;
}

// The close is cancelled when the settling of this one window's work does not go through.
void frmAdvMaltFormulator::Form_Unload(bool& cancel) { cancel = !settleUnsavedWorkOf({this}); }

void frmAdvMaltFormulator::closeEvent(QCloseEvent* event)
{
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel) {
        // Ignoring the event is what keeps the window open, with its formulation and mark
        // untouched by this method.
        event->ignore();
        return;
    }
    // Unloaded: the next use starts a new formulation.
    life_.finishClose(event);
}

} // namespace qv
