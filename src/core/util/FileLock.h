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
// on this computer is taken over, and so is a lock file that names no holder
// at all (a holder killed between making the file and writing its process id
// into it) once it is older than kEmptyLockAgeMs. A live holder is never
// overruled, however long it holds the lock: the parameter window holds it
// while it is open.

// How long a command waits for a lock before it gives up.
inline constexpr int kLockWaitMs = 5000;
// How old a lock file that names no holder must be before it counts as left
// behind: a holder writes its process id right after making the file.
inline constexpr int kEmptyLockAgeMs = 3000;
// How long an update waits for another update to end before it is refused.
inline constexpr int kUpdateLockWaitMs = 2000;

// The lock of a configuration: ParGen.xml and both images.
QString configurationLockPath(const QString& projectDir);
// The lock of the settings file Cantavo.xml inside the tool's folder.
QString settingsLockPath(const QString& exeDir);
// The lock of the hand-off to an update program, one for the whole tool's
// folder: Ethernet_Update.xml is one file for every configuration, and one
// device is updated at a time. Held from writing the job (or making the
// serial command line) until the update program ends or the wait for it
// runs out.
QString updateLockPath(const QString& exeDir);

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
    // holder's process id, %3 its program and %4 its computer, followed on a
    // line of its own by `clearHint` with %1 the process id and %2 the lock
    // file (how to free a lock whose holder still runs); or, when the lock
    // file could not be made, why not.
    QString failure(const QString& busyText, const QString& clearHint = defaultClearHint()) const;

    // After a move of the folder that held the lock file (a renamed
    // configuration): removes the lock file at its new place `movedLockPath`
    // when it is this process's, and lets the lock go.
    void releaseMoved(const QString& movedLockPath);

    // The English text of a lock held by another process.
    static QString defaultBusyText();
    // The English hint how to free a lock held by a running process.
    static QString defaultClearHint();

private:
    bool createUnsynced();
    // Removes a lock file that names no holder and is older than
    // kEmptyLockAgeMs; true when it did.
    bool takeOverEmptyLock();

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
