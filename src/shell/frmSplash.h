#pragma once
// The splash window, up while the program starts. A click on it (its frame,
// its first picture or any label) ends the start-up wait early.
#include <QWidget>

class QFrame;
class QLabel;

namespace qv {

class frmSplash : public QWidget {
    Q_OBJECT
public:
    frmSplash();
    ~frmSplash() override;

    QFrame* fraMainFrame = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* lblSubTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCompany = nullptr;
    QLabel* lblWarning = nullptr;
    QLabel* lblCopyright = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
};

} // namespace qv
