#include "shell/InstanceLock.h"


#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>

namespace qv {

InstanceLock::InstanceLock(const QString& dataRoot) : root_(QDir(dataRoot).absolutePath()) {}

InstanceLock::~InstanceLock()
{
    if (lock_ && locked_) lock_->unlock();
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
    QDir().mkpath(root_);
    lock_ = std::make_unique<QLockFile>(lockFilePath(root_));
    // Never by age: a program may run for days. A lock whose program is gone is
    // still found stale, and taken over.
    lock_->setStaleLockTime(0);
    locked_ = lock_->tryLock(0);
    otherHost_.clear();
    if (locked_ || lock_->error() != QLockFile::LockFailedError) return locked_;
    qint64 pid = 0;
    QString host, app;
    if (!lock_->getLockInfo(&pid, &host, &app)) {
        // Empty or unreadable: no program can be named by it. The removal
        // fails while a program still holds the file open and locked.
        if (lock_->removeStaleLockFile()) locked_ = lock_->tryLock(0);
        return locked_;
    }
    if (!host.isEmpty() && host != QSysInfo::machineHostName()) otherHost_ = host;
    // A live program of this computer holds it (one that is gone was taken over above).
    return false;
}

bool InstanceLock::takeOver()
{
    if (locked_) return true;
    if (!lock_) return tryLock();
    if (lock_->removeStaleLockFile()) locked_ = lock_->tryLock(0);
    if (locked_) otherHost_.clear();
    return locked_;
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
