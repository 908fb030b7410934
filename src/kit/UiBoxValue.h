#pragma once
// A number box tied to one number of a document. The document holds the
// number, never the box's text: on each change of the text the box passes
// the document the number its whole text reads as by the box's rule
// (boxNumber, and the box's own judgement of what the brewer typed), and an
// empty text as "no value" where the field has one. While the text cannot be
// read the box passes the number from before the typing (what the box held
// when the brewer came into it), never one that a part of the text reads as,
// so the document and every figure any window shows from it keep that number;
// the box tells when it is left or a command settles it (the kit's gate).
//
// Use: `passNumbers(box, [doc](BoxValue v) { doc.setThing(v); });` and, where
// the window shows the document again, `showNumber(box, doc.thing(), text)`.
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

namespace qv {

// What a box's text gives its document: a number, or no value (an empty box).
using BoxValue = std::optional<double>;

// What the box passes now: a number its whole text reads as by the box's
// rule, no value for an empty text where `emptyIsNoValue`, and nothing at
// all (the outer optional empty) for a text the box cannot read, or an empty
// one where the field must have a number.
std::optional<BoxValue> passableValue(const QLineEdit* box, bool emptyIsNoValue = true);

// The text that shows a value the box passed: the box's own text where it
// reads as that value, else the value in the desktop's plain form (the number
// from before the typing while the text cannot be read).
QString passedText(const QLineEdit* box, BoxValue value);

// Connects the box's changes to the document: `pass` is called with each
// value the text gives (passableValue), and with the value from before the
// typing when it gives none.
void passNumbers(QLineEdit* box, std::function<void(BoxValue)> pass, bool emptyIsNoValue = true);

// Shows the document's number in the box as `text`, unless the box already
// says it (its text reads as that number), or it holds a text it cannot read
// and the document still has the number the box last passed or showed: the
// brewer's text stays to be corrected. A value the document took from
// elsewhere (another recipe, a conversion) replaces the text.
void showNumber(QLineEdit* box, BoxValue value, const QString& text);

} // namespace qv
