#include "library/CommentText.h"
#include "common/FileIO.h"
#include "common/TextRules.h"

namespace qv {

std::optional<QStringList> readTextFileLines(const QString& path)
{
    QByteArray bytes;
    if (readWholeFile(path, bytes) != 0) return std::nullopt;
    QString text = fromCp1252(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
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
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return toCp1252(t + QStringLiteral("\r\n"));
}

int writeCommentFile(const QString& path, const QString& boxText) { return saveWholeFile(path, commentFileBytes(boxText)); }

} // namespace qv
