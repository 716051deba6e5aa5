#pragma once

#include <QByteArray>
#include <QString>

#include "core/util/Result.h"

namespace cs48213 {

// What the update window hands to the two update programs: the option tokens
// and the command line of the serial updater, and the job file of the UDP
// updater. Both programs read these texts as they are.

inline const QString kSerialUpdaterName = QStringLiteral("Ser_48213_Update.exe");
inline const QString kEthernetUpdaterName = QStringLiteral("Ethernet_Update.exe");
inline const QString kEthernetJobName = QStringLiteral("Ethernet_Update.xml");
inline const QString kSerialFirmwareName = QStringLiteral("sim48213.sim");
inline const QString kEthernetFirmwareName = QStringLiteral("Sim48213K.sim");

// The update options, numbered as the entries of the window's option list,
// the --option of the command line and the update log. A number outside
// them (no entry selected) is carried through as it is and selects nothing.
enum class UpdateOption : int { FirmwareAndConfiguration = 0, FirmwareOnly = 1, ConfigurationOnly = 2 };

// `baseOptions` with the four tokens appended (firmware write, firmware read-back,
// configuration write, configuration read-back), each two capitals and a
// blank. Any other option appends nothing.
QString updateOptions(const QString& baseOptions, UpdateOption option, bool readBack);

// The command line of the serial updater:
//   \\.\COM3 FW FR PW PR "<MasterDir>/sim48213.sim" "<ProjectDir>/bin/bank.bin"
// The paths are quoted so that the updater's own splitting gives them back
// exactly, whatever characters the folder names hold.
QString serialCommandLine(const QString& comPort, UpdateOption option, bool readBack, const QString& masterDir,
                            const QString& projectDir);

struct EthernetJob {
    QString ipAddress;   // the four address texts joined with ".", as typed
    UpdateOption option = UpdateOption::FirmwareAndConfiguration;
    bool readBack = true;
    QString masterDir;
    QString projectDir;
};

// The job file Ethernet_Update.xml: elements only, no declaration.
QByteArray ethernetUpdateJob(const EthernetJob& job);

// The first of `folders` whose path cannot be handed to an update program
// as it is, or empty: a control character (a line feed, a tab) or a
// noncharacter (U+FFFE) would break the job file's XML or the command line,
// or reach the program as another path.
QString unfitHandOffFolder(const QStringList& folders);

// Writes the job file into the tool's folder, atomically. A job whose
// folders or address hold what unfitHandOffFolder refuses is not written:
// the XML would not be well-formed, or name another folder.
Result<void> saveEthernetUpdateJob(const QString& exeDir, const EthernetJob& job);

} // namespace cs48213
