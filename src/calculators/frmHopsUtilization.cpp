/*
 * Lets the user edit a working copy of a curve of 18 utilization percentages, one for each five
 * minutes of boil, with its gravity variants drawn beside it. Cell edits, factor typing, gravity
 * options and presets change edit_ first; showState() then writes edit_ back into the controls and
 * repaints the chart, which reads the same object by reference. A cell is typed in one floating
 * box, and grdUtil_LeaveCell() is the single place where its number enters the curve. The
 * program's own curve changes only in saveHopsUtilization(), so closing without it drops the
 * edits. The report draws from edit_ too, looked up through the window's instance.
 */
#include "calculators/frmHopsUtilization.h"
#include "kit/UiLayout.h"
#include "kit/UiMenuKeys.h"
#include "services/Global.h"
#include "services/Printing.h"
#include "services/ShowHelp.h"
#include "kit/UiItemModels.h"
#include "kit/UiNumericBox.h"
#include "kit/UiBoxValue.h"
#include "services/frmPreview.h"
#include "calculators/HopsUtilizationReport.h"
#include "common/AppPaths.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "recipe/RecipeDocument.h"
#include "recipe/frmRecipe.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace qv {

namespace {


// Red is the base curve and the Rager/Garetz option, blue the Tinseth option and the second curve,
// green the third curve.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kGreen(0, 128, 0);

// The chart of the curve and its two gravity variants, painted in the
// window's twip coordinates (x 2280..7080, y 390..3015) scaled to the widget.
class HopsChart : public QWidget {
public:
    // The chart keeps a reference to the window's edit state, so a plain update() is enough to
    // show a change; nothing is copied here that could go stale.
    HopsChart(const HopsCurveEdit& edit, QWidget* parent) : QWidget(parent), edit_(edit)
    {
        // The minimum is the 4800 by 2625 twip area at 15 twips to the pixel: 4800 / 15 = 320 and
        // 2625 / 15 = 175.
        setMinimumSize(320, 175);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    // Repaints everything from edit_ on each call. The paint order matters: grid and figures
    // first, then the curves, then their labels on top.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        p.setRenderHint(QPainter::Antialiasing, true);
        // A little room right of the chart for the last minute figure.
        const double sx = width() / 4950.0;
        // The width is divided by 4950 although the area spans 4800. At 495 pixels sx is 0.1, so
        // the line of minute 90 at x 7080 falls on pixel 480 and 15 pixels stay free for the right
        // half of its figure.
        const double sy = height() / 2625.0;
        // Both helpers take off the area's origin before scaling, so all numbers below stay in
        // twips whatever the widget's size.
        auto X = [&](double twipsX) { return (twipsX - 2280) * sx; };
        auto Y = [&](double twipsY) { return (twipsY - 390) * sy; };

        p.setPen(QPen(QColor(160, 160, 160), 1));
        // The scale is 48 twips to a minute, so a step of 240 gives a line every 5 minutes: 2760
        // is minute 0 and 7080 is minute 90. The lines run on to 2520, 120 below the zero line,
        // and so serve as tick marks.
        for (int x = 2760; x <= 7080; x += 240) p.drawLine(QPointF(X(x), Y(480)), QPointF(X(x), Y(2520)));
        // Upwards it is 48 twips to a percent as well: 2400 is 0%, 480 is 40%, and the lines lie
        // 5% apart.
        for (int y = 480; y <= 2400; y += 240) p.drawLine(QPointF(X(2640), Y(y)), QPointF(X(7080), Y(y)));

        p.setPen(palette().windowText().color());
        QFont f = font();
        p.setFont(f);
        const char* percents[] = {"40%", "30%", "20%", "10%", "0%"};
        // Each top is 90 twips above its grid line, half the text box's height of 180, which
        // centres the figure on the line: 390 + 90 = 480, the line of 40%.
        const int tops[] = {390, 870, 1350, 1830, 2310};
        for (int i = 0; i < 5; ++i)
            p.drawText(QRectF(X(2280), Y(tops[i]), 375 * sx, 180 * sy), Qt::AlignRight | Qt::AlignVCenter,
                       QLatin1String(percents[i]));
        for (int m = 0; m <= 90; m += 10) {
            // Minute 60 gives 2760 + 48 * 60 = 5640, the same x the grid and the curves use for
            // it.
            const double x = X(2760 + 48 * m);
            p.drawText(QRectF(x - 200 * sx, Y(2520), 400 * sx, 200 * sy), Qt::AlignHCenter | Qt::AlignTop,
                       QString::number(m));
        }
        p.drawText(QRectF(X(3960), Y(2760), 1935 * sx, 255 * sy), Qt::AlignCenter,
                   QStringLiteral("Boil Time (minutes)"));

        // The values of ys are already heights in the chart's twips, not percentages. The line
        // starts at 0 minutes and 0%, then joins the 18 points; index 11 is minute 60, at x 2760 +
        // 240 * 12 = 5640.
        auto curve = [&](const std::array<int, 18>& ys, const QColor& c) {
            p.setPen(QPen(c, 2));
            QPointF prev(X(2760), Y(2400));
            for (int i = 0; i < 18; ++i) {
                const QPointF next(X(2760 + 240 * (i + 1)), Y(ys[static_cast<size_t>(i)]));
                p.drawLine(prev, next);
                prev = next;
            }
        };
        // Red is drawn last, so the base curve stays visible where the variants coincide with it.
        curve(edit_.green, kGreen);
        curve(edit_.blue, kBlue);
        curve(edit_.red, kRed);

        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        auto label = [&](int top, const QColor& c, const QString& text) {
            p.setPen(c);
            p.drawText(QRectF(X(6240), Y(top), 615 * sx, 255 * sy), Qt::AlignLeft | Qt::AlignVCenter, text);
        };
        // The base curve's label is always the number 1; the other two labels are texts held by
        // the edit state and change with it. Their heights are fixed and do not follow the curves.
        label(1440, kRed, shownNumber(1, u"0.000"));
        label(1680, kBlue, edit_.blueLabel);
        label(1920, kGreen, edit_.greenLabel);
    }

private:
    const HopsCurveEdit& edit_;
};

// Makes a label whose text colour comes from its palette. The label's own palette is copied first,
// so only the one colour role changes; a small label gets 80% of the normal point size.
QLabel* coloured(const QString& text, const QColor& c, QWidget* parent, bool small = false)
{
    auto* l = new QLabel(text, parent);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
    if (small) {
        QFont f = l->font();
        f.setPointSizeF(f.pointSizeF() * 0.8);
        l->setFont(f);
    }
    return l;
}

} // namespace

frmHopsUtilization* frmHopsUtilization::instance() { return formInstance<frmHopsUtilization>(); }

frmHopsUtilization* frmHopsUtilization::loaded() { return findForm<frmHopsUtilization>(); }

void frmHopsUtilization::registerReport()
{
    // The callback looks the window up when the report is drawn instead of holding a pointer, so
    // it stays usable after the window has been closed. The qv:: is needed because the member of
    // the same name hides the free function.
    qv::registerReport(reportHopsUtilization, [](DrawTarget& target, double& scale) {
        // A window closed since the preview was asked shows the program's curve.
        frmHopsUtilization::instance()->printHopsUtilization(target, scale);
    });
}

// The order is fixed: the controls must exist before Form_Load() writes into them, and the hook
// for a bad factor is in place before any factor can be judged.
frmHopsUtilization::frmHopsUtilization()
    : QWidget(nullptr, Qt::Window),
      life_(this, QStringLiteral("frmHopsUtilization"), QString(), PlacementKeys::None, false)
{
    setObjectName(QStringLiteral("frmHopsUtilization"));
    setWindowTitle(QStringLiteral("Hops Utilization"));
    // The edit state reports a factor it rejects through this hook; the message box belongs to the
    // window.
    edit_.onInvalidFactor = [] {
        platform::prompt().message(QStringLiteral("ERROR: Invalid Factor Value Entered"), MsgButtons::OK);
    };
    buildControls();
    registerReport();
    Form_Load();
    // F1, Escape and the Close key, as in every tool window.
    addHelpKey(this, hcHopsUtilization);
    closeOnEscape(this, [this] { cmdCancel_Click(); });
    addCloseKey(this, nullptr, [this] { cmdCancel_Click(); });
    plainTextLabels(this);
}

frmHopsUtilization::~frmHopsUtilization() = default;

void frmHopsUtilization::buildControls()
{
    // Row 0 and column 0 hold the captions. Rows 1 to 18 match the indexes 1 to 18 of edit_.cell,
    // so row numbers go to the edit state without conversion.
    grdUtil = new QTableWidget(19, 2, this);
    grdUtil->setObjectName(QStringLiteral("grdUtil"));
    grdUtil->horizontalHeader()->hide();
    grdUtil->verticalHeader()->hide();
    // The table's own editing is off, because txtEdit is laid over the cell instead.
    grdUtil->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdUtil->setSelectionMode(QAbstractItemView::SingleSelection);
    grdUtil->setColumnWidth(0, twipsToPixels(650, this));
    grdUtil->setColumnWidth(1, twipsToPixels(800, this));
    grdUtil->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    // A first width from nominal columns; Form_Load() sets it again once the columns have been
    // fitted to their texts.
    grdUtil->setFixedWidth(twipsToPixels(650 + 800, this) + 2 * grdUtil->frameWidth() +
                           grdUtil->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    for (int r = 0; r < 19; ++r)
        for (int c = 0; c < 2; ++c) {
            // Every cell gets its item here. showState(), Form_Load() and cellText() use item()
            // without a null check and depend on that.
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignCenter);
            if (r == 0 || c == 0) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(palette().button());
            }
            grdUtil->setItem(r, c, item);
        }
    // The filter sees the table's keys before the table does, which lets a typed character open
    // the editor.
    grdUtil->installEventFilter(this);
    connect(grdUtil, &QTableWidget::cellDoubleClicked, this, [this](int, int) { grdUtil_DblClick(); });
    connect(grdUtil, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
        // The fixed row and column are never the current cell.
        if (col == 0 || row == 0) {
            // Signals are held back while the current cell is put right, or the handler would call
            // itself. A click on the caption "25" in row 5 thus ends on row 5, column 1, and a
            // click on row 0 ends on row 1.
            const QSignalBlocker quiet(grdUtil);
            grdUtil->setCurrentCell(row < 1 ? 1 : row, 1);
        }
        // Moving to another cell enters a pending edit. The number goes to the row the edit began
        // on, not to the new one.
        grdUtil_LeaveCell();
    });

    // The cell's editor is a number box of the curve's rule: a percentage not
    // below nothing.
    txtEdit = new NumericBox(this);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->setKeys(NumericBox::Keys::Number).setRightAligned(false);
    // The editor is in no layout: MSHFlexGridEdit() places it by hand, and its visibility is what
    // marks an edit as pending.
    txtEdit->hide();
    txtEdit->installEventFilter(this);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    // The edit state is passed by reference, so edit_ may be changed but the chart must keep
    // looking at this one object.
    chart_ = new HopsChart(edit_, this);
    chart_->setObjectName(QStringLiteral("picChart"));

    auto makeButton = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    cmdAccept = makeButton(QStringLiteral("&Accept"), "cmdAccept");
    cmdPrint = makeButton(QStringLiteral("&Print"), "cmdPrint");
    cmdCancel = makeButton(QStringLiteral("&Cancel"), "cmdCancel");
    cmdHelp = makeButton(QStringLiteral("&Help"), "cmdHelp");
    cmdReset = makeButton(QStringLiteral("R&eset"), "cmdReset");
    cmdRager = makeButton(QStringLiteral("&Rager"), "cmdRager");
    cmdGaretz = makeButton(QStringLiteral("&Garetz"), "cmdGaretz");
    cmdTinseth = makeButton(QStringLiteral("&Tinseth"), "cmdTinseth");

    auto* predefined = new QGroupBox(QStringLiteral("Predefined"), this);
    auto* pv = new QVBoxLayout(predefined);
    for (QPushButton* b : {cmdReset, cmdRager, cmdGaretz, cmdTinseth}) pv->addWidget(b);

    auto* gravity = new QGroupBox(QStringLiteral("High Gravity Adjustments"), this);
    // The ids 0 to 2 given to the buttons are the values of edit_.gravityMode; showState() finds
    // the button to check by that id.
    optGroup_ = new QButtonGroup(this);
    optGravity[0] = new QRadioButton(QStringLiteral("None"), gravity);
    optGravity[1] = new QRadioButton(QStringLiteral("Rager/Garetz"), gravity);
    optGravity[2] = new QRadioButton(QStringLiteral("Tinseth"), gravity);
    for (int i = 0; i < 3; ++i) {
        optGravity[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optGravity%1").arg(i));
        optGroup_->addButton(optGravity[static_cast<size_t>(i)], i);
    }
    // Both text roles are set, so the caption is coloured whichever of the two the style draws it
    // with.
    QPalette red = optGravity[1]->palette();
    red.setColor(QPalette::WindowText, kRed);
    red.setColor(QPalette::ButtonText, kRed);
    optGravity[1]->setPalette(red);
    QPalette blue = optGravity[2]->palette();
    blue.setColor(QPalette::WindowText, kBlue);
    blue.setColor(QPalette::ButtonText, kBlue);
    optGravity[2]->setPalette(blue);

    // Index 1 is the Rager/Garetz formula, shown as a fraction, and index 2 the Tinseth one, shown
    // as a power. Index 0, "None", has no labels and stays null, so loops over these arrays must
    // start at 1.
    lblTop[1] = coloured(QString(), kRed, gravity);
    lblBottom[1] = coloured(QString(), kRed, gravity);
    // The exponent, smaller and raised beside its base.
    lblTop[2] = coloured(QString(), kBlue, gravity, true);
    lblBottom[2] = coloured(QString(), kBlue, gravity);
    lblGravity[1] = coloured(QString(), kRed, gravity, true);
    lblGravity[2] = coloured(QString(), kBlue, gravity, true);
    lblIncrement[1] = coloured(QString(), kRed, gravity, true);
    lblIncrement[2] = coloured(QString(), kBlue, gravity, true);
    for (QLabel* l : {lblTop[1], lblBottom[1]}) l->setAlignment(Qt::AlignCenter);
    // This line is the fraction bar between lblTop[1] and lblBottom[1].
    auto* bar = new QFrame(gravity);
    bar->setFrameShape(QFrame::HLine);
    bar->setStyleSheet(QStringLiteral("color: red; background: red;"));
    bar->setFixedHeight(1);

    auto* formula = new QGridLayout;
    formula->addWidget(optGravity[0], 0, 0, 1, 2);
    formula->addWidget(optGravity[1], 1, 0);
    formula->addWidget(lblGravity[1], 1, 1);
    auto* fraction = new QVBoxLayout;
    fraction->setSpacing(0);
    fraction->addWidget(lblTop[1]);
    fraction->addWidget(bar);
    fraction->addWidget(lblBottom[1]);
    formula->addLayout(fraction, 2, 0);
    formula->addWidget(lblIncrement[1], 2, 1);
    formula->addWidget(optGravity[2], 3, 0);
    formula->addWidget(lblGravity[2], 3, 1);
    auto* power = new QHBoxLayout;
    power->setSpacing(0);
    // Half a line of margin above the base, with the base aligned to the bottom and the exponent
    // to the top, is what raises the exponent.
    lblBottom[2]->setContentsMargins(0, lblBottom[2]->fontMetrics().height() / 2, 0, 0);
    power->addWidget(lblBottom[2], 0, Qt::AlignBottom);
    power->addWidget(lblTop[2], 0, Qt::AlignTop);
    power->addStretch(1);
    formula->addLayout(power, 4, 0);
    formula->addWidget(lblIncrement[2], 4, 1);

    auto* factors = new QVBoxLayout;
    auto* heading = new QLabel(QStringLiteral("Selectable Factors"), gravity);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    factors->addWidget(heading);
    for (int i = 0; i < 3; ++i) {
        auto* box = new NumericBox(gravity);
        box->setObjectName(QStringLiteral("txtFactor%1").arg(i));
        // The limit holds for typing only: the program writes longer texts ("0.000125").
        box->setKeys(NumericBox::Keys::Number).setTypingLimit(5).setRightAligned(false);
        box->setFixedWidth(twipsToPixels(975, this));
        // The curves follow the numbers the box passes: while its text cannot
        // be read, the number from before the typing.
        passNumbers(box, [this, i, box](BoxValue v) {
            // While showState() fills the boxes a change is the program's own and is already in
            // edit_. Passing it on would call showState() again from within itself.
            if (showing_) return;
            edit_.setFactorText(i, passedText(box, v));
            showState();
        });
        connect(box, &NumericBox::entered, this, [this, i] { txtFactor_GotFocus(i); });
        connect(box, &NumericBox::left, this, [this, i] { txtFactor_LostFocus(i); });
        txtFactor[static_cast<size_t>(i)] = box;
        factors->addWidget(box);
    }
    factors->addStretch(1);
    auto* separator = new QFrame(gravity);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    auto* gl = new QHBoxLayout(gravity);
    gl->addLayout(formula, 1);
    gl->addWidget(separator);
    gl->addLayout(factors);
    // idClicked comes from a user's click only, so checking a button in showState() does not land
    // in optGravity_Click().
    connect(optGroup_, &QButtonGroup::idClicked, this, [this](int id) { optGravity_Click(id); });

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdAccept, cmdPrint, cmdCancel, cmdHelp}) buttons->addWidget(b);
    buttons->addStretch(1);

    auto* right = new QVBoxLayout;
    right->addWidget(lblTitle);
    right->addWidget(chart_, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(grdUtil);
    top->addLayout(right, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(buttons);
    bottom->addWidget(predefined);
    bottom->addWidget(gravity, 1);
    // The upper row with grid and chart takes all spare height; the lower row of buttons and
    // options keeps its own.
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addLayout(bottom);

    connect(cmdAccept, &QPushButton::clicked, this, [this] { cmdAccept_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    connect(cmdRager, &QPushButton::clicked, this, [this] { cmdRager_Click(); });
    connect(cmdGaretz, &QPushButton::clicked, this, [this] { cmdGaretz_Click(); });
    connect(cmdTinseth, &QPushButton::clicked, this, [this] { cmdTinseth_Click(); });
    resize(twipsToPixels(7455, this) + 120, twipsToPixels(5310, this) + 60);
}

// Fills the fixed captions, loads the curve and shows it. The steps depend on each other: the
// columns can be fitted only when all texts are in, and the grid's width only after that.
void frmHopsUtilization::Form_Load()
{
    grdUtil->item(0, 0)->setText(QStringLiteral("Minutes"));
    grdUtil->item(0, 1)->setText(QStringLiteral("Util %"));
    // Row i stands for 5 * i minutes: row 12 is minute 60, row 18 minute 90.
    for (int i = 1; i <= 18; ++i) grdUtil->item(i, 0)->setText(QString::number(5 * i));
    edit_.load();
    showState();
    // Both columns show their texts whole; the grid is as wide as its columns.
    fitColumnsToContents(grdUtil);
    grdUtil->setFixedWidth(grdUtil->columnWidth(0) + grdUtil->columnWidth(1) + 2 * grdUtil->frameWidth() +
                           grdUtil->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    // Making row 18 current may scroll the grid down to it, so the scroll back to the top has to
    // come after.
    setCurrentRow(18);
    grdUtil->scrollToTop();
}

void frmHopsUtilization::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The table opens at its top, its captions in view, whichever row is current.
    grdUtil->scrollToTop();
}

// Writes the whole edit state into the controls; call it after each change of edit_. The flag
// showing_ is set for the duration so that the factor boxes' handlers ignore these writes. There
// is no early return, and one added later would have to clear the flag.
void frmHopsUtilization::showState()
{
    showing_ = true;
    for (int i = 1; i <= 18; ++i) grdUtil->item(i, 1)->setText(edit_.cell[static_cast<size_t>(i)]);
    for (int i = 0; i < 3; ++i) {
        QLineEdit* box = txtFactor[static_cast<size_t>(i)];
        const QString& shown = edit_.factor[static_cast<size_t>(i)];
        // The box gets number and text separately: the number is worked out from the text, while
        // the text is shown as the state holds it. A blank text gives an empty value, not 0.
        showNumber(box, trimBlanks(shown).isEmpty() ? BoxValue{} : BoxValue{hopsFactorValue(shown)}, shown);
        box->setEnabled(edit_.factorsEnabled);
    }
    // The second box's typing limit comes from the state and is set anew each time, since it can
    // differ from the 5 set at construction.
    txtFactor[1]->setTypingLimit(edit_.factor2MaxLength);
    for (int m = 1; m <= 2; ++m) {
        lblTop[static_cast<size_t>(m)]->setText(edit_.lblTop[static_cast<size_t>(m)]);
        lblBottom[static_cast<size_t>(m)]->setText(edit_.lblBottom[static_cast<size_t>(m)]);
        lblGravity[static_cast<size_t>(m)]->setText(edit_.lblGravity[static_cast<size_t>(m)]);
        lblIncrement[static_cast<size_t>(m)]->setText(edit_.lblIncrement[static_cast<size_t>(m)]);
    }
    // An id without a button gives null, and the options are then left as they are.
    if (QAbstractButton* b = optGroup_->button(edit_.gravityMode)) b->setChecked(true);
    lblTitle->setText(edit_.title);
    chart_->update();
    showing_ = false;
}

// ---------------------------------------------------------------------------
// The grid and its floating editor

int frmHopsUtilization::currentRow() const { return grdUtil->currentRow(); }

void frmHopsUtilization::setCurrentRow(int row)
{
    // Rows outside 1 to 18 are ignored, so the caption row can't be chosen from here.
    if (row >= 1 && row <= 18) grdUtil->setCurrentCell(row, 1);
}

// Opens the floating editor over the current row's cell. The key that opened it decides the
// starting text, and nothing enters the curve until grdUtil_LeaveCell().
void frmHopsUtilization::MSHFlexGridEdit(int keyAscii)
{
    const int row = currentRow();
    if (row < 1 || row > 18) return;
    // The rectangle is in the viewport's coordinates, but the editor is a child of the window, so
    // the corner has to be mapped before use.
    const QRect cellRect = grdUtil->visualRect(grdUtil->model()->index(row, 1));
    const QPoint topLeft = grdUtil->viewport()->mapTo(this, cellRect.topLeft());
    txtEdit->setGeometry(QRect(topLeft, cellRect.size()));
    txtEdit->show();
    txtEdit->raise();
    // In the editor before its text is given: a first key is the brewer's
    // typing, judged with the rest.
    txtEdit->setFocus();
    // Codes up to 32 keep the cell's present text with the cursor at its end: Enter comes as 13, a
    // double click as 32. A greater code replaces the text, so "7" (55) starts a new entry holding
    // just "7".
    if (keyAscii >= 0 && keyAscii <= 32) {
        txtEdit->setText(grdUtil->item(row, 1)->text());
        txtEdit->setCursorPosition(static_cast<int>(txtEdit->text().size()));
    } else {
        txtEdit->setText(QString(QChar(keyAscii)));
        txtEdit->setCursorPosition(1);
    }
    // Remembered because the grid's current row may already be another when the edit is entered.
    editRow_ = row;
    edit_.beginCellEdit(row);
}

bool frmHopsUtilization::EditKeyCode(int key)
{
    switch (key) {
    case Qt::Key_Escape:
        // The editor must be hidden before the grid takes the focus. The grid's focus handler
        // enters any edit still visible, so the other order would store the text Escape should
        // drop.
        txtEdit->hide();
        grdUtil->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A text the editor cannot read is told and stays to be corrected.
        if (!txtEdit->settleTyped()) return true;
        // Taking the focus normally enters the edit through the event filter. The explicit call
        // covers the case where no focus event arrives, as in an inactive window; otherwise it
        // finds the editor hidden and does nothing.
        grdUtil->setFocus();
        grdUtil_GotFocus();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The edit is settled and entered before the row moves. Up on row 1 and Down on row 18
        // still enter the number but stay on their row.
        if (!txtEdit->settleTyped()) return true;
        grdUtil->setFocus();
        grdUtil_GotFocus();
        const int row = currentRow();
        if (key == Qt::Key_Up && row > 1) setCurrentRow(row - 1);
        if (key == Qt::Key_Down && row < 18) setCurrentRow(row + 1);
        return true;
    }
    default:
        return false;
    }
}

void frmHopsUtilization::grdUtil_KeyPress(int keyAscii) { MSHFlexGridEdit(keyAscii); }

// A double click passes 32, which opens the editor with the present text.
void frmHopsUtilization::grdUtil_DblClick() { MSHFlexGridEdit(32); }

void frmHopsUtilization::grdUtil_GotFocus() { grdUtil_LeaveCell(); }

// Enters a pending edit into the curve. Cell changes, focus changes and saving all come here, and
// it may be called at any time: with no editor showing it returns at once.
void frmHopsUtilization::grdUtil_LeaveCell()
{
    // isVisibleTo() also answers true when the window itself is hidden, so an edit counts as
    // pending there as well.
    if (!txtEdit->isVisibleTo(this)) return;
    // The row the edit began on: the grid may have moved on already.
    const int row = editRow_;
    // Only a number the editor reads goes into the curve; an empty editor is 0.
    const std::optional<BoxValue> v = passableValue(txtEdit);
    // Text that is no number leaves the curve as it was and the editor open.
    if (!v) return;
    // Hiding can move the focus and so call this method again; being hidden already, the editor
    // makes that inner call return.
    txtEdit->hide();
    edit_.endCellEdit(row, v->value_or(0));
    showState();
}

void frmHopsUtilization::setEditorText(const QString& text) { txtEdit->setText(text); }

bool frmHopsUtilization::editorVisible() const { return txtEdit->isVisibleTo(this); }

// ---------------------------------------------------------------------------
// Options and factors

void frmHopsUtilization::optGravity_Click(int index)
{
    // The state decides what the option means for labels, factors and title; showState() then
    // shows its answer, including whether the factor boxes are enabled.
    edit_.optGravity_Click(index);
    showState();
}

void frmHopsUtilization::setFactorText(int index, const QString& text)
{
    // The text goes into the box, not straight into edit_, so it takes the same path as typing.
    // Other indexes are ignored.
    if (index >= 0 && index < 3) txtFactor[static_cast<size_t>(index)]->setText(text);
}

void frmHopsUtilization::txtFactor_GotFocus(int index)
{
    // Ten characters cover the longer texts the program writes, such as "0.000125" with its eight,
    // so the first key replaces the whole factor.
    txtFactor[static_cast<size_t>(index)]->setSelection(0, 10);
    edit_.txtFactor_GotFocus(index);
}

void frmHopsUtilization::txtFactor_LostFocus(int index)
{
    // The state is told first and then shown, so the box ends with the text the state holds for
    // it.
    edit_.txtFactor_LostFocus(index);
    showState();
}

void frmHopsUtilization::cmdReset_Click()
{
    // The four presets work alike: the state is replaced as a whole and shown again. Nothing is
    // saved until Accept.
    edit_.applyPreset(HopsPreset::Reset);
    showState();
}

void frmHopsUtilization::cmdRager_Click()
{
    edit_.applyPreset(HopsPreset::Rager);
    showState();
}

void frmHopsUtilization::cmdGaretz_Click()
{
    edit_.applyPreset(HopsPreset::Garetz);
    showState();
}

void frmHopsUtilization::cmdTinseth_Click()
{
    edit_.applyPreset(HopsPreset::Tinseth);
    showState();
}

// ---------------------------------------------------------------------------
// Buttons

void frmHopsUtilization::saveHopsUtilization()
{
    // A cell still being typed counts as entered.
    grdUtil_LeaveCell();
    // The qualified name calls the free function; without qv:: the member would call itself.
    qv::saveHopsUtilization(edit_.values());
    // The open recipe's bitterness follows the new curve at once.
    if (findForm<frmRecipe>()) currentRecipe().computeRecipeBitterness();
}

void frmHopsUtilization::cmdAccept_Click()
{
    saveHopsUtilization();
    close();
}

// There is nothing to undo: the edits live only in this window's copy.
void frmHopsUtilization::cmdCancel_Click() { close(); }

void frmHopsUtilization::cmdPrint_Click()
{
    frmPreview* preview = frmPreview::instance();
    preview->show();
    preview->raise();
    // The preview calls back through the registered report, which draws edit_. A print therefore
    // shows the curve as it stands in the window, accepted or not.
    preview->printReport(reportHopsUtilization, 0);
}

void frmHopsUtilization::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcHopsUtilization); }

void frmHopsUtilization::printHopsUtilization(DrawTarget& target, double scale)
{
    qv::printHopsUtilization(target, scale, edit_);
}

// ---------------------------------------------------------------------------
// Read-back

QString frmHopsUtilization::cellText(int row) const
{
    // Row 0 is allowed and gives the column's caption; rows outside the grid give an empty text.
    return row >= 0 && row <= 18 ? grdUtil->item(row, 1)->text() : QString();
}

QString frmHopsUtilization::factorText(int index) const
{
    return index >= 0 && index < 3 ? txtFactor[static_cast<size_t>(index)]->text() : QString();
}

bool frmHopsUtilization::factorEnabled(int index) const
{
    return index >= 0 && index < 3 && txtFactor[static_cast<size_t>(index)]->isEnabled();
}

QString frmHopsUtilization::titleText() const { return lblTitle->text(); }
// The label is read from the state because the chart paints it and no control holds it.
QString frmHopsUtilization::blueText() const { return edit_.blueLabel; }

// ---------------------------------------------------------------------------
// Events

void frmHopsUtilization::closeEvent(QCloseEvent* event) { life_.finishClose(event); }

// Watches the grid for keys that open the editor and the editor for keys and focus changes that
// end it. True means the event is used up and the watched control never sees it.
bool frmHopsUtilization::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == grdUtil) {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            int ch = typedCharacter(k);
            // Enter is passed as 13, below 33, so it opens the cell with its present text. A code
            // of 0 means no character, and such keys go on to the table, which moves the current
            // cell with them.
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) ch = 13;
            if (ch != 0) {
                grdUtil_KeyPress(ch);
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            // The event is not used up here; the table still has to handle its own focus.
            grdUtil_GotFocus();
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched == txtEdit) {
        if (event->type() == QEvent::KeyPress) {
            if (EditKeyCode(static_cast<QKeyEvent*>(event)->key())) return true;
        } else if (event->type() == QEvent::FocusOut) {
            // Moving to another control of the window enters the edit; when the focus leaves the
            // window, the editor stays open with its text.
            if (focusMovedWithinWindow(static_cast<QFocusEvent*>(event))) grdUtil_LeaveCell();
        }
        return QWidget::eventFilter(watched, event);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qv
