#include <QDir>
#include <QJsonObject>

#include "Cli.h"
#include "HeadlessSession.h"
#include "core/config/SettingsFile.h"
#include "core/config/ToolState.h"
#include "core/util/TextEscape.h"

namespace cs48213 {

namespace {

int runSettings(CliEnv& env, const CommandArgs& args, const Command& self)
{
    if (!args.positional.isEmpty()) {
        return usageError(env.io, self, QStringLiteral("unexpected argument %1").arg(args.positional.first()));
    }
    HeadlessSession session(env);
    session.start();
    const ToolState& state = session.state;
    const StoredSettings settings = settingsOf(state);
    const QString projectDir =
        state.configuration.isOpen() ? QDir(state.exeDir).relativeFilePath(state.configuration.folder) : QString();
    // Every setting in the order of kSettingsKeys, the configuration's folder
    // after its name.
    QJsonObject json;
    QStringList lines;
    for (const SettingsKey& key : kSettingsKeys) {
        const QString name = QLatin1String(key.name);
        const QString text = settingText(settings, key);
        json.insert(name, key.flag ? QJsonValue(settings.*key.flag) : QJsonValue(text));
        // Values read from the settings file may hold any character; escaped,
        // none of them can start a line of its own.
        lines << name + u'=' + escapeLine(text);
        if (key.text == &StoredSettings::projectName) {
            json.insert(QStringLiteral("ProjectDir"), projectDir);
            lines << QStringLiteral("ProjectDir=") + escapeLine(projectDir);
        }
    }
    if (args.has("--json")) {
        env.io.json(json);
        return kExitOk;
    }
    for (const QString& line : lines) env.io.out(line);
    return kExitOk;
}

} // namespace

void addSettingsCommand(std::vector<Command>& commands)
{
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
