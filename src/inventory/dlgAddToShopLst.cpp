#include "inventory/dlgAddToShopLst.h"
#include "kit/UiLayout.h"
#include "kit/UiBoxNumber.h"
#include "kit/UiNumericBox.h"
#include "kit/UiMenuKeys.h"
#include "services/ShowHelp.h"
#include "common/AppPaths.h"
#include "services/Global.h"
#include "kit/UiForm.h"
#include "kit/UiUpDown.h"
#include "kit/UiNumericBox.h"
#include "common/TextRules.h"
#include "inventory/InventoryFiles.h"
#include "inventory/InventoryModel.h"
#include "inventory/frmShoppingLst.h"
#include "platform/Platform.h"
#include "preferences/Measures.h"
#include <QPointer>

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

namespace qv {

dlgAddToShopLst::dlgAddToShopLst(QWidget* owner) : QDialog(owner), TypedValues(this)
{
    setObjectName(QStringLiteral("dlgAddToShopLst"));
    setWindowTitle(QStringLiteral("Add to Shopping List"));
    // F1 opens the dialog's help page.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [] { showHelpContext(paths::helpFilePath(), hcAddToShopLst); });
    auto* g = new QGridLayout(this);
    txtItem = new QLineEdit(QStringLiteral("Undefined"), this);
    holdText(txtItem);
    txtItem->setMaxLength(50);
    txtQty = new QLineEdit(this);
    txtUnitCost = new QLineEdit(this);
    lblUnits = new QLabel(QStringLiteral("packets"), this);
    udcQty = new UpDown(this);
    udcUnitCost = new UpDown(this);
    chkAddToItem = new QCheckBox(QStringLiteral("Add this Quantity"), this);
    chkAddToItem->setChecked(true);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    g->addWidget(new QLabel(QStringLiteral("Item:"), this), 0, 0);
    g->addWidget(txtItem, 0, 1, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Quantity to be Ordered:"), this), 1, 0);
    g->addWidget(txtQty, 1, 1);
    g->addWidget(udcQty, 1, 2);
    g->addWidget(lblUnits, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Cost/Unit:"), this), 2, 0);
    g->addWidget(txtUnitCost, 2, 1);
    g->addWidget(udcUnitCost, 2, 2);
    g->addWidget(chkAddToItem, 3, 1, 1, 3);
    g->addWidget(OKButton, 0, 4);
    g->addWidget(CancelButton, 1, 4);
    // The list keeps both whole: a box takes every digit of them, and a
    // longer text is told, never cut. The cost is shown in the desktop's
    // currency form, which may be longer than what is typed ("CHF 1’250.55").
    for (QLineEdit* box : {txtQty, txtUnitCost}) {
        box->installEventFilter(this);
        holdNumber(box, {.noSign = true, .length = typedAmountLength(kDoubleDigits)});
    }
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(udcQty, &UpDown::upClicked, this, [this] { udcQty_Click(1.0); });
    connect(udcQty, &UpDown::downClicked, this, [this] { udcQty_Click(-1.0); });
    connect(udcUnitCost, &UpDown::upClicked, this, [this] { udcUnitCost_Click(0.05); });
    connect(udcUnitCost, &UpDown::downClicked, this, [this] { udcUnitCost_Click(-0.05); });
    // Enter presses only the real default button.
    onlyDefaultButtonTakesEnter(this);
    plainTextLabels(this);
}

void dlgAddToShopLst::addToShoppingList(int16_t cat, double qty)
{
    itemCategory = cat;
    if (isInvCategory(cat)) lblUnits->setText(invUnitList(cat).value(invFallbackUnit(cat)));
    showUnitCost({0});
    showQuantity(qty <= 0 ? 1.0 : qty);
}

void dlgAddToShopLst::showQuantity(double qty) { qtyShown_.show(txtQty, qty, shownQuantity(qty)); }

void dlgAddToShopLst::showUnitCost(UnitCost unitCost)
{
    costDigits_ = unitCost.digits;
    costShown_.show(txtUnitCost, unitCost.amount, shownUnitCost(unitCost));
}

void dlgAddToShopLst::OKButton_Click()
{
    // The boxes as leaving them reads them, whether or not they were left; a
    // number shown and not changed is passed on whole.
    const QString cost = trimBlanks(txtUnitCost->text());
    const std::optional<double> shownCost = costShown_.unchanged(txtUnitCost);
    const UnitCost unitCost = shownCost ? UnitCost{*shownCost, costDigits_}
                                        : UnitCost{parseBoxNumber(cost).value_or(readCurrency(cost))};
    const QString refused = frmShoppingLst::instance()->addItem(
        itemCategory, txtItem->text(), qtyShown_.unchanged(txtQty).value_or(boxNumber(txtQty).value_or(0)),
        chkAddToItem->isChecked(), lblUnits->text(), unitCost);
    if (!refused.isEmpty()) {
        // The entry stays as it is; the brewer hears why.
        QPointer<dlgAddToShopLst> self(this);
        platform::prompt().message(notAddedText({refused}), MsgButtons::OK, MsgIcon::Exclamation,
                                   QStringLiteral("Add to Shopping List"));
        if (!self) return;
    }
    accept();
}

void dlgAddToShopLst::CancelButton_Click() { reject(); }

void dlgAddToShopLst::txtUnitCost_LostFocus()
{
    if (costShown_.unchanged(txtUnitCost)) return;
    const QString t = trimBlanks(txtUnitCost->text());
    // A text that is no number stays for the box to tell.
    if (const std::optional<double> v = parseBoxNumber(t)) txtUnitCost->setText(shownUnitCost(*v));
}

void dlgAddToShopLst::udcQty_Click(double step)
{
    const QString t = trimBlanks(txtQty->text());
    // The step is taken from the number the box stands for, and the result
    // kept whole; a text that is no number is not stepped (the box tells it).
    const std::optional<double> read = t.isEmpty() ? std::optional<double>(0) : parseBoxNumber(t);
    if (!read) return;
    showQuantity(std::max(0.0, qtyShown_.unchanged(txtQty).value_or(*read) + step));
    txtQty->setFocus();
}

void dlgAddToShopLst::udcUnitCost_Click(double step)
{
    const QString t = trimBlanks(txtUnitCost->text());
    const std::optional<double> shown = costShown_.unchanged(txtUnitCost);
    const std::optional<double> read = t.isEmpty() ? std::optional<double>(0) : parseBoxNumber(t);
    if (!shown && !read) return;
    const double v = shown.value_or(*read);
    showUnitCost({std::max(0.0, v + step), shown ? costDigits_ : kWholeCostDigits});
    txtUnitCost->setFocus();
}

bool dlgAddToShopLst::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && focusMovedWithinWindow(static_cast<QFocusEvent*>(event))) {
        if (watched == txtUnitCost) txtUnitCost_LostFocus();
        if (watched == txtQty) showBoxNumber(txtQty);
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qv
