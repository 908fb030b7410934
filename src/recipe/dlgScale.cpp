/*
 * Asks for a new fermentation volume and scales the current recipe to it. The volume unit and the
 * measure system follow each other: a change of either runs through cboVolume_Click, which
 * converts the volume shown. The flag updating keeps the controls from answering changes made by
 * the code itself. Nothing reaches the recipe before OKButton_Click, which applies volumes,
 * ingredients and units as one batch.
 */
#include "recipe/dlgScale.h"
#include "kit/UiLayout.h"
#include "kit/UiMenuKeys.h"
#include "services/Global.h"
#include "services/ShowHelp.h"
#include "kit/UiForm.h"
#include "kit/UiNumericBox.h"
#include "common/AppPaths.h"
#include "common/TextRules.h"
#include "recipe/RecipeScaling.h"
#include "preferences/Measures.h"
#include "recipe/RecipeDocument.h"
#include "recipe/Recipes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

dlgScale::dlgScale(QWidget* owner) : QDialog(owner), TypedValues(this)
{
    setObjectName(QStringLiteral("dlgScale"));
    setWindowTitle(QStringLiteral("Scale Recipe Quantities"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("Rescales all the recipe ingredient quantities based on the Fermentation Volume"),
                        this);
    Label1->setWordWrap(true);
    Label2 = new QLabel(QStringLiteral("Fermentation Volume:"), this);
    auto* volume = new NumericBox(this);
    volume->setKeys(NumericBox::Keys::Number).setSelectOnEntry().setWidthForDigits(8);
    txtVolume = volume;
    txtVolume->setObjectName(QStringLiteral("txtVolume"));
    cboVolume = new QComboBox(this);
    cboVolume->setObjectName(QStringLiteral("cboVolume"));
    cboVolume->setEditable(false);
    Frame1 = new QGroupBox(QStringLiteral("Select New Quantity Units"), this);
    const char* captions[3] = {"US (Gallons, Pounds, Ounces)", "Metric (Liters, Kilograms, Grams)",
                               "British (Imperial Gallons, Pounds)"};
    auto* frameLayout = new QVBoxLayout(Frame1);
    for (int i = 0; i < 3; ++i) {
        optUnits[static_cast<size_t>(i)] = new QRadioButton(QString::fromLatin1(captions[i]), Frame1);
        optUnits[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optUnits%1").arg(i));
        frameLayout->addWidget(optUnits[static_cast<size_t>(i)]);
    }
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));

    auto* volumeRow = new QHBoxLayout;
    volumeRow->addWidget(Label2);
    volumeRow->addWidget(txtVolume);
    volumeRow->addWidget(cboVolume, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch(1);
    auto* left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addLayout(volumeRow);
    left->addWidget(Frame1);
    left->addStretch(1);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addLayout(buttons);

    // A change of system toggles two buttons, the one going off and the one going on. Only the
    // latter counts, or the old system would be handled as a choice too.
    for (int i = 0; i < 3; ++i)
        connect(optUnits[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) optUnits_Click(i);
        });
    connect(cboVolume, &QComboBox::currentIndexChanged, this, [this] { cboVolume_Click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    auto* help = new QShortcut(QKeySequence::HelpContents, this);
    connect(help, &QShortcut::activated, this, [] { showHelpContext(paths::helpFilePath(), hcScale); });

    Form_Load();
    // Enter presses only the real default button.
    onlyDefaultButtonTakesEnter(this);
    plainTextLabels(this);
}

dlgScale::~dlgScale() = default;

// Gives the result of exec(). Accepted does not prove that the recipe was scaled, as OK also
// accepts when there is no factor.
int dlgScale::showModal(QWidget* owner)
{
    dlgScale dlg(owner);
    return dlg.exec();
}

void dlgScale::selectUnitSystem(int index)
{
    // An index outside 0 to 2 leaves both the buttons and unitSystem as they were.
    if (index < 0 || index > 2) return;
    // This fires optUnits_Click, so callers set updating first.
    optUnits[static_cast<size_t>(index)]->setChecked(true);
    unitSystem = static_cast<int16_t>(index);
}

void dlgScale::Form_Load()
{
    const RecipeDocument& recipe = currentRecipe();
    const int16_t units = recipe.recipe().recipeVolumeUnits;
    // Filling the unit list changes its index several times. Without the flag each change would be
    // taken for a choice and convert the volume just shown.
    updating = true;
    selectUnitSystem(recipe.recipe().recipeUnitType);
    volume_.show(txtVolume, recipe.fermentVolume(), recipe.fermentVolumeText());
    cboVolume->clear();
    cboVolume->addItems(volumeUnits.mid(0, 8));
    // A unit outside the eight offered is shown as entry 1.
    cboVolume->setCurrentIndex(units >= 0 && units < 8 ? units : 1);
    updating = false;
    // Taken from the list, not from the recipe, so that it matches the unit on display even after
    // the fallback to entry 1.
    currentVolumeUnits = static_cast<int16_t>(cboVolume->currentIndex());
}

void dlgScale::optUnits_Click(int index)
{
    if (updating) return;
    // Selecting the system's own volume unit converts the volume.
    cboVolume->setCurrentIndex(standardVolumeOf(index));
    // Still needed after the line above: if the list already shows that unit, its index does not
    // change, cboVolume_Click does not run, and the system would go unrecorded.
    unitSystem = static_cast<int16_t>(index);
}

void dlgScale::cboVolume_Click()
{
    if (updating) return;
    const int newUnits = cboVolume->currentIndex();
    if (newUnits < 0) return;
    // Checking a button below would otherwise call optUnits_Click, which puts the system's
    // standard unit in place of the one just chosen.
    updating = true;
    selectUnitSystem(unitSystemOfVolume(newUnits));
    // The number is converted, never its rounded text: there and back gives the volume again.
    const double converted = convertRecipeVolume(volume(), currentVolumeUnits, newUnits);
    volume_.show(txtVolume, converted, recipeVolumeText(converted));
    // Set only after the conversion, which needs the old unit as its source.
    currentVolumeUnits = static_cast<int16_t>(newUnits);
    updating = false;
}

// Three steps: the whole number behind the text while the box is unchanged, else the number typed,
// else 0 for a text that gives none.
double dlgScale::volume() const { return volume_.unchanged(txtVolume).value_or(boxNumber(txtVolume).value_or(0)); }

void dlgScale::OKButton_Click()
{
    RecipeDocument& recipe = currentRecipe();
    updating = true;
    const int newUnits = cboVolume->currentIndex();
    const int oldUnits = recipe.recipe().recipeVolumeUnits;
    // Old unit and volume are read before setVolumes replaces the volumes. The boil volume is
    // scaled in the old unit and converted afterwards: 6.5 with a factor of 2 is 13 old units,
    // which are then expressed in the new one.
    const double oldVolume = recipe.fermentVolume();
    const double newVolume = volume();
    // Without an old volume there is nothing to scale from: the recipe stays as it is.
    const std::optional<double> factor = scaleFactor(oldVolume, oldUnits, newVolume, newUnits);
    if (!factor) {
        updating = false;
        accept();
        return;
    }
    {
        // One change of the recipe: its results are worked out once, at the end.
        const RecipeDocument::Batch scaling(recipe);
        // The new volume as typed or converted (5.25 scaled to is not 5.3), and
        // the boil volume in the same ratio to it, both whole.
        recipe.setVolumes(convertRecipeVolume(recipe.initialBoilVolume() * *factor, oldUnits, newUnits), newVolume);
        // Judged by the new volume, and before the rows are scaled, because scaleIngredientRows is
        // given the answer.
        largeBatch = isLargeBatch(newVolume, newUnits);
        recipe.changeIngredients(
            [&](IngredientGrid& grid) { scaleIngredientRows(grid, *factor, unitSystem, largeBatch); });
        recipe.moveToUnits(unitSystem, static_cast<int16_t>(newUnits));
        recipe.recompute();
        recipe.recChanged();
    }
    updating = false;
    accept();
}

void dlgScale::CancelButton_Click() { reject(); }

} // namespace qv
