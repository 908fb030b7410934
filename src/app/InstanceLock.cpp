#include "app/InstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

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
    if (!locked_ && lock_->error() == QLockFile::LockFailedError) {
        // Another program holds it; nothing more to do.
        return false;
    }
    return locked_;
}

QString alreadyRunningMessage(const QString& dataRoot)
{
    return QStringLiteral("Quintavelo 2 is already running on the data folder %1 and does not answer. Close it, or "
                          "wait until it answers, and start again.")
        .arg(QDir::toNativeSeparators(dataRoot));
}

} // namespace qv
