#include "recipe/CommentText.h"
#include "common/FileIO.h"
#include "common/ImportReader.h"
#include "common/TextRules.h"

#include <QFile>
#include <algorithm>

namespace qv {

std::optional<QStringList> readTextFileLines(const QString& path, qsizetype maxChars, bool* cut)
{
    if (cut) *cut = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Line by line, never more than the text may hold: a file of one huge
    // line costs no more than the room it may fill. The file is read in its
    // own encoding, every letter kept: the box it goes to holds it to the
    // data files' letters and tells.
    const qsizetype room = std::max<qsizetype>(maxChars, 0);
    ImportLineReader reader(file, room + 1);
    reader.keepEveryCharacter();
    QStringList lines;
    qsizetype taken = 0;
    QString line;
    while (reader.next(line)) {
        // Each line comes with a line break in the box.
        taken += line.size() + 1;
        lines << line;
        if (reader.cut() || taken > room + 1) {
            if (cut) *cut = true;
            break;
        }
    }
    if (reader.error() != 0) return std::nullopt;
    return lines;
}

QString appendTextLines(const QString& boxText, const QStringList& lines)
{
    QString t = boxText;
    for (const QString& line : lines) t += QLatin1Char('\n') + line;
    return t;
}

QByteArray commentFileBytes(const QString& boxText)
{
    // No substitute byte: a letter the file cannot hold is its nearest.
    QString t = cp1252Text(boxText);
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return toCp1252(t + QStringLiteral("\r\n"));
}

QString textThatFits(const QString& text, qsizetype room)
{
    if (text.size() <= room) return text;
    if (room <= 0) return QString();
    const qsizetype lastBreak = text.lastIndexOf(QLatin1Char('\n'), room - 1);
    return text.left(lastBreak > 0 ? lastBreak : room);
}

} // namespace qv
