#pragma once
// "Recipe Units/Mash Data": the recipe window's modal dialog for the measure
// system, volume unit, mash type, mash efficiency and boil time of the current
// recipe. OK writes them into the current recipe, whose labels in the recipe
// window follow; Cancel writes nothing, except that choosing "No Mash" gives
// the recipe the default mash efficiency at once.
#include "kit/UiForm.h"
#include "kit/UiNumericBox.h"

#include "kit/UiTypedValues.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

struct RecipeRecord;
struct UnitMashData;

class frmUnitMashData : public QDialog, public TypedValues {
    Q_OBJECT
public:
    // The end and the title bar settle typed values: Yes keeps them as OK does.
    void keepTypedValues() override { cmdOK_Click(); }
    explicit frmUnitMashData(QWidget* owner = nullptr);
    ~frmUnitMashData() override;

    // Opens the dialog modally over `owner`; returns the QDialog result
    // (Accepted after OK, when the recipe took the choices).
    static int showModal(QWidget* owner);

    void Form_Load();
    // The recipe's measure system, volume unit, mash type, efficiency and boil time.
    void showRecipe(const RecipeRecord& r);
    // The choices, from the current recipe's values; a boil time below the
    // longest hop boil is told and replaced by it.
    void gatherInto(UnitMashData& r);
    void cboRecipeUnitType_Click();
    void cboMashType_Click();
    void cmdOK_Click();
    void cmdCancel_Click();


private:
    // The controls (named after themselves); the recipe window uses the methods above.
    QComboBox* cboRecipeUnitType = nullptr;
    QComboBox* cboRecipeVolumeUnits = nullptr;
    QComboBox* cboMashType = nullptr;
    QLabel* lblMashEff = nullptr;
    NumericBox* txtMashEfficiency = nullptr;
    NumericBox* txtBoilTime = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    std::unique_ptr<FormLife> life_;
};

} // namespace qv
