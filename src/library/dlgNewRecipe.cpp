/*
 * Asks for the kind of mash of a new recipe and, on OK, turns the answer into a started recipe
 * with a first grain bill. A caller gets the dialog from instance(), hands over the style with
 * setStyle() and, if a window should come back on Cancel, that window with setCameFrom(), then
 * calls showModeless(). OK reads the style name back from its label and the mash choice from the
 * radio buttons, fills the current recipe, and sends the starter malts by way of the inventory to
 * the malt formulator.
 */
#include "library/dlgNewRecipe.h"
#include "kit/UiLayout.h"
#include "kit/UiMenuKeys.h"
#include "kit/UiShowWindow.h"
#include "services/ShowHelp.h"
#include "kit/UiForm.h"
#include "calculators/frmAdvMaltFormulator.h"
#include "common/AppPaths.h"
#include "common/AppState.h"
#include "common/TextRules.h"
#include "inventory/Inventory.h"
#include "inventory/InventoryModel.h"
#include "library/NewRecipeWizard.h"
#include "library/frmRecipeList.h"
#include "preferences/MeasureDefaults.h"
#include "preferences/Preferences.h"
#include "recipe/RecipeDocument.h"
#include "recipe/frmRecipe.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

namespace {

// The malt of the inventory that takes a built-in malt's place, as its list shows it.
std::optional<InventoryMalt> inventoryMalt(const StarterMalt& m)
{
    // When this hook is set, its answer is final: an empty result is not followed by a search of
    // the inventory, and the caller falls back on the built-in malt's own values.
    if (inventoryMaltLookUp) return inventoryMaltLookUp(m.name, m.lookUpLow, m.lookUpHigh, m.mash);
    const int row = findInvItem(0, m.name, m.lookUpLow, m.lookUpHigh, m.mash);
    if (row < 0) return std::nullopt;
    const InventoryModel& inv = inventory();
    return InventoryMalt{inv.subItem(0, row, 0), inv.text(0, row, QStringLiteral("Cost")),
                         inv.text(0, row, QStringLiteral("Color")), inv.text(0, row, QStringLiteral("Extract")),
                         inv.text(0, row, QStringLiteral("Mash"))};
}

} // namespace

dlgNewRecipe* dlgNewRecipe::instance() { return formInstance<dlgNewRecipe>(); }

dlgNewRecipe* dlgNewRecipe::loaded() { return findForm<dlgNewRecipe>(); }

dlgNewRecipe::dlgNewRecipe()
    : QDialog(nullptr), life_(this, QStringLiteral("dlgNewRecipe"), QString(), PlacementKeys::None, false)
{
    setObjectName(QStringLiteral("dlgNewRecipe"));
    setWindowTitle(QStringLiteral("New Recipe"));
    // With CustomizeWindowHint only the title bar parts named here are asked for, so there are no
    // minimize, maximize or context help buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(false);

    Label1 = new QLabel(QStringLiteral("Beer Style:"), this);
    lblBeerStyle = new QLabel(QStringLiteral("<Beer Style>"), this);
    // As plain text, angle brackets in a name, or in the placeholder, are drawn as written and not
    // taken as markup.
    lblBeerStyle->setTextFormat(Qt::PlainText);
    QFont bold = lblBeerStyle->font();
    bold.setBold(true);
    lblBeerStyle->setFont(bold);
    Label2 = new QLabel(
        QStringLiteral("Please select the type of mash you want to use in the new recipe you are creating:"), this);
    Label2->setWordWrap(true);
    // The grain of a partial mash in the user's own units: 2 lbs is about 1 kg.
    const char* captions[3] = {"No Mash (All Extract Recipe)",
                               isMetricSystem(defaultSettings.UnitMeasure)
                                   ? "Partial Mash (Mostly Extracts, Less than 1 kg of Grains)"
                                   : "Partial Mash (Mostly Extracts, Less than 2 lbs of Grains)",
                               "All Mash (All Grain Recipe)"};
    auto* options = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        // The index of a button is the choice that OK passes to mashTypeOfChoice() and
        // starterGrainBill(), so the captions must keep their order: 0 no mash, 1 partial mash, 2
        // all grain.
        optMashType[static_cast<size_t>(i)] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        optMashType[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optMashType%1").arg(i));
        options->addWidget(optMashType[static_cast<size_t>(i)]);
    }
    // Radio buttons of one parent exclude each other, so with one checked from the start OK always
    // finds exactly one choice.
    optMashType[0]->setChecked(true);
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);

    auto* style = new QHBoxLayout;
    style->addWidget(Label1);
    style->addWidget(lblBeerStyle, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    auto* main = new QVBoxLayout(this);
    main->addLayout(style);
    main->addWidget(Label2);
    main->addLayout(options);
    main->addStretch(1);
    main->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    // accept() does not emit rejected, so the earlier window returns only when the dialog is
    // dismissed, not after OK. cameFrom_ is a QPointer and reads as null if that window has been
    // deleted meanwhile.
    connect(this, &QDialog::rejected, this, [this] {
        if (cameFrom_ && !appClosing) showActivated(cameFrom_);
    });
    // However it closes (OK, Cancel, Escape, the title bar, the program's
    // end), the kit unloads and deletes it: the next request starts a fresh
    // dialog.
    // Enter presses only the real default button; F1 opens the help page.
    onlyDefaultButtonTakesEnter(this);
    addHelpKey(this, hcNewRecipe);
    plainTextLabels(this);
}

dlgNewRecipe::~dlgNewRecipe() = default;

void dlgNewRecipe::setStyle(const QString& styleName, double color, int stylePosition)
{
    // The label is the only place the name is kept; cmdOK_Click() reads it from there. The mash
    // choice of a dialog already open stays as it is.
    lblBeerStyle->setText(styleName);
    targetColor = color;
    stylePosition_ = stylePosition;
}

void dlgNewRecipe::setCameFrom(QWidget* window) { cameFrom_ = window; }

void dlgNewRecipe::showModeless()
{
    showActivated(this);
}

// The recipe must be started before its style, title and mash type are set. An early return skips
// accept(), so the dialog stays open with its choice.
void dlgNewRecipe::cmdOK_Click()
{
    frmRecipeList* list = frmRecipeList::instance();
    list->show();
    // The user may keep the changed recipe: then nothing is started.
    if (!list->startNewRecipe()) return;

    RecipeDocument& recipe = currentRecipe();
    const QString style = trimBlanks(lblBeerStyle->text());
    // A style the recipe's list does not offer (a filter hides it) still names the recipe.
    const QString shown = recipe.chooseListedStyle(style, stylePosition_) ? recipe.listedStyle() : style;
    // A shown style of "Pale Ale" gives the title "New Pale Ale Recipe".
    recipe.setTitle(QStringLiteral("New ") + shown + QStringLiteral(" Recipe"));

    int choice = 0;
    for (int i = 0; i < 3; ++i)
        if (optMashType[static_cast<size_t>(i)]->isChecked()) choice = i;
    recipe.setMashType(mashTypeOfChoice(choice));
    recipe.changeRecord([](RecipeRecord& r) { fillMissingMashTemps(r, defaultSettings); });

    frmAdvMaltFormulator* formulator = frmAdvMaltFormulator::instance();
    const int16_t unit = defaultSettings.MaltUnits;
    // Every malt goes in with a zero amount and the built-in target share; a malt found in stock
    // replaces only the name, cost, color, extract and mash values. Without one the cost is a zero
    // padded on the left to seven characters, so a text of five gets two blanks in front.
    for (const StarterMalt& m : starterGrainBill(choice, targetColor)) {
        const std::optional<InventoryMalt> stock = inventoryMalt(m);
        if (stock)
            formulator->addMalt(stock->name, shownNumber(0, u"0.0"), unit, stock->cost, m.targetPct, stock->color,
                                stock->extraction, stock->mash);
        else
            formulator->addMalt(m.name, shownNumber(0, u"0.0"), unit, shownCurrency(0).rightJustified(7), m.targetPct,
                                m.color, m.extraction, m.mash);
    }
    frmRecipe::instance()->openMaltFormulator();
    accept();
}

void dlgNewRecipe::cmdCancel_Click() { reject(); }

void dlgNewRecipe::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcNewRecipe); }

} // namespace qv
