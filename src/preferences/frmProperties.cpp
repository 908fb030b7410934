/*
 * Builds and runs the modal Properties dialog: seven tabbed pages of boxes, lists and check boxes
 * over the shared defaultSettings. The constructor builds the pages, connects the signals and then
 * calls Form_Load, which fills the controls while the loading flag holds back the handlers that
 * react to the user. Edits stay in the controls until OK or Apply runs applyNewDefaults, which
 * checks the text boxes, fills a copy of the preferences and assigns it in one step before
 * saveSettings. Text boxes are reached by control name through boxes_. Some water boxes show
 * metric figures; waterShown_ remembers the US value behind their text.
 */
#include "preferences/frmProperties.h"
#include "kit/UiFileText.h"
#include "kit/UiMenuKeys.h"
#include "kit/UiLayout.h"
#include "kit/UiNumericBox.h"
#include "services/Global.h"
#include "services/ShowHelp.h"
#include "common/AppPaths.h"
#include "common/TextRules.h"
#include "common/DialogFolders.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace qv {

namespace {

const QString kCaption = QStringLiteral("Quintavelo Properties");

// Builds the names the box table uses for arrays: "txtMaltDef" and 1 give "txtMaltDef(1)". The
// form must match exactly, or findPropertiesBox does not find the row.
QString arrayName(const char* name, int index) { return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(index); }

// The water boxes whose figures have a unit: a rate of water per grain
// weight, or a volume.
struct WaterUnitBox {
    // Must name a row of the box table with a real field: loading and applying follow
    // findPropertiesBox(control)->real without testing the pointer.
    const char* control;
    bool rate;
};
// The evaporation rate is left out because it is a percentage per hour and reads the same in any
// measure system.
constexpr WaterUnitBox kWaterUnitBoxes[] = {{"txtMashPerLb", true},
                                            {"txtWaterAbsorbtion", true},
                                            {"txtSpargeRate", true},
                                            {"txtLeftInKettle", false},
                                            {"txtKettleCapacity", false}};

// Null means that the box has no unit to convert; callers use it as that test as well as for the
// rate flag.
const WaterUnitBox* waterUnitBox(const QString& control)
{
    for (const WaterUnitBox& b : kWaterUnitBoxes)
        if (control == QLatin1String(b.control)) return &b;
    return nullptr;
}

// The water page shows litres and kilograms in metric, else the US gallons
// and pounds the preferences keep.
RecipeMeasure waterMeasureOf(int measureSystem)
{
    return isMetricSystem(measureSystem) ? recipeMeasure(1, unitsForMeasureSystem(measureSystem).volume)
                                         : recipeMeasure(0, 1);
}

QString waterUnitCaption(const RecipeMeasure& m, bool rate)
{
    return rate ? m.volumeName() + QStringLiteral(" per ") + m.weightName() : m.volumeName();
}

} // namespace

// The order of the steps matters. The pages come first because the connections need their
// controls, and Form_Load comes after the connections, so its changes do send signals; the loading
// flag is what keeps them from asking questions or clearing the path.
frmProperties::frmProperties(QWidget* owner) : QDialog(owner), TypedValues(this)
{
    setObjectName(QStringLiteral("frmProperties"));
    setWindowTitle(kCaption);
    // No minimize or maximize button; a dialog stays out of the task bar.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    life_ = std::make_unique<FormLife>(this, QStringLiteral("frmProperties"), QString(), PlacementKeys::None, false,
                                       FormOwner::Caller);

    tbsOptions = new QTabWidget(this);
    tbsOptions->setObjectName(QStringLiteral("tbsOptions"));
    // Every tab in view: the dialog is as wide as its seven tabs.
    tbsOptions->setUsesScrollButtons(false);
    tbsOptions->tabBar()->setElideMode(Qt::ElideNone);
    for (int i = 0; i < propertiesPageCount; ++i) {
        // Made without a parent; addTab hands the page to the tab widget, which then owns it. The
        // index i is the PropertiesPage value, so the builders can find their page by name.
        fraOption[i] = new QWidget;
        fraOption[i]->setObjectName(arrayName("fraOption", i));
        tbsOptions->addTab(fraOption[i], propertiesPageCaption(i));
    }
    buildUserPage();
    buildUnitPage();
    buildRecipePage();
    buildIncrementPage();
    buildWaterManagementPage();
    buildWaterTreatmentPage();
    buildLabelPage();

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdApply = new QPushButton(QStringLiteral("&Apply"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdApply->setObjectName(QStringLiteral("cmdApply"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {cmdOK, cmdCancel, cmdApply}) {
        // Enter presses no button.
        b->setAutoDefault(false);
        b->setDefault(false);
        buttons->addWidget(b);
    }
    auto* main = new QVBoxLayout(this);
    main->addWidget(tbsOptions, 1);
    main->addLayout(buttons);

    connect(tbsOptions, &QTabWidget::currentChanged, this, [this] { tbsOptions_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdApply, &QPushButton::clicked, this, [this] { cmdApply_Click(); });
    connect(cboUnitType, &QComboBox::currentIndexChanged, this, [this] { cboUnitType_Click(); });
    // Second slot on the same signal, and Qt calls slots in the order they were connected. The
    // question, the resets and the kettle rule run first, with the water page still in the old
    // units; this one then converts the page to the new ones.
    connect(cboUnitType, &QComboBox::currentIndexChanged, this, [this] { showWaterInChosenUnits(); });
    // This handler has no loading guard, so it also runs while Form_Load fills the list. That only
    // rewrites captions, and the list change made by cboUnitType_Click updates them the same way.
    connect(cboVolumeUnits, &QComboBox::currentIndexChanged, this, [this] { showUnitCaptions(); });
    connect(cmdResetRecipe, &QPushButton::clicked, this, [this] { cmdResetRecipe_Click(); });
    connect(cmdResetIngr, &QPushButton::clicked, this, [this] { cmdResetIngr_Click(); });
    connect(cmdResetWater, &QPushButton::clicked, this, [this] { cmdResetWater_Click(); });
    connect(chkActivateTessarolind, &QCheckBox::toggled, this, [this] { chkActivateTessarolind_Click(); });
    connect(txtTessarolindPath, &QLineEdit::textChanged, this, [this] { txtTessarolindPath_Change(); });
    connect(cmdBrowse, &QPushButton::clicked, this, [this] { cmdBrowse_Click(); });
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [] { showHelpContext(paths::helpFilePath(), hcProperties); });

    // The dialog sees every key before the control with the focus does.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);

    // The event filters were installed on the widgets that existed at that point, so a control
    // created later would miss the page keys and the length limit unless it is given the filter
    // too.
    Form_Load();
    // The first page became current while the tabs were being added, before currentChanged was
    // connected, so the enabling of pages is run once by hand.
    tbsOptions_Click();
    // Enter presses only the real default button.
    onlyDefaultButtonTakesEnter(this);
    plainTextLabels(this);
}

frmProperties::~frmProperties() = default;

int frmProperties::showModal(QWidget* owner, int page)
{
    frmProperties dlg(owner);
    // Page 0 is already in view, and a number outside the pages is ignored, so a wrong argument
    // opens the dialog on the first page.
    if (page > 0 && page < propertiesPageCount) dlg.tbsOptions->setCurrentIndex(page);
    return dlg.exec();
}

// ---------------------------------------------------------------------------
// Building the pages

NumericBox* frmProperties::makeBox(const QString& control, QWidget* parent)
{
    auto* e = new NumericBox(parent);
    e->setObjectName(control);
    e->setRightAligned(false);
    // Loading, checking and storing find the control only through this map. A box that is not
    // entered here reads as empty text and ignores setBoxText.
    boxes_.insert(control, e);
    // A name without a row still gives a usable box, but one with no key filter, typing limit,
    // leave format or rule from the table.
    if (const PropertiesBox* info = findPropertiesBox(control)) {
        e->setKeys(info->filterKeys ? NumericBox::Keys::Number : NumericBox::Keys::Any)
            .setTypingLimit(info->maxLength)
            .setSelectOnEntry(info->selectOnFocus);
        // The lambda keeps the pointer to the table row, not a copy. That holds because the table
        // is constant and outlives the dialog.
        if (info->leavePattern) e->setLeaveFormat([info](const QString& now) { return boxLeaveText(*info, now); });
        // A number box takes what its field keeps: a cost every digit of an
        // 8-byte real (eight decimals too), whatever its width; a whole
        // number no fraction and nothing past 16 bits.
        const bool money = info->leavePattern && QLatin1String(info->leavePattern) == QLatin1String("Currency");
        if (info->store == BoxStore::Number || info->store == BoxStore::NumberPercent)
            e->setRule({.length = money ? fieldDigits(NumberField::Double) : 0, .field = NumberField::Double});
        else if (info->store == BoxStore::WholeNumber)
            e->setRule({.whole = true, .field = NumberField::Int16});
        else
            holdText(e);
        // Number boxes are as wide as what they show; text boxes take the room there is.
        if (info->store == BoxStore::Number || info->store == BoxStore::NumberPercent ||
            info->store == BoxStore::WholeNumber) {
            // Room beyond the typing limit, for the extra characters a formatted cost shows. A
            // malt cost with limit 6 gets the width of 10 zeros plus 12 pixels, a malt quantity
            // with limit 4 that of 6 zeros plus 12.
            const int chars = info->leavePattern && QLatin1String(info->leavePattern) == QLatin1String("Currency")
                                  ? info->maxLength + 4
                                  : info->maxLength + 2;
            e->setFixedWidth(e->fontMetrics().horizontalAdvance(QLatin1Char('0')) * chars + 12);
            e->setAlignment(Qt::AlignRight);
        }
    }
    return e;
}

void frmProperties::buildUserPage()
{
    QWidget* page = fraOption[pgUserDefaults];
    auto* grid = new QGridLayout;
    txtUserName = makeBox(QStringLiteral("txtUserName"), page);
    txtInitials = makeBox(QStringLiteral("txtInitials"), page);
    txtCompany = makeBox(QStringLiteral("txtCompany"), page);
    txtPhone = makeBox(QStringLiteral("txtPhone"), page);
    txtEMail = makeBox(QStringLiteral("txtEMail"), page);
    // Only the settings keep who the brewer is: any letter.
    for (QWidget* box : {txtUserName, txtInitials, txtCompany, txtPhone, txtEMail}) holdsAnyText(box);
    const int digit = txtUserName->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // The typing limit is three letters; four of the wide letter W leave room for any three and
    // the frame.
    txtInitials->setFixedWidth(txtInitials->fontMetrics().horizontalAdvance(QStringLiteral("WWWW")) + 12);
    txtPhone->setFixedWidth(digit * 24);
    const std::pair<const char*, QLineEdit*> rows[] = {{"User Name:", txtUserName}, {"Initials:", txtInitials},
                                                       {"Company:", txtCompany},    {"Phone:", txtPhone},
                                                       {"E-Mail:", txtEMail}};
    int r = 0;
    for (const auto& [text, box] : rows) {
        grid->addWidget(caption(QLatin1String(text), page), r, 0);
        // Names and addresses take the width there is; initials and phone their own.
        if (box == txtInitials || box == txtPhone)
            grid->addWidget(box, r, 1, Qt::AlignLeft);
        else
            grid->addWidget(box, r, 1);
        ++r;
    }
    grid->setColumnStretch(1, 1);
    // r has moved past the last text row by now, so the check box lands directly below the boxes
    // and in their column.
    chkAutoUpdate = new QCheckBox(QStringLiteral("Automatically Check for Quintavelo Updates"), page);
    chkAutoUpdate->setObjectName(QStringLiteral("chkAutoUpdate"));
    grid->addWidget(chkAutoUpdate, r, 1);
    auto* v = new QVBoxLayout(page);
    v->addLayout(grid);
    v->addStretch(1);
}

void frmProperties::buildUnitPage()
{
    QWidget* page = fraOption[pgUnitExportDefaults];
    auto* units = new QGroupBox(QStringLiteral("Recipe Unit Defaults"), page);
    auto* grid = new QGridLayout(units);
    // The lists are created empty here and get their entries in Form_Load, which must fill them
    // before it selects anything.
    cboUnitType = chooseOnly(QStringLiteral("cboUnitType"), QStringList(), units);
    cboRecipeType = chooseOnly(QStringLiteral("cboRecipeType"), QStringList(), units);
    cboVolumeUnits = chooseOnly(QStringLiteral("cboVolumeUnits"), QStringList(), units);
    cboMaltUnits = chooseOnly(QStringLiteral("cboMaltUnits"), QStringList(), units);
    cboHopsUnits = chooseOnly(QStringLiteral("cboHopsUnits"), QStringList(), units);
    cboOtherUnits = chooseOnly(QStringLiteral("cboOtherUnits"), QStringList(), units);
    cboYeastUnits = chooseOnly(QStringLiteral("cboYeastUnits"), QStringList(), units);
    cboSupplyUnits = chooseOnly(QStringLiteral("cboSupplyUnits"), QStringList(), units);
    cboSpargeUnits = chooseOnly(QStringLiteral("cboSpargeUnits"), QStringList(), units);
    const std::pair<const char*, QComboBox*> rows[] = {
        {"Units of Measure:", cboUnitType}, {"Recipe Type:", cboRecipeType},   {"Volume Units:", cboVolumeUnits},
        {"Malt Units:", cboMaltUnits},      {"Hops Units:", cboHopsUnits},     {"Other Units:", cboOtherUnits},
        {"Yeast Units:", cboYeastUnits},    {"Supply Units:", cboSupplyUnits}, {"Sparge Units:", cboSpargeUnits}};
    // The measure system across the top, the other eight in two columns under it.
    grid->addWidget(caption(QLatin1String(rows[0].first), units), 0, 0);
    grid->addWidget(rows[0].second, 0, 1);
    for (int i = 1; i < 9; ++i) {
        // Entries 1 to 4 fill rows 1 to 4 of the left pair of columns, 5 to 8 the same rows on the
        // right. For i = 6 (yeast) the row is 1 + 5 % 4 = 2 and the column 5 / 4 * 3 = 3, with the
        // list in column 4. The whole-number division has to come before the multiplication.
        const int row = 1 + (i - 1) % 4;
        const int col = (i - 1) / 4 * 3;
        grid->addWidget(caption(QLatin1String(rows[i].first), units), row, col);
        grid->addWidget(rows[i].second, row, col + 1);
    }
    // Column 2 holds no control; it is the gap between the two halves. Column 5 lies after the
    // last list and takes the spare width, so the lists do not stretch.
    grid->setColumnMinimumWidth(2, 16);
    grid->setColumnStretch(5, 1);

    auto* exports = new QGroupBox(QStringLiteral("Recipe Export Defaults"), page);
    auto* ev = new QVBoxLayout(exports);
    chkShortNames = new QCheckBox(QStringLiteral("Generate Short Filenames for Recipe Exports"), exports);
    chkUnixNames = new QCheckBox(QStringLiteral("Generate Unix-Compatible Filenames for Recipe Exports"), exports);
    // The zero amount in the desktop's own currency, as every cost shows.
    chkIncludeCost = new QCheckBox(QStringLiteral("Include Cost Information in Recipe Exports (when Cost > ") +
                                       shownCurrency(0) + QLatin1Char(')'),
                                   exports);
    chkShortNames->setObjectName(QStringLiteral("chkShortNames"));
    chkUnixNames->setObjectName(QStringLiteral("chkUnixNames"));
    chkIncludeCost->setObjectName(QStringLiteral("chkIncludeCost"));
    ev->addWidget(chkShortNames);
    ev->addWidget(chkUnixNames);
    ev->addWidget(chkIncludeCost);

    auto* v = new QVBoxLayout(page);
    v->addWidget(units);
    v->addWidget(exports);
    v->addStretch(1);
}

void frmProperties::addIngredientBoxRows(QGridLayout* grid, QWidget* page,
                                         const std::span<const IngredientBoxRow> rows, int firstBox)
{
    // Boxes 0..2 (name, quantity, cost) in the first columns; the kind's own
    // boxes after them, each behind its caption.
    const int shift = 1 - firstBox;
    // Row 0 is left to the column headings, which the caller adds itself.
    int r = 1;
    for (const IngredientBoxRow& row : rows) {
        grid->addWidget(caption(QLatin1String(row.caption), page), r, 0);
        // Boxes below firstBox are not created, and their places in the row's array are left as
        // they were. Code that walks the increment arrays must therefore start at 1.
        for (int i = firstBox; i < row.count; ++i) {
            // row.boxes points into the form's own member array, so this assignment is what sets
            // members such as txtMaltDef[1].
            row.boxes[i] = makeBox(arrayName(row.array, i), page);
            if (i < 3) {
                grid->addWidget(row.boxes[i], r, i + shift);
            } else {
                // Each own box takes two columns, caption and box. On the recipe page firstBox is
                // 0 and shift 1, so box 3 has its caption in column 4 and itself in 5, and box 4
                // uses 6 and 7. On the increments page shift is 0 and the same boxes use columns 3
                // to 6.
                grid->addWidget(caption(QLatin1String(row.own[i - 3]), page), r, 3 + shift + (i - 3) * 2);
                grid->addWidget(row.boxes[i], r, 4 + shift + (i - 3) * 2);
            }
        }
        ++r;
    }
}

void frmProperties::buildRecipePage()
{
    QWidget* page = fraOption[pgRecipeDefaults];
    auto* top = new QGridLayout;
    txtMashEfficiency = makeBox(QStringLiteral("txtMashEfficiency"), page);
    txtBoilTime = makeBox(QStringLiteral("txtBoilTime"), page);
    txtInitialBoilVolume = makeBox(QStringLiteral("txtInitialBoilVolume"), page);
    txtFermentVolume = makeBox(QStringLiteral("txtFermentVolume"), page);
    top->addWidget(caption(QStringLiteral("Mash Efficiency:"), page), 0, 0);
    top->addWidget(txtMashEfficiency, 0, 1);
    top->addWidget(caption(QStringLiteral("%"), page, Qt::AlignLeft | Qt::AlignVCenter), 0, 2);
    top->addWidget(caption(QStringLiteral("Boil Time:"), page), 0, 3);
    top->addWidget(txtBoilTime, 0, 4);
    top->addWidget(caption(QStringLiteral("Minutes"), page, Qt::AlignLeft | Qt::AlignVCenter), 0, 5);
    top->addWidget(caption(QStringLiteral("Initial Boil Volume:"), page), 1, 0);
    top->addWidget(txtInitialBoilVolume, 1, 1);
    top->addWidget(caption(QStringLiteral("Fermentation Volume:"), page), 1, 3);
    top->addWidget(txtFermentVolume, 1, 4);
    // The volumes are in the chosen volume unit.
    for (const auto& [control, column] : {std::pair{"txtInitialBoilVolume", 2}, std::pair{"txtFermentVolume", 5}}) {
        // Created empty: showUnitCaptions writes the text, and finds the label by the name of the
        // box it stands behind. Without the entry in unitCaptions_ the label would stay blank.
        QLabel* unit = caption(QString(), page, Qt::AlignLeft | Qt::AlignVCenter);
        unit->setObjectName(QLatin1String(control) + QStringLiteral("Units"));
        unitCaptions_.insert(QLatin1String(control), unit);
        top->addWidget(unit, 1, column);
    }
    top->setColumnStretch(6, 1);

    auto* grid = new QGridLayout;
    grid->addWidget(caption(QStringLiteral("Item Name"), page, Qt::AlignLeft | Qt::AlignBottom), 0, 1);
    grid->addWidget(caption(QStringLiteral("Qty"), page, Qt::AlignLeft | Qt::AlignBottom), 0, 2);
    grid->addWidget(caption(QStringLiteral("Cost"), page, Qt::AlignLeft | Qt::AlignBottom), 0, 3);
    // The count is the number of box indexes, starting from 0 even where box 0 is skipped. It also
    // guards the own captions: a count of 3 never reaches them and a count of 4 reads only the
    // first, so the null entries are not read.
    const IngredientBoxRow rows[] = {
        {"Malt:", "txtMaltDef", txtMaltDef.data(), 5, {"Extract", "Color"}},
        {"Hops:", "txtHopsDef", txtHopsDef.data(), 5, {"Alpha ", "Boil"}},
        {"Other:", "txtOtherDef", txtOtherDef.data(), 3, {nullptr, nullptr}},
        {"Yeast:", "txtYeastDef", txtYeastDef.data(), 4, {"Atten", nullptr}},
        {"Supply:", "txtSupplyDef", txtSupplyDef.data(), 3, {nullptr, nullptr}},
    };
    addIngredientBoxRows(grid, page, rows, 0);
    // One name box is enough to set the least width, since the grid gives the whole column the
    // width its widest minimum asks for.
    txtMaltDef[0]->setMinimumWidth(txtMaltDef[0]->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 12);
    chkMash = checkRightOfCaption(QStringLiteral("Mash:"), page);
    chkMash->setObjectName(QStringLiteral("chkMash"));
    // Row 1 is the malt row, and column 8 is the first free one after the color box in column 7.
    grid->addWidget(chkMash, 1, 8);
    grid->setColumnStretch(1, 1);

    cmdResetRecipe = new QPushButton(QStringLiteral("Reset Defaults"), page);
    cmdResetRecipe->setObjectName(QStringLiteral("cmdResetRecipe"));
    cmdResetRecipe->setAutoDefault(false);
    auto* v = new QVBoxLayout(page);
    v->addLayout(top);
    v->addSpacing(8);
    v->addLayout(grid);
    v->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdResetRecipe);
    v->addLayout(bottom);
}

void frmProperties::buildIncrementPage()
{
    QWidget* page = fraOption[pgIngredientIncrements];
    auto* note = new QLabel(QStringLiteral("This is the amount used to change the ingredient values with the toggle buttons."),
                            page);
    note->setWordWrap(true);
    auto* grid = new QGridLayout;
    grid->addWidget(caption(QStringLiteral("Qty"), page, Qt::AlignLeft | Qt::AlignBottom), 0, 1);
    grid->addWidget(caption(QStringLiteral("Cost"), page, Qt::AlignLeft | Qt::AlignBottom), 0, 2);
    // The same layout as on the recipe page but over the increment arrays. The names end up as
    // "txtMaltIncr(1)" and so on, which are separate rows in the box table with their own fields.
    const IngredientBoxRow rows[] = {
        {"Malt:", "txtMaltIncr", txtMaltIncr.data(), 5, {"Extract", "Color"}},
        {"Hops:", "txtHopsIncr", txtHopsIncr.data(), 5, {"Alpha ", "Boil"}},
        {"Other:", "txtOtherIncr", txtOtherIncr.data(), 3, {nullptr, nullptr}},
        {"Yeast:", "txtYeastIncr", txtYeastIncr.data(), 4, {"Atten", nullptr}},
        {"Supplies:", "txtSupplyIncr", txtSupplyIncr.data(), 3, {nullptr, nullptr}},
    };
    // The increments page has no name boxes: its rows start at box 1.
    addIngredientBoxRows(grid, page, rows, 1);
    // The last box of a row sits in column 6, so the empty column 7 takes the spare width.
    grid->setColumnStretch(7, 1);

    cmdResetIngr = new QPushButton(QStringLiteral("Reset Defaults"), page);
    cmdResetIngr->setObjectName(QStringLiteral("cmdResetIngr"));
    cmdResetIngr->setAutoDefault(false);
    auto* v = new QVBoxLayout(page);
    v->addWidget(note);
    v->addSpacing(8);
    v->addLayout(grid);
    v->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdResetIngr);
    v->addLayout(bottom);
}

void frmProperties::buildWaterManagementPage()
{
    QWidget* page = fraOption[pgWaterManagement];
    auto* grid = new QGridLayout;
    txtEvaporationRate = makeBox(QStringLiteral("txtEvaporationRate"), page);
    txtMashPerLb = makeBox(QStringLiteral("txtMashPerLb"), page);
    txtWaterAbsorbtion = makeBox(QStringLiteral("txtWaterAbsorbtion"), page);
    txtSpargeRate = makeBox(QStringLiteral("txtSpargeRate"), page);
    txtLeftInKettle = makeBox(QStringLiteral("txtLeftInKettle"), page);
    txtKettleCapacity = makeBox(QStringLiteral("txtKettleCapacity"), page);
    // The unit captions follow the measure system chosen (showUnitCaptions).
    const struct {
        const char* before;
        QLineEdit* box;
        const char* after;
    } rows[] = {{"Evaporation Rate:", txtEvaporationRate, "% per Hour"},
                {"Mash Water Rate:", txtMashPerLb, "US Gallons per Lbs"},
                {"Water Absorption:", txtWaterAbsorbtion, "US Gallons per Lbs"},
                {"Sparge Rate:", txtSpargeRate, "US Gallons per Lbs"},
                {"Volume left in Kettle:", txtLeftInKettle, "US Gallons"},
                {"Max Capacity of Kettle:", txtKettleCapacity, "US Gallons"}};
    int r = 0;
    for (const auto& row : rows) {
        grid->addWidget(caption(QLatin1String(row.before), page), r, 0);
        grid->addWidget(row.box, r, 1);
        QLabel* unit = caption(QLatin1String(row.after), page, Qt::AlignLeft | Qt::AlignVCenter);
        // Only boxes with a unit are registered, so showUnitCaptions replaces their starting text.
        // The evaporation rate is not among them and keeps "% per Hour".
        if (waterUnitBox(row.box->objectName())) {
            unit->setObjectName(row.box->objectName() + QStringLiteral("Units"));
            unitCaptions_.insert(row.box->objectName(), unit);
        }
        grid->addWidget(unit, r, 2);
        ++r;
    }
    chkHoldInitialVolume = checkRightOfCaption(QStringLiteral(" Hold Initial Volume:"), page);
    chkHoldFinalVolume = checkRightOfCaption(QStringLiteral("  Hold Final Volume:"), page);
    chkFullBoil = checkRightOfCaption(QStringLiteral("Full Boil (Add to Primary = 0):"), page);
    chkHoldInitialVolume->setObjectName(QStringLiteral("chkHoldInitialVolume"));
    chkHoldFinalVolume->setObjectName(QStringLiteral("chkHoldFinalVolume"));
    chkFullBoil->setObjectName(QStringLiteral("chkFullBoil"));
    for (QCheckBox* c : {chkHoldInitialVolume, chkHoldFinalVolume, chkFullBoil}) {
        // r goes on from the text rows. The check boxes span the caption and box columns and are
        // pushed to the right, so their right edge follows that of the box column.
        grid->addWidget(c, r, 0, 1, 2, Qt::AlignRight);
        ++r;
    }
    grid->setColumnStretch(3, 1);

    cmdResetWater = new QPushButton(QStringLiteral("Reset Defaults"), page);
    cmdResetWater->setObjectName(QStringLiteral("cmdResetWater"));
    cmdResetWater->setAutoDefault(false);
    auto* v = new QVBoxLayout(page);
    v->addLayout(grid);
    v->addStretch(1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cmdResetWater);
    v->addLayout(bottom);
}

void frmProperties::buildWaterTreatmentPage()
{
    QWidget* page = fraOption[pgWaterTreatment];
    auto* ions = new QGroupBox(QStringLiteral("Local Water Ionic Concentrations"), page);
    auto* ig = new QGridLayout(ions);
    // The pairs hold the address of each member, because the boxes do not exist yet; the loop
    // creates them and writes them back through it. The caption doubles as part of the control
    // name, so "CO3" must stay spelled as in "txtCO3".
    const std::pair<const char*, QLineEdit**> cols[] = {{"Ca", &txtCa}, {"Cl", &txtCl}, {"CO3", &txtCO3},
                                                        {"Mg", &txtMg}, {"Na", &txtNa}, {"SO4", &txtSO4}};
    int c = 0;
    for (const auto& [text, member] : cols) {
        *member = makeBox(QStringLiteral("txt") + QLatin1String(text), ions);
        ig->addWidget(caption(QLatin1String(text), ions, Qt::AlignHCenter | Qt::AlignBottom), 0, c);
        ig->addWidget(*member, 1, c);
        ++c;
    }
    // c is 6 after the loop, the first column without an ion box.
    ig->setColumnStretch(c, 1);

    auto* grid = new QGridLayout;
    txtGramInc = makeBox(QStringLiteral("txtGramInc"), page);
    txtTspInc = makeBox(QStringLiteral("txtTspInc"), page);
    txtThreshold = makeBox(QStringLiteral("txtThreshold"), page);
    grid->addWidget(caption(QStringLiteral("Gram Increment Value:"), page), 0, 0);
    grid->addWidget(txtGramInc, 0, 1);
    grid->addWidget(caption(QStringLiteral("Tsp Increment Value:"), page), 1, 0);
    grid->addWidget(txtTspInc, 1, 1);
    grid->addWidget(caption(QStringLiteral("Treatment Threshold:"), page), 2, 0);
    grid->addWidget(txtThreshold, 2, 1);
    // The sign belongs to what the box shows: the field holds a fraction, so a threshold of 0.1
    // appears as 10.
    grid->addWidget(caption(QStringLiteral("%"), page, Qt::AlignLeft | Qt::AlignVCenter), 2, 2);
    grid->setColumnStretch(3, 1);

    auto* v = new QVBoxLayout(page);
    v->addWidget(ions);
    v->addSpacing(8);
    v->addLayout(grid);
    v->addStretch(1);
}

void frmProperties::buildLabelPage()
{
    QWidget* page = fraOption[pgTessarolind];
    chkActivateTessarolind = new QCheckBox(QStringLiteral("Activate Tessarolind"), page);
    chkActivateTessarolind->setObjectName(QStringLiteral("chkActivateTessarolind"));
    cmdBrowse = new QPushButton(QStringLiteral("Browse"), page);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    cmdBrowse->setAutoDefault(false);
    txtTessarolindPath = makeBox(QStringLiteral("txtTessarolindPath"), page);
    // A path, kept in the settings as the system names it.
    holdsAnyText(txtTessarolindPath);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(caption(QStringLiteral("Path to Tessarolind:"), page));
    pathRow->addWidget(txtTessarolindPath, 1);
    pathRow->addWidget(cmdBrowse);

    fraInclude = new QGroupBox(QStringLiteral("Include in Auto-Generated Label"), page);
    fraInclude->setObjectName(QStringLiteral("fraInclude"));
    auto* grid = new QGridLayout(fraInclude);
    lblItem = caption(QStringLiteral("Item"), fraInclude, Qt::AlignLeft | Qt::AlignBottom);
    lblPosition = caption(QStringLiteral("Position"), fraInclude, Qt::AlignLeft | Qt::AlignBottom);
    lblFontSize = caption(QStringLiteral("Font Size"), fraInclude, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(lblItem, 0, 0);
    grid->addWidget(lblPosition, 0, 1);
    grid->addWidget(lblFontSize, 0, 2);
    const QStringList positions = {QStringLiteral("Top"), QStringLiteral("Center"), QStringLiteral("Bottom")};
    const QStringList sizes = {QStringLiteral("8"),  QStringLiteral("10"), QStringLiteral("12"),
                               QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
                               QStringLiteral("20"), QStringLiteral("24"), QStringLiteral("28")};
    // The order of title, label, extra, date and code is shared by position with names here and
    // with the positions and fonts arrays in Form_Load and applyNewDefaults. Changing it in one
    // place alone would join a list to the wrong field.
    const std::pair<const char*, QCheckBox**> rows[] = {{"Recipe Title", &chkTitleText},
                                                        {"Label Text", &chkLabelText},
                                                        {"Extra Text", &chkExtraText},
                                                        {"Date", &chkDate},
                                                        {"ID Code", &chkIDCode}};
    const char* names[] = {"chkTitleText", "chkLabelText", "chkExtraText", "chkDate", "chkIDCode"};
    // A box of several lines, so it is not made by makeBox and gets none of the table's settings
    // there. Its typing limit comes from acceptsTypedKey instead, and its width is applied when it
    // is stored.
    txtExtra = new QPlainTextEdit(fraInclude);
    txtExtra->setObjectName(QStringLiteral("txtExtra"));
    // Kept in the settings and handed to the label program as it stands: any letter.
    holdsAnyText(txtExtra);
    // Without this the Tab key would put a tab character into the text instead of moving on.
    txtExtra->setTabChangesFocus(true);
    txtExtra->setFixedHeight(txtExtra->fontMetrics().lineSpacing() * 3 + 12);
    // Entered by hand, since makeBox was not used. Form_Load and applyNewDefaults go through the
    // table by name and would otherwise not reach this box.
    boxes_.insert(QStringLiteral("txtExtra"), txtExtra);
    int r = 1;
    for (int i = 1; i <= 5; ++i) {
        *rows[i - 1].second = new QCheckBox(QLatin1String(rows[i - 1].first), fraInclude);
        (*rows[i - 1].second)->setObjectName(QLatin1String(names[i - 1]));
        cboPosition[i] = chooseOnly(arrayName("cboPosition", i), positions, fraInclude);
        cboFontSize[i] = chooseOnly(arrayName("cboFontSize", i), sizes, fraInclude);
        grid->addWidget(*rows[i - 1].second, r, 0);
        grid->addWidget(cboPosition[i], r, 1);
        grid->addWidget(cboFontSize[i], r, 2);
        ++r;
        // The text box slips in under its own check box and spans four columns. Items 1 to 3 are
        // in rows 1 to 3, the box in row 4, and r++ moves the date to row 5 and the code to row 6.
        if (i == 3) grid->addWidget(txtExtra, r++, 0, 1, 4);
    }
    grid->setColumnStretch(3, 1);

    auto* v = new QVBoxLayout(page);
    v->addWidget(chkActivateTessarolind);
    v->addLayout(pathRow);
    v->addWidget(fraInclude);
    v->addStretch(1);
}

// ---------------------------------------------------------------------------
// Boxes

QString frmProperties::boxText(const QString& control) const
{
    // An unknown name gives a null pointer, which both casts pass on as null, so the result is an
    // empty text. The two kinds of box share no text function, hence the two casts.
    QWidget* w = boxes_.value(control);
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) return p->toPlainText();
    return QString();
}

void frmProperties::setBoxText(const QString& control, const QString& text)
{
    // Setting a line edit's text sends textChanged just as typing does, so a handler on the box
    // runs too unless the loading flag is set.
    QWidget* w = boxes_.value(control);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    if (auto* p = qobject_cast<QPlainTextEdit*>(w)) p->setPlainText(text);
}

bool frmProperties::acceptsTypedKey(QWidget* w, QKeyEvent* e)
{
    // The number boxes keep their own rules; this is the many-line box's limit.
    auto* pe = qobject_cast<QPlainTextEdit*>(w);
    const PropertiesBox* info = findPropertiesBox(w->objectName());
    // True means that the key may go on. Everything but the registered many-line box is let
    // through, and the test against boxes_ makes sure that a widget which merely has a matching
    // name is not limited.
    if (!pe || !info || boxes_.value(w->objectName()) != w) return true;
    // Key combinations such as copy and paste are not typing and must not be blocked when the box
    // is full.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return true;
    const bool newLine = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Enter adds a character to this box, so it is given a code other than zero and counts against
    // the limit like a letter.
    const int typed = newLine ? 13 : typedCharacter(e);
    if (typed == 0) return true; // Backspace, Escape ...
    // The most the user can type; a longer text can only come from pasting.
    const int length = pe->toPlainText().size();
    // A selection is replaced by the key typed, so it does not count. With 120 characters and 5
    // selected the result is 116 and the key is taken; with none selected it would be 121, over
    // the limit of 120, and is refused.
    const int selected = pe->textCursor().selectedText().size();
    return length - selected + 1 <= info->maxLength;
}

bool frmProperties::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Page switching is tried before the typing limit, and returning true ends the event
        // there. The control with the focus then never sees Ctrl+Tab, which it might use itself.
        if (Form_KeyDown(ke)) return true;
        if (!acceptsTypedKey(w, ke)) return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmProperties::keyPressEvent(QKeyEvent* e)
{
    // The filter was installed on the children only, so this covers a key that is sent to the
    // dialog itself.
    if (Form_KeyDown(e)) return;
    QDialog::keyPressEvent(e);
}

bool frmProperties::Form_KeyDown(QKeyEvent* e)
{
    const Qt::KeyboardModifiers m = e->modifiers();
    if (!(m & Qt::ControlModifier)) return false;
    int step = 0;
    // Shift+Tab usually arrives from Qt as Backtab, but a Tab with Shift held is handled as well,
    // so both lead one page back.
    if (e->key() == Qt::Key_Tab)
        step = (m & Qt::ShiftModifier) ? -1 : 1;
    else if (e->key() == Qt::Key_Backtab)
        step = -1;
    if (step == 0) return false;
    const int n = tbsOptions->count();
    // Adding n keeps the sum from going negative, since % keeps the sign in C++. With 7 pages, one
    // back from page 0 is (0 - 1 + 7) % 7 = 6, and one on from page 6 is 14 % 7 = 0.
    tbsOptions->setCurrentIndex((tbsOptions->currentIndex() + step + n) % n);
    return true;
}

// ---------------------------------------------------------------------------
// Opening and copying back

void frmProperties::Form_Load()
{
    // Filling the controls sends the same signals as the user's changes. The flag stops the unit
    // question, the water conversion and the link between path and check box until the whole form
    // is consistent.
    loading = true;
    const Preferences& p = defaultSettings;
    // Pages 1, 3 to 6 and the label page's texts: every text box.
    for (const PropertiesBox& info : propertiesBoxes()) setBoxText(QLatin1String(info.control), boxLoadText(info, p));
    chkAutoUpdate->setChecked(p.AutoUpdate != 0);

    // The preferences store a position in these lists, not the entry's text, so reordering a list
    // would change the meaning of stored values. Two controls may share one list, as volume and
    // sparge units do.
    const std::pair<QComboBox*, const QStringList*> lists[] = {
        {cboUnitType, &measureSystems}, {cboRecipeType, &recipeTypes}, {cboVolumeUnits, &volumeUnits},
        {cboMaltUnits, &weightUnits},   {cboHopsUnits, &weightUnits},  {cboOtherUnits, &otherUnits},
        {cboYeastUnits, &yeastUnits},   {cboSupplyUnits, &otherUnits}, {cboSpargeUnits, &volumeUnits}};
    for (const auto& [list, entries] : lists) {
        list->clear();
        list->addItems(*entries);
    }
    // Possible only after the loop above has filled the lists, because an index cannot be selected
    // in an empty list.
    setListIndex(cboUnitType, p.UnitMeasure);
    setListIndex(cboRecipeType, p.RecipeType);
    setListIndex(cboVolumeUnits, p.VolumeUnits);
    setListIndex(cboMaltUnits, p.MaltUnits);
    setListIndex(cboHopsUnits, p.HopsUnits);
    setListIndex(cboOtherUnits, p.OtherUnits);
    setListIndex(cboYeastUnits, p.YeastUnits);
    setListIndex(cboSupplyUnits, p.SupplyUnits);
    setListIndex(cboSpargeUnits, p.SpargeUnits);
    // Remembered because the list's signal comes after the change: cboUnitType_Click needs to know
    // which system was left.
    shownMeasureSystem_ = cboUnitType->currentIndex();
    waterMeasure_ = waterMeasureOf(cboUnitType->currentIndex());
    // The first pass over the table put the stored US figures into these boxes. This one replaces
    // them with figures in the chosen units and starts the waterShown_ entries, so waterMeasure_
    // has to be set before it.
    for (const WaterUnitBox& b : kWaterUnitBoxes) {
        const QString control = QLatin1String(b.control);
        showWaterBox(control, p.*findPropertiesBox(control)->real);
    }
    showUnitCaptions();
    chkShortNames->setChecked(p.ShortFilenames != 0);
    chkUnixNames->setChecked(p.UnixFilenames != 0);
    chkIncludeCost->setChecked(p.IncludeCost != 0);

    chkMash->setChecked(p.MaltMash != 0);
    chkHoldInitialVolume->setChecked(p.HoldInitialVolume != 0);
    chkHoldFinalVolume->setChecked(p.HoldFinalVolume != 0);
    chkFullBoil->setChecked(p.FullBoil != 0);

    // The label page shows the stored path as it stands: opening never guesses.
    chkActivateTessarolind->setChecked(p.ActivateTessarolind != 0);
    // Called directly because the toggle handler returns early while loading is set, and sends
    // nothing at all when the state does not change.
    enableLabelOptions(chkActivateTessarolind->isChecked());
    chkTitleText->setChecked(p.chkTitle != 0);
    chkLabelText->setChecked(p.chkLabel != 0);
    chkExtraText->setChecked(p.chkExtra != 0);
    chkDate->setChecked(p.chkDate != 0);
    chkIDCode->setChecked(p.chkIDCode != 0);
    // Index 0 is a filler so that the entries line up with cboPosition[1] to cboPosition[5]; the
    // loops start at 1 and never read it.
    const QString* positions[] = {nullptr, &p.posTitle, &p.posLabel, &p.posExtra, &p.posDate, &p.posIDCode};
    const QString* fonts[] = {nullptr, &p.fontTitle, &p.fontLabel, &p.fontExtra, &p.fontDate, &p.fontIDCode};
    // The fields are padded with blanks and would match no entry untrimmed. A text that is not in
    // the list gives -1, which leaves the list with nothing selected.
    for (int i = 1; i <= 5; ++i) cboPosition[i]->setCurrentIndex(cboPosition[i]->findText(trimBlanks(*positions[i])));
    for (int i = 1; i <= 5; ++i) cboFontSize[i]->setCurrentIndex(cboFontSize[i]->findText(trimBlanks(*fonts[i])));
    loading = false;
}

bool frmProperties::applyNewDefaults()
{
    // Every box first: a bad value anywhere writes nothing at all.
    for (const PropertiesBox& info : propertiesBoxes()) {
        const QString control = QLatin1String(info.control);
        const QString problem = boxProblem(info, boxText(control));
        if (problem.isEmpty()) continue;
        // The page has to change before the focus is set. The switch runs tbsOptions_Click, which
        // enables the page, and a disabled box cannot take the focus.
        tbsOptions->setCurrentIndex(info.page);
        platform::prompt().message(problem, MsgButtons::OK, MsgIcon::Exclamation, kCaption);
        if (auto* e = qobject_cast<QLineEdit*>(boxes_.value(control))) {
            e->setFocus(Qt::OtherFocusReason);
            e->selectAll();
        }
        // The search stops at the first problem, so the user meets them one at a time, in table
        // order, on each new try.
        return false;
    }

    // Starts from a copy, so fields that this dialog does not edit keep their values, and
    // defaultSettings is untouched until the copy is complete.
    Preferences p = defaultSettings;
    for (const PropertiesBox& info : propertiesBoxes()) storeBox(info, boxText(QLatin1String(info.control)), p);
    for (const WaterUnitBox& b : kWaterUnitBoxes) {
        const QString control = QLatin1String(b.control);
        // Overwrites what storeBox just put there, which was the number as shown, possibly in
        // litres. The preferences keep US units, so this loop must stay after the storing loop.
        p.*findPropertiesBox(control)->real = waterBoxUsValue(control);
    }
    p.AutoUpdate = chkAutoUpdate->isChecked() ? 1 : 0;

    // The recipe type is shown only; its choice is not kept.
    storeListIndex(cboUnitType, p.UnitMeasure);
    storeListIndex(cboVolumeUnits, p.VolumeUnits);
    storeListIndex(cboMaltUnits, p.MaltUnits);
    storeListIndex(cboHopsUnits, p.HopsUnits);
    storeListIndex(cboOtherUnits, p.OtherUnits);
    storeListIndex(cboYeastUnits, p.YeastUnits);
    storeListIndex(cboSupplyUnits, p.SupplyUnits);
    storeListIndex(cboSpargeUnits, p.SpargeUnits);
    p.ShortFilenames = chkShortNames->isChecked() ? 1 : 0;
    p.UnixFilenames = chkUnixNames->isChecked() ? 1 : 0;
    p.IncludeCost = chkIncludeCost->isChecked() ? 1 : 0;

    p.MaltMash = chkMash->isChecked() ? 1 : 0;
    p.HoldInitialVolume = chkHoldInitialVolume->isChecked() ? 1 : 0;
    p.HoldFinalVolume = chkHoldFinalVolume->isChecked() ? 1 : 0;
    p.FullBoil = chkFullBoil->isChecked() ? 1 : 0;

    p.ActivateTessarolind = chkActivateTessarolind->isChecked() ? 1 : 0;
    p.chkTitle = chkTitleText->isChecked() ? 1 : 0;
    p.chkLabel = chkLabelText->isChecked() ? 1 : 0;
    p.chkExtra = chkExtraText->isChecked() ? 1 : 0;
    p.chkDate = chkDate->isChecked() ? 1 : 0;
    p.chkIDCode = chkIDCode->isChecked() ? 1 : 0;
    // A position or size list joins its field by text; none selected stores blanks.
    QString* positions[] = {nullptr, &p.posTitle, &p.posLabel, &p.posExtra, &p.posDate, &p.posIDCode};
    QString* fonts[] = {nullptr, &p.fontTitle, &p.fontLabel, &p.fontExtra, &p.fontDate, &p.fontIDCode};
    for (int i = 1; i <= 5; ++i) {
        *positions[i] = fixedField(cboPosition[i]->currentIndex() >= 0 ? cboPosition[i]->currentText() : QString(),
                                   kLabelPositionWidth);
        *fonts[i] = fixedField(cboFontSize[i]->currentIndex() >= 0 ? cboFontSize[i]->currentText() : QString(),
                               kLabelFontWidth);
    }
    // The one place where this dialog changes the shared settings; the callers write them out with
    // saveSettings afterwards.
    defaultSettings = p;
    // Pairs each text now in a box with the value just stored. A second Apply without an edit then
    // returns the same value instead of converting the rounded text once more, so the field does
    // not drift.
    for (const WaterUnitBox& b : kWaterUnitBoxes) {
        const QString control = QLatin1String(b.control);
        waterShown_.insert(control, {boxText(control), p.*findPropertiesBox(control)->real});
    }
    return true;
}

// ---------------------------------------------------------------------------
// Pages and buttons

void frmProperties::tbsOptions_Click()
{
    // Only the page in view takes input.
    const int current = tbsOptions->currentIndex();
    // Disabled pages also drop out of the Tab order and do not answer to their access keys.
    for (int i = 0; i < propertiesPageCount; ++i) fraOption[i]->setEnabled(i == current);
}

void frmProperties::cmdOK_Click()
{
    // On a problem the dialog stays open, with the message already shown and nothing saved.
    if (!applyNewDefaults()) return;
    saveSettings();
    accept();
}

// Drops only what is still in the controls; values stored by an earlier Apply stay in the
// settings.
void frmProperties::cmdCancel_Click() { reject(); }

void frmProperties::cmdApply_Click()
{
    // The same as OK but the dialog stays open, so applyNewDefaults can run many times in one
    // session.
    if (!applyNewDefaults()) return;
    saveSettings();
}

void frmProperties::cboUnitType_Click()
{
    if (loading) return;
    const int left = shownMeasureSystem_;
    // Updated before the question, so that the system counts as shown whatever the answer is. Were
    // this left to the Yes branch, the next change would compare the kettle with the wrong factory
    // size.
    shownMeasureSystem_ = cboUnitType->currentIndex();
    const MsgAnswer a =
        platform::prompt().message(QStringLiteral("Change the other Measurement Units to match (reset to defaults for the "
                                                  "units selected)?"),
                                   MsgButtons::YesNo, MsgIcon::None, QStringLiteral("Change Units"));
    // No leaves the other unit lists and the defaults alone. The water page still changes its
    // units afterwards, through the second handler on the same signal.
    if (a != MsgAnswer::Yes) return;
    const SystemUnits u = unitsForMeasureSystem(cboUnitType->currentIndex());
    // Each list that really changes sends its own signal, and this one brings the captions behind
    // the two recipe volumes up to date.
    cboVolumeUnits->setCurrentIndex(u.volume);
    cboMaltUnits->setCurrentIndex(u.malt);
    cboHopsUnits->setCurrentIndex(u.hops);
    cboSpargeUnits->setCurrentIndex(u.sparge);
    cmdResetRecipe_Click();
    cmdResetIngr_Click();
    // The kettle is the brewer's own and stays; one still at the factory size
    // of the measures left takes that of the measures chosen.
    const QString kettle = QStringLiteral("txtKettleCapacity");
    // Both sides are in US units, and the small tolerance absorbs rounding from a conversion. The
    // new size is written in the units still shown; showWaterInChosenUnits converts it right
    // after, working from the exact value that showWaterBox recorded.
    if (std::fabs(waterBoxUsValue(kettle) - factoryKettleCapacity(left)) < 1e-6)
        showWaterBox(kettle, factoryKettleCapacity(shownMeasureSystem_));
}

void frmProperties::applyResetValues(const std::vector<ResetValue>& values, int measureSystem)
{
    for (const ResetValue& v : values) {
        const QString control = QLatin1String(v.control);
        if (v.kind == ResetValue::Kind::Check) {
            // A check entry always means unchecked. Check boxes are looked up by object name, as
            // boxes_ holds text boxes only, and a name that is not found is skipped.
            if (auto* c = findChild<QCheckBox*>(control)) c->setChecked(false);
        } else {
            setBoxText(control, resetText(v, measureSystem));
        }
    }
}

// Changes only the controls; nothing reaches the settings before OK or Apply. The measure system
// is the one chosen in the list now, not the one stored.
void frmProperties::cmdResetRecipe_Click() { applyResetValues(recipeResetValues(), cboUnitType->currentIndex()); }

void frmProperties::cmdResetIngr_Click() { applyResetValues(incrementResetValues(), cboUnitType->currentIndex()); }

void frmProperties::cmdResetWater_Click()
{
    // Sets the check boxes and the boxes without a unit for good. Boxes with a unit are filled as
    // well, but the loop that follows writes them again in the units shown and records their US
    // value.
    applyResetValues(waterResetValues(), cboUnitType->currentIndex());
    // The factory values are gallons and pounds.
    for (const ResetValue& v : waterResetValues())
        if (waterUnitBox(QLatin1String(v.control)))
            showWaterBox(QLatin1String(v.control), waterResetFigure(v, cboUnitType->currentIndex()));
}

// ---------------------------------------------------------------------------
// Units of the water page

void frmProperties::showWaterBox(const QString& control, double usValue)
{
    const WaterUnitBox* unit = waterUnitBox(control);
    const PropertiesBox* info = findPropertiesBox(control);
    // A box without a unit has nothing to convert, so the call changes neither its text nor
    // waterShown_.
    if (!unit || !info) return;
    const double shown = unit->rate ? waterMeasure_.rateFromGallonsPerPound(usValue) : waterMeasure_.volumeFromGallons(usValue);
    const QString text = shownNumber(shown, QString::fromLatin1(info->loadPattern));
    setBoxText(control, text);
    // Keeps the value next to the rounded text it produced. With US units shown, 0.3333 appears as
    // "0.33", and waterBoxUsValue can still give back 0.3333 as long as the text is not edited.
    waterShown_.insert(control, {text, usValue});
}

double frmProperties::waterBoxUsValue(const QString& control) const
{
    const QString text = boxText(control);
    const auto was = waterShown_.constFind(control);
    // An unedited box returns the exact value it was filled from. Reading the text back would lose
    // the digits that the pattern cut off, a little more with each change of units.
    if (was != waterShown_.cend() && was->first == text) return was->second;
    const WaterUnitBox* unit = waterUnitBox(control);
    // Text that is no number counts as 0. applyNewDefaults has refused such text before it gets
    // here, and showWaterInChosenUnits skips it.
    const double typed = parseBoxNumber(text).value_or(0);
    if (!unit) return typed;
    return unit->rate ? waterMeasure_.rateToGallonsPerPound(typed) : waterMeasure_.volumeToGallons(typed);
}

void frmProperties::showWaterInChosenUnits()
{
    if (loading) return;
    const RecipeMeasure chosen = waterMeasureOf(cboUnitType->currentIndex());
    // Two measure systems can share the same water units, and then there is nothing to convert or
    // to caption anew.
    if (chosen.volumeUnit == waterMeasure_.volumeUnit && chosen.weightUnit == waterMeasure_.weightUnit) return;
    // Read in the units shown so far, shown in the new ones. A box that
    // holds no number keeps its text, for Apply to point out.
    std::vector<std::pair<QString, double>> values;
    // All values are collected before waterMeasure_ changes, because waterBoxUsValue reads a box
    // with the measure in force. Converting box by box after the switch would read old figures as
    // if they were in the new units.
    for (const WaterUnitBox& b : kWaterUnitBoxes) {
        const QString control = QLatin1String(b.control);
        if (parseBoxNumber(boxText(control))) values.emplace_back(control, waterBoxUsValue(control));
    }
    // From here on both showWaterBox and the captions work in the new units.
    waterMeasure_ = chosen;
    for (const auto& [control, us] : values) showWaterBox(control, us);
    showUnitCaptions();
}

void frmProperties::showUnitCaptions()
{
    for (const WaterUnitBox& b : kWaterUnitBoxes)
        if (QLabel* l = unitCaptions_.value(QLatin1String(b.control))) l->setText(waterUnitCaption(waterMeasure_, b.rate));
    // Nothing is selected while Form_Load clears and refills the list, and the captions are then
    // blank for a moment.
    const QString volume = cboVolumeUnits->currentIndex() >= 0 ? cboVolumeUnits->currentText() : QString();
    for (const char* control : {"txtInitialBoilVolume", "txtFermentVolume"})
        if (QLabel* l = unitCaptions_.value(QLatin1String(control))) l->setText(volume);
}

// ---------------------------------------------------------------------------
// The label program

void frmProperties::enableLabelOptions(bool enabled)
{
    // The path box and the Browse button are left out on purpose of this list, since they must
    // work while the option is off: entering a path is one way to turn it on.
    for (QWidget* w : std::initializer_list<QWidget*>{lblItem, lblPosition, lblFontSize, chkTitleText, chkLabelText,
                                                      chkExtraText, chkDate, chkIDCode})
        w->setEnabled(enabled);
    for (int i = 1; i <= 5; ++i) {
        cboPosition[i]->setEnabled(enabled);
        cboFontSize[i]->setEnabled(enabled);
    }
}

void frmProperties::chkActivateTessarolind_Click()
{
    if (loading) return;
    // Clearing the path below sends textChanged, which calls txtTessarolindPath_Change. That one
    // finds the check box already off and does nothing more, so the two handlers do not chase each
    // other.
    const bool on = chkActivateTessarolind->isChecked();
    // There is no usual install place to look in on this platform, so ticking
    // the box keeps the path as it stands until the user browses for the program.
    if (!on) txtTessarolindPath->clear();
    enableLabelOptions(on);
}

void frmProperties::txtTessarolindPath_Change()
{
    if (loading) return;
    const bool want = !txtTessarolindPath->text().isEmpty();
    // Keeps the check box in step with the path: the first character typed ticks it, and emptying
    // the box clears it. The toggle handler then enables or disables the label options.
    if (chkActivateTessarolind->isChecked() != want) chkActivateTessarolind->setChecked(want);
}

void frmProperties::cmdBrowse_Click()
{
    FileDialogRequest r;
    r.title = QStringLiteral("Set Path to Tessarolind Program");
    // The two filters are counted from 1 by filterIndex: 1 is the program files, 2 all files.
    r.filter = QStringLiteral("Program Files (*.exe)|*.exe|All Files (*.*)|*.*");
#ifdef Q_OS_WIN
    r.filterIndex = 1;
    r.defaultExt = QStringLiteral("exe");
#else
    // Programs here carry no ".exe": show every file, and add no extension to the chosen one.
    r.filterIndex = 2;
#endif
    // The folder of the program named now, else where the user keeps files.
    const QString named = txtTessarolindPath->text().trimmed();
    // The folder is taken from the path as typed, and an empty text leaves the choice of folder to
    // dialogStartFolder.
    r.startFolder = platform::dialogStartFolder(named.isEmpty() ? QString() : QFileInfo(named).absolutePath());
    r.fileMustExist = false;
    const QString file = platform::fileDialogs().openFile(r);
    // An empty result means that no file was chosen, and the path stays as it was.
    if (file.isEmpty()) return;
    // Measured before the separators are changed, which swaps one character for another and does
    // not alter the length.
    if (file.size() > kTessarolindPathWidth) {
        // The record keeps 130 characters; a cut path would start nothing.
        platform::prompt().message(QStringLiteral("The path of the chosen program is longer than %1 characters and "
                                                  "cannot be kept. Please choose a program with a shorter path.")
                                       .arg(kTessarolindPathWidth),
                                   MsgButtons::OK, MsgIcon::Exclamation, kCaption);
        return;
    }
    // Path and check box are set together here, so their handlers are held back. As the toggle
    // handler does not run, the label options have to be enabled by a direct call.
    loading = true;
    txtTessarolindPath->setText(QDir::toNativeSeparators(file));
    chkActivateTessarolind->setChecked(true);
    enableLabelOptions(true);
    loading = false;
}

} // namespace qv
