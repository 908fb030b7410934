#pragma once
#include <QByteArray>
#include <QString>

namespace qv {

struct HttpReply {
    bool ok = false;        // transfer finished and the status was 2xx
    int status = 0;         // HTTP status, 0 when no reply came
    QByteArray body;
    QString error;
};

class Http {
public:
    virtual ~Http() = default;
    virtual HttpReply getText(const QString& url, int timeoutMs) = 0;
};

} // namespace qv
