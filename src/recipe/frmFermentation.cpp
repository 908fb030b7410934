/*
 * Builds a window of stage rows, option groups and a notes line, and ties each of them to the
 * shared recipe document. Data runs in a circle: a control's signal calls a setter of the
 * document, the document's signals call showFermentation, and that writes the stored values back
 * into the controls. The flag updating_ breaks the circle, since the handlers that store values do
 * nothing while the window fills its own controls. The controls must exist before they are named
 * or filled, and they are filled before Form_Load fixes the size from the layout.
 */
#include "recipe/frmFermentation.h"
#include "kit/UiTextLength.h"
#include "kit/UiMenuKeys.h"
#include "common/SettingsKeys.h"
#include "services/Global.h"
#include "services/ShowHelp.h"
#include "kit/UiLayout.h"
#include "kit/UiNumericBox.h"
#include "kit/UiBoxValue.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "recipe/RecipeFormFields.h"
#include "recipe/RecipeDocument.h"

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

// The placement is restored through life_ and saved in closeEvent under this one section, so both
// must keep using it.
const QString& kSection = settingsKeys::fermentation::section;

// Shared set-up of the duration and temperature boxes: at most three typed characters, with room
// for four digits. The ageing duration gets a stricter key rule later, in buildControls.
NumericBox* numberBox(QWidget* parent)
{
    auto* e = new NumericBox(parent);
    e->setKeys(NumericBox::Keys::Number).setTypingLimit(3).setSelectOnEntry().setWidthForDigits(4);
    return e;
}

// The position of an entry is the number the recipe stores, so reordering the items changes what
// stored numbers mean.
QComboBox* listBox(const QStringList& items, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->addItems(items);
    // Qt selects the first item added to an empty list; -1 undoes that, so nothing looks chosen
    // before the recipe is shown.
    c->setCurrentIndex(-1);
    return c;
}

} // namespace

frmFermentation* frmFermentation::instance() { return formInstance<frmFermentation>(); }

frmFermentation::frmFermentation()
    : QWidget(nullptr, Qt::Window), life_(this, QStringLiteral("frmFermentation"), kSection, PlacementKeys::LeftTopOnly, true),
      doc_(currentRecipe())
{
    setWindowTitle(QStringLiteral("Fermentation/Priming Instructions"));
    buildControls();
    nameControls();
    showFermentation();
    // Both signals refill the whole window. With this as the context object, Qt drops the
    // connections when the window is destroyed.
    connect(&doc_, &RecipeDocument::recipeReplaced, this, [this] { showFermentation(); });
    connect(&doc_, &RecipeDocument::fermentationChanged, this, [this] { showFermentation(); });
    Form_Load();
    // F1, Escape and the Close key, as in every tool window.
    addHelpKey(this, hcFermentation);
    closeOnEscape(this, [this] { close(); });
    addCloseKey(this, nullptr);
    plainTextLabels(this);
}

frmFermentation::~frmFermentation() = default;

// Creates the controls first and connects them at the end. Because updating_ is still false here,
// the order matters: filling the lists earlier than the connections keeps their first index
// changes out of the recipe.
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
        for (int i = 0; i < 3; ++i) {
            // Stage i sits in grid row i + 1, because row 0 holds the column headings:
            // "Secondary:" is index 1 and goes into row 2.
            QLabel* rowCaption = caption(QString::fromLatin1(rows[i]), fraFerment);
            txtValue[i] = numberBox(fraFerment);
            cboValueUnits[i] = listBox(timeUnits, fraFerment);
            txtTemp[i] = numberBox(fraFerment);
            // Only a starting text; showFermentation replaces it with the recipe's temperature
            // unit.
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
        // Index 3 of the shared arrays is the ageing row, so the loops to 4 further down cover it
        // with the stages. It has no vessel, hence the separate loop to 3.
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
    // The group makes the four buttons exclusive, and showOption reaches it through the buttons to
    // clear them all.
    auto* bottling = new QButtonGroup(this);
    {
        auto* v = new QVBoxLayout(fraBottling);
        // The doubled ampersand shows as a single one; a lone one would mark a shortcut key.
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
            // Two buttons a row: option 2, "Forced CO2", lands at row 1, column 0.
            g->addWidget(optCarbonation[i], i / 2, i % 2);
        }
        g->addWidget(new QLabel(QStringLiteral("Conditioning Instructions:"), fraConditioning), 2, 0, 1, 2);
        txtConditioning = new QLineEdit(fraConditioning);
        holdToLength(txtConditioning, 80);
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

    // The ageing count is kept whole.
    txtValue[3]->setKeys(NumericBox::Keys::WholeNumber);
    // Every number a box reads goes into the recipe; a text it cannot read
    // leaves the recipe's number as it was.
    for (int i = 0; i < 4; ++i) {
        passNumbers(txtValue[i], [this, i](BoxValue v) {
            if (!updating_) doc_.setStageDuration(i, v);
        });
        passNumbers(txtTemp[i], [this, i](BoxValue v) {
            if (!updating_) doc_.setStageTemp(i, v);
        });
        // An emptied list reports -1, which is passed on as it is and stands for no unit chosen.
        connect(cboValueUnits[i], &QComboBox::currentIndexChanged, this, [this, i](int at) {
            if (!updating_) doc_.setStageUnits(i, static_cast<int16_t>(at));
        });
        connect(txtValue[i], &NumericBox::left, this, [this, i] { txtValue_LostFocus(i); });
    }
    for (int i = 0; i < 3; ++i) {
        connect(cboVessel[i], &QComboBox::currentIndexChanged, this, [this, i](int at) {
            if (!updating_) doc_.setStageVessel(i, static_cast<int16_t>(at));
        });
    }
    for (int i = 0; i < 4; ++i) {
        const auto option = static_cast<int16_t>(i);
        // A change of option fires toggled twice, for the button going off and the one coming on.
        // Only the latter may write: going from "Bottles" to "Kegs" stores 1 and ignores the
        // signal of button 0.
        connect(optBottling[i], &QRadioButton::toggled, this, [this, option](bool on) {
            if (on && !updating_) doc_.setBottling(option);
        });
        connect(optCarbonation[i], &QRadioButton::toggled, this, [this, option](bool on) {
            if (on && !updating_) doc_.setCarbonation(option);
        });
    }
    connect(txtConditioning, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!updating_) doc_.setConditioning(t);
    });
    connect(chkAge, &QCheckBox::toggled, this, [this] { chkAge_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });

    // The ageing row is off until "Include" is ticked.
    for (QWidget* w : std::initializer_list<QWidget*>{lblAge[0], lblAge[1], txtValue[3], cboValueUnits[3], txtTemp[3],
                                                      lblTempUnits[3]})
        w->setEnabled(false);
}

void frmFermentation::nameControls()
{
    const auto name = [](QObject* o, const char* n, int i = -1) {
        // Indexed controls get names such as "txtValue(3)"; without an index the name stays plain,
        // as in "chkAge".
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
    // Fixed at the layout's own size, so the user cannot resize the window and only its position
    // needs keeping.
    setFixedSize(sizeHint());
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // The default place is worked out in twips, the unit passed to restorePlacement. In pixels, a
    // window 400 wide on a 1024 wide screen would start at (1024 - 400) / 2 = 312.
    const int w = pixelsToTwips(width(), this);
    const int h = pixelsToTwips(height(), this);
    life_.restorePlacement(
        QRect((pixelsToTwips(avail.width(), this) - w) / 2, (pixelsToTwips(avail.height(), this) - h) / 2, w, h));
}

// Runs when the box is left, so this clearing does not strike while the user has emptied the box
// only to type another number.
void frmFermentation::txtValue_LostFocus(int index)
{
    // A row without a duration holds nothing else either.
    if (!updating_) doc_.clearStageWithoutDuration(index);
}

// Only stores the tick. The ageing controls are switched on or off by showFermentation, when the
// recipe reports the change.
void frmFermentation::chkAge_Click()
{
    if (!updating_) doc_.setAgeing(chkAge->isChecked());
}

// Nothing is left to store, as each edit has already gone to the recipe. Hiding sends no close
// event, so closeEvent does not run.
void frmFermentation::cmdOK_Click() { hide(); }

void frmFermentation::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcFermentation); }

namespace {

void showText(QLineEdit* box, const QString& text)
{
    // Typing in the notes comes back here through the recipe; setting an equal text again would
    // throw the cursor to the end.
    if (box->text() != text) box->setText(text);
}

// One option of a group, or none (-1).
void showOption(const std::array<QRadioButton*, 4>& options, int16_t option)
{
    // Options 0 to 3 check their button, and the exclusive group releases the former one. Any
    // other number, such as -1 or 4, falls through and leaves no button checked.
    if (option >= 0 && option < 4) {
        options[static_cast<size_t>(option)]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked: it lets go for a moment.
    QButtonGroup* group = options[0]->group();
    if (group) group->setExclusive(false);
    for (QRadioButton* b : options) b->setChecked(false);
    // Without this the user could check several options at once.
    if (group) group->setExclusive(true);
}

} // namespace

void frmFermentation::showFermentation()
{
    const FermentationForm& f = doc_.fermentation();
    // Must be set before the first control is written and cleared after the last: Qt sends the
    // change signals from within the setters, and their handlers would store half-shown data.
    updating_ = true;
    for (int i = 0; i < 4; ++i) {
        // The first three rows come from the stages array, the fourth from the separate ageing
        // values.
        const StageValues& row = i < 3 ? f.stages[static_cast<size_t>(i)] : f.ageingRow;
        showNumber(txtValue[i], row.duration, stageNumberText(row.duration));
        cboValueUnits[i]->setCurrentIndex(row.units);
        showNumber(txtTemp[i], row.temp, stageNumberText(row.temp));
        if (i < 3) cboVessel[i]->setCurrentIndex(row.vessel);
        lblTempUnits[i]->setText(f.temperatureUnit);
    }
    chkAge->setChecked(f.ageing);
    // The ageing row is off until "Include" is ticked.
    for (QWidget* w : std::initializer_list<QWidget*>{lblAge[0], lblAge[1], txtValue[3], cboValueUnits[3], txtTemp[3],
                                                      lblTempUnits[3]})
        w->setEnabled(f.ageing);
    showOption(optBottling, f.bottling);
    showOption(optCarbonation, f.carbonation);
    showText(txtConditioning, f.conditioning);
    updating_ = false;
}

void frmFermentation::closeEvent(QCloseEvent* event)
{
    // Only the place is kept; the size comes from the layout.
    const QRect r = windowRectTwips(this);
    // The position goes into the settings before finishClose settles the event.
    platform::settings().save(kSection, settingsKeys::placement::mainLeft, QString::number(r.x()));
    platform::settings().save(kSection, settingsKeys::placement::mainTop, QString::number(r.y()));
    life_.finishClose(event);
}

} // namespace qv
