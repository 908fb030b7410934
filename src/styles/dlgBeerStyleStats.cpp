/*
 * Shows the number of categories and styles in BeerStyles::db as a grid of captions and
 * right-aligned figures, with OK and Help below. The constructor creates the labels through a
 * table of member pointers, then Form_Load fills them from styleStatistics. The figures are read
 * once and do not follow later changes to the database.
 */
#include "styles/dlgBeerStyleStats.h"
#include "kit/UiLayout.h"
#include "kit/UiMenuKeys.h"

#include "services/ShowHelp.h"
#include "common/AppPaths.h"
#include "styles/BeerStyles.h"
#include "styles/StyleReport.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace qv {

dlgBeerStyleStats::dlgBeerStyleStats(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Beer Style Statistics"));
    auto* grid = new QGridLayout(this);
    const char* captions[5] = {"Number of Beer Categories Loaded:", "Custom Beer Styles Loaded:",
                               "AOB Beer Styles Loaded:", "BJCP Beer Styles Loaded:",
                               "Total Number of Beer Styles Loaded:"};
    // These are the addresses of the label members, so one loop can create each label and store
    // it. The order must match captions: index 4 pairs the total's caption with lblTotal.
    QLabel** values[5] = {&lblCategories, &lblCustom, &lblAOB, &lblBJCP, &lblTotal};
    for (int i = 0; i < 5; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(captions[i]), this), i, 0);
        *values[i] = new QLabel(QStringLiteral("0"), this);
        (*values[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        (*values[i])->setMinimumWidth(50);
        grid->addWidget(*values[i], i, 1);
    }
    auto* buttons = new QHBoxLayout;
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(cmdHelp);
    // The five figures fill grid rows 0 to 4, so the buttons take row 5 across both columns.
    grid->addLayout(buttons, 5, 0, 1, 2);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    // Must come after the loop above, because Form_Load writes through the label pointers, which
    // are null until then.
    Form_Load();
    // Enter presses only the real default button; F1 opens the help page.
    onlyDefaultButtonTakesEnter(this);
    addHelpKey(this, hcBeerStyleStats);
    plainTextLabels(this);
}

void dlgBeerStyleStats::Form_Load()
{
    const StyleStatistics s = styleStatistics(BeerStyles::db);
    lblCategories->setText(QString::number(s.categories));
    lblTotal->setText(QString::number(s.total));
    lblCustom->setText(QString::number(s.custom));
    lblAOB->setText(QString::number(s.aob));
    lblBJCP->setText(QString::number(s.bjcp));
}

void dlgBeerStyleStats::OKButton_Click() { accept(); }
void dlgBeerStyleStats::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcBeerStyleStats); }

} // namespace qv
