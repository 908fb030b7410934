// The recipe's fermentation and boil volumes are numbers from where they are
// typed, loaded or worked out until they are shown: a volume shown to a tenth
// after a change of units still counts, converts, scales and saves whole.
#include "calculators/WaterTreatment.h"
#include "calculators/frmWaterTreatment.h"
#include "library/RecipeCodec.h"
#include "preferences/Measures.h"
#include "recipe/RecipeCalc.h"
#include "recipe/RecipeFixture.h"
#include "recipe/RecipeScaling.h"
#include "recipe/dlgScale.h"
#include "recipe/frmRecipe.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace qv;

namespace {

class RecipeVolumesTest : public test::RecipeTest {
protected:
    frmRecipe* w = nullptr;

    void SetUp() override
    {
        RecipeTest::SetUp();
        w = frmRecipe::instance();
        ASSERT_TRUE(doc().AddIngredient(kindMalt, "Extract", 2, 0, 1.5, 1.036, 4, 0));
        ASSERT_TRUE(doc().AddIngredient(kindHops, "Cascade", 1, 1, 1.25, 5.5, 60, 0));
        doc().recompute();
    }

    static RecipeDocument& doc() { return currentRecipe(); }

    void inUnits(int16_t system, int16_t volumeUnit)
    {
        doc().changeRecord([&](RecipeRecord& r) {
            r.recipeUnitType = system;
            r.recipeVolumeUnits = volumeUnit;
        });
    }

    // Typed into the recipe window's box, then left.
    void type(QLineEdit* box, const char* text, void (frmRecipe::*leave)())
    {
        box->setText(QString::fromLatin1(text));
        (w->*leave)();
    }

    struct Volumes {
        double ferment, boil;
    };
    // What a save stores.
    Volumes stored()
    {
        bool hasYeast = false;
        doc().gatherRecipe(hasYeast);
        return {doc().data().recipe.finalVolume, doc().data().recipe.initialVolume};
    }

    // The scaling dialog, another measure system picked, nothing typed: the
    // volume only changes its unit.
    void scaleInto(int system)
    {
        dlgScale dlg(w);
        dlg.optUnits[static_cast<size_t>(system)]->setChecked(true);
        dlg.OKButton_Click();
    }

    // The recipe through its stored record's bytes and back into the window.
    void saveAndReload()
    {
        stored();
        RecipeData copy = doc().data();
        ASSERT_TRUE(decodeRecipeRecord(encodeRecipeRecord(copy.recipe), copy.recipe));
        doc().populateRecipeForm(copy);
    }
};

// Into the other measure system, saved, reloaded and back: the volumes are
// what was typed, however the other unit showed them.
TEST_F(RecipeVolumesTest, VolumesTakenIntoOtherUnitsAndBackAreTheVolumesAgain)
{
    const struct Case {
        const char* what;
        int16_t system, unit;
        const char *ferment, *boil;
        double fermentVolume, boilVolume;
        int other;           // the measure system scaled into, in its standard volume unit
        const char* shownThere; // the fermentation volume as the box shows it there
    } cases[] = {
        {"5.25 US gallons", 0, 1, "5.25", "6.75", 5.25, 6.75, 1, "19.9"},
        {"23.456 litres", 1, 4, "23.456", "29.3", 23.456, 29.3, 0, "6.2"},
        {"18.93 litres", 1, 4, "18.93", "24.61", 18.93, 24.61, 0, "5.0"},
        {"5.25 US gallons into imperial gallons", 0, 1, "5.25", "6.75", 5.25, 6.75, 2, "4.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inUnits(c.system, c.unit);
        type(w->txtFermentVolume, c.ferment, &frmRecipe::txtFermentVolume_LostFocus);
        type(w->txtInitalBoilVolume, c.boil, &frmRecipe::txtInitalBoilVolume_LostFocus);
        EXPECT_EQ(w->txtFermentVolume->text(), c.ferment);
        EXPECT_DOUBLE_EQ(stored().ferment, c.fermentVolume);

        scaleInto(c.other);
        const int there = c.other == 0 ? 1 : c.other == 1 ? 4 : 6;
        ASSERT_EQ(doc().recipe().recipeVolumeUnits, there);
        const double fermentThere = convertRecipeVolume(c.fermentVolume, c.unit, there);
        EXPECT_EQ(w->txtFermentVolume->text(), c.shownThere);
        EXPECT_DOUBLE_EQ(stored().ferment, fermentThere);
        EXPECT_DOUBLE_EQ(stored().boil, convertRecipeVolume(c.boilVolume, c.unit, there));
        // A tool that takes the recipe's volume takes it whole too.
        {
            frmWaterTreatment treatment(w);
            EXPECT_DOUBLE_EQ(treatment.state().batchGallons, convertRecipeVolume(c.fermentVolume, c.unit, 1));
        }

        saveAndReload();
        EXPECT_EQ(w->txtFermentVolume->text(), c.shownThere);
        EXPECT_DOUBLE_EQ(stored().ferment, fermentThere);

        scaleInto(c.system);
        EXPECT_DOUBLE_EQ(stored().ferment, c.fermentVolume);
        EXPECT_DOUBLE_EQ(stored().boil, c.boilVolume);
        EXPECT_EQ(w->txtFermentVolume->text(), c.ferment);
        EXPECT_EQ(w->txtInitalBoilVolume->text(), c.boil);
    }
}

// A volume shown to a tenth in the new unit is worked out whole: 0.75 US
// gallons are 2.839 litres, shown "2.8", and the gravity is that of 2.839.
TEST_F(RecipeVolumesTest, TheResultsOfAConvertedVolumeAreWorkedOutWithTheVolume)
{
    inUnits(0, 1);
    type(w->txtFermentVolume, "0.75", &frmRecipe::txtFermentVolume_LostFocus);
    type(w->txtInitalBoilVolume, "1.15", &frmRecipe::txtInitalBoilVolume_LostFocus);
    scaleInto(1);
    ASSERT_EQ(w->txtFermentVolume->text(), "2.8");

    auto og = [this](double litres) {
        GravityInputs in;
        in.fermentVolume = litres;
        in.volumeUnits = 4;
        in.mashEfficiency = doc().recipe().mashEfficiency;
        in.defaultAttenuation = defaultSettings.YeastAttenuation;
        return computeGravity(snapshotRows(doc().grid()), in).ogText;
    };
    const QString whole = og(convertRecipeVolume(0.75, 1, 4));
    // The tenth the box shows would give another gravity: the case shows the fault.
    ASSERT_NE(whole, og(2.8));
    EXPECT_EQ(w->lblOG->text(), whole);
    EXPECT_EQ(doc().results().og, whole);
}

// Typing keeps the text as typed and reads it once; leaving shows the number
// read in the desktop's form. A text that is no number keeps the volume
// before it (the box tells it and is not left).
TEST_F(RecipeVolumesTest, ATypedVolumeIsReadOnceAsTheBoxReadsIt)
{
    inUnits(0, 1);
    const struct {
        const char* typed;
        double volume;
        const char* shown;
    } cases[] = {
        {"5.25", 5.25, "5.25"},
        {"5,25", 5.25, "5.25"}, // the other decimal sign, as a box reads it
        {"23.456", 23.456, "23.456"},
        {"5", 5, "5.0"},
        {"x", 5, nullptr},
        {"5 gal", 5, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        w->txtFermentVolume->setText(QString::fromLatin1(c.typed));
        // Before the box is left the recipe already computes with the number.
        EXPECT_DOUBLE_EQ(stored().ferment, c.volume);
        if (!c.shown) continue;
        w->txtFermentVolume_LostFocus();
        EXPECT_EQ(w->txtFermentVolume->text(), c.shown);
        EXPECT_DOUBLE_EQ(stored().ferment, c.volume);
    }
}

} // namespace
