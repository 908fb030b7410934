#pragma once
// A plain line box that holds a number shows, on leaving, what it read, as a
// NumericBox does: the text read as a box reads it (parseBoxNumber, with the
// field's range where it has one) and written again in the desktop's plain
// form where the text says it otherwise, which the window's own readings take
// whole ("0,5" becomes "0.5" on a desktop with a decimal point). A text that
// is no number stays as typed.
#include "common/TextRules.h"
#include "kit/UiNumericBox.h"

#include <QLineEdit>
#include <optional>

namespace qv {

// The number read; nothing (and the text untouched) when it is no number.
inline std::optional<double> showBoxNumber(QLineEdit* box, std::optional<NumberRange> range = std::nullopt)
{
    const QString typed = box->text();
    if (trimBlanks(typed).isEmpty()) return std::nullopt;
    // Without a range of its own, the box's rule reads it: every box of one
    // field reads a text alike.
    const std::optional<double> v = parseBoxNumber(typed, range.value_or(boxNumberRule(box).values()));
    if (!v) return v;
    const QChar dp = regional().decimalPoint;
    const bool otherSign = typed.contains(dp == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.'));
    if (val(typed) != *v || otherSign) box->setText(plainNumber(*v));
    return v;
}

// A number the program shows in a box it may round for showing (a quantity,
// a cost worked out in another unit): while the box still shows the text it
// was given, its number is the one shown, whole, never what the rounded text
// reads; once the brewer changes the text, the text is what counts.
class ShownNumber {
public:
    void show(QLineEdit* box, double value, const QString& text)
    {
        box->setText(text);
        value_ = value;
        text_ = box->text();
    }
    // The number shown, while the box shows it as it was given.
    std::optional<double> unchanged(const QLineEdit* box) const
    {
        if (value_ && box->text() == text_) return value_;
        return std::nullopt;
    }

private:
    std::optional<double> value_;
    QString text_;
};

} // namespace qv
