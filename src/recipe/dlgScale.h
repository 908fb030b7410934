#pragma once
// "Scale Recipe Quantities": rescales every ingredient quantity of the recipe
// in the recipe window to a new fermentation volume, optionally moving the
// recipe to another measure system. Modal over the recipe window; nothing is
// saved here, the recipe is only marked changed.
#include "kit/UiBoxNumber.h"
#include "kit/UiTypedValues.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv {

class dlgScale : public QDialog, public TypedValues {
    Q_OBJECT
public:
    // The end and the title bar settle typed values: Yes keeps them as OK does.
    void keepTypedValues() override { OKButton_Click(); }
    explicit dlgScale(QWidget* owner = nullptr);
    ~dlgScale() override;

    // Opens the dialog modally over `owner`.
    static int showModal(QWidget* owner);

    void Form_Load();
    void optUnits_Click(int index);
    void cboVolume_Click();
    void OKButton_Click();
    void CancelButton_Click();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtVolume = nullptr;
    QComboBox* cboVolume = nullptr;
    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 3> optUnits{};
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

private:
    void selectUnitSystem(int index);
    // The volume the box holds: the recipe's or a converted one, whole, while
    // the box shows it as given; else what the user typed.
    double volume() const;

    bool updating = false;
    int16_t unitSystem = 0;
    int16_t currentVolumeUnits = 1;
    bool largeBatch = false;
    ShownNumber volume_;
};

} // namespace qv
