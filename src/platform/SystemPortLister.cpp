#include "platform/SystemPortLister.h"

#include "core/update/ComPorts.h"

#if !defined(Q_OS_WIN)   // the Windows lister is in WindowsPortLister.cpp

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cs48213 {

namespace {

QString attribute(const QDir& dir, const char* name)
{
    QFile file(dir.filePath(QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return usbDescriptorText(file.read(kUsbDescriptorMaxBytes));
}

// The USB device behind a tty: "device" leads to the USB interface (or, for
// ttyUSB, to the serial converter's port below it); the device with the
// descriptors is the first folder upwards that has an idVendor.
void readUsbDescriptors(const QString& ttyFolder, TtyDevice& d)
{
    const QString device = QFileInfo(ttyFolder + QStringLiteral("/device")).canonicalFilePath();
    if (device.isEmpty()) return;
    QDir dir(device);
    for (int level = 0; level < 4; ++level) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("idVendor")))) {
            d.manufacturer = attribute(dir, "manufacturer");
            d.product = attribute(dir, "product");
            d.serial = attribute(dir, "serial");
            return;
        }
        if (!dir.cdUp()) return;
    }
}

} // namespace

SysfsPortLister::SysfsPortLister(QString sysClassTty, QString deviceDir)
    : sysClassTty_(std::move(sysClassTty)), deviceDir_(std::move(deviceDir))
{
}

std::vector<ComPort> SysfsPortLister::list()
{
    std::vector<TtyDevice> devices;
    const QDir tty(sysClassTty_);
    for (const QString& name : tty.entryList(QDir::Dirs | QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        if (!comNumberOf(name)) continue;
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
        if (d.nodeExists) readUsbDescriptors(tty.filePath(name), d);
        devices.push_back(d);
    }
    return comPortsOf(devices);
}

} // namespace cs48213

#endif
