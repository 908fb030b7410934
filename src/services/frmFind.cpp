/*
 * Runs one modeless Find window that serves three kinds of list, each with its own mode, owner and
 * frame of options. showFor registers the owner and switches the frame before the window appears.
 * Each press of Find Next gathers the controls into a FindOptions and passes it, with the mode and
 * that mode's owner, to search, which keeps the position between presses. The flag
 * search.newSearch asks for a fresh start; it is set on construction, when the text changes and
 * when the window closes.
 */
#include "services/frmFind.h"
#include "kit/UiNumericBox.h"
#include "kit/UiFileText.h"
#include "kit/UiLayout.h"
#include "kit/UiMenuKeys.h"
#include "kit/UiForm.h"
#include "kit/UiShowWindow.h"
#include "services/ShowHelp.h"
#include "kit/UiAlwaysOnTop.h"
#include "common/AppPaths.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QVBoxLayout>

using namespace qv;

namespace {

// Builds one frame with two choices and hands the buttons back through options, with the first one
// ticked. The index is added to the object names, as in fraOptions0, optInvSearch0 and
// optInvSearch1.
QGroupBox* optionFrame(QWidget* parent, int index, std::array<QRadioButton*, 2>& options, const QString& first,
                       const QString& second, const QString& name)
{
    auto* frame = new QGroupBox(QStringLiteral("Search"), parent);
    frame->setObjectName(QStringLiteral("fraOptions%1").arg(index));
    // Sizes are given in twips, 1440 to the inch. At 96 dots per inch a pixel is 15 twips, so this
    // is 145 by 73 pixels.
    frame->setMinimumSize(twipsToPixels(2175), twipsToPixels(1095));
    auto* column = new QVBoxLayout(frame);
    for (int i = 0; i < 2; ++i) {
        // Radio buttons with the same parent exclude each other, so giving each pair its own frame
        // keeps the three choices independent.
        options[size_t(i)] = new QRadioButton(i == 0 ? first : second, frame);
        options[size_t(i)]->setObjectName(QStringLiteral("%1%2").arg(name).arg(i));
        column->addWidget(options[size_t(i)]);
    }
    column->addStretch(1);
    options[0]->setChecked(true);
    return frame;
}

} // namespace

frmFind* frmFind::instance() { return formInstance<frmFind>(); }

void frmFind::showFor(int16_t mode, FindOwner* owner)
{
    // The owner is registered first, so that it is in place for the mode by the time the user can
    // press Find Next.
    setFindOwner(mode, owner);
    frmFind* f = instance();
    f->setMode(mode);
    showActivated(f);
}

frmFind::frmFind()
    : QDialog(nullptr), life_(this, QStringLiteral("frmFind"), QString(), PlacementKeys::None, true)
{
    // A small tool window: no minimize or maximize box, no task bar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Find"));

    Label1 = new QLabel(QStringLiteral("Find What:"), this);
    txtFind = new QLineEdit(this);
    holdText(txtFind);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    // A text to look for, never saved: it takes any letter.
    holdsAnyText(txtFind);
    txtFind->setMaxLength(kMaxFindTextLength);
    txtFind->setMinimumWidth(twipsToPixels(3255));
    Label1->setBuddy(txtFind);

    chkWholeWords = new QCheckBox(QStringLiteral("Find Whole Word Only"), this);
    chkWholeWords->setObjectName(QStringLiteral("chkWholeWords"));
    chkMatchCase = new QCheckBox(QStringLiteral("Match Case"), this);
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));

    fraOptions[0] = optionFrame(this, 0, optInvSearch, QStringLiteral("All Categories"),
                                QStringLiteral("Current Category"), QStringLiteral("optInvSearch"));
    // The doubled ampersand shows as a single one; a lone one would mark a shortcut letter.
    fraOptions[1] = optionFrame(this, 1, optRecLstSearch, QStringLiteral("Titles Only"),
                                QStringLiteral("Titles && Recipes"), QStringLiteral("optRecLstSearch"));
    fraOptions[2] = optionFrame(this, 2, optStyleSearch, QStringLiteral("Style Names Only"),
                                QStringLiteral("Names && Comments"), QStringLiteral("optStyleSearch"));

    cmdFindNext = new QPushButton(QStringLiteral("Find &Next"), this);
    cmdFindNext->setObjectName(QStringLiteral("cmdFindNext"));
    cmdFindNext->setDefault(true);
    // The text starts empty; txtFind_Change enables the button as soon as there is something to
    // find.
    cmdFindNext->setEnabled(false);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Push buttons in a dialog are auto-default, so without this Cancel would take over Enter
    // while it has the focus.
    cmdCancel->setAutoDefault(false);
    cmdHelp = new QPushButton(QStringLiteral("&Help"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setAutoDefault(false);
    for (QPushButton* b : {cmdFindNext, cmdCancel, cmdHelp}) b->setMinimumSize(twipsToPixels(1095), twipsToPixels(375));

    connect(txtFind, &QLineEdit::textChanged, this, &frmFind::txtFind_Change);
    connect(cmdFindNext, &QPushButton::clicked, this, &frmFind::cmdFindNext_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmFind::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmFind::cmdHelp_Click);
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, &frmFind::cmdHelp_Click);

    // The three option frames share one place; only the current mode's is in view.
    auto* frames = new QGridLayout;
    frames->setContentsMargins(0, 0, 0, 0);
    for (QGroupBox* f : fraOptions) frames->addWidget(f, 0, 0);
    auto* checks = new QVBoxLayout;
    checks->addSpacing(twipsToPixels(120));
    checks->addWidget(chkWholeWords);
    checks->addWidget(chkMatchCase);
    checks->addStretch(1);

    auto* left = new QGridLayout;
    left->addWidget(Label1, 0, 0);
    left->addWidget(txtFind, 0, 1, 1, 2);
    left->addLayout(frames, 1, 0, 1, 2);
    left->addLayout(checks, 1, 2);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdFindNext);
    buttons->addWidget(cmdCancel);
    buttons->addSpacing(twipsToPixels(225));
    buttons->addWidget(cmdHelp);
    buttons->addStretch(1);

    auto* layout = new QHBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize); // a fixed dialog border
    layout->addLayout(left, 1);
    layout->addSpacing(twipsToPixels(120));
    layout->addLayout(buttons);

    // Each call puts its second widget right after its first, so the calls must run from the start
    // of the chain to its end. Buttons in hidden frames stay in the chain and are passed over when
    // the user tabs.
    setTabOrder(txtFind, chkWholeWords);
    setTabOrder(chkWholeWords, chkMatchCase);
    setTabOrder(chkMatchCase, optInvSearch[0]);
    setTabOrder(optInvSearch[0], optInvSearch[1]);
    setTabOrder(optInvSearch[1], optRecLstSearch[0]);
    setTabOrder(optRecLstSearch[0], optRecLstSearch[1]);
    setTabOrder(optRecLstSearch[1], optStyleSearch[0]);
    setTabOrder(optStyleSearch[0], optStyleSearch[1]);
    setTabOrder(optStyleSearch[1], cmdFindNext);
    setTabOrder(cmdFindNext, cmdCancel);
    setTabOrder(cmdCancel, cmdHelp);

    // Form_Load: above all windows, and the first press starts a search.
    setAlwaysOnTop(this, true);
    search.newSearch = true;
    // Hides the frames of the other modes, which would otherwise lie on top of each other in the
    // same grid cell.
    setMode(mode_);
    // Enter presses only the real default button.
    onlyDefaultButtonTakesEnter(this);
    plainTextLabels(this);
}

frmFind::~frmFind() = default;

void frmFind::setMode(int16_t mode)
{
    // The mode is stored even when it is outside 0 to 2; in that case the frame in view does not
    // change.
    mode_ = mode;
    if (mode < 0 || mode >= int16_t(fraOptions.size())) return;
    for (size_t i = 0; i < fraOptions.size(); ++i) fraOptions[i]->setVisible(int(i) == mode);
}

QString frmFind::prepareTarget(const QString& text) const
{
    // With both boxes at work, "Ale" becomes " ale " when Match Case is off and whole words are
    // on.
    return prepareFindText(text, chkMatchCase->isChecked(), chkWholeWords->isChecked());
}

// All three option pairs are read whatever the mode, as findNext gets the mode separately. Button
// 1 is the second choice of each pair: it narrows the inventory search to one category but widens
// the other two searches.
FindOptions frmFind::options() const
{
    FindOptions o;
    o.text = txtFind->text();
    o.wholeWords = chkWholeWords->isChecked();
    o.matchCase = chkMatchCase->isChecked();
    o.currentCategoryOnly = optInvSearch[1]->isChecked();
    o.titlesAndRecipes = optRecLstSearch[1]->isChecked();
    o.namesAndComments = optStyleSearch[1]->isChecked();
    return o;
}

// Runs on each activation, so the user can type a new text at once whenever the window comes back
// to the front.
void frmFind::Form_Activate() { txtFind->setFocus(); }

void frmFind::txtFind_Change()
{
    cmdFindNext->setEnabled(!txtFind->text().isEmpty());
    // A changed text must not continue from the old one's position. The check boxes and option
    // buttons are not connected here, so changing them leaves the flag alone and takes effect
    // through options() at the next press.
    search.newSearch = true;
}

void frmFind::cmdFindNext_Click()
{
    // The button is disabled while the text is empty, but this method is public and can be called
    // without it.
    if (txtFind->text().isEmpty()) return;
    // The owner is looked up at each press instead of being kept in the window, so a newly
    // registered one is used from the next press on.
    const FindOutcome outcome = search.findNext(mode_, findOwner(mode_), options());
    if (search.notice) showNotice(*search.notice);
    // The inventory's Click handler may have taken the focus: give it back.
    if (outcome == FindOutcome::Found && mode_ == findInventory) {
        // Activating the window also leads through event to Form_Activate, which puts the cursor
        // back in the text.
        raise();
        activateWindow();
    }
}

void frmFind::cmdCancel_Click() { close(); }

void frmFind::cmdHelp_Click() { showHelpContext(paths::helpFilePath(), hcFind); }

// Escape goes through close like Cancel, so closeEvent runs for both and resets the search.
void frmFind::reject() { cmdCancel_Click(); }

bool frmFind::event(QEvent* e)
{
    // The event still goes on to QDialog, which needs it for its own handling.
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QDialog::event(e);
}

void frmFind::closeEvent(QCloseEvent* e)
{
    // The next time the window is used, its first press starts a new search even if the text is
    // the same. QDialog::closeEvent is not called here: it would call reject, which leads back to
    // close.
    search.newSearch = true;
    life_.finishClose(e);
}
