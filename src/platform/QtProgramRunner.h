#pragma once

#include "core/services/ProgramRunner.h"
#include "core/update/HandOff.h"

namespace cs48213 {

class TextCatalogue;

// Starts programs with QProcess. On Windows the command-line text is handed
// over as it is. Elsewhere it is split by the Microsoft runtime's rules, so a
// native update program receives the arguments its Windows build would, and
// a Windows executable (a file starting with "MZ") is started through wine.
// The program reads nothing from the tool; its standard output and error go
// together into a file in the temporary folder, which readOutput() follows.
class QtProgramRunner final : public ProgramRunner {
public:
    ProgramStart start(const QString& program, const QString& parameter, bool hidden) override;
    QString startProblem(const QString& program) override;

    // True when the file starts with "MZ", the mark of a Windows executable.
    static bool isWindowsExecutable(const QString& path);

    // The catalogue whose language the reasons of a start that cannot be
    // made are given in, read at the time; the built-in English without one.
    void useTexts(const TextCatalogue* texts) { texts_ = texts; }

private:
    QString cannotStart(const QString& program, StartRefusal why) const;
    QString cannotStart(const QString& program, const QString& systemReason) const;

    const TextCatalogue* texts_ = nullptr;
};

} // namespace cs48213
