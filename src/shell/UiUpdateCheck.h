#pragma once
// The update check's question: the download page is offered when the site
// announces a newer version.
#include "shell/UpdateCheck.h"

namespace qv::update {

// The site's answer (or failure): ask when a newer version is announced, open
// the download page on Yes, and store the next due date.
void answerUpdateCheck(const HttpReply& reply);

// The whole check in one go, when due: fetch, then answer. Nothing is shown
// unless a newer version is announced. The program runs the fetch in the
// background after its main window shows, and answers when the reply comes.
void checkForUpdate(int timeoutMs = kTimeoutMs);

} // namespace qv::update
