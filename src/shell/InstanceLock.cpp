#include "shell/InstanceLock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

// How long a start waits for another one that is putting its lock file in
// place (that takes a few milliseconds), and how old an unfinished new lock
// file must be before it counts as left by a start that ended.
constexpr int kClaimWaitMs = 2000;
constexpr qint64 kLeftOverClaimSeconds = 10;

std::function<void(InstanceLock::Step)>& stepHook()
{
    static std::function<void(InstanceLock::Step)> hook;
    return hook;
}

void reachStep(InstanceLock::Step step)
{
    if (stepHook()) stepHook()(step);
}

InstanceLock::Faults& faults()
{
    static InstanceLock::Faults f;
    return f;
}

int openFile(const QString& path, int flags)
{
    if (faults().open) {
        if (const int error = faults().open(path, flags)) {
            errno = error;
            return -1;
        }
    }
    return ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC, 0644);
}

// 0, or the error number of a lock of the kernel that was not given.
int lockExclusively(int fd)
{
    if (faults().lock) {
        if (const int error = faults().lock()) return error;
    }
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

// The lock files this process holds: a text naming this very process is this
// process's own only when it holds that file (otherwise an earlier process of
// the same id left it).
QSet<QString>& heldHere()
{
    static QSet<QString> held;
    return held;
}

// "<process id>\n<program>\n<computer>\n". A text without a process id
// (empty, cut short, or not of ours) names nobody.
struct LockText {
    qint64 pid = 0;
    QString host;
};

LockText parseLockText(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0 || pid > INT_MAX || lines.size() < 3) return {};
    return {pid, QString::fromUtf8(lines.at(2).trimmed())};
}

bool isOtherComputer(const QString& host) { return !host.isEmpty() && host != QSysInfo::machineHostName(); }

QByteArray readAt(int fd)
{
    QByteArray bytes(4096, '\0');
    const ssize_t n = ::pread(fd, bytes.data(), size_t(bytes.size()), 0);
    bytes.truncate(n > 0 ? n : 0);
    return bytes;
}

// The text of the file at the path; empty when there is none, nothing when it
// cannot be read (errno tells why).
std::optional<QByteArray> readPath(const QString& path)
{
    const int fd = openFile(path, O_RDONLY);
    if (fd < 0) {
        if (errno == ENOENT) return QByteArray();
        return std::nullopt;
    }
    const QByteArray bytes = readAt(fd);
    ::close(fd);
    return bytes;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

QByteArray smallFile(const QByteArray& path)
{
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.read(256).trimmed() : QByteArray();
}

// The file name of the executable a process runs (an executable replaced
// since, as by an update, keeps its name); empty when it cannot be read.
QByteArray executableName(const QByteArray& link)
{
    char target[PATH_MAX];
    const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
    if (n <= 0) return {};
    QByteArray path(target, n);
    const QByteArray deleted(" (deleted)");
    if (path.endsWith(deleted)) path.chop(deleted.size());
    return path.mid(path.lastIndexOf('/') + 1);
}

// Whether the process is alive and runs this program. Its executable is
// compared by name, so another build or install of the program counts too
// and a process id taken over by another program does not. The executable
// of another user's process cannot be read; its name (what the kernel keeps
// of the executable's name) then tells.
bool isThisProgram(qint64 pid)
{
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH) return false;
    const QByteArray proc = "/proc/" + QByteArray::number(pid);
    const QByteArray theirs = executableName(proc + "/exe");
    if (!theirs.isEmpty()) return theirs == executableName("/proc/self/exe");
    const QByteArray theirName = smallFile(proc + "/comm");
    if (!theirName.isEmpty()) return theirName == smallFile("/proc/self/comm");
    // Alive, and nothing tells what it runs: taken for ours rather than run twice.
    return true;
}

// Makes the folder and those above it that are missing: 0, or the error
// number of the first that could not be made.
int makeFolder(const QString& path)
{
    QStringList missing;
    for (QString p = QDir::cleanPath(path); !QFileInfo::exists(p) && !missing.contains(p);
         p = QFileInfo(p).absolutePath())
        missing.prepend(p);
    for (const QString& p : std::as_const(missing))
        if (::mkdir(QFile::encodeName(p).constData(), 0777) != 0 && errno != EEXIST) return errno;
    return 0;
}

QByteArray ownInfo()
{
    return QByteArray::number(QCoreApplication::applicationPid()) + '\n' + QCoreApplication::applicationName().toUtf8() +
           '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

// Whether the path still names the open file (a start where the kernel gives
// locks replaces the file only while it holds it).
bool isStillAt(int fd, const QString& path)
{
    struct stat open{}, named{};
    return ::fstat(fd, &open) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

} // namespace

void InstanceLock::setStepHook(std::function<void(Step)> hook) { stepHook() = std::move(hook); }

void InstanceLock::setFaults(Faults f) { faults() = std::move(f); }

InstanceLock::InstanceLock(const QString& dataRoot)
    : root_(QDir(dataRoot).absolutePath()), path_(lockFilePath(root_))
{
}

InstanceLock::~InstanceLock()
{
    if (locked_) heldHere().remove(path_);
    // Emptied, not removed: a start that opened the file just now must find
    // the same file. An empty file names no computer, so a data folder
    // carried to another one after a clean end asks nothing there. A file
    // of ours that another start has replaced since is no longer the lock
    // file; emptying it touches nobody's.
    if (fd_ >= 0 && locked_ && wrote_) (void)!::ftruncate(fd_, 0);
    closeFile();
}

QString InstanceLock::lockFilePath(const QString& dataRoot) { return QDir(dataRoot).filePath(QStringLiteral("Quintavelo.lock")); }

QString InstanceLock::serverName(const QString& dataRoot)
{
    QString root = QFileInfo(dataRoot).canonicalFilePath();
    if (root.isEmpty()) root = QDir(dataRoot).absolutePath();
    const QByteArray hash = QCryptographicHash::hash(root.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("quintavelo2-") + QString::fromLatin1(hash);
}

void InstanceLock::fail(Failure failure, int error)
{
    failure_ = failure;
    failureError_ = error;
}

void InstanceLock::closeFile()
{
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    writable_ = false;
    wrote_ = false;
    kernel_ = Kernel::Untried;
}

bool InstanceLock::markLocked()
{
    locked_ = true;
    heldHere().insert(path_);
    return true;
}

bool InstanceLock::openLockFile()
{
    if (const int error = makeFolder(root_)) {
        fail(Failure::Create, error);
        return false;
    }
    // Opened as it is, never made anew: whoever holds it keeps holding it.
    fd_ = openFile(path_, O_RDWR | O_CREAT);
    if (fd_ >= 0) {
        writable_ = true;
        return true;
    }
    const int error = errno;
    // One this user may not write (left by a start as another user, or made
    // read-only) is still opened to be locked: only a file nobody holds is
    // replaced by one of this user's.
    if (error == EACCES || error == EPERM || error == EROFS) {
        fd_ = openFile(path_, O_RDONLY);
        if (fd_ >= 0) return true;
        if (errno == ENOENT)
            fail(Failure::Create, error);
        else
            fail(Failure::Open, errno);
        return false;
    }
    fail(QFileInfo::exists(path_) ? Failure::Open : Failure::Create, error);
    return false;
}

bool InstanceLock::tryLock()
{
    if (locked_) return true;
    closeFile();
    otherHost_.clear();
    fail(Failure::None, 0);
    // A file replaced between its opening and its locking is not the lock file
    // any more: the one now in its place is opened.
    for (int attempt = 0;; ++attempt) {
        if (!openLockFile()) {
            closeFile();
            return false;
        }
        reachStep(Step::Opened);
        const int error = lockExclusively(fd_);
        kernel_ = error == 0 ? Kernel::Held : error == EWOULDBLOCK ? Kernel::Busy : Kernel::Missing;
        if (kernel_ != Kernel::Held || isStillAt(fd_, path_)) break;
        closeFile();
        if (attempt == 10) return false;
    }
    reachStep(Step::Locked);

    if (kernel_ == Kernel::Missing) {
        // No lock of the kernel here: the text decides.
        const std::optional<QByteArray> text = readPath(path_);
        if (!text) {
            fail(Failure::Open, errno);
            closeFile();
            return false;
        }
        if (judgeText(*text, false) != Verdict::Free) {
            if (otherHost_.isEmpty()) closeFile();
            return false;
        }
    } else {
        // Held or not, a lock naming another computer is the user's to decide.
        const LockText text = parseLockText(readAt(fd_));
        if (isOtherComputer(text.host)) {
            otherHost_ = text.host;
            return false;
        }
        // Held by a program of this computer (one that is starting has not
        // written its name yet).
        if (kernel_ == Kernel::Busy) {
            closeFile();
            return false;
        }
    }
    if (!writeOwnInfo(false)) {
        if (otherHost_.isEmpty()) closeFile();
        return false;
    }
    return markLocked();
}

bool InstanceLock::takeOver()
{
    if (locked_ || (fd_ < 0 && tryLock())) return true;
    // A lock of this computer's program is never taken.
    if (fd_ < 0 || otherHost_.isEmpty()) return false;
    fail(Failure::None, 0);
    otherHost_.clear();
    if (kernel_ == Kernel::Busy && lockExclusively(fd_) == 0) kernel_ = Kernel::Held;
    // Still held (from the other computer, through a shared folder): the user
    // chose to use the folder anyway, and the other program's entry stays.
    if (kernel_ != Kernel::Busy && !writeOwnInfo(true)) {
        closeFile();
        return false;
    }
    return markLocked();
}

InstanceLock::Verdict InstanceLock::judgeText(const QByteArray& bytes, bool overOtherComputer)
{
    const LockText text = parseLockText(bytes);
    if (text.pid == 0) return Verdict::Free;
    if (isOtherComputer(text.host)) {
        if (overOtherComputer) return Verdict::Free;
        otherHost_ = text.host;
        return Verdict::OtherHost;
    }
    if (text.pid == QCoreApplication::applicationPid()) return heldHere().contains(path_) ? Verdict::Running : Verdict::Free;
    return isThisProgram(text.pid) ? Verdict::Running : Verdict::Free;
}

bool InstanceLock::writeOwnInfo(bool overOtherComputer)
{
    if (kernel_ == Kernel::Held && writable_) {
        // What it says is for telling a user; the kernel's lock is what holds.
        if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, ownInfo().constData(), size_t(ownInfo().size()), 0);
        wrote_ = true;
        return true;
    }
    if (!replaceLockFile(overOtherComputer)) return false;
    wrote_ = true;
    return true;
}

bool InstanceLock::claimIsLeftOver(const QString& claimPath)
{
    const QFileInfo info(claimPath);
    // Gone meanwhile: made anew at once.
    if (!info.exists()) return false;
    const bool old = info.lastModified().secsTo(QDateTime::currentDateTime()) > kLeftOverClaimSeconds;
    const std::optional<QByteArray> bytes = readPath(claimPath);
    if (!bytes) return old;
    const LockText text = parseLockText(*bytes);
    // Not written yet (or left so by a start that ended then), or another
    // computer's, whose processes cannot be seen from here: given time.
    if (text.pid == 0 || isOtherComputer(text.host)) return old;
    // This process's own is a replacement under way on another lock of it.
    if (text.pid == QCoreApplication::applicationPid()) return false;
    return !isThisProgram(text.pid);
}

bool InstanceLock::replaceLockFile(bool overOtherComputer)
{
    // The new file is made beside the lock file, under a name only one start
    // at a time can make, written in full, and renamed over the lock file, so
    // no start ever reads half a text. While it exists, other starts wait.
    reachStep(Step::Replacing);
    const QString claimPath = path_ + QStringLiteral(".new");
    const QByteArray info = ownInfo();
    QElapsedTimer waited;
    waited.start();
    int fd = -1;
    for (int removed = 0; fd < 0;) {
        fd = openFile(claimPath, O_RDWR | O_CREAT | O_EXCL);
        if (fd >= 0) break;
        const int error = errno;
        if (error != EEXIST) {
            // The folder takes no new file: the lock file stays as it is.
            fail(writable_ ? Failure::Write : Failure::Open, error);
            return false;
        }
        // Under the kernel's lock nobody else replaces the file: what is
        // there was left by a start that ended. Without it, only one whose
        // maker is gone is removed.
        if (removed < 3 && (kernel_ == Kernel::Held || claimIsLeftOver(claimPath))) {
            ++removed;
            if (::unlink(QFile::encodeName(claimPath).constData()) != 0 && errno != ENOENT) {
                fail(writable_ ? Failure::Write : Failure::Open, errno);
                return false;
            }
            continue;
        }
        // Another start is putting its own in place.
        if (waited.elapsed() >= kClaimWaitMs) return false;
        QThread::msleep(20);
    }
    const auto drop = [&](Failure failure, int error) {
        ::close(fd);
        ::unlink(QFile::encodeName(claimPath).constData());
        if (failure != Failure::None) fail(failure, error);
        return false;
    };
    // Under the kernel's lock the new file is locked before it is in place:
    // one that cannot be locked would leave the data root unheld.
    if (kernel_ == Kernel::Held) {
        if (const int error = lockExclusively(fd)) return drop(Failure::Write, error);
    }
    if (!writeAll(fd, info) || ::fsync(fd) != 0) return drop(Failure::Write, errno);
    reachStep(Step::Claimed);
    if (kernel_ != Kernel::Held) {
        // Judged again, now that no other start can be putting its own in
        // place: one may have finished since the first look.
        const std::optional<QByteArray> text = readPath(path_);
        if (!text) return drop(Failure::Open, errno);
        if (judgeText(*text, overOtherComputer) != Verdict::Free) return drop(Failure::None, 0);
    }
    // Another start that took ours for a left-over one may have removed it
    // and made its own under the name: that one is theirs to put in place.
    if (!isStillAt(fd, claimPath)) {
        ::close(fd);
        return false;
    }
    if (::rename(QFile::encodeName(claimPath).constData(), QFile::encodeName(path_).constData()) != 0)
        return drop(Failure::Write, errno);
    // The old file is let go only now: a start that opened it meanwhile finds
    // it replaced once it gets its lock, and opens the new one.
    ::close(fd_);
    fd_ = fd;
    writable_ = true;
    return true;
}

QString otherComputerLockMessage(const QString& dataRoot, const QString& host)
{
    return QStringLiteral("The data folder %1 is in use by Quintavelo 2 on the computer \"%2\", or was left locked by "
                          "it. If the program is running there, close it first: two programs on one data folder "
                          "overwrite each other's changes.\r\n\r\nUse the data folder on this computer anyway?")
        .arg(QDir::toNativeSeparators(dataRoot), host);
}

QString alreadyRunningMessage(const QString& dataRoot)
{
    return QStringLiteral("Quintavelo 2 is already running on the data folder %1 and does not answer. Close it, or "
                          "wait until it answers, and start again.")
        .arg(QDir::toNativeSeparators(dataRoot));
}

QString stillEndingMessage(const QString& dataRoot, const QString& file)
{
    QString text = QStringLiteral("Quintavelo 2 is ending on the data folder %1 and has not ended yet")
                       .arg(QDir::toNativeSeparators(dataRoot));
    if (!file.isEmpty())
        text += QStringLiteral(", so it did not take the file %1").arg(QDir::toNativeSeparators(file));
    return text + QStringLiteral(". Start again once it has ended.");
}

QString handOverWaitMessage(const QString& file, const QString& reason)
{
    if (file.isEmpty())
        return QStringLiteral("Quintavelo 2 is already running and will come to the front as soon as it is free. It is "
                              "waiting for %1.")
            .arg(reason);
    // The file on a line of its own: a long path then breaks nowhere else.
    return QStringLiteral("Quintavelo 2 is already running and will open\n\n    %1\n\nas soon as it is free. It is "
                          "waiting for %2.")
        .arg(QDir::toNativeSeparators(file), reason);
}

QString lockFileFailureMessage(const InstanceLock& lock)
{
    const QString file = QDir::toNativeSeparators(InstanceLock::lockFilePath(lock.dataRoot()));
    const QString folder = QDir::toNativeSeparators(lock.dataRoot());
    const int error = lock.failureError();
    const bool readOnly = error == EROFS;
    const bool denied = error == EACCES || error == EPERM;
    QString cause;
    if (readOnly)
        cause = QStringLiteral("the data folder is on a read-only file system");
    else if (denied)
        cause = QStringLiteral("permission denied");
    else {
        cause = QString::fromLocal8Bit(std::strerror(error));
        if (!cause.isEmpty()) cause[0] = cause[0].toLower();
    }
    QString text;
    switch (lock.failure()) {
    case InstanceLock::Failure::Create:
        text = QStringLiteral("Quintavelo 2 cannot create its lock file %1: %2.");
        break;
    case InstanceLock::Failure::Open:
    case InstanceLock::Failure::None:
        text = QStringLiteral("Quintavelo 2 cannot open its lock file %1 for writing: %2.");
        break;
    case InstanceLock::Failure::Write:
        text = QStringLiteral("Quintavelo 2 cannot write its lock file %1: %2.");
        break;
    }
    text = text.arg(file, cause) + QStringLiteral("\r\n\r\n");
    if (readOnly)
        text += QStringLiteral("Start the program with --data-root= naming a folder you may write to, or make the data "
                               "folder %1 writable, and start again.");
    else if (denied && lock.failure() == InstanceLock::Failure::Open)
        text += QStringLiteral("The file may have been left by a start as another user (for example with sudo). Remove "
                               "it, or give your user write permission on it and on the data folder %1, and start "
                               "again.");
    else if (denied)
        text += QStringLiteral("Give your user write permission on the data folder %1, or start the program with "
                               "--data-root= naming a folder you may write to, and start again.");
    else
        text += QStringLiteral("Check the data folder %1 and start again.");
    return text.arg(folder);
}

} // namespace qv
