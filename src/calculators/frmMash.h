#pragma once
// "Mash Information": the current recipe's mash schedule as a list of time,
// temperature and comment, entered per step or from the start of the mash,
// and drawn as a chart of temperature over time. Modal over the recipe
// window; OK writes the steps back. The list's rules live in MashSchedule.
#include "kit/UiForm.h"
#include "calculators/MashSchedule.h"

#include <QDialog>
#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace qv {

class NumericBox;

class frmMash : public QDialog {
    Q_OBJECT
public:
    explicit frmMash(QWidget* owner = nullptr);
    ~frmMash() override;
    static int showModal(QWidget* owner);

    // Entry `index` (from 1): its time, temperature and comment.
    void getValues(int index, double& time, double& temp, QString& comment) const;
    void ManageButtons(bool enable);

    void lvMash_Click(int index); // 0-based entry clicked
    void optTime_Click(int index);
    void cmdNew_Click();
    void cmdDelete_Click();
    void cmdMoveUp_Click();
    void cmdMoveDn_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void txtTime_Change(const QString& shown);
    void txtTemp_Change(const QString& shown);
    void txtComment_Change();

    // Typing into the entry fields.
    void setFields(const QString& time, const QString& temp, const QString& comment);

    const MashSchedule& schedule() const { return mash_; }
    const MashChart& chart() const { return chart_; }
    QStringList listRows() const; // "time|temp|comment"
    bool fieldsEnabled() const;
    bool moveEnabled() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void Form_Load();
    void drawMashChart();
    void showList();
    void fillFields();
    bool Form_Unload();

    std::unique_ptr<FormLife> life_;
    MashSchedule mash_;
    MashChart chart_;
    bool updatingFields = false;
    bool closing_ = false;

    QWidget* picChart = nullptr;
    NumericBox* txtTime = nullptr;
    NumericBox* txtTemp = nullptr;
    QLineEdit* txtComment = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblTemp = nullptr;
    QLabel* lblComment = nullptr;
    QTreeWidget* lvMash = nullptr;
    QPushButton* cmdNew = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdMoveUp = nullptr;
    QPushButton* cmdMoveDn = nullptr;
    std::array<QRadioButton*, 2> optTime{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
};

} // namespace qv
