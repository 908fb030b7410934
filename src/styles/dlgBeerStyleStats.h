#pragma once
// "Beer Style Statistics": how many categories and styles (per source) are loaded.
#include <QDialog>

class QLabel;
class QPushButton;

namespace qv {

class dlgBeerStyleStats : public QDialog {
    Q_OBJECT
public:
    explicit dlgBeerStyleStats(QWidget* parent = nullptr);
    void OKButton_Click();
    void cmdHelp_Click();

    QLabel* lblCategories = nullptr;
    QLabel* lblCustom = nullptr;
    QLabel* lblAOB = nullptr;
    QLabel* lblBJCP = nullptr;
    QLabel* lblTotal = nullptr;

private:
    void Form_Load();
    QPushButton* OKButton = nullptr;
    QPushButton* cmdHelp = nullptr;
};

} // namespace qv
