#pragma once
// "Select the Style Source": asks the source of the styles of an old-format
// import and hands it to the browser's importStyleSource (-1 unless OK).
#include <QDialog>
#include <array>
#include <cstdint>

class QPushButton;
class QRadioButton;

namespace qv {

class frmBeerStyles;

class dlgStyleSource : public QDialog {
    Q_OBJECT
public:
    explicit dlgStyleSource(frmBeerStyles* browser);
    ~dlgStyleSource() override;
    void optStyleSource_Click(int index);
    void OKButton_Click();
    void CancelButton_Click();

    std::array<QRadioButton*, 3> optStyleSource{};

protected:
    void done(int r) override;

private:
    frmBeerStyles* browser_;
    int16_t selectedSource = 0;
    bool sourceChosen = false;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
};

} // namespace qv
