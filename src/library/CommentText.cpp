#include "library/CommentText.h"
#include "common/SettingsKeys.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "common/DialogFolders.h"
#include "platform/Platform.h"

#include <QFileInfo>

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

std::optional<QString> importCommentText(const QString& boxText)
{
    const QString title = QStringLiteral("Import Text File");
    const QString path = platform::openFileInRememberedFolder(settingsKeys::comments::section, commentFileRequest(title));
    if (path.isEmpty()) return std::nullopt;
    const std::optional<QStringList> lines = readTextFileLines(path);
    if (!lines) {
        platform::prompt().message(QStringLiteral("File '") + path + QStringLiteral("' could not be read."),
                                   MsgButtons::OK, MsgIcon::Exclamation, title);
        return std::nullopt;
    }
    return appendTextLines(boxText, *lines);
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
