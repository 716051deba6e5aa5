/*
 * Reads one command line of the headless tool and runs the command it names. runCli takes the
 * tool's own options (--root, -q, --version, --help) from the front, stopping at the first word
 * not starting with '-' or at "--". It finds the next word in the list allCommands builds, reads
 * the remaining words with parseCommandArgs against that command's declaration, and then checks
 * the tool's folder before calling the command's run function with a CliEnv. The usage line, a
 * command's help and the option check all come from the same Command record. Every command accepts
 * -h/--help and -q/--quiet through findOption without declaring them.
 */
#include "Cli.h"

#include <optional>

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

#include "core/texts/VersionQuery.h"
#include "core/texts/WebAddresses.h"

#include "core/config/ToolFolder.h"
#include "core/util/Files.h"

namespace cs48213 {

namespace {

// Declared ahead because the help command built in allCommands points to runHelp, and runHelp in
// turn calls allCommands.
int runHelp(CliEnv& env, const CommandArgs& args, const Command& self);

// Builds a fresh list on each call; the order of the add calls is the order of the tool's help,
// with help appended last.
std::vector<Command> allCommands()
{
    std::vector<Command> commands;
    addSettingsCommand(commands);
    addParameterCommands(commands);
    addUpdateCommands(commands);
    addTextCommands(commands);
    addManageCommands(commands);
    addSiteCommands(commands);
    commands.push_back({QStringLiteral("help"), QStringLiteral("describes the tool, or one command"),
                        QStringLiteral("[COMMAND]"), {},
                        QStringLiteral("Prints the tool's help with the list of commands, or the help of COMMAND\n"
                                       "(the same as 'cs48213-cli COMMAND --help')."),
                        runHelp});
    return commands;
}

// Declared for every command, and by the tool before the command.
const CommandOption kHelpOption{QStringLiteral("--help"), {}, QStringLiteral("this text (also -h)")};
const CommandOption kQuietOption{QStringLiteral("--quiet"), {},
                                 QStringLiteral("no notes or progress on standard error, only warnings and errors\n(also -q)")};

// The shared options are matched first, including their short forms, so they take precedence over
// a command's own entry of the same name. The returned pointer refers either to a static or into
// command.options, and it is null for an unknown name.
const CommandOption* findOption(const Command& command, const QString& name)
{
    if (name == kHelpOption.name || name == u"-h") return &kHelpOption;
    if (name == kQuietOption.name || name == u"-q") return &kQuietOption;
    for (const CommandOption& o : command.options) {
        if (o.name == name) return &o;
    }
    return nullptr;
}

QString optionLines(const std::vector<CommandOption>& options)
{
    // "  --language NAME  what it does", the help's further lines below its first.
    qsizetype width = 0;
    const auto head = [](const CommandOption& o) { return o.valueName.isEmpty() ? o.name : o.name + u' ' + o.valueName; };
    // width is the longest "NAME VALUE" head, so every help text starts in column width + 4; with
    // "--json" and "--language NAME", width is 15.
    for (const CommandOption& o : options) width = std::max(width, head(o).size());
    QStringList lines;
    for (const CommandOption& o : options) {
        const QStringList help = o.help.split(u'\n');
        // A negative field width left-justifies, so "--json" is padded with 9 spaces on the right
        // to reach 15 characters.
        lines << QStringLiteral("  %1  %2").arg(head(o), -int(width)).arg(help.first());
        // Continuation lines of a multi-line help are indented width + 4 spaces so that they line
        // up under the first line's text.
        for (qsizetype i = 1; i < help.size(); ++i) lines << QString(int(width) + 4, u' ') + help[i];
    }
    return lines.join(u'\n');
}

void printToolHelp(CliIo& io, const std::vector<Command>& commands)
{
    io.out(QStringLiteral("usage: cs48213-cli [--root DIR] [-q] COMMAND [ARGS]"));
    io.out(QString());
    io.out(QStringLiteral("Configuration tool of the CS48213 converter, without windows."));
    io.out(QStringLiteral("--root DIR    the tool's folder (default: $CS48213_ROOT, else the folder of this"));
    io.out(QStringLiteral("              program when it holds Cantavo.xml or a file named portable, else"));
    io.out(QStringLiteral("              the per-user data folder, %1)").arg(cs48213::userDataFolder()));
    io.out(QStringLiteral("-q, --quiet   no notes or progress on standard error (also after a command)"));
    io.out(QStringLiteral("--version     the program's name and version, then the maker's web server"));
    io.out(QStringLiteral("--            ends the options (also after a command: names that start with -)"));
    io.out(QString());
    io.out(QStringLiteral("commands:"));
    qsizetype width = 0;
    // The command column is as wide as the longest command name.
    for (const Command& c : commands) width = std::max(width, c.name.size());
    for (const Command& c : commands) io.out(QStringLiteral("  %1  %2").arg(c.name, -int(width)).arg(c.summary));
    io.out(QString());
    io.out(QStringLiteral("'cs48213-cli help COMMAND' or 'cs48213-cli COMMAND --help' describes a command."));
    io.out(QStringLiteral("exit codes: 0 done, 1 refused or failed, 2 usage error"));
    io.out(QStringLiteral("errors and warnings on standard error start with \"cs48213-cli: \""));
}

// help [COMMAND]: the tool's help, or the command's.
int runHelp(CliEnv& env, const CommandArgs& args, const Command& self)
{
    // The list is rebuilt here because `self` is only the help command itself.
    const std::vector<Command> commands = allCommands();
    if (args.positional.isEmpty()) {
        printToolHelp(env.io, commands);
        return kExitOk;
    }
    if (args.positional.size() > 1) {
        // Only one COMMAND is allowed; the second word is named in the usage error.
        return usageError(env.io, self, QStringLiteral("unexpected argument %1").arg(args.positional[1]));
    }
    for (const Command& c : commands) {
        if (c.name == args.positional[0]) {
            printCommandHelp(env.io, c);
            return kExitOk;
        }
    }
    // An unknown command name gets exit code 2 but, unlike usageError, no usage line.
    env.io.fail(QStringLiteral("unknown command %1 ('cs48213-cli help' lists the commands)").arg(args.positional[0]));
    return kExitUsage;
}

} // namespace

// Scans the words without validating them: every word starting with '-' is skipped, "--root" also
// skips the word after it, and "--root=DIR" is one word. For ["-q", "--root", "x", "report"] the
// result is "report". After "--" the next word is returned, or an empty string when none follows,
// because value() is out of range.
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

// Compares the exact command name.
bool commandDraws(const QString& command)
{
    return command == u"report";
}

void CliIo::json(const QJsonObject& document)
{
    // QJsonDocument::Indented already ends the text with a line feed, so the bytes go straight to
    // writeOut and not through out, which would add a second one.
    writeOut(QJsonDocument(document).toJson(QJsonDocument::Indented));
}

// Options are bracketed in declaration order. For example, "texts" with --language NAME and --bom
// gives "texts [--language NAME] [--bom]". The shared --help and --quiet are not part of the
// synopsis.
QString Command::synopsis() const
{
    QString line = name;
    for (const CommandOption& o : options) {
        line += o.valueName.isEmpty() ? QStringLiteral(" [%1]").arg(o.name)
                                      : QStringLiteral(" [%1 %2]").arg(o.name, o.valueName);
    }
    if (!arguments.isEmpty()) line += u' ' + arguments;
    return line;
}

// Returns an empty string on success; `out` is filled word by word, so it holds a partial result
// when an error text comes back. For ["--language=de", "a", "--", "-b"] this gives values
// {--language: de}, positional [a, -b] and wordsBeforeDashes 1.
QString parseCommandArgs(const QStringList& args, const Command& command, CommandArgs& out)
{
    bool options = true;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // A lone "-" names a standard stream, so it is an argument; once options is false, every
        // word is an argument, including a later "--".
        if (!options || a == u"-" || !a.startsWith(u'-')) {
            out.positional << a;
            continue;
        }
        if (a == u"--") {
            options = false;
            out.wordsBeforeDashes = out.positional.size();
            continue;
        }
        // Only a long option can carry "=VALUE"; for "-h=x" the whole word is looked up and is
        // unknown.
        const qsizetype eq = a.startsWith(u"--") ? a.indexOf(u'=') : -1;
        const QString name = eq < 0 ? a : a.left(eq);
        const CommandOption* option = findOption(command, name);
        if (!option) return QStringLiteral("unknown option %1").arg(name);
        // Stored under the declared name, so "-h" is recorded as "--help" and "-q" as "--quiet".
        out.options.insert(option->name);
        if (option->valueName.isEmpty()) {
            if (eq >= 0) return QStringLiteral("%1 takes no value").arg(name);
            continue;
        }
        if (eq >= 0) {
            // QMap::insert replaces an earlier entry, so the last value given for an option wins.
            out.values.insert(option->name, a.mid(eq + 1));
        } else if (i + 1 < args.size()) {
            // The next word is taken as the value even when it starts with '-'.
            out.values.insert(option->name, args[++i]);
        } else {
            return QStringLiteral("%1 needs %2").arg(name, option->valueName);
        }
    }
    return {};
}

Result<QByteArray> readInputFile(CliIo& io, const QString& path)
{
    if (path != u"-") return readWholeFile(path);
    // A CliIo without readAllInput has no standard input, so "-" fails instead of reading.
    if (!io.readAllInput) return failure(QStringLiteral("there is no standard input to read"));
    return io.readAllInput();
}

QString inputName(const QString& path)
{
    // On Windows, "dir/a.bin" is shown as "dir\a.bin" in quotes.
    return path == u"-" ? QStringLiteral("standard input") : QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
}

void printCommandHelp(CliIo& io, const Command& command)
{
    io.out(QStringLiteral("usage: cs48213-cli [--root DIR] ") + command.synopsis());
    io.out(QString());
    // The summary becomes a sentence: "prints the text catalogue" is printed as "Prints the text
    // catalogue.".
    io.out(command.summary.left(1).toUpper() + command.summary.mid(1) + u'.');
    io.out(QString());
    io.out(command.help);
    io.out(QString());
    io.out(QStringLiteral("options:"));
    std::vector<CommandOption> options = command.options;
    options.push_back(kQuietOption);
    options.push_back(kHelpOption);
    // "--" appears only in this listing; the parser handles it before any lookup, so findOption
    // never sees it.
    options.push_back({QStringLiteral("--"), {}, QStringLiteral("ends the options: every word after it is an argument")});
    io.out(optionLines(options));
}

int usageError(CliIo& io, const Command& command, const QString& problem)
{
    // Both lines go to standard error, and the first is prefixed with the tool's and the command's
    // names so scripts can find it.
    io.err(QStringLiteral("cs48213-cli: %1: %2").arg(command.name, problem));
    io.err(QStringLiteral("usage: cs48213-cli [--root DIR] ") + command.synopsis());
    return kExitUsage;
}

int runCli(const QStringList& argsIn, const QString& exeDir, CliIo& io)
{
    const std::vector<Command> commands = allCommands();
    QStringList args = argsIn;
    // Kept optional so that an empty --root value can be told apart from no --root at all.
    std::optional<QString> rootOption;

    // Options of the tool come before the command.
    while (!args.isEmpty() && args.first().startsWith(u'-')) {
        const QString option = args.takeFirst();
        // "--" is consumed, so a command name starting with '-' can follow it.
        if (option == u"--") break;
        // --version and --help return at once, so any later words are never checked.
        if (option == u"--version") {
            io.out(QStringLiteral("cs48213-cli %1").arg(kSoftwareVersion));
            io.out(webServerAddress());
            return kExitOk;
        }
        if (option == u"--help" || option == u"-h") {
            printToolHelp(io, commands);
            return kExitOk;
        }
        if (option == u"-q" || option == u"--quiet") {
            io.quiet = true;
        } else if (option == u"--root") {
            if (args.isEmpty()) {
                io.err(QStringLiteral("cs48213-cli: --root needs a folder"));
                return kExitUsage;
            }
            rootOption = args.takeFirst();
        } else if (option.startsWith(u"--root=")) {
            // mid(7) drops the seven characters of "--root=".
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
    CommandArgs parsed;
    // An empty text means the words matched the declaration.
    if (const QString problem = parseCommandArgs(args, *command, parsed); !problem.isEmpty()) {
        return usageError(io, *command, problem);
    }
    // Checked only after a successful parse, so an unknown option next to --help is still a usage
    // error.
    if (parsed.has("--help")) {
        printCommandHelp(io, *command);
        return kExitOk;
    }
    // -q given after the command has the same effect as -q before it.
    if (parsed.has("--quiet")) io.quiet = true;
    CliEnv helpEnv{QString(), io};
    // help runs with an empty root before any folder is checked, so it works even when the tool's
    // folder is missing.
    if (command->name == u"help") return command->run(helpEnv, parsed, *command);
    // An empty --root value is refused here instead of being passed on to findToolFolder.
    if (rootOption && rootOption->isEmpty()) {
        io.err(QStringLiteral("cs48213-cli: the tool's folder \"\" does not exist"));
        return kExitFailed;
    }
    // Only a folder that came from the per-user data location is created; any other source must
    // already exist.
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
    // The shipped languages are located from the executable's folder, not from the tool's folder.
    env.installedLanguageDir = cs48213::installedLanguageFolder(exeDir);
    return command->run(env, parsed, *command);
}

} // namespace cs48213
