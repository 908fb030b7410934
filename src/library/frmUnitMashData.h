#pragma once
// "Recipe Units/Mash Data": the recipe window's modal dialog for the measure
// system, volume unit, mash type, mash efficiency and boil time of the current
// recipe. OK writes them into gRecipe and sets the recipe window's
// unitMashChanged, so the window refreshes its labels; Cancel writes nothing.
#include "app/UiForm.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class frmUnitMashData : public QDialog {
    Q_OBJECT
public:
    explicit frmUnitMashData(QWidget* owner = nullptr);
    ~frmUnitMashData() override;

    // Opens the dialog modally over `owner`; returns the QDialog result
    // (Accepted after OK).
    static int showModal(QWidget* owner);

    void Form_Load();
    void cboRecipeUnitType_Click();
    void cboMashType_Click();
    void cmdOK_Click();
    void cmdCancel_Click();

    QComboBox* cboRecipeUnitType = nullptr;
    QComboBox* cboRecipeVolumeUnits = nullptr;
    QComboBox* cboMashType = nullptr;
    QLabel* lblMashEff = nullptr;
    QLineEdit* txtMashEfficiency = nullptr;
    QLineEdit* txtBoilTime = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<FormLife> life_;
};

} // namespace qv
