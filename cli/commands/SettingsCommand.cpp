#include <QDir>
#include <QJsonObject>

#include "Cli.h"
#include "HeadlessSession.h"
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
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    const QString projectDir =
        state.configuration.isOpen() ? QDir(state.exeDir).relativeFilePath(state.configuration.folder) : QString();
    if (args.has("--json")) {
        env.io.json({
            {QStringLiteral("ProjectName"), state.configuration.name},
            {QStringLiteral("ProjectDir"), projectDir},
            {QStringLiteral("LastIpAddress"), state.lastIpAddress},
            {QStringLiteral("LanguageName"), state.languageName},
            {QStringLiteral("EnableInternet"), state.enableInternet},
            {QStringLiteral("EnableUpdateCheck"), state.enableUpdateCheck},
            {QStringLiteral("JumpFieldTables"), state.jumpFieldTables},
            {QStringLiteral("DoubleClickAutoSize"), state.doubleClickAutoSize},
        });
        return kExitOk;
    }
    // Values read from the settings file may hold any character; escaped,
    // none of them can start a line of its own.
    env.io.out(QStringLiteral("ProjectName=") + escapeLine(state.configuration.name));
    env.io.out(QStringLiteral("ProjectDir=") + escapeLine(projectDir));
    env.io.out(QStringLiteral("LastIpAddress=") + escapeLine(state.lastIpAddress));
    env.io.out(QStringLiteral("LanguageName=") + escapeLine(state.languageName));
    env.io.out(QStringLiteral("EnableInternet=") + flag(state.enableInternet));
    env.io.out(QStringLiteral("EnableUpdateCheck=") + flag(state.enableUpdateCheck));
    env.io.out(QStringLiteral("JumpFieldTables=") + flag(state.jumpFieldTables));
    env.io.out(QStringLiteral("DoubleClickAutoSize=") + flag(state.doubleClickAutoSize));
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
