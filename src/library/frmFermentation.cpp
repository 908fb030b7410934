/*
 * Runs the window where the user describes how the open recipe is fermented, aged and conditioned.
 * The constructor builds and wires the widgets, names them, then fixes the size and restores the
 * position. A recipe comes in through showRecipe or clearRecipe and goes out through gatherInto;
 * in between, the widgets hold the values and the getters read straight from them. Signals do the
 * rest: edits call frmRecipe::recChanged, also when code makes them, and a row left without a
 * positive duration is emptied by txtValue_LostFocus, which the ageing check box uses too.
 */
#include "library/frmFermentation.h"
#include "app/UiMenuKeys.h"
#include "common/SettingsKeys.h"
#include "app/Global.h"
#include "app/ShowHelp.h"
#include "app/UiLayout.h"
#include "app/UiNumericBox.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "recipe/RecipeFormFields.h"
#include "recipe/SmartInstructions.h"
#include "recipe/frmRecipe.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

// Used by life_ and by closeEvent, so the position restored at load and the one saved on close
// share one settings section.
const QString& kSection = settingsKeys::fermentation::section;

// Durations and temperatures use the same kind of box. The typing limit is 3, while the width is
// set for four digits.
NumericBox* numberBox(QWidget* parent)
{
    auto* e = new NumericBox(parent);
    e->setKeys(NumericBox::Keys::Number).setTypingLimit(3).setSelectOnEntry().setWidthForDigits(4);
    return e;
}

QComboBox* listBox(const QStringList& items, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->addItems(items);
    // Qt selects the first item when items are added to an empty combo box. Index -1 undoes that,
    // so an untouched row reads as having no unit or vessel rather than the first one.
    c->setCurrentIndex(-1);
    return c;
}

} // namespace

frmFermentation* frmFermentation::instance() { return FormInstance<frmFermentation>::get(); }

// The order matters: nameControls needs the pointers that buildControls sets, and Form_Load
// measures the finished layout.
frmFermentation::frmFermentation()
    : QWidget(nullptr, Qt::Window), life_(this, QStringLiteral("frmFermentation"), kSection, PlacementKeys::LeftTopOnly, true)
{
    setWindowTitle(QStringLiteral("Fermentation/Priming Instructions"));
    buildControls();
    nameControls();
    Form_Load();
    // F1, Escape and the Close key, as in every tool window.
    addHelpKey(this, hcFermentation);
    closeOnEscape(this, [this] { close(); });
    addCloseKey(this, nullptr);
}

frmFermentation::~frmFermentation() = default;

// Builds the widgets group by group, connects the signals, and last switches the ageing row off.
// The lists are filled and set to -1 before anything is connected, so building the window does not
// mark the recipe as changed.
void frmFermentation::buildControls()
{
    auto* outer = new QVBoxLayout(this);

    auto* fraFerment = new QGroupBox(QStringLiteral("Fermentation"), this);
    {
        auto* g = new QGridLayout(fraFerment);
        g->addWidget(new QLabel(QStringLiteral("Duration"), fraFerment), 0, 1, 1, 2, Qt::AlignCenter);
        g->addWidget(new QLabel(QStringLiteral("Temperature"), fraFerment), 0, 3, 1, 2, Qt::AlignCenter);
        g->addWidget(new QLabel(QStringLiteral("Vessel"), fraFerment), 0, 5, Qt::AlignCenter);
        const char* rows[] = {"Primary:", "Secondary:", "Tertiary:"};
        // Row 0 of the grid holds the column captions, so stage i sits in grid row i + 1:
        // Secondary, index 1, is in row 2.
        for (int i = 0; i < 3; ++i) {
            QLabel* rowCaption = caption(QString::fromLatin1(rows[i]), fraFerment);
            txtValue[i] = numberBox(fraFerment);
            cboValueUnits[i] = listBox(timeUnits, fraFerment);
            txtTemp[i] = numberBox(fraFerment);
            lblTempUnits[i] = new QLabel(QStringLiteral("\u00B0F"), fraFerment);
            cboVessel[i] = listBox(fermenterMaterials, fraFerment);
            g->addWidget(rowCaption, i + 1, 0);
            g->addWidget(txtValue[i], i + 1, 1);
            g->addWidget(cboValueUnits[i], i + 1, 2);
            g->addWidget(txtTemp[i], i + 1, 3);
            g->addWidget(lblTempUnits[i], i + 1, 4);
            g->addWidget(cboVessel[i], i + 1, 5);
        }
        g->setColumnStretch(6, 1);
    }
    outer->addWidget(fraFerment);

    auto* fraAge = new QGroupBox(QStringLiteral("Aging/Lagering"), this);
    {
        auto* h = new QHBoxLayout(fraAge);
        chkAge = new QCheckBox(QStringLiteral("Include"), fraAge);
        lblAge[0] = new QLabel(QStringLiteral("After Fermentation Age/Lager for"), fraAge);
        // The ageing row takes index 3 of the shared arrays but has no entry in cboVessel, so a
        // loop over vessels must stop at 2.
        txtValue[3] = numberBox(fraAge);
        cboValueUnits[3] = listBox(timeUnits, fraAge);
        lblAge[1] = new QLabel(QStringLiteral("at"), fraAge);
        txtTemp[3] = numberBox(fraAge);
        lblTempUnits[3] = new QLabel(QStringLiteral("\u00B0F"), fraAge);
        h->addWidget(chkAge);
        h->addSpacing(8);
        h->addWidget(lblAge[0]);
        h->addWidget(txtValue[3]);
        h->addWidget(cboValueUnits[3]);
        h->addWidget(lblAge[1]);
        h->addWidget(txtTemp[3]);
        h->addWidget(lblTempUnits[3]);
        h->addStretch(1);
    }
    outer->addWidget(fraAge);

    auto* fraBottling = new QGroupBox(QStringLiteral("Aged In..."), this);
    // A QButtonGroup is exclusive by default: checking one container unchecks the previous one, so
    // bottlingSet never reports two.
    auto* bottling = new QButtonGroup(this);
    {
        auto* v = new QVBoxLayout(fraBottling);
        // The doubled ampersand shows as one; a single one would be taken as a keyboard mnemonic.
        const char* names[] = {"Bottles", "Kegs", "Bottles && Kegs", "Other"};
        for (int i = 0; i < 4; ++i) {
            optBottling[i] = new QRadioButton(QString::fromLatin1(names[i]), fraBottling);
            bottling->addButton(optBottling[i], i);
            v->addWidget(optBottling[i]);
        }
        v->addStretch(1);
    }
    auto* fraConditioning = new QGroupBox(QStringLiteral("Conditioning"), this);
    auto* carbonation = new QButtonGroup(this);
    {
        auto* g = new QGridLayout(fraConditioning);
        const char* names[] = {"Priming", "Kraeusening", "Forced CO2", "None"};
        for (int i = 0; i < 4; ++i) {
            optCarbonation[i] = new QRadioButton(QString::fromLatin1(names[i]), fraConditioning);
            carbonation->addButton(optCarbonation[i], i);
            // Two columns, filled row by row: option 2, Forced CO2, lands in row 1, column 0.
            g->addWidget(optCarbonation[i], i / 2, i % 2);
        }
        g->addWidget(new QLabel(QStringLiteral("Conditioning Instructions:"), fraConditioning), 2, 0, 1, 2);
        txtConditioning = new QLineEdit(fraConditioning);
        // Keep this equal to the 80 that gatherInto passes to fixedField; a higher limit would let
        // the user type text beyond that length.
        txtConditioning->setMaxLength(80);
        txtConditioning->setMinimumWidth(txtConditioning->fontMetrics().averageCharWidth() * 40);
        g->addWidget(txtConditioning, 3, 0, 1, 2);
    }
    auto* options = new QHBoxLayout;
    options->addWidget(fraBottling);
    options->addWidget(fraConditioning, 1);
    outer->addLayout(options);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdHelp);
    outer->addLayout(buttons);

    // Every edit marks the recipe changed.
    const auto changed = [] { frmRecipe::recChanged(); };
    // These signals also fire when code sets a new value, so filling the boxes in showRecipe calls
    // recChanged as well. Setting the value already shown emits nothing.
    for (int i = 0; i < 4; ++i) {
        connect(txtValue[i], &QLineEdit::textChanged, this, changed);
        connect(txtTemp[i], &QLineEdit::textChanged, this, changed);
        connect(cboValueUnits[i], &QComboBox::currentIndexChanged, this, changed);
        // The check runs when the box is left, not on each keystroke; otherwise deleting a number
        // to type another would wipe the row's unit, temperature and vessel.
        connect(txtValue[i], &NumericBox::left, this, [this, i] { txtValue_LostFocus(i); });
    }
    for (QComboBox* c : cboVessel) connect(c, &QComboBox::currentIndexChanged, this, changed);
    for (int i = 0; i < 4; ++i) {
        // Switching options toggles two buttons, one off and one on. Reacting only to the one
        // going on gives one call per choice.
        connect(optBottling[i], &QRadioButton::toggled, this, [](bool on) {
            if (on) frmRecipe::recChanged();
        });
        connect(optCarbonation[i], &QRadioButton::toggled, this, [](bool on) {
            if (on) frmRecipe::recChanged();
        });
    }
    connect(txtConditioning, &QLineEdit::textChanged, this, changed);
    // toggled also fires for setChecked, so showRecipe gets the same enabling and clearing as a
    // click by the user.
    connect(chkAge, &QCheckBox::toggled, this, [this] { chkAge_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });

    // The ageing row is off until "Include" is ticked.
    for (QWidget* w : std::initializer_list<QWidget*>{lblAge[0], lblAge[1], txtValue[3], cboValueUnits[3], txtTemp[3],
                                                      lblTempUnits[3]})
        w->setEnabled(false);
}

// Hands over the texts as they stand in the boxes, unparsed, so an empty or zero duration reaches
// the caller unchanged.
FermentationPlanText frmFermentation::fermentationPlan() const
{
    FermentationPlanText plan;
    plan.secondaryDuration = txtValue[1]->text();
    plan.age = chkAge->isChecked();
    plan.ageDuration = txtValue[3]->text();
    plan.ageUnits = cboValueUnits[3]->currentText();
    plan.ageTemp = txtTemp[3]->text();
    return plan;
}

void frmFermentation::nameControls()
{
    // Without an index the bare name is used; with one it goes in brackets, so the tertiary
    // duration box becomes txtValue(2).
    const auto name = [](QObject* o, const char* n, int i = -1) {
        o->setObjectName(i < 0 ? QLatin1String(n) : QStringLiteral("%1(%2)").arg(QLatin1String(n)).arg(i));
    };
    for (int i = 0; i < 4; ++i) {
        name(txtValue[i], "txtValue", i);
        name(cboValueUnits[i], "cboValueUnits", i);
        name(txtTemp[i], "txtTemp", i);
        name(lblTempUnits[i], "lblTempUnits", i);
        name(optBottling[i], "optBottling", i);
        name(optCarbonation[i], "optCarbonation", i);
    }
    for (int i = 0; i < 3; ++i) name(cboVessel[i], "cboVessel", i);
    for (int i = 0; i < 2; ++i) name(lblAge[i], "lblAge", i);
    name(chkAge, "chkAge");
    name(txtConditioning, "txtConditioning");
    name(cmdOK, "cmdOK");
    name(cmdHelp, "cmdHelp");
}

void frmFermentation::Form_Load()
{
    // The size comes from the layout; the place from the settings, centred by default.
    adjustSize();
    // The size must be final here, because the centring below works from width() and height().
    setFixedSize(sizeHint());
    // If the widget has no screen, the primary one is used, and failing that an area of 1024 by
    // 768, so the default position can still be worked out.
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int w = pixelsToTwips(width(), this);
    const int h = pixelsToTwips(height(), this);
    // The default rectangle is in twips, like the saved position. Half of the free space goes on
    // each side: with 15360 twips available and a window 9000 wide, the left edge defaults to
    // (15360 - 9000) / 2 = 3180.
    life_.restorePlacement(
        QRect((pixelsToTwips(avail.width(), this) - w) / 2, (pixelsToTwips(avail.height(), this) - h) / 2, w, h));
}

// The place in the array is the option number, so a choice of Kegs gives false, true, false,
// false.
std::array<bool, 4> frmFermentation::bottlingSet() const
{
    std::array<bool, 4> set{};
    for (int i = 0; i < 4; ++i) set[static_cast<size_t>(i)] = optBottling[i]->isChecked();
    return set;
}

std::array<bool, 4> frmFermentation::carbonationSet() const
{
    std::array<bool, 4> set{};
    for (int i = 0; i < 4; ++i) set[static_cast<size_t>(i)] = optCarbonation[i]->isChecked();
    return set;
}

QString frmFermentation::conditioningText() const { return txtConditioning->text(); }
bool frmFermentation::ageingTicked() const { return chkAge->isChecked(); }
// Unticking clears the ageing row, so this is then an empty text; ageingTicked tells that case
// from a ticked row still left blank.
QString frmFermentation::ageingValueText() const { return txtValue[3]->text(); }
QString frmFermentation::ageingUnitText() const { return cboValueUnits[3]->currentText(); }
QString frmFermentation::ageingTempText() const { return txtTemp[3]->text(); }

// Stage 3 is refused like any other number out of range, because the ageing row is not a stage. A
// unitIndex of -1 leaves the unit unchosen. txtValue_LostFocus is not called from here, so a
// caller may set duration, temperature and vessel in any order.
void frmFermentation::setStageDuration(int stage, const QString& text, int unitIndex)
{
    if (stage < 0 || stage > 2) return;
    txtValue[stage]->setText(text);
    cboValueUnits[stage]->setCurrentIndex(unitIndex);
}

// cboVessel has three entries, so the range check also keeps a stage of 3 from reading past the
// array.
void frmFermentation::setStageVessel(int stage, int vesselIndex)
{
    if (stage >= 0 && stage <= 2) cboVessel[stage]->setCurrentIndex(vesselIndex);
}

void frmFermentation::setStageTemp(int stage, const QString& text)
{
    if (stage >= 0 && stage <= 2) txtTemp[stage]->setText(text);
}

void frmFermentation::setConditioning(const QString& text) { txtConditioning->setText(text); }

// Runs when a duration box is left and, for index 3, when ageing is unticked. A positive duration
// leaves the row alone; otherwise the whole row goes, so a Secondary row with duration 0 and
// temperature 68 ends up blank. Clearing a row that is already blank emits no change signals, so
// passing through it does not mark the recipe.
void frmFermentation::txtValue_LostFocus(int index)
{
    // clearingStage turns away a nested call that arrives while a row is still being cleared.
    if (clearingStage || index < 0 || index > 3) return;
    if (val(txtValue[index]->text()) > 0) return;
    // A row without a duration holds nothing else either.
    clearingStage = true;
    txtValue[index]->clear();
    cboValueUnits[index]->setCurrentIndex(-1);
    txtTemp[index]->clear();
    if (index < 3) cboVessel[index]->setCurrentIndex(-1);
    clearingStage = false;
}

// Runs on each change of the tick, whether by the user or by showRecipe. Unticking discards the
// ageing values, so ticking again starts from an empty row.
void frmFermentation::chkAge_Click()
{
    const bool on = chkAge->isChecked();
    if (!on) {
        // The duration must be emptied before the call: with a positive number still in the box,
        // txtValue_LostFocus would return early and leave the unit and temperature standing.
        txtValue[3]->clear();
        txtValue_LostFocus(3);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{lblAge[0], lblAge[1], txtValue[3], cboValueUnits[3], txtTemp[3],
                                                      lblTempUnits[3]})
        w->setEnabled(on);
    frmRecipe::recChanged();
}

// There is nothing to apply, as the values stay in the boxes until gatherInto reads them. hide()
// sends no close event, so closeEvent does not run here.
void frmFermentation::cmdOK_Click() { hide(); }

void frmFermentation::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcFermentation); }

// The setters raise the usual signals, so recChanged is called for each value that really changes
// during the reset.
void frmFermentation::clearRecipe()
{
    for (int i = 0; i < 3; ++i) {
        txtValue[i]->clear();
        txtTemp[i]->clear();
        cboValueUnits[i]->setCurrentIndex(-1);
        cboVessel[i]->setCurrentIndex(-1);
    }
    // Checking option 0 unchecks whatever the group held before; if 0 was already checked, no
    // signal comes.
    optCarbonation[0]->setChecked(true);
    optBottling[0]->setChecked(true);
    txtConditioning->clear();
}

// stageBoxes turns a stage's stored fields into texts and list indexes. gatherInto goes the other
// way through stageFields, so the two have to agree on how an unused stage is stored.
void frmFermentation::showRecipe(const RecipeRecord& r)
{
    // Every row's temperature unit follows the recipe's measure system.
    for (int i = 0; i < 3; ++i) {
        const auto k = static_cast<size_t>(i);
        const StageBoxes b = stageBoxes(r.fermentDuration[k], r.fermentUnits[k], r.fermentTemp[k], r.fermentVessel[k]);
        txtValue[i]->setText(b.duration);
        cboValueUnits[i]->setCurrentIndex(b.units);
        txtTemp[i]->setText(b.temp);
        cboVessel[i]->setCurrentIndex(b.vessel);
    }
    // Covers all four labels, the ageing row's included, unlike the loop above. Only the label
    // changes; no temperature is converted here.
    for (QLabel* l : lblTempUnits) l->setText(temperatureUnitLabel(r.recipeUnitType));

    // The result of checkedOption indexes the array directly, so it must lie in 0..3.
    optBottling[checkedOption(r.primingContainer)]->setChecked(true);
    optCarbonation[checkedOption(r.carbonation)]->setChecked(true);
    txtConditioning->setText(trimBlanks(r.primingComments));

    // A count below 1 means no ageing. Unticking a ticked box runs chkAge_Click, which empties the
    // row; if the box was already unticked, nothing fires.
    if (r.agingCount < 1) {
        chkAge->setChecked(false);
    } else {
        // Ticking enables the row through chkAge_Click, then the values go in: a count of 14 with
        // unit 0 shows 14 and the first entry of timeUnits.
        chkAge->setChecked(true);
        txtValue[3]->setText(formatNumber(r.agingCount, u"0"));
        if (r.agingUnits >= 0 && r.agingUnits < timeUnits.size()) cboValueUnits[3]->setCurrentIndex(r.agingUnits);
        txtTemp[3]->setText(agingTempText(r.agingTemp));
    }
}

// Overwrites each recipe field that showRecipe displays, except recipeUnitType, which this window
// cannot change. The boxes themselves stay as they are.
void frmFermentation::gatherInto(RecipeRecord& r) const
{
    for (int i = 0; i < 3; ++i) {
        // A list without a choice gives -1, which fits int16_t and is passed on as it is;
        // stageFields decides what gets stored for it.
        const StageFields s = stageFields({txtValue[i]->text(), static_cast<int16_t>(cboValueUnits[i]->currentIndex()),
                                           txtTemp[i]->text(), static_cast<int16_t>(cboVessel[i]->currentIndex())});
        const auto k = static_cast<size_t>(i);
        r.fermentDuration[k] = s.duration;
        r.fermentUnits[k] = s.units;
        r.fermentTemp[k] = s.temp;
        r.fermentVessel[k] = s.vessel;
    }
    r.primingContainer = firstSetOption(bottlingSet());
    r.carbonation = firstSetOption(carbonationSet());
    r.primingComments = fixedField(txtConditioning->text(), 80);

    // agingFields gets the tick as well as the texts, so what an unticked row is stored as is
    // settled there and not here.
    const AgingFields a = agingFields(chkAge->isChecked(), txtValue[3]->text(),
                                      static_cast<int16_t>(cboValueUnits[3]->currentIndex()), txtTemp[3]->text());
    r.agingCount = a.count;
    r.agingUnits = a.units;
    r.agingTemp = a.temp;
}

void frmFermentation::closeEvent(QCloseEvent* event)
{
    // Only the place is kept; the size comes from the layout.
    const QRect r = windowRectTwips(this);
    platform::settings().save(kSection, settingsKeys::placement::mainLeft, QString::number(r.x()));
    platform::settings().save(kSection, settingsKeys::placement::mainTop, QString::number(r.y()));
    // Comes after the two saves, so the position is on record before the close is settled.
    life_.finishClose(event);
}

} // namespace qv

namespace qv {

// A method out of range leaves the present choice alone, but the conditioning text is replaced
// either way. Method 1 checks Kraeusening, and the group unchecks the option that was on.
void frmFermentation::setCarbonation(int method, const QString& conditioning)
{
    if (method >= 0 && method < static_cast<int>(optCarbonation.size())) optCarbonation[static_cast<size_t>(method)]->setChecked(true);
    txtConditioning->setText(conditioning);
}

} // namespace qv
