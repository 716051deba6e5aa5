#pragma once

#include "core/services/ProgramRunner.h"

// Starts programs with QProcess. On Windows the command-line text is handed
// over as it is. Elsewhere it is split by the Microsoft runtime's rules, so a
// native update program receives the arguments its Windows build would, and
// a Windows executable (a file starting with "MZ") is started through wine.
// The program reads nothing from the tool; its output goes where the tool's
// own goes, or to standard error with `outputToStderr` (the command line
// keeps its standard output for its own results).
class QtProgramRunner final : public ProgramRunner {
public:
    explicit QtProgramRunner(bool outputToStderr = false) : outputToStderr_(outputToStderr) {}
    ProgramStart start(const QString& program, const QString& parameter, bool hidden) override;

    // True when the file starts with "MZ", the mark of a Windows executable.
    static bool is_windows_executable(const QString& path);

private:
    bool outputToStderr_;
};
