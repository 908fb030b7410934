#include "kit/UiTypedValues.h"
#include "kit/UiFileText.h"
#include "kit/UiForm.h"
#include "kit/UiNumericBox.h"
#include "kit/UiUpDown.h"
#include "platform/Platform.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace qv {

namespace {

// Watches one dialog: only what the brewer does marks it (a box's text
// edited, a list item chosen, a box ticked, an arrow clicked, a comment
// typed), never what the dialog itself fills in.
class TypingWatch : public QObject {
public:
    explicit TypingWatch(QDialog* dialog) : QObject(dialog), dialog_(dialog) { dialog->installEventFilter(this); }

    bool typed = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != dialog_) return false;
        if (e->type() == QEvent::Show && !connected_) connectBoxes();
        if (e->type() == QEvent::Close && !settling_) {
            const QPointer<TypingWatch> self(this);
            settling_ = true;
            const bool closes = settleTypedValues(dialog_);
            // The dialog (and this watch with it) gone while its question or
            // its box told: the close has nothing left to reach.
            if (!self) {
                e->ignore();
                return true;
            }
            settling_ = false;
            if (!closes) {
                e->ignore();
                return true;
            }
        }
        return false;
    }

private:
    void connectBoxes()
    {
        connected_ = true;
        const auto mark = [this] { typed = true; };
        for (QLineEdit* box : dialog_->findChildren<QLineEdit*>()) connect(box, &QLineEdit::textEdited, this, mark);
        for (QComboBox* list : dialog_->findChildren<QComboBox*>()) connect(list, &QComboBox::activated, this, mark);
        for (QAbstractButton* button : dialog_->findChildren<QAbstractButton*>())
            if (button->isCheckable()) connect(button, &QAbstractButton::clicked, this, mark);
        for (UpDown* arrows : dialog_->findChildren<UpDown*>()) {
            connect(arrows, &UpDown::upClicked, this, mark);
            connect(arrows, &UpDown::downClicked, this, mark);
        }
        for (QPlainTextEdit* text : dialog_->findChildren<QPlainTextEdit*>())
            connect(text->document(), &QTextDocument::undoCommandAdded, this, mark);
        for (QTextEdit* text : dialog_->findChildren<QTextEdit*>())
            if (!text->isReadOnly()) connect(text->document(), &QTextDocument::undoCommandAdded, this, mark);
    }

    QDialog* dialog_;
    bool connected_ = false;
    bool settling_ = false;
};

} // namespace

TypedValues::TypedValues(QDialog* dialog) : watch_(new TypingWatch(dialog)) {}

TypedValues::~TypedValues() = default;

bool TypedValues::holdsTypedValues() const
{
    const auto* watch = static_cast<const TypingWatch*>(watch_.data());
    return watch && watch->typed;
}

namespace {

enum class KeepAnswer { Kept, NotKept, StaysOpen };

// The question, for a dialog holding typed values: Yes keeps them as its OK
// does. One that stays open (Cancel, or values that could not be kept) comes
// to the front.
KeepAnswer askToKeepTypedValues(QDialog* dialog, TypedValues* values)
{
    const QString title = dialog->windowTitle();
    const MsgAnswer a =
        platform::prompt().message(QStringLiteral("Keep the Values Entered in \"%1\"?").arg(title),
                                   MsgButtons::YesNoCancel, MsgIcon::Question, title, MsgDefault::First);
    const QPointer<QDialog> guard(dialog);
    // Gone while the box waited: nothing of it is left to keep.
    if (!guard) return KeepAnswer::Kept;
    if (a == MsgAnswer::No) {
        // Dropped as Cancel drops them, the letters typed unsaid with them.
        dropTypedText(dialog);
        forgetLetters(dialog);
        return KeepAnswer::NotKept;
    }
    // Yes keeps them as the OK does, and as the OK takes no number its box
    // cannot read: the box tells, and the dialog stays for the correction.
    if (a == MsgAnswer::Yes && settleFocusedBox(dialog)) {
        values->keepTypedValues();
        if (!guard || !guard->isVisible()) return KeepAnswer::Kept;
    }
    // Gone while its box told: nothing of it is left to keep or to show.
    if (!guard) return KeepAnswer::Kept;
    countCancel();
    guard->raise();
    guard->activateWindow();
    return KeepAnswer::StaysOpen;
}

} // namespace

bool holdsTypedValues(const QWidget* window)
{
    const auto* values = dynamic_cast<const TypedValues*>(window);
    return values && values->holdsTypedValues() && window->isVisible();
}

bool settleTypedValues(QDialog* dialog)
{
    if (!holdsTypedValues(dialog)) return true;
    // No drops them as Cancel does: the dialog closes.
    return askToKeepTypedValues(dialog, dynamic_cast<TypedValues*>(dialog)) != KeepAnswer::StaysOpen;
}

TypedValuesForCopy settleTypedValuesForCopy(QDialog* dialog)
{
    if (!holdsTypedValues(dialog)) return TypedValuesForCopy::Kept;
    switch (askToKeepTypedValues(dialog, dynamic_cast<TypedValues*>(dialog))) {
    case KeepAnswer::Kept: return TypedValuesForCopy::Kept;
    case KeepAnswer::NotKept: return TypedValuesForCopy::LeftOpen;
    case KeepAnswer::StaysOpen: break;
    }
    return TypedValuesForCopy::CalledOff;
}

} // namespace qv
