#pragma once
// One running program per data folder. The lock is a lock file in the data
// root; a lock left by a program that ended without removing it (a crash, a
// kill), and an empty or unreadable one (an end between creating the file and
// writing it), is taken over. A lock written on another computer (a data
// folder on a stick or a shared folder) is told with that computer's name. The program holding the lock also listens under a name
// made from the data root, so a second start can hand it its command line.
#include <QLockFile>
#include <QString>
#include <memory>

namespace qv {

class InstanceLock {
public:
    explicit InstanceLock(const QString& dataRoot);
    ~InstanceLock();

    // True when this program now holds the data root (also after taking over
    // the stale lock of a program that is gone).
    bool tryLock();
    bool isLocked() const { return locked_; }
    // After a failed tryLock: the computer named by a lock written on another
    // one (empty when the lock is this computer's).
    const QString& otherHost() const { return otherHost_; }
    // Removes the other computer's lock and takes the data root.
    bool takeOver();

    const QString& dataRoot() const { return root_; }
    // The name the running program listens under: the same for the same data
    // root, different for different ones.
    static QString serverName(const QString& dataRoot);
    // <data root>/Quintavelo.lock
    static QString lockFilePath(const QString& dataRoot);

private:
    QString root_;
    std::unique_ptr<QLockFile> lock_;
    bool locked_ = false;
    QString otherHost_;
};

// The question a start asks about a lock of another computer.
QString otherComputerLockMessage(const QString& dataRoot, const QString& host);
// The text a second start shows when the running program does not answer.
QString alreadyRunningMessage(const QString& dataRoot);

} // namespace qv
