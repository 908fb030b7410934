#pragma once
// The hand-over between a second start and the program already running on
// the same data folder, over a local socket named after the data root.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QSocketNotifier;

namespace qv {

class InstanceServer : public QObject {
    Q_OBJECT
public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;

    // Listens under the name; a socket left by a program that is gone is removed first.
    bool listen(const QString& serverName);

    // Arguments that arrive before a handler is set wait for it (the main
    // window may still be loading); each start's are handed over once.
    void setHandler(const std::function<void(const QStringList&)>& handler);

    // The second start: sends its arguments to the program listening under
    // the name and waits for its answer. False when nobody answered in time.
    static bool handOver(const QString& serverName, const QStringList& args, int timeoutMs = 5000);

private:
    void close();
    void onNewConnection();
    void deliver();

    int listenFd_ = -1;
    QByteArray socketPath_;
    QSocketNotifier* notifier_ = nullptr;
    std::function<void(const QStringList&)> handler_;
    QList<QStringList> waiting_;
};

} // namespace qv
