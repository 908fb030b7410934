// Moving the current recipe between gRecipe (with its items and comment) and
// the recipe window, its grid and its two satellite windows.
#include "common/AppState.h"
#include "common/CurrentRecipe.h"
#include "common/TextRules.h"
#include "library/RecipeTree.h"
#include "library/frmComments.h"
#include "library/frmFermentation.h"
#include "library/frmRecipeList.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include "preferences/Preferences.h"
#include "recipe/IngredientGrid.h"
#include "recipe/RecipeFormFields.h"
#include "recipe/frmRecipe.h"

#include <QTableView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace qv {

namespace {

bool inList(const QStringList& list, int index) { return index >= 0 && index < list.size(); }

} // namespace

void frmRecipe::initRecipeForm(const QString& title)
{
    const Preferences& p = defaultSettings;
    isUpdating = true;
    clearEditFields();
    clearIngredientRows();

    txtRecipeTitle->setText(title.isEmpty() ? QStringLiteral("Beer Recipe") : title);
    if (p.RecipeType >= 0 && p.RecipeType < cboRecipeType->count()) cboRecipeType->setCurrentIndex(p.RecipeType);
    cboBeerStyle->setCurrentIndex(1);
    gCurrentStyle = -1;

    txtInitalBoilVolume->setText(formatNumber(p.InitialBoil, u"0.0"));
    txtFermentVolume->setText(formatNumber(p.InitialFerm, u"0.0"));
    if (inList(measureSystems, p.UnitMeasure)) lblRecipeUnitType->setText(measureSystems[p.UnitMeasure]);
    if (inList(volumeUnits, p.VolumeUnits))
        for (QLabel* l : lblRecipeVolumeUnits) l->setText(volumeUnits[p.VolumeUnits]);
    lblMashEfficiency->setText(formatNumber(p.MashEff, u"0"));
    lblBoilTime->setText(formatNumber(p.BoilTime, u"0"));
    lblMashType->setText(mashTypes.value(0));

    for (QLabel* l : {lblColor, lblIBU, lblOG, lblFG, lblAlcohol}) l->setText(QStringLiteral("N/A"));

    frmFermentation::instance()->clearRecipe();
    frmComments::instance()->clearRecipe();

    isUpdating = false;
}

void frmRecipe::populateRecipeForm()
{
    RecipeRecord& r = gRecipe;

    // 1. Title and type.
    txtRecipeTitle->setText(trimBlanks(r.recipeName));
    if (r.recipeType >= 0 && r.recipeType < cboRecipeType->count()) cboRecipeType->setCurrentIndex(r.recipeType);

    // 2. The style, looked up by name; a name the list does not hold is told
    // and shown as not recognised.
    const QString styleName = trimBlanks(r.styleName);
    if (!styleName.isEmpty()) {
        for (int i = 2; i < cboBeerStyle->count(); ++i) {
            if (cboBeerStyle->itemText(i).compare(styleName, Qt::CaseInsensitive) == 0) {
                cboBeerStyle->setCurrentIndex(i);
                break;
            }
        }
    }
    if (cboBeerStyle->currentIndex() == 1 && !styleName.isEmpty()) {
        platform::prompt().message(QStringLiteral("Beer Style '") + styleName +
                                       QStringLiteral("' is Not Recognized by Quintavelo"),
                                   MsgButtons::OK, MsgIcon::Information, QStringLiteral("Unknown Beer Style"));
        cboBeerStyle->setCurrentIndex(0);
    }
    const QVariant styleData = cboBeerStyle->currentData();
    gCurrentStyle = styleData.isValid() ? styleData.toInt() : -1;
    // The two entries without a style leave the recipe without one.
    if (cboBeerStyle->currentIndex() <= 1) r.styleName = fixedField(QString(), 60);

    // 3. Volumes, units and mash type.
    txtInitalBoilVolume->setText(formatNumber(r.initialVolume, u"0.0"));
    txtFermentVolume->setText(formatNumber(r.finalVolume, u"0.0"));
    if (inList(measureSystems, r.recipeUnitType)) lblRecipeUnitType->setText(measureSystems[r.recipeUnitType]);
    if (inList(volumeUnits, r.recipeVolumeUnits))
        for (QLabel* l : lblRecipeVolumeUnits) l->setText(volumeUnits[r.recipeVolumeUnits]);
    if (inList(mashTypes, r.mashType)) lblMashType->setText(mashTypes[r.mashType]);

    // 4. Mash efficiency; a recipe without a mash takes the preference.
    if (r.mashType != 0) {
        lblMashEfficiency->setText(formatNumber(r.mashEfficiency, u"0"));
    } else {
        lblMashEfficiency->setText(QStringLiteral("N/A"));
        r.mashEfficiency = defaultSettings.MashEff;
    }

    // 5. The mash tools need a mash.
    const bool mashed = r.mashType != 0;
    mnuInstructMashInfo->setEnabled(mashed);
    mnuInstructWaterMgmt->setEnabled(mashed);
    for (const char* key : {"Mash", "WaterMgmt"})
        if (QAction* b = toolButtons.value(QString::fromLatin1(key))) b->setEnabled(mashed);

    // 6. Boil time and the stored results (shown until the recomputation below).
    lblBoilTime->setText(formatNumber(r.boilTime, u"0"));
    lblColor->setText(formatNumber(r.color, u"0.0"));
    lblIBU->setText(formatNumber(r.bitterness, u"0.0"));
    lblOG->setText(formatNumber(r.originalGravity, u"0.000"));
    lblFG->setText(formatNumber(r.finalGravity, u"0.000"));
    lblAlcohol->setText(formatNumber(r.alcohol, u"0.0"));

    // 7, 8. Ingredients in stored order, then their cost.
    const int items = std::clamp<int>(r.itemCount, 0, kMaxRecipeItems);
    for (int i = 1; i <= items; ++i) {
        const RecipeItemRecord& it = gRecipeItems[static_cast<size_t>(i)];
        AddIngredient(it.itemType, trimBlanks(it.itemName), it.quantity, it.units, it.unitCost, it.characteristic,
                      it.colorOrBoilTime, it.mash);
    }
    computeRecipeCost();

    // 9 to 11. Fermentation stages, container, carbonation, conditioning and
    // ageing; a container or carbonation out of range becomes the first one.
    r.primingContainer = checkedOption(r.primingContainer);
    r.carbonation = checkedOption(r.carbonation);
    frmFermentation::instance()->showRecipe(r);

    // 12. Comments.
    frmComments::instance()->showRecipe(r, gRecipeComments);

    // 13. No ingredient row shows as selected, and the grid shows its first
    // rows (the additions above leave it scrolled to the last one).
    setSelectionHighlight(false);
    grdIngredients->scrollToTop();

    // 14. Colour first: the bitterness uses the gravity it leaves.
    computeRecipeColor();
    computeRecipeBitterness();

    // 15. Whatever the handlers above marked, the recipe is as stored.
    recReset();
}

void frmRecipe::gatherRecipe(bool& hasYeast)
{
    RecipeRecord& r = gRecipe;
    if (cboRecipeType->currentIndex() >= 0) r.recipeType = static_cast<int16_t>(cboRecipeType->currentIndex());
    const int rows = gatherIngredients(grid_, gRecipeItems, hasYeast);
    r.itemCount = toInt16(rows);
    r.recipeName = fixedField(trimBlanks(txtRecipeTitle->text()), 60);
    r.styleName = fixedField(cboBeerStyle->currentIndex() <= 1 ? QString() : trimBlanks(cboBeerStyle->currentText()), 60);
    r.initialVolume = val(txtInitalBoilVolume->text());
    r.finalVolume = val(txtFermentVolume->text());
    r.color = val(lblColor->text());
    r.bitterness = toInt16(val(lblIBU->text()));
    r.originalGravity = val(lblOG->text());
    r.finalGravity = val(lblFG->text());
    r.alcohol = val(lblAlcohol->text());

    frmFermentation::instance()->gatherInto(r);
    frmComments::instance()->gatherInto(r, gRecipeComments);
}

void frmRecipe::mnuFileSave_Click()
{
    // After a restore the files hold the backup; this older recipe stays unsaved.
    if (dataRestored) return;

    bool hasYeast = false;
    gatherRecipe(hasYeast);

    frmRecipeList* list = frmRecipeList::instance();
    const bool firstSave = isNewRecipe;
    if (firstSave) {
        // Another recipe (an import) may have been stored under the slot meanwhile.
        list->confirmNewRecipeSlot();
        list->addToRecipeList(false);
        txtRecipeTitle->setText(trimBlanks(gRecipe.recipeName));
        isNewRecipe = false;
    }
    // The node of the recipe being saved is the one of its own slot.
    const QString key = recipeNodeKey(gRecipe.recipeId);
    list->openRecipeKey = key;
    list->updateRecipeNode(key, gRecipe);

    const SaveOutcome saved = list->saveCurrentRecipe(firstSave ? SaveKind::FirstSave : SaveKind::Stored);
    // A save that failed (reported by the store) leaves the recipe marked changed.
    if (saved.saved) recReset();
    if (saved.slotChanged()) list->openRecipeKey = recipeNodeKey(gRecipe.recipeId);

    if (!hasYeast)
        platform::prompt().message(QStringLiteral("NOTICE: There is no Yeast included in this recipe!"), MsgButtons::OK,
                                   MsgIcon::Information, QStringLiteral("Quintavelo 2 Information"));
}

} // namespace qv
