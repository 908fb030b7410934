#include "kit/UiFileText.h"
#include "common/TextRules.h"
#include "kit/UiForm.h"
#include "kit/UiNumericBox.h"
#include "platform/Platform.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFocusEvent>
#include <QFontDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <limits>
#include <utility>

namespace qv {

namespace {

const char* const kAnyText = "qvHoldsAnyText";
const char* const kHeld = "qvFileTextHeld";

// The letters replaced and not told yet, by the window of their box. Those
// the brewer typed into the box he is in wait until he leaves it (or a
// command comes); the rest are due: told once the event being handled is
// done (never from inside a key press or a paste), all in one message,
// whatever becomes of the box meanwhile.
struct Untold {
    QPointer<QWidget> window;
    bool typed = false;   // typed or pasted by the brewer, not put in by the program
    bool waiting = false; // the brewer is still in the box
    QList<LetterChange> changes;
};

QList<Untold>& untold()
{
    static QList<Untold> letters;
    return letters;
}

void addChanges(QList<LetterChange>& to, const QList<LetterChange>& from)
{
    for (const LetterChange& c : from)
        if (!to.contains(c)) to.append(c);
}

void note(QWidget* window, bool typed, bool waiting, const QList<LetterChange>& changes)
{
    for (Untold& u : untold())
        if (u.window.data() == window && u.typed == typed && u.waiting == waiting) {
            addChanges(u.changes, changes);
            return;
        }
    untold().append({window, typed, waiting, changes});
}

// A window gone with the brewer's letters still waiting took its text with it.
void dropGone()
{
    untold().removeIf([](const Untold& u) { return u.waiting && !u.window; });
}

// Takes the letters that `which` selects, in the order they came, as one list.
template <class Which>
QList<LetterChange> take(Which which)
{
    dropGone();
    QList<LetterChange> changes;
    untold().removeIf([&](const Untold& u) {
        if (!which(u)) return false;
        addChanges(changes, u.changes);
        return true;
    });
    return changes;
}

void tellLetters(const QList<LetterChange>& changes)
{
    if (changes.isEmpty()) return;
    platform::prompt().message(lettersChangedMessage(changes), MsgButtons::OK, MsgIcon::Information,
                               lettersChangedTitle(changes));
}

bool tellingQueued = false;
int waitedForRelease = 0;

void tellDue()
{
    tellingQueued = false;
    // A click goes whole first: its release never lands in the message. A
    // button the system never reports released delays it a second at most.
    if (QGuiApplication::mouseButtons() != Qt::NoButton && ++waitedForRelease < 50) {
        tellingQueued = true;
        QTimer::singleShot(20, qApp, &tellDue);
        return;
    }
    waitedForRelease = 0;
    tellLetters(take([](const Untold& u) { return !u.waiting; }));
}

void tellAfterEvent()
{
    if (tellingQueued) return;
    tellingQueued = true;
    QMetaObject::invokeMethod(qApp, &tellDue, Qt::QueuedConnection);
}

// The brewer left the window's box he was typing in: its letters are due.
void leftBox(const QWidget* window)
{
    bool any = false;
    for (Untold& u : untold())
        if (u.window.data() == window && u.waiting) {
            u.waiting = false;
            any = true;
        }
    if (any) tellAfterEvent();
}

// Whether the brewer is in the box: it has the focus of its window (also
// while a menu, a pop-up or another window is up in front).
bool brewerIn(const QWidget* box)
{
    const QWidget* target = box;
    while (target->focusProxy()) target = target->focusProxy();
    const QWidget* window = box->window();
    return window->isVisible() && window->focusWidget() == target;
}

// The letters a change replaced: the brewer's, in the box he is in, wait
// until he leaves it; the rest are told once the change's event is done.
void tell(QWidget* box, bool typed, const QList<LetterChange>& changes)
{
    const bool waiting = typed && brewerIn(box);
    note(box->window(), typed, waiting, changes);
    if (!waiting) tellAfterEvent();
}

// A window of Qt's own (a file, message, input, colour, font or print
// dialog): what is typed there is no brewer's text for a data file.
bool systemDialog(const QWidget* window)
{
    return qobject_cast<const QFileDialog*>(window) || qobject_cast<const QMessageBox*>(window) ||
           qobject_cast<const QInputDialog*>(window) || qobject_cast<const QColorDialog*>(window) ||
           qobject_cast<const QFontDialog*>(window) || window->inherits("QAbstractPrintDialog") ||
           window->inherits("QPageSetupDialog") || window->inherits("QPrintPreviewDialog");
}

// A one-line box: each change of its text, whoever makes it, is held at once.
class LineHold : public QObject {
public:
    explicit LineHold(QLineEdit* box) : QObject(box), box_(box)
    {
        // The brewer's edit comes just before the change it makes.
        connect(box, &QLineEdit::textEdited, this, [this] { edited_ = !fixing_; });
        connect(box, &QLineEdit::textChanged, this, [this] { changed(); });
    }

    void changed()
    {
        if (fixing_) return;
        const bool typed = std::exchange(edited_, false);
        if (!holdsFileText(box_)) return;
        const QString text = box_->text();
        if (cp1252HoldsAll(text)) return;
        QList<LetterChange> changes;
        const QString held = cp1252Text(text, &changes);
        const int fromEnd = static_cast<int>(text.size()) - box_->cursorPosition();
        fixing_ = true;
        // As an edit of the box, so that Undo takes it back with what was typed.
        box_->selectAll();
        box_->insert(held);
        // A box that refused the edit (a length it keeps) still takes the text.
        if (box_->text() != held) box_->setText(held);
        box_->setCursorPosition(std::max(0, static_cast<int>(held.size()) - fromEnd));
        fixing_ = false;
        tell(box_, typed, changes);
    }

private:
    QLineEdit* box_;
    bool fixing_ = false;
    bool edited_ = false;
};

// Characters of a document that are no text of the brewer's: the marks of
// its paragraphs, lines, frames and objects.
bool documentMark(QChar c)
{
    return c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QChar::ObjectReplacementCharacter ||
           c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1;
}

// A box of several lines: the part of its document each change put in is
// held once the change is done, as one edit with it.
class DocumentHold : public QObject {
public:
    DocumentHold(QWidget* box, QTextDocument* document) : QObject(box), box_(box), document_(document)
    {
        connect(document, &QTextDocument::contentsChange, this, [this](int from, int, int added) {
            if (fixing_ || added <= 0) return;
            low_ = std::min(low_, from);
            high_ = std::max(high_, from + added);
        });
        connect(document, &QTextDocument::contentsChanged, this, [this] { changed(); });
    }

    // The whole text, as it stands: what the box was given before.
    void holdAll()
    {
        low_ = 0;
        high_ = document_->characterCount();
        given_ = true;
        changed();
        given_ = false;
    }

private:
    void changed()
    {
        if (fixing_ || !document_ || low_ >= high_) return;
        const int low = std::max(0, low_);
        const int high = std::min(high_, document_->characterCount() - 1);
        low_ = std::numeric_limits<int>::max();
        high_ = -1;
        if (low >= high || !holdsFileText(box_)) return;
        // The program puts its text in with nothing to undo (setPlainText);
        // what the brewer types or pastes can be undone.
        const bool typed = !given_ && document_->isUndoRedoEnabled();
        QTextCursor part(document_);
        part.setPosition(low);
        part.setPosition(high, QTextCursor::KeepAnchor);
        const QString text = part.selectedText();
        if (cp1252HoldsAll(text)) return;
        // The characters to replace, each with its place in the document.
        struct Replacement {
            int at;
            int length;
            QString held;
        };
        QList<Replacement> replacements;
        QList<LetterChange> changes;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c.unicode() < 0x80 || documentMark(c)) continue;
            const int length = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
            const QStringView letter = QStringView(text).sliced(i, length);
            if (length == 1 && !c.isSurrogate() && cp1252Holds(c.unicode())) continue;
            QList<LetterChange> one;
            const QString held = cp1252Text(letter, &one);
            for (const LetterChange& l : one)
                if (!changes.contains(l)) changes.append(l);
            replacements.append({low + static_cast<int>(i), length, held});
            i += length - 1;
        }
        if (replacements.isEmpty()) return;
        fixing_ = true;
        QTextCursor edit(document_);
        edit.joinPreviousEditBlock();
        // From the last to the first, so that the places before stay where they are.
        for (auto it = replacements.crbegin(); it != replacements.crend(); ++it) {
            edit.setPosition(it->at);
            edit.setPosition(it->at + it->length, QTextCursor::KeepAnchor);
            edit.insertText(it->held);
        }
        edit.endEditBlock();
        fixing_ = false;
        tell(box_, typed, changes);
    }

    QWidget* box_;
    QPointer<QTextDocument> document_;
    int low_ = std::numeric_limits<int>::max();
    int high_ = -1;
    bool fixing_ = false;
    bool given_ = false;
};

// Holds a box from now on, and the text it was given before it was first
// shown (a setting kept by an earlier version, say) at once.
void hold(QWidget* w)
{
    if (w->property(kHeld).toBool()) return;
    if (auto* line = qobject_cast<QLineEdit*>(w)) {
        w->setProperty(kHeld, true);
        (new LineHold(line))->changed();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        w->setProperty(kHeld, true);
        (new DocumentHold(plain, plain->document()))->holdAll();
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        w->setProperty(kHeld, true);
        (new DocumentHold(rich, rich->document()))->holdAll();
    }
}

// Sees every widget of the program as it is first made ready to be shown,
// and holds each text box among them.
class FileTextGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (!watched->isWidgetType()) return false;
        auto* w = static_cast<QWidget*>(watched);
        switch (e->type()) {
        case QEvent::Polish: hold(w); break;
        // The brewer leaves the box: within its window, or the window goes
        // (the desktop hiding a window, minimised, is no leave).
        case QEvent::FocusOut:
            if (focusMovedWithinWindow(static_cast<QFocusEvent*>(e))) leftBox(w->window());
            break;
        case QEvent::Hide:
            if (w->isWindow() && !e->spontaneous()) leftBox(w);
            break;
        case QEvent::KeyPress: return enterInBox(w, static_cast<QKeyEvent*>(e));
        default: break;
        }
        return false;
    }

private:
    // Enter in a line box takes the window's values (its dialog's default
    // button, the box's own command): the letters typed are told first, and
    // the key is dropped.
    static bool enterInBox(QWidget* w, QKeyEvent* e)
    {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        auto* line = qobject_cast<QLineEdit*>(w);
        if (!line)
            if (auto* combo = qobject_cast<QComboBox*>(w)) line = combo->lineEdit();
        if (!line || !holdsFileText(line) || !tellTypedLettersAfterEvent()) return false;
        e->accept();
        return true;
    }
};

} // namespace

void installFileTextGuard()
{
    static QPointer<FileTextGuard> guard;
    if (guard || !qApp) return;
    guard = new FileTextGuard(qApp);
    qApp->installEventFilter(guard);
}

void holdsAnyText(QWidget* boxOrArea)
{
    if (boxOrArea) boxOrArea->setProperty(kAnyText, true);
}

bool typedLettersUntold()
{
    dropGone();
    return std::any_of(untold().cbegin(), untold().cend(), [](const Untold& u) { return u.typed; });
}

bool tellTypedLettersNow()
{
    if (!typedLettersUntold()) return false;
    // With whatever else is due, in one message.
    tellLetters(take([](const Untold& u) { return u.typed || !u.waiting; }));
    return true;
}

bool tellTypedLettersAfterEvent()
{
    if (!typedLettersUntold()) return false;
    for (Untold& u : untold())
        if (u.typed) u.waiting = false;
    tellAfterEvent();
    return true;
}

void forgetLetters(const QWidget* window)
{
    untold().removeIf([window](const Untold& u) { return u.window.data() == window; });
}

bool holdsFileText(const QWidget* box)
{
    if (!box) return false;
    for (const QWidget* w = box; w; w = w->parentWidget()) {
        if (w->property(kAnyText).toBool()) return false;
        if (w != box && qobject_cast<const QAbstractSpinBox*>(w)) return false;
        if (w->isWindow()) {
            if (systemDialog(w)) return false;
            break;
        }
    }
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) return !line->isReadOnly() && !boxHoldsNumber(line);
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box)) return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(box)) return !rich->isReadOnly();
    return false;
}

} // namespace qv
