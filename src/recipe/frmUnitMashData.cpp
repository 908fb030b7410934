/*
 * Runs a modal dialog that edits a recipe's measure system, volume unit, mash type, mash
 * efficiency and boil time. The constructor builds the controls, connects the list handlers and
 * then loads the current recipe, so the handlers take part in the loading. OK gathers the controls
 * into one UnitMashData, holds the boil time to the longest hop boil and passes the set to the
 * document in a single call. Cancel skips that call, but choosing mash type 0 acts on the document
 * at once.
 */
#include "recipe/frmUnitMashData.h"
#include "kit/UiMenuKeys.h"
#include "services/Global.h"
#include "services/ShowHelp.h"
#include "kit/UiLayout.h"
#include "kit/UiNumericBox.h"
#include "common/AppPaths.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/Recipes.h"
#include "recipe/RecipeDocument.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {

// The most a user may type into either number box.
constexpr int kBoxLength = 3;

QComboBox* list(const char* name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(false);
    return c;
}

// The typing limit of three characters leaves room for an efficiency of 100 and a boil time of up
// to 999 minutes.
NumericBox* numberBox(const char* name, QWidget* parent)
{
    auto* e = new NumericBox(parent);
    e->setObjectName(QLatin1String(name));
    // Whole numbers: three digits hold no decimal, so the decimal sign is refused.
    e->setKeys(NumericBox::Keys::WholeNumber).setTypingLimit(kBoxLength).setSelectOnEntry().setWidthForDigits(6);
    return e;
}

// Filling selects nothing (a list selects its first entry when filled, which
// would run its click handler).
void fill(QComboBox* c, const QStringList& entries) { fillWithoutSelection(c, entries); }
void selectIndex(QComboBox* c, int index) { setListIndex(c, index); }
void storeIndex(const QComboBox* c, int16_t& field) { storeListIndex(c, field); }

} // namespace

frmUnitMashData::frmUnitMashData(QWidget* owner) : QDialog(owner), TypedValues(this)
{
    setObjectName(QStringLiteral("frmUnitMashData"));
    setWindowTitle(QStringLiteral("Recipe Units/Mash Data"));
    // CustomizeWindowHint switches off the platform's default title bar, so only the parts named
    // here appear: title, system menu and close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    life_ = std::make_unique<FormLife>(this, QStringLiteral("frmUnitMashData"), QString(), PlacementKeys::None, false,
                                       FormOwner::Caller);

    cboRecipeUnitType = list("cboRecipeUnitType", this);
    cboRecipeVolumeUnits = list("cboRecipeVolumeUnits", this);
    cboMashType = list("cboMashType", this);
    lblMashEff = caption(QStringLiteral("Mash Efficiency:"), this);
    lblMashEff->setObjectName(QStringLiteral("lblMashEff"));
    txtMashEfficiency = numberBox("txtMashEfficiency", this);
    txtBoilTime = numberBox("txtBoilTime", this);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(caption(QStringLiteral("Recipe Unit Type:"), this), 0, 0);
    grid->addWidget(cboRecipeUnitType, 0, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("Volume Units:"), this), 1, 0);
    grid->addWidget(cboRecipeVolumeUnits, 1, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("Mash Type:"), this), 2, 0);
    grid->addWidget(cboMashType, 2, 1, 1, 2);
    grid->addWidget(lblMashEff, 3, 0);
    grid->addWidget(txtMashEfficiency, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral(" %"), this), 3, 2);
    grid->addWidget(caption(QStringLiteral("Boil Time:"), this), 4, 0);
    grid->addWidget(txtBoilTime, 4, 1);
    grid->addWidget(new QLabel(QStringLiteral("Minutes"), this), 4, 2);
    grid->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(grid);
    main->addStretch(1);
    main->addLayout(buttons);

    // These connections must stand before Form_Load runs. showRecipe never sets the efficiency box
    // itself and relies on cboMashType_Click to fill it. The volume list needs no handler, since
    // it is read only on OK.
    connect(cboRecipeUnitType, &QComboBox::currentIndexChanged, this, [this] { cboRecipeUnitType_Click(); });
    connect(cboMashType, &QComboBox::currentIndexChanged, this, [this] { cboMashType_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [] { showHelpContext(paths::helpFilePath(), hcUnitMashData); });

    // Loading comes after all controls and connections exist, because it fills the lists and sets
    // off their handlers.
    Form_Load();
    // Enter presses only the real default button.
    onlyDefaultButtonTakesEnter(this);
    plainTextLabels(this);
}

frmUnitMashData::~frmUnitMashData() = default;

// The dialog lives on the stack and is gone on return; the caller gets just the accepted or
// rejected code, as the data has already gone to the document.
int frmUnitMashData::showModal(QWidget* owner)
{
    frmUnitMashData dlg(owner);
    return dlg.exec();
}

void frmUnitMashData::Form_Load()
{
    // The lists take their entries from the start of the shared tables, so a list position equals
    // the table index and can be stored in the recipe as it is. They are filled before showRecipe,
    // which selects by those positions.
    fill(cboRecipeVolumeUnits, volumeUnits.mid(0, 8));
    fill(cboRecipeUnitType, measureSystems.mid(0, 3));
    fill(cboMashType, mashTypes.mid(0, 6));
    showRecipe(currentRecipe().recipe());
}

void frmUnitMashData::showRecipe(const RecipeRecord& r)
{
    // The measure system preselects its volume unit; the recipe's own unit overrides it.
    selectIndex(cboRecipeUnitType, r.recipeUnitType);
    // For a recipe with measure system 0 and volume unit 3, the line above makes the handler
    // select unit 1, and this line puts 3 back. In the reverse order the recipe's own unit would
    // be lost.
    selectIndex(cboRecipeVolumeUnits, r.recipeVolumeUnits);
    selectIndex(cboMashType, r.mashType);
    txtBoilTime->setText(shownNumber(r.boilTime, u"0"));
}

void frmUnitMashData::cboRecipeUnitType_Click()
{
    // Position in the volume list for each measure system: system 0 selects 1, system 1 selects 4,
    // system 2 selects 6. The values must stay below the eight entries that Form_Load offers.
    static const int systemUnit[3] = {1, 4, 6};
    const int system = cboRecipeUnitType->currentIndex();
    // The range test also covers -1, the index of a list without a selection.
    if (system >= 0 && system < 3) selectIndex(cboRecipeVolumeUnits, systemUnit[system]);
}

void frmUnitMashData::cboMashType_Click()
{
    // Type 0 stands for no mash. The box then holds text that is no number, so gatherInto must not
    // read it for this type.
    if (cboMashType->currentIndex() == 0) {
        lblMashEff->setEnabled(false);
        txtMashEfficiency->setEnabled(false);
        txtMashEfficiency->setText(QStringLiteral("N/A"));
        // Whatever the dialog's outcome, the recipe takes the default efficiency.
        currentRecipe().takeDefaultMashEfficiency();
        return;
    }
    lblMashEff->setEnabled(true);
    txtMashEfficiency->setEnabled(true);
    const double eff = currentRecipe().recipe().mashEfficiency;
    // Only an efficiency from 25 to 100, both included, is shown as the recipe has it; a stored 0
    // or 20 gives the default instead. This runs on every change to another mash type, so a number
    // typed but not yet confirmed is replaced.
    if (eff >= 25 && eff <= 100)
        txtMashEfficiency->setText(strNumber(eff).trimmed());
    else
        txtMashEfficiency->setText(shownNumber(defaultSettings.MashEff, u"0"));
}

void frmUnitMashData::cmdOK_Click()
{
    RecipeDocument& recipe = currentRecipe();
    UnitMashData d;
    // gatherInto falls back on values the recipe still holds, so it has to run before
    // setUnitMashData replaces them.
    gatherInto(d);
    recipe.setUnitMashData(d);
    accept();
}

void frmUnitMashData::gatherInto(UnitMashData& r)
{
    const RecipeRecord& now = currentRecipe().recipe();
    // The braces fill the fields by position, so this order must follow the declaration of
    // UnitMashData. Starting from the recipe's values also supplies the boil time used when the
    // box has no number.
    r = {now.recipeUnitType, now.recipeVolumeUnits, now.mashType, now.mashEfficiency, now.boilTime};
    storeIndex(cboRecipeUnitType, r.recipeUnitType);
    storeIndex(cboRecipeVolumeUnits, r.recipeVolumeUnits);
    // The mash type must be stored before the efficiency is worked out, because the next statement
    // tests it.
    storeIndex(cboMashType, r.mashType);
    // Without a mash there is no efficiency to read; the recipe keeps the default
    // one, ready for a mash type chosen later.
    r.mashEfficiency = r.mashType == 0 ? defaultSettings.MashEff : boxNumber(txtMashEfficiency).value_or(0);

    const double longestHopBoil = getMaxBoilTime(currentRecipe().grid());
    // A box without a number keeps the recipe's boil time.
    const double boil = boxNumber(txtBoilTime).value_or(r.boilTime);
    // With a longest hop boil of 60, an entry of 60 or 90 is kept and 45 becomes 60. The recipe's
    // old time, used for an empty box, goes through the same test.
    if (boil >= longestHopBoil) {
        r.boilTime = boil;
    } else {
        platform::prompt().message(QStringLiteral("You cannot set the Boil Time to less than\n"
                                                  "        the largest hops boil time\n\n"
                                                  "             Boil Time Reset"),
                                   MsgButtons::OK, MsgIcon::Information, QStringLiteral("Warning"));
        // The value is raised, not refused: cmdOK_Click goes on to store it and closes the dialog
        // after the message.
        r.boilTime = longestHopBoil;
    }
}

void frmUnitMashData::cmdCancel_Click() { reject(); }

} // namespace qv
