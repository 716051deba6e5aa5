#pragma once

#include <array>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

// The communication parameter set of one configuration and its file
// ParGen.xml. The parameter window, the command line and the image builder
// all work on these types.

enum class ParKind {
    List,     // a fixed drop-down list; stored as the selected index, -1 for none
    Number,   // an edit field; stored verbatim
    Flag,     // a check box; stored as "1" or "0"
};

// The 25 elements, in file order.
enum ParId : int {
    Device_Type_Type,
    Port_0_Baud,
    Port_0_Par,
    Port_0_DevID,
    Port_0_BroadCast,
    Port_1_Port,
    Port_1_Baud,
    Port_1_Par,
    Port_1_DevID,
    Port_1_BroadCast,
    Opt_Off_Reg,
    Opt_Off_Status,
    Ethernet_IP1,
    Ethernet_IP2,
    Ethernet_IP3,
    Ethernet_IP4,
    Ethernet_SM1,
    Ethernet_SM2,
    Ethernet_SM3,
    Ethernet_SM4,
    Ethernet_GAT1,
    Ethernet_GAT2,
    Ethernet_GAT3,
    Ethernet_GAT4,
    Ethernet_EN_GAT,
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
extern const std::array<ParElementInfo, kParCount> kParElements;

// The fixed list entries; never translated.
extern const QStringList kDeviceTypeEntries;   // "Without Ethernet Port", "With Ethernet Port"
extern const QStringList kBaudEntries;         // "1200" .. "115200"
extern const QStringList kParityEntries;       // "NONE", "EVEN", "ODD"
extern const QStringList kSerialEntries;       // "RS232", "RS485"

// Finds an element by its exact name.
std::optional<ParId> par_id_of(const QString& elementName);

// The 25 values as the parameter window holds them. Each value is kept as the
// text the file stores: a list as its decimal index ("-1" for no selection),
// a flag as "1" or "0", a number text verbatim.
class ParGenSet {
public:
    // The values of a configuration without ParGen.xml.
    static ParGenSet no_file();

    const QString& text(ParId id) const { return texts_[size_t(id)]; }
    qint32 index(ParId id) const;   // list: the selected index, -1 for none
    bool flag(ParId id) const;

    void set_text(ParId id, const QString& text);   // number text
    void set_index(ParId id, qint32 index);         // list; outside the list means none
    void set_flag(ParId id, bool on);

    // Sets a value from a text as the reader takes it from the file: a list
    // converts it (with `listDefault` for a text that is no integer) and
    // selects nothing when it is outside the list; a flag is set for "1" only.
    void set_from_file_text(ParId id, const QString& text, qint32 listDefault);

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
// name). Returns nothing and sets `error` when the document is not well-formed.
// `fileName` names the file in the error text.
std::optional<ParGenDocument> parse_par_gen(const QByteArray& bytes, QString* error = nullptr,
                                            const QString& fileName = QStringLiteral("ParGen.xml"));

// The values the parameter window shows for a parsed file: each element on
// its own, its fallback when missing or unreadable.
ParGenSet par_gen_set_of(const ParGenDocument& document);

// The whole file: root Par_Gen with the 25 elements in order, then the
// comment "SW_VERSION = 2.001"; no declaration, no indentation.
QByteArray write_par_gen(const ParGenSet& set);

struct ParGenLoad {
    bool exists = false;          // false: no file, `values` are the no-file values
    ParGenSet values;             // valid when exists and error is empty, or when !exists
    ParGenDocument document;      // the raw element texts (all empty when !exists)
    QString error;                // the file exists but cannot be read or parsed
};
ParGenLoad load_par_gen(const QString& path);

// Writes the file atomically. Returns an error text, or an empty text.
QString save_par_gen(const QString& path, const ParGenSet& set);
