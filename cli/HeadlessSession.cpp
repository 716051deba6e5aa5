/*
 * Runs the tool's start-up once per session and caches its outcome, opens a configuration only
 * after start-up, and keeps one FileLock in lock_, which each new lock request replaces. Every
 * failure is printed through env.io, after the caller's prefix, and is also returned.
 */
#include "HeadlessSession.h"

#include "Cli.h"
#include "core/config/Configurations.h"
#include "core/startup/Startup.h"
#include "core/util/FileLock.h"
#include "core/texts/TextIds.h"

namespace cs48213 {

HeadlessSession::HeadlessSession(CliEnv& env) : env(env) {}

HeadlessSession::~HeadlessSession() = default;

Result<void> HeadlessSession::start(const std::optional<QString>& languageName)
{
    // Later calls, including the one open makes, return the cached first result, so their
    // languageName argument has no effect.
    if (startResult_) return *startResult_;
    state.installedLanguageDir = env.installedLanguageDir;
    // Folder problems are not warned about here: a read-only tool's folder
    // serves every command that only reads, and each write names its failure.
    const SettingsLoad load = beginStartup(state, env.root);
    if (load.source == SettingsSource::Unreadable) {
        env.io.fail(QStringLiteral("warning: %1 The default settings are used.").arg(load.problem));
    }
    if (languageName) state.languageName = *languageName;
    QStringList warnings;
    const Result<void> language = finishStartup(state, catalogue, &warnings);
    for (const QString& warning : warnings) env.io.fail(QStringLiteral("warning: ") + warning);
    // A language error is printed only as a warning here; the caller receives it and decides
    // whether to go on.
    if (!language) env.io.fail(QStringLiteral("warning: ") + message(language.error()));
    startResult_ = language;
    return language;
}

Result<void> HeadlessSession::open(const QString& name, const QString& prefix)
{
    // The start result is not checked, so open goes on even when the language could not be read.
    start();
    if (Result<void> usable = checkConfiguration(state.projectsDir, name); !usable) {
        env.io.fail(prefix + message(usable.error()));
        return usable;
    }
    openConfiguration(state, name);
    return {};
}

Result<void> HeadlessSession::lock(const QString& prefix)
{
    return lockFolder(state.configuration.folder, prefix);
}

Result<void> HeadlessSession::lockFolder(const QString& folder, const QString& prefix)
{
    lock_ = std::make_unique<FileLock>(configurationLockPath(folder), folder);
    if (lock_->acquire(kLockWaitMs)) return {};
    // The lock words its refusal from the catalogue's texts.
    const Error refused = Error::because(lockRefusal(*lock_, TextId::FileInUse, catalogue));
    env.io.fail(prefix + message(refused));
    return failure(refused);
}

void HeadlessSession::unlock()
{
    if (lock_) lock_->release();
}

void HeadlessSession::unlockMoved(const QString& movedFolder)
{
    if (lock_) lock_->releaseMoved(movedFolder.isEmpty() ? QString() : configurationLockPath(movedFolder));
}

} // namespace cs48213
