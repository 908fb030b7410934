// The recipe window's calculations, style check and colour swatch, and the
// ingredient edit panel: what each box writes back and what it recomputes.
#include "recipe/frmRecipe.h"
#include "app/UiUpDown.h"
#include "calculators/HopsUtilization.h"
#include "common/CurrentRecipe.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Preferences.h"
#include "recipe/IngredientGrid.h"
#include "recipe/RecipeCalc.h"
#include "recipe/Recipes.h"
#include "recipe/StyleCheck.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <functional>

namespace qv {

namespace {

QColor packedColor(uint32_t bgr)
{
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// The preference increment of a kind (0 malt .. 3 yeast); 0 for none.
double incrementOf(int16_t kind, double malt, double hops, double other, double yeast)
{
    switch (kind) {
    case kindMalt: return malt;
    case kindHops: return hops;
    case kindOther: return other;
    case kindYeast: return yeast;
    default: return 0;
    }
}

} // namespace

void frmRecipe::connectEditPanel()
{
    connect(txtItem, &QLineEdit::textChanged, this, [this] { txtItem_Change(); });
    connect(txtExtraction, &QLineEdit::textChanged, this, [this] { txtExtraction_Change(); });
    connect(txtColor, &QLineEdit::textChanged, this, [this] { txtColor_Change(); });
    connect(txtFermentVolume, &QLineEdit::textChanged, this, [this] { txtFermentVolume_Change(); });
    connect(txtInitalBoilVolume, &QLineEdit::textChanged, this, [this] { txtInitalBoilVolume_Change(); });
    connect(txtRecipeTitle, &QLineEdit::textChanged, this, [this] { txtRecipeTitle_Change(); });

    // Entering a box selects all of it, so typing replaces the value.
    for (NumericBox* box : {txtItem, txtQty, txtCost, txtExtraction, txtColor}) box->setSelectOnEntry();
    // A hidden window (also one being unloaded) has no user moving about in it.
    const std::pair<NumericBox*, void (frmRecipe::*)()> leaving[] = {
        {txtQty, &frmRecipe::txtQty_LostFocus},
        {txtCost, &frmRecipe::txtCost_LostFocus},
        {txtExtraction, &frmRecipe::txtExtraction_LostFocus},
        {txtColor, &frmRecipe::txtColor_LostFocus},
        {txtFermentVolume, &frmRecipe::txtFermentVolume_LostFocus},
        {txtInitalBoilVolume, &frmRecipe::txtInitalBoilVolume_LostFocus},
    };
    for (const auto& [box, handler] : leaving) {
        connect(box, &NumericBox::left, this, [this, handler = handler] {
            if (isVisible()) (this->*handler)();
        });
    }

    connect(udcQty, &UpDown::downClicked, this, [this] { udcQty_DownClick(); });
    connect(udcQty, &UpDown::upClicked, this, [this] { udcQty_UpClick(); });
    connect(udcCost, &UpDown::downClicked, this, [this] { udcCost_DownClick(); });
    connect(udcCost, &UpDown::upClicked, this, [this] { udcCost_UpClick(); });
    connect(udcExtraction, &UpDown::downClicked, this, [this] { udcExtraction_DownClick(); });
    connect(udcExtraction, &UpDown::upClicked, this, [this] { udcExtraction_UpClick(); });
    connect(udcColor, &UpDown::downClicked, this, [this] { udcColor_DownClick(); });
    connect(udcColor, &UpDown::upClicked, this, [this] { udcColor_UpClick(); });
}

// ---------------------------------------------------------------------------
// Calculations

double frmRecipe::computeRecipeCost()
{
    recipeTotalCost = recipeCost(snapshotRows(grid_));
    grid_.setText(grid_.lastRow(), colCost, formatCurrency(recipeTotalCost));
    return recipeTotalCost;
}

void frmRecipe::computeRecipeColor()
{
    GravityInputs in;
    in.fermentVolume = val(txtFermentVolume->text());
    in.volumeUnits = gRecipe.recipeVolumeUnits;
    in.mashEfficiency = gRecipe.mashEfficiency;
    in.defaultAttenuation = defaultSettings.YeastAttenuation;
    const GravityResult r = computeGravity(snapshotRows(grid_), in);
    if (r.computed) gravityPoints = r.gravityPoints;
    setResultCaption(lblColor, r.colorText);
    setResultCaption(lblOG, r.ogText);
    setResultCaption(lblFG, r.fgText);
    setResultCaption(lblAlcohol, r.alcoholText);
}

void frmRecipe::computeRecipeBitterness()
{
    BitternessInputs in;
    in.fermentVolume = val(txtFermentVolume->text());
    in.boilVolume = val(txtInitalBoilVolume->text());
    in.volumeUnits = gRecipe.recipeVolumeUnits;
    in.gravityPoints = gravityPoints;
    const BitternessResult r = computeBitterness(snapshotRows(grid_), in);
    setResultCaption(lblIBU, r.text);
    if (r.tooBitter) platform::prompt().message(tooBitterText(), MsgButtons::OK, MsgIcon::Information, QString());
}

// ---------------------------------------------------------------------------
// Result labels, style check and swatch

void frmRecipe::setResultCaption(QLabel* label, const QString& text)
{
    const bool changed = label->text() != text;
    label->setText(text);
    if (label == lblOG)
        lblOG_Change();
    else if (label == lblFG)
        lblFG_Change();
    else if (label == lblIBU)
        lblIBU_Change();
    else if (label == lblColor)
        lblColor_Change();
    else if (label == lblAlcohol)
        lblAlcohol_Change();
    // The unit/mash labels mark the recipe changed, so only a new caption
    // counts: writing the same data again changes nothing.
    else if (!changed)
        return;
    else if (label == lblRecipeUnitType)
        lblRecipeUnitType_Change();
    else if (label == lblMashType)
        lblMashType_Change();
    else if (label == lblMashEfficiency)
        lblMashEfficiency_Change();
    else if (label == lblBoilTime)
        lblBoilTime_Change();
    else
        for (int i = 0; i < static_cast<int>(lblRecipeVolumeUnits.size()); ++i)
            if (label == lblRecipeVolumeUnits[static_cast<size_t>(i)]) lblRecipeVolumeUnits_Change(i);
}

void frmRecipe::lblOG_Change() { compareWithStyle(); }

void frmRecipe::lblFG_Change() { compareWithStyle(); }

void frmRecipe::lblIBU_Change() { compareWithStyle(); }

void frmRecipe::lblAlcohol_Change() { compareWithStyle(); }

void frmRecipe::lblColor_Change()
{
    // A caption that is no number ("N/A") shows the palest stop.
    const std::array<int16_t, 3> rgb = swatchColor(val(lblColor->text()), colorStops);
    paintSwatch(QColor(rgb[0], rgb[1], rgb[2]));
    compareWithStyle();
}

void frmRecipe::compareWithStyle()
{
    const std::optional<StyleRanges> style = styleRangesOf(gCurrentStyle);
    RecipeResults results;
    results.og = val(lblOG->text());
    results.fg = val(lblFG->text());
    results.ibu = val(lblIBU->text());
    results.color = val(lblColor->text());
    results.alcohol = val(lblAlcohol->text());
    const std::array<StyleMark, 5> marks = compareResults(results, style);
    QLabel* const status[5] = {lblTargetOG, lblTargetFG, lblTargetIBU, lblTargetColor, lblTargetAlcohol};
    for (size_t i = 0; i < 5; ++i) {
        status[i]->setText(marks[i].caption);
        QPalette p = status[i]->palette();
        p.setColor(QPalette::Window, marks[i].grade == StyleGrade::None ? palette().color(QPalette::Window)
                                                                        : packedColor(styleGradeColor(marks[i].grade)));
        status[i]->setPalette(p);
    }
    cmdDetails->setEnabled(style.has_value());
}

// ---------------------------------------------------------------------------
// Edit panel: writing back

void frmRecipe::txtItem_Change()
{
    if (isUpdating || !grid_.isItemRow(currentRow)) return;
    grid_.setText(currentRow, colName, txtItem->text());
    recChanged();
}

void frmRecipe::recomputeAfterMaltChange()
{
    computeRecipeColor();
    // Only a gravity correction makes the bitterness depend on the malts.
    if (hopsGravityMode != 0) computeRecipeBitterness();
}

void frmRecipe::recomputeAfterQuantityChange()
{
    isUpdating = true;
    if (currentItemType == kindMalt)
        recomputeAfterMaltChange();
    else if (currentItemType == kindHops)
        computeRecipeBitterness();
    computeRecipeCost();
    recChanged();
    isUpdating = false;
}

void frmRecipe::txtQty_Change()
{
    if (isUpdating || !grid_.isItemRow(currentRow)) return;
    grid_.setText(currentRow, colQuantity, txtQty->text());
    recomputeAfterQuantityChange();
}

void frmRecipe::txtCost_Change()
{
    if (isUpdating || !grid_.isItemRow(currentRow)) return;
    grid_.setText(currentRow, colCost, txtCost->text());
    computeRecipeCost();
    recChanged();
}

void frmRecipe::txtExtraction_Change()
{
    if (isUpdating || !grid_.isItemRow(currentRow)) return;
    grid_.setText(currentRow, colExtraction, txtExtraction->text());
    isUpdating = true;
    switch (currentItemType) {
    case kindMalt:
        lblExtPct->setText(extractionPercentCaption(val(txtExtraction->text())));
        recomputeAfterMaltChange();
        break;
    case kindHops: computeRecipeBitterness(); break;
    case kindYeast: computeRecipeColor(); break;
    default: break;
    }
    recChanged();
    isUpdating = false;
}

void frmRecipe::txtColor_Change()
{
    if (isUpdating || !grid_.isItemRow(currentRow)) return;
    grid_.setText(currentRow, colColor, txtColor->text());
    isUpdating = true;
    if (currentItemType == kindMalt) {
        computeRecipeColor();
    } else if (currentItemType == kindHops) {
        computeRecipeBitterness();
        // A hop boiled longer than the recipe raises the recipe's boil time;
        // a shorter one never lowers it. Without two numbers nothing changes.
        const std::optional<double> recipeBoil = parseStrict(lblBoilTime->text());
        const std::optional<double> hopBoil = parseStrict(txtColor->text());
        if (recipeBoil && hopBoil && *recipeBoil < *hopBoil) {
            gRecipe.boilTime = *hopBoil;
            setResultCaption(lblBoilTime, formatNumber(*hopBoil, u"0"));
        }
    }
    recChanged();
    isUpdating = false;
}

void frmRecipe::txtFermentVolume_Change()
{
    recChanged();
    // The volume dilutes colour and gravity as well as the bitterness, and the
    // bitterness reads the gravity: colour first.
    computeRecipeColor();
    computeRecipeBitterness();
}

void frmRecipe::txtInitalBoilVolume_Change()
{
    recChanged();
    computeRecipeBitterness();
}

void frmRecipe::txtRecipeTitle_Change() { recChanged(); }

// ---------------------------------------------------------------------------
// Edit panel: leaving a box

void frmRecipe::txtQty_LostFocus()
{
    if (currentItemType < 0 || !txtQty->isEnabled()) return;
    txtQty->setText(formatNumber(val(txtQty->text()), u"0.0#"));
}

void frmRecipe::txtCost_LostFocus()
{
    if (currentItemType < 0 || !txtCost->isEnabled()) return;
    // An emptied or garbled box returns to the last valid cost.
    if (const std::optional<double> cost = parseStrict(txtCost->text())) currentUnitCost = *cost;
    txtCost->setText(formatCurrency(currentUnitCost));
}

void frmRecipe::txtExtraction_LostFocus()
{
    if (!txtExtraction->isEnabled() || txtExtraction->isHidden()) return;
    const double v = val(txtExtraction->text());
    switch (currentItemType) {
    case kindMalt: txtExtraction->setText(formatNumber(v, u"0.000")); break;
    case kindHops: txtExtraction->setText(formatNumber(v, u"0.0")); break;
    case kindYeast:
        // An attenuation no yeast reaches gives way to the preferred one.
        txtExtraction->setText(
            formatNumber(v < 50 || v > 95 ? defaultSettings.YeastAttenuation * 100 : v, u"0"));
        break;
    default: break;
    }
}

void frmRecipe::txtColor_LostFocus()
{
    if (!txtColor->isEnabled() || txtColor->isHidden()) return;
    const double v = val(txtColor->text());
    if (currentItemType == kindMalt)
        txtColor->setText(formatNumber(v, u"0.0"));
    else if (currentItemType == kindHops)
        txtColor->setText(formatNumber(v, u"0"));
}

void frmRecipe::txtFermentVolume_LostFocus()
{
    txtFermentVolume->setText(formatNumber(val(txtFermentVolume->text()), u"0.0"));
}

void frmRecipe::txtInitalBoilVolume_LostFocus()
{
    txtInitalBoilVolume->setText(formatNumber(val(txtInitalBoilVolume->text()), u"0.0"));
}

// ---------------------------------------------------------------------------
// Spin buttons

void frmRecipe::stepBox(QLineEdit* box, double step, bool up, QStringView format, bool currency)
{
    const double value = currency ? readCurrency(box->text()) : val(box->text());
    if (up) {
        box->setText(formatNumber(value + step, format));
        return;
    }
    if (!(value > 0)) return;
    // A cost does not go below nothing.
    box->setText(formatNumber(currency ? std::max(value - step, 0.0) : value - step, format));
}

double frmRecipe::qtyIncrement() const
{
    const Preferences& p = defaultSettings;
    return incrementOf(currentItemType, p.MaltQtyIncrement, p.HopsQtyIncrement, p.OtherQtyIncrement,
                       p.YeastQtyIncrement);
}

double frmRecipe::costIncrement() const
{
    const Preferences& p = defaultSettings;
    return incrementOf(currentItemType, p.MaltCostIncrement, p.HopsCostIncrement, p.OtherCostIncrement,
                       p.YeastCostIncrement);
}

void frmRecipe::udcQty_DownClick()
{
    if (currentItemType >= 0) stepBox(txtQty, qtyIncrement(), false, u"0.0#;\\0\\.\\0;\\0\\.\\0");
}

void frmRecipe::udcQty_UpClick()
{
    if (currentItemType >= 0) stepBox(txtQty, qtyIncrement(), true, u"0.0#");
}

void frmRecipe::udcCost_DownClick()
{
    if (currentItemType >= 0) stepBox(txtCost, costIncrement(), false, u"Currency", true);
}

void frmRecipe::udcCost_UpClick()
{
    if (currentItemType >= 0) stepBox(txtCost, costIncrement(), true, u"Currency", true);
}

void frmRecipe::udcExtraction_DownClick()
{
    const Preferences& p = defaultSettings;
    switch (currentItemType) {
    case kindMalt:
        stepBox(txtExtraction, p.MaltExtractionIncrement, false, u"0.000;\\0\\.\\0\\0\\0;\\0\\.\\0\\0\\0");
        break;
    case kindHops: stepBox(txtExtraction, p.HopsAlphaIncrement, false, u"0.0;\\0\\.\\0;\\0\\.\\0"); break;
    case kindYeast: stepBox(txtExtraction, p.YeastAttenuationIncrement, false, u"0;\\0;\\0"); break;
    default: break;
    }
}

void frmRecipe::udcExtraction_UpClick()
{
    const Preferences& p = defaultSettings;
    switch (currentItemType) {
    case kindMalt: stepBox(txtExtraction, p.MaltExtractionIncrement, true, u"0.000"); break;
    case kindHops: stepBox(txtExtraction, p.HopsAlphaIncrement, true, u"0.0"); break;
    case kindYeast: stepBox(txtExtraction, p.YeastAttenuationIncrement, true, u"0"); break;
    default: break;
    }
}

void frmRecipe::udcColor_DownClick()
{
    const Preferences& p = defaultSettings;
    if (currentItemType == kindMalt)
        stepBox(txtColor, p.MaltColorIncrement, false, u"0.0;\\0\\.\\0;\\0\\.\\0");
    else if (currentItemType == kindHops)
        stepBox(txtColor, p.HopsBoilIncrement, false, u"0;\\0;\\0");
}

void frmRecipe::udcColor_UpClick()
{
    const Preferences& p = defaultSettings;
    if (currentItemType == kindMalt)
        stepBox(txtColor, p.MaltColorIncrement, true, u"0.0");
    else if (currentItemType == kindHops)
        stepBox(txtColor, p.HopsBoilIncrement, true, u"0");
}

} // namespace qv
