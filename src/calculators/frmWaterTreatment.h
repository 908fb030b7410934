#pragma once
// "Water Treatment Calculator": six brewing salts in teaspoons or grams, what
// they add to the local water's ions, and verdicts against a target profile.
// Modal over the recipe window; Accept writes the salts into the recipe's
// other-ingredient rows. The arithmetic and state live in WaterTreatment.
#include "kit/UiForm.h"
#include "calculators/WaterTreatment.h"

#include <QColor>
#include <QDialog>
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace qv {

class UpDown;

class frmWaterTreatment : public QDialog {
    Q_OBJECT
public:
    explicit frmWaterTreatment(QWidget* owner = nullptr);
    ~frmWaterTreatment() override;
    // Opens the window modally over `owner`.
    static int showModal(QWidget* owner);

    void ComputeRanges();
    void ComputeIons(int16_t saltIndex, double grams);
    int16_t WaterChemical(const QString& name) const { return qv::WaterChemical(name); }
    void SetRange(int total, int target, int ion);

    // Handlers.
    void cboFamous_Click();
    void txtTsp_LostFocus(int salt);
    void txtGrams_LostFocus(int salt);
    void udcDelta_UpClick(int salt);
    void udcDelta_DownClick(int salt);
    void optIncrement_Click(int index);
    void grdTotals_Click(int row, int col);
    void grdTotals_LeaveCell();
    void cmdAccept_Click();
    void cmdCancel_Click();
    void cmdReset_Click();
    void cmdDefaults_Click();
    void cmdHelp_Click();

    // Typing into the boxes, as the user does.
    void setTspText(int salt, const QString& text);
    void setGramsText(int salt, const QString& text);
    void setEditText(const QString& text);
    void selectFamous(int index);

    const WaterTreatment& state() const { return calc_; }
    QString chemicalCell(int row, int col) const;
    QString totalsCell(int row, int col) const;
    QColor totalsTextColor(int row, int col) const;
    QString tspText(int salt) const;
    QString gramsText(int salt) const;
    bool editorVisible() const;
    QString volumeText() const;
    QString volumeUnitsText() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    // The calculation's state into the controls.
    void showState();
    // The closing question; false keeps the window open.
    bool Form_Unload();

    std::unique_ptr<FormLife> life_;
    WaterTreatment calc_;
    bool showing_ = false;
    bool closing_ = false;

    QLineEdit* txtVolume = nullptr;
    QLabel* lblVolumeUnits = nullptr;
    std::array<QLineEdit*, kSalts + 1> txtTsp{};
    std::array<QLineEdit*, kSalts + 1> txtGrams{};
    std::array<UpDown*, kSalts + 1> udcDelta{};
    std::array<QRadioButton*, 2> optIncrement{};
    QTableWidget* grdChemical = nullptr;
    QTableWidget* grdTotals = nullptr;
    QLineEdit* txtEdit = nullptr;
    QComboBox* cboFamous = nullptr;
    QPushButton* cmdAccept = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdDefaults = nullptr;
    QPushButton* cmdHelp = nullptr;
};

} // namespace qv
