#include "core/update/UpdateLog.h"

#include <cstdlib>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "core/image/DeviceImage.h"
#include "core/update/UpdateJob.h"
#include "core/util/Files.h"
#include "core/util/LineReader.h"
#include "core/util/Paths.h"
#include "core/util/Version.h"
#include "core/util/FileNames.h"

namespace cs48213 {

namespace {

QString deviceForm(DeviceType deviceType)
{
    return deviceType == DeviceType::Serial ? QStringLiteral("serial") : QStringLiteral("udp");
}

QJsonValue resultValue(const ProgramRun& run)
{
    switch (run.kind) {
    case ProgramRun::Kind::Succeeded:
    case ProgramRun::Kind::Failed:
        if (run.end && run.end->crashed) return QStringLiteral("crashed");
        return run.end ? run.end->exitCode : -1;
    case ProgramRun::Kind::StillRunning:
        return QStringLiteral("timeout");
    case ProgramRun::Kind::NotStarted:
        break;
    }
    return QStringLiteral("not started");
}

QString outcomeWord(const ProgramRun& run)
{
    switch (run.kind) {
    case ProgramRun::Kind::Succeeded:
        return QStringLiteral("succeeded");
    case ProgramRun::Kind::Failed:
        return run.end && run.end->crashed ? QStringLiteral("crashed") : QStringLiteral("failed");
    case ProgramRun::Kind::StillRunning:
        return QStringLiteral("timed_out");
    case ProgramRun::Kind::NotStarted:
        break;
    }
    return QStringLiteral("not_started");
}

// Output that is not UTF-8 (a program writing in a Windows code page) keeps
// its text readable in the log instead of failing the record.
QString outputText(const QByteArray& output)
{
    return QString::fromUtf8(output);
}

// "2024-05-03T14:07:31+02:00": the offset is always written, also where local
// time is UTC, so records from different sites compare without guessing.
QString localTimeWithOffset(const QDateTime& time)
{
    const int offset = time.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))
           + QStringLiteral("%1%2:%3")
                 .arg(offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                 .arg(minutes / 60, 2, 10, QLatin1Char('0'))
                 .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

FileFacts fileFacts(const QString& path, const QString& name)
{
    FileFacts facts;
    facts.name = name;
    // Regular files only: the firmware folder is the user's, and a FIFO there
    // must not stop the update.
    if (!QFileInfo(path).isFile()) return facts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return facts;
    if (file.size() > kMaxFirmwareSize) {
        facts.size = file.size();
        return facts;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return facts;
    facts.size = file.size();
    facts.sha256 = QString::fromLatin1(hash.result().toHex());
    return facts;
}

UpdateRecord beginUpdateRecord(DeviceType deviceType, UpdateOption option, bool readBack, const QString& masterDir,
                               const QString& projectDir)
{
    UpdateRecord r;
    r.time = QDateTime::currentDateTime();
    r.toolVersion = kSoftwareVersion;
    r.deviceType = deviceType;
    r.option = option;
    r.readBack = readBack;
    r.files.push_back(fileFacts(bankPath(projectDir), kBankInFolder));
    r.files.push_back(fileFacts(bankKPath(projectDir), kBankKInFolder));
    for (const QString& name : firmwareNamedBy(deviceType, option)) {
        r.files.push_back(fileFacts(joinPath(masterDir, name), QStringLiteral("MASTER/") + name));
    }
    const Result<QByteArray> bankK = readWholeFile(bankKPath(projectDir));
    if (bankK && bankK->size() == kBankKSize) {
        BankKRecord record;
        std::copy(bankK->cbegin(), bankK->cend(), record.bytes.begin());
        r.bankKChecksum = record.u32(bankk::kChecksum);
    }
    return r;
}

QJsonObject updateRecordJson(const UpdateRecord& r)
{
    QJsonObject o;
    o[QStringLiteral("time")] = localTimeWithOffset(r.time);
    o[QStringLiteral("tool")] = r.toolVersion;
    o[QStringLiteral("form")] = deviceForm(r.deviceType);
    if (r.deviceType == DeviceType::Serial) {
        o[QStringLiteral("port")] = r.port;
    } else {
        o[QStringLiteral("address")] = r.address;
    }
    o[QStringLiteral("option")] = int(r.option);
    o[QStringLiteral("read_back")] = r.readBack;
    QJsonArray files;
    for (const FileFacts& f : r.files) {
        QJsonObject file;
        file[QStringLiteral("file")] = f.name;
        file[QStringLiteral("size")] = f.size ? QJsonValue(double(*f.size)) : QJsonValue();
        file[QStringLiteral("sha256")] = f.size && !f.sha256.isEmpty() ? QJsonValue(f.sha256) : QJsonValue();
        files.append(file);
    }
    o[QStringLiteral("files")] = files;
    o[QStringLiteral("bankK_checksum")] = r.bankKChecksum ? QJsonValue(double(*r.bankKChecksum)) : QJsonValue();
    if (r.deviceType == DeviceType::Ethernet) {
        o[QStringLiteral("echo")] = r.echoAnswered ? QJsonValue(*r.echoAnswered ? QStringLiteral("answered")
                                                                               : QStringLiteral("no answer"))
                                                   : QJsonValue();
    }
    o[QStringLiteral("checks")] = QJsonArray::fromStringList(r.checkProblems);
    // "result" (a number or a word) stays for the readers of older logs;
    // exit_code and outcome carry the same with one type each.
    o[QStringLiteral("result")] = resultValue(r.run);
    o[QStringLiteral("exit_code")] = r.run.end && !r.run.end->crashed ? QJsonValue(r.run.end->exitCode) : QJsonValue();
    o[QStringLiteral("outcome")] = outcomeWord(r.run);
    if (r.run.kind == ProgramRun::Kind::NotStarted) o[QStringLiteral("reason")] = r.run.startError;
    o[QStringLiteral("duration_ms")] = double(r.run.durationMs);
    o[QStringLiteral("output")] = outputText(r.run.output);
    o[QStringLiteral("output_truncated")] = r.run.outputTruncated;
    return o;
}

Result<void> appendUpdateRecord(const QString& projectDir, const QJsonObject& record)
{
    const QString path = joinPath(projectDir, kUpdateLogName);
    const QByteArray line = QJsonDocument(record).toJson(QJsonDocument::Compact) + '\n';
    QByteArray log;
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink()) {
        const Result<QByteArray> old = readWholeFile(path);
        // A log that cannot be read is never replaced by a shorter one.
        if (!old) return failure(old.error());
        log = *old;
    }
    // A line left without its end by another writer stays a line of its own.
    if (!log.isEmpty() && !log.endsWith('\n')) log.append('\n');
    // The configuration folder is opened without following a link.
    const QString base = QFileInfo(QDir::cleanPath(projectDir)).absolutePath();
    if (log.size() + line.size() > kUpdateLogRollSize && !log.isEmpty()) {
        // The full log becomes the older generation and the new record
        // starts the next one, both written before either replaces a file:
        // a failed write (a full disk) leaves both generations as they were.
        // Killed between the two renames, the older generation is already
        // in place and the full log is still there too: a record may then
        // be read twice, none is lost.
        return writeFilesAtomic({{joinPath(projectDir, kOldUpdateLogName), log}, {path, line}}, base);
    }
    return writeFileAtomic(path, log + line, base);
}

std::optional<QJsonObject> parseUpdateRecord(const QByteArray& line)
{
    const QJsonDocument doc = QJsonDocument::fromJson(line);
    if (!doc.isObject()) return std::nullopt;
    return doc.object();
}

Result<int> forEachUpdateRecord(const QString& projectDir, const std::function<void(const QJsonObject&)>& each)
{
    int unreadable = 0;
    for (const QString& name : {kOldUpdateLogName, kUpdateLogName}) {
        const QString path = joinPath(projectDir, name);
        if (!QFileInfo::exists(path)) continue;
        const Result<qsizetype> read = readFileLines(path, kMaxReadSize, [&](const QByteArray& line) {
            if (line.trimmed().isEmpty()) return;
            if (const std::optional<QJsonObject> record = parseUpdateRecord(line)) {
                each(*record);
            } else {
                ++unreadable;
            }
        });
        if (!read) return failure(read.error());
        unreadable += int(*read);
    }
    return unreadable;
}

Result<UpdateLogRead> readUpdateLog(const QString& projectDir)
{
    UpdateLogRead result;
    const Result<int> unreadable =
        forEachUpdateRecord(projectDir, [&](const QJsonObject& record) { result.records.push_back(record); });
    if (!unreadable) return failure(unreadable.error());
    result.unreadableLines = *unreadable;
    return result;
}

QJsonObject typedUpdateRecord(const QJsonObject& recordIn)
{
    QJsonObject record = recordIn;
    if (record.contains(QStringLiteral("outcome"))) return record;
    // A record written before exit_code and outcome: "result" holds the exit
    // code as a number, or "crashed", "timeout" or "not started".
    const QJsonValue result = record.value(QStringLiteral("result"));
    QJsonValue exitCode;
    QString outcome = QStringLiteral("not_started");
    if (result.isDouble()) {
        exitCode = result.toInt();
        outcome = result.toInt() == 0 ? QStringLiteral("succeeded") : QStringLiteral("failed");
    } else if (result.toString() == u"crashed") {
        outcome = QStringLiteral("crashed");
    } else if (result.toString() == u"timeout") {
        outcome = QStringLiteral("timed_out");
    }
    record.insert(QStringLiteral("exit_code"), exitCode);
    record.insert(QStringLiteral("outcome"), outcome);
    return record;
}

UpdateLogRow updateLogRow(const QJsonObject& record)
{
    UpdateLogRow row;
    row.time = record.value(QStringLiteral("time")).toString();
    if (record.value(QStringLiteral("form")).toString() == u"udp") {
        row.connection = QStringLiteral("UDP ") + record.value(QStringLiteral("address")).toString();
    } else {
        row.connection = record.value(QStringLiteral("port")).toString();
    }
    row.option = record.value(QStringLiteral("option")).toInt(-1);
    row.readBack = record.value(QStringLiteral("read_back")).toBool();
    const QJsonValue result = record.value(QStringLiteral("result"));
    row.result = result.isDouble() ? QString::number(result.toInt()) : result.toString();
    row.duration = QString::number(record.value(QStringLiteral("duration_ms")).toDouble() / 1000.0, 'f', 1);
    return row;
}

} // namespace cs48213
