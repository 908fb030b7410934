#pragma once
// "Inventory Change": add to, subtract from or zero the current item's
// quantity. The dialog only reports the choice as a signed change.
#include "kit/UiTypedValues.h"

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qv {

class UpDown;

class dlgInvChange : public QDialog, public TypedValues {
    Q_OBJECT
public:
    // The end and the title bar settle typed values: Yes keeps them as OK does.
    void keepTypedValues() override { OKButton_Click(); }
    explicit dlgInvChange(QWidget* owner = nullptr);

    // Shows the dialog modal and returns its change.
    static double ask(QWidget* owner);
    // The change chosen: positive to add, negative to subtract,
    // kInvQtySetToZero for "Set to Zero", 0 after Cancel.
    double delta() const { return delta_; }

    void optDelta_Click(int index);
    void txtQty_Validate();
    void udQty_Change(int step);
    void OKButton_Click();
    void CancelButton_Click();
    void cmdHelp_Click();

    QLabel* Label1 = nullptr;
    std::array<QRadioButton*, 3> optDelta{};
    QLineEdit* txtQty = nullptr;
    UpDown* udQty = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* cmdHelp = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* e) override;

private:
    QString savedQty_ = QStringLiteral("1.0");
    double delta_ = 0;
    bool updatingQty_ = false;
};

} // namespace qv
