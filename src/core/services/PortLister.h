#pragma once

#include <vector>

#include <QString>

// A present serial port: its COM number and the device that the update
// program opens.
struct ComPort {
    int number = 0;
    QString device;
    bool operator==(const ComPort&) const = default;
};

// Lists the serial ports present on this computer, ascending by number. A
// port that another program holds open is present too.
class PortLister {
public:
    virtual ~PortLister() = default;
    virtual std::vector<ComPort> list() = 0;
};
