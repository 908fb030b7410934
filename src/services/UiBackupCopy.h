#pragma once
// The copy of a backup's files, with the box that lets the user copy the
// files that failed again.
#include "services/DatabaseBackup.h"

namespace qv {

// copyFileSet into a backup folder. While files fail, the user is shown
// `failedText` and each file that failed, and may copy those again (once
// there is room on the disk, say) up to kMaxRetries times; the last report
// has only OK. The copy as it finally stands.
FileSetCopy copyBackupFiles(const QStringList& names, const QString& fromFolder, const QString& toFolder,
                            const QString& failedText, const QString& title);

} // namespace qv
