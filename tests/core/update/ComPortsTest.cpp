#include <gtest/gtest.h>

#include <QFileInfo>

#include "platform/SystemPortLister.h"
#include "core/update/ComPorts.h"
#include "support/TempRoot.h"

namespace {

TEST(ComNumbers, FixedRangesPerDriver)
{
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"ttyS0", 1},      {"ttyS31", 32},     {"ttyS32", std::nullopt}, {"ttyUSB0", 33},  {"ttyUSB31", 64},
        {"ttyUSB32", std::nullopt},            {"ttyACM0", 65},          {"ttyACM191", 256},
        {"ttyACM192", std::nullopt},           {"ttyS01", std::nullopt}, {"ttyS", std::nullopt},
        {"ttyAMA0", std::nullopt},             {"tty0", std::nullopt},   {"ttyS1x", std::nullopt},
        {"console", std::nullopt},
    };
    for (const auto& [name, number] : cases) EXPECT_EQ(com_number_of(QString::fromLatin1(name)), number) << name;
}

TtyDevice tty(const char* name, bool node, std::optional<int> uart = std::nullopt)
{
    return {QString::fromLatin1(name), QStringLiteral("/dev/") + QString::fromLatin1(name), node, uart};
}

TEST(ComNumbers, OnlyPresentPortsAscending)
{
    const std::vector<TtyDevice> devices = {
        tty("ttyACM1", true),  tty("ttyS3", true, 0),  tty("ttyUSB0", true), tty("ttyS1", true, 4),
        tty("ttyS0", true),    tty("ttyUSB2", false),  tty("ttyS10", true, 1), tty("tty5", true),
        tty("ttyS2", false, 4),
    };
    const std::vector<ComPort> expected = {
        {2, "/dev/ttyS1"}, {11, "/dev/ttyS10"}, {33, "/dev/ttyUSB0"}, {66, "/dev/ttyACM1"}};
    EXPECT_EQ(com_ports_of(devices), expected);
}

class ListedPorts final : public PortLister {
public:
    std::vector<ComPort> ports;
    std::vector<ComPort> list() override { return ports; }
};

TEST(ComNumbers, ThePortScanGivesTheNumbers)
{
    ListedPorts lister;
    EXPECT_TRUE(List_COM_Ports(lister).isEmpty());
    lister.ports = {{1, "/dev/ttyS0"}, {34, "/dev/ttyUSB1"}};
    EXPECT_EQ(List_COM_Ports(lister), (QStringList{"1", "34"}));
}

#if !defined(Q_OS_WIN)

TEST(SysfsPortLister, ReadsTheKernelsTtyList)
{
    TempRoot root;
    // ttyS0 is a 16550A, ttyS1 a node without a UART; ttyUSB0 and ttyACM0
    // exist; ttyUSB1 is reported but its device file is gone.
    root.write("sys/ttyS0/type", "4\n");
    root.write("sys/ttyS1/type", "0\n");
    root.mkdir("sys/ttyUSB0");
    root.mkdir("sys/ttyUSB1");
    root.mkdir("sys/ttyACM0");
    root.mkdir("sys/tty1");
    for (const char* node : {"dev/ttyS0", "dev/ttyS1", "dev/ttyUSB0", "dev/ttyACM0", "dev/tty1"}) root.write(node, "");
    SysfsPortLister lister(root.file("sys"), root.file("dev"));
    const std::vector<ComPort> expected = {
        {1, root.file("dev/ttyS0")}, {33, root.file("dev/ttyUSB0")}, {65, root.file("dev/ttyACM0")}};
    EXPECT_EQ(lister.list(), expected);
}

TEST(SysfsPortLister, ThisMachinesPortsExistAndAscend)
{
    SysfsPortLister lister;
    const std::vector<ComPort> ports = lister.list();
    for (size_t i = 0; i < ports.size(); ++i) {
        EXPECT_TRUE(QFileInfo::exists(ports[i].device)) << ports[i].device.toStdString();
        EXPECT_EQ(com_number_of(QFileInfo(ports[i].device).fileName()), ports[i].number);
        if (i > 0) {
            EXPECT_LT(ports[i - 1].number, ports[i].number);
        }
    }
}

#endif

} // namespace
