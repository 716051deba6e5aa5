// COM numbers of tty devices: a name gets a number only in its family's
// range, the number names the device back, and the port list built from any
// set of devices is ascending without duplicates.

#include <algorithm>
#include <cstdint>

#include "FuzzCheck.h"
#include "core/update/ComPorts.h"

using namespace cs48213;

namespace {

// The device name the number stands for, as the kernel spells it.
QString deviceNameOf(int number)
{
    if (number <= 32) return QStringLiteral("ttyS%1").arg(number - 1);
    if (number <= 64) return QStringLiteral("ttyUSB%1").arg(number - 33);
    return QStringLiteral("ttyACM%1").arg(number - 65);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Lines of "name" or "name,flags": bit 0 the device file exists, bit 1 a
    // UART type is known, bits 2.. the type.
    const QString text = QString::fromUtf8(fuzz::bytesOf(data, size));
    std::vector<TtyDevice> devices;
    for (const QString& line : text.split(u'\n')) {
        const qsizetype comma = line.indexOf(u',');
        TtyDevice device;
        device.name = comma < 0 ? line : line.left(comma);
        device.path = QStringLiteral("/dev/") + device.name;
        const int flags = comma < 0 ? 1 : line.mid(comma + 1).toInt();
        device.nodeExists = flags & 1;
        if (flags & 2) device.uartType = flags >> 2;
        devices.push_back(device);

        if (const std::optional<int> number = comNumberOf(device.name)) {
            FUZZ_CHECK(*number >= 1 && *number <= 256);
            FUZZ_CHECK(deviceNameOf(*number) == device.name);
        }
    }

    const std::vector<ComPort> ports = comPortsOf(devices);
    for (size_t i = 0; i < ports.size(); ++i) {
        FUZZ_CHECK(ports[i].number >= 1 && ports[i].number <= 256);
        if (i > 0) FUZZ_CHECK(ports[i - 1].number < ports[i].number);
        const QString name = deviceNameOf(ports[i].number);
        FUZZ_CHECK(ports[i].device == QStringLiteral("/dev/") + name);
        // Only a present device with, for an on-board port, a real UART.
        bool present = false;
        for (const TtyDevice& d : devices) {
            if (d.name == name && d.nodeExists && (!name.startsWith(u"ttyS") || d.uartType.value_or(0) != 0)) {
                present = true;
            }
        }
        FUZZ_CHECK(present);
    }
    // And every such device is listed.
    for (const TtyDevice& d : devices) {
        const std::optional<int> number = comNumberOf(d.name);
        if (!number || !d.nodeExists || (d.name.startsWith(u"ttyS") && d.uartType.value_or(0) == 0)) continue;
        FUZZ_CHECK(std::any_of(ports.begin(), ports.end(), [&](const ComPort& p) { return p.number == *number; }));
    }
    return 0;
}
