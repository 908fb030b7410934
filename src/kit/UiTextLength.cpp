#include "kit/UiTextLength.h"
#include "kit/UiNumericBox.h"
#include "kit/UiForm.h"
#include "platform/Platform.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

namespace qv {

namespace {

// A one-line box: every change the user makes runs through the validator,
// which refuses the whole of one that leaves the text longer than the field
// (the box then says so with inputRejected). The program's setText is not
// refused.
class LengthValidator : public QValidator {
public:
    LengthValidator(int characters, QObject* parent) : QValidator(parent), characters_(characters) {}
    State validate(QString& input, int&) const override { return input.size() > characters_ ? Invalid : Acceptable; }

private:
    int characters_;
};

// A box of several lines. A typed key that finds the field full is refused
// before it reaches the box; a paste or a drop that grows the text past the
// field is taken back whole as soon as the box has it. What the program puts
// in (setPlainText, which leaves nothing to undo) is kept as it is.
class PlainTextLength : public QObject {
public:
    PlainTextLength(QPlainTextEdit* box, int characters, int lineBreak)
        : QObject(box), box_(box), characters_(characters), lineBreak_(lineBreak), last_(box->toPlainText())
    {
        box->installEventFilter(this);
        connect(box, &QPlainTextEdit::textChanged, this, [this] { changed(); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched != box_ || e->type() != QEvent::KeyPress || box_->isReadOnly()) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        QString typed;
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            typed = QStringLiteral("\n");
        else if (k->key() == Qt::Key_Tab && !box_->tabChangesFocus() && k->modifiers() == Qt::NoModifier)
            typed = QStringLiteral("\t");
        else if (typedCharacter(k) != 0)
            typed = k->text();
        if (typed.isEmpty()) return false;
        QString selected = box_->textCursor().selectedText();
        selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        const int after = storedLength(box_->toPlainText(), lineBreak_) - storedLength(selected, lineBreak_) +
                          storedLength(typed, lineBreak_);
        if (after <= characters_) return false;
        platform::prompt().beep();
        return true;
    }

private:
    void changed()
    {
        if (undoing_) return;
        const QString now = box_->toPlainText();
        const int length = storedLength(now, lineBreak_);
        if (length > characters_ && length > storedLength(last_, lineBreak_) &&
            box_->document()->isUndoAvailable()) {
            undoing_ = true;
            box_->undo();
            undoing_ = false;
            last_ = box_->toPlainText();
            platform::prompt().beep();
            return;
        }
        last_ = now;
    }

    QPlainTextEdit* box_;
    int characters_;
    int lineBreak_;
    QString last_;
    bool undoing_ = false;
};

} // namespace

int storedLength(const QString& text, int lineBreak)
{
    return static_cast<int>(text.size() + (lineBreak - 1) * text.count(QLatin1Char('\n')));
}

void holdToLength(QLineEdit* box, int characters)
{
    if (!box) return;
    // A box of a text field: its text is never read as a number.
    holdText(box);
    // The validator decides: a length limit of the box would cut a paste to fit.
    box->setMaxLength(32767);
    box->setValidator(new LengthValidator(characters, box));
    QObject::connect(box, &QLineEdit::inputRejected, box, [] { platform::prompt().beep(); });
}

void holdToLength(QPlainTextEdit* box, int characters, int lineBreak)
{
    if (box) new PlainTextLength(box, characters, lineBreak);
}

} // namespace qv
