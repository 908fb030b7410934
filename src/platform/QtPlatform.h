#pragma once
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

namespace qv {

class Http;

// Installs the Qt implementations of every seam (message boxes, file dialogs,
// QSettings for "Quintavelo 2", process start, HTTP, termination, events).
void installQtPlatform();

// A fresh instance of the program's message-box prompt (the real modal boxes).
class Prompt;
std::unique_ptr<Prompt> makeQtPrompt();

// While it lives, the splash windows on screen stand aside (hidden) so that a
// modal box shown during start-up is never covered by a topmost splash; they
// come back when it ends.
class SplashYield {
public:
    SplashYield();
    ~SplashYield();
    SplashYield(const SplashYield&) = delete;
    SplashYield& operator=(const SplashYield&) = delete;
    bool yielded() const { return !hidden_.empty(); }

private:
    std::vector<QPointer<QWidget>> hidden_;
};

// A fresh instance of the program's event pump (its start-up wait).
class EventPump;
std::unique_ptr<EventPump> makeQtEventPump();

// A fresh instance of the program's HTTP client, for exercising it against a
// local server: the network module is loaded from the folder (the program's
// own folder when empty) on the first request.
std::unique_ptr<Http> makeQtHttp(const QString& moduleFolder = QString());

} // namespace qv
