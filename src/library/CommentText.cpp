#include "library/CommentText.h"
#include "common/SettingsKeys.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "common/DialogFolders.h"
#include "platform/Platform.h"

#include <QFile>
#include <QFileInfo>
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

namespace {

FileDialogRequest commentFileRequest(const QString& title)
{
    FileDialogRequest request;
    request.title = title;
    request.filter = QStringLiteral("Text Files (*.txt)|*.txt|All Files (*.*)|*.*");
    request.filterIndex = 1;
    request.fileMustExist = false;
    request.overwritePrompt = false;
    return request;
}

} // namespace

QString textThatFits(const QString& text, qsizetype room)
{
    if (text.size() <= room) return text;
    if (room <= 0) return QString();
    const qsizetype lastBreak = text.lastIndexOf(QLatin1Char('\n'), room - 1);
    return text.left(lastBreak > 0 ? lastBreak : room);
}

std::optional<QString> importCommentText(const QString& boxText, qsizetype maxChars, bool* cut)
{
    if (cut) *cut = false;
    const QString title = QStringLiteral("Import Text File");
    const QString path = platform::openFileInRememberedFolder(settingsKeys::comments::section, commentFileRequest(title));
    if (path.isEmpty()) return std::nullopt;
    // A byte is one character of the box, a CR LF pair one line break: twice
    // the room left, and a line end more, fill the box.
    bool fileCut = false;
    const qint64 room = std::max<qint64>(0, maxChars - boxText.size());
    const std::optional<QStringList> lines = readTextFileLines(path, maxChars < 0 ? -1 : 2 * room + 2, &fileCut);
    if (!lines) {
        platform::prompt().message(QStringLiteral("File '") + path + QStringLiteral("' could not be read."),
                                   MsgButtons::OK, MsgIcon::Exclamation, title);
        return std::nullopt;
    }
    const QString all = appendTextLines(boxText, *lines);
    const bool over = maxChars >= 0 && (fileCut || all.size() > maxChars);
    if (cut) *cut = over;
    if (!over) return all;
    // The file went on: the last line read may be only the start of one.
    return textThatFits(all, std::min(all.size() - 1, maxChars));
}

void exportCommentText(const QString& boxText)
{
    const QString title = QStringLiteral("Export Comments to File");
    FileDialogRequest request = commentFileRequest(title);
    request.fileName = QStringLiteral("*.txt");
    const QString path = platform::saveFileInRememberedFolder(settingsKeys::comments::section, request);
    if (path.isEmpty()) return;
    if (writeCommentFile(path, boxText) != 0)
        platform::prompt().message(QStringLiteral("File '") + path + QStringLiteral("' could not be written."),
                                   MsgButtons::OK, MsgIcon::Exclamation, title);
}

} // namespace qv
