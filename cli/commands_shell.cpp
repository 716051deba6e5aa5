/*
 * Provides the settings command and two helpers shared with the other command files: the start-up
 * without windows, and taking a configuration's lock. run_settings separates --json from
 * positional arguments, runs the start-up, and prints the resulting state. The output is either
 * escaped Name=value lines or one JSON object with the same keys. start_headless_for_cli reads the
 * settings, applies a language override and loads the text catalogue. It reports problems as
 * warnings and still returns, so the command can go on.
 */
#include <QDir>
#include <QJsonObject>

#include "Cli.h"
#include "CliStartup.h"
#include "core/config/Startup.h"
#include "core/config/ToolState.h"
#include "core/config/Configurations.h"
#include "core/texts/TextCatalogue.h"
#include "core/util/FileLock.h"
#include "core/util/TextEscape.h"

namespace {

int run_settings(CliEnv& env, const QStringList& argsIn, const CliCommand& self)
{
    CommandArgs args;
    // --json is the only option recognised; anything left as a positional argument is refused.
    split_command_args(argsIn, {QStringLiteral("--json")}, args);
    if (!args.positional.isEmpty()) {
        return usage_error(env.io, self, QStringLiteral("unexpected argument %1").arg(args.positional.first()));
    }
    CommonState state;
    TextCatalogue catalogue;
    start_headless_for_cli(env, state, catalogue);
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // An empty ProjectDir stays empty instead of being passed to relativeFilePath; otherwise the
    // path is made relative to the tool's folder.
    const QString projectDir =
        state.ProjectDir.isEmpty() ? QString() : QDir(state.ExeDir).relativeFilePath(state.ProjectDir);
    if (args.has("--json")) {
        // JSON carries the flags as booleans and the strings unescaped, since JSON encoding
        // already quotes them.
        env.io.json({
            {QStringLiteral("ProjectName"), state.ProjectName},
            {QStringLiteral("ProjectDir"), projectDir},
            {QStringLiteral("LastIpAddress"), state.LastIpAddress},
            {QStringLiteral("LanguageName"), state.LanguageName},
            {QStringLiteral("EnableInternet"), state.EnableInternet},
            {QStringLiteral("EnableUpdateCheck"), state.EnableUpdateCheck},
            {QStringLiteral("JumpFieldTables"), state.JumpFieldTables},
            {QStringLiteral("DoubleClickAutoSize"), state.DoubleClickAutoSize},
        });
        return kExitOk;
    }
    // Values read from the settings file may hold any character; escaped,
    // none of them can start a line of its own.
    env.io.out(QStringLiteral("ProjectName=") + escape_line(state.ProjectName));
    env.io.out(QStringLiteral("ProjectDir=") + escape_line(projectDir));
    env.io.out(QStringLiteral("LastIpAddress=") + escape_line(state.LastIpAddress));
    env.io.out(QStringLiteral("LanguageName=") + escape_line(state.LanguageName));
    env.io.out(QStringLiteral("EnableInternet=") + flag(state.EnableInternet));
    env.io.out(QStringLiteral("EnableUpdateCheck=") + flag(state.EnableUpdateCheck));
    env.io.out(QStringLiteral("JumpFieldTables=") + flag(state.JumpFieldTables));
    env.io.out(QStringLiteral("DoubleClickAutoSize=") + flag(state.DoubleClickAutoSize));
    return kExitOk;
}

} // namespace

QString start_headless_for_cli(CliEnv& env, CommonState& state, TextCatalogue& catalogue,
                               const std::optional<QString>& language)
{
    // Set first, so the start-up that follows sees it.
    state.InstalledLanguageDir = env.installedLanguageDir;
    // Folder problems are not warned about here: a read-only tool's folder
    // serves every command that only reads, and each write names its failure.
    const SettingsLoad load = begin_startup(state, env.root);
    // An unreadable settings file is only warned about: start-up goes on with defaults, and the
    // command still runs.
    if (load.source == SettingsSource::Unreadable) {
        env.io.fail(QStringLiteral("warning: %1 The default settings are used.").arg(load.problem));
    }
    // The override replaces the saved language after the settings are read and before the
    // catalogue loads, so it wins over the settings file.
    if (language) state.LanguageName = *language;
    const QString languageError = finish_startup(state, catalogue);
    if (!languageError.isEmpty()) env.io.fail(QStringLiteral("warning: ") + languageError);
    // Returned so that a caller such as texts can say which language actually came into use.
    return languageError;
}

bool lock_configuration(CliEnv& env, const CommonState& state, const TextCatalogue& catalogue,
                        std::unique_ptr<FileLock>& lock, const QString& prefix)
{
    // The lock path comes from the open configuration's folder, so a configuration must be open
    // before this is called.
    lock = std::make_unique<FileLock>(configuration_lock_path(state.ProjectDir), state.ProjectDir);
    // Waits at most kLockWaitMs. On failure the message is the file-in-use text as passed through
    // failure, after prefix.
    if (lock->acquire(kLockWaitMs)) return true;
    env.io.fail(prefix + lock->failure(catalogue[kFileInUse]));
    return false;
}

void add_shell_commands(std::vector<CliCommand>& commands)
{
    CliCommand settings;
    settings.name = QStringLiteral("settings");
    settings.synopsis = QStringLiteral("settings [--json]");
    settings.help = QStringLiteral(
        "Runs the tool's start-up without windows (work folders created, Cantavo.xml read,\n"
        "language loaded, the remembered configuration reopened) and prints one Name=value\n"
        "line each: ProjectName, ProjectDir (relative to the tool's folder, empty when no\n"
        "configuration is open), LastIpAddress, LanguageName, EnableInternet,\n"
        "EnableUpdateCheck, JumpFieldTables, DoubleClickAutoSize (flags as 1 or 0).\n"
        "The settings file is never written. Values are escaped so none can start a line:\n"
        "\\\\ \\n \\r \\t, \\xHH for other control characters, \\uHHHH for format characters.\n"
        "--json  one JSON document with the same keys, values exact; the flags as true or false.");
    // The copy captured here has no run yet; the runner needs only its name and texts.
    settings.run = [self = settings](CliEnv& env, const QStringList& args) {
        return run_settings(env, args, self);
    };
    commands.push_back(settings);
}
