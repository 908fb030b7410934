#pragma once
// "Water Management": plans the water of one brew of the current recipe and
// shows the plan as the "Water Volume Report" beside its inputs. Modal over
// the recipe window, which fills it; OK writes the rates and volumes back.
// The arithmetic and state live in WaterVolumePlan.
#include "kit/UiForm.h"
#include "calculators/WaterVolumes.h"

#include "kit/UiTypedValues.h"

#include <QDialog>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;

namespace qv {

class NumericBox;

class frmWaterMgmt : public QDialog, public TypedValues {
    Q_OBJECT
public:
    // The end and the title bar settle typed values: Yes keeps them as OK does.
    void keepTypedValues() override { cmdOK_Click(); }
    frmWaterMgmt(QWidget* owner, const WaterMgmtInputs& in);
    ~frmWaterMgmt() override;
    static int showModal(QWidget* owner, const WaterMgmtInputs& in);

    // Public members of the window (what the plan computed).
    double hopMass() const { return plan_.hopMass; }
    QString initialBoilText() const { return plan_.initialBoilText; }
    QString finalVolumeText() const { return plan_.finalVolumeText; }
    double mashWaterVolume() const { return plan_.mashWaterVolume; }
    double spargeWaterVolume() const { return plan_.spargeWaterVolume; }

    void chkFullBoil_Click();
    void chkHoldInitialVolume_Click();
    void chkHoldFinalVolume_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdConstants_Click();
    void cmdHelp_Click();
    void Form_Resize();
    // Typing into a box and leaving it.
    void setBoxText(WaterBox box, const QString& text);
    void boxLostFocus(WaterBox box);

    const WaterVolumePlan& plan() const { return plan_; }
    QString boxText(WaterBox box) const;
    bool isChecked(int which) const; // 0 hold initial, 1 hold final, 2 full boil
    void setChecked(int which, bool on);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildControls();
    void showState();
    NumericBox* box(WaterBox b) const;

    std::unique_ptr<FormLife> life_;
    WaterVolumePlan plan_;
    bool showing_ = false;

    std::array<NumericBox*, 6> boxes_{};
    QLabel* lblGrainMass = nullptr;
    QLabel* lblGrainUnits = nullptr;
    QLabel* lblTempUnits = nullptr;
    QLabel* lblTargetInitialVolume = nullptr;
    QLabel* lblTargetFinalVolume = nullptr;
    std::array<QLabel*, 2> lblVolMass{};
    std::array<QLabel*, 4> lblVolumeUnits{};
    QCheckBox* chkHoldInitialVolume = nullptr;
    QCheckBox* chkHoldFinalVolume = nullptr;
    QCheckBox* chkFullBoil = nullptr;
    QWidget* picChart = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdConstants = nullptr;
};

} // namespace qv
