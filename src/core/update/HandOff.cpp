/*
 * Turns the facts around an update program's start into what the user reads. Before the start,
 * handOffProblems checks the updater, each firmware file that firmwareNamedBy names, the serial
 * port and the parameter file, and collects every problem rather than stopping at the first.
 * During the run, OutputTail keeps a bounded tail of the output. Afterwards, ProgramRun::finish
 * copies that tail and the end state into the run, and lastLines and verdictLine turn the run into
 * text. All wording comes from the TextCatalogue.
 */
#include "core/update/HandOff.h"

#include <QDir>
#include <QFileInfo>

#include "core/texts/TextCatalogue.h"
#include "core/update/UpdateJob.h"
#include "core/util/Paths.h"
#include "core/texts/TextIds.h"

namespace cs48213 {

void OutputTail::append(const QByteArray& bytes)
{
    if (bytes.isEmpty()) return;
    // A single part larger than the limit replaces everything kept, since the older bytes would be
    // pushed out anyway. With a limit of 4, appending "abcdef" keeps "cdef".
    if (bytes.size() > limit_) {
        bytes_ = bytes.right(limit_);
        truncated_ = true;
        return;
    }
    // Drops just enough from the front that the old and new bytes together fill the limit exactly.
    // With a limit of 10, 8 bytes held and 5 arriving, the overflow is 3, so the first 3 bytes go
    // and 10 remain.
    const qsizetype overflow = bytes_.size() + bytes.size() - limit_;
    if (overflow > 0) {
        bytes_.remove(0, overflow);
        truncated_ = true;
    }
    bytes_.append(bytes);
}

QString cannotStartText(const QString& program, StartRefusal why, const TextCatalogue& texts)
{
    // Each listed case overwrites this value; it is used only for a value the switch does not
    // name.
    TextId reason = TextId::ProgramFileMissing;
    switch (why) {
    case StartRefusal::FileMissing:
        reason = TextId::ProgramFileMissing;
        break;
    case StartRefusal::NeedsWine:
        reason = TextId::ProgramNeedsWine;
        break;
    case StartRefusal::NotExecutable:
        reason = TextId::ProgramNotExecutable;
        break;
    }
    // Delegates to the overload that takes a reason text, so both forms share one wording.
    return cannotStartText(program, texts[reason], texts);
}

QString cannotStartText(const QString& program, const QString& systemReason, const TextCatalogue& texts)
{
    return texts[TextId::ProgramCannotStart].arg(QDir::toNativeSeparators(program), systemReason);
}

ProgramRun::Kind kindOfEnd(const std::optional<ProgramEnd>& end)
{
    if (!end) return ProgramRun::Kind::StillRunning;
    // A crash counts as Failed even with exit code 0; only a normal end with code 0 is Succeeded.
    return !end->crashed && end->exitCode == 0 ? ProgramRun::Kind::Succeeded : ProgramRun::Kind::Failed;
}

void ProgramRun::finish(const std::optional<ProgramEnd>& ended, qint64 waitedMs, const OutputTail& tail)
{
    end = ended;
    kind = kindOfEnd(ended);
    durationMs = waitedMs;
    // The bytes are copied into the run, so the run does not depend on the tail after this call.
    output = tail.bytes();
    outputTruncated = tail.truncated();
}

QString lastLines(const QByteArray& output, int count)
{
    QStringList lines;
    // Update programs of this family write CR LF or bare CR (progress
    // counters); each counts as a line end.
    QString text = QString::fromUtf8(output);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // CR LF is folded first so that it becomes one line end rather than two.
    text.replace(u'\r', u'\n');
    const QStringList all = text.split(u'\n');
    // Walks from the end and prepends, so the kept lines stay in order; blank or whitespace-only
    // lines are skipped and do not count. With count 2 and "a\n\nb\nc\n", the trailing empty piece
    // is skipped, then c and b are taken, giving "b\nc".
    for (auto it = all.crbegin(); it != all.crend() && lines.size() < count; ++it) {
        if (!it->trimmed().isEmpty()) lines.prepend(*it);
    }
    return lines.join(u'\n');
}

QString verdictLine(const ProgramRun& run, const TextCatalogue& texts)
{
    switch (run.kind) {
    case ProgramRun::Kind::Succeeded:
        return texts[TextId::UpdateSucceeded];
    case ProgramRun::Kind::Failed:
        if (run.end && run.end->crashed) return texts[TextId::UpdateEndedAbnormally];
        // A Failed run with no recorded end shows -1 as its code.
        return texts[TextId::UpdateFailedWithCode].arg(run.end ? run.end->exitCode : -1);
    case ProgramRun::Kind::StillRunning:
        // Rounds the limit up to whole seconds: 150000 ms gives 150, and 1500 ms gives 2.
        return texts[TextId::UpdateStillRunning].arg((run.waitLimitMs + 999) / 1000);
    case ProgramRun::Kind::NotStarted:
        // NotStarted leaves the switch and takes the start error below, as does any value not
        // listed.
        break;
    }
    return texts[TextId::UpdateNotStarted].arg(run.startError);
}

QString waitProgressText(qint64 elapsedMs, int limitMs, const TextCatalogue& texts)
{
    // Elapsed time rounds down and the limit rounds up, so 149999 ms of 150000 ms reads 149 of
    // 150.
    return texts[TextId::WaitProgress].arg(elapsedMs / 1000).arg((limitMs + 999) / 1000);
}

QStringList firmwareNamedBy(DeviceType deviceType, UpdateOption option)
{
    // Configuration-only, and any other option, hands on no firmware.
    if (option != UpdateOption::FirmwareAndConfiguration && option != UpdateOption::FirmwareOnly) return {};
    return {deviceType == DeviceType::Serial ? kSerialFirmwareName : kEthernetFirmwareName};
}

QStringList handOffProblems(const HandOffFacts& facts, const TextCatalogue& texts)
{
    QStringList problems;
    if (!facts.updaterProblem.isEmpty()) problems << facts.updaterProblem;
    for (const QString& name : firmwareNamedBy(facts.deviceType, facts.option)) {
        const QFileInfo file(joinPath(facts.masterDir, name));
        const QString shown = QDir::toNativeSeparators(file.filePath());
        // The checks exclude one another, so a missing file is not also reported as empty; the
        // size limit is shown in MiB, which gives 16.
        if (!file.isFile()) {
            problems << texts[TextId::FirmwareFileMissing].arg(shown);
        } else if (file.size() == 0) {
            problems << texts[TextId::FirmwareFileEmpty].arg(shown);
        } else if (file.size() > kMaxFirmwareSize) {
            problems << texts[TextId::FirmwareTooLarge].arg(shown).arg(kMaxFirmwareSize / (1024 * 1024));
        }
    }
    // Only a serial hand-off uses a port, so only a serial hand-off is checked for one.
    if (facts.deviceType == DeviceType::Serial) {
        if (facts.port.isEmpty()) {
            problems << texts[TextId::NoComPortSelected];
        } else if (!facts.portPresent) {
            problems << texts[TextId::ComPortMissing].arg(facts.port);
        }
    }
    // The parameter file is checked for every device type and option.
    if (!QFileInfo(facts.parGenFile).isFile()) problems << texts[TextId::NoParGenFile];
    return problems;
}

} // namespace cs48213
