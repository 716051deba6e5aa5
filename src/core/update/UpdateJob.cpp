#include "core/update/UpdateJob.h"

#include <QDir>
#include <pugixml.hpp>

#include "core/util/WindowsCommandLine.h"
#include "core/util/Files.h"
#include "core/config/ToolState.h"
#include "core/util/Xml.h"

namespace {

QString native_path(const QString& dir, const QString& relative)
{
    return QDir::toNativeSeparators(join_path(dir, relative));
}

QString serial_firmware(const QString& masterDir)
{
    return native_path(masterDir, kSerialFirmwareName);
}

// The file the image builder writes as bin/bank.bin. The serial updater was
// always given "Bank.bin", which names the same file only where letter case
// does not count; the name written on disk is the one handed on.
QString serial_configuration(const QString& projectDir)
{
    return native_path(projectDir, QStringLiteral("bin/bank.bin"));
}

struct Operation {
    bool firmware;
    bool goToAppAfter;
};

void append_operation(pugi::xml_node operations, const Operation& op, const EthernetJob& job)
{
    const auto text = [](const char* s) { return QString::fromLatin1(s); };
    pugi::xml_node o = operations.append_child("Operation");
    append_leaf(o, "Ope_Protection_Enabled", QString());
    append_leaf(o, "Ope_GoToBoot_Before", text("0"));
    append_leaf(o, "Ope_GoToApp_Before", text("0"));
    append_leaf(o, "Ope_IP_Address", QString());
    append_leaf(o, "Ope_Port", text("2008"));
    append_leaf(o, "Ope_Port_Sec", text("2007"));
    append_leaf(o, "Ope_Erase_Memory", text("0"));
    append_leaf(o, "Ope_FileName", op.firmware ? native_path(job.masterDir, kEthernetFirmwareName)
                                               : native_path(job.projectDir, QStringLiteral("bin/bankK.bin")));
    append_leaf(o, "Ope_Start_Address", text(op.firmware ? "0x8000" : "0x07000"));
    append_leaf(o, "Ope_Memory_Type", text("0"));
    append_leaf(o, "Ope_Bank_Type", text(op.firmware ? "1" : "2"));
    append_leaf(o, "Ope_Read_Back", text(job.readBack ? "1" : "0"));
    append_leaf(o, "Ope_Write_CSS", text(op.firmware ? "1" : "0"));
    append_leaf(o, "Ope_Address_CSS", text("0x07A00"));
    append_leaf(o, "Ope_Command_CSS", text("0x02"));
    append_leaf(o, "Ope_Write_Internal_Data", text("0"));
    append_leaf(o, "Ope_WID_Address", text("0x07810"));
    append_leaf(o, "Ope_WID_Command", text("0x02"));
    append_leaf(o, "Ope_WID_Data", text("0x00, 0x00, 0x00, 0x01"));
    append_leaf(o, "Ope_GoToApp_After", text(op.goToAppAfter ? "1" : "0"));
}

} // namespace

QString Update_Options(const QString& s_opt, int option, bool readBack)
{
    const QString readBackToken = readBack ? QStringLiteral("FR ") : QStringLiteral("NO ");
    const QString configReadBackToken = readBack ? QStringLiteral("PR ") : QStringLiteral("NO ");
    switch (option) {
    case kFirmwareAndConfiguration:
        return s_opt + QStringLiteral("FW ") + readBackToken + QStringLiteral("PW ") + configReadBackToken;
    case kFirmwareOnly:
        return s_opt + QStringLiteral("FW ") + readBackToken + QStringLiteral("NO NO ");
    case kConfigurationOnly:
        return s_opt + QStringLiteral("NO NO PW ") + configReadBackToken;
    default:
        return s_opt;
    }
}

QString serial_command_line(const QString& comPort, int option, bool readBack, const QString& masterDir,
                            const QString& projectDir)
{
    QString line = QStringLiteral("\\\\.\\") + comPort + u' ';
    line = Update_Options(line, option, readBack);
    line += quote_windows_argument(serial_firmware(masterDir)) + u' ';
    line += quote_windows_argument(serial_configuration(projectDir));
    return line;
}

QByteArray ethernet_update_job(const EthernetJob& job)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Ethernet_Update");
    append_leaf(root, "Version", QStringLiteral("1000"));
    append_leaf(root, "Title", QStringLiteral("Orvane - CS48213 Ethernet Update"));
    append_leaf(root, "IP_Address_Dev", job.ipAddress);
    append_leaf(root, "Application_Port", QStringLiteral("10000"));
    append_leaf(root, "Boot_Port", QStringLiteral("2008"));
    append_leaf(root, "Boot_Port_Sec", QStringLiteral("2007"));
    append_leaf(root, "Address_Protection", QStringLiteral("0x07800"));
    append_leaf(root.append_child("Protections"), "Protection", QStringLiteral("0x70"));
    pugi::xml_node operations = root.append_child("Operations");
    const bool firmware = job.option == kFirmwareAndConfiguration || job.option == kFirmwareOnly;
    const bool configuration = job.option == kFirmwareAndConfiguration || job.option == kConfigurationOnly;
    // Only the last operation sends the device back to its application.
    if (firmware) append_operation(operations, {true, job.option == kFirmwareOnly}, job);
    if (configuration) append_operation(operations, {false, true}, job);
    return xml_bytes(doc);
}

QString save_ethernet_update_job(const QString& exeDir, const EthernetJob& job)
{
    return write_file_atomic(join_path(exeDir, kEthernetJobName), ethernet_update_job(job));
}
