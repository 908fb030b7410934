/*
 * Stacks two arrow buttons and turns their clicks into upClicked and downClicked. Mouse releases
 * come by two ways, the event filter on the arrows and the widget's own handler, and both end in
 * mouseReleased with a global position.
 */
#include "kit/UiUpDown.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace qv {

UpDown::UpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this))
{
    setFocusPolicy(Qt::StrongFocus);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    for (QToolButton* b : {up_, down_}) {
        b->setArrowType(b == up_ ? Qt::UpArrow : Qt::DownArrow);
        // An arrow held down goes on clicking, so one press can give many steps.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, 11);
        b->installEventFilter(this);
        lay->addWidget(b);
    }
    setFixedWidth(16);
    connect(up_, &QToolButton::clicked, this, [this] {
        // The arrows take no focus themselves; the pair takes it before the signal, so a box being
        // edited loses the focus before the step is handled.
        setFocus(Qt::MouseFocusReason);
        Q_EMIT upClicked();
    });
    connect(down_, &QToolButton::clicked, this, [this] {
        setFocus(Qt::MouseFocusReason);
        Q_EMIT downClicked();
    });
}

bool UpDown::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == up_ || watched == down_) && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        // A left release must go on to the button, which makes its click from it.
        if (me->button() != Qt::LeftButton) {
            Q_EMIT mouseReleased(me->button(), me->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void UpDown::mouseReleaseEvent(QMouseEvent* event)
{
    Q_EMIT mouseReleased(event->button(), event->globalPosition().toPoint());
    QWidget::mouseReleaseEvent(event);
}

} // namespace qv
