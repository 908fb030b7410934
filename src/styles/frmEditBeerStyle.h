#pragma once
// "Edit Beer Style": one style entered or changed. Opened modal by the
// browser's Edit (a table position) and Add New (-1).
#include "kit/UiTypedValues.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace qv {

class frmEditBeerStyle : public QDialog, public TypedValues {
    Q_OBJECT
public:
    // The end and the title bar settle typed values: Yes keeps them as OK does.
    void keepTypedValues() override { cmdAccept_Click(); }
    // position: the style's table position, -1 for a new style.
    explicit frmEditBeerStyle(int position, QWidget* parent = nullptr);
    ~frmEditBeerStyle() override;

    void cmdAccept_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void optSource_Click(int index);
    // Leaving a range box puts a number into its row's format.
    void rangeBox_LostFocus(QLineEdit* box);
    bool accepted() const { return accepted_; }

    // ---- controls (index 1 low, 2 high; element 0 unused) ----
    QComboBox* cboCategory = nullptr;
    QLineEdit* txtBeerStyle = nullptr;
    std::array<QLineEdit*, 3> txtOG{}, txtFG{}, txtIBU{}, txtSRM{}, txtABV{};
    QPlainTextEdit* txtComments = nullptr;
    std::array<QRadioButton*, 3> optSource{};
    QPushButton* cmdAccept = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void fillFrom(int position);
    int16_t styleSourceChoice = 0;
    int position_;
    bool accepted_ = false;
};

} // namespace qv
