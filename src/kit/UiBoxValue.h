#pragma once
// A number box tied to one number of a document. The document holds the
// number, never the box's text: on each change of the text the box passes
// the document a number only when its whole text reads by the box's rule
// (boxNumber, and the box's own judgement of what the brewer typed), and an
// empty text as "no value" where the field has one. While the text cannot be
// read the box passes nothing, so the document and every figure any window
// shows from it keep the number from before the typing; the box tells when
// it is left or a command settles it (the kit's gate).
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

// Connects the box's changes to the document: `pass` is called with each
// value the text gives (passableValue), and never while it gives none.
void passNumbers(QLineEdit* box, std::function<void(BoxValue)> pass, bool emptyIsNoValue = true);

// Shows the document's number in the box as `text`, unless the box already
// says it (its text reads as that number), or it holds a text it cannot read
// and the document still has the number the box last passed or showed: the
// brewer's text stays to be corrected. A value the document took from
// elsewhere (another recipe, a conversion) replaces the text.
void showNumber(QLineEdit* box, BoxValue value, const QString& text);

} // namespace qv
