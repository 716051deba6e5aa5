#pragma once

#include <optional>
#include <vector>

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "core/params/ParameterSet.h"
#include "core/update/UpdateLog.h"
#include "core/util/Result.h"

namespace cs48213 {

class TextCatalogue;

// What the customer receives for one configuration: the tool, the device,
// every communication parameter with its caption and value, the two images
// handed to the update programs, and the last updates. The content is made
// here in the user's language; drawing it on paper is the report writer's
// part (src/report), so both programs print the same report.

// The updates a report lists, newest first.
inline constexpr int kReportedUpdates = 5;

struct ReportRow {
    QString caption;
    QString value;
};

struct ReportSection {
    QString heading;
    std::vector<ReportRow> rows;
};

struct CommissioningReport {
    QString title;                       // "Commissioning report"
    QString tool;                        // "CS48213 2.001"
    QString toolDescription;             // the product's title
    std::vector<ReportRow> facts;        // configuration, date, device type
    QString parametersHeading;
    std::vector<ReportSection> parameters;   // the parameter window's panels in order
    QString imagesHeading;
    QStringList imageColumns;            // file, size, SHA-256
    std::vector<QStringList> images;     // bank.bin, bankK.bin
    ReportRow checksum;                  // bankK.bin's stored checksum
    QString updatesHeading;
    QStringList updateColumns;           // time, connection, option, read back, result
    std::vector<QStringList> updates;    // newest first, at most kReportedUpdates
    QString noUpdates;                   // shown instead of an empty table
};

// Everything a report is made of, as read from the configuration.
struct ReportInputs {
    QString name;
    QDateTime made;
    ParGenSet values;
    FileFacts bank;
    FileFacts bankK;
    std::optional<quint32> bankKChecksum;   // stored in bankK.bin
    quint32 bankKSum = 0;                   // what its bytes add up to
    std::vector<QJsonObject> updateRecords; // oldest first, as the log holds them
};

// The report in the language of `texts`.
CommissioningReport makeCommissioningReport(const ReportInputs& inputs, const TextCatalogue& texts);

// Reads what the report needs from configuration `name` in `folder`:
// ParGen.xml (its defaults when there is none), bin/bank.bin, bin/bankK.bin
// and the update log. An error when ParGen.xml or the log exists but cannot
// be read.
Result<ReportInputs> readReportInputs(const QString& folder, const QString& name, const QDateTime& made);

// The report as plain lines, in the order the page shows it.
QStringList reportLines(const CommissioningReport& report);

// The result column of an update record in the language of `texts`:
// "Succeeded", "Failed (exit code 3)", ... as the update history shows it.
QString updateResultText(const UpdateLogRow& row, const TextCatalogue& texts);

} // namespace cs48213
