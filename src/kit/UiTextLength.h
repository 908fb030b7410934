#pragma once
// Boxes for a text that a data file keeps to a length: a fixed-width field of
// a record, or a comment of at most so many characters. The box takes no
// more than the file keeps. A typed key, a paste or a drop that would make
// the text longer is refused whole, with a beep, so nothing typed is lost
// without a sign (a paste is never cut to fit). A text the program puts in
// (what it read from the file) is not refused; a change that shortens a text
// is always taken.
class QLineEdit;
class QPlainTextEdit;
class QString;

namespace qv {

void holdToLength(QLineEdit* box, int characters);
// `lineBreak`: the characters the file gives each line break (2 where it
// keeps a carriage return and a line feed).
void holdToLength(QPlainTextEdit* box, int characters, int lineBreak = 2);

// The characters a text takes in such a field.
int storedLength(const QString& text, int lineBreak);

} // namespace qv
