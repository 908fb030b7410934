#include "shell/QtErrorReporter.h"
#include "common/AppPaths.h"
#include "common/FileIO.h"
#include "common/TextRules.h"
#include "platform/Platform.h"

namespace qv {

ReportAnswer QtErrorReporter::report(const ErrorReport& r)
{
    // The header goes out before the box is shown, as the log is started first.
    const QString logPath = paths::errorLogPath();
    if (r.startsLog)
        saveWholeFile(logPath, toCp1252(r.logHead));
    else
        appendToFile(logPath, toCp1252(r.logHead));
    const MsgAnswer answer = platform::prompt().message(r.text, r.buttons, MsgIcon::None, r.title);
    appendToFile(logPath, toCp1252(r.logEntry));
    if (r.fatal) platform::terminator().terminate(1);
    return answer == MsgAnswer::Cancel ? ReportAnswer::Cancel : ReportAnswer::OK;
}

void QtErrorReporter::warn(const Notice& notice)
{
    platform::prompt().message(notice.text, notice.buttons, notice.icon, notice.title);
}

} // namespace qv
