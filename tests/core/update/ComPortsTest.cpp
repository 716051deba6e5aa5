/*
 * Tests how serial devices become numbered COM ports and the lines shown for them. comNumberOf
 * maps a tty name to a number through a fixed range for each driver. comPortsOf keeps the present
 * devices that have a number and sorts them. listComPorts turns a PortLister's ports into number
 * strings. portDescription and usbDescriptorText build one safe line from a USB adapter's
 * descriptor strings, and portLine and portListEntry format a port for output. Outside Windows,
 * SysfsPortLister is run against a sys and dev tree built in a temporary folder, and also against
 * the machine itself.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "platform/SystemPortLister.h"
#include "core/update/ComPorts.h"
#include "support/TempRoot.h"

using namespace cs48213;

namespace {

// ttyS covers COM1 to COM32, ttyUSB COM33 to COM64 and ttyACM COM65 to COM256, each counting up
// from its driver's first number: ttyUSB31 is 33 + 31 = 64 and ttyACM191 is 65 + 191 = 256. A
// leading zero (ttyS01), a missing number, trailing characters and any other driver give no
// number.
TEST(ComNumbers, FixedRangesPerDriver)
{
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"ttyS0", 1},      {"ttyS31", 32},     {"ttyS32", std::nullopt}, {"ttyUSB0", 33},  {"ttyUSB31", 64},
        {"ttyUSB32", std::nullopt},            {"ttyACM0", 65},          {"ttyACM191", 256},
        {"ttyACM192", std::nullopt},           {"ttyS01", std::nullopt}, {"ttyS", std::nullopt},
        {"ttyAMA0", std::nullopt},             {"tty0", std::nullopt},   {"ttyS1x", std::nullopt},
        {"console", std::nullopt},
    };
    for (const auto& [name, number] : cases) EXPECT_EQ(comNumberOf(QString::fromLatin1(name)), number) << name;
}

// Builds a TtyDevice whose device file is the name under /dev. node and uart are passed through
// unchanged, so a case can mark the device file as absent or give a serial port its uart value.
TtyDevice tty(const char* name, bool node, std::optional<int> uart = std::nullopt)
{
    return {QString::fromLatin1(name), QStringLiteral("/dev/") + QString::fromLatin1(name), node, uart};
}

// A device is kept only when node is true, its name has a COM number and its uart is not 0; no
// uart value at all still counts. So ttyS3 (uart 0), ttyUSB2 and ttyS2 (no node) and tty5 (no
// number) drop out. The rest come out by COM number rather than in input order: ttyS1 is COM2 and
// ttyS10 is COM11, ahead of COM33 and COM66.
TEST(ComNumbers, OnlyPresentPortsAscending)
{
    const std::vector<TtyDevice> devices = {
        tty("ttyACM1", true),  tty("ttyS3", true, 0),  tty("ttyUSB0", true), tty("ttyS1", true, 4),
        tty("ttyS0", true),    tty("ttyUSB2", false),  tty("ttyS10", true, 1), tty("tty5", true),
        tty("ttyS2", false, 4),
    };
    const std::vector<ComPort> expected = {
        {2, "/dev/ttyS1"}, {11, "/dev/ttyS10"}, {33, "/dev/ttyUSB0"}, {66, "/dev/ttyACM1"}};
    EXPECT_EQ(comPortsOf(devices), expected);
}

// A PortLister whose list returns exactly the ports the test last stored.
class ListedPorts final : public PortLister {
public:
    std::vector<ComPort> ports;
    std::vector<ComPort> list() override { return ports; }
};

TEST(ComNumbers, ThePortScanGivesTheNumbers)
{
    ListedPorts lister;
    // With no ports the result is an empty list, not an error.
    EXPECT_TRUE(listComPorts(lister).isEmpty());
    lister.ports = {{1, "/dev/ttyS0"}, {34, "/dev/ttyUSB1"}};
    // Only the COM numbers are returned, as decimal strings without the COM prefix.
    EXPECT_EQ(listComPorts(lister), (QStringList{"1", "34"}));
}

// Manufacturer and product are joined by one blank, and the serial goes in parentheses after them.
// Empty parts leave no blank behind, so a serial alone gives "(0001)". Line breaks and tabs become
// single blanks and the escape character is dropped, so "Port\x1b[2J\t A" becomes "Port [2J A".
// The serial is trimmed as well.
TEST(ComNumbers, DescriptionOfWhatTheSystemKnows)
{
    struct Case {
        const char* manufacturer;
        const char* product;
        const char* serial;
        const char* expected;
    };
    const Case cases[] = {
        {"FTDI", "FT232R USB UART", "A10K3XYZ", "FTDI FT232R USB UART (A10K3XYZ)"},
        {"Prolific Technology Inc.", "USB-Serial Controller", "", "Prolific Technology Inc. USB-Serial Controller"},
        {"Silicon Labs", "Silicon Labs CP2102 USB to UART", "0001", "Silicon Labs CP2102 USB to UART (0001)"},
        {"", "", "0001", "(0001)"},
        {"", "", "", ""},
        // What a device says stays on one line and cannot steer a terminal.
        {"Evil\nCorp", "Port\x1b[2J\t A", " 7 ", "Evil Corp Port [2J A (7)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(portDescription(QString::fromUtf8(c.manufacturer), QString::fromUtf8(c.product),
                                   QString::fromUtf8(c.serial)),
                  QString::fromUtf8(c.expected));
    }
}

// Whitespace at either end, \r\n included, is trimmed. The bytes are read as UTF-8, and an invalid
// byte shows as U+FFFD. Only the first kUsbDescriptorMaxBytes bytes are decoded, so the three B
// after them never appear.
TEST(ComNumbers, DescriptorFilesReadAsText)
{
    struct Case {
        QByteArray raw;
        QString expected;
    };
    const Case cases[] = {
        {"FT232R USB UART\n", QStringLiteral("FT232R USB UART")},
        {"  A10K3XYZ \r\n", QStringLiteral("A10K3XYZ")},
        {"", QString()},
        {"\n", QString()},
        {"Z\xc3\xbcrich Ger\xc3\xa4te\n", QStringLiteral(u"Z\u00fcrich Ger\u00e4te")},
        // Bytes that are not UTF-8 stay visible as replacement characters.
        {"Port \xff\n", QStringLiteral(u"Port \ufffd")},
        // Inner control characters are the description's to handle.
        {"Evil\nCorp\n", QStringLiteral("Evil\nCorp")},
        // Only the bytes a read takes count.
        {QByteArray(kUsbDescriptorMaxBytes, 'A') + "BBB", QString(kUsbDescriptorMaxBytes, u'A')},
    };
    for (const Case& c : cases) EXPECT_EQ(usbDescriptorText(c.raw), c.expected) << c.raw.left(40).toStdString();
}

// portLine always begins with the COM name and the device path separated by single blanks, and
// adds the description after them. portListEntry is the bare COM name when there is no
// description, and otherwise separates its three parts by two blanks.
TEST(ComNumbers, PortLinesKeepTheirFirstTwoFields)
{
    const ComPort plain{33, "/dev/ttyUSB0"};
    const ComPort described{33, "/dev/ttyUSB0", "FTDI FT232R USB UART (A10K3XYZ)"};
    EXPECT_EQ(portLine(plain), QStringLiteral("COM33 /dev/ttyUSB0"));
    EXPECT_EQ(portLine(described), QStringLiteral("COM33 /dev/ttyUSB0 FTDI FT232R USB UART (A10K3XYZ)"));
    EXPECT_EQ(portListEntry(plain), QStringLiteral("COM33"));
    EXPECT_EQ(portListEntry(described), QStringLiteral("COM33  /dev/ttyUSB0  FTDI FT232R USB UART (A10K3XYZ)"));
}

#if !defined(Q_OS_WIN)

// SysfsPortLister is given its sys and dev folders, so the whole tree can be built in a TempRoot.
// Only ttyS0, ttyUSB0 and ttyACM0 should come out: ttyS1's type is 0, ttyUSB1 has no device file
// and tty1 has no COM number. None of them carries a description, because no device links are made
// here.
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

// The USB descriptors are found as the kernel lays them out: ttyUSB's
// "device" is the converter's port below the interface, ttyACM's the
// interface itself; the USB device above has idVendor and the strings.
TEST(SysfsPortLister, DescribesUsbAdaptersFromTheirDescriptors)
{
    // Both adapters sit below one USB tree. 1-1 has all three strings. 1-2 has only a product, so
    // ttyACM0 is described by the product alone. ttyS0's device link points to a path that holds
    // no descriptor files, so it gets no description.
    TempRoot root;
    const QString usb = QStringLiteral("devices/pci0000:00/usb1");
    root.write(usb + "/1-1/idVendor", "0403\n");
    root.write(usb + "/1-1/manufacturer", "FTDI\n");
    root.write(usb + "/1-1/product", "FT232R USB UART\n");
    root.write(usb + "/1-1/serial", "A10K3XYZ\n");
    root.mkdir(usb + "/1-1/1-1:1.0/ttyUSB0");
    root.write(usb + "/1-2/idVendor", "2341\n");
    root.write(usb + "/1-2/product", "Arduino Uno\n");   // neither maker nor serial number
    root.mkdir(usb + "/1-2/1-2:1.0");
    for (const char* tty : {"ttyUSB0", "ttyACM0", "ttyS0"}) root.mkdir(QStringLiteral("sys/") + tty);
    root.write("sys/ttyS0/type", "4\n");
    // ASSERT ends the test if a symbolic link cannot be made, since every expected description
    // depends on these links being followed.
    ASSERT_TRUE(QFile::link(root.file(usb + "/1-1/1-1:1.0/ttyUSB0"), root.file("sys/ttyUSB0/device")));
    ASSERT_TRUE(QFile::link(root.file(usb + "/1-2/1-2:1.0"), root.file("sys/ttyACM0/device")));
    ASSERT_TRUE(QFile::link(root.file("devices/platform/serial8250"), root.file("sys/ttyS0/device")));
    for (const char* node : {"dev/ttyS0", "dev/ttyUSB0", "dev/ttyACM0"}) root.write(node, "");

    SysfsPortLister lister(root.file("sys"), root.file("dev"));
    const std::vector<ComPort> expected = {
        {1, root.file("dev/ttyS0")},
        {33, root.file("dev/ttyUSB0"), "FTDI FT232R USB UART (A10K3XYZ)"},
        {65, root.file("dev/ttyACM0"), "Arduino Uno"},
    };
    EXPECT_EQ(lister.list(), expected);
}

// Runs on this machine's real folders, so the test cannot know which ports exist. It can still
// require that each listed device file exists, that its file name maps back to the listed number,
// and that numbers strictly ascend, which rules out a port listed twice.
TEST(SysfsPortLister, ThisMachinesPortsExistAndAscend)
{
    SysfsPortLister lister;
    const std::vector<ComPort> ports = lister.list();
    for (size_t i = 0; i < ports.size(); ++i) {
        EXPECT_TRUE(QFileInfo::exists(ports[i].device)) << ports[i].device.toStdString();
        EXPECT_EQ(comNumberOf(QFileInfo(ports[i].device).fileName()), ports[i].number);
        if (i > 0) {
            EXPECT_LT(ports[i - 1].number, ports[i].number);
        }
    }
}

#endif

} // namespace
