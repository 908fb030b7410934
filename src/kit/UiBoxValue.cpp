#include "kit/UiBoxValue.h"
#include "kit/UiNumericBox.h"
#include "common/TextRules.h"

#include <QLineEdit>
#include <QVariant>

namespace qv {

namespace {

// The value the box last passed to its document or was shown from it.
const char* const kHeld = "qvBoxValueHeld";
const char* const kHeldNone = "qvBoxValueHeldNone";
// Set while showNumber writes the text: the document's own number is not passed back.
const char* const kShowing = "qvBoxValueShowing";

void remember(QLineEdit* box, BoxValue value)
{
    box->setProperty(kHeld, value ? QVariant(*value) : QVariant());
    box->setProperty(kHeldNone, !value.has_value());
}

// Whether the box holds `value` as the one it last passed or was shown.
bool holds(const QLineEdit* box, BoxValue value)
{
    const QVariant held = box->property(kHeld);
    if (!value) return !held.isValid() && box->property(kHeldNone).toBool();
    return held.isValid() && held.toDouble() == *value;
}

// Whether the brewer's text in the box reads as no number the box keeps, as
// the box itself judges it when it is left.
bool typedUnreadable(const QLineEdit* box)
{
    if (const auto* n = qobject_cast<const NumericBox*>(box)) return n->holdsUnreadableText();
    const QWidget* window = box->window();
    return window && window->focusWidget() == box && focusedBoxUnreadable(window);
}

} // namespace

std::optional<BoxValue> passableValue(const QLineEdit* box, bool emptyIsNoValue)
{
    if (trimBlanks(box->text()).isEmpty()) {
        if (emptyIsNoValue) return BoxValue{};
        return std::nullopt;
    }
    if (typedUnreadable(box)) return std::nullopt;
    const std::optional<double> v = boxNumber(box);
    if (!v) return std::nullopt;
    return BoxValue{*v};
}

void passNumbers(QLineEdit* box, std::function<void(BoxValue)> pass, bool emptyIsNoValue)
{
    QObject::connect(box, &QLineEdit::textChanged, box, [box, pass = std::move(pass), emptyIsNoValue] {
        if (box->property(kShowing).toBool()) return;
        const std::optional<BoxValue> v = passableValue(box, emptyIsNoValue);
        if (!v) return;
        remember(box, *v);
        pass(*v);
    });
}

void showNumber(QLineEdit* box, BoxValue value, const QString& text)
{
    const std::optional<BoxValue> now = passableValue(box, true);
    // The box already says it: the brewer's "7.0" stays as typed.
    const bool says = now && *now == value;
    // A text the box cannot read stays for the brewer to correct while the
    // document has not moved from the number before the typing.
    const bool beingCorrected = !now && holds(box, value);
    if (!says && !beingCorrected && box->text() != text) {
        box->setProperty(kShowing, true);
        box->setText(text);
        box->setProperty(kShowing, false);
    }
    remember(box, value);
}

} // namespace qv
