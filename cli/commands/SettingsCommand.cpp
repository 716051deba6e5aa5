/*
 * Prints the settings the tool starts with by running a windowless session start-up and reading
 * the state it leaves. Each key of kSettingsKeys becomes one name/value field: flags as booleans,
 * text as it is. ProjectDir is added right after the project name. printSettings then writes the
 * fields in the form outputForm picks from the arguments.
 */
#include <QDir>

#include "Cli.h"
#include "CommandOutput.h"
#include "HeadlessSession.h"
#include "core/config/SettingsFile.h"
#include "core/config/ToolState.h"

namespace cs48213 {

namespace {

int runSettings(CliEnv& env, const CommandArgs& args, const Command& self)
{
    // Positional arguments are rejected before the session starts, so a usage error costs no
    // start-up work.
    if (!args.positional.isEmpty()) {
        return usageError(env.io, self, QStringLiteral("unexpected argument %1").arg(args.positional.first()));
    }
    HeadlessSession session(env);
    // start() runs before state is read, because the fields come from the state the start-up
    // leaves.
    session.start();
    const ToolState& state = session.state;
    const StoredSettings settings = settingsOf(state);
    // The folder is made relative to the executable's folder, and is empty when no configuration
    // is open.
    const QString projectDir =
        state.configuration.isOpen() ? QDir(state.exeDir).relativeFilePath(state.configuration.folder) : QString();
    // Every setting in the order of kSettingsKeys, the configuration's folder
    // after its name.
    OutputFields fields;
    for (const SettingsKey& key : kSettingsKeys) {
        const QString name = QLatin1String(key.name);
        // Each key names its member either through flag or through text, both pointers to members
        // of StoredSettings; a set flag takes the boolean branch.
        if (key.flag) fields.push_back({name, bool(settings.*key.flag)});
        else fields.push_back({name, settings.*key.text});
        // ProjectDir is placed by matching the key whose text member is projectName, so it follows
        // that key wherever kSettingsKeys puts it.
        if (key.text == &StoredSettings::projectName) fields.push_back({QStringLiteral("ProjectDir"), projectDir});
    }
    printSettings(env.io, fields, outputForm(args));
    return kExitOk;
}

} // namespace

void addSettingsCommand(std::vector<Command>& commands)
{
    // The empty third field means the usage shows no operand; --json is the only option, and
    // runSettings is the handler.
    commands.push_back({QStringLiteral("settings"), QStringLiteral("prints the settings the tool starts with"), {},
        {{QStringLiteral("--json"), {}, QStringLiteral("one JSON document with the same keys, values exact; the flags as\ntrue or false")}},
        QStringLiteral(
        "Runs the tool's start-up without windows (work folders created, Cantavo.xml read,\n"
        "language loaded, the remembered configuration reopened) and prints one Name=value\n"
        "line each: ProjectName, ProjectDir (relative to the tool's folder, empty when no\n"
        "configuration is open), LastIpAddress, LanguageName, EnableInternet,\n"
        "EnableUpdateCheck, JumpFieldTables, DoubleClickAutoSize (flags as 1 or 0).\n"
        "The settings file is never written. Values are escaped so none can start a line:\n"
        "\\\\ \\n \\r \\t, \\xHH for other control characters, \\uHHHH for format characters."),
                        runSettings});
}

} // namespace cs48213
