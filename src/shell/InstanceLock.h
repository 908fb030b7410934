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
//
// Where the kernel gives no lock (a network or user-space file system without
// a lock service) the file's text decides: a live process of this computer
// that runs this program holds the folder. Such a text is only ever put in
// place whole, by renaming a finished file over the lock file, and while one
// start does so its new file (made with O_EXCL) keeps the others waiting.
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

    // Why a failed tryLock or takeOver could not use the lock file at all
    // (None: it was used and found held).
    enum class Failure { None, Create, Open, Write };
    Failure failure() const { return failure_; }
    // The system's error number of that failure.
    int failureError() const { return failureError_; }

    const QString& dataRoot() const { return root_; }
    // The name the running program listens under: the same for the same data
    // root, different for different ones.
    static QString serverName(const QString& dataRoot);
    // <data root>/Quintavelo.lock
    static QString lockFilePath(const QString& dataRoot);

    // For tests: called by tryLock once the lock file is open, once it is
    // locked (or found held), once it is to be replaced by a new one, and
    // once that new one is made and written but not yet in place, so a second
    // start can be run in between.
    enum class Step { Opened, Locked, Replacing, Claimed };
    static void setStepHook(std::function<void(Step)> hook);
    // For tests: errors in place of the system's answers. `open` is asked
    // before each file of the lock is opened (its path and open flags), `lock`
    // before each lock of the kernel; a non-zero error number fails the call.
    struct Faults {
        std::function<int(const QString& path, int flags)> open;
        std::function<int()> lock;
    };
    static void setFaults(Faults faults);

private:
    enum class Verdict { Free, Running, OtherHost };
    enum class Kernel { Untried, Held, Busy, Missing };

    bool openLockFile();
    // Sets otherHost_ for a text of another computer (unless the user takes
    // the folder over from it).
    Verdict judgeText(const QByteArray& text, bool overOtherComputer);
    bool writeOwnInfo(bool overOtherComputer);
    bool replaceLockFile(bool overOtherComputer);
    bool claimIsLeftOver(const QString& claimPath);
    bool markLocked();
    void fail(Failure failure, int error);
    void closeFile();

    QString root_;
    QString path_;
    int fd_ = -1;
    bool writable_ = false; // fd_ was opened for writing
    bool wrote_ = false;    // fd_ holds this program's text
    Kernel kernel_ = Kernel::Untried;
    bool locked_ = false;
    QString otherHost_;
    Failure failure_ = Failure::None;
    int failureError_ = 0;
};

// The question a start asks about a lock of another computer.
QString otherComputerLockMessage(const QString& dataRoot, const QString& host);
// The text a second start shows when the running program does not answer.
QString alreadyRunningMessage(const QString& dataRoot);
// The text a second start shows when the program running on the data root
// is ending and has not ended in time; `file` is the file it was to open.
QString stillEndingMessage(const QString& dataRoot, const QString& file);
// What a start shows while the program running on the data root takes in
// its file (empty: none) but cannot get to it yet; `reason` says what that
// program waits for.
QString handOverWaitMessage(const QString& file, const QString& reason);
// What a start shows when the lock file cannot be made, opened or written:
// the file, the cause and what to do.
QString lockFileFailureMessage(const InstanceLock& lock);

} // namespace qv
