#pragma once

#include <array>
#include <optional>
#include <span>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/params/ParameterSet.h"
#include "core/params/DeviceType.h"
#include "core/util/Result.h"

namespace cs48213 {

// The two device images of a configuration, compiled from ParGen.xml:
// bin/bank.bin (17 bytes, or the 4-byte header alone without ParGen.xml) for
// the serial updater, and bin/bankK.bin (one 2048-byte BankKRecord) for the
// UDP updater. Both are little-endian; a value wider than its field keeps its
// low-order bits, because the updaters read the fields as written.

inline constexpr int kBankSize = 17;
inline constexpr int kBankHeaderSize = 4;
inline constexpr int kBankKSize = 2048;

// Offsets of the BankKRecord fields this tool writes with something other
// than zero. Every byte not named here is 0. kBankKFields below says how wide
// each is, how inspect names it and what it holds before ParGen.xml is read.
namespace bankk {
inline constexpr int kFixed250000A = 0x000;   // 32-bit 250000
inline constexpr int kFixed250000B = 0x004;   // 32-bit 250000
inline constexpr int kFixed9600 = 0x00C;       // 32-bit 9600
inline constexpr int kEthIp = 0x028;           // 4 octets, first octet first
inline constexpr int kEthMask = 0x02C;
inline constexpr int kEthGateway = 0x030;
inline constexpr int kFixed10000 = 0x034;      // 16-bit, the updater's application port
inline constexpr int kFixed10001A = 0x036;    // 16-bit 10001
inline constexpr int kFixed10001B = 0x038;    // 16-bit 10001
inline constexpr int kSerBaud = 0x190;         // [6] of 32-bit bit rates
inline constexpr int kSerParity = 0x1A8;       // [6] of 8-bit
inline constexpr int kSerExtra = 0x1AE;        // [6] of 8-bit
inline constexpr int kSerDataBits = 0x1B4;     // [8] of 8-bit (six slots and two spare bytes)
inline constexpr int kSerSlots = 6;
inline constexpr int kSerDataBitsCount = 8;
inline constexpr int kPortFlags = 0x53B;       // bit 0 Port 1 RS485, bit 1/2 broadcast of Port 0/1
inline constexpr int kDevId = 0x6E4;           // [2] of 8-bit
inline constexpr int kOffReg = 0x6EC;          // 16-bit
inline constexpr int kOffStatus = 0x6EE;       // 16-bit
inline constexpr int kChecksum = 0x7FC;         // 32-bit sum of bytes 0x000..0x7FB
} // namespace bankk

// One field of an image file. Every field is little-endian; `count` fields of
// `width` bytes follow each other from `offset` (six serial slots, two device
// IDs). Build, inspect and the comparison of two images walk these tables:
// a new field is one more row.
struct ImageField {
    enum class Shown { Hidden, Number, Octets };
    const char* name;      // as inspect shows it ("Ser_Baud[2]" for a repeated field)
    int offset;
    int width;             // 1, 2 or 4 bytes; Octets: four fields of one byte, first octet first
    int count;
    Shown shown;
    qint64 initial;        // bankK: every slot before ParGen.xml is read; Octets: see octets()
};

// Four octets in one value, as initial of an Octets field.
constexpr qint64 octets(int a, int b, int c, int d)
{
    return qint64(a) << 24 | qint64(b) << 16 | qint64(c) << 8 | qint64(d);
}

// The bankK record in inspect's order; the fixed values the updater expects
// are not shown.
inline constexpr ImageField kBankKFields[] = {
    {"Fixed250000A", bankk::kFixed250000A, 4, 1, ImageField::Shown::Hidden, 250000},
    {"Fixed250000B", bankk::kFixed250000B, 4, 1, ImageField::Shown::Hidden, 250000},
    {"Fixed9600", bankk::kFixed9600, 4, 1, ImageField::Shown::Hidden, 9600},
    {"Fixed10000", bankk::kFixed10000, 2, 1, ImageField::Shown::Hidden, 10000},
    {"Fixed10001A", bankk::kFixed10001A, 2, 1, ImageField::Shown::Hidden, 10001},
    {"Fixed10001B", bankk::kFixed10001B, 2, 1, ImageField::Shown::Hidden, 10001},
    {"Eth_IP", bankk::kEthIp, 1, 4, ImageField::Shown::Octets, octets(192, 168, 2, 205)},
    {"Eth_Mask", bankk::kEthMask, 1, 4, ImageField::Shown::Octets, octets(255, 255, 255, 0)},
    {"Eth_Gateway", bankk::kEthGateway, 1, 4, ImageField::Shown::Octets, octets(255, 255, 255, 255)},
    {"Ser_Baud", bankk::kSerBaud, 4, bankk::kSerSlots, ImageField::Shown::Number, 0},
    {"Ser_Parity", bankk::kSerParity, 1, bankk::kSerSlots, ImageField::Shown::Number, 0},
    {"Ser_Extra", bankk::kSerExtra, 1, bankk::kSerSlots, ImageField::Shown::Number, 0},
    {"Ser_DataBits", bankk::kSerDataBits, 1, bankk::kSerDataBitsCount, ImageField::Shown::Number, 8},
    {"Port_Flags", bankk::kPortFlags, 1, 1, ImageField::Shown::Number, 0},
    {"Dev_ID", bankk::kDevId, 1, 2, ImageField::Shown::Number, 0},
    {"Off_Reg", bankk::kOffReg, 2, 1, ImageField::Shown::Number, 0},
    {"Off_Status", bankk::kOffStatus, 2, 1, ImageField::Shown::Number, 0},
    {"Checksum", bankk::kChecksum, 4, 1, ImageField::Shown::Number, 0},
};

// One field of bank.bin and the ParGen.xml element it comes from. The
// builder's fallback for a missing or unreadable element differs from the
// parameter window's (a missing device ID is 10 here, not 1).
struct BankField {
    const char* name;      // as inspect shows it: the element's name
    int offset;
    int width;             // 1, 2 or 4 bytes
    ParId source;
    qint32 fallback;
};

// bank.bin after its 4-byte header (the 32-bit value kBankHeaderSize).
inline constexpr BankField kBankFields[] = {
    {"Port_0_Baud", 4, 1, ParId::Port0Baud, 7},
    {"Port_0_Par", 5, 1, ParId::Port0Parity, 0},
    {"Port_0_DevID", 6, 1, ParId::Port0DevId, 10},
    {"Port_1_Port", 7, 1, ParId::Port1Interface, 1},
    {"Port_1_Baud", 8, 1, ParId::Port1Baud, 7},
    {"Port_1_Par", 9, 1, ParId::Port1Parity, 0},
    {"Port_1_DevID", 10, 1, ParId::Port1DevId, 10},
    {"Opt_Off_Reg", 11, 2, ParId::OffsetRegisters, 0},
    {"Opt_Off_Status", 13, 2, ParId::OffsetStatus, 0},
    {"Port_0_BroadCast", 15, 1, ParId::Port0Broadcast, 0},
    {"Port_1_BroadCast", 16, 1, ParId::Port1Broadcast, 0},
};

// The bank fields follow each other without a gap and fill the image.
constexpr bool bankFieldsFillTheImage()
{
    int next = kBankHeaderSize;
    for (const BankField& f : kBankFields) {
        if (f.offset != next || (f.width != 1 && f.width != 2 && f.width != 4)) return false;
        next += f.width;
    }
    return next == kBankSize;
}
static_assert(bankFieldsFillTheImage(), "kBankFields must cover bytes 4..16 of bank.bin in order");

// The bankK fields lie inside the record, before the checksum or on it, and
// do not overlap.
constexpr bool bankKFieldsFitTheRecord()
{
    for (const ImageField& f : kBankKFields) {
        if (f.width != 1 && f.width != 2 && f.width != 4) return false;
        const int end = f.offset + f.width * f.count;
        if (f.offset < 0 || end > kBankKSize || (end > bankk::kChecksum && f.offset != bankk::kChecksum)) return false;
        for (const ImageField& g : kBankKFields) {
            if (&f != &g && f.offset < g.offset + g.width * g.count && g.offset < end) return false;
        }
    }
    return true;
}
static_assert(bankKFieldsFitTheRecord(), "kBankKFields must not overlap and must fit the record");

// The 2048-byte parameter record of bankK.bin.
class BankKRecord {
public:
    std::array<quint8, kBankKSize> bytes{};

    quint8 u8(int offset) const { return bytes[size_t(offset)]; }
    quint16 u16(int offset) const;
    quint32 u32(int offset) const;
    void setU8(int offset, qint64 value);    // keeps the low 8 bits
    void setU16(int offset, qint64 value);   // keeps the low 16 bits
    void setU32(int offset, qint64 value);   // keeps the low 32 bits

    // The sum of bytes 0x000..0x7FB as unsigned bytes; at most 521220.
    quint32 sum() const;
};

// Bit rate of a baud-rate index 0..7; nothing for any other index.
std::optional<quint32> baudRateOfIndex(qint64 index);

// What the builders read: nothing when ParGen.xml does not exist, otherwise
// the raw text of each element.
using ParGenSource = std::optional<ParGenDocument>;

// The two images with their output buffers and used lengths.
class DeviceImage {
public:
    // The bank image: the header 4, then (with ParGen.xml) the 13 bytes of
    // the ports and offsets.
    void buildBank(const ParGenSource& source);
    // defaultBankK, readBankK, then the record appended at position 0.
    void buildBankK(const ParGenSource& source);
    // Every byte of the record: the fixed values, the default addresses,
    // eight data bits per slot, zero elsewhere.
    void defaultBankK();
    // The fields taken from ParGen.xml; nothing without the file.
    void readBankK(const ParGenSource& source);
    // Stores the checksum in `record`, copies it into `buffer` at `position`
    // and returns the position after it. A record that would not fit is not
    // copied and the position is returned unchanged.
    static qsizetype appendBankK(BankKRecord& record, qsizetype position, std::span<quint8> buffer);

    QByteArray bank() const;    // the used part of the bank buffer
    QByteArray bankK() const;   // the used part of the bankK buffer

    BankKRecord record;

private:
    // Each buffer holds exactly its image: a build never writes more, and a
    // larger buffer only costs fresh pages on every build.
    std::array<quint8, kBankSize> bankBuffer_{};
    std::array<quint8, kBankKSize> bankKBuffer_{};
    qsizetype bankLength_ = 0;
    qsizetype bankKLength_ = 0;
};

// DeviceType::Ethernet (UDP update) when ParGen.xml exists and
// Device_Type_Type holds exactly "1"; DeviceType::Serial otherwise.
DeviceType deviceTypeOf(const ParGenSource& source);

// ParGen.xml read for the builders; an error when the file exists but cannot
// be read or parsed (no image may be built from it then).
Result<ParGenSource> readImageSource(const QString& parGenFile);

// The image files inside a configuration folder (lower-case names on disk).
QString bankPath(const QString& projectDir);
QString bankKPath(const QString& projectDir);

// bin/previous inside a configuration folder: the images as they were before
// the last build that changed them, one generation.
QString previousImagesDir(const QString& projectDir);

// Copies the current bank.bin and bankK.bin into bin/previous when `bank` or
// `bankK` (the images about to be written) differ from them. The current
// images stay untouched either way.
Result<void> keepPreviousImages(const QString& projectDir, const QByteArray& bank, const QByteArray& bankK);

// What the update step does before it shows the update window: read
// ParGen.xml, build both images, keep the images they replace in
// bin/previous, write both images as one unit. Gives the device type, or the
// error after which the caller must not go on (the file cannot be parsed, an
// image cannot be written).
Result<DeviceType> buildAndSaveImages(const QString& parGenFile, const QString& projectDir);

// How the images in bin/ stand against what ParGen.xml builds now. The two
// are written as one unit, but a crash between the two renames leaves one new
// and one old image; the hand-offs rebuild both first, and `check` reports it.
struct ImagePairState {
    enum class Image { Missing, Current, Stale };
    Image bank = Image::Missing;
    Image bankK = Image::Missing;
    QString error;   // ParGen.xml or an image could not be read

    // Both present, one from the current ParGen.xml and one not: a build was cut off.
    bool torn() const
    {
        return bank != Image::Missing && bankK != Image::Missing && (bank == Image::Current) != (bankK == Image::Current);
    }
};
ImagePairState imagePairState(const QString& parGenFile, const QString& projectDir);

// A decoded image file: one "field=value" line per meaningful field.
struct ImageReport {
    enum class Kind { Unknown, Bank, BankK } kind = Kind::Unknown;
    QStringList lines;
    // bankK: the stored sum matches the bytes; bank (which carries no sum):
    // the image starts with its fixed header 4.
    bool checksumOk = true;
};
ImageReport inspectImage(const QByteArray& bytes);

// The fields of two decoded images of the same kind that differ, one line
// each, "field: old -> new", in the order of the report; a field only one
// of them has shows "-" for the other.
QStringList imageDifferences(const ImageReport& before, const ImageReport& after);

} // namespace cs48213
