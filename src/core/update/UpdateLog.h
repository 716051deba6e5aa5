#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "core/update/HandOff.h"
#include "core/util/Result.h"
#include "core/params/DeviceType.h"

namespace cs48213 {

// The commissioning record of a configuration: PROJECTS/<name>/update-log.jsonl,
// one JSON object per line, one line per hand-off to an update program.

inline const QString kUpdateLogName = QStringLiteral("update-log.jsonl");
// The log is rewritten whole for each record (see appendUpdateRecord), so it
// is kept well below what the tool reads in one piece: past this size the
// file becomes update-log.1.jsonl (replacing an older one) and a new log
// begins.
inline const QString kOldUpdateLogName = QStringLiteral("update-log.1.jsonl");
inline constexpr qint64 kUpdateLogRollSize = 4 * 1024 * 1024;

// Size and SHA-256 of a file handed to the update program; both empty when
// the file is missing or unreadable. A file over kMaxFirmwareSize has its
// size but no hash: no firmware is that large, and hashing gigabytes would
// hold up the start of the update.
struct FileFacts {
    QString name;                  // as shown: "bin/bank.bin", "MASTER/sim48213.sim"
    std::optional<qint64> size;
    QString sha256;                // lower-case hex
};
FileFacts fileFacts(const QString& path, const QString& name);

struct UpdateRecord {
    QDateTime time;                // local time; written with its offset
    QString toolVersion;
    DeviceType deviceType = DeviceType::Serial;
    QString port;                  // serial: "COM3"
    QString address;               // UDP: the address as typed
    UpdateOption option = UpdateOption::FirmwareAndConfiguration;
    bool readBack = true;
    std::vector<FileFacts> files;  // bank.bin, bankK.bin, then the firmware named
    std::optional<quint32> bankKChecksum;
    std::optional<bool> echoAnswered;   // UDP only
    QStringList checkProblems;     // what the checks found and the user went past
    ProgramRun run;
};

// The facts of a hand-off that the tool knows before the program starts:
// time, version, the images and the firmware the option names.
UpdateRecord beginUpdateRecord(DeviceType deviceType, UpdateOption option, bool readBack, const QString& masterDir,
                               const QString& projectDir);

QJsonObject updateRecordJson(const UpdateRecord& record);

// Appends one record as one line. The file is read, the line added, and the
// whole written back with writeFileAtomic: a record is there whole or not at
// all, even when the tool is killed or the disk fills up.
Result<void> appendUpdateRecord(const QString& projectDir, const QJsonObject& record);

// The record a line of the log holds, or nothing for a line that holds no
// JSON object.
std::optional<QJsonObject> parseUpdateRecord(const QByteArray& line);

// Calls `each` with every record of both generations, oldest first, one at a
// time, so a log of any size is read in the memory of one line. Returns the
// number of lines that hold no record (blank lines do not count); no log is
// no error, a log that exists but cannot be read is.
Result<int> forEachUpdateRecord(const QString& projectDir, const std::function<void(const QJsonObject&)>& each);

struct UpdateLogRead {
    std::vector<QJsonObject> records;   // oldest first
    int unreadableLines = 0;            // lines that hold no JSON object
};
// Both generations of the log, oldest record first; no log is no error, a
// log that exists but cannot be read is.
Result<UpdateLogRead> readUpdateLog(const QString& projectDir);

// A record with "exit_code" (a number, or null when the program did not end
// by itself: crashed, timed out, not started) and "outcome" ("succeeded",
// "failed", "crashed", "timed_out", "not_started"): as written, or, for a
// record older than these fields, read from its "result".
QJsonObject typedUpdateRecord(const QJsonObject& record);

// A record in a few words, for the tables of the command line and the window.
struct UpdateLogRow {
    QString time;
    QString connection;   // "COM3" or "UDP 192.168.0.5"
    int option = -1;
    bool readBack = false;
    QString result;       // the exit code, "crashed", "timeout" or "not started"
    QString duration;     // seconds, one decimal
};
UpdateLogRow updateLogRow(const QJsonObject& record);

} // namespace cs48213
