/*
 * Turns text files into box lines and box text back into file bytes, and cuts a text to a given
 * room. Reading brings the line ends to "\n"; writing turns them into CR LF again.
 */
#include "library/CommentText.h"
#include "common/FileIO.h"
#include "common/TextRules.h"

#include <QFile>
#include <algorithm>

namespace qv {

std::optional<QStringList> readTextFileLines(const QString& path, qint64 maxBytes, bool* cut)
{
    if (cut) *cut = false;
    QByteArray bytes;
    if (maxBytes < 0) {
        if (readWholeFile(path, bytes) != 0) return std::nullopt;
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
        bytes.resize(maxBytes);
        const qint64 n = file.read(bytes.data(), maxBytes);
        if (n < 0) return std::nullopt;
        bytes.resize(n);
        if (cut) *cut = file.size() > n;
    }
    QString text = fromCp1252(bytes);
    // CR LF goes first: were lone CRs replaced before it, each CR LF would become two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // split would give one empty line for an empty text; an empty file has none.
    if (text.isEmpty()) return QStringList();
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text.split(QLatin1Char('\n'));
}

QString appendTextLines(const QString& boxText, const QStringList& lines)
{
    QString t = boxText;
    for (const QString& line : lines) t += QLatin1Char('\n') + line;
    return t;
}

QByteArray commentFileBytes(const QString& boxText)
{
    QString t = boxText;
    // Brought to "\n" first, so that a CR LF already in the text does not end as CR CR LF.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return toCp1252(t + QStringLiteral("\r\n"));
}

int writeCommentFile(const QString& path, const QString& boxText) { return saveWholeFile(path, commentFileBytes(boxText)); }

QString textThatFits(const QString& text, qsizetype room)
{
    if (text.size() <= room) return text;
    if (room <= 0) return QString();
    // "ab\ncd" with room 4 finds the break at 2 and gives "ab", without the break. A first line
    // longer than the room is cut inside.
    const qsizetype lastBreak = text.lastIndexOf(QLatin1Char('\n'), room - 1);
    return text.left(lastBreak > 0 ? lastBreak : room);
}

} // namespace qv
