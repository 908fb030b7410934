#include "kit/UiFileText.h"
#include "common/TextRules.h"
#include "kit/UiNumericBox.h"
#include "platform/Platform.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <limits>
#include <utility>

namespace qv {

namespace {

const char* const kAnyText = "qvHoldsAnyText";
const char* const kHeld = "qvFileTextHeld";

// The letters replaced since the brewer was last told. They are told once
// the change that replaced them is done and its event handled (never from
// inside a key press or a paste), all in one message, whatever becomes of
// the box meanwhile.
QList<LetterChange>& pendingChanges()
{
    static QList<LetterChange> pending;
    return pending;
}

void tellPending()
{
    const QList<LetterChange> changes = std::exchange(pendingChanges(), {});
    if (changes.isEmpty()) return;
    platform::prompt().message(lettersChangedMessage(changes), MsgButtons::OK, MsgIcon::Information,
                               lettersChangedTitle(changes));
}

void tell(const QList<LetterChange>& changes)
{
    QList<LetterChange>& pending = pendingChanges();
    const bool queued = !pending.isEmpty();
    for (const LetterChange& c : changes)
        if (!pending.contains(c)) pending.append(c);
    if (!queued) QMetaObject::invokeMethod(qApp, &tellPending, Qt::QueuedConnection);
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
        connect(box, &QLineEdit::textChanged, this, [this] { changed(); });
    }

    void changed()
    {
        if (fixing_ || !holdsFileText(box_)) return;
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
        tell(changes);
    }

private:
    QLineEdit* box_;
    bool fixing_ = false;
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

    // The whole text, as it stands.
    void holdAll()
    {
        low_ = 0;
        high_ = document_->characterCount();
        changed();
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
        tell(changes);
    }

    QWidget* box_;
    QPointer<QTextDocument> document_;
    int low_ = std::numeric_limits<int>::max();
    int high_ = -1;
    bool fixing_ = false;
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
        if (e->type() == QEvent::Polish && watched->isWidgetType()) hold(static_cast<QWidget*>(watched));
        return false;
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
