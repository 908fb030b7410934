/*
 * Lets the user choose the sources and the text that narrow the list of beer styles. The dialog
 * works on copies: Form_Load fills the boxes from styleFilterSources and styleFilterText, and
 * cmdOK_Click alone writes them back, so Cancel leaves the filter as it was.
 */
#include "recipe/dlgFilterBeerStyles.h"
#include "kit/UiNumericBox.h"
#include "kit/UiFileText.h"
#include "kit/UiLayout.h"
#include "kit/UiMenuKeys.h"

#include "services/ShowHelp.h"
#include "common/AppPaths.h"
#include "common/TextRules.h"
#include "recipe/Recipes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

dlgFilterBeerStyles::dlgFilterBeerStyles(QWidget* parent) : QDialog(parent), TypedValues(this)
{
    setWindowTitle(QStringLiteral("Filter the Beer Styles"));
    auto* v = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Show Styles"), this);
    auto* fh = new QHBoxLayout(frame);
    const char* captions[3] = {"Custom", "AOB", "BJCP"};
    // The position of a box is its index in styleFilterSources: 0 is Custom, 1 AOB and 2 BJCP.
    // Form_Load and cmdOK_Click rely on this order.
    for (int i = 0; i < 3; ++i) {
        chkStyle[static_cast<size_t>(i)] = new QCheckBox(QString::fromLatin1(captions[i]), frame);
        fh->addWidget(chkStyle[static_cast<size_t>(i)]);
    }
    v->addWidget(frame);
    v->addWidget(new QLabel(QStringLiteral("Only Show Beer Styles with the following text:"), this));
    txtFilter = new QLineEdit(this);
    holdText(txtFilter);
    // A text to look for among the style names, never saved: it takes any letter.
    holdsAnyText(txtFilter);
    v->addWidget(txtFilter);
    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdReset = new QPushButton(QStringLiteral("Reset"), this);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* b : {cmdOK, cmdCancel, cmdReset, cmdHelp}) buttons->addWidget(b);
    v->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    // Comes after the boxes are made, since it writes into them.
    Form_Load();
    // Enter presses only the real default button; F1 opens the help page.
    onlyDefaultButtonTakesEnter(this);
    addHelpKey(this, hcFilterStyles);
    plainTextLabels(this);
}

void dlgFilterBeerStyles::Form_Load()
{
    for (size_t i = 0; i < 3; ++i) chkStyle[i]->setChecked(styleFilterSources[i]);
    txtFilter->setText(styleFilterText);
}

void dlgFilterBeerStyles::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    txtFilter->setFocus();
    // Put off until the event loop runs again, so that the selection is made after the focus
    // change and is not undone by it. With txtFilter as the context, the call is dropped if the
    // box is gone by then.
    QTimer::singleShot(0, txtFilter, [this] { txtFilter->selectAll(); });
}

void dlgFilterBeerStyles::cmdOK_Click()
{
    // Both parts of the filter are stored before accept() ends the dialog, so a caller finds them
    // complete once it returns.
    for (size_t i = 0; i < 3; ++i) styleFilterSources[i] = chkStyle[i]->isChecked();
    styleFilterText = trimBlanks(txtFilter->text());
    accept();
}

void dlgFilterBeerStyles::cmdCancel_Click() { reject(); }

void dlgFilterBeerStyles::cmdReset_Click()
{
    // Back to the widest filter, all sources and no text, but only in the boxes: it takes OK to
    // store it, and Cancel still drops it.
    for (QCheckBox* c : chkStyle) c->setChecked(true);
    txtFilter->clear();
}

void dlgFilterBeerStyles::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcFilterStyles); }

} // namespace qv
