#pragma once

#include <functional>
#include <vector>

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/util/Result.h"

namespace cs48213 {

// cs48213-cli [--root DIR] COMMAND [ARGS]: the headless face of the tool.
// Exit codes are part of the interface: scripts rely on them.
enum ExitCode : int { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

struct ReportModule;   // report/ReportModule.h

// Where a command writes. Text is written as UTF-8 with LF line ends.
struct CliIo {
    std::function<void(const QByteArray&)> writeOut;
    std::function<void(const QByteArray&)> writeErr;

    // Standard input, for the questions a command asks a person. Unset: no
    // terminal, nobody to ask.
    std::function<bool()> inputIsTerminal;
    std::function<QString()> readInputLine;
    // All of standard input, for a file given as "-" (at most kMaxReadSize
    // bytes). Unset: there is none.
    std::function<Result<QByteArray>()> readAllInput;

    // The report's drawing, loaded by the program for `report` alone
    // (ReportLoader.h); unset, `reportMissing` says why, if anything.
    const ReportModule* report = nullptr;
    QString reportMissing;

    void out(const QString& line) { writeOut(line.toUtf8() + '\n'); }
    void err(const QString& line) { writeErr(line.toUtf8() + '\n'); }
    // An error or warning: every line a script may look for starts with the
    // program's name.
    void fail(const QString& message) { err(QStringLiteral("cs48213-cli: ") + message); }
    // A note or progress: what a person may like to know and a script does
    // not need. -q/--quiet silences them; warnings and errors stay.
    void note(const QString& message)
    {
        if (!quiet) fail(QStringLiteral("note: ") + message);
    }
    bool quiet = false;
    // One JSON document on standard output.
    void json(const QJsonObject& document);
    bool askedOnTerminal() const { return inputIsTerminal && inputIsTerminal(); }
};

struct CliEnv {
    QString root;   // the tool's folder
    CliIo& io;
    QString installedLanguageDir = {};   // shipped languages of an installation, or empty
};

// One option a command takes: a flag ("--json") or one with a value
// ("--language NAME", also "--language=NAME").
struct CommandOption {
    QString name;        // "--json"
    QString valueName;   // "NAME"; empty for a flag
    QString help;        // one or more lines for --help, without the option itself
};

// The arguments of a command as its declaration reads them: the options it
// declares, then the rest in order. "--" ends the options: every word after
// it is an argument, so a configuration may be called "--json".
struct CommandArgs {
    QStringList positional;
    QSet<QString> options;             // the options given, by name ("--json")
    QMap<QString, QString> values;     // the value of each option with one (the last given)
    // How many positional words came before "--"; -1 when there was none.
    qsizetype wordsBeforeDashes = -1;
    bool has(const char* option) const { return options.contains(QLatin1String(option)); }
    QString value(const char* option) const { return values.value(QLatin1String(option)); }
};

// One command of the tool, declared in one place: its name, a one-line
// summary for the list of commands, its arguments and options, and what it
// does. The usage line, --help and the check of the options all come from
// this declaration, so they cannot drift apart (cli/Cli.cpp). `run` gets the
// arguments read by the declaration and the command itself; it returns the
// exit code.
struct Command {
    using Run = int (*)(CliEnv& env, const CommandArgs& args, const Command& self);
    QString name;
    QString summary;     // one line: "prints the text catalogue"
    QString arguments;   // what follows the options in the usage line: "NAME...", may be empty
    std::vector<CommandOption> options;
    QString help;        // what the command does, for --help (the options are added from `options`)
    Run run = nullptr;

    // "texts [--language NAME] [--bom]": the name, every option, the arguments.
    QString synopsis() const;
};

// Runs one command line (without the program name). `exeDir` is the folder
// of the executable: the tool's folder is found from it when neither --root
// nor CS48213_ROOT names one (core/config/ToolFolder.h), and so are the
// languages of an installation.
int runCli(const QStringList& args, const QString& exeDir, CliIo& io);

// Each group of commands (cli/commands/) adds its own, in the order of the
// tool's help.
void addSettingsCommand(std::vector<Command>& commands);
void addParameterCommands(std::vector<Command>& commands);
void addUpdateCommands(std::vector<Command>& commands);
void addTextCommands(std::vector<Command>& commands);
void addManageCommands(std::vector<Command>& commands);
void addSiteCommands(std::vector<Command>& commands);

// The command a command line runs (the first word after the tool's options),
// or empty. The program asks before it starts Qt: only `report` draws, and
// only it starts Qt's GUI module.
QString commandNameOf(const QStringList& args);
bool commandDraws(const QString& command);
void addSiteCommands(std::vector<Command>& commands);

// The command a command line runs (the first word after the tool's options),
// or empty. The program asks before it starts Qt: only `report` draws, and
// only it starts Qt's GUI module.
QString commandNameOf(const QStringList& args);
bool commandDraws(const QString& command);

// Reads `args` by the declaration of `command`: an option it does not declare
// (any word starting with "-" before "--", except "-" alone, which names the
// standard streams), a flag given a value or an option without its value is
// a usage error, returned as its text. -h/--help and -q/--quiet are declared
// for every command (cli/Cli.cpp).
QString parseCommandArgs(const QStringList& args, const Command& command, CommandArgs& out);

// The bytes of a file a command reads: standard input for "-", else the
// file (a regular file, at most kMaxReadSize bytes, core/util/Files.h).
Result<QByteArray> readInputFile(CliIo& io, const QString& path);
// How a message names such a file: "standard input" or "PATH".
QString inputName(const QString& path);

// Prints "usage: ..." and the help of `command` to standard output.
void printCommandHelp(CliIo& io, const Command& command);
// Reports a usage error of `command` on standard error and returns kExitUsage.
int usageError(CliIo& io, const Command& command, const QString& problem);

} // namespace cs48213
