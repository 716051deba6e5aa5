#pragma once

#include <functional>
#include <vector>

#include <QByteArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include "core/util/Result.h"

namespace cs48213 {

// cs48213-cli [--root DIR] COMMAND [ARGS]: the headless face of the tool.
// Exit codes are part of the interface: scripts rely on them.
enum ExitCode : int { kExitOk = 0, kExitFailed = 1, kExitUsage = 2 };

// Where a command writes. Text is written as UTF-8 with LF line ends.
struct CliIo {
    std::function<void(const QByteArray&)> writeOut;
    std::function<void(const QByteArray&)> writeErr;

    // Standard input, for the questions a command asks a person. Unset: no
    // terminal, nobody to ask.
    std::function<bool()> inputIsTerminal;
    std::function<QString()> readInputLine;
    // All of standard input (up to kMaxReadSize), for FILE "-"; an error
    // when it cannot be read or is larger.
    std::function<Result<QByteArray>()> readAllInput;

    void out(const QString& line) { writeOut(line.toUtf8() + '\n'); }
    void err(const QString& line) { writeErr(line.toUtf8() + '\n'); }
    // An error or warning: every line a script may look for starts with the
    // program's name.
    void fail(const QString& message) { err(QStringLiteral("cs48213-cli: ") + message); }
    // One JSON document on standard output.
    void json(const QJsonObject& document);
    bool askedOnTerminal() const { return inputIsTerminal && inputIsTerminal(); }
};

struct CliEnv {
    QString root;   // the tool's folder
    CliIo& io;
    QString installedLanguageDir = {};   // shipped languages of an installation, or empty
};

// One command of the tool. `run` gets the arguments after the command's
// name and the command itself (for its usage line) and returns the exit code.
struct Command {
    using Run = int (*)(CliEnv& env, const QStringList& args, const Command& self);
    QString name;
    QString synopsis;   // one line: "texts [--language NAME]"
    QString help;       // what the command does, for --help
    Run run = nullptr;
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

// The arguments of a command split into the options named in `known` and the
// rest, in order. "--" ends the options: everything after it is an argument,
// so a configuration may be called "--json". With `strict`, any other word
// starting with "--" is a usage error (returned as its text).
struct CommandArgs {
    QStringList positional;
    QSet<QString> options;
    bool has(const char* option) const { return options.contains(QLatin1String(option)); }
};
QString splitCommandArgs(const QStringList& args, const QStringList& known, CommandArgs& out,
                           bool strict = false);

// Shared by the commands: "--help" or "-h" among the arguments before "--".
bool asksForHelp(const QStringList& args);
// Prints "usage: ..." and the help of `command` to standard output.
void printCommandHelp(CliIo& io, const Command& command);
// Reports a usage error of `command` on standard error and returns kExitUsage.
int usageError(CliIo& io, const Command& command, const QString& problem);

} // namespace cs48213
