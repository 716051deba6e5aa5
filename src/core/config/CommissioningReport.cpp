/*
 * Builds the commissioning report in three steps, called in this order. readReportInputs gathers
 * the data from a configuration folder: the ParGen.xml values, the facts about both image files,
 * the checksum stored in bankK.bin beside the sum of its bytes, and the update log's records.
 * makeCommissioningReport turns those inputs into captions and values in the catalogue's language.
 * reportLines flattens the result into plain lines, joining the table cells with " | ".
 */
#include "core/config/CommissioningReport.h"

#include <QRegularExpression>

#include "core/config/Product.h"
#include "core/image/DeviceImage.h"
#include "core/params/ParameterPanels.h"
#include "core/params/ParameterValues.h"
#include "core/texts/TextCatalogue.h"
#include "core/texts/VersionQuery.h"
#include "core/util/Files.h"
#include "core/util/Paths.h"

namespace cs48213 {

namespace {

// A value in the user's language: the flags in its words, lists by their
// entries (which are never translated), numbers as typed.
QString valueText(const ParGenSet& set, ParId id, const TextCatalogue& texts)
{
    // Flags show the catalogue's yes or no word. Every other kind goes through displayValue
    // unchanged.
    if (kParElements[size_t(id)].kind == ParKind::Flag) return texts[set.flag(id) ? TextId::FlagYes : TextId::FlagNo];
    return displayValue(set, id);
}

// A row of several elements shows them as one address.
QString rowValue(const ParGenSet& set, const ParRow& row, const TextCatalogue& texts)
{
    QStringList bytes;
    QString flag;
    for (const ParId id : row.elements()) {
        if (kParElements[size_t(id)].kind == ParKind::Flag && row.isAddress()) {
            flag = valueText(set, id, texts);
        } else {
            bytes << valueText(set, id, texts);
        }
    }
    const QString joined = bytes.join(u'.');
    return flag.isEmpty() ? joined : QStringLiteral("%1 (%2)").arg(flag, joined);
}

QStringList imageRow(const FileFacts& facts, const TextCatalogue& texts)
{
    // A missing size means the file was not found, so the report shows the missing text and leaves
    // the hash cell empty.
    if (!facts.size) return {facts.name, texts[TextId::ReportImageMissing], QString()};
    return {facts.name, QString::number(*facts.size), facts.sha256};
}

} // namespace

QString updateResultText(const UpdateLogRow& row, const TextCatalogue& t)
{
    // A numeric result is an exit code: "0" gives the success text and "3" gives the failure text
    // with 3. An empty or other non-numeric word that is neither "crashed" nor "timeout" reads as
    // not started.
    bool isNumber = false;
    const int code = row.result.toInt(&isNumber);
    if (isNumber) return code == 0 ? t[TextId::ResultSucceeded] : t[TextId::ResultFailedWithCode].arg(code);
    if (row.result == u"crashed") return t[TextId::ResultEndedAbnormally];
    if (row.result == u"timeout") return t[TextId::ResultStillRunning];
    return t[TextId::ResultNotStarted];
}

CommissioningReport makeCommissioningReport(const ReportInputs& in, const TextCatalogue& t)
{
    CommissioningReport r;
    r.title = t[TextId::ReportTitle];
    r.tool = QStringLiteral("%1 %2").arg(kSoftwareCodeText, kSoftwareVersion);
    r.toolDescription = kMainTitleText.trimmed();
    r.facts = {{t[TextId::ReportConfiguration], in.name},
               {t[TextId::ReportDate], in.made.toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
               {t[TextId::DeviceTypeHeading], displayValue(in.values, ParId::DeviceType)}};

    r.parametersHeading = t[TextId::ReportParameters];
    // The Ethernet panel as the parameter window shows it: only for a device
    // with an Ethernet port, whose values it then checks.
    const bool ethernet = in.values.index(ParId::DeviceType) == 1;
    for (const ParPanel& panel : kParPanels) {
        if (panel.ethernetOnly && !ethernet) continue;
        ReportSection section{t[panel.heading], {}};
        for (const ParRow& row : panel.rows()) section.rows.push_back({t[row.caption], rowValue(in.values, row, t)});
        r.parameters.push_back(std::move(section));
    }

    r.imagesHeading = t[TextId::ReportImages];
    r.imageColumns = {t[TextId::ReportFileColumn], t[TextId::ReportSizeColumn], QStringLiteral("SHA-256")};
    r.images = {imageRow(in.bank, t), imageRow(in.bankK, t)};
    QString checksum = t[TextId::ReportImageMissing];
    if (in.bankKChecksum) {
        // The checksum is shown as decimal and as eight zero-padded hex digits, so 255 gives "255
        // (0x000000ff)".
        checksum = QStringLiteral("%1 (0x%2)").arg(*in.bankKChecksum).arg(*in.bankKChecksum, 8, 16, QLatin1Char('0'));
        // A record whose bytes do not add up is refused by the device: the
        // sum stands beside it, plainly unequal.
        if (in.bankKSum != *in.bankKChecksum) checksum += QStringLiteral(" \u2260 %1").arg(in.bankKSum);
    }
    r.checksum = {t[TextId::ReportChecksum], checksum};

    r.updatesHeading = t[TextId::ReportUpdates];
    r.updateColumns = {t[TextId::HistoryTimeColumn], t[TextId::HistoryConnectionColumn], t[TextId::HistoryOptionColumn],
                       t[TextId::ReadBackBox], t[TextId::HistoryResultColumn]};
    // The log holds its records oldest first, so walking backwards lists the newest first and
    // stops after kReportedUpdates rows.
    int listed = 0;
    for (auto it = in.updateRecords.crbegin(); it != in.updateRecords.crend() && listed < kReportedUpdates;
         ++it, ++listed) {
        const UpdateLogRow row = updateLogRow(*it);
        // Only options 0 to 2 have a text, taken at that offset from
        // FirmwareAndConfigurationOption; any other value leaves the cell empty.
        const bool knownOption = row.option >= 0 && row.option <= 2;
        // "2024-05-03 14:07:31 +02:00": the record's time, which breaks
        // into date, time and offset where a column is narrow.
        QString time = row.time;
        // Built once for all calls. A time with no offset, such as "2024-05-03T14:07:31", leaves
        // an empty third capture, and trimmed() removes the blank it would leave at the end.
        static const QRegularExpression kIsoTime(QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d)T(\\d\\d:\\d\\d:\\d\\d)(.*)$"));
        if (const QRegularExpressionMatch m = kIsoTime.match(time); m.hasMatch()) {
            time = QStringLiteral("%1 %2 %3").arg(m.captured(1), m.captured(2), m.captured(3)).trimmed();
        }
        r.updates.push_back({time, row.connection,
                             knownOption ? t[textIdAt(TextId::FirmwareAndConfigurationOption, row.option)] : QString(),
                             t[row.readBack ? TextId::FlagYes : TextId::FlagNo], updateResultText(row, t)});
    }
    r.noUpdates = t[TextId::HistoryEmpty];
    return r;
}

Result<ReportInputs> readReportInputs(const QString& folder, const QString& name, const QDateTime& made)
{
    ReportInputs in;
    in.name = name;
    in.made = made;
    const Result<ParGenLoad> load = loadParGen(joinPath(folder, QStringLiteral("ParGen.xml")));
    // A ParGen.xml that cannot be read stops the whole report, and its error is passed on.
    if (!load) return failure(load.error());
    in.values = load->values;
    in.bank = fileFacts(bankPath(folder), QStringLiteral("bin/bank.bin"));
    in.bankK = fileFacts(bankKPath(folder), QStringLiteral("bin/bankK.bin"));
    // The checksum is read only when the file exists and holds exactly kBankKSize bytes. Otherwise
    // bankKChecksum stays empty and the report shows the missing text in its place.
    if (in.bankK.size) {
        const Result<QByteArray> bytes = readWholeFile(bankKPath(folder));
        if (bytes && bytes->size() == kBankKSize) {
            BankKRecord record;
            std::copy(bytes->cbegin(), bytes->cend(), record.bytes.begin());
            in.bankKChecksum = record.u32(bankk::kChecksum);
            in.bankKSum = record.sum();
        }
    }
    const Result<UpdateLogRead> log = readUpdateLog(folder);
    // An unreadable log stops the report as well; nothing read up to this point is returned.
    if (!log) return failure(log.error());
    in.updateRecords = log->records;
    return in;
}

QStringList reportLines(const CommissioningReport& r)
{
    QStringList lines{r.title, r.tool, r.toolDescription};
    for (const ReportRow& f : r.facts) lines << f.caption + QStringLiteral(": ") + f.value;
    lines << r.parametersHeading;
    for (const ReportSection& s : r.parameters) {
        lines << s.heading;
        for (const ReportRow& row : s.rows) lines << row.caption + QStringLiteral(": ") + row.value;
    }
    lines << r.imagesHeading << r.imageColumns.join(QStringLiteral(" | "));
    for (const QStringList& image : r.images) lines << image.join(QStringLiteral(" | "));
    lines << r.checksum.caption + QStringLiteral(": ") + r.checksum.value;
    lines << r.updatesHeading;
    // With no updates, the column header is left out and the single noUpdates line replaces the
    // table.
    if (r.updates.empty()) {
        lines << r.noUpdates;
    } else {
        lines << r.updateColumns.join(QStringLiteral(" | "));
        for (const QStringList& u : r.updates) lines << u.join(QStringLiteral(" | "));
    }
    return lines;
}

} // namespace cs48213
