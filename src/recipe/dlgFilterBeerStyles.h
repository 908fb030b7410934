#pragma once
// "Filter the Beer Styles": which sources and which text the recipe window's
// style list offers (styleFilterSources, styleFilterText).
#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qv {

class dlgFilterBeerStyles : public QDialog {
    Q_OBJECT
public:
    explicit dlgFilterBeerStyles(QWidget* parent = nullptr);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdReset_Click();
    void cmdHelp_Click();

    std::array<QCheckBox*, 3> chkStyle{};
    QLineEdit* txtFilter = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdHelp = nullptr;
};

} // namespace qv
