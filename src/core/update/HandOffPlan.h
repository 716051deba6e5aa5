#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include "core/params/DeviceType.h"
#include "core/services/PortLister.h"
#include "core/services/ProgramRunner.h"
#include "core/update/EchoCheck.h"
#include "core/update/HandOff.h"
#include "core/update/UpdateJob.h"
#include "core/update/UpdateLog.h"
#include "core/util/Result.h"

namespace cs48213 {

class FileLock;
class TextCatalogue;

// One hand-off to an update program, as the update window and the command
// line's `update` both make it. They ask the user and show what comes back;
// what is checked, written, locked and logged is decided here.
//
// The order of a hand-off: refusedFolderText, problems (the user may go past
// them), lock, then commandLine (serial) or writeJob (Ethernet), record,
// runProgram, log.

// Where a hand-off takes its files from and writes to.
struct HandOffPlace {
    QString exeDir;       // the update programs, Ethernet_Update.xml, the update lock
    QString masterDir;    // the firmware files
    QString projectDir;   // the configuration: its images and its update log
    QString parGenFile;
};

// What the user chose in the window or on the command line.
struct HandOffChoice {
    DeviceType deviceType = DeviceType::Serial;
    QString port;      // serial: "COM<n>", empty for none
    QString address;   // Ethernet: the device address in its normal form (normalIpv4)
    UpdateOption option = UpdateOption::FirmwareAndConfiguration;
    bool readBack = true;
};

class HandOffPlan {
public:
    HandOffPlan(HandOffPlace place, HandOffChoice choice);
    ~HandOffPlan();
    HandOffPlan(const HandOffPlan&) = delete;
    HandOffPlan& operator=(const HandOffPlan&) = delete;

    const HandOffPlace& place() const { return place_; }
    const HandOffChoice& choice() const { return choice_; }

    // The update program of the device type, in the system's own form.
    QString updater() const;

    // The folders go into the job file or onto the command line as they are:
    // the message that refuses one that cannot, with the folder written so
    // that a control character in it can be read; empty when both fit.
    QString refusedFolderText(const TextCatalogue& texts) const;

    // The checks before the start, one line per problem, in the language of
    // `texts` (handOffProblems). `runner` null: no program can be started;
    // `ports` is asked whether the chosen port is still there (null: it is
    // not).
    QStringList problems(ProgramRunner* runner, PortLister* ports, const TextCatalogue& texts) const;

    // Takes the tool-wide update lock, held until the plan is destroyed, so
    // that no second update writes Ethernet_Update.xml over this one's job
    // before its program has read it. Fails with the text that names the
    // holder.
    Result<void> lock(const TextCatalogue& texts);
    bool locked() const;

    // Serial: the update program's command line.
    QString commandLine() const;
    // Ethernet: Ethernet_Update.xml, written into the tool's folder.
    Result<void> writeJob() const;
    // Where writeJob writes, in the system's own form.
    QString jobFile() const;

    // What the log keeps of the hand-off, taken before the program starts
    // (the images and the firmware as they were handed on); `problems` are
    // those the user went past.
    UpdateRecord record(const QStringList& problems) const;
    // Appends `record` with the run to the configuration's update log. The
    // error's reason is the text to show (TextId::UpdateLogNotWritten).
    Result<void> log(UpdateRecord record, const ProgramRun& run, const TextCatalogue& texts) const;

private:
    HandOffPlace place_;
    HandOffChoice choice_;
    std::unique_ptr<FileLock> lock_;
};

// The wait for a started update program. The caller paces it: the window
// polls from its event loop, the command line blocks between polls.
class ProgramWait {
public:
    // `output` gets each part of the program's output as it comes (may be
    // empty).
    ProgramWait(RunningProgram& program, int limitMs, std::function<void(const QByteArray&)> output = {});
    ~ProgramWait();

    // Looks whether the program has ended, waiting up to `blockMs` for it (0:
    // only looks), and takes its output so far. True when the wait is over:
    // the program ended, or the wait limit has run out.
    bool poll(int blockMs = 0);
    qint64 elapsedMs() const;
    int limitMs() const { return limitMs_; }
    // Takes the last output and says how the run ended.
    ProgramRun finish();

private:
    void takeOutput();

    RunningProgram& program_;
    int limitMs_;
    std::function<void(const QByteArray&)> output_;
    OutputTail tail_;
    std::optional<ProgramEnd> end_;
    QElapsedTimer clock_;
};

// Starts `program` with `parameter` and waits for it through `pace`, which
// calls ProgramWait::poll until it returns true. Returns how the run ended;
// a start that failed returns NotStarted with the reason, `runner` null
// included. Shows nothing itself.
ProgramRun runProgram(ProgramRunner* runner, const QString& program, const QString& parameter, bool hiddenWindow,
                      int limitMs, const std::function<void(ProgramWait&)>& pace,
                      const std::function<void(const QByteArray&)>& output = {});

// The verdict as the update window shows it: verdictLine, and for a failed
// run the last lines of the program's output under TextId::LastOutputLines.
QString verdictText(const ProgramRun& run, const TextCatalogue& texts);
// Lines of the output a failed run's verdict quotes.
inline constexpr int kVerdictOutputLines = 5;

// Why an Ethernet hand-off does not start after the echo check of the
// device address: the device did not answer, this system may not send the
// request (echoNotPermittedText, naming `program`), or it could not be sent
// (TextId::CheckIpAddress, followed by the system's reason when
// `withReason`).
QString echoFailureText(const EchoOutcome& outcome, const QString& program, const TextCatalogue& texts,
                        bool withReason);

} // namespace cs48213
