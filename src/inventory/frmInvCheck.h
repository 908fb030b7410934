#pragma once
// "Check Inventory": the current recipe's ingredients against the stock, and
// the commands that reduce the stock by the recipe and put the shortfalls on
// the shopping list (each once per program run).
#include "kit/UiForm.h"
#include "inventory/InvCheck.h"

#include <QDialog>
#include <array>
#include <cstdint>

class QAction;
class QLabel;
class QTableView;

namespace qv {

// The code that opens a check owns it: it fills it, shows it modal over the
// owner and ends it once it has closed (however it closes: its Close,
// Escape, the program's end). Each check starts empty.
class frmInvCheck : public QDialog {
    Q_OBJECT

public:
    explicit frmInvCheck(QWidget* owner = nullptr);
    ~frmInvCheck() override;

    void addItem(int16_t cat, const QString& name, double qty, int16_t unitIndex, UnitCost unitCost);
    // Shows the check modal over its owner until it closes.
    void showModal();

    void mnuFileUpdate_Click(int index);
    const InvCheckList& rows() const { return rows_; }

    QTableView* lvCheck = nullptr;
    // What the last update did.
    QLabel* lblStatus = nullptr;
    std::array<QAction*, 3> mnuFileUpdate{};
    QAction* mnuFileClose = nullptr;
    QAction* mnuHelpContents = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void enableUpdates();
    // What was done, then the rows that cannot be compared.
    void showStatus(QStringList done);
    InvCheckList rows_;
    FormLife life_;
};

} // namespace qv
