// The descriptor strings of a USB serial adapter as the kernel reports them
// (manufacturer, product, serial number: any bytes a device sends) and the
// description the port list shows of them: one line without control or
// format characters, without blanks at its ends or two in a row, no longer
// than what was read allows, and the same when described again.
//
// Input: the three files' contents, one after the other, each ended by a NUL
// byte (a missing last NUL ends the input).

#include <cstdint>

#include "FuzzCheck.h"
#include "core/update/ComPorts.h"

using namespace cs48213;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzz::bytesOf(data, size);
    QString fields[3];
    qsizetype at = 0;
    for (QString& field : fields) {
        if (at > input.size()) break;
        qsizetype end = input.indexOf('\0', at);
        if (end < 0) end = input.size();
        const QByteArrayView raw = QByteArrayView(input).sliced(at, end - at);
        field = usbDescriptorText(raw);
        FUZZ_CHECK(field.size() <= std::min(raw.size(), kUsbDescriptorMaxBytes));
        FUZZ_CHECK(field == field.trimmed());
        FUZZ_CHECK(QStringView(field).isValidUtf16());
        at = end + 1;
    }

    const QString description = portDescription(fields[0], fields[1], fields[2]);
    FUZZ_CHECK(description.size() <= 3 * kUsbDescriptorMaxBytes + 4);   // two blanks and the brackets
    FUZZ_CHECK(QStringView(description).isValidUtf16());
    for (const QChar c : description) {
        FUZZ_CHECK(c.category() != QChar::Other_Control && c.category() != QChar::Other_Format);
        FUZZ_CHECK(c == u' ' || !c.isSpace());
    }
    FUZZ_CHECK(!description.startsWith(u' ') && !description.endsWith(u' '));
    FUZZ_CHECK(!description.contains(QStringLiteral("  ")));
    // Empty exactly when no descriptor says anything that can be shown.
    const bool nothingShown = portDescription(fields[0], {}, {}).isEmpty() && portDescription({}, fields[1], {}).isEmpty()
                              && portDescription({}, {}, fields[2]).isEmpty();
    FUZZ_CHECK(description.isEmpty() == nothingShown);
    // The serial number alone, in brackets, ends the description.
    const QString serial = portDescription({}, {}, fields[2]);
    if (!serial.isEmpty()) FUZZ_CHECK(description.endsWith(serial));
    // A description is already what it shows.
    FUZZ_CHECK(portDescription({}, description, {}) == description);

    // The lines built from it stay one line.
    const ComPort port{33, QStringLiteral("/dev/ttyUSB0"), description};
    FUZZ_CHECK(!portLine(port).contains(u'\n') && portLine(port).startsWith(QStringLiteral("COM33 /dev/ttyUSB0")));
    FUZZ_CHECK(!portListEntry(port).contains(u'\n'));
    return 0;
}
