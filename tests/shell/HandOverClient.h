#pragma once
// Second starts as the tests need them: one that waits for its answer as a
// real start does, on a thread of its own, and one that hands its line over
// and ends at once, without waiting (it was ended, or gave up): the program
// must never handle that one's file.
#include "shell/QtInstanceServer.h"

#include <atomic>
#include <thread>
#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qv::test {

// A start that waits for the running program's answer: answer() is -1 until
// it has one, then the InstanceServer::HandOver it got.
class WaitingStart {
public:
    WaitingStart(const QString& serverName, const QStringList& args, int timeoutMs = 5000)
        : thread_([this, serverName, args, timeoutMs] { answer_ = int(InstanceServer::handOver(serverName, args, timeoutMs)); })
    {
    }
    ~WaitingStart() { join(); }
    WaitingStart(const WaitingStart&) = delete;
    WaitingStart& operator=(const WaitingStart&) = delete;
    int answer() const { return answer_; }
    void join()
    {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::atomic<int> answer_{-1};
    std::thread thread_;
};

inline bool handOverAndGo(const QString& socketPath, const QStringList& args)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const QByteArray line = QJsonDocument(QJsonArray::fromStringList(args)).toJson(QJsonDocument::Compact) + '\n';
    const bool sent = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                      ::send(fd, line.constData(), size_t(line.size()), MSG_NOSIGNAL) == line.size();
    ::close(fd);
    return sent;
}

} // namespace qv::test
