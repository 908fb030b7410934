#pragma once
// The "Fermentation/Priming Instructions" window: the current recipe's
// fermentation stages, ageing, container, carbonation and conditioning notes.
// While a recipe is open its boxes are the only copy of these values: the
// recipe window fills them when it loads a recipe (clearRecipe, showRecipe)
// and reads them on Save (gatherInto).
// Every edit marks the recipe changed. Closing only hides it.
#include "app/UiForm.h"
#include "app/UiNumericBox.h"

#include <QWidget>
#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv {

struct FermentationPlanText;
struct RecipeRecord;

class frmFermentation : public QWidget {
    Q_OBJECT
    friend class FormInstance<frmFermentation>;

public:
    // The single window, loaded (hidden) on first use.
    static frmFermentation* instance();
    ~frmFermentation() override;

    // A new recipe: no stages, the first container and carbonation, no
    // conditioning note; the ageing row stays as it is.
    void clearRecipe();
    // The recipe's stages, container, carbonation, conditioning and ageing;
    // the container and carbonation must be valid option numbers.
    void showRecipe(const RecipeRecord& r);
    // Reads the boxes back into the recipe's fields.
    void gatherInto(RecipeRecord& r) const;
    // The secondary stage and the ageing row as shown, unsaved edits included
    // (what Smart Instructions read).
    FermentationPlanText fermentationPlan() const;
    // Chooses a carbonation method (0..3) and replaces the conditioning
    // instructions, as the user would (the recipe counts as changed).
    void setCarbonation(int method, const QString& conditioning);

    // Which options are set (none may be, when nothing chose one yet).
    std::array<bool, 4> bottlingSet() const;
    std::array<bool, 4> carbonationSet() const;

    // What the recipe reader writes into a stage (0..2) and the conditioning.
    void setStageDuration(int stage, const QString& text, int unitIndex);
    void setStageVessel(int stage, int vesselIndex);
    void setStageTemp(int stage, const QString& text);
    void setConditioning(const QString& text);

    // What the recipe sheet prints: the conditioning note and the ageing row.
    QString conditioningText() const;
    bool ageingTicked() const;
    QString ageingValueText() const;
    QString ageingUnitText() const;
    QString ageingTempText() const;

    // Handlers.
    void txtValue_LostFocus(int index);
    void chkAge_Click();
    void cmdOK_Click();
    void cmdHelp_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    frmFermentation();
    void buildControls();
    // Object names "txtValue(0)", "chkAge", ...: the controls' own names.
    void nameControls();

    // The controls; other windows use the methods above. Index 0..2: primary,
    // secondary, tertiary stage; 3: the ageing row.
    std::array<NumericBox*, 4> txtValue{};
    std::array<QComboBox*, 4> cboValueUnits{};
    std::array<NumericBox*, 4> txtTemp{};
    std::array<QLabel*, 4> lblTempUnits{};
    std::array<QComboBox*, 3> cboVessel{};
    QCheckBox* chkAge = nullptr;
    std::array<QLabel*, 2> lblAge{};
    std::array<QRadioButton*, 4> optBottling{};
    std::array<QRadioButton*, 4> optCarbonation{};
    QLineEdit* txtConditioning = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdHelp = nullptr;

    void Form_Load();

    FormLife life_;
    bool clearingStage = false;
};

} // namespace qv
