#include "platform/SystemPortLister.h"

#include "core/update/ComPorts.h"

#if defined(Q_OS_WIN)

#include <windows.h>

std::vector<ComPort> WindowsPortLister::list()
{
    std::vector<ComPort> ports;
    for (int i = 1; i <= 256; ++i) {
        const QString device = QStringLiteral("\\\\.\\COM%1").arg(i);
        const HANDLE h = CreateFileW(reinterpret_cast<LPCWSTR>(device.utf16()), GENERIC_READ | GENERIC_WRITE, 0,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
        const DWORD error = GetLastError();
        const bool present = h != INVALID_HANDLE_VALUE || error == ERROR_ACCESS_DENIED;
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        if (present) ports.push_back({i, device});
    }
    return ports;
}

#else

#include <QDir>
#include <QFile>
#include <QFileInfo>

SysfsPortLister::SysfsPortLister(QString sysClassTty, QString deviceDir)
    : sysClassTty_(std::move(sysClassTty)), deviceDir_(std::move(deviceDir))
{
}

std::vector<ComPort> SysfsPortLister::list()
{
    std::vector<TtyDevice> devices;
    const QDir tty(sysClassTty_);
    for (const QString& name : tty.entryList(QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (!com_number_of(name)) continue;
        TtyDevice d;
        d.name = name;
        d.path = deviceDir_ + u'/' + name;
        d.nodeExists = QFileInfo::exists(d.path);
        if (name.startsWith(u"ttyS")) {
            QFile type(tty.filePath(name + QStringLiteral("/type")));
            if (type.open(QIODevice::ReadOnly)) {
                bool ok = false;
                const int value = QString::fromLatin1(type.readAll()).trimmed().toInt(&ok);
                if (ok) d.uartType = value;
            }
        }
        devices.push_back(d);
    }
    return com_ports_of(devices);
}

#endif
