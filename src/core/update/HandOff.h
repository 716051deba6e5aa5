#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/services/ProgramRunner.h"
#include "core/params/DeviceType.h"
#include "core/update/UpdateJob.h"

namespace cs48213 {

class TextCatalogue;

// What happens around the start of an update program: the checks before it,
// how its run ended, and the verdict the user reads afterwards.

// The update program's output kept for the verdict and the log: the last
// 64 KiB, enough for the program's closing report, whatever it printed
// before.
inline constexpr qsizetype kKeptOutputLimit = 64 * 1024;

class OutputTail {
public:
    explicit OutputTail(qsizetype limit = kKeptOutputLimit) : limit_(limit) {}
    void append(const QByteArray& bytes);
    const QByteArray& bytes() const { return bytes_; }
    // True when earlier output was dropped to stay within the limit.
    bool truncated() const { return truncated_; }

private:
    qsizetype limit_;
    QByteArray bytes_;
    bool truncated_ = false;
};

// One run of an update program, from the start request to the end of the
// wait.
struct ProgramRun {
    enum class Kind {
        Succeeded,      // ended with exit code 0
        Failed,         // ended with another code, or by a signal
        StillRunning,   // the wait ran out; the program goes on by itself
        NotStarted,     // the start failed; `startError` says why
    };
    Kind kind = Kind::NotStarted;
    std::optional<ProgramEnd> end;   // set for Succeeded and Failed
    QString startError;
    QByteArray output;               // the last kKeptOutputLimit bytes
    bool outputTruncated = false;
    qint64 durationMs = 0;
    int waitLimitMs = kProgramWaitLimitMs;

    // Records the end of the wait: how the program ended (`end` empty: it
    // is still running), how long the wait took and what was kept of the
    // program's output.
    void finish(const std::optional<ProgramEnd>& end, qint64 durationMs, const OutputTail& tail);
};

// Sets `kind` from how the run ended (`end` empty: still running).
ProgramRun::Kind kindOfEnd(const std::optional<ProgramEnd>& end);

// The output as text, cut to its last `count` non-empty lines.
QString lastLines(const QByteArray& output, int count);

// The verdict, one line (TextId::UpdateSucceeded to UpdateNotStarted); for a
// failure the caller adds the last lines of the output.
QString verdictLine(const ProgramRun& run, const TextCatalogue& texts);

// "n s of at most 150 s" for the progress box (TextId::WaitProgress).
QString waitProgressText(qint64 elapsedMs, int limitMs, const TextCatalogue& texts);

// The largest firmware file handed to an update program: the device's
// program memory is a small fraction of it. A larger file is not a firmware
// (a disk image, a file of another kind given the firmware's name); the
// checks report it, and it is never hashed for the log.
inline constexpr qint64 kMaxFirmwareSize = 16 * 1024 * 1024;

// Why a program cannot be started, as ProgramRunner::startProblem and
// ProgramRunner::start say it.
enum class StartRefusal {
    FileMissing,     // no such file
    NeedsWine,       // a Windows program, and wine is not on the PATH
    NotExecutable,   // the file may not be run
};

// "The program "<program>" cannot be started: <reason>" in the language of
// `texts` (TextId::ProgramCannotStart and the reason's entry).
QString cannotStartText(const QString& program, StartRefusal why, const TextCatalogue& texts);
// The same with the system's own reason, which stays as the system gives it.
QString cannotStartText(const QString& program, const QString& systemReason, const TextCatalogue& texts);

// What the checks before a hand-off look at.
struct HandOffFacts {
    DeviceType deviceType = DeviceType::Serial;
    UpdateOption option = UpdateOption::FirmwareAndConfiguration;
    QString updaterProblem;     // ProgramRunner::startProblem of the update program
    QString masterDir;
    QString parGenFile;
    QString port;               // serial: the chosen "COM<n>", empty for none
    bool portPresent = false;   // serial: the port is there at the time of the check
};

// The firmware files (names inside MASTER) that `option` hands to the update
// program of `deviceType`; none for a configuration-only update.
QStringList firmwareNamedBy(DeviceType deviceType, UpdateOption option);

// One line per problem found, in the language of `texts`; empty when the
// update program can be started with everything it is given.
QStringList handOffProblems(const HandOffFacts& facts, const TextCatalogue& texts);

} // namespace cs48213
