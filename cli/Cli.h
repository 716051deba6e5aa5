#pragma once

#include <functional>
#include <vector>

#include <QByteArray>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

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
    QString root;   // the tool's folder (ExeDir)
    CliIo& io;
    QString installedLanguageDir = {};   // shipped languages of an installation, or empty
};

struct CliCommand {
    QString name;
    QString synopsis;   // one line: "texts [--language NAME]"
    QString help;       // what the command does, for --help
    std::function<int(CliEnv&, const QStringList&)> run;
};

// Runs one command line (without the program name). `exeDir` is the folder
// of the executable: the tool's folder is found from it when neither --root
// nor CS48213_ROOT names one (core/config/ToolFolder.h), and so are the
// languages of an installation.
int runCli(const QStringList& args, const QString& exeDir, CliIo& io);

// Each subsystem adds its commands.
void addShellCommands(std::vector<CliCommand>& commands);
void addTextsCommands(std::vector<CliCommand>& commands);
void addParamsCommands(std::vector<CliCommand>& commands);
void addUpdateCommands(std::vector<CliCommand>& commands);
void addManageCommands(std::vector<CliCommand>& commands);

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
void printCommandHelp(CliIo& io, const CliCommand& command);
// Reports a usage error of `command` on standard error and returns kExitUsage.
int usageError(CliIo& io, const CliCommand& command, const QString& problem);

} // namespace cs48213
