#include "kit/UiNumericBox.h"
#include "kit/UiForm.h"
#include "kit/UiBoxGate.h"
#include "kit/UiBoxNumber.h"
#include "kit/UiFileText.h"
#include "kit/UiUpDown.h"
#include "kit/UiShowWindow.h"
#include "common/TextRules.h"
#include "platform/Platform.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLayout>
#include <QSpinBox>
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
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <utility>

namespace qv {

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
    installBoxGate();
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A text the program puts in ends with the cursor, which would show its
    // end where it is longer than the box; what the user types stays as typed.
    connect(this, &QLineEdit::textEdited, this, [this] { typing_ = true; });
    connect(this, &QLineEdit::textChanged, this, [this] {
        typed_ = std::exchange(typing_, false);
        if (!typed_) showStart();
    });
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

NumericBox& NumericBox::setNumberField(NumberField field)
{
    field_ = field;
    return *this;
}

NumericBox& NumericBox::setRule(const BoxNumberRule& rule)
{
    holdsNumber_ = true;
    if (rule.range) range_ = rule.range;
    if (rule.field) field_ = rule.field;
    if (rule.length > 0) limit_ = rule.length;
    wholeRule_ = wholeRule_ || rule.whole;
    noSignRule_ = noSignRule_ || rule.noSign;
    return *this;
}

bool NumericBox::holdsNumber() const
{
    return holdsNumber_.value_or(keys_ == Keys::Number || keys_ == Keys::WholeNumber || keys_ == Keys::SignedNumber);
}

NumberRange BoxNumberRule::values() const
{
    const NumberRange kept = fieldRange(keptIn());
    if (!range) return kept;
    return {std::max(range->min, kept.min), std::min(range->max, kept.max)};
}

namespace {

// The digits a number's text stands for: those written, and in exponent
// form as many more as its exponent moves the point ("4e40" stands for 41).
// Digits, not characters: a currency sign or a grouping ("CHF 1'250.55")
// takes none of the field.
qsizetype digitsStoodFor(const QString& t)
{
    qsizetype exponentAt = -1;
    for (qsizetype i = 1; i < t.size() && exponentAt < 0; ++i)
        if ((t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E')) && t[i - 1].isDigit()) exponentAt = i;
    const QStringView mantissa = exponentAt < 0 ? QStringView(t) : QStringView(t).first(exponentAt);
    qsizetype n = std::count_if(mantissa.begin(), mantissa.end(), [](QChar c) { return c.isDigit(); });
    if (exponentAt >= 0) {
        bool ok = false;
        const qlonglong moved = t.mid(exponentAt + 1).trimmed().toLongLong(&ok);
        if (ok) n += static_cast<qsizetype>(std::min<qlonglong>(std::llabs(moved), 100000));
    }
    return n;
}

// The number a text reads as within the rule's values (nothing else of the rule).
std::optional<double> readWithin(const QString& text, const BoxNumberRule& rule)
{
    const NumberRange values = rule.values();
    const std::optional<double> v = parseBoxNumber(text, values);
    if (!v || *v < values.min || *v > values.max) return std::nullopt;
    return v;
}

// The number a typed text gives under the rule, its digits allowed up to
// `digits`: within the values, whole where the rule is, not below nothing in
// a box without a sign.
std::optional<double> judgeTyped(const QString& typed, const BoxNumberRule& rule, qsizetype digits)
{
    const std::optional<double> v = readWithin(typed, rule);
    if (!v || (rule.wholeOnly() && *v != std::trunc(*v)) || (rule.noSign && *v < 0)) return std::nullopt;
    if (digitsStoodFor(typed) > digits) return std::nullopt;
    return v;
}

// Whether a box's text, changed since the user came in and not emptied,
// reads as no number the box keeps: no number within its field's values, a
// fraction in a box of whole numbers, one below nothing in a box without a
// sign, or a text of more digits than the box takes (and than it was given).
// Every key goes in as typed; this is where a text is judged.
bool readsAsNoNumber(const QString& typed, const QString& entry, const BoxNumberRule& rule)
{
    if (typed == entry || trimBlanks(typed).isEmpty()) return false;
    return !judgeTyped(typed, rule, std::max<qsizetype>(rule.digits(), digitsStoodFor(entry)));
}

} // namespace

std::optional<double> typedNumber(const QString& typed, const BoxNumberRule& rule)
{
    return judgeTyped(typed, rule, rule.digits());
}

QString typedNumberMessage(const QString& typed, const BoxNumberRule& rule)
{
    const NumberRange values = rule.values();
    if (const std::optional<double> v = parseBoxNumber(typed, values); v && (*v < values.min || *v > values.max))
        return numberBeyondRangeMessage(typed, *v, values);
    return unreadableNumberMessage(typed);
}

BoxNumberRule NumericBox::numberRule() const
{
    BoxNumberRule rule{range_, keys_ == Keys::WholeNumber || wholeRule_,
                       keys_ == Keys::Number || keys_ == Keys::WholeNumber || noSignRule_, limit_, field_};
    return rule;
}

bool NumericBox::unreadable() const
{
    return holdsNumber() && editing_ && readsAsNoNumber(text(), entryText_, numberRule());
}

bool NumericBox::settleNumber()
{
    const QString typed = text();
    if (!holdsNumber() || !editing_ || typed == entryText_ || trimBlanks(typed).isEmpty()) return true;
    // The box shows what it read, in the desktop's form: "1.500" read as 1.5
    // shows "1,5" with a decimal comma. A text that reads as none stays for
    // the user to correct.
    if (readsAsNoNumber(typed, entryText_, numberRule())) return false;
    return showBoxNumber(this, numberRule().values()).has_value();
}

namespace {

// Drops the mouse press that moved the focus out of a box being corrected,
// and the release that goes with it: the button or list it landed on does
// nothing. Another press first (the release went to a message box) ends it.
class DroppedClick : public QObject {
public:
    explicit DroppedClick(QObject* owner) : QObject(owner) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (done_) return false;
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The press being delivered goes to the window first, then to the
            // widget under the mouse.
            if (!target_ && watched->isWidgetType()) {
                target_ = watched;
                e->accept();
                return true;
            }
            if (target_) finish();
            return false;
        case QEvent::MouseButtonRelease:
            if (target_ && watched == target_) {
                finish();
                e->accept();
                return true;
            }
            return false;
        default: return false;
        }
    }

private:
    void finish()
    {
        done_ = true;
        qApp->removeEventFilter(this);
        deleteLater();
    }
    QObject* target_ = nullptr;
    bool done_ = false;
};

const char* const kTelling = "qvTellingUnreadable";

// The message of a box that cannot read its number; the box is then selected
// for correcting.
void tellUnreadableNumber(QLineEdit* box)
{
    const QPointer<QLineEdit> guard(box);
    platform::prompt().message(typedNumberMessage(box->text(), boxNumberRule(box)), MsgButtons::OK, MsgIcon::None,
                               QString());
    if (!guard || !guard->isVisible()) return;
    // A command of another window (File > Exit of the main window) found it:
    // the box's window comes forward for the correction.
    if (!guard->window()->isActiveWindow()) showActivated(guard->window());
    if (!guard->hasFocus()) guard->setFocus(Qt::OtherFocusReason);
    guard->selectAll();
}

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

bool canKeepFocus(const QLineEdit* box) { return box->isEnabled() && box->isVisible() && box->window()->isVisible(); }

// A click that takes the focus out of the box onto a button that keeps
// nothing (Cancel): the click reaches the button before the gate sees it, so
// the box lets it go, the text it cannot read dropped (UiBoxGate.h).
bool clickedAway(const QLineEdit* box, Qt::FocusReason reason)
{
    const QWidget* to = QApplication::focusWidget();
    return reason == Qt::MouseFocusReason && to && to != box && to->window() == box->window() && keepsNothing(to);
}

// The user's move out of a box whose text reads as no number is refused: the
// focus comes back without events (the widget it was going to never came in,
// so it has nothing to leave, and the box never went), the click that moved
// it is dropped, the text is selected, and the box tells once the move has
// ended, if its text still reads as no number then.
void keepForCorrection(QLineEdit* box, Qt::FocusReason reason, std::function<bool()> stillUnreadable)
{
    if (reason == Qt::MouseFocusReason) new DroppedClick(box);
    box->setFocus(Qt::NoFocusReason);
    box->selectAll();
    if (box->property(kTelling).toBool()) return;
    box->setProperty(kTelling, true);
    QMetaObject::invokeMethod(
        box,
        [box, still = std::move(stillUnreadable)] {
            box->setProperty(kTelling, false);
            if (box->isVisible() && still()) tellUnreadableNumber(box);
        },
        Qt::QueuedConnection);
}

// The rule of a number box, for a plain line box of a window: the text it had
// when the user came in, and the refusal of a move out of it that leaves a
// changed text that reads as no number. Installed after the window's own
// filters, it sees a leave before them: a refused leave never reaches them.
class NumberHold : public QObject {
public:
    static constexpr const char* kName = "qvNumberHold";
    NumberHold(QLineEdit* box, BoxNumberRule rule) : QObject(box), box_(box), rule_(rule)
    {
        setObjectName(QLatin1String(kName));
        box->installEventFilter(this);
        // The brewer's edit comes just before the change it makes.
        connect(box, &QLineEdit::textEdited, this, [this] { typing_ = true; });
        connect(box, &QLineEdit::textChanged, this, [this] { typed_ = std::exchange(typing_, false); });
    }
    bool unreadable() const { return in_ && readsAsNoNumber(box_->text(), entry_, rule_); }
    const BoxNumberRule& rule() const { return rule_; }
    bool typed() const { return typed_; }
    const QString& entry() const { return entry_; }
    // The program wrote the text: it is read as it stands.
    void given() { typed_ = false; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != box_) return false;
        if (e->type() == QEvent::FocusIn) {
            // Back from another window or a pop-up the user is still in it.
            if (!in_) entry_ = box_->text();
            in_ = true;
        } else if (e->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(e)) && unreadable()) {
            keepForCorrection(box_, Qt::OtherFocusReason, [this] { return unreadable(); });
            e->accept();
            return true;
        } else if (e->type() == QEvent::Drop) {
            // A drop is typing: the box is entered for it and its text judged.
            const QString before = box_->text();
            const bool wasIn = in_;
            QMetaObject::invokeMethod(
                this,
                [this, before, wasIn] {
                    if (box_->text() == before) return;
                    if (!wasIn) {
                        in_ = true;
                        entry_ = before;
                        if (!box_->hasFocus()) box_->setFocus(Qt::OtherFocusReason);
                    }
                    if (unreadable()) keepForCorrection(box_, Qt::OtherFocusReason, [this] { return unreadable(); });
                },
                Qt::QueuedConnection);
        } else if (e->type() == QEvent::FocusOut) {
            const auto* f = static_cast<QFocusEvent*>(e);
            if (!focusMovedWithinWindow(f)) return false;
            if (unreadable() && canKeepFocus(box_)) {
                if (!clickedAway(box_, f->reason())) {
                    keepForCorrection(box_, f->reason(), [this] { return unreadable(); });
                    return true;
                }
                box_->setText(entry_);
                typed_ = false;
            }
            in_ = false;
        }
        return false;
    }

private:
    QLineEdit* box_;
    BoxNumberRule rule_;
    QString entry_;
    bool in_ = false;
    bool typing_ = false;
    bool typed_ = false;
};

NumberHold* holdOf(const QLineEdit* box)
{
    return static_cast<NumberHold*>(
        box->findChild<QObject*>(QLatin1String(NumberHold::kName), Qt::FindDirectChildrenOnly));
}

const char* const kTextBox = "qvTextBox";

} // namespace

void holdNumber(QLineEdit* box, std::optional<NumberRange> range) { holdNumber(box, BoxNumberRule{range}); }

void holdNumber(QLineEdit* box, const BoxNumberRule& rule)
{
    installBoxGate();
    if (auto* n = qobject_cast<NumericBox*>(box)) {
        n->setRule(rule);
        return;
    }
    // A length of the box would cut a paste or a typed number to fit: the
    // rule judges the whole text instead.
    box->setMaxLength(32767);
    (new NumberHold(box, rule))->given();
}

bool boxHoldsNumber(const QLineEdit* box)
{
    if (const auto* n = qobject_cast<const NumericBox*>(box)) return n->holdsNumber();
    return holdOf(box) != nullptr;
}

BoxNumberRule boxNumberRule(const QLineEdit* box)
{
    if (const auto* n = qobject_cast<const NumericBox*>(box)) return n->numberRule();
    const NumberHold* hold = holdOf(box);
    return hold ? hold->rule() : BoxNumberRule{};
}

void holdText(QLineEdit* box) { box->setProperty(kTextBox, true); }

bool boxHoldsText(const QLineEdit* box)
{
    if (box->property(kTextBox).toBool()) return true;
    // A date box reads its text by the date rules.
    if (const auto* n = qobject_cast<const NumericBox*>(box)) return n->keys() == NumericBox::Keys::Date;
    return false;
}

namespace {

// Whether the box's text is the brewer's, and so counts only as the box's
// whole rule reads it.
bool typedText(const QLineEdit* box, QString* before = nullptr)
{
    if (const auto* n = qobject_cast<const NumericBox*>(box)) {
        if (before) *before = n->textBeforeTyping();
        return n->holdsTypedText();
    }
    const NumberHold* hold = holdOf(box);
    if (before && hold) *before = hold->entry();
    return hold && hold->typed();
}

} // namespace

std::optional<double> boxNumber(const QLineEdit* box)
{
    const QString text = box->text();
    if (trimBlanks(text).isEmpty()) return std::nullopt;
    const BoxNumberRule rule = boxNumberRule(box);
    QString before;
    if (boxHoldsNumber(box) && typedText(box, &before))
        return judgeTyped(text, rule, std::max<qsizetype>(rule.digits(), digitsStoodFor(before)));
    // A value the program wrote (a record's 72.5 in a box of whole numbers)
    // is read as it stands, within what its field keeps.
    return readWithin(text, rule);
}

bool boxTextReads(const QLineEdit* box)
{
    return !boxHoldsNumber(box) || trimBlanks(box->text()).isEmpty() || boxNumber(box).has_value();
}

bool everyBoxReads(const QList<QLineEdit*>& boxes)
{
    for (QLineEdit* box : boxes)
        if (!boxTextReads(box)) {
            tellUnreadableNumber(box);
            return false;
        }
    return true;
}

namespace {

// The box the window's focus is in, or comes back to when the window is
// active again (a menu or another window may have it now). A box not on the
// screen has nothing the brewer could correct.
QLineEdit* focusedBox(const QWidget* window)
{
    auto* box = window ? qobject_cast<QLineEdit*>(window->focusWidget()) : nullptr;
    if (!box || box->window() != window || !box->isVisible()) return nullptr;
    return box;
}

bool boxUnreadable(const QLineEdit* box)
{
    if (const auto* n = qobject_cast<const NumericBox*>(box)) return n->holdsUnreadableText();
    const NumberHold* hold = holdOf(box);
    return hold && hold->unreadable();
}

} // namespace

bool focusedBoxUnreadable(const QWidget* window)
{
    QLineEdit* box = focusedBox(window);
    return box && boxUnreadable(box);
}

namespace {

// The number of the box the window's focus is in, as settleFocusedBox does.
bool settleFocusedNumber(const QWidget* window)
{
    QLineEdit* box = focusedBox(window);
    if (!box) return true;
    // A refused move has its message on the way: it is told once.
    if (box->property(kTelling).toBool() && boxUnreadable(box)) {
        box->selectAll();
        return false;
    }
    if (auto* n = qobject_cast<NumericBox*>(box)) return n->settleTyped();
    if (!boxUnreadable(box)) return true;
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    tellUnreadableNumber(box);
    return false;
}

} // namespace

bool settleFocusedBox(const QWidget* window)
{
    // Letters replaced as the brewer typed are told before anything is taken.
    return settleFocusedNumber(window) && !tellTypedLettersNow();
}

bool settleFocusedBoxAfterEvent(const QWidget* window)
{
    QLineEdit* box = focusedBox(window);
    if (box && boxUnreadable(box)) {
        keepForCorrection(box, Qt::OtherFocusReason, [box] { return boxUnreadable(box); });
        return false;
    }
    if (tellTypedLettersAfterEvent()) return false;
    return settleFocusedNumber(window);
}

void dropTypedText(const QWidget* window)
{
    QLineEdit* box = focusedBox(window);
    if (!box || !boxUnreadable(box)) return;
    if (auto* n = qobject_cast<NumericBox*>(box)) {
        n->setText(n->textBeforeTyping());
        return;
    }
    NumberHold* hold = holdOf(box);
    box->setText(hold->entry());
    hold->given();
}

void NumericBox::keepForCorrection(Qt::FocusReason reason)
{
    qv::keepForCorrection(this, reason, [this] { return unreadable(); });
}

void NumericBox::tellUnreadable()
{
    if (isVisible() && unreadable()) tellUnreadableNumber(this);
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

NumericBox& NumericBox::setWidthForTexts(const QStringList& longest)
{
    int widest = 0;
    for (const QString& text : longest) widest = std::max(widest, fontMetrics().horizontalAdvance(text));
    setFixedWidth(std::max(minimumWidth(), widest + 12));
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
        // A text the box cannot read steps from nothing it made up: the step waits.
        const std::optional<double> read = boxNumber(this);
        if (!read && !trimBlanks(text()).isEmpty()) {
            if (holdsNumber() && unreadable()) keepForCorrection(Qt::OtherFocusReason);
            return;
        }
        const double now = read.value_or(0);
        const double next = std::clamp(now + (direction > 0 ? step_->step : -step_->step), step_->minimum, step_->maximum);
        setText(shownNumber(next, step_->pattern));
    }
    Q_EMIT stepped(direction);
}

bool NumericBox::settleTyped()
{
    if (!settleNumber()) {
        // Told as a leave tells it, the text kept to correct.
        if (isVisible()) {
            if (!hasFocus()) setFocus(Qt::OtherFocusReason);
            selectAll();
            tellUnreadable();
        }
        return false;
    }
    // The brewer is still in the box: what is typed from here on is judged
    // from the settled text.
    applyLeaveFormat();
    entryText_ = text();
    return true;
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

    // A box that holds a number takes every key as typed, past its typing
    // limit too: a key dropped could leave another number ("8 lb 8 oz" as
    // 88, "68.5" as 685). Its text is judged when it is left.
    if (holdsNumber()) return false;
    bool moveOn = false;
    if (keys_ == Keys::Date) moveOn = dateKeyFilter(key);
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
    // A number's text goes in whole and is judged when it is left.
    return limit_ <= 0 || holdsNumber() || text().size() - selectedText().size() + inserted.size() <= limit_;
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
    const QString before = text();
    const bool wasIn = editing_;
    QLineEdit::dropEvent(event);
    if (!holdsNumber() || text() == before) return;
    if (!wasIn) {
        // The box is entered for the drop; what it held before is what the
        // brewer changed.
        editing_ = true;
        entryText_ = before;
        pausedText_ = text();
        if (!hasFocus()) setFocus(Qt::OtherFocusReason);
    }
    if (unreadable()) keepForCorrection(Qt::OtherFocusReason);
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
    // Enter would take a text that reads as no number to the dialog's default button.
    if (isEnter(event) && unreadable()) {
        keepForCorrection(Qt::OtherFocusReason);
        event->accept();
        return;
    }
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
    // A text that reads as no number is not left while the box can keep the
    // focus (one being disabled or hidden cannot: its text stays as typed).
    if (userMove(event) && unreadable() && canKeepFocus(this)) {
        if (!clickedAway(this, event->reason())) {
            keepForCorrection(event->reason());
            return;
        }
        setText(entryText_);
    }
    QLineEdit::focusOutEvent(event);
    if (!userMove(event)) {
        pausedText_ = text();
        return;
    }
    const bool settled = settleNumber();
    editing_ = false;
    if (settled) applyLeaveFormat();
    entryText_ = text();
    showStart();
    if (settled) Q_EMIT left();
}

void NumericBox::showStart()
{
    // Where the text fits, the box shows it whole wherever the cursor is.
    if (!hasFocus() && fontMetrics().horizontalAdvance(text()) + 12 > width()) setCursorPosition(0);
}

namespace {

// A spin box's number as its box shows it: the spin box's own text, which
// reads back as that number in the desktop's form.
QString spinText(const QAbstractSpinBox* spin)
{
    if (const auto* d = qobject_cast<const QDoubleSpinBox*>(spin)) return shownNumberWhole(d->value(), u"0.##");
    if (const auto* i = qobject_cast<const QSpinBox*>(spin)) return QString::number(i->value());
    return spin->text();
}

NumberRange spinRange(const QAbstractSpinBox* spin)
{
    if (const auto* d = qobject_cast<const QDoubleSpinBox*>(spin)) return {d->minimum(), d->maximum()};
    if (const auto* i = qobject_cast<const QSpinBox*>(spin)) return {double(i->minimum()), double(i->maximum())};
    return kAnyNumber;
}

void setSpinValue(QAbstractSpinBox* spin, double v)
{
    if (auto* d = qobject_cast<QDoubleSpinBox*>(spin)) d->setValue(v);
    if (auto* i = qobject_cast<QSpinBox*>(spin)) i->setValue(static_cast<int>(v));
}

} // namespace

void numberBoxesForSpinBoxes(QWidget* window)
{
    for (QAbstractSpinBox* spin : window->findChildren<QAbstractSpinBox*>()) {
        const bool whole = qobject_cast<QSpinBox*>(spin) != nullptr;
        if (!whole && !qobject_cast<QDoubleSpinBox*>(spin)) continue;
        QWidget* parent = spin->parentWidget();
        QLayout* layout = parent ? parent->layout() : nullptr;
        auto* box = new NumericBox(parent);
        box->setObjectName(spin->objectName());
        box->setKeys(spinRange(spin).min < 0 ? NumericBox::Keys::SignedNumber : NumericBox::Keys::Number)
            .setRule({.whole = whole, .field = whole ? NumberField::Int32 : NumberField::Double})
            .setRange(spinRange(spin))
            .setSelectOnEntry();
        box->setText(spinText(spin));
        box->setEnabled(spin->isEnabled());
        box->setToolTip(spin->toolTip());
        // In the spin box's place, or over it where no layout of the parent
        // holds it. The layout hands back the spin box's old item to delete.
        QLayoutItem* old = layout ? layout->replaceWidget(spin, box) : nullptr;
        if (!old) {
            box->setGeometry(spin->geometry());
            for (QWidget* w = parent; w && !old; w = w->parentWidget())
                if (QLayout* l = w->layout()) old = l->replaceWidget(spin, box, Qt::FindChildrenRecursively);
        }
        delete old;
        QWidget::setTabOrder(spin, box);
        spin->hide();
        spin->setFocusPolicy(Qt::NoFocus);
        // A number the box reads goes to the spin box as it is typed, so the
        // dialog's OK takes it; the range the dialog gives the spin box (the
        // paper's) is the box's.
        const QPointer<QAbstractSpinBox> guard(spin);
        const auto handOn = [box, guard] {
            if (!guard) return;
            box->setRange(spinRange(guard));
            // While the text cannot be read, the number from before the typing.
            std::optional<double> v = boxNumber(box);
            if (!v && !trimBlanks(box->text()).isEmpty())
                v = parseBoxNumber(box->textBeforeTyping(), box->numberRule().values());
            if (v) setSpinValue(guard, *v);
        };
        QObject::connect(box, &QLineEdit::textChanged, box, handOn);
        QObject::connect(box, &NumericBox::left, box, [box, guard] {
            if (guard && boxNumber(box)) box->setText(spinText(guard));
        });
        // The dialog's own changes (another unit, another paper) show in the box.
        const auto show = [box, guard] {
            if (!guard || box->hasFocus()) return;
            box->setRange(spinRange(guard));
            box->setText(spinText(guard));
        };
        if (auto* d = qobject_cast<QDoubleSpinBox*>(spin)) QObject::connect(d, &QDoubleSpinBox::valueChanged, box, show);
        if (auto* i = qobject_cast<QSpinBox*>(spin)) QObject::connect(i, &QSpinBox::valueChanged, box, show);
        // Enabled with the spin box (a custom paper only).
        struct EnabledFollows : QObject {
            QLineEdit* box;
            EnabledFollows(QAbstractSpinBox* s, QLineEdit* b) : QObject(b), box(b) { s->installEventFilter(this); }
            bool eventFilter(QObject* watched, QEvent* e) override
            {
                if (e->type() == QEvent::EnabledChange) box->setEnabled(static_cast<QWidget*>(watched)->isEnabled());
                return false;
            }
        };
        new EnabledFollows(spin, box);
    }
}

} // namespace qv
