#pragma once

#include <optional>
#include <vector>

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "core/services/PortLister.h"

namespace cs48213 {

// COM numbers of the serial devices of a Linux system. The update program and
// the port list speak of "COM<n>", so each device gets a fixed number:
//   /dev/ttyS<k>   -> COM(k+1),  k < 32    (on-board UARTs)
//   /dev/ttyUSB<k> -> COM(33+k), k < 32    (USB serial adapters)
//   /dev/ttyACM<k> -> COM(65+k), k < 192   (USB modems, CDC ACM)
// The bounds keep the ranges apart and every number within COM1..COM256.

// The COM number of a device name such as "ttyUSB0"; nothing for any other
// name (other drivers, leading zeros, numbers beyond the bounds).
std::optional<int> comNumberOf(QStringView deviceName);

// One tty device as the system reports it.
struct TtyDevice {
    QString name;                  // "ttyS0"
    QString path;                  // "/dev/ttyS0"
    bool nodeExists = false;       // the device file is there
    std::optional<int> uartType;   // ttyS only: the serial core's port type, 0 = no UART
    // Of the USB device behind it, as its descriptors name them; empty when unknown.
    QString manufacturer = {};   // "FTDI"
    QString product = {};        // "FT232R USB UART"
    QString serial = {};         // "A10K3XYZ"
};

// The most of a descriptor file that is read: the kernel reports each one as
// one page, and a USB descriptor string is far shorter.
inline constexpr qsizetype kUsbDescriptorMaxBytes = 4096;

// A descriptor string as the kernel reports it (a file such as "product",
// UTF-8 with a line end) as text: its first kUsbDescriptorMaxBytes bytes read
// as UTF-8, blanks at both ends removed. Bytes that are not UTF-8 read as
// U+FFFD, so the text has no more characters than those bytes.
QString usbDescriptorText(QByteArrayView raw);

// "<manufacturer> <product> (<serial>)" with the parts the system knows: the
// manufacturer is left out when the product already starts with it, the
// serial number stands alone in brackets. Empty when all three are.
QString portDescription(const QString& manufacturer, const QString& product, const QString& serial);

// A line of `cs48213-cli ports`: "COM33 /dev/ttyUSB0", then the description
// when there is one, each part after one blank, so the first two fields stay
// what they always were for any script.
QString portLine(const ComPort& port);

// An entry of the update window's COM list: "COM33" as always, or with what
// the system knows, "COM33  /dev/ttyUSB0  FTDI FT232R USB UART (A10K3XYZ)".
QString portListEntry(const ComPort& port);

// The present ports among `devices`, ascending by number. A ttyS<k> counts
// only with a real UART behind it: the kernel creates the ttyS nodes whether
// or not the hardware exists.
std::vector<ComPort> comPortsOf(const std::vector<TtyDevice>& devices);

// The port scan of the update window: the decimal numbers of the present
// ports, ascending.
QStringList listComPorts(PortLister& ports);

} // namespace cs48213
