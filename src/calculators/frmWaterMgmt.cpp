/*
 * Puts a WaterVolumePlan on screen as boxes, check boxes and a painted report, and writes its
 * outcome to the recipe on OK. plan_ holds the working state: a box passes its number to the plan
 * during typing, while leaving a box, clicking a check box or resizing the dialog calls the plan
 * and then showState, which copies the plan back into the controls. showing_ marks that copying,
 * so that it is not taken for typing. The report refers to the same plan and reads it at each
 * paint. Cancel closes without writing to the recipe.
 */
#include "calculators/frmWaterMgmt.h"
#include "kit/UiMenuKeys.h"
#include "services/ShowHelp.h"
#include "kit/UiLayout.h"
#include "kit/UiNumericBox.h"
#include "kit/UiBoxValue.h"
#include "common/AppPaths.h"
#include "common/TextRules.h"
#include "preferences/PropertiesBoxes.h"
#include "preferences/frmProperties.h"
#include "recipe/RecipeDocument.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace qv {

namespace {

// The "Water Volume Report": one text line after the other, values at the
// tab stops every 14 average character widths.
class WaterReport : public QWidget {
public:
    WaterReport(const WaterVolumePlan& plan, QWidget* parent) : QWidget(parent), plan_(plan)
    {
        // Without this a child widget lets its parent's background show through, and the white set
        // in the palette would not be painted.
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, Qt::white);
        pal.setColor(QPalette::WindowText, Qt::black);
        setPalette(pal);
        // Fixed pitch: the tab stops line the values up the way the labels'
        // lengths were chosen for.
        setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        const QFontMetrics fm(font());
        // The width holds five tab stops of 14 characters plus two. The height holds the title,
        // the blank line below it and 14 report lines.
        setMinimumSize(fm.averageCharWidth() * 72, fm.lineSpacing() * 17);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QFontMetrics fm(font());
        const int tab = fm.averageCharWidth() * 14;
        const QString title = QStringLiteral("Water Volume Report");
        QFont underlined = font();
        underlined.setUnderline(true);
        // drawText takes y as the baseline, so the ascent is added to keep the title's top 4
        // pixels below the edge.
        int y = fm.ascent() + 4;
        p.setFont(underlined);
        p.drawText((width() - fm.horizontalAdvance(title)) / 2, y, title);
        p.setFont(font());
        y += 2 * fm.lineSpacing();
        const QColor darkRed(128, 0, 0);
        for (const WaterReportLine& l : plan_.report) {
            if (!l.label.isEmpty()) {
                p.setPen(Qt::black);
                p.drawText(4, y, l.label);
                int x = 4 + fm.horizontalAdvance(l.label);
                // Each jump moves to the next tab stop, counted from the left margin of 4. With a
                // tab of 112, a label 80 wide ends at x = 84; one jump gives (80 / 112 + 1) * 112
                // + 4 = 116 and a second gives 228. The division is a whole-number one, so a label
                // ending exactly on a stop moves on to the following stop.
                for (int j = 0; j < l.tabJumps; ++j) x = ((x - 4) / tab + 1) * tab + 4;
                // Set after the label is drawn, so that the label stays black and the value, unit
                // and warning turn red.
                if (l.warned) p.setPen(darkRed);
                if (l.underlined) {
                    p.setFont(underlined);
                    p.drawText(x, y, l.value + QLatin1Char(' '));
                    x += fm.horizontalAdvance(l.value + QLatin1Char(' '));
                    p.setFont(font());
                    // The underlined blank after the value has taken the place of the unit's first
                    // character, so mid(1) drops that character: a unit of " x" is drawn as "x".
                    p.drawText(x, y, l.unit.mid(1) + l.warning);
                } else {
                    p.drawText(x, y, l.value + l.unit + l.warning);
                }
                p.setPen(Qt::black);
            }
            // Outside the test for a label, so an entry with an empty label still takes up a line
            // and serves as a spacer.
            y += fm.lineSpacing();
        }
    }

private:
    // A reference, not a copy: after showState calls update(), the next paint finds the plan's
    // current lines. The plan has to outlive every paint.
    const WaterVolumePlan& plan_;
};

} // namespace

frmWaterMgmt::frmWaterMgmt(QWidget* owner, const WaterMgmtInputs& in) : QDialog(owner), TypedValues(this)
{
    setObjectName(QStringLiteral("frmWaterMgmt"));
    setWindowTitle(QStringLiteral("Water Management"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    life_ = std::make_unique<FormLife>(this, QStringLiteral("frmWaterMgmt"), QString(), PlacementKeys::None, false,
                                       FormOwner::Caller);
    // buildControls must come first, because showState below writes to the controls it creates.
    // The report made there may refer to plan_ before it is opened, as it reads the plan only when
    // painting.
    buildControls();
    // The opener's writes: each check box through its click rule.
    plan_.open(in);
    showState();
    // Enter presses only the real default button; F1 opens the help page.
    onlyDefaultButtonTakesEnter(this);
    addHelpKey(this, hcWaterMgmt);
    plainTextLabels(this);
}

frmWaterMgmt::~frmWaterMgmt() = default;

// By the time exec() returns, OK has already written to the recipe, so the caller gets only the
// dialog's result code and no values.
int frmWaterMgmt::showModal(QWidget* owner, const WaterMgmtInputs& in)
{
    frmWaterMgmt w(owner, in);
    return w.exec();
}

void frmWaterMgmt::buildControls()
{
    auto [frame, g] = groupGrid(QStringLiteral("Grain Mass and Volumes"), this);
    const struct {
        WaterBox box;
        const char* name;
    } boxes[] = {{WaterBox::BoilTime, "txtBoilTime"},     {WaterBox::MashRate, "txtMashRate"},
                 {WaterBox::SpargeTemp, "txtSpargeTemp"}, {WaterBox::SpargeRate, "txtSpargeRate"},
                 {WaterBox::AddToKettle, "txtAddToKettle"}, {WaterBox::AddToPrimary, "txtAddToPrimary"}};
    for (const auto& b : boxes) {
        auto* box = new NumericBox(frame);
        box->setObjectName(QLatin1String(b.name));
        box->setKeys(NumericBox::Keys::Number).setTypingLimit(5).setSelectOnEntry().setWidthForDigits(6);
        // The recipe's boil time, in whole minutes as Recipe Units/Mash Data takes it.
        if (b.box == WaterBox::BoilTime) box->setKeys(NumericBox::Keys::WholeNumber).setTypingLimit(3);
        // Copied by value, since the handlers below run long after the loop and its table are
        // gone.
        const WaterBox which = b.box;
        // The plan is worked from the numbers the boxes pass: while a box's
        // text cannot be read, the number from before the typing.
        passNumbers(box, [this, which, box](BoxValue v) {
            // showState writes to these boxes too; without the test, the text it shows could go
            // back into the plan as if it had been typed. The target figures are not refreshed
            // here but when the box is left.
            if (!showing_) plan_.setBox(which, passedText(box, v));
        });
        connect(box, &NumericBox::left, this, [this, which] { boxLostFocus(which); });
        // The enum value is the index, and box() reads the same slot, so this loop has to run
        // before the rows below ask for their boxes.
        boxes_[static_cast<size_t>(which)] = box;
    }
    auto unitLabel = [frame](const char* name) {
        QLabel* l = trailingCaption(QString(), frame);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    lblGrainMass = readout(frame, 60);
    lblGrainMass->setObjectName(QStringLiteral("lblGrainMass"));
    lblTargetInitialVolume = readout(frame, 60);
    lblTargetInitialVolume->setObjectName(QStringLiteral("lblTargetInitialVolume"));
    lblTargetFinalVolume = readout(frame, 60);
    lblTargetFinalVolume->setObjectName(QStringLiteral("lblTargetFinalVolume"));
    lblGrainUnits = unitLabel("lblGrainUnits");
    lblTempUnits = unitLabel("lblTempUnits");
    // Both labels get the same object name, as do the four volume unit labels, so a search by name
    // cannot tell them apart; the array index does.
    for (int i = 0; i < 2; ++i) lblVolMass[static_cast<size_t>(i)] = unitLabel("lblVolMass");
    for (int i = 0; i < 4; ++i) lblVolumeUnits[static_cast<size_t>(i)] = unitLabel("lblVolumeUnits");
    chkHoldInitialVolume = new QCheckBox(QStringLiteral("Hold Initial Volume:"), frame);
    chkHoldFinalVolume = new QCheckBox(QStringLiteral("Hold Final Volume:"), frame);
    chkFullBoil = new QCheckBox(QStringLiteral("Full Boil (Add to Primary=0)"), frame);
    // Right-to-left puts the caption before the check mark, so the mark stands next to the target
    // volume in the middle column.
    chkHoldInitialVolume->setLayoutDirection(Qt::RightToLeft);
    chkHoldFinalVolume->setLayoutDirection(Qt::RightToLeft);

    int r = 0;
    // Adds one line to the grid and moves r on. The check box rows are placed by hand and must
    // advance r themselves, which they do in the last call of the row.
    auto row = [&](const QString& text, QWidget* middle, QLabel* unit) {
        g->addWidget(caption(text, frame), r, 0);
        g->addWidget(middle, r, 1);
        if (unit) g->addWidget(unit, r, 2);
        ++r;
    };
    row(QStringLiteral("Boil Time:"), box(WaterBox::BoilTime), new QLabel(QStringLiteral("Minutes"), frame));
    row(QStringLiteral("Mashable Grains:"), lblGrainMass, lblGrainUnits);
    row(QStringLiteral("Mash Rate:"), box(WaterBox::MashRate), lblVolMass[0]);
    row(QStringLiteral("Sparge Water Temp:"), box(WaterBox::SpargeTemp), lblTempUnits);
    row(QStringLiteral("Sparge Rate:"), box(WaterBox::SpargeRate), lblVolMass[1]);
    row(QStringLiteral("Water Added to Kettle:"), box(WaterBox::AddToKettle), lblVolumeUnits[0]);
    g->addWidget(chkHoldInitialVolume, r, 0, Qt::AlignRight);
    g->addWidget(lblTargetInitialVolume, r, 1);
    g->addWidget(lblVolumeUnits[1], r++, 2);
    row(QStringLiteral("Water Added to Primary:"), box(WaterBox::AddToPrimary), lblVolumeUnits[2]);
    g->addWidget(chkHoldFinalVolume, r, 0, Qt::AlignRight);
    g->addWidget(lblTargetFinalVolume, r, 1);
    g->addWidget(lblVolumeUnits[3], r++, 2);
    g->addWidget(chkFullBoil, r++, 0, 1, 3);
    // r is now the empty row below the last control; giving it the stretch keeps the rows together
    // at the top when the frame grows.
    g->setRowStretch(r, 1);

    // clicked is used because setChecked does not emit it, so showState can set the marks without
    // running these rules again.
    connect(chkHoldInitialVolume, &QCheckBox::clicked, this, [this] { chkHoldInitialVolume_Click(); });
    connect(chkHoldFinalVolume, &QCheckBox::clicked, this, [this] { chkHoldFinalVolume_Click(); });
    connect(chkFullBoil, &QCheckBox::clicked, this, [this] { chkFullBoil_Click(); });

    picChart = new WaterReport(plan_, this);
    picChart->setObjectName(QStringLiteral("picChart"));

    auto makeButton = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdOK = makeButton(QStringLiteral("&OK"), "cmdOK");
    cmdCancel = makeButton(QStringLiteral("&Cancel"), "cmdCancel");
    cmdHelp = makeButton(QStringLiteral("&Help"), "cmdHelp");
    cmdConstants = makeButton(QStringLiteral("Con&stants"), "cmdConstants");
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdConstants, &QPushButton::clicked, this, [this] { cmdConstants_Click(); });

    auto* top = new QHBoxLayout;
    top->addWidget(frame);
    top->addWidget(picChart, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdOK, cmdCancel, cmdHelp, cmdConstants}) buttons->addWidget(b);
    buttons->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addLayout(buttons);
}

NumericBox* frmWaterMgmt::box(WaterBox b) const { return boxes_[static_cast<size_t>(b)]; }

// Copies the whole plan into the controls, so callers need not know which values a rule has
// changed. showing_ is a plain flag and not a count: a nested call would clear it before the outer
// one had finished.
void frmWaterMgmt::showState()
{
    showing_ = true;
    for (WaterBox b : {WaterBox::BoilTime, WaterBox::MashRate, WaterBox::SpargeTemp, WaterBox::SpargeRate,
                       WaterBox::AddToKettle, WaterBox::AddToPrimary})
        showNumber(box(b), trimBlanks(plan_.box(b)).isEmpty() ? BoxValue{} : BoxValue{plan_.number(b)}, plan_.box(b));
    lblGrainMass->setText(plan_.lblGrainMass);
    lblTargetInitialVolume->setText(plan_.lblTargetInitialVolume);
    lblTargetFinalVolume->setText(plan_.lblTargetFinalVolume);
    lblGrainUnits->setText(plan_.lblGrainUnits);
    lblTempUnits->setText(plan_.lblTempUnits);
    for (size_t i = 0; i < 2; ++i) lblVolMass[i]->setText(plan_.lblVolMass[i]);
    for (size_t i = 0; i < 4; ++i) lblVolumeUnits[i]->setText(plan_.lblVolumeUnits[i]);
    chkHoldInitialVolume->setChecked(plan_.chkHoldInitialVolume);
    chkHoldFinalVolume->setChecked(plan_.chkHoldFinalVolume);
    chkFullBoil->setChecked(plan_.chkFullBoil);
    // Only asks for a repaint; the report reads the plan later, when Qt delivers the paint event.
    picChart->update();
    showing_ = false;
}

void frmWaterMgmt::setBoxText(WaterBox b, const QString& text)
{
    box(b)->setText(text);
}

// Runs on the box's left signal. The plan applies its rule for leaving the box, then the controls
// are filled again, which brings the targets and the report up to date with what was typed.
void frmWaterMgmt::boxLostFocus(WaterBox b)
{
    // Left only with a text it reads: the plan has its number already.
    plan_.lostFocus(b);
    showState();
}

QString frmWaterMgmt::boxText(WaterBox b) const { return box(b)->text(); }

bool frmWaterMgmt::isChecked(int which) const
{
    return which == 0 ? chkHoldInitialVolume->isChecked()
                      : which == 1 ? chkHoldFinalVolume->isChecked() : chkFullBoil->isChecked();
}

// Acts as a click would. Pass 0 for the initial volume, 1 for the final volume or 2 for full boil;
// the click rules run for those numbers alone.
void frmWaterMgmt::setChecked(int which, bool on)
{
    QCheckBox* c = which == 0 ? chkHoldInitialVolume : which == 1 ? chkHoldFinalVolume : chkFullBoil;
    // A real click always changes the mark, so an unchanged one must not run the rule.
    if (c->isChecked() == on) return;
    c->setChecked(on);
    if (which == 0) chkHoldInitialVolume_Click();
    if (which == 1) chkHoldFinalVolume_Click();
    if (which == 2) chkFullBoil_Click();
}

// Qt has already changed the mark when this runs, so isChecked() is the new state. showState then
// sets the marks from the plan, which has the last word over the click.
void frmWaterMgmt::chkFullBoil_Click()
{
    plan_.setFullBoil(chkFullBoil->isChecked());
    showState();
}

void frmWaterMgmt::chkHoldInitialVolume_Click()
{
    plan_.setHoldInitialVolume(chkHoldInitialVolume->isChecked());
    showState();
}

void frmWaterMgmt::chkHoldFinalVolume_Click()
{
    plan_.setHoldFinalVolume(chkHoldFinalVolume->isChecked());
    showState();
}

void frmWaterMgmt::Form_Resize()
{
    plan_.resized();
    showState();
}

void frmWaterMgmt::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Minimizing is not a change of layout, so the plan is not told. Qt also sends a resize event
    // when the dialog is first shown, so Form_Resize runs then as well.
    if (windowState() & Qt::WindowMinimized) return;
    Form_Resize();
}

void frmWaterMgmt::cmdOK_Click()
{
    // The results are taken from the plan before the recipe is touched, so the writes below work
    // from one fixed set of values.
    const WaterVolumePlan::WriteBack w = plan_.ok();
    RecipeDocument& recipe = currentRecipe();
    {
        const RecipeDocument::Batch plan(recipe);
        // The recipe's volumes are replaced only when the plan asks for it; the water plan is
        // written on every OK, with w.changed passed along.
        if (w.writeVolumes) recipe.setVolumes(w.initialBoilVolume, w.fermentVolume);
        recipe.setWaterPlan(w.mashRate, w.spargeRate, w.spargeTemp, w.spargeVolume, w.mashWaterVolume, w.changed);
    }
    // The Batch has ended with the braces above, so the recipe writes are finished before the
    // dialog closes.
    accept();
}

void frmWaterMgmt::cmdCancel_Click() { reject(); }

void frmWaterMgmt::cmdConstants_Click() { frmProperties::showModal(this, pgWaterManagement); }

void frmWaterMgmt::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcWaterMgmt); }

} // namespace qv
