#pragma once
// The About box: the program's title, version, description and copyright.
#include <QDialog>
#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;

namespace qv {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner = nullptr);
    ~frmAbout() override;

    // Shows the system's information: the program's version, the Qt version,
    // the operating system, the data folder and the program folder.
    void StartSysInfo();

    QLabel* Image1 = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblSubTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* lblDisclaimer = nullptr;
    QFrame* Line1[2] = {nullptr, nullptr};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;

    void cmdOK_Click();
    void cmdSysInfo_Click();

private:
    void Form_Load();
};

} // namespace qv
