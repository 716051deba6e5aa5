// A line of update-log.jsonl, as `log` and the history window read it: any
// bytes give a record or none without a crash; a record gives a row whose
// texts, escaped as the command line prints them, stay on one line and hold
// no control or format character.

#include <cstdint>

#include <QJsonDocument>

#include "FuzzCheck.h"
#include "core/update/UpdateLog.h"
#include "core/util/TextEscape.h"

using namespace cs48213;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QJsonObject> record = parseUpdateRecord(fuzz::bytesOf(data, size));
    if (!record) return 0;
    const UpdateLogRow row = updateLogRow(*record);
    for (const QString& text : {row.time, row.connection, row.result, row.duration}) {
        const QString line = escapeLine(text);
        for (const QChar c : line) {
            FUZZ_CHECK(c.category() != QChar::Other_Control && c != QChar(0x2028) && c != QChar(0x2029));
            FUZZ_CHECK(c.category() != QChar::Other_Format);
        }
    }
    // A record written as the tool writes it is read back as a record.
    FUZZ_CHECK(parseUpdateRecord(QJsonDocument(*record).toJson(QJsonDocument::Compact)).has_value());
    return 0;
}
