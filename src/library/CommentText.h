#pragma once
// Plain text files in and out of the comment boxes (the recipe comments and
// the recipe reader): Windows-1252 text with CR LF line ends. A box holds its
// lines separated by "\n".
#include <QString>
#include <QStringList>
#include <optional>

namespace qv {

// The lines of a text file; a line ends at CR LF, CR or LF, and the last line
// needs no end. Nothing when the file cannot be read. With maxBytes, no more
// of the file is read (*cut tells whether the file went on).
std::optional<QStringList> readTextFileLines(const QString& path, qint64 maxBytes = -1, bool* cut = nullptr);

// The start of a box text that fits in `room` characters: cut after its last
// line break within them when it has one, so no line is taken in part.
QString textThatFits(const QString& text, qsizetype room);

// The box text with each line appended after a line break of its own (so an
// empty box starts with an empty line).
QString appendTextLines(const QString& boxText, const QStringList& lines);

// The box text as a file: its lines with CR LF, one more CR LF at the end.
QByteArray commentFileBytes(const QString& boxText);

// Writes the box text to the file (replacing it); 0 or the error number.
int writeCommentFile(const QString& path, const QString& boxText);

} // namespace qv
