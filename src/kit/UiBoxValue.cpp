#include "kit/UiBoxValue.h"
#include "kit/UiNumericBox.h"
#include "common/TextRules.h"

#include <QEvent>
#include <cmath>
#include <QLineEdit>
#include <QVariant>

namespace qv {

namespace {

// The value the box last passed to its document or was shown from it.
const char* const kHeld = "qvBoxValueHeld";
// The value before the brewer's typing: what the document gets back while
// the text cannot be read.
const char* const kBefore = "qvBoxValueBefore";
// The text that showed the value before the typing.
const char* const kBeforeText = "qvBoxValueBeforeText";
// Set while showNumber writes the text: the document's own number is not passed back.
const char* const kShowing = "qvBoxValueShowing";

// A value kept on the box: invalid for nothing kept, a list of none for no
// value, a list of one for a number.
QVariant kept(BoxValue value) { return value ? QVariantList{*value} : QVariantList{}; }

std::optional<BoxValue> keptValue(const QLineEdit* box, const char* name)
{
    const QVariant v = box->property(name);
    if (!v.isValid()) return std::nullopt;
    const QVariantList l = v.toList();
    return l.isEmpty() ? BoxValue{} : BoxValue{l.first().toDouble()};
}

// Whether the brewer's text in the box reads as no number the box keeps, as
// the box itself judges it when it is left.
bool typedUnreadable(const QLineEdit* box)
{
    if (const auto* n = qobject_cast<const NumericBox*>(box)) return n->holdsUnreadableText();
    const QWidget* window = box->window();
    return window && window->focusWidget() == box && focusedBoxUnreadable(window);
}

// Keeps the value before the typing, as the brewer comes into the box and
// leaves it: the number the document holds from the box then, and the text
// that showed it where that text reads.
class BeforeTyping : public QObject {
public:
    explicit BeforeTyping(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (watched == box_ && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut)) {
            // What the document holds from the box now (a text that cannot
            // be read, back from its message, has given it the value from
            // before it was typed; a rounded text, the number it rounds).
            const std::optional<BoxValue> reads = passableValue(box_);
            std::optional<BoxValue> v = keptValue(box_, kHeld);
            if (!v) v = reads;
            if (v) box_->setProperty(kBefore, kept(*v));
            if (reads) box_->setProperty(kBeforeText, box_->text());
        }
        return false;
    }

private:
    QLineEdit* box_;
};

} // namespace

QString passedText(const QLineEdit* box, BoxValue value)
{
    if (passableValue(box) == std::optional<BoxValue>(value)) return box->text();
    // The number from before the typing, as it was shown then.
    const QVariant shown = box->property(kBeforeText);
    if (keptValue(box, kBefore) == std::optional<BoxValue>(value) && shown.isValid()) return shown.toString();
    return value ? plainNumber(*value) : QString();
}

std::optional<BoxValue> passableValue(const QLineEdit* box, bool emptyIsNoValue)
{
    if (trimBlanks(box->text()).isEmpty()) {
        if (emptyIsNoValue) return BoxValue{};
        return std::nullopt;
    }
    if (typedUnreadable(box)) return std::nullopt;
    const std::optional<double> v = boxNumber(box);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    // Nothing beyond what the box's field can be reaches the document.
    if (const auto* n = qobject_cast<const NumericBox*>(box); n && n->range() && (*v < n->range()->min || *v > n->range()->max))
        return std::nullopt;
    return BoxValue{*v};
}

void passNumbers(QLineEdit* box, std::function<void(BoxValue)> pass, bool emptyIsNoValue)
{
    new BeforeTyping(box);
    if (const std::optional<BoxValue> v = passableValue(box)) {
        box->setProperty(kBefore, kept(*v));
        box->setProperty(kBeforeText, box->text());
    }
    QObject::connect(box, &QLineEdit::textChanged, box, [box, pass = std::move(pass), emptyIsNoValue] {
        // The brewer's edit marks the text modified; the program's setText clears it.
        const bool typed = box->isModified();
        if (box->property(kShowing).toBool()) return;
        std::optional<BoxValue> v = passableValue(box, emptyIsNoValue);
        // A text the program wrote is the one before any typing from here on.
        if (!typed && v) {
            box->setProperty(kBefore, kept(*v));
            box->setProperty(kBeforeText, box->text());
        }
        // While the text cannot be read the document has the number from
        // before the typing, never one a part of the text read as.
        if (!v) v = keptValue(box, kBefore);
        if (!v) return;
        box->setProperty(kHeld, kept(*v));
        pass(*v);
    });
}

void showNumber(QLineEdit* box, BoxValue value, const QString& text)
{
    const std::optional<BoxValue> now = passableValue(box, true);
    // The box being typed in (the one its window's focus is in, the window
    // active or not) holds the brewer's text while it reads: the document's
    // number came from it ("7.0" stays as typed, an emptied box stays empty).
    const bool says = now && box->window()->focusWidget() == box && box->isModified();
    // A text the box cannot read stays for the brewer to correct while the
    // document has not moved from the number the box gave it.
    const bool beingCorrected = !now && keptValue(box, kHeld) == std::optional<BoxValue>(value);
    if (!says && !beingCorrected) {
        // The document's number came from elsewhere (another recipe, a
        // conversion): it is the one before any typing from here on.
        box->setProperty(kBefore, kept(value));
        box->setProperty(kBeforeText, text);
        if (box->text() != text) {
            box->setProperty(kShowing, true);
            box->setText(text);
            box->setProperty(kShowing, false);
        }
    }
    box->setProperty(kHeld, kept(value));
}

} // namespace qv
