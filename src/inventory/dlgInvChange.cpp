/*
 * Asks for a quantity and a direction and returns them as one signed number. ask runs the dialog
 * modally and reads delta_ once it has closed; delta_ starts at 0 and is set by OKButton_Click, so
 * Cancel reports no change. Leaving the box and pressing its arrows both go through udQty_Change,
 * which rewrites the text in one number form.
 */
#include "kit/UiBoxNumber.h"
#include "inventory/dlgInvChange.h"
#include "kit/UiLayout.h"
#include "kit/UiNumericBox.h"
#include "kit/UiMenuKeys.h"

#include "services/Global.h"
#include "services/ShowHelp.h"
#include "kit/UiForm.h"
#include "kit/UiUpDown.h"
#include "kit/UiNumericBox.h"
#include "common/AppPaths.h"
#include "common/TextRules.h"
#include "inventory/InventoryModel.h"
#include "inventory/InventoryPanel.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace qv {

dlgInvChange::dlgInvChange(QWidget* owner) : QDialog(owner), TypedValues(this)
{
    setObjectName(QStringLiteral("dlgInvChange"));
    setWindowTitle(QStringLiteral("Inventory Change"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* g = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Change the current inventory quantity by adding or subtracting this quantity:"), this);
    Label1->setWordWrap(true);
    g->addWidget(Label1, 0, 0, 1, 3);
    // The order gives the index its meaning: optDelta_Click and OKButton_Click test for these
    // positions, so a caption cannot move without them.
    const char* captions[] = {"Increment Qty", "Decrement Qty", "Set to Zero"};
    txtQty = new QLineEdit(shownNumber(1, u"0.0"), this);
    txtQty->setFixedWidth(twipsToPixels(840, this));
    txtQty->installEventFilter(this);
    // The amount goes into a record that keeps it whole: the box takes every
    // digit of it, and a longer text is told, never cut.
    holdNumber(txtQty, {.noSign = true, .length = typedAmountLength(kDoubleDigits)});
    udQty = new UpDown(this);
    for (int i = 0; i < 3; ++i) {
        optDelta[i] = new QRadioButton(QLatin1String(captions[i]), this);
        g->addWidget(optDelta[i], i + 1, 0);
        connect(optDelta[i], &QRadioButton::clicked, this, [this, i] { optDelta_Click(i); });
    }
    g->addWidget(txtQty, 2, 1);
    g->addWidget(udQty, 2, 2);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    OKButton->setDefault(true);
    g->addWidget(OKButton, 0, 3);
    g->addWidget(CancelButton, 1, 3, 2, 1, Qt::AlignTop);
    g->addWidget(cmdHelp, 3, 3);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    connect(udQty, &UpDown::upClicked, this, [this] { udQty_Change(1); });
    connect(udQty, &UpDown::downClicked, this, [this] { udQty_Change(-1); });
    setTabOrder(txtQty, optDelta[0]);
    setTabOrder(optDelta[0], optDelta[1]);
    setTabOrder(optDelta[1], optDelta[2]);
    setTabOrder(optDelta[2], OKButton);
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, cmdHelp);

    // Form_Load
    savedQty_ = shownNumber(1, u"0.0");
    delta_ = 0;
    // setChecked emits no clicked signal, so optDelta_Click does not run here and the starting 1
    // stays in the box.
    optDelta[0]->setChecked(true);
    // Enter presses only the real default button; F1 opens the help page.
    onlyDefaultButtonTakesEnter(this);
    addHelpKey(this, hcInvChange);
    plainTextLabels(this);
}

double dlgInvChange::ask(QWidget* owner)
{
    dlgInvChange dlg(owner);
    dlg.exec();
    return dlg.delta();
}

void dlgInvChange::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    txtQty->setFocus();
    txtQty->setSelection(0, 100);
}

// Set to Zero puts the box's text aside and shows zero. Either other option brings the text back,
// but only while the box still shows that zero: 7.5 returns after a change of mind, whereas a
// number typed in the meantime stays.
void dlgInvChange::optDelta_Click(int index)
{
    if (index == 2) {
        savedQty_ = txtQty->text();
        txtQty->setText(shownNumber(0, u"0.0"));
    } else if (txtQty->text() == shownNumber(0, u"0.0")) {
        txtQty->setText(savedQty_);
    }
}

void dlgInvChange::txtQty_Validate()
{
    showBoxNumber(txtQty);
    udQty_Change(0);
}

void dlgInvChange::udQty_Change(int step)
{
    if (updatingQty_) return;
    updatingQty_ = true;
    const QString t = trimBlanks(txtQty->text());
    // The up-down steps from the box's value, within 0 to 100; a text that is
    // no number is not stepped (the box tells it).
    const std::optional<double> read = t.isEmpty() ? std::optional<double>(0) : parseBoxNumber(t);
    // On leaving (step 0) an empty box stays empty; an arrow counts it as 0, so up gives 1.
    if (read && (!t.isEmpty() || step != 0)) {
        // The limit of 100 holds for the arrows only: 99.5 stepped up gives 100 and 0.5 stepped
        // down gives 0, but a typed 250 stays 250 on leaving, until an arrow brings it to 100.
        const double v = std::clamp(*read + step, 0.0, step != 0 ? 100.0 : 1e300);
        txtQty->setText(shownNumber(v, u"0.0"));
    }
    updatingQty_ = false;
}

void dlgInvChange::OKButton_Click()
{
    // Set to Zero passes a marker and ignores the box. Otherwise 2.5 becomes 2.5 or -2.5, and a
    // text that yields no number counts as 0. delta_ must be set before accept, since ask reads it
    // when exec returns.
    if (optDelta[2]->isChecked())
        delta_ = kInvQtySetToZero;
    else if (optDelta[1]->isChecked())
        delta_ = -boxNumber(txtQty).value_or(0);
    else
        delta_ = boxNumber(txtQty).value_or(0);
    accept();
}

void dlgInvChange::CancelButton_Click() { reject(); }

void dlgInvChange::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcInvChange); }

bool dlgInvChange::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtQty) {
        if (event->type() == QEvent::FocusIn) {
            // The selection waits for the event loop, because a mouse click that gives the focus
            // places the cursor afterwards and would drop it.
            QTimer::singleShot(0, txtQty, [this] { txtQty->setSelection(0, 100); });
        } else if (event->type() == QEvent::FocusOut && focusMovedWithinWindow(static_cast<QFocusEvent*>(event))) {
            txtQty_Validate();
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace qv
