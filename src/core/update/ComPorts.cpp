/*
 * Maps Linux tty device names to fixed COM numbers and builds the port lists from them. comPortsOf
 * keeps the devices that have a COM number and a device node; a ttyS device must also report a
 * nonzero UART type. It then sorts them by number and keeps one entry per number. listComPorts,
 * portLine and portListEntry format that list. Descriptor strings pass through usbDescriptorText
 * and printable, so each stays one printable line.
 */
#include "core/update/ComPorts.h"

#include <algorithm>

namespace cs48213 {

namespace {

struct Family {
    const char16_t* prefix;
    int first;   // COM number of index 0
    int count;
};

// The ranges are COM1..32 for ttyS, COM33..64 for ttyUSB and COM65..256 for ttyACM. No prefix here
// begins another, so at most one entry matches a name.
constexpr Family kFamilies[] = {
    {u"ttyUSB", 33, 32},
    {u"ttyACM", 65, 192},
    {u"ttyS", 1, 32},
};

} // namespace

std::optional<int> comNumberOf(QStringView deviceName)
{
    for (const Family& f : kFamilies) {
        const QStringView prefix(f.prefix);
        if (!deviceName.startsWith(prefix)) continue;
        const QStringView digits = deviceName.mid(prefix.size());
        // At most three digits keeps the index small before the bound check; "ttyUSB01" is refused
        // for its leading zero.
        if (digits.isEmpty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == u'0')) return std::nullopt;
        int index = 0;
        for (const QChar c : digits) {
            if (c < u'0' || c > u'9') return std::nullopt;
            index = index * 10 + (c.unicode() - u'0');
        }
        // "ttyUSB32" is refused, and "ttyACM191" gives 65 + 191 = 256.
        if (index >= f.count) return std::nullopt;
        return f.first + index;
    }
    return std::nullopt;
}

std::vector<ComPort> comPortsOf(const std::vector<TtyDevice>& devices)
{
    std::vector<ComPort> ports;
    for (const TtyDevice& d : devices) {
        const std::optional<int> number = comNumberOf(d.name);
        if (!number || !d.nodeExists) continue;
        // A ttyS device with no reported UART type counts as type 0 and is dropped.
        if (d.name.startsWith(u"ttyS") && d.uartType.value_or(0) == 0) continue;
        ports.push_back({*number, d.path, portDescription(d.manufacturer, d.product, d.serial)});
    }
    std::sort(ports.begin(), ports.end(), [](const ComPort& a, const ComPort& b) { return a.number < b.number; });
    // std::unique only removes neighbours, which is why this comes after sorting by number.
    ports.erase(std::unique(ports.begin(), ports.end(),
                            [](const ComPort& a, const ComPort& b) { return a.number == b.number; }),
                ports.end());
    return ports;
}

QStringList listComPorts(PortLister& ports)
{
    QStringList numbers;
    for (const ComPort& p : ports.list()) numbers << QString::number(p.number);
    return numbers;
}

namespace {

// A descriptor string as one printable line: a device names itself, and
// nothing it says may break a line of output or steer a terminal.
QString printable(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        // Control and format characters become blanks; simplified() then collapses runs of blanks
        // and trims both ends.
        out += (category == QChar::Other_Control || category == QChar::Other_Format) ? QChar(u' ') : c;
    }
    return out.simplified();
}

} // namespace

QString usbDescriptorText(QByteArrayView raw)
{
    // Cutting the bytes before decoding bounds the text; trimmed() removes the kernel's line end.
    return QString::fromUtf8(raw.first(std::min(raw.size(), kUsbDescriptorMaxBytes))).trimmed();
}

QString portDescription(const QString& manufacturer, const QString& product, const QString& serial)
{
    QStringList parts;
    const QString maker = printable(manufacturer);
    const QString model = printable(product);
    // The comparison ignores case: maker "FTDI" with product "FTDI FT232R" keeps only the product.
    // An empty product keeps the maker.
    if (!maker.isEmpty() && !model.startsWith(maker, Qt::CaseInsensitive)) parts << maker;
    if (!model.isEmpty()) parts << model;
    const QString number = printable(serial);
    if (!number.isEmpty()) parts << QStringLiteral("(%1)").arg(number);
    return parts.join(u' ');
}

QString portLine(const ComPort& port)
{
    // The device path is written even when empty, so the COM number always stays the first field.
    QString line = QStringLiteral("COM%1 %2").arg(port.number).arg(port.device);
    if (!port.description.isEmpty()) {
        line += u' ';
        line += port.description;
    }
    return line;
}

QString portListEntry(const ComPort& port)
{
    const QString name = QStringLiteral("COM%1").arg(port.number);
    if (port.description.isEmpty()) return name;
    // Two blanks separate the fields of a described entry.
    return QStringLiteral("%1  %2  %3").arg(name, port.device, port.description);
}

} // namespace cs48213
