/*
 * Copies a set of backup files and, while some fail, lists them in a message and retries just
 * those if the user agrees.
 */
#include "services/UiBackupCopy.h"
#include "services/Global.h"
#include "platform/Platform.h"

namespace qv {

FileSetCopy copyBackupFiles(const QStringList& names, const QString& fromFolder, const QString& toFolder,
                            const QString& failedText, const QString& title)
{
    FileSetCopy copy = copyFileSet(names, fromFolder, toFolder);
    for (int retries = 0; !copy.failed.isEmpty(); ++retries) {
        // With a kMaxRetries of 2, the first two messages offer Retry and the third only OK, which
        // ends the loop.
        const bool canRetry = retries < kMaxRetries;
        QString text = failedText + failureLines(copy.failed);
        if (canRetry) text += QStringLiteral("\n\nChoose Retry to copy them again (once there is room on the disk, for example).");
        const MsgAnswer answer =
            platform::prompt().message(text, canRetry ? MsgButtons::RetryCancel : MsgButtons::OK, MsgIcon::Critical, title);
        if (!canRetry || answer != MsgAnswer::Retry) break;
        QStringList again;
        for (const FileCopyFailure& f : copy.failed) again << f.fileName;
        const FileSetCopy next = copyFileSet(again, fromFolder, toFolder);
        // Copied and missing add up over the rounds, but failed is replaced, so it holds only what
        // still fails.
        copy.copied += next.copied;
        copy.missing += next.missing;
        copy.failed = next.failed;
    }
    return copy;
}

} // namespace qv
