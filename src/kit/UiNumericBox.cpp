#include "kit/UiNumericBox.h"
#include "kit/UiForm.h"
#include "kit/UiBoxNumber.h"
#include "kit/UiUpDown.h"
#include "common/TextRules.h"
#include "platform/Platform.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QTimer>
#include <algorithm>

namespace qv {

void filterNumericKey(int& keyAscii, bool allowMinus)
{
    // The point, the comma and the regional decimal sign: a box reads either
    // sign as its decimal sign and shows the desktop's on leaving.
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == '.' || keyAscii == ',' || keyAscii == 8 ||
        keyAscii == regional().decimalPoint.unicode())
        return;
    if (allowMinus && keyAscii == '-') return;
    keyAscii = 0;
    platform::prompt().beep();
}

bool dateKeyFilter(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        return true;
    }
    static const QString allowed = QStringLiteral("0123456789/- abcdefgjlmnoprstuvy");
    if (keyAscii == 8) return false;
    if (keyAscii > 0 && keyAscii <= 0xFFFF && allowed.contains(QChar(keyAscii).toLower())) return false;
    // The signs between the parts of the desktop's short date.
    for (const QChar c : regional().shortDateFormat)
        if (!c.isLetter() && keyAscii == c.unicode()) return false;
    keyAscii = 0;
    platform::prompt().beep();
    return false;
}

NumericBox::NumericBox(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

NumericBox::~NumericBox() = default;

NumericBox& NumericBox::setKeys(Keys keys)
{
    keys_ = keys;
    return *this;
}

NumericBox& NumericBox::setTypingLimit(int characters)
{
    limit_ = std::max(0, characters);
    return *this;
}

NumericBox& NumericBox::setSelectOnEntry(bool on)
{
    selectOnEntry_ = on;
    return *this;
}

NumericBox& NumericBox::setLeaveFormat(std::function<QString(const QString&)> format)
{
    leaveFormat_ = std::move(format);
    return *this;
}

NumericBox& NumericBox::setHoldsNumber(bool on)
{
    holdsNumber_ = on;
    return *this;
}

NumericBox& NumericBox::setRange(NumberRange range)
{
    range_ = range;
    return *this;
}

bool NumericBox::holdsNumber() const
{
    return holdsNumber_.value_or(keys_ == Keys::Number || keys_ == Keys::WholeNumber || keys_ == Keys::SignedNumber);
}

void NumericBox::settleNumber()
{
    const QString typed = text();
    if (!holdsNumber() || !editing_ || typed == entryText_ || trimBlanks(typed).isEmpty()) return;
    // The box shows what it read, in the desktop's form: "1.500" read as 1.5
    // shows "1,5" with a decimal comma.
    if (showBoxNumber(this, range_)) return;
    platform::prompt().beep();
    setText(entryText_);
}

NumericBox& NumericBox::setRightAligned(bool right)
{
    setAlignment((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return *this;
}

NumericBox& NumericBox::setWidthForDigits(int characters)
{
    setFixedWidth(fontMetrics().horizontalAdvance(QString(characters, QLatin1Char('0'))) + 12);
    return *this;
}

NumericBox& NumericBox::setStep(double step, double minimum, double maximum, const QString& pattern)
{
    step_ = Step{step, minimum, maximum, pattern};
    spinButtons();
    return *this;
}

UpDown* NumericBox::spinButtons()
{
    if (!steps_) {
        steps_ = new UpDown(parentWidget());
        connect(steps_, &UpDown::upClicked, this, [this] { stepBy(1); });
        connect(steps_, &UpDown::downClicked, this, [this] { stepBy(-1); });
    }
    return steps_;
}

QHBoxLayout* NumericBox::withSteps()
{
    auto* h = new QHBoxLayout;
    h->setSpacing(1);
    h->addWidget(this);
    h->addWidget(spinButtons());
    return h;
}

void NumericBox::stepBy(int direction)
{
    if (step_ && direction != 0) {
        const double now = val(text());
        const double next = std::clamp(now + (direction > 0 ? step_->step : -step_->step), step_->minimum, step_->maximum);
        setText(shownNumber(next, step_->pattern));
    }
    Q_EMIT stepped(direction);
}

void NumericBox::settleTyped()
{
    settleNumber();
    editing_ = false;
    applyLeaveFormat();
    entryText_ = text();
}

void NumericBox::applyLeaveFormat()
{
    if (!leaveFormat_) return;
    const QString shown = leaveFormat_(text());
    if (shown != text()) setText(shown);
}

bool NumericBox::refusesKey(QKeyEvent* event)
{
    // Enter moves on in a date box.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    int key = enter && plain && keys_ == Keys::Date ? 13 : typedCharacter(event);

    if (key == 0) {
        // Ctrl+V and Shift+Insert paste; a paste that would pass the limit is refused whole.
        if (event->matches(QKeySequence::Paste) && !fitsLimit(QGuiApplication::clipboard()->text())) {
            platform::prompt().beep();
            return true;
        }
        return false; // Backspace, Enter, Escape, the moving keys ...
    }

    bool moveOn = false;
    switch (keys_) {
    case Keys::Any: break;
    case Keys::Number: filterNumericKey(key, false); break;
    case Keys::WholeNumber:
        // What follows a decimal sign would be dropped from a whole number without a word.
        if (key == '.' || key == ',' || key == regional().decimalPoint.unicode()) {
            key = 0;
            platform::prompt().beep();
        } else {
            filterNumericKey(key, false);
        }
        break;
    case Keys::SignedNumber: filterNumericKey(key, true); break;
    case Keys::Date: moveOn = dateKeyFilter(key); break;
    }
    if (moveOn) {
        focusNextChild();
        return true;
    }
    if (key == 0) return true;
    if (limit_ > 0 && text().size() - selectedText().size() + 1 > limit_) {
        platform::prompt().beep();
        return true;
    }
    return false;
}

bool NumericBox::fitsLimit(const QString& inserted) const
{
    return limit_ <= 0 || text().size() - selectedText().size() + inserted.size() <= limit_;
}

void NumericBox::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = createStandardContextMenu();
    for (QAction* a : menu->actions()) {
        // The menu's Paste is the action that pastes into this box.
        const bool pastes = disconnect(a, &QAction::triggered, this, &QLineEdit::paste) ||
                            disconnect(a, SIGNAL(triggered()), this, SLOT(paste()));
        if (!pastes) continue;
        connect(a, &QAction::triggered, this, [this] {
            if (fitsLimit(QGuiApplication::clipboard()->text()))
                paste();
            else
                platform::prompt().beep();
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void NumericBox::dropEvent(QDropEvent* event)
{
    if (event->mimeData() && !fitsLimit(event->mimeData()->text())) {
        platform::prompt().beep();
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}

void NumericBox::mouseReleaseEvent(QMouseEvent* event)
{
    // The middle button pastes the selection where the system keeps one.
    if (event->button() == Qt::MiddleButton && QGuiApplication::clipboard()->supportsSelection() &&
        !isReadOnly() && !fitsLimit(QGuiApplication::clipboard()->text(QClipboard::Selection))) {
        platform::prompt().beep();
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void NumericBox::keyPressEvent(QKeyEvent* event)
{
    if (refusesKey(event)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool NumericBox::userMove(const QFocusEvent* event) const { return focusMovedWithinWindow(event); }

void NumericBox::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // What the box held when the user came in, kept while a pop-up or another
    // window comes and goes, unless the program put another value in meanwhile.
    if (!editing_ || text() != pausedText_) entryText_ = text();
    editing_ = true;
    if (!userMove(event)) return;
    // After the mouse press that gave the focus has placed the cursor.
    if (selectOnEntry_) QTimer::singleShot(0, this, [this] { selectAll(); });
    Q_EMIT entered();
}

void NumericBox::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (!userMove(event)) {
        pausedText_ = text();
        return;
    }
    settleTyped();
    Q_EMIT left();
}

} // namespace qv
