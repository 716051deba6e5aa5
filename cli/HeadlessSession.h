#pragma once

#include <memory>
#include <optional>

#include <QString>

#include "core/config/ToolState.h"
#include "core/texts/TextCatalogue.h"
#include "core/util/Result.h"

namespace cs48213 {

struct CliEnv;
class FileLock;

// The tool without windows, as one command runs it: the start-up once, then
// at most one open configuration at a time with the lock of the one being
// written. Every problem is reported on standard error where it happens, in
// the language of the settings file.
class HeadlessSession {
public:
    explicit HeadlessSession(CliEnv& env);
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    // Work folders (with the tool's stale temporary files removed), settings
    // file (never written), language (`language` replaces the settings
    // file's when given), remembered configuration. Problems go to standard
    // error as warnings; a language file that exists but could not be read
    // is the error. Runs once; later calls return the first call's result.
    Result<void> start(const std::optional<QString>& language = std::nullopt);

    // Starts up when that has not happened and makes NAME the open
    // configuration when it is an existing configuration folder; otherwise
    // reports `prefix` and the refusal and returns it.
    Result<void> open(const QString& name, const QString& prefix = {});

    // Takes the lock of the open configuration for a command that writes in
    // it, waiting up to kLockWaitMs; the lock is held until another is taken
    // or the session ends. On failure reports `prefix` and the holder's
    // process id (or why no lock could be made) and returns the same text.
    Result<void> lock(const QString& prefix = {});

    // The same for a configuration folder that need not be the open one
    // (copy, rename and delete work on folders by name).
    Result<void> lockFolder(const QString& folder, const QString& prefix = {});

    // What the user reads for `error`, in the session's language.
    QString message(const Error& error) const { return errorMessage(error, catalogue); }

    // Gives the lock up.
    void unlock();

    // Gives the lock up after the folder it guards was moved to `movedFolder`
    // (empty: removed) while it was held; the lock file that went with the
    // folder is removed.
    void unlockMoved(const QString& movedFolder);

    CliEnv& env;
    ToolState state;
    TextCatalogue catalogue;

private:
    std::unique_ptr<FileLock> lock_;
    std::optional<Result<void>> startResult_;
};

} // namespace cs48213
