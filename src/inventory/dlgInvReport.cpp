/*
 * Lets the user choose what the inventory report prints. The constructor ticks the boxes from the
 * shared invPrint values, and OKButton_Click writes all of them back and saves them. Until then
 * nothing outside the dialog changes, so Cancel needs no undoing.
 */
#include "inventory/dlgInvReport.h"
#include "kit/UiMenuKeys.h"
#include "services/ShowHelp.h"
#include "common/AppPaths.h"
#include "inventory/Inventory.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace qv {

dlgInvReport::dlgInvReport(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgInvReport"));
    setWindowTitle(QStringLiteral("Inventory Report Options"));
    // F1 opens the dialog's help page.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [] { showHelpContext(paths::helpFilePath(), hcInvReport); });
    auto* g = new QGridLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Include in Report"), this);
    auto* fg = new QGridLayout(frame);
    // The boxes fill columns of three, so index 4 lands in row 1 of column 1, and rows 3 and 4
    // stay free for the two options below. chkCategory holds five, so kInvCategoryCount must not
    // exceed that.
    for (int i = 0; i < kInvCategoryCount; ++i) {
        chkCategory[i] = new QCheckBox(invCategoryNameList()[i], frame);
        fg->addWidget(chkCategory[i], i % 3, i / 3);
    }
    chkComments = new QCheckBox(QStringLiteral("Print Comments"), frame);
    chkNonZero = new QCheckBox(QStringLiteral("Only Items with Qty Greater Than Zero"), frame);
    fg->addWidget(chkComments, 3, 0, 1, 2);
    fg->addWidget(chkNonZero, 4, 0, 1, 2);
    chkOnNewPage = new QCheckBox(QStringLiteral("Each Category on a Separate Page"), this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    g->addWidget(frame, 0, 0, 3, 1);
    g->addWidget(chkOnNewPage, 3, 0);
    g->addWidget(OKButton, 0, 1);
    g->addWidget(CancelButton, 1, 1);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });

    // Form_Load
    for (int i = 0; i < kInvCategoryCount; ++i) chkCategory[i]->setChecked(invPrintCategories[i] != 0);
    // A stored value other than 0 shows as ticked, and OK writes it back as 1.
    chkNonZero->setChecked(invPrintNonZeroOnly != 0);
    chkOnNewPage->setChecked(invPrintNewPage != 0);
    chkComments->setChecked(invPrintComments != 0);
    // Enter presses only the real default button.
    onlyDefaultButtonTakesEnter(this);
}

void dlgInvReport::OKButton_Click()
{
    // saveInvReportOptions takes no arguments, so the shared values must be set before it is
    // called; both come before accept, so that whoever waits on the dialog finds the new choice in
    // place.
    for (int i = 0; i < kInvCategoryCount; ++i) invPrintCategories[i] = chkCategory[i]->isChecked() ? 1 : 0;
    invPrintNonZeroOnly = chkNonZero->isChecked() ? 1 : 0;
    invPrintNewPage = chkOnNewPage->isChecked() ? 1 : 0;
    invPrintComments = chkComments->isChecked() ? 1 : 0;
    saveInvReportOptions();
    accept();
}

void dlgInvReport::CancelButton_Click() { reject(); }

} // namespace qv
