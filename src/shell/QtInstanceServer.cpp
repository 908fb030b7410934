#include "shell/QtInstanceServer.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <memory>

namespace qv {

namespace {
// One line each way: the arguments as a JSON array of strings (a path may hold
// blanks, quotes and even line breaks of its own), then "OK".
constexpr qint64 kMaxMessage = 64 * 1024;
const QByteArray kAnswer("OK\n");

// The arguments a line carries; anything but an array of strings carries none.
QStringList argumentsOfLine(const QByteArray& line)
{
    const QJsonDocument doc = QJsonDocument::fromJson(line);
    QStringList args;
    for (const QJsonValue& v : doc.array())
        if (v.isString()) args << v.toString();
    return args;
}
} // namespace

InstanceServer::InstanceServer(QObject* parent) : QObject(parent) {}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::listen(const QString& serverName)
{
    delete server_;
    server_ = new QLocalServer(this);
    // Only this user may talk to it.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(serverName)) {
        // A socket file left by a program that is gone (the lock said so).
        QLocalServer::removeServer(serverName);
        if (!server_->listen(serverName)) return false;
    }
    connect(server_, &QLocalServer::newConnection, this, &InstanceServer::onNewConnection);
    return true;
}

void InstanceServer::onNewConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() > kMaxMessage) {
                socket->abort();
                return;
            }
            const qsizetype end = buffer->indexOf('\n');
            if (end < 0) return;
            waiting_.append(argumentsOfLine(buffer->left(end)));
            buffer->clear();
            socket->write(kAnswer);
            socket->flush();
            socket->disconnectFromServer();
            deliver();
        });
    }
}

void InstanceServer::setHandler(const std::function<void(const QStringList&)>& handler)
{
    handler_ = handler;
    deliver();
}

void InstanceServer::deliver()
{
    if (!handler_) return;
    while (!waiting_.isEmpty()) handler_(waiting_.takeFirst());
}

bool InstanceServer::handOver(const QString& serverName, const QStringList& args, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QLocalSocket socket;
    // The running program may be between taking the lock and listening: try again a while.
    for (;;) {
        socket.connectToServer(serverName);
        if (socket.waitForConnected(500)) break;
        if (timer.elapsed() > timeoutMs) return false;
        QThread::msleep(100);
    }
    socket.write(QJsonDocument(QJsonArray::fromStringList(args)).toJson(QJsonDocument::Compact) + '\n');
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    QByteArray answer;
    while (!answer.contains('\n')) {
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0 || !socket.waitForReadyRead(int(left))) return false;
        answer += socket.readAll();
    }
    return answer.startsWith("OK");
}

} // namespace qv
