/*
 * Asks for the source of imported styles and leaves the answer in the browser's importStyleSource.
 * The radio buttons only change selectedSource; OK copies it to the browser and sets sourceChosen.
 * Accepting and rejecting both end in done(), which writes -1 unless sourceChosen is set, so the
 * answer is settled by the time exec() returns.
 */
#include "styles/dlgStyleSource.h"
#include "kit/UiLayout.h"
#include "kit/UiMenuKeys.h"
#include "services/ShowHelp.h"
#include "common/AppPaths.h"
#include "styles/frmBeerStyles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QRadioButton>
#include <QVBoxLayout>

namespace qv {

dlgStyleSource::dlgStyleSource(frmBeerStyles* browser) : QDialog(browser), browser_(browser)
{
    setWindowTitle(QStringLiteral("Select the Style Source"));
    // F1 opens the dialog's help page.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            [] { showHelpContext(paths::helpFilePath(), hcStyleSource); });
    auto* v = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Since you are importing an old Quintavelo Beer Style Format, please specify "
                                            "the Source of the Beer Style information from the choices below:"),
                             this);
    label->setWordWrap(true);
    v->addWidget(label);
    const char* captions[3] = {"Custom Beer Style", "Association of Brewers (AOB)",
                               "Beer Judge Certification Program (BJCP)"};
    for (int i = 0; i < 3; ++i) {
        optStyleSource[static_cast<size_t>(i)] = new QRadioButton(QString::fromLatin1(captions[i]), this);
        v->addWidget(optStyleSource[static_cast<size_t>(i)]);
        connect(optStyleSource[static_cast<size_t>(i)], &QRadioButton::clicked, this,
                [this, i] { optStyleSource_Click(i); });
    }
    // setChecked does not emit clicked, so selectedSource is set to the matching 0 separately
    // below.
    optStyleSource[0]->setChecked(true);
    auto* buttons = new QHBoxLayout;
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    v->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    selectedSource = 0;
    sourceChosen = false;
    // Enter presses only the real default button.
    onlyDefaultButtonTakesEnter(this);
    plainTextLabels(this);
}

dlgStyleSource::~dlgStyleSource() = default;

// index is the button's place in captions: 0 custom, 1 AOB, 2 BJCP.
void dlgStyleSource::optStyleSource_Click(int index) { selectedSource = static_cast<int16_t>(index); }

void dlgStyleSource::OKButton_Click()
{
    // The source and sourceChosen must both be set before accept(), which runs done(); with
    // sourceChosen still false, done() would overwrite the source with -1.
    if (browser_) browser_->importStyleSource = selectedSource;
    sourceChosen = true;
    accept();
}

void dlgStyleSource::CancelButton_Click() { reject(); }

// Cancel and Escape arrive here through reject(). Picking the third button and then Cancel leaves
// selectedSource at 2, yet the browser gets -1.
void dlgStyleSource::done(int r)
{
    // Closing by the frame counts as Cancel.
    if (!sourceChosen && browser_) browser_->importStyleSource = -1;
    QDialog::done(r);
}

} // namespace qv
