// The recipe window's results, style marks and colour swatch, and the
// ingredient edit panel: what each box writes into the recipe.
#include "recipe/frmRecipe.h"
#include "kit/UiUpDown.h"
#include "kit/UiBoxValue.h"
#include "kit/UiNumericBox.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "preferences/Preferences.h"
#include "recipe/IngredientGrid.h"
#include "recipe/RecipeDocument.h"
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
    // The recipe takes the numbers the boxes pass: while a box's text cannot
    // be read, the number (and the text) from before the typing.
    passNumbers(txtQty, [this](BoxValue v) { txtQty_Change(v); });
    passNumbers(txtCost, [this](BoxValue v) { txtCost_Change(v); });
    passNumbers(txtExtraction, [this](BoxValue v) { txtExtraction_Change(v); });
    passNumbers(txtColor, [this](BoxValue v) { txtColor_Change(v); });
    passNumbers(txtFermentVolume, [this](BoxValue v) { txtFermentVolume_Change(v); });
    passNumbers(txtInitalBoilVolume, [this](BoxValue v) { txtInitalBoilVolume_Change(v); });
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
// Results, style marks and swatch

void frmRecipe::showResults()
{
    const RecipeResultTexts& r = doc_.results();
    lblOG->setText(r.og);
    lblFG->setText(r.fg);
    lblIBU->setText(r.ibu);
    lblAlcohol->setText(r.alcohol);
    lblColor->setText(r.color);
    // A caption that is no number ("N/A") shows the palest stop.
    const std::array<int16_t, 3> rgb = swatchColor(parseBoxNumber(r.color).value_or(0), colorStops);
    paintSwatch(QColor(rgb[0], rgb[1], rgb[2]));
    showStyleMarks();
}

void frmRecipe::showStyleMarks()
{
    const std::array<StyleMark, 5>& marks = doc_.styleMarks();
    QLabel* const status[5] = {lblTargetOG, lblTargetFG, lblTargetIBU, lblTargetColor, lblTargetAlcohol};
    for (size_t i = 0; i < 5; ++i) {
        status[i]->setText(marks[i].caption);
        QPalette p = status[i]->palette();
        p.setColor(QPalette::Window, marks[i].grade == StyleGrade::None ? palette().color(QPalette::Window)
                                                                        : packedColor(styleGradeColor(marks[i].grade)));
        status[i]->setPalette(p);
    }
    cmdDetails->setEnabled(doc_.hasStyleRanges());
}

// ---------------------------------------------------------------------------
// Edit panel: writing into the recipe

void frmRecipe::txtItem_Change()
{
    if (isUpdating || !grid_.isItemRow(currentRow)) return;
    doc_.setIngredientName(currentRow, txtItem->text());
}

void frmRecipe::writeTypedCell(const NumericBox* box, BoxValue value,
                               void (RecipeDocument::*write)(int, const QString&, std::optional<double>))
{
    // The cell shows the box's text as it reads, the row holds its number.
    (doc_.*write)(currentRow, passedText(box, value), value);
}

void frmRecipe::txtQty_Change(BoxValue value)
{
    if (isUpdating || !grid_.isItemRow(currentRow)) return;
    writeTypedCell(txtQty, value, &RecipeDocument::setIngredientQuantity);
}

void frmRecipe::txtCost_Change(BoxValue value)
{
    if (isUpdating || !grid_.isItemRow(currentRow)) return;
    writeTypedCell(txtCost, value, &RecipeDocument::setIngredientCost);
}

void frmRecipe::txtExtraction_Change(BoxValue value)
{
    if (isUpdating || !grid_.isItemRow(currentRow)) return;
    writeTypedCell(txtExtraction, value, &RecipeDocument::setIngredientCharacteristic);
    // The percentage of the number the row holds, as every figure takes it.
    if (currentItemType == kindMalt)
        lblExtPct->setText(extractionPercentCaption(grid_.value(currentRow, colExtraction)));
}

void frmRecipe::txtColor_Change(BoxValue value)
{
    if (isUpdating || !grid_.isItemRow(currentRow)) return;
    writeTypedCell(txtColor, value, &RecipeDocument::setIngredientColorOrBoil);
}

void frmRecipe::txtFermentVolume_Change(BoxValue value)
{
    if (isUpdating) return;
    doc_.setFermentVolumeText(passedText(txtFermentVolume, value), value.value_or(0));
}

void frmRecipe::txtInitalBoilVolume_Change(BoxValue value)
{
    if (isUpdating) return;
    doc_.setInitialBoilVolumeText(passedText(txtInitalBoilVolume, value), value.value_or(0));
}

void frmRecipe::txtRecipeTitle_Change()
{
    if (isUpdating) return;
    doc_.setTitle(txtRecipeTitle->text());
}

// ---------------------------------------------------------------------------
// Edit panel: leaving a box

void frmRecipe::txtQty_LostFocus()
{
    if (currentItemType < 0 || !txtQty->isEnabled()) return;
    // The decimals a small amount needs: a box that shows the row's quantity
    // shows it again, and the row keeps its number.
    // A box is left only with a text it reads.
    if (const std::optional<double> v = boxNumber(txtQty)) txtQty->setText(shownQuantity(*v));
}

void frmRecipe::txtCost_LostFocus()
{
    if (currentItemType < 0 || !txtCost->isEnabled()) return;
    // A box that shows the row's cost as the row shows it leaves it whole (a
    // converted cost shows three digits of it).
    if (const std::optional<double> kept = grid_.number(currentRow, colCost);
        kept && txtCost->text() == shownUnitCost({*kept, grid_.unitCost(currentRow).digits})) {
        currentUnitCost = *kept;
        return;
    }
    // An emptied box returns to the last valid cost (one that reads as no
    // number is told by the box itself and not left).
    if (const std::optional<double> cost = parseBoxNumber(txtCost->text())) currentUnitCost = *cost;
    // As many decimals as the cost needs: the grid and the total take it.
    txtCost->setText(shownUnitCost(currentUnitCost));
}

void frmRecipe::txtExtraction_LostFocus()
{
    if (!txtExtraction->isEnabled() || txtExtraction->isHidden()) return;
    const QString t = txtExtraction->text();
    const std::optional<double> read =
        parseBoxNumber(t, currentItemType == kindMalt ? NumberRange{0, 2} : NumberRange{0, 100});
    // An empty box shows 0; one whose text is no number is its box's to tell.
    if (!read && !trimBlanks(t).isEmpty()) return;
    const double v = read.value_or(0);
    switch (currentItemType) {
    case kindMalt: txtExtraction->setText(shownNumber(v, u"0.000")); break;
    case kindHops: txtExtraction->setText(shownNumber(v, u"0.0")); break;
    case kindYeast:
        // An attenuation no yeast reaches gives way to the preferred one.
        txtExtraction->setText(
            shownNumber(v < 50 || v > 95 ? defaultSettings.YeastAttenuation * 100 : v, u"0"));
        break;
    default: break;
    }
}

void frmRecipe::txtColor_LostFocus()
{
    if (!txtColor->isEnabled() || txtColor->isHidden()) return;
    const std::optional<double> read = boxNumber(txtColor);
    if (!read && !trimBlanks(txtColor->text()).isEmpty()) return;
    const double v = read.value_or(0);
    if (currentItemType == kindMalt)
        txtColor->setText(shownNumber(v, u"0.0"));
    else if (currentItemType == kindHops)
        txtColor->setText(shownNumber(v, u"0"));
}

void frmRecipe::txtFermentVolume_LostFocus()
{
    const std::optional<double> v = boxNumber(txtFermentVolume);
    if (v || trimBlanks(txtFermentVolume->text()).isEmpty()) txtFermentVolume->setText(shownNumberWhole(v.value_or(0), u"0.0"));
}

void frmRecipe::txtInitalBoilVolume_LostFocus()
{
    const std::optional<double> v = boxNumber(txtInitalBoilVolume);
    if (v || trimBlanks(txtInitalBoilVolume->text()).isEmpty())
        txtInitalBoilVolume->setText(shownNumberWhole(v.value_or(0), u"0.0"));
}

// ---------------------------------------------------------------------------
// Spin buttons

void frmRecipe::stepBox(QLineEdit* box, double step, bool up, QStringView format, bool currency)
{
    // A step starts from the number the box reads (none for an empty box);
    // a text it cannot read is the box's to tell, and nothing is stepped.
    const std::optional<double> read = boxNumber(box);
    if (!read && !trimBlanks(box->text()).isEmpty()) return;
    const double value = read.value_or(0);
    // A cost keeps the decimals it needs, a quantity those a small amount
    // needs; neither goes below nothing.
    auto show = [&](double v) {
        if (currency)
            box->setText(shownUnitCost(std::max(v, 0.0)));
        else if (box == txtQty)
            box->setText(shownQuantity(std::max(v, 0.0)));
        else
            box->setText(shownNumber(v, format));
    };
    if (up) {
        show(value + step);
        return;
    }
    if (!(value > 0)) return;
    show(value - step);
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
