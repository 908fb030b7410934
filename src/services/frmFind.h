#pragma once
// The Find window: one small search window shared by the inventory window,
// the recipe list and the beer-style window. It floats above all windows and
// keeps its text, options and search position while hidden.
#include "services/FindSearch.h"
#include "kit/UiForm.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class frmFind : public QDialog {
    Q_OBJECT
public:
    frmFind();
    ~frmFind() override;
    static frmFind* instance();

    // What a list window's Find command does: registers it as the owner of
    // its mode, sets Mode and shows the window modeless, without owner.
    static void showFor(int16_t mode, qv::FindOwner* owner);

    // The mode (0 inventory, 1 recipes, 2 styles). Setting it brings that
    // mode's option frame into view; it does not start a new search.
    int16_t Mode() const { return mode_; }
    void setMode(int16_t mode);

    // The text lower-cased unless "Match Case" is ticked, then padded with a
    // blank at each end when "Find Whole Word Only" is ticked.
    QString prepareTarget(const QString& text) const;

    // The text and options as they stand in the controls.
    qv::FindOptions options() const;

    void Form_Activate();
    void txtFind_Change();
    void cmdFindNext_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();

    // ---- controls ----
    QLabel* Label1 = nullptr;
    QLineEdit* txtFind = nullptr;
    QCheckBox* chkWholeWords = nullptr;
    QCheckBox* chkMatchCase = nullptr;
    std::array<QGroupBox*, 3> fraOptions{};
    std::array<QRadioButton*, 2> optInvSearch{};
    std::array<QRadioButton*, 2> optRecLstSearch{};
    std::array<QRadioButton*, 2> optStyleSearch{};
    QPushButton* cmdFindNext = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

    // The search position kept between presses.
    qv::FindSearch search;

public slots:
    void reject() override; // Esc is Cancel

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    int16_t mode_ = 0;
    qv::FormLife life_;
};
