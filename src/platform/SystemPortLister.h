#pragma once

#include <QString>

#include "core/services/PortLister.h"

namespace cs48213 {

#if defined(Q_OS_WIN)

// Probes "\\.\COM1" .. "\\.\COM256": a port is present when it opens, or when
// the open is refused because another program holds it.
class WindowsPortLister final : public PortLister {
public:
    std::vector<ComPort> list() override;
};

#else

// Reads the tty devices the kernel reports under /sys/class/tty and numbers
// them by the COM rule of core/update/ComPorts.h. Nothing is opened, so a port
// that another program holds is listed like any other. A USB adapter is
// described by the manufacturer, product and serial number its USB device
// reports there (the descriptors the kernel read when it was plugged in).
class SysfsPortLister final : public PortLister {
public:
    explicit SysfsPortLister(QString sysClassTty = QStringLiteral("/sys/class/tty"),
                             QString deviceDir = QStringLiteral("/dev"));
    std::vector<ComPort> list() override;

private:
    QString sysClassTty_;
    QString deviceDir_;
};

#endif

// The port list of the system the tool runs on: the one choice of lister,
// for the windows and the command line alike.
#if defined(Q_OS_WIN)
using SystemPortLister = WindowsPortLister;
#else
using SystemPortLister = SysfsPortLister;
#endif

} // namespace cs48213
