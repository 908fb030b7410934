#include "shell/frmSplash.h"
#include "kit/UiLayout.h"
#include "shell/AppIdentity.h"
#include "kit/UiArtwork.h"
#include "kit/UiForm.h"
#include "common/AppInfo.h"
#include "common/AppState.h"
#include "platform/Platform.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace qv {

namespace {

// The splash's frame: a brown border round a parchment gradient, painted
// directly (a style sheet would cost the start its parsing and polishing).
class SplashFrame : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // The gradient fills the whole rectangle and the border goes over it as four strips. The side
    // strips start below the top one and stop above the bottom one: at height 280 and w = 2 they
    // run from y = 2 for 276 pixels. Every colour is opaque, which the WA_OpaquePaintEvent setting
    // of this frame depends on.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRectF r = rect();
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, QColor(0xff, 0xfa, 0xf0));
        g.setColorAt(0.7, QColor(0xf6, 0xe7, 0xc8));
        g.setColorAt(1, QColor(0xe9, 0xcf, 0x97));
        p.fillRect(r, g);
        const QColor border(0x6b, 0x4a, 0x1e);
        const int w = 2;
        p.fillRect(QRect(0, 0, width(), w), border);
        p.fillRect(QRect(0, height() - w, width(), w), border);
        p.fillRect(QRect(0, w, w, height() - 2 * w), border);
        p.fillRect(QRect(width() - w, w, w, height() - 2 * w), border);
    }
};

} // namespace

frmSplash::frmSplash() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Sizes are in twips, 1440 to the inch. At 96 dots an inch 15 twips make a pixel, so this is
    // 482 by 280 pixels.
    setFixedSize(twipsToPixels(7230, this), twipsToPixels(4200, this));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    fraMainFrame = new SplashFrame(this);
    // The frame covers the whole window and paints every pixel of it: nothing is filled beneath it first.
    fraMainFrame->setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_OpaquePaintEvent);
    fraMainFrame->setObjectName(QStringLiteral("fraMainFrame"));
    // Its contents stand inside the two-pixel border.
    fraMainFrame->setFrameShape(QFrame::Box);
    // SplashFrame paints its own border and does not call QFrame's painting, so shape and width
    // here serve the layout. Keep the width equal to w in paintEvent, or contents overlap the
    // border.
    fraMainFrame->setLineWidth(2);
    // The labels lie on the frame's own background, in the frame's ink.
    QPalette ink = fraMainFrame->palette();
    // Child labels inherit this ink through the palette; the title below sets its own.
    ink.setColor(QPalette::WindowText, QColor(0x3c, 0x32, 0x28));
    fraMainFrame->setPalette(ink);
    outer->addWidget(fraMainFrame);

    auto* grid = new QGridLayout(fraMainFrame);
    grid->setContentsMargins(18, 16, 18, 12);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(4);

    // This variable shares its name with the namespace art. That compiles because a name before ::
    // is not looked up among variables.
    const int art = twipsToPixels(2400, this);
    Image1 = new QLabel(fraMainFrame);
    Image1->setPixmap(art::picture(art::Picture::Artwork, QSize(art, art)));
    Image1->setFixedSize(art, art);
    grid->addWidget(Image1, 0, 0, 5, 1, Qt::AlignTop);

    auto* title = new QLabel(programTitle(), fraMainFrame);
    QFont tf = title->font();
    // Font sizes are factors of the label's default size, so they follow the system font.
    tf.setPointSizeF(tf.pointSizeF() * 2.4);
    tf.setBold(true);
    title->setFont(tf);
    QPalette titleInk = title->palette();
    titleInk.setColor(QPalette::WindowText, QColor(0x6b, 0x3a, 0x10));
    title->setPalette(titleInk);
    grid->addWidget(title, 0, 1);

    lblSubTitle = new QLabel(productSubtitle(), fraMainFrame);
    lblSubTitle->setWordWrap(true);
    QFont sf = lblSubTitle->font();
    sf.setItalic(true);
    sf.setPointSizeF(sf.pointSizeF() * 1.15);
    lblSubTitle->setFont(sf);
    grid->addWidget(lblSubTitle, 1, 1);

    lblVersion = new QLabel(fraMainFrame);
    QFont vf = lblVersion->font();
    vf.setBold(true);
    lblVersion->setFont(vf);
    grid->addWidget(lblVersion, 2, 1);

    lblCompany = new QLabel(companyName(), fraMainFrame);
    grid->addWidget(lblCompany, 3, 1);

    lblWarning = new QLabel(fraMainFrame);
    lblWarning->setWordWrap(true);
    QFont wf = lblWarning->font();
    wf.setPointSizeF(wf.pointSizeF() * 0.9);
    lblWarning->setFont(wf);
    grid->addWidget(lblWarning, 4, 1, Qt::AlignBottom);

    Image2 = new QLabel(fraMainFrame);
    Image2->setPixmap(
        art::picture(art::Picture::Band, QSize(twipsToPixels(6600, this), twipsToPixels(420, this))));
    // Clicks on this picture stay here: it does not end the wait.
    Image2->setAttribute(Qt::WA_NoMousePropagation);
    grid->addWidget(Image2, 5, 0, 1, 2, Qt::AlignHCenter);

    lblCopyright = new QLabel(fraMainFrame);
    QFont cf = lblCopyright->font();
    cf.setPointSizeF(cf.pointSizeF() * 0.9);
    lblCopyright->setFont(cf);
    grid->addWidget(lblCopyright, 6, 0, 1, 2);
    // Row 4 takes the spare height, which lets the warning sit at its bottom while the rows above
    // stay compact.
    grid->setRowStretch(4, 1);
    grid->setColumnStretch(1, 1);

    // The title has no filter of its own: a plain label leaves mouse events unaccepted, so a click
    // on it travels up to the frame and is caught there.
    for (QWidget* w : {static_cast<QWidget*>(fraMainFrame), static_cast<QWidget*>(Image1), static_cast<QWidget*>(lblSubTitle),
                       static_cast<QWidget*>(lblVersion), static_cast<QWidget*>(lblCompany),
                       static_cast<QWidget*>(lblWarning), static_cast<QWidget*>(lblCopyright)})
        w->installEventFilter(this);

    // Needs the three labels it fills to exist already.
    Form_Load();

    // Without a screen the window stays at its default position. On a free area of 1920 by 1040 a
    // 482 by 280 window lands at 719, 380.
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    plainTextLabels(this);
}

frmSplash::~frmSplash() = default;

void frmSplash::Form_Load()
{
    // The minor number is padded to two digits: 3 and 7 give "Version 3.07".
    lblVersion->setText(QStringLiteral("Version %1.%2").arg(kVersionMajor).arg(kVersionMinor, 2, 10, QLatin1Char('0')));
    lblCopyright->setText(copyrightNotice());
    lblWarning->setText(commentText());
}

// Swallows the release of any mouse button on the watched widgets, but a left one alone ends the
// wait. Other events go on as usual.
bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton) {
            // The flag is set before the wake, so a loop that wakes up finds it already true.
            splashDismissed = true;
            platform::eventPump().wake();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace qv
