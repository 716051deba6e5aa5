#include "Cli.h"

#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

#include "core/texts/VersionQuery.h"
#include "core/texts/WebAddresses.h"

#include "core/config/ToolFolder.h"

namespace cs48213 {

namespace {

std::vector<Command> allCommands()
{
    std::vector<Command> commands;
    addSettingsCommand(commands);
    addParameterCommands(commands);
    addUpdateCommands(commands);
    addTextCommands(commands);
    addManageCommands(commands);
    addSiteCommands(commands);
    return commands;
}

void printToolHelp(CliIo& io, const std::vector<Command>& commands)
{
    io.out(QStringLiteral("usage: cs48213-cli [--root DIR] COMMAND [ARGS]"));
    io.out(QString());
    io.out(QStringLiteral("Configuration tool of the CS48213 converter, without windows."));
    io.out(QStringLiteral("--root DIR  the tool's folder (default: $CS48213_ROOT, else the folder of this"));
    io.out(QStringLiteral("            program when it holds Cantavo.xml or a file named portable, else"));
    io.out(QStringLiteral("            the per-user data folder, %1)").arg(cs48213::userDataFolder()));
    io.out(QStringLiteral("--version   the program's name, version and the maker's web server"));
    io.out(QStringLiteral("--          ends the options (also after a command: names that start with -)"));
    io.out(QString());
    io.out(QStringLiteral("commands:"));
    for (const Command& c : commands) io.out(QStringLiteral("  ") + c.synopsis);
    io.out(QString());
    io.out(QStringLiteral("'cs48213-cli COMMAND --help' describes a command."));
    io.out(QStringLiteral("exit codes: 0 done, 1 refused or failed, 2 usage error"));
    io.out(QStringLiteral("errors and warnings on standard error start with \"cs48213-cli: \""));
}

} // namespace

QString commandNameOf(const QStringList& args)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--") return args.value(i + 1);
        if (a == u"--root") {
            ++i;
        } else if (!a.startsWith(u'-')) {
            return a;
        }
    }
    return {};
}

bool commandDraws(const QString& command)
{
    return command == u"report";
}

void CliIo::json(const QJsonObject& document)
{
    writeOut(QJsonDocument(document).toJson(QJsonDocument::Indented));
}

QString splitCommandArgs(const QStringList& args, const QStringList& known, CommandArgs& out, bool strict)
{
    bool options = true;
    for (const QString& a : args) {
        if (options && a == u"--") {
            options = false;
        } else if (options && known.contains(a)) {
            out.options.insert(a);
        } else if (options && strict && a.startsWith(u'-') && a.size() > 1) {
            return QStringLiteral("unknown option %1").arg(a);
        } else {
            out.positional << a;
        }
    }
    return {};
}

bool asksForHelp(const QStringList& args)
{
    for (const QString& a : args) {
        if (a == u"--") return false;
        if (a == u"--help" || a == u"-h") return true;
    }
    return false;
}

void printCommandHelp(CliIo& io, const Command& command)
{
    io.out(QStringLiteral("usage: cs48213-cli [--root DIR] ") + command.synopsis);
    io.out(QString());
    io.out(command.help);
}

int usageError(CliIo& io, const Command& command, const QString& problem)
{
    io.err(QStringLiteral("cs48213-cli: %1: %2").arg(command.name, problem));
    io.err(QStringLiteral("usage: cs48213-cli [--root DIR] ") + command.synopsis);
    return kExitUsage;
}

int runCli(const QStringList& argsIn, const QString& exeDir, CliIo& io)
{
    const std::vector<Command> commands = allCommands();
    QStringList args = argsIn;
    std::optional<QString> rootOption;

    // Options of the tool come before the command.
    while (!args.isEmpty() && args.first().startsWith(u'-')) {
        const QString option = args.takeFirst();
        if (option == u"--") break;
        if (option == u"--version") {
            io.out(QStringLiteral("cs48213-cli %1").arg(kSoftwareVersion));
            io.out(webServerAddress());
            return kExitOk;
        }
        if (option == u"--help" || option == u"-h") {
            printToolHelp(io, commands);
            return kExitOk;
        }
        if (option == u"--root") {
            if (args.isEmpty()) {
                io.err(QStringLiteral("cs48213-cli: --root needs a folder"));
                return kExitUsage;
            }
            rootOption = args.takeFirst();
        } else if (option.startsWith(u"--root=")) {
            rootOption = option.mid(7);
        } else {
            io.err(QStringLiteral("cs48213-cli: unknown option %1").arg(option));
            io.err(QStringLiteral("usage: cs48213-cli [--root DIR] COMMAND [ARGS]"));
            return kExitUsage;
        }
    }
    if (args.isEmpty()) {
        io.err(QStringLiteral("cs48213-cli: no command given"));
        io.err(QStringLiteral("usage: cs48213-cli [--root DIR] COMMAND [ARGS]  (--help lists the commands)"));
        return kExitUsage;
    }
    const QString name = args.takeFirst();
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const Command& c) { return c.name == name; });
    if (command == commands.end()) {
        io.err(QStringLiteral("cs48213-cli: unknown command %1 (--help lists the commands)").arg(name));
        return kExitUsage;
    }
    if (asksForHelp(args)) {
        printCommandHelp(io, *command);
        return kExitOk;
    }
    if (rootOption && rootOption->isEmpty()) {
        io.err(QStringLiteral("cs48213-cli: the tool's folder \"\" does not exist"));
        return kExitFailed;
    }
    const cs48213::ToolFolder root = cs48213::findToolFolder(rootOption, exeDir);
    if (root.source == cs48213::ToolFolderSource::UserData) {
        // The per-user folder is the tool's own: made on first start.
        if (const Result<void> made = createFolder(root.path); !made) {
            io.err(QStringLiteral("cs48213-cli: ") + made.error().reason);
            return kExitFailed;
        }
    } else if (!QFileInfo(root.path).isDir()) {
        // A folder named by the user is never made up: a typing error would
        // otherwise start an empty tool somewhere unexpected.
        io.err(QStringLiteral("cs48213-cli: the tool's folder \"%1\" does not exist").arg(root.path));
        return kExitFailed;
    }
    CliEnv env{root.path, io};
    env.installedLanguageDir = cs48213::installedLanguageFolder(exeDir);
    return command->run(env, args, *command);
}

} // namespace cs48213
