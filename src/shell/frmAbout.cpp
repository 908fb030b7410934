/*
 * Builds the About box in code and shows the system information on request. The constructor
 * creates the labels and buttons, lets Form_Load() fill in the texts, and only then measures and
 * fixes the size, so a text set later would not enlarge the box. The widgets are children of the
 * dialog and are deleted with it.
 */
#include "shell/frmAbout.h"
#include "kit/UiLayout.h"
#include "services/ShowHelp.h"
#include "kit/UiMenuKeys.h"
#include "shell/AppIdentity.h"
#include "shell/SystemInfo.h"
#include "kit/UiArtwork.h"
#include "kit/UiForm.h"
#include "common/AppInfo.h"
#include "platform/Platform.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace qv {

namespace {
// The line belongs to the parent, so the caller has nothing to delete.
QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}
} // namespace

frmAbout::frmAbout(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Quintavelo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // Three columns: the logo, the texts and the buttons. The logo and the buttons span the first
    // three rows, beside title, subtitle and version; the rows below run across the first two
    // columns only.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(14, 14, 14, 12);
    grid->setHorizontalSpacing(14);

    const int logo = twipsToPixels(1000, this);
    Image1 = new QLabel(this);
    Image1->setPixmap(art::picture(art::Picture::Artwork, QSize(logo, logo)));
    Image1->setFixedSize(logo, logo);
    grid->addWidget(Image1, 0, 0, 3, 1, Qt::AlignTop);

    lblTitle = new QLabel(this);
    QFont tf = lblTitle->font();
    // Relative to the label's own font, so the title follows the user's font size: 10 points
    // become 16.
    tf.setPointSizeF(tf.pointSizeF() * 1.6);
    tf.setBold(true);
    lblTitle->setFont(tf);
    grid->addWidget(lblTitle, 0, 1);

    lblSubTitle = new QLabel(productSubtitle(), this);
    QFont sf = lblSubTitle->font();
    sf.setItalic(true);
    lblSubTitle->setFont(sf);
    grid->addWidget(lblSubTitle, 1, 1);

    lblVersion = new QLabel(this);
    grid->addWidget(lblVersion, 2, 1);

    Line1[0] = separator(this);
    grid->addWidget(Line1[0], 3, 0, 1, 2);

    lblDescription = new QLabel(this);
    lblDescription->setWordWrap(true);
    grid->addWidget(lblDescription, 4, 0, 1, 2);

    lblCopyright = new QLabel(this);
    grid->addWidget(lblCopyright, 5, 0, 1, 2);

    Line1[1] = separator(this);
    grid->addWidget(Line1[1], 6, 0, 1, 2);

    lblDisclaimer = new QLabel(this);
    lblDisclaimer->setWordWrap(true);
    QFont df = lblDisclaimer->font();
    df.setPointSizeF(df.pointSizeF() * 0.9);
    lblDisclaimer->setFont(df);
    grid->addWidget(lblDisclaimer, 7, 0, 1, 2);

    auto* buttons = new QVBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    // The stretch takes up the spare height, which keeps both buttons at the top.
    buttons->addStretch();
    grid->addLayout(buttons, 0, 2, 3, 1);
    // The text column alone takes the spare width.
    grid->setColumnStretch(1, 1);

    connect(cmdOK, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);

    // Has to come before the size is worked out below, because sizeHint() depends on the texts.
    Form_Load();

    // The designed client area, or more when the texts need it.
    const QSize designed(twipsToPixels(5865, this), twipsToPixels(3585, this));
    // Set before sizeHint() is asked, because the height of a wrapped text depends on its width. A
    // twip is 1/1440 inch, so at 96 dots per inch the design is 391 by 239 pixels and this width
    // 351.
    lblDescription->setMinimumWidth(designed.width() - 40);
    // expandedTo() takes the larger value for width and height separately, so a long text can add
    // height while the designed width stays.
    setFixedSize(sizeHint().expandedTo(designed));
    // Enter presses only the real default button; F1 opens the help page.
    onlyDefaultButtonTakesEnter(this);
    addHelpKey(this, 0);
    plainTextLabels(this);
}

frmAbout::~frmAbout() = default;

// Puts in the texts that come from the program's identity functions; the subtitle label got its
// text when it was created.
void frmAbout::Form_Load()
{
    lblVersion->setText(QStringLiteral("Version ") + versionText());
    lblTitle->setText(programTitle());
    lblCopyright->setText(copyrightNotice());
    lblDisclaimer->setText(commentText());
    lblDescription->setText(programTitle() + QStringLiteral(" - ") + productSubtitle() +
                            QStringLiteral(".  It provides a convenient single reference point for brewing knowledge "
                                           "and for creating and managing your brewing recipes."));
}

void frmAbout::cmdOK_Click() { accept(); }

// Only passes the click on, so that other code can call StartSysInfo() without the button.
void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

void frmAbout::StartSysInfo()
{
    // The system has no information tool of its own to start: the box says
    // what a report of a problem needs.
    platform::prompt().message(systemInformation(), MsgButtons::OK, MsgIcon::Information,
                               QStringLiteral("System Information"));
}

} // namespace qv
