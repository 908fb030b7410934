#pragma once
// "Hops Utilization": edits the program-wide hop-utilization curve on a copy
// (HopsCurveEdit) and shows it on a chart; Accept makes the copy the program's
// curve. One instance, modeless, opened from the recipe window; closing unloads it.
#include "kit/UiForm.h"
#include "calculators/HopsCurveEdit.h"

#include <QWidget>
#include <array>
#include <memory>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace qv {

class DrawTarget;
class NumericBox;

class frmHopsUtilization : public QWidget {
    Q_OBJECT
    template <class T>
    friend T* formInstance();

public:
    // The open window, or a new one (loaded, hidden).
    static frmHopsUtilization* instance();
    // The loaded window or nullptr.
    static frmHopsUtilization* loaded();
    // Report 4 draws through the loaded window (loading it hidden if need be).
    static void registerReport();
    ~frmHopsUtilization() override;

    // Accept: the window's curve becomes the program's curve.
    void saveHopsUtilization();
    void printHopsUtilization(DrawTarget& target, double scale);

    // Cell editing.
    void MSHFlexGridEdit(int keyAscii);
    // Key handling of the floating editor; true when the key was used.
    bool EditKeyCode(int key);
    void grdUtil_KeyPress(int keyAscii);
    void grdUtil_DblClick();
    void grdUtil_GotFocus();
    void grdUtil_LeaveCell();

    void optGravity_Click(int index);
    void txtFactor_GotFocus(int index);
    void txtFactor_LostFocus(int index);
    void cmdReset_Click();
    void cmdRager_Click();
    void cmdGaretz_Click();
    void cmdTinseth_Click();
    void cmdAccept_Click();
    void cmdCancel_Click();
    void cmdPrint_Click();
    void cmdHelp_Click();

    const HopsCurveEdit& state() const { return edit_; }
    // For tests and the report: what the window shows.
    QString cellText(int row) const;
    QString factorText(int index) const;
    bool factorEnabled(int index) const;
    QString titleText() const;
    QString blueText() const;
    bool editorVisible() const;
    int currentRow() const;
    void setCurrentRow(int row);
    // Types into the floating editor.
    void setEditorText(const QString& text);
    // Types into a factor box (through its change handler).
    void setFactorText(int index, const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmHopsUtilization();
    void buildControls();
    void Form_Load();
    // The state into the controls (the window's copy of the texts).
    void showState();

    FormLife life_;
    HopsCurveEdit edit_;
    bool showing_ = false;
    int editRow_ = 18;

    QTableWidget* grdUtil = nullptr;
    NumericBox* txtEdit = nullptr;
    QLabel* lblTitle = nullptr;
    QWidget* chart_ = nullptr;
    QButtonGroup* optGroup_ = nullptr;
    std::array<QRadioButton*, 3> optGravity{};
    std::array<NumericBox*, 3> txtFactor{};
    std::array<QLabel*, 3> lblTop{};
    std::array<QLabel*, 3> lblBottom{};
    std::array<QLabel*, 3> lblGravity{};
    std::array<QLabel*, 3> lblIncrement{};
    QPushButton* cmdAccept = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdRager = nullptr;
    QPushButton* cmdGaretz = nullptr;
    QPushButton* cmdTinseth = nullptr;
};

} // namespace qv
