/*
 * Asks the web for the version file when a check is due, offers the download page if the reply
 * names a newer version, then sets the next check.
 */
#include "shell/UiUpdateCheck.h"
#include "platform/Platform.h"

namespace qv::update {

void answerUpdateCheck(const HttpReply& reply)
{
    if (offersNewerVersion(reply)) {
        const MsgAnswer answer =
            platform::prompt().message(QStringLiteral("A New Version of Quintavelo is available.  Download it Now?"),
                                       MsgButtons::YesNo, MsgIcon::Information, QStringLiteral("Quintavelo Updates"));
        // A browser that does not start is no reason to stop the program starting.
        if (answer == MsgAnswer::Yes) platform::launcher().openUrl(downloadPageUrl());
    }
    // Reached on a No and on a reply that offers nothing too, so neither repeats the question at
    // once.
    scheduleNextUpdateCheck();
}

bool checkForUpdate(QObject* context, const std::function<void()>& finished, int timeoutMs)
{
    // On false no request is made and finished is not called.
    if (!updateCheckDue()) return false;
    platform::http().get(versionFileUrl(), timeoutMs, context, [finished](const HttpReply& reply) {
        answerUpdateCheck(reply);
        if (finished) finished();
    });
    return true;
}

} // namespace qv::update
