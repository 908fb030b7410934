#include "library/UiCommentFiles.h"
#include "library/CommentText.h"
#include "common/SettingsKeys.h"
#include "common/DialogFolders.h"
#include "platform/Platform.h"

#include <algorithm>

namespace qv {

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
