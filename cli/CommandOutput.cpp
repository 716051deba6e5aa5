/*
 * Prints the values that commands produce either as name=value lines or as one JSON document on
 * standard output, choosing per call from an OutputForm. OutputField holds a text, a number or a
 * flag and renders it both ways. fieldLines and fieldObject apply that rendering to a list, and
 * the settings and image printers build on them. BuildPrinter keeps state across calls: in line
 * form it prints each built configuration as it arrives, while in JSON form it collects outcomes
 * until finish() writes them once. printUpdateLog streams the log as a JSON array, or reads it
 * twice to size the columns of a table.
 */
#include "CommandOutput.h"

#include <algorithm>

#include <QJsonDocument>

#include "core/update/ComPorts.h"
#include "core/update/UpdateLog.h"
#include "core/util/TextEscape.h"

namespace cs48213 {

QString OutputField::text() const
{
    // The variant is tested for a number, then a flag, and is otherwise the text.
    if (const auto* number = std::get_if<qint64>(&value)) return QString::number(*number);
    // A flag is written as 1 or 0 so that line output stays a plain token.
    if (const auto* flag = std::get_if<bool>(&value)) return *flag ? QStringLiteral("1") : QStringLiteral("0");
    return std::get<QString>(value);
}

QJsonValue OutputField::json() const
{
    if (const auto* number = std::get_if<qint64>(&value)) return QJsonValue(*number);
    if (const auto* flag = std::get_if<bool>(&value)) return QJsonValue(*flag);
    return QJsonValue(std::get<QString>(value));
}

QStringList fieldLines(const OutputFields& fields)
{
    QStringList lines;
    // Values read from files may hold any character; escaped, none of them
    // can start a line of its own.
    for (const OutputField& f : fields) lines << f.name + u'=' + escapeLine(f.text());
    return lines;
}

QJsonObject fieldObject(const OutputFields& fields)
{
    QJsonObject object;
    // QJsonObject::insert replaces an existing key, so if two fields share a name, the last one
    // wins.
    for (const OutputField& f : fields) object.insert(f.name, f.json());
    return object;
}

void printSettings(CliIo& io, const OutputFields& settings, OutputForm form)
{
    if (form == OutputForm::Json) {
        io.json(fieldObject(settings));
        return;
    }
    for (const QString& line : fieldLines(settings)) io.out(line);
}

void printConfigurations(CliIo& io, const QStringList& names, OutputForm form)
{
    if (form == OutputForm::Json) {
        // The names go into the array as they are, since JSON string quoting already keeps them on
        // one line.
        io.json({{QStringLiteral("configurations"), QJsonArray::fromStringList(names)}});
        return;
    }
    for (const QString& name : names) io.out(escapeLine(name));
}

void printParameters(CliIo& io, const ParameterListing& listing, OutputForm form, bool displayValues)
{
    if (form == OutputForm::Json) {
        QJsonArray parameters;
        for (const ParameterListing::Parameter& p : listing.parameters) {
            parameters.append(QJsonObject{{QStringLiteral("element"), p.element},
                                          {QStringLiteral("text"), p.text},
                                          {QStringLiteral("value"), p.value}});
        }
        io.json({{QStringLiteral("configuration"), listing.configuration}, {QStringLiteral("parameters"), parameters}});
        return;
    }
    for (const ParameterListing::Parameter& p : listing.parameters) {
        // Only one of the two strings fits on a line, and displayValues picks which; the JSON
        // document carries both.
        io.out(p.element + u'=' + escapeLine(displayValues ? p.value : p.text));
    }
}

void BuildPrinter::add(const BuildOutcome& outcome)
{
    if (m_form == OutputForm::Lines) {
        // In line form a failed configuration prints nothing, so a script reading standard output
        // sees only the ones that were built.
        if (!outcome.deviceType) return;   // the failure is on standard error already
        const QString type = QString::number(*outcome.deviceType);
        // With one name given, only the type is printed (for example "1"); with several, each line
        // reads "NAME: 1".
        m_io.out(m_oneName ? type : outcome.configuration + QStringLiteral(": ") + type);
        return;
    }
    QJsonObject result{{QStringLiteral("configuration"), outcome.configuration},
                       {QStringLiteral("ok"), bool(outcome.deviceType)}};
    if (outcome.deviceType) {
        result.insert(QStringLiteral("deviceType"), *outcome.deviceType);
        result.insert(QStringLiteral("files"), QJsonArray::fromStringList(outcome.files));
    } else {
        result.insert(QStringLiteral("error"), outcome.error);
    }
    m_results.append(result);
}

void BuildPrinter::finish()
{
    // The JSON document is written only here, so in JSON form nothing reaches standard output
    // unless finish() is called; in line form it does nothing.
    if (m_form == OutputForm::Json) m_io.json({{QStringLiteral("results"), m_results}});
}

ImageOutput imageOutputOf(const QString& file, const QStringList& lines, bool checksumOk)
{
    ImageOutput image{file, {}, {}, checksumOk};
    for (const QString& line : lines) {
        // For a line without '=', eq is -1, so both field and value are the whole line.
        const qsizetype eq = line.indexOf(u'=');
        const QString field = line.left(eq);
        const QString value = line.mid(eq + 1);
        if (field == u"image") {
            image.image = value;
        } else if (field != u"checksum") {   // checksumOk carries it
            // A value that reads back as the same decimal is a number; an
            // address ("192.168.2.205") stays text.
            bool isNumber = false;
            const qlonglong number = value.toLongLong(&isNumber);
            if (isNumber && QString::number(number) == value) image.fields.push_back({field, qint64(number)});
            else image.fields.push_back({field, value});
        }
    }
    return image;
}

void printImage(CliIo& io, const ImageOutput& image, OutputForm form)
{
    if (form == OutputForm::Json) {
        io.json({{QStringLiteral("file"), image.file},
                 {QStringLiteral("image"), image.image},
                 {QStringLiteral("checksumOk"), image.checksumOk},
                 {QStringLiteral("fields"), fieldObject(image.fields)}});
        return;
    }
    io.out(QStringLiteral("image=") + image.image);
    for (const QString& line : fieldLines(image.fields)) io.out(line);
    // The checksum is printed last, as the decoder's own lines end with it.
    io.out(image.checksumOk ? QStringLiteral("checksum=ok") : QStringLiteral("checksum=bad"));
}

void printPorts(CliIo& io, const std::vector<ComPort>& ports, OutputForm form)
{
    if (form == OutputForm::Json) {
        QJsonArray list;
        for (const ComPort& p : ports) {
            list.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("COM%1").arg(p.number)},
                                    {QStringLiteral("number"), p.number},
                                    {QStringLiteral("device"), p.device},
                                    {QStringLiteral("description"), p.description}});
        }
        io.json({{QStringLiteral("ports"), list}});
        return;
    }
    for (const ComPort& p : ports) io.out(portLine(p));
}

int printUpdateLog(CliIo& io, const UpdateRecordReader& forEach, OutputForm form)
{
    const auto reportUnreadable = [&](int unreadable) {
        if (unreadable > 0) {
            io.err(QStringLiteral("cs48213-cli: %1 line(s) of the update log hold no record and are left out")
                       .arg(unreadable));
        }
    };
    const auto readFailed = [&](const Error& error) {
        io.err(QStringLiteral("cs48213-cli: ") + error.reason);
        return int(kExitFailed);
    };
    if (form == OutputForm::Json) {
        // The form QJsonDocument gives an array, one record at a time, each
        // with exit_code and outcome (older records get them from their "result").
        QByteArray separator = "\n";
        // The opening bracket is written before reading, and the closing one is written even when
        // the read fails, so the array is always closed before the error is reported.
        io.writeOut("[");
        const Result<int> read = forEach([&](const QJsonObject& record) {
            QByteArray text = QJsonDocument(typedUpdateRecord(record)).toJson(QJsonDocument::Indented);
            text.chop(1);
            text.replace("\n", "\n    ");
            io.writeOut(separator + "    " + text);
            separator = ",\n";
        });
        io.writeOut("\n]\n");
        if (!read) return readFailed(read.error());
        reportUnreadable(*read);
        return kExitOk;
    }
    // The record's option index 0, 1 or 2 selects a word; any other value shows "?".
    static const char* const kOptions[] = {"firmware+configuration", "firmware", "configuration"};
    // Values read from the file are escaped as show escapes them: a line
    // feed or a terminal's control sequence in a record cannot fake or hide
    // a line of the table.
    const auto cellsOf = [&](const QJsonObject& record) {
        const UpdateLogRow r = updateLogRow(record);
        return QStringList{escapeLine(r.time), escapeLine(r.connection),
                           r.option >= 0 && r.option <= 2 ? QString::fromLatin1(kOptions[r.option]) : QStringLiteral("?"),
                           r.readBack ? QStringLiteral("yes") : QStringLiteral("no"), escapeLine(r.result),
                           escapeLine(r.duration)};
    };
    const QStringList heading{"time", "connection", "option", "read back", "result", "seconds"};
    // Two passes: the widths of the columns, then the lines.
    std::vector<qsizetype> widths(size_t(heading.size()), 0);
    const auto widen = [&](const QStringList& row) {
        for (qsizetype c = 0; c < row.size(); ++c) widths[size_t(c)] = std::max(widths[size_t(c)], row[c].size());
    };
    const auto print = [&](const QStringList& row) {
        QStringList cells;
        for (qsizetype c = 0; c < row.size(); ++c) {
            // The last column is not padded, so no line ends in spaces.
            cells << (c + 1 < row.size() ? row[c].leftJustified(widths[size_t(c)]) : row[c]);
        }
        io.out(cells.join(QStringLiteral("  ")));
    };
    widen(heading);
    // The first pass only measures the cells. Unreadable lines are reported after it, and the
    // count from the second pass is ignored so the warning appears once.
    const Result<int> measured = forEach([&](const QJsonObject& record) { widen(cellsOf(record)); });
    if (!measured) return readFailed(measured.error());
    reportUnreadable(*measured);
    print(heading);
    // The log is read a second time, so a failure here comes after the heading and some rows are
    // already on standard output.
    const Result<int> printed = forEach([&](const QJsonObject& record) { print(cellsOf(record)); });
    if (!printed) return readFailed(printed.error());
    return kExitOk;
}

} // namespace cs48213
