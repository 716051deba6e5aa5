#pragma once

#include <array>

// Names of the text catalogue's entries that the code reads. The value is
// the entry's index, which language files number their lines by, so a
// value never changes. The comment is the English default.

namespace cs48213 {

enum class TextId : int {
    // Main window
    BeginCaption = 0,                      // "Begin"
    Step1Caption = 1,                      // "Step 1"; Step 2 to Step 8 follow
    NoConfigurationOpen = 9,               // "None Configuration Opened "
    NoConfigurationHint = 10,              // "Use Step1 to open or create new configuration"
    OpenedConfigurationCaption = 11,       // "Opened Configuration of the Converter : "
    AboutHint = 12,                        // "Information"
    OptionsHint = 13,                      // "Options"
    CloseHint = 14,                        // "Close Configurator"
    NewButtonCaption = 15,                 // "New Configuration"
    OpenButtonCaption = 16,                // "Open Configuration"
    UpdateDeviceButtonCaption = 17,        // "Update Device UDP"
    ProjectNotValid = 18,                  // "Error! Project not Valid"
    NewVersionLink = 19,                   // "New Version Available. Click Here for more Details"
    ParametersButtonCaption = 20,          // "Set Communication"
    NewButtonHint = 22,                    // "Create a new configuration for the device"
    OpenButtonHint = 23,                   // "Open an exists configuration"
    ParametersButtonHint = 24,             // "Set the main parameters of Protocols"
    UpdateDeviceButtonHint = 26,           // "Update the actual Firmware and/or Configuration in the de..."
    // New configuration window
    NewConfigurationTitle = 100,           // "Create New Configuration"
    NewConfigurationDescription = 101,     // "Create New Configuration"
    NewNameCaption = 102,                  // "Name of the new Configuration"
    NewOkButton = 103,                     // "OK"
    NewCancelButton = 104,                 // "Cancel"
    NameNotValid = 105,                    // "Error! Name project is not valid"
    NameFolderExists = 106,                // "Error! Name project is not valid because directory alread..."
    NameEmpty = 107,                       // "Error! Name Project is not valid"
    NewNameHint = 108,                     // "Insert here the name of new configuration"
    NewOkHint = 109,                       // "Confirm the Name of new Configuration"
    NewCancelHint = 110,                   // "Cancel the New Configuration"
    // Open configuration window
    OpenConfigurationTitle = 200,          // "Open Configuration"
    OpenConfigurationDescription = 201,    // "Open an Existing Configuration"
    OpenListCaption = 202,                 // "List of Avaliable Configurations"
    OpenOkButton = 203,                    // "OK"
    OpenCancelButton = 204,                // "Cancel"
    OpenListHint = 205,                    // "Select from this list the configuration to open"
    OpenOkHint = 206,                      // "Open the Selected Configuration"
    OpenCancelHint = 207,                  // "Cancel open of Configuration"
    // Options window
    OptionsTitle = 300,                    // "Software Options"
    OptionsDescription = 301,              // "Software Options"
    LanguageTab = 302,                     // "Language"
    ConnectionTab = 303,                   // "Connection Options"
    SelectedLanguageCaption = 304,         // "Selected Language : "
    PageCaption = 305,                     // "Page "
    PageSeparator = 306,                   // " / "
    PreviousButton = 307,                  // "Previous"
    NextButton = 308,                      // "Next"
    EnableInternetBox = 309,               // "Enable Internet Connection"
    CheckUpdateAtStartBox = 310,           // "Check Software Update at Start of Program"
    CheckUpdateNowButton = 311,            // "Check Available Update"
    OptionsOkButton = 312,                 // "OK"
    OptionsCancelButton = 313,             // "Cancel"
    OptionsNewVersionLink = 314,           // "New Version Available. Click Here for more Details"
    NoUpdateAvailable = 315,               // "No Update Available"
    ChangeLanguageQuestion = 316,          // "Do you want to change the Language from "
    ChangeLanguageTo = 317,                // " to "
    ChangeLanguageEnd = 318,               // "?"
    TablesTab = 319,                       // "Software Settings"
    JumpFieldBox = 320,                    // "Jump into next field in the tables by pressing the Enter Key"
    DoubleClickAutoSizeBox = 321,          // "Enable Auto Size of Table Columns by Double Click"
    // Parameter window: title, panel headings and the rules' messages (the
    // rows' captions and hints stay numbers in the window's own table)
    ParametersTitle = 400,                 // "Set Communication"
    Port0Heading = 406,                    // "Port 0 (RS485)"
    Port1Heading = 415,                    // "Port 1 (RS232 / RS485)"
    OptionsHeading = 426,                  // "Options"
    EthernetHeading = 431,                 // "Ethernet"
    DeviceTypeHeading = 454,               // "Device Type"
    Port0DeviceIdOutOfRange = 476,         // "Port 0 (RS485)!! Device ID must be between 1 and 250"
    Port1DeviceIdOutOfRange = 477,         // "Port 1 (RS232 / RS485)!! Device ID must be between 1 and 250"
    OffsetRegistersOutOfRange = 478,       // "Error Options!! Offset Registers must be between 0 and 61535"
    OffsetStatusOutOfRange = 479,          // "Error Options!! Offset Status must be between 0 and 61535"
    IpAddress1OutOfRange = 480,            // "Error Ethernet!! IP Address 1 must be between 0 and 255"
    IpAddress2OutOfRange = 481,            // "Error Ethernet!! IP Address 2 must be between 0 and 255"
    IpAddress3OutOfRange = 482,            // "Error Ethernet!! IP Address 3 must be between 0 and 255"
    IpAddress4OutOfRange = 483,            // "Error Ethernet!! IP Address 4 must be between 0 and 255"
    SubnetMask1OutOfRange = 484,           // "Error Ethernet!! SubNet Mask 1 must be between 0 and 255"
    SubnetMask2OutOfRange = 485,           // "Error Ethernet!! SubNet Mask 2 must be between 0 and 255"
    SubnetMask3OutOfRange = 486,           // "Error Ethernet!! SubNet Mask 3 must be between 0 and 255"
    SubnetMask4OutOfRange = 487,           // "Error Ethernet!! SubNet Mask 4 must be between 0 and 255"
    Gateway1OutOfRange = 488,              // "Error Ethernet!! GATEWAY IP 1 must be between 0 and 255"
    Gateway2OutOfRange = 489,              // "Error Ethernet!! GATEWAY IP 2 must be between 0 and 255"
    Gateway3OutOfRange = 490,              // "Error Ethernet!! GATEWAY IP 3 must be between 0 and 255"
    Gateway4OutOfRange = 491,              // "Error Ethernet!! GATEWAY IP 4 must be between 0 and 255"
    // Update window
    SerialUpdateTitle = 1000,              // "Update Device by Serial"
    SerialUpdateDescription = 1001,        // "Update Device Using the Serial Port"
    EthernetUpdateTitle = 1002,            // "Update Device by Ethernet (UDP)"
    EthernetUpdateDescription = 1003,      // "Update Device Using the Ethernet Port"
    DeviceAddressCaption = 1006,           // "Insert the IP Address of Device"
    DeviceListCaption = 1009,              // "List of Devices Find in Network"
    SearchButton = 1010,                   // "Search"
    IpAddressColumn = 1011,                // "IP Address"
    MacAddressColumn = 1012,               // "MAC Address"
    FindAllBox = 1013,                     // "Find all Orvane Devices"
    UpdateOptionCaption = 1014,            // "Select Update Options"
    FirmwareAndConfigurationOption = 1015, // "Firmware + Configuration"; the options in UpdateOption order
    FirmwareOption = 1016,                 // "Firmware"
    ConfigurationOption = 1017,            // "Configuration"
    ReadBackBox = 1018,                    // "Read Back"
    UpdateCancelButton = 1019,             // "Cancel"
    UpdateButton = 1020,                   // "Execute Update Firmware"
    AddressByte1Hint = 1021,               // "Insert first byte of IP Address"; bytes 2 to 4 follow
    SearchHint = 1029,                     // "Serch ORV Device in Network"
    DeviceListHint = 1030,                 // "Select a device in the list"
    FindAllHint = 1031,                    // "Enable or disable the option to find all Orvane Devices"
    UpdateOptionHint = 1032,               // "Select the operation to do in update"
    ReadBackHint = 1033,                   // "Enable or disable the possibility to read back the Firmwa..."
    UpdateCancelHint = 1034,               // "Exit without to do the Update"
    UpdateButtonHint = 1035,               // "Start the update of Device"
    DeviceNotFound = 1036,                 // "Device Not Found!"
    CheckIpAddress = 1037,                 // "Error!!! Check the Ip Address"
    // Files
    FileInUse = 1106,                      // "\"%1\" is in use by process %2 (%3 on %4). Try again when..."
    UpdateInProgress = 1107,               // "Another update is running: process %2 (%3 on %4) holds \"%1..."
    LockClearHint = 1108,                  // "A lock whose process has ended is taken over by itself. T..."
    HandOffTextRefused = 1109,             // "\"%1\" holds a control character or a noncharacter: it can..."
    FirmwareTooLarge = 1110,               // "The firmware file %1 is larger than %2 MiB: it is not a f..."
    // Language files
    TextCutOnLine = 1111,                  // "Language file \"%1\", line %2: a text longer than %3 charac..."
    TextsCutOnLines = 1112,                // "Language file \"%1\", %4 lines (%2): texts longer than %3 c..."
    // Hand-off to the update programs
    UpdateSucceeded = 1120,                // "Update finished successfully."
    UpdateFailedWithCode = 1121,           // "Update failed: the update program ended with exit code %1."
    UpdateEndedAbnormally = 1122,          // "Update failed: the update program ended abnormally."
    UpdateStillRunning = 1123,             // "The update program is still running after %1 s. The tool..."
    UpdateNotStarted = 1124,               // "The update program could not be started: %1"
    DetailsButton = 1125,                  // "Show details"
    HistoryButton = 1126,                  // "History"
    LastOutputLines = 1127,                // "Last lines of the output:"
    WaitProgress = 1128,                   // "%1 s of at most %2 s"
    WaitingFor = 1129,                     // "Waiting for %1 to finish..."
    OutputTitle = 1130,                    // "Output of the update program"
    NoOutput = 1131,                       // "The update program printed nothing."
    HistoryTitle = 1132,                   // "Update history"
    HistoryTimeColumn = 1133,              // "Time"
    HistoryConnectionColumn = 1134,        // "Connection"
    HistoryOptionColumn = 1135,            // "Option"
    HistoryResultColumn = 1136,            // "Result"
    HistoryDurationColumn = 1137,          // "Duration (s)"
    HistoryEmpty = 1138,                   // "No update of this configuration has been logged yet."
    ProblemsBeforeUpdate = 1139,           // "These problems were found before the update:"
    StartUpdateAnyway = 1140,              // "Start the update anyway?"
    FirmwareFileMissing = 1141,            // "The firmware file %1 is missing."
    FirmwareFileEmpty = 1142,              // "The firmware file %1 is empty."
    NoComPortSelected = 1143,              // "No COM port is selected."
    ComPortMissing = 1144,                 // "The COM port %1 is not present."
    NoParGenFile = 1145,                   // "This configuration has no ParGen.xml: its communication p..."
    UpdateLogNotWritten = 1146,            // "The update log could not be written: %1"
    UpdateLogNotRead = 1147,               // "The update log cannot be read: %1"
    ResultSucceeded = 1148,                // "Succeeded"
    ResultFailedWithCode = 1149,           // "Failed (exit code %1)"
    ResultEndedAbnormally = 1150,          // "Failed (ended abnormally)"
    ResultStillRunning = 1151,             // "Still running after the wait"
    ResultNotStarted = 1152,               // "Not started"
    CloseButton = 1153,                    // "Close"
    DetailsHint = 1154,                    // "Show what the update program printed"
    HistoryHint = 1155,                    // "Show the updates logged for this configuration"
    // The buttons of the message boxes
    MessageOkButton = 1156,                // "OK"
    MessageYesButton = 1157,               // "Yes"
    MessageNoButton = 1158,                // "No"
    // Why an update program cannot be started
    ProgramCannotStart = 1159,             // "The program \"%1\" cannot be started: %2"
    ProgramFileMissing = 1160,             // "the file does not exist."
    ProgramNeedsWine = 1161,               // "it is a Windows program and needs wine, which is not on the PATH."
    ProgramNotExecutable = 1162,           // "the file is not executable."
    // The echo check that this system does not allow
    EchoNotPermitted = 1163,               // "The device cannot be checked: this system allows this user ne..."
    EchoHowToAllow = 1164,                 // "Allow ping sockets for the user's group with the setting net...."
    // The commissioning report and the update window's button that saves it
    ReportButton = 1173,                   // "Save report"
    ReportHint = 1174,                     // "Save a report of this configuration and its updates as a P..."
    ReportSaveTitle = 1175,                // "Save the commissioning report"
    ReportFileFilter = 1176,               // "PDF files (*.pdf)"
    ReportNotSaved = 1177,                 // "The report could not be saved: %1"
    ReportTitle = 1178,                    // "Commissioning report"
    ReportConfiguration = 1179,            // "Configuration"
    // Parameter values in the user's language
    FlagYes = 1180,                        // "yes"
    FlagNo = 1181,                         // "no"
    // The commissioning report, continued
    ReportDate = 1182,                     // "Date"
    ReportParameters = 1183,               // "Communication parameters"
    ReportImages = 1184,                   // "Device images"
    ReportFileColumn = 1185,               // "File"
    ReportSizeColumn = 1186,               // "Size (bytes)"
    ReportChecksum = 1187,                 // "Checksum of bankK.bin"
    ReportUpdates = 1188,                  // "Last updates"
    ReportImageMissing = 1189,             // "missing"
    // What the busy box says while the tool waits
    EchoCheckWait = 1190,                  // "Checking that the device at %1 answers..."
    VersionQueryWait = 1191,               // "Asking the maker's server for the latest version of %1"
};

// Every name above, in order of index.
inline constexpr std::array<TextId, 179> kAllTextIds = {
    TextId::BeginCaption, TextId::Step1Caption, TextId::NoConfigurationOpen, TextId::NoConfigurationHint,
    TextId::OpenedConfigurationCaption, TextId::AboutHint, TextId::OptionsHint, TextId::CloseHint,
    TextId::NewButtonCaption, TextId::OpenButtonCaption, TextId::UpdateDeviceButtonCaption,
    TextId::ProjectNotValid, TextId::NewVersionLink, TextId::ParametersButtonCaption, TextId::NewButtonHint,
    TextId::OpenButtonHint, TextId::ParametersButtonHint, TextId::UpdateDeviceButtonHint,
    TextId::NewConfigurationTitle, TextId::NewConfigurationDescription, TextId::NewNameCaption,
    TextId::NewOkButton, TextId::NewCancelButton, TextId::NameNotValid, TextId::NameFolderExists,
    TextId::NameEmpty, TextId::NewNameHint, TextId::NewOkHint, TextId::NewCancelHint,
    TextId::OpenConfigurationTitle, TextId::OpenConfigurationDescription, TextId::OpenListCaption,
    TextId::OpenOkButton, TextId::OpenCancelButton, TextId::OpenListHint, TextId::OpenOkHint,
    TextId::OpenCancelHint, TextId::OptionsTitle, TextId::OptionsDescription, TextId::LanguageTab,
    TextId::ConnectionTab, TextId::SelectedLanguageCaption, TextId::PageCaption, TextId::PageSeparator,
    TextId::PreviousButton, TextId::NextButton, TextId::EnableInternetBox, TextId::CheckUpdateAtStartBox,
    TextId::CheckUpdateNowButton, TextId::OptionsOkButton, TextId::OptionsCancelButton,
    TextId::OptionsNewVersionLink, TextId::NoUpdateAvailable, TextId::ChangeLanguageQuestion,
    TextId::ChangeLanguageTo, TextId::ChangeLanguageEnd, TextId::TablesTab, TextId::JumpFieldBox,
    TextId::DoubleClickAutoSizeBox, TextId::ParametersTitle, TextId::Port0Heading, TextId::Port1Heading,
    TextId::OptionsHeading, TextId::EthernetHeading, TextId::DeviceTypeHeading, TextId::Port0DeviceIdOutOfRange,
    TextId::Port1DeviceIdOutOfRange, TextId::OffsetRegistersOutOfRange, TextId::OffsetStatusOutOfRange,
    TextId::IpAddress1OutOfRange, TextId::IpAddress2OutOfRange, TextId::IpAddress3OutOfRange,
    TextId::IpAddress4OutOfRange, TextId::SubnetMask1OutOfRange, TextId::SubnetMask2OutOfRange,
    TextId::SubnetMask3OutOfRange, TextId::SubnetMask4OutOfRange, TextId::Gateway1OutOfRange,
    TextId::Gateway2OutOfRange, TextId::Gateway3OutOfRange, TextId::Gateway4OutOfRange,
    TextId::SerialUpdateTitle, TextId::SerialUpdateDescription, TextId::EthernetUpdateTitle,
    TextId::EthernetUpdateDescription, TextId::DeviceAddressCaption, TextId::DeviceListCaption,
    TextId::SearchButton, TextId::IpAddressColumn, TextId::MacAddressColumn, TextId::FindAllBox,
    TextId::UpdateOptionCaption, TextId::FirmwareAndConfigurationOption, TextId::FirmwareOption,
    TextId::ConfigurationOption, TextId::ReadBackBox, TextId::UpdateCancelButton, TextId::UpdateButton,
    TextId::AddressByte1Hint, TextId::SearchHint, TextId::DeviceListHint, TextId::FindAllHint,
    TextId::UpdateOptionHint, TextId::ReadBackHint, TextId::UpdateCancelHint, TextId::UpdateButtonHint,
    TextId::DeviceNotFound, TextId::CheckIpAddress, TextId::FileInUse, TextId::UpdateInProgress,
    TextId::LockClearHint, TextId::HandOffTextRefused, TextId::FirmwareTooLarge, TextId::TextCutOnLine,
    TextId::TextsCutOnLines, TextId::UpdateSucceeded,
    TextId::UpdateFailedWithCode, TextId::UpdateEndedAbnormally, TextId::UpdateStillRunning,
    TextId::UpdateNotStarted, TextId::DetailsButton, TextId::HistoryButton, TextId::LastOutputLines,
    TextId::WaitProgress, TextId::WaitingFor, TextId::OutputTitle, TextId::NoOutput, TextId::HistoryTitle,
    TextId::HistoryTimeColumn, TextId::HistoryConnectionColumn, TextId::HistoryOptionColumn,
    TextId::HistoryResultColumn, TextId::HistoryDurationColumn, TextId::HistoryEmpty,
    TextId::ProblemsBeforeUpdate, TextId::StartUpdateAnyway, TextId::FirmwareFileMissing,
    TextId::FirmwareFileEmpty, TextId::NoComPortSelected, TextId::ComPortMissing, TextId::NoParGenFile,
    TextId::UpdateLogNotWritten, TextId::UpdateLogNotRead, TextId::ResultSucceeded,
    TextId::ResultFailedWithCode, TextId::ResultEndedAbnormally, TextId::ResultStillRunning,
    TextId::ResultNotStarted, TextId::CloseButton, TextId::DetailsHint, TextId::HistoryHint,
    TextId::MessageOkButton, TextId::MessageYesButton, TextId::MessageNoButton, TextId::ProgramCannotStart,
    TextId::ProgramFileMissing, TextId::ProgramNeedsWine, TextId::ProgramNotExecutable,
    TextId::EchoNotPermitted, TextId::EchoHowToAllow, TextId::ReportButton, TextId::ReportHint,
    TextId::ReportSaveTitle, TextId::ReportFileFilter, TextId::ReportNotSaved, TextId::ReportTitle,
    TextId::ReportConfiguration, TextId::FlagYes, TextId::FlagNo, TextId::ReportDate, TextId::ReportParameters,
    TextId::ReportImages, TextId::ReportFileColumn, TextId::ReportSizeColumn, TextId::ReportChecksum,
    TextId::ReportUpdates, TextId::ReportImageMissing, TextId::EchoCheckWait, TextId::VersionQueryWait,
};

// The entry `offset` places after `first`, for runs of entries read in a
// loop: the steps of the main window, the bytes of an address, the update
// options.
constexpr TextId textIdAt(TextId first, int offset)
{
    return TextId(int(first) + offset);
}

} // namespace cs48213
