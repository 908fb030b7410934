#include "recipe/UiCommentFiles.h"
#include "recipe/CommentText.h"
#include "common/SettingsKeys.h"
#include "common/DialogFolders.h"
#include "common/TextRules.h"
#include "platform/Platform.h"
#include "services/Global.h"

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

std::optional<QString> importCommentText(const QString& boxText, qsizetype maxChars, bool* cut, QString* fileName)
{
    if (cut) *cut = false;
    const QString title = QStringLiteral("Import Text File");
    const QString path = platform::openFileInRememberedFolder(settingsKeys::comments::section, commentFileRequest(title));
    if (path.isEmpty()) return std::nullopt;
    if (fileName) *fileName = path;
    bool fileCut = false;
    const std::optional<QStringList> lines = readTextFileLines(path, std::max<qsizetype>(0, maxChars - boxText.size()), &fileCut);
    if (!lines) {
        platform::prompt().message(QStringLiteral("File '") + path + QStringLiteral("' could not be read."),
                                   MsgButtons::OK, MsgIcon::Exclamation, title);
        return std::nullopt;
    }
    const QString all = appendTextLines(boxText, *lines);
    const bool over = fileCut || all.size() > maxChars;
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
    // The reader's text may hold any letter: what the file cannot hold is
    // told before it is written.
    QList<LetterChange> changes;
    cp1252Text(boxText, &changes);
    if (!changes.isEmpty())
        platform::prompt().message(lettersChangedMessage(changes, true), MsgButtons::OK, MsgIcon::Information,
                                   lettersChangedTitle(changes));
    // A full disk is told and may be written again; the old file stays whole meanwhile.
    saveUserFile(path, commentFileBytes(boxText), path, QStringLiteral("mnuFileExport_Click"));
}

} // namespace qv
