#include "shell/InstanceLock.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace qv {

namespace {

std::function<void(InstanceLock::Step)>& stepHook()
{
    static std::function<void(InstanceLock::Step)> hook;
    return hook;
}

void reachStep(InstanceLock::Step step)
{
    if (stepHook()) stepHook()(step);
}

// The computer a lock file names: "<process id>\n<program>\n<computer>\n".
// A file without a process id (empty, cut short, or not of ours) names none.
QString hostOfLockFile(int fd)
{
    QByteArray bytes(4096, '\0');
    const ssize_t n = ::pread(fd, bytes.data(), size_t(bytes.size()), 0);
    if (n <= 0) return {};
    bytes.truncate(n);
    const QList<QByteArray> lines = bytes.split('\n');
    bool ok = false;
    const qint64 pid = lines.value(0).trimmed().toLongLong(&ok);
    if (!ok || pid <= 0 || lines.size() < 3) return {};
    return QString::fromUtf8(lines.at(2).trimmed());
}

} // namespace

void InstanceLock::setStepHook(std::function<void(Step)> hook) { stepHook() = std::move(hook); }

InstanceLock::InstanceLock(const QString& dataRoot) : root_(QDir(dataRoot).absolutePath()) {}

InstanceLock::~InstanceLock()
{
    if (fd_ < 0) return;
    // Emptied, not removed: a start that opened the file just now must find
    // the same file. An empty file names no computer, so a data folder
    // carried to another one after a clean end asks nothing there.
    if (held_ && locked_) (void)!::ftruncate(fd_, 0);
    ::close(fd_);
}

QString InstanceLock::lockFilePath(const QString& dataRoot) { return QDir(dataRoot).filePath(QStringLiteral("Quintavelo.lock")); }

QString InstanceLock::serverName(const QString& dataRoot)
{
    QString root = QFileInfo(dataRoot).canonicalFilePath();
    if (root.isEmpty()) root = QDir(dataRoot).absolutePath();
    const QByteArray hash = QCryptographicHash::hash(root.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("quintavelo2-") + QString::fromLatin1(hash);
}

bool InstanceLock::tryLock()
{
    if (locked_) return true;
    otherHost_.clear();
    if (fd_ < 0) {
        QDir().mkpath(root_);
        // Opened as it is, never made anew: whoever holds it keeps holding it.
        fd_ = ::open(QFile::encodeName(lockFilePath(root_)).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) return false;
        reachStep(Step::Opened);
    }
    if (!held_) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
            held_ = true;
        else if (errno != EWOULDBLOCK)
            held_ = true; // a file system without locks: the file's text alone tells
    }
    reachStep(Step::Locked);
    // Held or not, a lock naming another computer is the user's to decide.
    const QString host = hostOfLockFile(fd_);
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) {
        otherHost_ = host;
        return false;
    }
    // Held by a program of this computer (one that is starting has not
    // written its name yet).
    if (!held_) return false;
    writeOwnInfo();
    locked_ = true;
    return true;
}

bool InstanceLock::takeOver()
{
    if (locked_ || (fd_ < 0 && tryLock())) return true;
    // A lock of this computer's program is never taken.
    if (fd_ < 0 || otherHost_.isEmpty()) return false;
    if (!held_ && ::flock(fd_, LOCK_EX | LOCK_NB) == 0) held_ = true;
    // Still held (from the other computer, through a shared folder): the user
    // chose to use the folder anyway, and the other program's entry stays.
    if (held_) writeOwnInfo();
    locked_ = true;
    otherHost_.clear();
    return true;
}

void InstanceLock::writeOwnInfo()
{
    const QByteArray info = QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                            QCoreApplication::applicationName().toUtf8() + '\n' +
                            QSysInfo::machineHostName().toUtf8() + '\n';
    // What it says is for telling a user; the kernel's lock is what holds.
    if (::ftruncate(fd_, 0) == 0) (void)!::pwrite(fd_, info.constData(), size_t(info.size()), 0);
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

} // namespace qv
