#pragma once
// The update check's question: the download page is offered when the site
// announces a newer version.
#include "shell/UpdateCheck.h"

#include <QObject>
#include <functional>

namespace qv::update {

// The site's answer (or failure): ask when a newer version is announced, open
// the download page on Yes, and store the next due date.
void answerUpdateCheck(const HttpReply& reply);

// The check, when due: asks the site and returns at once. When the answer
// comes, and `context` is still there, it is answered as above and then
// `finished` runs. Nothing is shown unless a newer version is announced.
// False when no check was due (nothing was asked).
bool checkForUpdate(QObject* context, const std::function<void()>& finished = {}, int timeoutMs = kTimeoutMs);

} // namespace qv::update
