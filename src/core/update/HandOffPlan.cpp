/*
 * Carries out one hand-off to an update program. HandOffPlan holds the place and the choice and
 * derives from them the updater path, the checks, the lock, the serial command line or the
 * Ethernet job file, and the log record. runProgram starts the program and lets the caller's pace
 * function drive a ProgramWait; each poll collects output into an OutputTail and stops at the
 * program's end or at the wait limit, and finish turns the result into a ProgramRun. verdictText
 * and echoFailureText build the texts shown afterwards. Once taken, the lock lives in the plan
 * until the plan is destroyed.
 */
#include "core/update/HandOffPlan.h"

#include <QDir>

#include "core/texts/TextCatalogue.h"
#include "core/texts/TextIds.h"
#include "core/util/FileLock.h"
#include "core/util/Paths.h"
#include "core/util/TextEscape.h"

namespace cs48213 {

namespace {

// The reason given when the program has no way to start programs at all.
const QString kNoRunner = QStringLiteral("No program can be started.");

} // namespace

HandOffPlan::HandOffPlan(HandOffPlace place, HandOffChoice choice)
    : place_(std::move(place)), choice_(std::move(choice))
{
}

HandOffPlan::~HandOffPlan() = default;

QString HandOffPlan::updater() const
{
    // Any device type other than Serial gets the Ethernet updater.
    const QString& name = choice_.deviceType == DeviceType::Serial ? kSerialUpdaterName : kEthernetUpdaterName;
    return QDir::toNativeSeparators(joinPath(place_.exeDir, name));
}

QString HandOffPlan::refusedFolderText(const TextCatalogue& texts) const
{
    // Only the two folders are checked here; saveEthernetUpdateJob also checks the address before
    // writing.
    const QString unfit = unfitHandOffFolder({place_.masterDir, place_.projectDir});
    if (unfit.isEmpty()) return {};
    return texts[TextId::HandOffTextRefused].arg(escapeLine(QDir::toNativeSeparators(unfit)));
}

QStringList HandOffPlan::problems(ProgramRunner* runner, PortLister* ports, const TextCatalogue& texts) const
{
    HandOffFacts facts;
    facts.deviceType = choice_.deviceType;
    facts.option = choice_.option;
    // Without a runner, the plan reports the fixed reason instead of asking about the file.
    facts.updaterProblem = runner ? runner->startProblem(updater()) : kNoRunner;
    facts.masterDir = place_.masterDir;
    facts.parGenFile = place_.parGenFile;
    if (choice_.deviceType == DeviceType::Serial) {
        facts.port = choice_.port;
        // The list the user chose from may be older than the check: the
        // port may have been unplugged since.
        if (ports && !facts.port.isEmpty()) {
            for (const ComPort& port : ports->list()) {
                // The port is matched only by its exact "COM<n>" text, so "COM3" matches number 3
                // and nothing else.
                facts.portPresent = facts.portPresent || QStringLiteral("COM%1").arg(port.number) == facts.port;
            }
        }
    }
    return handOffProblems(facts, texts);
}

Result<void> HandOffPlan::lock(const TextCatalogue& texts)
{
    // The FileLock is made once and kept, so a second call tries again on the same lock object.
    if (!lock_) lock_ = std::make_unique<FileLock>(updateLockPath(place_.exeDir), QDir::toNativeSeparators(place_.exeDir));
    // Waits up to kUpdateLockWaitMs; on failure, lockRefusal builds the message from this lock.
    if (lock_->acquire(kUpdateLockWaitMs)) return {};
    return tl::make_unexpected(
        Error::because(lockRefusal(*lock_, TextId::UpdateInProgress, texts)));
}

bool HandOffPlan::locked() const
{
    return lock_ && lock_->held();
}

QString HandOffPlan::commandLine() const
{
    // Used only for serial; the address plays no part.
    return serialCommandLine(choice_.port, choice_.option, choice_.readBack, place_.masterDir, place_.projectDir);
}

Result<void> HandOffPlan::writeJob() const
{
    EthernetJob job;
    // The address goes into the job as text, so saveEthernetUpdateJob checks it together with the
    // folders.
    job.ipAddress = choice_.address;
    job.option = choice_.option;
    job.readBack = choice_.readBack;
    job.masterDir = place_.masterDir;
    job.projectDir = place_.projectDir;
    return saveEthernetUpdateJob(place_.exeDir, job);
}

QString HandOffPlan::jobFile() const
{
    return QDir::toNativeSeparators(joinPath(place_.exeDir, kEthernetJobName));
}

UpdateRecord HandOffPlan::record(const QStringList& problems) const
{
    UpdateRecord record =
        beginUpdateRecord(choice_.deviceType, choice_.option, choice_.readBack, place_.masterDir, place_.projectDir);
    if (choice_.deviceType == DeviceType::Serial) {
        record.port = choice_.port;
    } else {
        record.address = choice_.address;
        record.echoAnswered = true;   // no Ethernet hand-off without the answer
    }
    record.checkProblems = problems;
    return record;
}

Result<void> HandOffPlan::log(UpdateRecord record, const ProgramRun& run, const TextCatalogue& texts) const
{
    // The record arrives by value, so the run is added to a copy and the caller's record stays as
    // it was before the start.
    record.run = run;
    const Result<void> logged = appendUpdateRecord(place_.projectDir, updateRecordJson(record));
    if (logged) return {};
    // The write error is turned into text here and carried under UpdateLogNotWritten.
    return tl::make_unexpected(Error::entryWith(TextId::UpdateLogNotWritten, {errorMessage(logged.error(), texts)}));
}

ProgramWait::ProgramWait(RunningProgram& program, int limitMs, std::function<void(const QByteArray&)> output)
    : program_(program), limitMs_(limitMs), output_(std::move(output))
{
    // The clock starts when the wait is built, after the program has started, so the limit counts
    // from that point.
    clock_.start();
}

ProgramWait::~ProgramWait() = default;

void ProgramWait::takeOutput()
{
    // Reads until a read comes back empty, giving each part first to the live callback and then to
    // the kept tail.
    for (QByteArray part = program_.readOutput(); !part.isEmpty(); part = program_.readOutput()) {
        if (output_) output_(part);
        tail_.append(part);
    }
}

bool ProgramWait::poll(int blockMs)
{
    // Once an end is seen it is kept and not asked for again; a blockMs of 0 only looks.
    if (!end_) end_ = blockMs > 0 ? program_.waitForEnd(blockMs) : program_.end();
    takeOutput();
    // Output is taken on every poll, so it does not pile up between polls. The limit is checked
    // after the wait, so one poll can run past it by up to blockMs.
    return end_ || clock_.elapsed() >= limitMs_;
}

qint64 ProgramWait::elapsedMs() const
{
    return clock_.elapsed();
}

ProgramRun ProgramWait::finish()
{
    // Takes the output once more, because the program may have written after the last poll.
    takeOutput();
    ProgramRun run;
    run.waitLimitMs = limitMs_;
    run.finish(end_, clock_.elapsed(), tail_);
    return run;
}

ProgramRun runProgram(ProgramRunner* runner, const QString& program, const QString& parameter, bool hiddenWindow,
                      int limitMs, const std::function<void(ProgramWait&)>& pace,
                      const std::function<void(const QByteArray&)>& output)
{
    // Times the start itself, so a failed start still reports how long it took.
    QElapsedTimer clock;
    clock.start();
    // A null runner gives a start with no program and the fixed reason, so it follows the same
    // NotStarted path as any failed start.
    ProgramStart start = runner ? runner->start(program, parameter, hiddenWindow) : ProgramStart{nullptr, kNoRunner};
    if (!start.program) {
        ProgramRun run;
        run.waitLimitMs = limitMs;
        run.kind = ProgramRun::Kind::NotStarted;
        run.startError = start.error;
        run.durationMs = clock.elapsed();
        return run;
    }
    ProgramWait wait(*start.program, limitMs, output);
    // runProgram does not loop itself. If pace returns before poll has seen an end, the run
    // finishes as StillRunning.
    pace(wait);
    return wait.finish();
}

QString verdictText(const ProgramRun& run, const TextCatalogue& texts)
{
    QString text = verdictLine(run, texts);
    // Only a Failed run quotes its output. The header line is also left out when no non-empty
    // output line remains.
    if (run.kind == ProgramRun::Kind::Failed) {
        const QString tail = lastLines(run.output, kVerdictOutputLines);
        if (!tail.isEmpty()) text += u'\n' + texts[TextId::LastOutputLines] + u'\n' + tail;
    }
    return text;
}

QString echoFailureText(const EchoOutcome& outcome, const QString& program, const TextCatalogue& texts,
                        bool withReason)
{
    // Failed, and any result not named here, falls through to the address text.
    switch (outcome.result) {
    case EchoResult::NotPermitted:
        return echoNotPermittedText(program, texts);
    case EchoResult::NoAnswer:
        return texts[TextId::DeviceNotFound];
    default:
        break;
    }
    // With withReason, the system's reason follows the address text in parentheses.
    if (!withReason) return texts[TextId::CheckIpAddress];
    return QStringLiteral("%1 (%2)").arg(texts[TextId::CheckIpAddress], outcome.error);
}

} // namespace cs48213
