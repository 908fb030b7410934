#include "shell/QtInstanceServer.h"
#include "kit/UiForm.h"
#include "shell/UiProgramEnd.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// A plain local stream socket rather than the network library's: that library
// and all it pulls in would otherwise be loaded at every start for this alone.

namespace qv {

namespace {
// One line from the second start: the arguments as a JSON array of strings (a
// path may hold blanks, quotes and even line breaks of its own). The program
// answers "WAIT" at once (taken in, its turn comes; followed by what it waits
// for, as a JSON array of one string, while it is busy, and again whenever
// that changes), or "SAME" when a start that still waits handed over the
// same (the start ends, adding nothing), then "READY" once it is
// free to handle them. Only a start that is still there and still wants them
// (it answers "GO") has them handled; a start that gave up, timed out or was
// killed has closed its end and never says it, so its file is never taken
// behind its back. "OK" follows once they have been handled, or "ENDING" when
// the program ends before it could: the second start runs once it has ended.
constexpr qsizetype kMaxMessage = 64 * 1024;
const QByteArray kWait("WAIT\n");
const QByteArray kReady("READY\n");
const QByteArray kGo("GO\n");
const QByteArray kTaken("OK\n");
const QByteArray kEnding("ENDING\n");
const QByteArray kSame("SAME\n");

QStringList argumentsOfLine(const QByteArray& line);

// The "WAIT" line, with what the program waits for when it is busy.
QByteArray waitLine(const QString& reason)
{
    if (reason.isEmpty()) return kWait;
    return "WAIT " + QJsonDocument(QJsonArray{reason}).toJson(QJsonDocument::Compact) + '\n';
}
// Whether an answer line (without its line end) is a "WAIT" line, and what it says the program waits for.
bool isWaitLine(const QByteArray& line, QString* reason)
{
    if (line == kWait.trimmed()) {
        reason->clear();
        return true;
    }
    if (!line.startsWith("WAIT ")) return false;
    *reason = argumentsOfLine(line.mid(5)).value(0);
    return true;
}
// How long the program waits for a start's "GO" after its "READY": a start
// that waits answers at once; one that went has closed its end, which tells
// at once too.
constexpr int kGoWaitMs = 2000;

// The arguments a line carries; anything but an array of strings carries none.
QStringList argumentsOfLine(const QByteArray& line)
{
    const QJsonDocument doc = QJsonDocument::fromJson(line);
    QStringList args;
    for (const QJsonValue& v : doc.array())
        if (v.isString()) args << v.toString();
    return args;
}

std::function<qint64(int)>& peerUidSource()
{
    static std::function<qint64(int)> source;
    return source;
}

// The user of the process at the other end of a connected socket; -1 unknown.
qint64 peerUid(int fd)
{
    if (peerUidSource()) return peerUidSource()(fd);
    ucred cred{};
    socklen_t length = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0) return -1;
    return qint64(cred.uid);
}

// A folder only this user can reach: owned by the user, no rights for others.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat info{};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 077) == 0;
}

// A bare name lives in the user's runtime folder; a path is taken as it is.
// Empty when there is no private runtime folder.
QByteArray socketPathOf(const QString& serverName)
{
    if (serverName.startsWith(u'/')) return QFile::encodeName(serverName);
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty() || !isPrivateFolder(QFile::encodeName(folder))) return {};
    return QFile::encodeName(QDir::cleanPath(folder) + u'/' + serverName);
}

// False when the path does not fit in the address.
bool addressOf(const QByteArray& path, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

int localSocket() { return ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0); }

// Whether a program listens on the socket: a connection is taken, or waits
// for a full queue. Only a refusal (nobody listening) tells it is left over.
bool isListenedOn(const sockaddr_un& address)
{
    const int fd = localSocket();
    if (fd < 0) return false;
    const bool refused = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
                         (errno == ECONNREFUSED || errno == ENOENT);
    ::close(fd);
    return !refused;
}

// Binds with only this user allowed to connect: the file is made 0600. The
// mode is set after the bind rather than through the umask, which is the
// whole process's and would reach files other threads make meanwhile. Until
// then the usual umask already keeps others from connecting (connecting
// needs write permission); a file whose mode cannot be set is not kept.
bool bindPrivately(int fd, const sockaddr_un& address)
{
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
    if (::chmod(address.sun_path, S_IRUSR | S_IWUSR) == 0) return true;
    ::unlink(address.sun_path);
    return false;
}

// Waits for the socket to be ready for the events, up to the deadline.
bool waitFor(int fd, short events, const QElapsedTimer& timer, int timeoutMs)
{
    for (;;) {
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0) return false;
        pollfd p{fd, events, 0};
        const int rc = ::poll(&p, 1, int(left));
        if (rc > 0) return true;
        if (rc == 0 || errno != EINTR) return false;
    }
}

// One connection of a second start: its line read as it comes, bounded in
// size. Once the line is in it reads no more (the start's end, which comes at
// once, wakes nothing) and hands on a copy of the line; it is answered,
// finished, closed and deleted as the line is handled or refused.
class Connection : public QObject {
public:
    Connection(int fd, QObject* parent, std::function<void(Connection*, const QByteArray&)> onLine)
        : QObject(parent), fd_(fd), onLine_(std::move(onLine))
    {
        notifier_ = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { readSome(); });
    }
    ~Connection() override
    {
        notifier_->setEnabled(false);
        if (fd_ >= 0) ::close(fd_);
    }

    // An answer line: a few bytes into the socket's buffer, which the second
    // start reads as they come (one that has gone takes nothing).
    void answer(const QByteArray& line)
    {
        if (fd_ >= 0) ::send(fd_, line.constData(), size_t(line.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    // Tells the start the program is ready for its arguments and waits for
    // its "GO": false when the start has gone (its end closed) or says
    // nothing in time.
    bool stillWanted()
    {
        answer(kReady);
        QElapsedTimer timer;
        timer.start();
        QByteArray reply;
        while (fd_ >= 0) {
            char chunk[16];
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                if (!waitFor(fd_, POLLIN, timer, kGoWaitMs)) return false;
                continue;
            }
            if (n <= 0) return false;
            reply.append(chunk, n);
            const qsizetype end = reply.indexOf('\n');
            if (end >= 0) return reply.left(end + 1) == kGo;
            if (reply.size() > kGo.size()) return false;
        }
        return false;
    }
    // Whether the start is still there: one that gave up or was ended has
    // closed its end (it sends nothing more until it is asked).
    bool stillOpen() const
    {
        if (fd_ < 0) return false;
        char c;
        const ssize_t n = ::recv(fd_, &c, 1, MSG_PEEK | MSG_DONTWAIT);
        return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
    }
    // Done with: closed now, deleted by the event loop.
    void finish()
    {
        notifier_->setEnabled(false);
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        deleteLater();
    }

private:
    // Runs in the notifier's slot: it only reads, answers and queues, so
    // nothing in it waits for events (no box) and nothing deletes the notifier.
    void readSome()
    {
        char chunk[4096];
        for (;;) {
            const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return; // more to come
            if (n <= 0) return finish(); // closed or broken before its line ended
            buffer_.append(chunk, n);
            const qsizetype end = buffer_.indexOf('\n');
            if (end >= 0) {
                notifier_->setEnabled(false);
                onLine_(this, buffer_.left(end));
                return;
            }
            if (buffer_.size() > kMaxMessage) return finish();
        }
    }

    int fd_;
    QSocketNotifier* notifier_ = nullptr;
    QByteArray buffer_;
    std::function<void(Connection*, const QByteArray&)> onLine_;
};

// The last answer a start gets; NoAnswer for a line that is none of them.
InstanceServer::HandOver finalAnswer(const QByteArray& line)
{
    if (line == kTaken.trimmed()) return InstanceServer::HandOver::Taken;
    if (line == kEnding.trimmed()) return InstanceServer::HandOver::Ending;
    if (line == kSame.trimmed()) return InstanceServer::HandOver::Same;
    return InstanceServer::HandOver::NoAnswer;
}

// The rest of a start's wait, from the event loop, with the view on screen
// while the program is busy: the program's answers are read as they come
// (`answers` holds those already read), and the brewer may give up, which
// closes the connection so the program handles nothing. NoAnswer when the
// program went away without a last answer.
InstanceServer::HandOver waitShowing(int fd, QByteArray answers, const QString& reason, HandOverWaitView& view)
{
    using HandOver = InstanceServer::HandOver;
    QEventLoop loop;
    HandOver result = HandOver::NoAnswer;
    bool done = false;
    const auto finish = [&](HandOver r) {
        if (done) return;
        done = true;
        result = r;
        loop.quit();
    };
    const std::function<void()> giveUp = [&] { finish(HandOver::GaveUp); };
    const auto show = [&](const QString& why) {
        // A program that is free gets to it at once: nothing to show.
        if (why.isEmpty())
            view.closeWaiting();
        else
            view.showWaiting(why, giveUp);
    };
    const auto readAnswers = [&] {
        for (;;) {
            const qsizetype end = answers.indexOf('\n');
            if (end < 0) break;
            const QByteArray line = answers.left(end);
            answers.remove(0, end + 1);
            QString why;
            if (isWaitLine(line, &why)) {
                show(why);
            } else if (line == kReady.trimmed()) {
                // Its turn has come: the file is handled now and can no longer be given up.
                view.closeWaiting();
                ::send(fd, kGo.constData(), size_t(kGo.size()), MSG_NOSIGNAL);
            } else {
                return finish(finalAnswer(line));
            }
        }
    };
    QSocketNotifier notifier(qintptr(fd), QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        char chunk[256];
        for (;;) {
            const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n > 0) {
                answers.append(chunk, n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            // The program went away.
            readAnswers();
            notifier.setEnabled(false);
            return finish(HandOver::NoAnswer);
        }
        readAnswers();
    });
    show(reason);
    readAnswers();
    if (!done) loop.exec();
    notifier.setEnabled(false);
    view.closeWaiting();
    return result;
}
} // namespace

InstanceServer::InstanceServer(QObject* parent) : QObject(parent) {}

InstanceServer::~InstanceServer()
{
    // What waits now is not handled by this program: its starts run once it has ended.
    refuseWaiting();
    close();
}

void InstanceServer::refuseWaiting()
{
    for (const Arrival& a : std::exchange(waiting_, {})) {
        if (auto* c = static_cast<Connection*>(a.connection.data())) {
            c->answer(kEnding);
            c->finish();
        }
    }
}

void InstanceServer::close()
{
    delete notifier_;
    notifier_ = nullptr;
    if (listenFd_ >= 0) {
        ::close(listenFd_);
        listenFd_ = -1;
        ::unlink(socketPath_.constData());
    }
}

bool InstanceServer::listen(const QString& serverName)
{
    close();
    errorString_.clear();
    const auto fail = [&](const QString& why) {
        errorString_ = QStringLiteral("A second start cannot hand its command line to this program: ") + why;
        qWarning().noquote() << errorString_;
        return false;
    };
    const QByteArray path = socketPathOf(serverName);
    if (path.isEmpty()) return fail(QStringLiteral("the user's runtime folder is missing or not private."));
    const QString shownPath = QFile::decodeName(path);
    sockaddr_un address;
    if (!addressOf(path, address)) return fail(QStringLiteral("the path %1 is too long.").arg(shownPath));
    // Only a socket of this user's that nobody answers on goes (its program
    // is gone); any other file there stays as it is, and so does the socket
    // of a program that still listens, whatever the lock said.
    struct stat info{};
    if (::lstat(path.constData(), &info) == 0) {
        if (!S_ISSOCK(info.st_mode) || info.st_uid != ::getuid())
            return fail(QStringLiteral("%1 is a file that is not this program's.").arg(shownPath));
        if (isListenedOn(address))
            return fail(QStringLiteral("another program listens on %1.").arg(shownPath));
        ::unlink(path.constData());
    }
    const int fd = localSocket();
    if (fd < 0) return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!bindPrivately(fd, address)) {
        const int error = errno;
        ::close(fd);
        return fail(QStringLiteral("%1: %2").arg(shownPath, QString::fromLocal8Bit(std::strerror(error))));
    }
    if (::listen(fd, SOMAXCONN) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(path.constData());
        return fail(QStringLiteral("%1: %2").arg(shownPath, QString::fromLocal8Bit(std::strerror(error))));
    }
    listenFd_ = fd;
    socketPath_ = path;
    notifier_ = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &InstanceServer::onNewConnection);
    return true;
}

QString InstanceServer::socketPath(const QString& serverName) { return QFile::decodeName(socketPathOf(serverName)); }

void InstanceServer::setPeerUidSource(std::function<qint64(int)> source) { peerUidSource() = std::move(source); }

void InstanceServer::onNewConnection()
{
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;
        }
        new Connection(fd, this, [this](Connection* c, const QByteArray& line) { arrived(c, line); });
    }
}

void InstanceServer::arrived(QObject* connection, const QByteArray& line)
{
    auto* c = static_cast<Connection*>(connection);
    // A program on its way to its end would not get to it.
    if (programEnd::underWay()) {
        c->answer(kEnding);
        c->finish();
        return;
    }
    const QStringList args = argumentsOfLine(line);
    // The same file opened again while it waits (a second double-click) is handled once.
    if (alreadyWaits(args)) {
        c->answer(kSame);
        c->finish();
        return;
    }
    // A copy of the arguments waits; the handling runs from the event loop,
    // not inside the notifier's slot. The start is told it waits its turn,
    // and for what.
    const QString reason = whatKeepsProgramBusy();
    c->answer(waitLine(reason));
    waiting_.append({args, connection, reason});
    deliverLater();
}

namespace {
// Arguments as a start names them: a file by its real path, whatever way it was named.
QStringList sameness(const QStringList& args)
{
    QStringList out;
    for (const QString& a : args) {
        const QFileInfo file(a);
        out << (file.isFile() ? file.canonicalFilePath() : a);
    }
    return out;
}
} // namespace

bool InstanceServer::alreadyWaits(const QStringList& args) const
{
    const QStringList key = sameness(args);
    if (delivering_ && sameness(handling_) == key) return true;
    // A start that gave up waiting holds nothing: the same file opened again is taken.
    for (const Arrival& a : waiting_)
        if (a.connection && static_cast<const Connection*>(a.connection.data())->stillOpen() && sameness(a.args) == key)
            return true;
    return false;
}

void InstanceServer::tellWaiting()
{
    const QString reason = whatKeepsProgramBusy();
    for (Arrival& a : waiting_) {
        auto* c = static_cast<Connection*>(a.connection.data());
        if (!c || a.toldReason == reason) continue;
        a.toldReason = reason;
        c->answer(waitLine(reason));
    }
}

void InstanceServer::setHandler(const std::function<void(const QStringList&)>& handler)
{
    handler_ = handler;
    deliver();
}

void InstanceServer::deliverLater() { QMetaObject::invokeMethod(this, &InstanceServer::deliver, Qt::QueuedConnection); }

void InstanceServer::deliver()
{
    // One at a time: a hand-over imports a recipe and may show boxes of its
    // own, and the next waits until it is done. So does one that comes while
    // the program is busy (a dialog, a box or a menu waits for its answer, an
    // import runs): the code that opened it still runs.
    if (!handler_ || delivering_ || waiting_.isEmpty()) return;
    if (programEnd::underWay()) return refuseWaiting();
    if (programBusy()) {
        tellWaiting();
        if (!waitingForIdle_) {
            waitingForIdle_ = true;
            // Looks again whenever the busy state may have changed: the
            // starts that wait learn what it is now.
            untilDone(this, [this] {
                if (programBusy()) {
                    tellWaiting();
                    return false;
                }
                waitingForIdle_ = false;
                deliver();
                return true;
            });
        }
        return;
    }
    delivering_ = true;
    // A hand-over that leaves the program busy (a window it opened stays
    // modal) holds the next back until it is free again.
    while (!waiting_.isEmpty() && !programBusy() && !programEnd::underWay()) {
        const Arrival next = waiting_.takeFirst();
        auto* c = static_cast<Connection*>(next.connection.data());
        // A start that has gone handed nothing over: its brewer was told
        // the program does not answer, or the start was ended.
        if (!c) continue;
        if (!c->stillWanted()) {
            c->finish();
            continue;
        }
        const QPointer<QObject> connection = next.connection;
        handling_ = next.args;
        handler_(next.args);
        handling_.clear();
        // Taken once handled: the start that sent it may end now.
        if (connection) {
            c->answer(kTaken);
            c->finish();
        }
    }
    delivering_ = false;
    if (!waiting_.isEmpty()) deliver();
}

InstanceServer::HandOver InstanceServer::handOver(const QString& serverName, const QStringList& args, int timeoutMs,
                                                  HandOverWaitView* view)
{
    QElapsedTimer timer;
    timer.start();
    const QByteArray path = socketPathOf(serverName);
    sockaddr_un address;
    if (!addressOf(path, address)) return HandOver::NoAnswer;
    int fd = -1;
    // The running program may be between taking the lock and listening: try again a while.
    for (;;) {
        // Only to a socket of this user's: anything else there is not the program.
        struct stat info{};
        if (::lstat(path.constData(), &info) == 0 && (!S_ISSOCK(info.st_mode) || info.st_uid != ::getuid()))
            return HandOver::NoAnswer;
        fd = localSocket();
        if (fd < 0) return HandOver::NoAnswer;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) break;
        // A connection that is under way (the listener is busy) is waited for.
        if (errno == EINPROGRESS && waitFor(fd, POLLOUT, timer, timeoutMs)) {
            int error = 0;
            socklen_t length = sizeof error;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) break;
        }
        ::close(fd);
        if (timer.elapsed() > timeoutMs) return HandOver::NoAnswer;
        QThread::msleep(100);
    }

    // The arguments (a recipe's path) go only to a program of this user's.
    if (peerUid(fd) != qint64(::getuid())) {
        ::close(fd);
        return HandOver::NoAnswer;
    }
    const QByteArray message = QJsonDocument(QJsonArray::fromStringList(args)).toJson(QJsonDocument::Compact) + '\n';
    bool ok = true;
    for (qsizetype sent = 0; ok && sent < message.size();) {
        const ssize_t n = ::send(fd, message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            ok = waitFor(fd, POLLOUT, timer, timeoutMs);
        else
            ok = false;
    }
    // The first answer comes at once from a program that runs; once it said
    // the start waits its turn, the final one may take as long as a dialog
    // over there waits for its user.
    HandOver result = HandOver::NoAnswer;
    QByteArray answers;
    bool waiting = false;
    while (ok) {
        const qsizetype end = answers.indexOf('\n');
        if (end >= 0) {
            const QByteArray line = answers.left(end);
            answers.remove(0, end + 1);
            QString reason;
            if (isWaitLine(line, &reason)) {
                waiting = true;
                // With a view the rest of the wait runs in the event loop, told on screen.
                if (view) {
                    result = waitShowing(fd, answers, reason, *view);
                    break;
                }
                continue;
            }
            // The program is ready: this start still wants its file handled.
            if (line == kReady.trimmed()) {
                ::send(fd, kGo.constData(), size_t(kGo.size()), MSG_NOSIGNAL);
                continue;
            }
            result = finalAnswer(line);
            break;
        }
        char chunk[64];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n > 0)
            answers.append(chunk, n);
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            ok = waiting ? waitFor(fd, POLLIN, timer, std::numeric_limits<int>::max()) : waitFor(fd, POLLIN, timer, timeoutMs);
        else
            ok = false;
    }
    ::close(fd);
    // A program that took the line in and then went away without an answer
    // (it ended) handled nothing: as one ending.
    if (result == HandOver::NoAnswer && waiting) result = HandOver::Ending;
    return result;
}

} // namespace qv
