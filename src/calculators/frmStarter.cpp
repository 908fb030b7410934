/*
 * Works out a yeast starter volume and a kraeusening volume from a wort gravity, a fermentation
 * volume and a carbonation level, and writes either result into the current recipe on request.
 * Each box passes its number into gravity_ or volume_, and the handlers calculate from those
 * members, not from the shown text. A new volume reworks both results; a new gravity or level
 * reworks the kraeusening alone. The result texts are kept in members, which the Add buttons write
 * out; a button is turned off when its result is N/A.
 */
#include "calculators/frmStarter.h"
#include "kit/UiMenuKeys.h"
#include "services/ShowHelp.h"
#include "kit/UiLayout.h"
#include "kit/UiNumericBox.h"
#include "kit/UiBoxValue.h"
#include "common/AppPaths.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "recipe/IngredientGrid.h"
#include "recipe/RecipeDocument.h"

#include <QGridLayout>
#include <QSignalBlocker>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

frmStarter::frmStarter(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmStarter"));
    setWindowTitle(QStringLiteral("Starter/Kraeusening"));
    // CustomizeWindowHint turns off Qt's default title bar buttons, so just the title, system menu
    // and close button named here remain.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    life_ = std::make_unique<FormLife>(this, QStringLiteral("frmStarter"), QString(), PlacementKeys::None, false,
                                       FormOwner::Caller);
    // The controls have to exist before Form_Load, which writes straight to pointers that are null
    // until now.
    buildControls();
    Form_Load();
    // Enter presses only the real default button; F1 opens the help page.
    onlyDefaultButtonTakesEnter(this);
    addHelpKey(this, hcStarter);
    // Ctrl+W does what its Close button does, as in every tool window.
    addCloseKey(this, nullptr, [this] { cmdClose_Click(); });
    plainTextLabels(this);
}

frmStarter::~frmStarter() = default;

// Returns exec()'s code, which is Accepted after Close or Ctrl+W because cmdClose_Click calls
// accept(). The Add buttons write to the recipe while the dialog is open, so the code does not
// tell whether anything was added.
int frmStarter::showModal(QWidget* owner)
{
    frmStarter w(owner);
    return w.exec();
}

void frmStarter::buildControls()
{
    txtGravity = new NumericBox(this);
    txtGravity->setObjectName(QStringLiteral("txtGravity"));
    txtGravity->setKeys(NumericBox::Keys::Number).setTypingLimit(5).setSelectOnEntry().setWidthForDigits(6);
    // "1.050" is a gravity on every desktop.
    txtGravity->setRange(NumberRange{0, 2});
    // Leaving the box rewrites a readable number with three decimals, so 1.05 becomes 1.050; a
    // text that cannot be read stays as typed.
    txtGravity->setLeaveFormat([this](const QString& t) {
        const std::optional<double> v = boxNumber(txtGravity);
        return v ? shownNumber(*v, u"0.000") : t;
    });
    txtVolume = new NumericBox(this);
    txtVolume->setObjectName(QStringLiteral("txtVolume"));
    txtVolume->setKeys(NumericBox::Keys::Number).setTypingLimit(6).setSelectOnEntry().setWidthForDigits(6);
    txtVolume->setLeaveFormat([this](const QString& t) {
        const std::optional<double> v = boxNumber(txtVolume);
        return v ? shownNumber(*v, u"0.0") : t;
    });
    lblVolume = trailingCaption(QString(), this);
    lblVolume->setObjectName(QStringLiteral("lblVolume"));

    auto makeButton = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        // Qt makes push buttons in a dialog auto-default, so one with the focus would otherwise
        // become the default button and take Enter.
        b->setAutoDefault(false);
        return b;
    };
    lblYbox = readout(this, 240);
    lblYbox->setObjectName(QStringLiteral("lblYbox"));
    lblKbox = readout(this, 240);
    lblKbox->setObjectName(QStringLiteral("lblKbox"));
    cmdAddYeast = makeButton(QStringLiteral("&Add to Recipe"), "cmdAddYeast");
    // The mnemonic is D because Alt+A already belongs to the yeast button, whose caption is
    // otherwise the same.
    cmdAddKraeusen = makeButton(QStringLiteral("A&dd to Recipe"), "cmdAddKraeusen");
    cmdHelp = makeButton(QStringLiteral("&Help"), "cmdHelp");
    cmdClose = makeButton(QStringLiteral("&Close"), "cmdClose");

    auto* inputs = new QGridLayout;
    addLabelledRow(inputs, 0, QStringLiteral("Wort Gravity:"), txtGravity);
    addLabelledRow(inputs, 1, QStringLiteral("Fermentation Volume:"), txtVolume);
    inputs->addWidget(lblVolume, 1, 2);
    inputs->setColumnStretch(3, 1);

    auto* starter = new QHBoxLayout;
    starter->addWidget(lblYbox, 1);
    starter->addWidget(cmdAddYeast);

    auto [level, lg] = groupGrid(QStringLiteral("Carbonation Level"), this);
    static const char* names[3] = {"Low", "Medium", "High"};
    auto* levels = new QHBoxLayout;
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QLatin1String(names[i]), level);
        o->setObjectName(QStringLiteral("optLevel%1").arg(i));
        // clicked fires for a user's click but not for setChecked, so Form_Load and optLevel_Click
        // can set the mark without coming back here. Sharing the group box as parent makes the
        // radio buttons exclusive.
        connect(o, &QRadioButton::clicked, this, [this, i] { optLevel_Click(i); });
        optLevel[static_cast<size_t>(i)] = o;
        levels->addWidget(o);
    }
    levels->addStretch(1);
    lg->addLayout(levels, 0, 0, 1, 2);
    lg->addWidget(lblKbox, 1, 0);
    lg->addWidget(cmdAddKraeusen, 1, 1);
    lg->setColumnStretch(0, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdHelp);
    buttons->addWidget(cmdClose);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(inputs);
    outer->addLayout(starter);
    outer->addWidget(level);
    outer->addLayout(buttons);

    // The figures are worked from the numbers the boxes pass: while a box's
    // text cannot be read, the number from before the typing.
    passNumbers(txtGravity, [this](BoxValue v) {
        // A box that passes no number counts as 0. The member is set before the handler runs,
        // because the handler reads the member and not the box.
        gravity_ = v.value_or(0);
        txtGravity_Change();
    });
    passNumbers(txtVolume, [this](BoxValue v) {
        volume_ = v.value_or(0);
        txtVolume_Change();
    });
    connect(cmdAddYeast, &QPushButton::clicked, this, [this] { cmdAddYeast_Click(); });
    connect(cmdAddKraeusen, &QPushButton::clicked, this, [this] { cmdAddKraeusen_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

void frmStarter::Form_Load()
{
    // Level 1 is Medium. The member and the radio button must be set together, since setChecked
    // does not run optLevel_Click.
    carbonationLevel = 1;
    optLevel[1]->setChecked(true);
    const RecipeDocument& recipe = currentRecipe();
    // The recipe's numbers, whole, shown as the recipe window shows them.
    gravity_ = parseBoxNumber(recipe.results().og, NumberRange{0, 2}).value_or(0);
    // The box shows the recipe's own text, while gravity_ holds the number read from it, or 0 when
    // it gives none between 0 and 2.
    showNumber(txtGravity, gravity_, recipe.results().og);
    volume_ = recipe.fermentVolume();
    showNumber(txtVolume, volume_, recipe.fermentVolumeText());
    lblVolume->setText(recipe.volumeUnitsCaption());
    txtVolume_Change();
    // txtVolume_Change returns early without a starter volume and leaves both lines at N/A; this
    // call then works the kraeusening on its own terms.
    computeKraeuseningVolume();
}

// Without a starter volume both lines show N/A and both buttons go off. starterText keeps its
// previous value then, so it is the disabled button that stops a click from adding an outdated
// volume.
void frmStarter::txtVolume_Change()
{
    const RecipeRecord& recipe = currentRecipe().recipe();
    const std::optional<StarterResult> r =
        starterVolume(volume(), recipe.recipeUnitType, recipe.recipeVolumeUnits);
    if (!r) {
        lblYbox->setText(QStringLiteral("Yeast Starter Volume = N/A"));
        lblKbox->setText(QStringLiteral(" Kraeusening Volume = N/A"));
        cmdAddYeast->setEnabled(false);
        cmdAddKraeusen->setEnabled(false);
        return;
    }
    starterVolume_ = r->volume;
    computeKraeuseningVolume();
    starterText = r->text;
    starterUnitLength = r->unitLength;
    lblYbox->setText(QStringLiteral("Yeast Starter Volume = ") + starterText);
    // This also brings the button back after cmdAddYeast_Click has turned it off, so a changed
    // volume can be added again.
    cmdAddYeast->setEnabled(true);
}

double frmStarter::volume() const { return volume_; }

void frmStarter::txtGravity_Change() { computeKraeuseningVolume(); }

// Sets its own line and its own button, so callers need not touch either. After an add has turned
// the button off, the next change of gravity, volume or level that gives a result turns it on
// again.
void frmStarter::computeKraeuseningVolume()
{
    const std::optional<StarterResult> r = kraeuseningVolume(gravity_, volume(),
                                                             carbonationLevel, currentRecipe().recipe().recipeUnitType,
                                                             currentRecipe().recipe().recipeVolumeUnits);
    if (!r) {
        lblKbox->setText(QStringLiteral(" Kraeusening Volume = N/A"));
        cmdAddKraeusen->setEnabled(false);
        return;
    }
    cmdAddKraeusen->setEnabled(true);
    kraeuseningVolume_ = r->volume;
    kraeuseningText = r->text;
    lblKbox->setText(QStringLiteral(" Kraeusening Volume = ") + kraeuseningText);
}

void frmStarter::optLevel_Click(int index)
{
    // Any other index is ignored, which also keeps the array access below in range.
    if (index < 0 || index > 2) return;
    carbonationLevel = static_cast<int16_t>(index);
    optLevel[static_cast<size_t>(index)]->setChecked(true);
    computeKraeuseningVolume();
}

void frmStarter::insertStarterVolume()
{
    RecipeDocument& recipe = currentRecipe();
    // setComment is given the whole comment text, so the present text goes through
    // insertStarterLine first. starterText is empty until txtVolume_Change has had a result.
    recipe.setComment(insertStarterLine(recipe.comments().comment, starterText));
}

void frmStarter::cmdAddYeast_Click()
{
    insertStarterVolume();
    currentRecipe().changeIngredients([](IngredientGrid& grid) { setYeastRowsToStarter(grid); });
    platform::prompt().message(lblYbox->text() + QStringLiteral(" added to Comments Window"), MsgButtons::OK);
    // The button stays off until the volume changes, so a second click cannot add the same line
    // twice.
    cmdAddYeast->setEnabled(false);
}

void frmStarter::cmdAddKraeusen_Click()
{
    {
        RecipeDocument& recipe = currentRecipe();
        // The Batch lives only within the inner braces, so it has ended before the message below
        // opens and waits for the user.
        const RecipeDocument::Batch kraeusening(recipe);
        recipe.setCarbonation(1);
        // kraeuseningText is also what the label shows, so the instructions carry the same volume
        // the brewer saw.
        recipe.setConditioning(QStringLiteral("Use ") + kraeuseningText + QStringLiteral(" for ") +
                               carbonationLevelName(carbonationLevel) + QStringLiteral(" carbonation."));
    }
    platform::prompt().message(lblKbox->text() + QStringLiteral(" added to \nFermentation/Priming Instructions Window"),
                               MsgButtons::OK);
    cmdAddKraeusen->setEnabled(false);
}

void frmStarter::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcStarter); }

void frmStarter::cmdClose_Click() { accept(); }

// Goes through the box instead of setting gravity_, which would leave the shown text and the
// kraeusening line behind.
void frmStarter::setGravityText(const QString& text) { txtGravity->setText(text); }

void frmStarter::setVolumeText(const QString& text) { txtVolume->setText(text); }

void frmStarter::leaveBoxes()
{
    txtGravity->applyLeaveFormat();
    txtVolume->applyLeaveFormat();
}

QString frmStarter::gravityText() const { return txtGravity->text(); }
QString frmStarter::volumeText() const { return txtVolume->text(); }
QString frmStarter::volumeUnitsText() const { return lblVolume->text(); }
QString frmStarter::starterLine() const { return lblYbox->text(); }
QString frmStarter::kraeuseningLine() const { return lblKbox->text(); }
bool frmStarter::addYeastEnabled() const { return cmdAddYeast->isEnabled(); }
bool frmStarter::addKraeusenEnabled() const { return cmdAddKraeusen->isEnabled(); }

} // namespace qv
