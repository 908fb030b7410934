#pragma once
// "Add to Shopping List": puts one entry on the shopping list, or changes
// one ("Edit Shopping List Entry").
#include "kit/UiBoxNumber.h"
#include "kit/UiTypedValues.h"

#include <QDialog>
#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class UpDown;

class dlgAddToShopLst : public QDialog, public TypedValues {
    Q_OBJECT
public:
    // The end and the title bar settle typed values: Yes keeps them as OK does.
    void keepTypedValues() override { OKButton_Click(); }
    explicit dlgAddToShopLst(QWidget* owner = nullptr);

    int16_t itemCategory = 0;
    // Prepares a new entry of the category: its preferred unit, no cost, the quantity.
    void addToShoppingList(int16_t cat, double qty);
    // The boxes show an entry's numbers: OK passes them on whole, the cost
    // with the digits it is shown at, while the boxes show them unchanged.
    void showQuantity(double qty);
    void showUnitCost(UnitCost unitCost);

    void OKButton_Click();
    void CancelButton_Click();
    void txtUnitCost_LostFocus();
    void udcQty_Click(double step);
    void udcUnitCost_Click(double step);

    QLineEdit* txtItem = nullptr;
    QLineEdit* txtQty = nullptr;
    QLineEdit* txtUnitCost = nullptr;
    QLabel* lblUnits = nullptr;
    QCheckBox* chkAddToItem = nullptr;
    UpDown* udcQty = nullptr;
    UpDown* udcUnitCost = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ShownNumber qtyShown_, costShown_;
    int costDigits_ = kWholeCostDigits; // of the cost the box shows

};

} // namespace qv
