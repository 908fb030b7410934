#pragma once
// Plain text files in and out of the comment boxes (the recipe comments and
// the recipe reader): written as Windows-1252 text with CR LF line ends, read
// in the encoding they are written in (UTF-8 or Windows-1252, textFileEncoding).
// A box holds its lines separated by "\n".
#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

// The lines of a text file, read one by one in the file's own encoding with
// every letter it has; a line ends at CR LF, CR or LF,
// and the last line needs no end. Nothing when the file cannot be read. The
// reading stops once the lines, each with a line break, pass maxChars
// characters (the last line may be only the start of one; *cut tells).
std::optional<QStringList> readTextFileLines(const QString& path, qsizetype maxChars, bool* cut = nullptr);

// The start of a box text that fits in `room` characters: cut after its last
// line break within them when it has one, so no line is taken in part.
QString textThatFits(const QString& text, qsizetype room);

// The box text with each line appended after a line break of its own (so an
// empty box starts with an empty line).
QString appendTextLines(const QString& boxText, const QStringList& lines);

// The box text as a file: its lines with CR LF, one more CR LF at the end.
QByteArray commentFileBytes(const QString& boxText);

} // namespace qv
