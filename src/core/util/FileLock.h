#pragma once

#include <memory>

#include <QString>

class QLockFile;

namespace cs48213 {

// A lock between processes around a read-modify-write of the tool's files.
//
// Two writers of one configuration (two command lines, or a command line and
// the parameter window) would otherwise each read the old file and the later
// rename would silently drop the earlier change. The lock is a QLockFile
// beside the files it guards; a lock left by a process that no longer runs
// on this computer is taken over. A live holder is never overruled, however
// long it holds the lock: the parameter window holds it while it is open.

// How long a command waits for a lock before it gives up.
inline constexpr int kLockWaitMs = 5000;

// The lock of a configuration: ParGen.xml and both images.
QString configurationLockPath(const QString& projectDir);
// The lock of the settings file Cantavo.xml inside the tool's folder.
QString settingsLockPath(const QString& exeDir);

class FileLock {
public:
    // `guarded` names what the lock protects, for the messages.
    FileLock(const QString& lockPath, const QString& guarded);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // Waits up to `waitMs` for the lock. False when another process holds it
    // (or the lock file is a link or unreadable). A lock file that cannot be
    // made at all (a read-only folder, a full disk) gives true without a
    // lock: the write that follows needs the same folder, fails, and says
    // why in the system's words, which the lock could not.
    bool acquire(int waitMs);
    void release();
    bool held() const;

    // After a failed acquire: whether another process holds the lock (false:
    // the lock file could not be made) and, if so, its process id.
    bool heldByAnother() const { return holderPid_ > 0; }
    qint64 holderPid() const { return holderPid_; }

    // After a failed acquire: `busyText` with %1 the guarded file, %2 the
    // holder's process id, %3 its program and %4 its computer; or, when the
    // lock file could not be made, why not.
    QString failure(const QString& busyText) const;

    // The English text of a lock held by another process.
    static QString defaultBusyText();

private:
    bool createUnsynced();

    std::unique_ptr<QLockFile> lock_;
    int ownFd_ = -1;   // the lock file made by createUnsynced, while held
    QString path_;
    QString guarded_;
    qint64 holderPid_ = 0;
    QString holderProgram_;
    QString holderHost_;
    QString problem_;
};

} // namespace cs48213
