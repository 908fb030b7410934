#pragma once
// "Edit Beer Style Categories": the category table edited on a copy of the
// style database. Closing the window writes both style files from it, and
// only a save that went through makes it the database (a refused one keeps
// the window open with its changes); Escape closes it without keeping them.
#include <QDialog>
#include <array>
#include <cstdint>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace qv {

struct StyleDatabase;

class frmEditCategories : public QDialog {
    Q_OBJECT
public:
    explicit frmEditCategories(QWidget* parent = nullptr);
    ~frmEditCategories() override;

    void lstCategories_Click();
    // Stores box 1 (ID), 2 (name) or 3 (subcategory) into the shown category.
    void txtFields_LostFocus(int index);
    void cmdAdd_Click();
    void cmdDelete_Click();
    void cmdUp_Click();
    void cmdDown_Click();
    void cmdHelp_Click();

    QLabel* lblKey = nullptr;
    std::array<QLineEdit*, 4> txtFields{}; // 1..3
    std::array<QRadioButton*, 3> optSource{};
    QListWidget* lstCategories = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdDelete = nullptr;
    QPushButton* cmdHelp = nullptr;

    // The categories as edited so far (the database changes only when the
    // window closes and the files are written).
    const StyleDatabase& edited() const { return *work_; }

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void enableFields(bool enable);
    void selectEntry(int i);
    std::unique_ptr<StyleDatabase> work_;
    std::array<QLabel*, 4> lblLabels{};
    int16_t currentCategory = -1;
    bool selecting_ = false;
};

} // namespace qv
