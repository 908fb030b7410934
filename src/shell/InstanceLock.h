#pragma once
// One running program per data folder. The lock is a lock file in the data
// root, held by an advisory lock of the kernel on the open file for the whole
// run: the kernel lets it go however the program ends, so a lock left by a
// crash or a kill needs no removing, and a start never takes the lock of a
// program that is still starting. The file names the process and computer
// that hold it; a lock written on another computer (a data folder on a stick
// or a shared folder) is told with that computer's name. The program holding
// the lock also listens under a name made from the data root, so a second
// start can hand it its command line.
#include <QString>
#include <functional>

namespace qv {

class InstanceLock {
public:
    explicit InstanceLock(const QString& dataRoot);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this program now holds the data root.
    bool tryLock();
    bool isLocked() const { return locked_; }
    // After a failed tryLock: the computer named by a lock written on another
    // one (empty when the lock is this computer's).
    const QString& otherHost() const { return otherHost_; }
    // Takes the data root from the other computer's lock, as the user asked.
    bool takeOver();

    const QString& dataRoot() const { return root_; }
    // The name the running program listens under: the same for the same data
    // root, different for different ones.
    static QString serverName(const QString& dataRoot);
    // <data root>/Quintavelo.lock
    static QString lockFilePath(const QString& dataRoot);

    // For tests: called by tryLock once the lock file is open and once it is
    // locked (or found held), so a second start can be run in between.
    enum class Step { Opened, Locked };
    static void setStepHook(std::function<void(Step)> hook);

private:
    void writeOwnInfo();

    QString root_;
    int fd_ = -1;
    bool held_ = false; // the kernel's lock on fd_
    bool locked_ = false;
    QString otherHost_;
};

// The question a start asks about a lock of another computer.
QString otherComputerLockMessage(const QString& dataRoot, const QString& host);
// The text a second start shows when the running program does not answer.
QString alreadyRunningMessage(const QString& dataRoot);

} // namespace qv
