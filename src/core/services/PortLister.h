#pragma once

#include <vector>

#include <QString>

namespace cs48213 {

// A present serial port: its COM number, the device that the update program
// opens, and what the system knows of the hardware behind it, so people can
// tell their adapters apart ("FTDI FT232R USB UART (A10K3XYZ)"; empty when
// the system knows nothing, as for an on-board UART).
struct ComPort {
    int number = 0;
    QString device;
    QString description = {};
    bool operator==(const ComPort&) const = default;
};

// Lists the serial ports present on this computer, ascending by number. A
// port that another program holds open is present too.
class PortLister {
public:
    virtual ~PortLister() = default;
    virtual std::vector<ComPort> list() = 0;
};

} // namespace cs48213
