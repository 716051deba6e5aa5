#include "core/util/FileLock.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace cs48213 {

QString configurationLockPath(const QString& projectDir)
{
    return projectDir + QStringLiteral("/ParGen.xml.lock");
}

QString settingsLockPath(const QString& exeDir)
{
    return exeDir + QStringLiteral("/Cantavo.xml.lock");
}

FileLock::FileLock(const QString& lockPath, const QString& guarded)
    : lock_(std::make_unique<QLockFile>(lockPath)), path_(lockPath), guarded_(guarded)
{
    // No age limit: the parameter window may hold its lock for an hour. A
    // lock whose process has ended is still taken over.
    lock_->setStaleLockTime(0);
}

FileLock::~FileLock() = default;

bool FileLock::acquire(int waitMs)
{
    holderPid_ = 0;
    holderProgram_.clear();
    holderHost_.clear();
    problem_.clear();
    if (lock_->isLocked()) return true;
    // A link as lock file could make the lock land outside the folder.
    if (QFileInfo(path_).isSymLink()) {
        problem_ = QStringLiteral("Cannot lock \"%1\": \"%2\" is a symbolic link")
                       .arg(QDir::toNativeSeparators(guarded_), QDir::toNativeSeparators(path_));
        return false;
    }
    if (lock_->tryLock(waitMs)) return true;
    switch (lock_->error()) {
    case QLockFile::LockFailedError:
        if (lock_->getLockInfo(&holderPid_, &holderHost_, &holderProgram_) && holderPid_ > 0) return false;
        holderPid_ = 0;
        problem_ = QStringLiteral("Cannot lock \"%1\": the lock file \"%2\" is in use and unreadable")
                       .arg(QDir::toNativeSeparators(guarded_), QDir::toNativeSeparators(path_));
        break;
    default:
        // No lock file can be made here, so no other writer of the tool can
        // make one either; the caller's own write meets the same wall.
        return true;
    }
    return false;
}

void FileLock::release()
{
    if (lock_->isLocked()) lock_->unlock();
}

bool FileLock::held() const
{
    return lock_->isLocked();
}

QString FileLock::failure(const QString& busyText) const
{
    if (!heldByAnother()) return problem_;
    const QString program = holderProgram_.isEmpty() ? QStringLiteral("?") : QFileInfo(holderProgram_).fileName();
    const QString host = holderHost_.isEmpty() ? QStringLiteral("?") : holderHost_;
    // One pass, so a "%2" inside a file name stays as it is.
    return busyText.arg(QDir::toNativeSeparators(guarded_), QString::number(holderPid_), program, host);
}

QString FileLock::defaultBusyText()
{
    return QStringLiteral("\"%1\" is in use by process %2 (%3 on %4). Try again when it has finished.");
}

} // namespace cs48213
