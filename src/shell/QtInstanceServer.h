#pragma once
// The hand-over between a second start and the program already running on
// the same data folder, over a local socket named after the data root in the
// user's own runtime folder (no other user can reach or make it there). A
// second start hands over only to a socket whose program runs as its user.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QSocketNotifier;

namespace qv {

// What a second start shows while the running program has taken its
// arguments in but cannot get to them yet (a dialog over there waits).
class HandOverWaitView {
public:
    virtual ~HandOverWaitView() = default;
    // Shows, or updates, what the running program waits for; giveUp ends the
    // wait (the start then hands nothing over).
    virtual void showWaiting(const QString& reason, const std::function<void()>& giveUp) = 0;
    // The program takes the arguments now, or the wait is over.
    virtual void closeWaiting() = 0;
};

class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;

    // Listens under the name; a socket of this user's left by a program that
    // is gone is removed first, any other file at the path is left alone, and
    // so is a socket that a program still listens on. A
    // failure is told once (a warning line, errorString) and the program runs
    // on without the hand-over.
    bool listen(const QString& serverName);
    const QString& errorString() const { return errorString_; }

    // The socket file of a name: empty when the runtime folder is missing or
    // open to others.
    static QString socketPath(const QString& serverName);
    // For tests: where the user id of a connection's other end comes from
    // (the socket's peer credentials when unset).
    static void setPeerUidSource(std::function<qint64(int fd)> source);

    // Arguments that arrive before a handler is set wait for it (the main
    // window may still be loading); each start's are handed over once. They
    // are handed over one at a time, from the program's own event loop: never
    // inside another's handling, nor while the program is busy (those wait
    // their turn). At its turn the start that sent them is asked whether it
    // still waits: one that has gone (it gave up, timed out or was ended)
    // has nothing handled. The start is answered once they have been
    // handled; those that come while the program's end is under way, or
    // that still wait when the server goes, are refused as the program ends.
    // A start that waits is told what the program waits for, again whenever
    // that changes. Arguments the same as those of a start that still waits
    // (the same file opened twice) are not taken a second time: that start
    // is told so and ends.
    void setHandler(const std::function<void(const QStringList&)>& handler);

    // The second start: sends its arguments to the program listening under
    // the name and waits for its answer: the first within the time given,
    // the last as long as the program takes to get to them. With a view, that
    // wait runs in the event loop and the view tells the brewer what the
    // program waits for, with a way to give up.
    enum class HandOver {
        Taken,    // the program handles them
        Ending,   // the program ends without handling them
        NoAnswer, // nobody listens, or nobody answered in time
        Same,     // a start that still waits handed over the same: this one adds nothing
        GaveUp,   // the brewer gave up waiting: nothing is handled
    };
    static HandOver handOver(const QString& serverName, const QStringList& args, int timeoutMs = 5000,
                             HandOverWaitView* view = nullptr);

private:
    // A start's arguments as they arrived, and the connection they came by:
    // it is finished once they have been handled.
    struct Arrival {
        QStringList args;
        QPointer<QObject> connection;
        QString toldReason; // what the start was last told the program waits for
    };

    void close();
    void onNewConnection();
    void arrived(QObject* connection, const QByteArray& line);
    void deliverLater();
    void deliver();
    // The waiting starts are told the program ends without them.
    void refuseWaiting();
    // The waiting starts are told what the program now waits for.
    void tellWaiting();
    // Whether a start that waits, or the one being handled, handed over the same.
    bool alreadyWaits(const QStringList& args) const;

    int listenFd_ = -1;
    QByteArray socketPath_;
    QString errorString_;
    QSocketNotifier* notifier_ = nullptr;
    std::function<void(const QStringList&)> handler_;
    QList<Arrival> waiting_;
    bool delivering_ = false;
    QStringList handling_; // the arguments being handled
    // Arrivals wait for the program to be free.
    bool waitingForIdle_ = false;
};

} // namespace qv
