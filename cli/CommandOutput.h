#pragma once

#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include "Cli.h"
#include "core/services/PortLister.h"
#include "core/util/Result.h"

namespace cs48213 {

// What a command prints is one value, made by the command, and one function
// here prints it either as lines or as one JSON document. Both forms are
// written from the same value in the same place, so a field added to one
// cannot be missing from the other.
enum class OutputForm { Lines, Json };

inline OutputForm outputForm(const CommandArgs& args)
{
    return args.has("--json") ? OutputForm::Json : OutputForm::Lines;
}

// One named value: a text, a whole number or a flag. A line shows it as
// name=value (a number in decimal, a flag as 1 or 0, the value escaped so it
// cannot start a line of its own); JSON as a string, a number or true/false.
struct OutputField {
    QString name;
    std::variant<QString, qint64, bool> value;

    QString text() const;
    QJsonValue json() const;
};
using OutputFields = std::vector<OutputField>;

// "name=value", one line per field, in order.
QStringList fieldLines(const OutputFields& fields);
// The same fields as one JSON object.
QJsonObject fieldObject(const OutputFields& fields);

// settings: Name=value lines, or one JSON object with the same keys.
void printSettings(CliIo& io, const OutputFields& settings, OutputForm form);

// list: one name a line (escaped), or {"configurations": [names]} with the
// names exact.
void printConfigurations(CliIo& io, const QStringList& names, OutputForm form);

// show: the 25 elements of a configuration, each with the text ParGen.xml
// stores and the value the parameter window shows.
struct ParameterListing {
    struct Parameter {
        QString element;
        QString text;    // as stored
        QString value;   // as the window shows it
    };
    QString configuration;
    std::vector<Parameter> parameters;
};
// Lines are Element=text, or Element=value with `displayValues`; the JSON
// document carries both.
void printParameters(CliIo& io, const ParameterListing& listing, OutputForm form, bool displayValues);

// build: what became of one configuration.
struct BuildOutcome {
    QString configuration;
    std::optional<int> deviceType;   // built: 0 (serial) or 1 (Ethernet)
    QStringList files;               // built: the two images, as shown
    QString error;                   // not built: why
};

// Prints the outcomes of build as they come: a line for each configuration
// built (the device type alone when one was named, as scripts have read it;
// "NAME: type" for several), or, at finish(), one document
// {"results": [...]} with every outcome.
class BuildPrinter {
public:
    BuildPrinter(CliIo& io, OutputForm form, bool oneName) : m_io(io), m_form(form), m_oneName(oneName) {}
    void add(const BuildOutcome& outcome);
    void finish();

private:
    CliIo& m_io;
    OutputForm m_form;
    bool m_oneName;
    QJsonArray m_results;
};

// inspect: a decoded image.
struct ImageOutput {
    QString file;         // as shown
    QString image;        // "bank" or "bankK"
    OutputFields fields;  // every field but the image's kind and the checksum
    bool checksumOk = true;
};
// The decoder's "field=value" lines as an image: the first line names the
// image, the last gives the checksum; a decimal value becomes a number.
ImageOutput imageOutputOf(const QString& file, const QStringList& lines, bool checksumOk);
// Lines: image=KIND, field=value..., checksum=ok|bad. JSON: {"file", "image",
// "checksumOk", "fields": {field: value}}.
void printImage(CliIo& io, const ImageOutput& image, OutputForm form);

// ports: "COM<n> DEVICE [DESCRIPTION]" a line, or {"ports": [{"name",
// "number", "device", "description"}]}.
void printPorts(CliIo& io, const std::vector<ComPort>& ports, OutputForm form);

// log: the update log read by `forEach` (core/update/UpdateLog.h's
// forEachUpdateRecord for one configuration): a table of a few words per
// record, or the records themselves as one JSON array, one record at a time,
// each with "exit_code" and "outcome". Returns the exit code; a log that
// cannot be read is reported.
using UpdateRecordReader = std::function<Result<int>(const std::function<void(const QJsonObject&)>& each)>;
int printUpdateLog(CliIo& io, const UpdateRecordReader& forEach, OutputForm form);

} // namespace cs48213
