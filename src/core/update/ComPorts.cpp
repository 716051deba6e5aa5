#include "core/update/ComPorts.h"

#include <algorithm>

namespace {

struct Family {
    const char16_t* prefix;
    int first;   // COM number of index 0
    int count;
};

constexpr Family kFamilies[] = {
    {u"ttyUSB", 33, 32},
    {u"ttyACM", 65, 192},
    {u"ttyS", 1, 32},
};

} // namespace

std::optional<int> com_number_of(QStringView deviceName)
{
    for (const Family& f : kFamilies) {
        const QStringView prefix(f.prefix);
        if (!deviceName.startsWith(prefix)) continue;
        const QStringView digits = deviceName.mid(prefix.size());
        if (digits.isEmpty() || digits.size() > 3 || (digits.size() > 1 && digits[0] == u'0')) return std::nullopt;
        int index = 0;
        for (const QChar c : digits) {
            if (c < u'0' || c > u'9') return std::nullopt;
            index = index * 10 + (c.unicode() - u'0');
        }
        if (index >= f.count) return std::nullopt;
        return f.first + index;
    }
    return std::nullopt;
}

std::vector<ComPort> com_ports_of(const std::vector<TtyDevice>& devices)
{
    std::vector<ComPort> ports;
    for (const TtyDevice& d : devices) {
        const std::optional<int> number = com_number_of(d.name);
        if (!number || !d.nodeExists) continue;
        if (d.name.startsWith(u"ttyS") && d.uartType.value_or(0) == 0) continue;
        ports.push_back({*number, d.path});
    }
    std::sort(ports.begin(), ports.end(), [](const ComPort& a, const ComPort& b) { return a.number < b.number; });
    ports.erase(std::unique(ports.begin(), ports.end(),
                            [](const ComPort& a, const ComPort& b) { return a.number == b.number; }),
                ports.end());
    return ports;
}

QStringList List_COM_Ports(PortLister& ports)
{
    QStringList numbers;
    for (const ComPort& p : ports.list()) numbers << QString::number(p.number);
    return numbers;
}
