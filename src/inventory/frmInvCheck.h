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

class frmInvCheck : public QDialog {
    Q_OBJECT
    friend class FormInstance<frmInvCheck>;

public:
    // The window of the check being filled; loaded hidden on first use.
    static frmInvCheck* instance();
    ~frmInvCheck() override;

    void addItem(int16_t cat, const QString& name, double qty, int16_t unitIndex, double unitCost);
    // Shows the check modal over the owner; it unloads when closed.
    void showModal(QWidget* owner);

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
    frmInvCheck();
    void enableUpdates();
    InvCheckList rows_;
    FormLife life_;
};

} // namespace qv
