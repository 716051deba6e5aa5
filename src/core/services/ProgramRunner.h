#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>

namespace cs48213 {

// Starting the update programs and watching them end.

// The wait for an update program: polled about every 10 ms, given up after
// 150 s. The program goes on running after the wait is given up.
inline constexpr int kProgramPollMs = 10;
inline constexpr int kProgramWaitLimitMs = 150000;

struct ProgramEnd {
    int exitCode = 0;
    bool crashed = false;   // ended by a signal; exitCode means nothing then
};

// A started program. Destroying it never ends the program.
class RunningProgram {
public:
    virtual ~RunningProgram() = default;
    // How the program ended; nothing while it runs.
    virtual std::optional<ProgramEnd> end() = 0;
    // Blocks up to `ms` for the end, for callers without an event loop.
    virtual std::optional<ProgramEnd> waitForEnd(int ms) = 0;
    // What the program wrote on standard output and standard error since the
    // last call, in the order written as far as the system keeps it.
    virtual QByteArray readOutput() = 0;
};

struct ProgramStart {
    std::unique_ptr<RunningProgram> program;   // null when the start failed
    QString error;                             // names the file and the reason
};

class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    // Starts `program` with the command-line text `parameter`, never through
    // a shell. `hidden` asks for no window (Windows only).
    virtual ProgramStart start(const QString& program, const QString& parameter, bool hidden) = 0;
    // Why `program` could not be started, naming the file; empty when
    // nothing this side of the start speaks against it.
    virtual QString startProblem(const QString& program) = 0;
};

} // namespace cs48213
