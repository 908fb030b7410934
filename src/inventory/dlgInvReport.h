#pragma once
// "Inventory Report Options": which categories the report lists, whether
// only items in stock, each category on its own page, and the comments.
#include <QDialog>
#include <array>

class QCheckBox;
class QPushButton;

namespace qv {

class dlgInvReport : public QDialog {
    Q_OBJECT
public:
    explicit dlgInvReport(QWidget* owner = nullptr);

    void OKButton_Click();
    void CancelButton_Click();

    std::array<QCheckBox*, 5> chkCategory{};
    QCheckBox* chkComments = nullptr;
    QCheckBox* chkNonZero = nullptr;
    QCheckBox* chkOnNewPage = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

} // namespace qv
