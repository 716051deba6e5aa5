#pragma once

#include <array>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/util/Result.h"
#include "core/util/FileNames.h"

namespace cs48213 {

// The communication parameter set of one configuration and its file
// ParGen.xml. The parameter window, the command line and the image builder
// all work on these types.

enum class ParKind {
    List,     // a fixed drop-down list; stored as the selected index, -1 for none
    Number,   // an edit field; stored verbatim
    Flag,     // a check box; stored as "1" or "0"
};

// The 25 elements, in file order.
enum class ParId : int {
    DeviceType,
    Port0Baud,
    Port0Parity,
    Port0DevId,
    Port0Broadcast,
    Port1Interface,
    Port1Baud,
    Port1Parity,
    Port1DevId,
    Port1Broadcast,
    OffsetRegisters,
    OffsetStatus,
    Ip1,
    Ip2,
    Ip3,
    Ip4,
    Mask1,
    Mask2,
    Mask3,
    Mask4,
    Gateway1,
    Gateway2,
    Gateway3,
    Gateway4,
    GatewayEnabled,
};
inline constexpr int kParCount = 25;

struct ParElementInfo {
    const char* name;      // element name in ParGen.xml
    const char* control;   // the control of the parameter window that holds it
    ParKind kind;
    const QStringList* entries;   // the fixed list of a List element, else null
    const char* noFile;    // value when ParGen.xml does not exist
    const char* fallback;  // value when the element is missing or unreadable
};

// The fixed list entries; never translated.
extern const QStringList kDeviceTypeEntries;   // "Without Ethernet Port", "With Ethernet Port"
extern const QStringList kBaudEntries;         // "1200" .. "115200"
extern const QStringList kParityEntries;       // "NONE", "EVEN", "ODD"
extern const QStringList kSerialEntries;       // "RS232", "RS485"

// The elements in file order, one row per ParId. A row more or less than
// ParId has fails to compile.
inline constexpr std::array<ParElementInfo, kParCount> kParElements = std::to_array<ParElementInfo>({
    {"Device_Type_Type", "CB_Device_Type_Type", ParKind::List, &kDeviceTypeEntries, "1", "0"},
    {"Port_0_Baud", "CB_Port0_Baudrate", ParKind::List, &kBaudEntries, "7", "7"},
    {"Port_0_Par", "CB_Port0_Parity", ParKind::List, &kParityEntries, "0", "0"},
    {"Port_0_DevID", "E_Port0_Device_ID", ParKind::Number, nullptr, "1", "1"},
    {"Port_0_BroadCast", "CB_Port0_Enable_Broadcast", ParKind::Flag, nullptr, "0", "0"},
    {"Port_1_Port", "CB_Port1_Serial", ParKind::List, &kSerialEntries, "1", "1"},
    {"Port_1_Baud", "CB_Port1_Baudrate", ParKind::List, &kBaudEntries, "7", "7"},
    {"Port_1_Par", "CB_Port1_Parity", ParKind::List, &kParityEntries, "0", "0"},
    {"Port_1_DevID", "E_Port1_Device_ID", ParKind::Number, nullptr, "1", "1"},
    {"Port_1_BroadCast", "CB_Port1_Enable_Broadcast", ParKind::Flag, nullptr, "0", "0"},
    {"Opt_Off_Reg", "E_Options_Offset_Registers", ParKind::Number, nullptr, "0", "0"},
    {"Opt_Off_Status", "E_Options_Offset_Status", ParKind::Number, nullptr, "0", "0"},
    {"Ethernet_IP1", "E_Ethernet_IP1", ParKind::Number, nullptr, "192", "192"},
    {"Ethernet_IP2", "E_Ethernet_IP2", ParKind::Number, nullptr, "168", "168"},
    {"Ethernet_IP3", "E_Ethernet_IP3", ParKind::Number, nullptr, "0", "0"},
    {"Ethernet_IP4", "E_Ethernet_IP4", ParKind::Number, nullptr, "10", "10"},
    {"Ethernet_SM1", "E_Ethernet_SM1", ParKind::Number, nullptr, "255", "255"},
    {"Ethernet_SM2", "E_Ethernet_SM2", ParKind::Number, nullptr, "255", "255"},
    {"Ethernet_SM3", "E_Ethernet_SM3", ParKind::Number, nullptr, "255", "255"},
    {"Ethernet_SM4", "E_Ethernet_SM4", ParKind::Number, nullptr, "0", "0"},
    {"Ethernet_GAT1", "E_Ethernet_GAT1", ParKind::Number, nullptr, "192", "192"},
    {"Ethernet_GAT2", "E_Ethernet_GAT2", ParKind::Number, nullptr, "168", "168"},
    {"Ethernet_GAT3", "E_Ethernet_GAT3", ParKind::Number, nullptr, "0", "0"},
    {"Ethernet_GAT4", "E_Ethernet_GAT4", ParKind::Number, nullptr, "1", "1"},
    {"Ethernet_EN_GAT", "CB_Ethernet_En_GAT", ParKind::Flag, nullptr, "0", "0"},
});

// Finds an element by its exact name.
std::optional<ParId> parIdOf(const QString& elementName);

// The 25 values as the parameter window holds them. Each value is kept as the
// text the file stores: a list as its decimal index ("-1" for no selection),
// a flag as "1" or "0", a number text verbatim.
class ParGenSet {
public:
    // The values of a configuration without ParGen.xml.
    static ParGenSet noFile();

    const QString& text(ParId id) const { return texts_[size_t(id)]; }
    qint32 index(ParId id) const;   // list: the selected index, -1 for none
    bool flag(ParId id) const;

    void setText(ParId id, const QString& text);   // number text
    void setIndex(ParId id, qint32 index);         // list; outside the list means none
    void setFlag(ParId id, bool on);

    // Sets a value from a text as the reader takes it from the file: a list
    // converts it (with `listDefault` for a text that is no integer) and
    // selects nothing when it is outside the list; a flag is set for "1" only.
    void setFromFileText(ParId id, const QString& text, qint32 listDefault);

    bool operator==(const ParGenSet&) const = default;

private:
    std::array<QString, kParCount> texts_;
};

// What ParGen.xml holds: the text of each element, or nothing when the
// element is missing or holds anything but text.
struct ParGenDocument {
    std::array<std::optional<QString>, kParCount> element;
};

// Parses the content of ParGen.xml (root: the document element, whatever its
// name). A document that is not well-formed is an error naming `fileName`.
Result<ParGenDocument> parseParGen(const QByteArray& bytes, const QString& fileName = kParGenFileName);

// The values the parameter window shows for a parsed file: each element on
// its own, its fallback when missing or unreadable.
ParGenSet parGenSetOf(const ParGenDocument& document);

// The whole file: root Par_Gen with the 25 elements in order, then the
// comment "SW_VERSION = <kSoftwareVersion>"; no declaration, no indentation.
QByteArray writeParGen(const ParGenSet& set);

struct ParGenLoad {
    bool exists = false;          // false: no file, `values` are the no-file values
    ParGenSet values;
    ParGenDocument document;      // the raw element texts (all empty when !exists)
    QByteArray bytes;             // the file as read (empty when !exists)
};
// An error when the file exists but cannot be read or parsed.
Result<ParGenLoad> loadParGen(const QString& path);

// Writes the file atomically; the folder holding it (the configuration's)
// is not followed if it is a symbolic link.
Result<void> saveParGen(const QString& path, const ParGenSet& set);
// Writes as saveParGen does unless `current` (the file as last read, under
// the configuration's lock) already holds exactly this: that file is left
// alone, its time kept, so the images built from it are not taken for older
// than it. True when written.
Result<bool> saveParGenIfChanged(const QString& path, const ParGenSet& set, const QByteArray& current);

} // namespace cs48213
