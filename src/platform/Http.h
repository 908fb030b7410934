#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>

namespace qv {

struct HttpReply {
    bool ok = false;        // transfer finished and the status was 2xx
    int status = 0;         // HTTP status, 0 when no reply came
    QByteArray body;
    QString error;
};

// A GET that nobody waits on: it returns at once, and `done` runs later from
// the event loop with the reply (or the failure, or the time-out), unless
// `context` is gone by then. No thread and no event loop of its own, so
// nothing is ever blocked on the network, and quitting abandons the request.
class Http {
public:
    virtual ~Http() = default;
    virtual void get(const QString& url, int timeoutMs, QObject* context,
                     const std::function<void(const HttpReply&)>& done) = 0;
};

} // namespace qv
