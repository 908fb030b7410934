#pragma once
// "Filter the Beer Styles": which sources and which text the recipe window's
// style list offers (styleFilterSources, styleFilterText).
#include "kit/UiTypedValues.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace qv {

class dlgFilterBeerStyles : public QDialog, public TypedValues {
    Q_OBJECT
public:
    // The end and the title bar settle typed values: Yes keeps them as OK does.
    void keepTypedValues() override { cmdOK_Click(); }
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
