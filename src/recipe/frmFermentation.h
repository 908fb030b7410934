#pragma once
// The "Fermentation/Priming Instructions" window: the current recipe's
// fermentation stages, ageing, container, carbonation and conditioning notes,
// as the recipe (RecipeDocument) holds them. Every edit goes into the recipe,
// which counts as changed; the window shows the recipe again when it changes.
// Closing only hides it.
#include "common/StateReset.h"
#include "kit/UiForm.h"
#include "kit/UiNumericBox.h"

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

class RecipeDocument;

class frmFermentation : public QWidget {
    Q_OBJECT
    template <class T>
    friend T* formInstance();

public:
    // The single window, loaded (hidden) on first use.
    static frmFermentation* instance();
    ~frmFermentation() override;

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
    // The recipe's fermentation data into the controls, quietly.
    void showFermentation();

    FormLife life_;
    // The document is held for the window's life: it may not be reset meanwhile.
    ProgramInstance<RecipeDocument>::Hold docHold_;
    RecipeDocument& doc_;
    bool updating_ = false; // the window writes its own controls
};

} // namespace qv
