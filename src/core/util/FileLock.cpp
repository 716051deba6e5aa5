#include "core/util/FileLock.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace cs48213 {

QString configurationLockPath(const QString& projectDir)
{
    return projectDir + QStringLiteral("/ParGen.xml.lock");
}

QString settingsLockPath(const QString& exeDir)
{
    return exeDir + QStringLiteral("/Cantavo.xml.lock");
}

QString updateLockPath(const QString& exeDir)
{
    return exeDir + QStringLiteral("/update.lock");
}

FileLock::FileLock(const QString& lockPath, const QString& guarded)
    : lock_(std::make_unique<QLockFile>(lockPath)), path_(lockPath), guarded_(guarded)
{
    // No age limit: the parameter window may hold its lock for an hour. A
    // lock whose process has ended is still taken over.
    lock_->setStaleLockTime(0);
}

FileLock::~FileLock()
{
    release();
}

// The lock file as QLockFile makes it (the same lines, the same flock held
// while the lock is), so QLockFile in another process reads its holder and
// never takes it over while this process runs, but without the data sync
// QLockFile adds: a lock needs no durability, and in bulk work that sync
// cost as much as the durable write the lock guards. A lock file that a
// crash leaves empty is stale like any other. False when the file exists or
// cannot be made; QLockFile then waits, takes over, or says why.
bool FileLock::createUnsynced()
{
#ifdef Q_OS_WIN
    return false;
#else
    const QByteArray name = QFile::encodeName(path_);
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    // The same for every lock of this process: read once, not from /proc and
    // the machine id again for each configuration of a bulk command.
    static const QByteArray contents = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n'
        + QSysInfo::bootUniqueId() + '\n';
    const bool written = ::flock(fd, LOCK_EX | LOCK_NB) == 0
        && ::write(fd, contents.constData(), size_t(contents.size())) == contents.size();
    if (!written) {
        ::unlink(name.constData());
        ::close(fd);
        return false;
    }
    ownFd_ = fd;
    return true;
#endif
}

bool FileLock::acquire(int waitMs)
{
    holderPid_ = 0;
    holderProgram_.clear();
    holderHost_.clear();
    problem_.clear();
    if (held()) return true;
    // A new lock file made at once needs no more looking at: it is made
    // exclusively, so a link at its place would have failed it.
    if (createUnsynced()) return true;
    // A link as lock file could make the lock land outside the folder.
    if (QFileInfo(path_).isSymLink()) {
        problem_ = QStringLiteral("Cannot lock \"%1\": \"%2\" is a symbolic link")
                       .arg(QDir::toNativeSeparators(guarded_), QDir::toNativeSeparators(path_));
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // The wait goes in short steps, so a lock file that names no holder is
    // taken over as soon as it is old enough, not only after the wait.
    for (int takenOver = 0;;) {
        const qint64 left = std::max<qint64>(0, waitMs - clock.elapsed());
        if (createUnsynced() || lock_->tryLock(int(std::min<qint64>(left, 100)))) return true;
        // No lock file can be made here, so no other writer of the tool can
        // make one either; the caller's own write meets the same wall.
        if (lock_->error() != QLockFile::LockFailedError) return true;
        if (takenOver < 3 && takeOverEmptyLock()) {
            ++takenOver;
            continue;
        }
        if (clock.elapsed() >= waitMs) break;
    }
    if (lock_->getLockInfo(&holderPid_, &holderHost_, &holderProgram_) && holderPid_ > 0) return false;
    holderPid_ = 0;
    problem_ = QStringLiteral("Cannot lock \"%1\": the lock file \"%2\" is in use and unreadable")
                   .arg(QDir::toNativeSeparators(guarded_), QDir::toNativeSeparators(path_));
    return false;
}

bool FileLock::takeOverEmptyLock()
{
    const QFileInfo info(path_);
    if (info.isSymLink() || !info.isFile()) return false;
    // A file this process cannot read is not judged: it may be another
    // user's live lock.
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly)) return false;
    file.close();
    qint64 pid = 0;
    QString host;
    QString program;
    if (lock_->getLockInfo(&pid, &host, &program) && pid > 0) return false;
    // Young: its holder may be writing its process id right now. A time in
    // the future (a clock set back) counts as young too.
    const qint64 age = info.lastModified().msecsTo(QDateTime::currentDateTime());
    if (age < kEmptyLockAgeMs) return false;
    return lock_->removeStaleLockFile();
}

namespace {

QtMessageHandler g_outerHandler = nullptr;

// Passes on every message but QLockFile's complaint that its own file is
// gone, which is the point after a move or a removal of its folder.
void withoutOwnLockFileWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains(QStringLiteral("Could not remove our own lock file"))) return;
    if (g_outerHandler) g_outerHandler(type, context, message);
}

} // namespace

void FileLock::releaseMoved(const QString& movedLockPath)
{
    if (!held()) return;
    if (!movedLockPath.isEmpty() && !QFileInfo(movedLockPath).isSymLink()) {
        qint64 pid = 0;
        QString host;
        QString program;
        QLockFile moved(movedLockPath);
        if (moved.getLockInfo(&pid, &host, &program) && pid == QCoreApplication::applicationPid()) {
            QFile::remove(movedLockPath);
        }
    }
#ifndef Q_OS_WIN
    if (ownFd_ >= 0) {
        // The file at path_ is no longer ours: it went with the folder.
        ::close(ownFd_);
        ownFd_ = -1;
        return;
    }
#endif
    g_outerHandler = qInstallMessageHandler(withoutOwnLockFileWarning);
    lock_->unlock();
    qInstallMessageHandler(g_outerHandler);
    g_outerHandler = nullptr;
}

void FileLock::release()
{
#ifndef Q_OS_WIN
    if (ownFd_ >= 0) {
        ::unlink(QFile::encodeName(path_).constData());
        ::close(ownFd_);
        ownFd_ = -1;
    }
#endif
    if (lock_->isLocked()) lock_->unlock();
}

bool FileLock::held() const
{
    return ownFd_ >= 0 || lock_->isLocked();
}

QString FileLock::failure(const QString& busyText, const QString& clearHint) const
{
    if (!heldByAnother()) return problem_;
    const QString program = holderProgram_.isEmpty() ? QStringLiteral("?") : QFileInfo(holderProgram_).fileName();
    const QString host = holderHost_.isEmpty() ? QStringLiteral("?") : holderHost_;
    // One pass, so a "%2" inside a file name stays as it is.
    QString text = busyText.arg(QDir::toNativeSeparators(guarded_), QString::number(holderPid_), program, host);
    if (!clearHint.isEmpty()) {
        text += u'\n' + clearHint.arg(QString::number(holderPid_), QDir::toNativeSeparators(path_));
    }
    return text;
}

QString FileLock::defaultBusyText()
{
    return QStringLiteral("\"%1\" is in use by process %2 (%3 on %4). Try again when it has finished.");
}

QString FileLock::defaultClearHint()
{
    return QStringLiteral("A lock whose process has ended is taken over by itself. To free it now, close the "
                          "program of process %1 or end that process; never remove \"%2\" while it runs.");
}

} // namespace cs48213
