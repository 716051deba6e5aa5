/*
 * Turns an update choice into what the update programs read: a command line for the serial updater
 * and an XML job file for the Ethernet updater. updateOptions builds the option tokens for the
 * serial line. ethernetUpdateJob writes one Operation for each part being updated, firmware before
 * configuration. saveEthernetUpdateJob refuses folders or an address that hold control characters
 * or noncharacters, and otherwise writes the file atomically. Every path is written with the
 * system's native separators.
 */
#include "core/update/UpdateJob.h"

#include <QDir>
#include <pugixml.hpp>

#include "core/util/Text.h"
#include "core/util/WindowsCommandLine.h"
#include "core/util/Files.h"
#include "core/util/Xml.h"
#include "core/util/Paths.h"
#include "core/util/FileNames.h"

namespace cs48213 {

namespace {

QString nativePath(const QString& dir, const QString& relative)
{
    return QDir::toNativeSeparators(joinPath(dir, relative));
}

QString serialFirmware(const QString& masterDir)
{
    return nativePath(masterDir, kSerialFirmwareName);
}

// The file the image builder writes as bin/bank.bin. The serial updater was
// always given "Bank.bin", which names the same file only where letter case
// does not count; the name written on disk is the one handed on.
QString serialConfiguration(const QString& projectDir)
{
    return nativePath(projectDir, kBankInFolder);
}

struct Operation {
    bool firmware;
    bool goToAppAfter;
};

// Most leaves are fixed. Only the file name, start address, bank type, read-back, CSS write and
// go-to-app flag change with the operation or the job. Each operation's address leaf stays empty,
// because the device address is written once at the top of the file.
void appendOperation(pugi::xml_node operations, const Operation& op, const EthernetJob& job)
{
    const auto text = [](const char* s) { return QString::fromLatin1(s); };
    pugi::xml_node o = operations.append_child("Operation");
    appendLeaf(o, "Ope_Protection_Enabled", QString());
    appendLeaf(o, "Ope_GoToBoot_Before", text("0"));
    appendLeaf(o, "Ope_GoToApp_Before", text("0"));
    appendLeaf(o, "Ope_IP_Address", QString());
    appendLeaf(o, "Ope_Port", text("2008"));
    appendLeaf(o, "Ope_Port_Sec", text("2007"));
    appendLeaf(o, "Ope_Erase_Memory", text("0"));
    appendLeaf(o, "Ope_FileName", op.firmware ? nativePath(job.masterDir, kEthernetFirmwareName)
                                               : nativePath(job.projectDir, kBankKInFolder));
    appendLeaf(o, "Ope_Start_Address", text(op.firmware ? "0x8000" : "0x07000"));
    appendLeaf(o, "Ope_Memory_Type", text("0"));
    appendLeaf(o, "Ope_Bank_Type", text(op.firmware ? "1" : "2"));
    appendLeaf(o, "Ope_Read_Back", text(job.readBack ? "1" : "0"));
    appendLeaf(o, "Ope_Write_CSS", text(op.firmware ? "1" : "0"));
    appendLeaf(o, "Ope_Address_CSS", text("0x07A00"));
    appendLeaf(o, "Ope_Command_CSS", text("0x02"));
    appendLeaf(o, "Ope_Write_Internal_Data", text("0"));
    appendLeaf(o, "Ope_WID_Address", text("0x07810"));
    appendLeaf(o, "Ope_WID_Command", text("0x02"));
    appendLeaf(o, "Ope_WID_Data", text("0x00, 0x00, 0x00, 0x01"));
    appendLeaf(o, "Ope_GoToApp_After", text(op.goToAppAfter ? "1" : "0"));
}

} // namespace

// Each option adds four tokens after the base, each followed by a space: the firmware write and
// its read-back, then the configuration write and its read-back, with NO for each skipped step.
// For example, FirmwareOnly without read-back gives "FW NO NO NO ".
QString updateOptions(const QString& baseOptions, UpdateOption option, bool readBack)
{
    const QString readBackToken = readBack ? QStringLiteral("FR ") : QStringLiteral("NO ");
    const QString configReadBackToken = readBack ? QStringLiteral("PR ") : QStringLiteral("NO ");
    switch (option) {
    case UpdateOption::FirmwareAndConfiguration:
        return baseOptions + QStringLiteral("FW ") + readBackToken + QStringLiteral("PW ") + configReadBackToken;
    case UpdateOption::FirmwareOnly:
        return baseOptions + QStringLiteral("FW ") + readBackToken + QStringLiteral("NO NO ");
    case UpdateOption::ConfigurationOnly:
        return baseOptions + QStringLiteral("NO NO PW ") + configReadBackToken;
    // An unknown option adds nothing, leaving only the base.
    default:
        return baseOptions;
    }
}

QString serialCommandLine(const QString& comPort, UpdateOption option, bool readBack, const QString& masterDir,
                            const QString& projectDir)
{
    // The port is written in the Windows device namespace form, so "COM3" becomes \\.\COM3.
    QString line = QStringLiteral("\\\\.\\") + comPort + u' ';
    line = updateOptions(line, option, readBack);
    // Both paths are quoted as Windows arguments so that spaces stay inside one argument; the
    // configuration path ends the line, with no trailing space.
    line += quoteWindowsArgument(serialFirmware(masterDir)) + u' ';
    line += quoteWindowsArgument(serialConfiguration(projectDir));
    return line;
}

QByteArray ethernetUpdateJob(const EthernetJob& job)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Ethernet_Update");
    appendLeaf(root, "Version", QStringLiteral("1000"));
    appendLeaf(root, "Title", QStringLiteral("Orvane - CS48213 Ethernet Update"));
    appendLeaf(root, "IP_Address_Dev", job.ipAddress);
    appendLeaf(root, "Application_Port", QStringLiteral("10000"));
    appendLeaf(root, "Boot_Port", QStringLiteral("2008"));
    appendLeaf(root, "Boot_Port_Sec", QStringLiteral("2007"));
    appendLeaf(root, "Address_Protection", QStringLiteral("0x07800"));
    appendLeaf(root.append_child("Protections"), "Protection", QStringLiteral("0x70"));
    pugi::xml_node operations = root.append_child("Operations");
    // FirmwareAndConfiguration gives two operations: firmware with goToAppAfter false, then
    // configuration with true. FirmwareOnly and ConfigurationOnly give one operation each.
    const bool firmware = job.option == UpdateOption::FirmwareAndConfiguration || job.option == UpdateOption::FirmwareOnly;
    const bool configuration = job.option == UpdateOption::FirmwareAndConfiguration || job.option == UpdateOption::ConfigurationOnly;
    // Only the last operation sends the device back to its application.
    if (firmware) appendOperation(operations, {true, job.option == UpdateOption::FirmwareOnly}, job);
    if (configuration) appendOperation(operations, {false, true}, job);
    return xmlBytes(doc);
}

QString unfitHandOffFolder(const QStringList& folders)
{
    for (const QString& folder : folders) {
        // Returns the first unfit entry in the order given, or empty when every entry passes.
        if (holdsControlOrNoncharacter(folder)) return folder;
    }
    return {};
}

Result<void> saveEthernetUpdateJob(const QString& exeDir, const EthernetJob& job)
{
    const QString unfit = unfitHandOffFolder({job.masterDir, job.projectDir, job.ipAddress});
    if (!unfit.isEmpty()) {
        return failure(QStringLiteral("Cannot write file \"%1\": \"%2\" holds a control character or a noncharacter")
                           .arg(QDir::toNativeSeparators(joinPath(exeDir, kEthernetJobName)),
                                QDir::toNativeSeparators(unfit)));
    }
    // The file is rebuilt from the job each time and replaces any earlier one whole.
    return writeFileAtomic(joinPath(exeDir, kEthernetJobName), ethernetUpdateJob(job));
}

} // namespace cs48213
