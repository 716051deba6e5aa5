/*
 * Checks the two device images built from a ParGen document. bank.bin is a four-byte header
 * followed by one byte or little-endian word per element. bankK.bin is a fixed-size record whose
 * last four bytes hold a checksum. The helpers parse XML into a ParGenSource, run buildBank then
 * buildBankK on a fresh DeviceImage, and read the bytes back in little-endian order.
 * buildAndSaveImages writes both files into a project's bin folder, keeps the prior pair in
 * bin/previous when the images change, and refuses links. inspectImage turns an image into
 * name=value lines, and imageDifferences compares two such reports.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>
#include <cstdio>

#include <QDir>
#include <QFile>

#include "support/FolderSwap.h"
#include "support/TempRoot.h"
#include "core/image/DeviceImage.h"
#include "support/ResultText.h"

using namespace cs48213;

namespace {

QByteArray hex(const char* text)
{
    // Spaces are dropped first, so byte strings can be written in groups of two digits, as in "04
    // 00 00 00".
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

ParGenSource parse(const QByteArray& xml)
{
    const Result<ParGenDocument> document = parseParGen(xml);
    // On a parse failure the test is marked failed and a default ParGenSource is returned, so the
    // caller still runs its own checks.
    EXPECT_TRUE(document.has_value()) << errorOf(document).toStdString();
    return document ? ParGenSource(*document) : ParGenSource();
}

// A Par_Gen root holding `children`, given as element/text pairs.
ParGenSource withElements(std::initializer_list<std::pair<const char*, const char*>> children)
{
    QByteArray xml = "<Par_Gen>";
    // Element text is pasted in unescaped; the texts used in these tests contain no markup
    // characters.
    for (const auto& [name, text] : children) xml += QByteArray("<") + name + ">" + text + "</" + name + ">";
    return parse(xml + "</Par_Gen>");
}

struct Built {
    QByteArray bank;
    QByteArray bankK;
    BankKRecord record;
};

Built build(const ParGenSource& source)
{
    // A new DeviceImage for each call keeps one case's bytes from leaking into the next. record is
    // the structured form of the same bytes that bankK() returns.
    DeviceImage image;
    image.buildBank(source);
    image.buildBankK(source);
    return {image.bank(), image.bankK(), image.record};
}

quint32 u32At(const QByteArray& b, int offset)
{
    // Little-endian: the byte at offset holds the lowest eight bits and offset + 3 the highest.
    return quint32(quint8(b[offset])) | quint32(quint8(b[offset + 1])) << 8 | quint32(quint8(b[offset + 2])) << 16
           | quint32(quint8(b[offset + 3])) << 24;
}

// The record of all defaults, written out byte by byte from the field map:
// every byte not listed is zero.
QByteArray defaultRecordBytes()
{
    QByteArray r(kBankKSize, '\0');
    const auto put = [&](int offset, const char* bytes) { r.replace(offset, hex(bytes).size(), hex(bytes)); };
    put(0x000, "90 D0 03 00");   // 250000
    put(0x004, "90 D0 03 00");   // 250000
    put(0x00C, "80 25 00 00");   // 9600
    put(0x028, "C0 A8 02 CD");   // 192.168.2.205
    put(0x02C, "FF FF FF 00");   // 255.255.255.0
    put(0x030, "FF FF FF FF");   // 255.255.255.255
    put(0x034, "10 27");         // 10000
    put(0x036, "11 27 11 27");   // 10001, 10001
    put(0x1B4, "08 08 08 08 08 08 08 08");
    // The checksum is the sum of all bytes before it. The groups above add up to 355 + 355 + 165 +
    // 567 + 765 + 1020 + 55 + 112 + 64 = 3458.
    put(0x7FC, "82 0D 00 00");   // 3458
    return r;
}

TEST(DeviceImage, WithoutParGenTheBankIsTheHeaderAndBankKTheDefaults)
{
    // With no document the bank holds only its header and the record is all defaults, so the
    // checksum read from the bytes matches the 3458 worked out above.
    const Built b = build(std::nullopt);
    EXPECT_EQ(b.bank, hex("04 00 00 00"));
    EXPECT_EQ(b.bankK, defaultRecordBytes());
    EXPECT_EQ(u32At(b.bankK, 0x7FC), 3458u);
}

TEST(DeviceImage, FirstExampleOfTheField)
{
    const Built b = build(withElements({{"Port_0_Baud", "7"},
                                         {"Port_0_Par", "0"},
                                         {"Port_0_DevID", "1"},
                                         {"Port_0_BroadCast", "0"},
                                         {"Port_1_Port", "0"},
                                         {"Port_1_Baud", "3"},
                                         {"Port_1_Par", "1"},
                                         {"Port_1_DevID", "2"},
                                         {"Port_1_BroadCast", "1"},
                                         {"Opt_Off_Reg", "0"},
                                         {"Opt_Off_Status", "0"}}));
    // Bank bytes after the header follow element order: offset 4 Port_0_Baud (7), 5 parity (0), 6
    // ID (1), 7 Port_1_Port (0), 8 baud (3), 9 parity (1), 10 ID (2). Offsets 11 to 14 hold the
    // two offsets, and 15 and 16 the broadcast flags.
    EXPECT_EQ(b.bank, hex("04 00 00 00 07 00 01 00 03 01 02 00 00 00 00 00 01"));
    const BankKRecord& r = b.record;
    // Port 0 uses slot 0, and with Port_1_Port 0, port 1 uses slot 3. Baud index 7 reads back as
    // 115200 and index 3 as 9600, while slot 2 stays at zero.
    EXPECT_EQ(r.u32(bankk::kSerBaud + 0), 115200u);
    EXPECT_EQ(r.u32(bankk::kSerBaud + 4 * 3), 9600u);
    EXPECT_EQ(r.u8(bankk::kSerParity + 3), 1);
    EXPECT_EQ(r.u32(bankk::kSerBaud + 4 * 2), 0u);
    // Only Port_1_BroadCast is 1, which gives bit 0x04. Bit 0 stays clear because Port_1_Port is
    // 0.
    EXPECT_EQ(r.u8(bankk::kPortFlags), 4);
    EXPECT_EQ(r.u8(bankk::kDevId), 1);
    EXPECT_EQ(r.u8(bankk::kDevId + 1), 2);
    // No Ethernet elements: the builder's fallbacks, gateway not in use.
    EXPECT_EQ(b.bankK.mid(bankk::kEthIp, 12), hex("C0 A8 00 0A FF FF FF 00 FF FF FF FF"));
}

TEST(DeviceImage, EmptyParGenGivesTheBuilderFallbacks)
{
    const Built b = build(parse("<Par_Gen></Par_Gen>"));
    // Each missing element takes its builder fallback: baud index 7, parity 0 and ID 10 for both
    // ports.
    EXPECT_EQ(b.bank, hex("04 00 00 00 07 00 0A 01 07 00 0A 00 00 00 00 00 00"));

    // Everything but the configured fields is the default record.
    QByteArray expected = defaultRecordBytes();
    expected.replace(0x028, 4, hex("C0 A8 00 0A"));                // 192.168.0.10
    expected.replace(0x190, 4, hex("00 C2 01 00"));                // slot 0: 115200
    expected.replace(0x190 + 4 * 3, 4, hex("00 C2 01 00"));        // slot 3: 115200 (bit 0 clear)
    expected.replace(0x6E4, 2, hex("0A 0A"));                      // device IDs 10
    // The new checksum follows from the default one. The IP bytes drop from 567 to 370 (−197),
    // each 115200 slot adds 195, and the two ID bytes add 20: 3458 − 197 + 390 + 20 = 3671.
    expected.replace(0x7FC, 4, hex("57 0E 00 00"));                // 3671
    EXPECT_EQ(b.bankK, expected);
    EXPECT_EQ(b.record.u8(bankk::kPortFlags), 0);
    EXPECT_EQ(u32At(b.bankK, 0x7FC), 3671u);
}

TEST(DeviceImage, Port1OnRs485MovesToSlotTwo)
{
    // Port_1_Port 1 puts port 1 in slot 2 and sets bit 0 of the port flags, so slot 3 keeps zero
    // baud and parity. Baud index 4 reads back as 19200.
    const Built b = build(withElements({{"Port_1_Port", "1"}, {"Port_1_Baud", "4"}, {"Port_1_Par", "2"}}));
    const BankKRecord& r = b.record;
    EXPECT_EQ(r.u32(bankk::kSerBaud + 4 * 2), 19200u);
    EXPECT_EQ(r.u8(bankk::kSerParity + 2), 2);
    // Data bits read 8 in every slot checked, including slots that no element fills.
    EXPECT_EQ(r.u8(bankk::kSerDataBits + 2), 8);
    EXPECT_EQ(r.u32(bankk::kSerBaud + 4 * 3), 0u);
    EXPECT_EQ(r.u8(bankk::kSerParity + 3), 0);
    EXPECT_EQ(r.u8(bankk::kSerDataBits + 3), 8);
    EXPECT_EQ(r.u8(bankk::kPortFlags) & 0x01, 0x01);
    // Slots 1, 4 and 5 are never touched.
    for (int s : {1, 4, 5}) {
        EXPECT_EQ(r.u32(bankk::kSerBaud + 4 * s), 0u) << s;
        EXPECT_EQ(r.u8(bankk::kSerDataBits + s), 8) << s;
    }
    // Byte 7 of the bank is Port_1_Port, copied as given.
    EXPECT_EQ(b.bank[7], 1);
}

// One element with one text, plus the value expected at its bank offset and at its record offset.
// Widths are in bytes.
struct FieldCase {
    const char* element;
    const char* text;
    int bankOffset;        // -1: not in bank.bin
    int bankWidth;
    qint64 bankValue;
    int recordOffset;
    int recordWidth;
    qint64 recordValue;
};

qint64 readLe(const QByteArray& b, int offset, int width)
{
    qint64 v = 0;
    // Reads from the highest byte down, so each shift moves the bytes already read upward and the
    // result is the little-endian value of width bytes.
    for (int i = width - 1; i >= 0; --i) v = v << 8 | quint8(b[offset + i]);
    return v;
}

TEST(DeviceImage, EachValueKeepsItsLowOrderBitsAndItsOwnFallback)
{
    // Values keep only their low bits: 300 becomes 44, -1 becomes 255, and 70000 becomes 4464. "$"
    // and "0x" mark hex. Leading spaces are accepted, but trailing spaces, empty or non-numeric
    // text fall back to the field's default. Baud index 9 stays 9 in the bank but gives 0 in the
    // record, and index 0 gives 1200. A broadcast flag sets its record bit only for the text "1".
    const FieldCase cases[] = {
        {"Port_0_DevID", "300", 6, 1, 44, bankk::kDevId, 1, 44},
        {"Port_0_DevID", "-1", 6, 1, 255, bankk::kDevId, 1, 255},
        {"Port_0_DevID", "$10", 6, 1, 16, bankk::kDevId, 1, 16},
        {"Port_0_DevID", "  7", 6, 1, 7, bankk::kDevId, 1, 7},
        {"Port_0_DevID", "7 ", 6, 1, 10, bankk::kDevId, 1, 10},
        {"Port_0_DevID", "", 6, 1, 10, bankk::kDevId, 1, 10},
        {"Port_1_DevID", "abc", 10, 1, 10, bankk::kDevId + 1, 1, 10},
        {"Opt_Off_Reg", "70000", 11, 2, 70000 & 0xFFFF, bankk::kOffReg, 2, 70000 & 0xFFFF},
        {"Opt_Off_Status", "0x1234", 13, 2, 0x1234, bankk::kOffStatus, 2, 0x1234},
        {"Port_0_Baud", "9", 4, 1, 9, bankk::kSerBaud, 4, 0},
        {"Port_0_Baud", "-1", 4, 1, 255, bankk::kSerBaud, 4, 0},
        {"Port_0_Baud", "0", 4, 1, 0, bankk::kSerBaud, 4, 1200},
        {"Port_0_Par", "x", 5, 1, 0, bankk::kSerParity, 1, 0},
        {"Port_0_BroadCast", "2", 15, 1, 2, bankk::kPortFlags, 1, 0},
        {"Port_0_BroadCast", "1", 15, 1, 1, bankk::kPortFlags, 1, 0x02},
        {"Port_0_BroadCast", "01", 15, 1, 1, bankk::kPortFlags, 1, 0},
        {"Port_1_BroadCast", "1", 16, 1, 1, bankk::kPortFlags, 1, 0x04},
        {"Port_1_Port", "x", 7, 1, 1, bankk::kPortFlags, 1, 0},
        {"Ethernet_IP4", "258", -1, 0, 0, bankk::kEthIp + 3, 1, 2},
        {"Ethernet_SM1", "", -1, 0, 0, bankk::kEthMask, 1, 255},
    };
    for (const FieldCase& c : cases) {
        const Built b = build(withElements({{c.element, c.text}}));
        const std::string what = std::string(c.element) + "=\"" + c.text + "\"";
        // The bank size stays fixed whatever the element. The stored checksum is compared with a
        // freshly computed sum each time, so a change that skips the sum shows.
        ASSERT_EQ(b.bank.size(), kBankSize);
        if (c.bankOffset >= 0) {
            EXPECT_EQ(readLe(b.bank, c.bankOffset, c.bankWidth), c.bankValue) << what;
        }
        EXPECT_EQ(readLe(b.bankK, c.recordOffset, c.recordWidth), c.recordValue) << what;
        EXPECT_EQ(u32At(b.bankK, bankk::kChecksum), b.record.sum()) << what;
    }
}

TEST(DeviceImage, GatewayOnlyWhenEnabledByExactlyOne)
{
    // Only the exact text "1" enables the gateway. " 1", "true", empty text or a missing element
    // leave the gateway bytes all FF, even though the octets are present.
    const std::pair<const char*, bool> cases[] = {{"1", true}, {"0", false}, {"true", false},
                                                  {" 1", false}, {"", false}, {nullptr, false}};
    for (const auto& [flag, kept] : cases) {
        const ParGenSource source =
            flag ? withElements({{"Ethernet_GAT1", "10"}, {"Ethernet_GAT2", "1"}, {"Ethernet_GAT3", "2"},
                                  {"Ethernet_GAT4", "254"}, {"Ethernet_EN_GAT", flag}})
                 : withElements({{"Ethernet_GAT1", "10"}, {"Ethernet_GAT2", "1"}, {"Ethernet_GAT3", "2"},
                                  {"Ethernet_GAT4", "254"}});
        const Built b = build(source);
        EXPECT_EQ(b.bankK.mid(bankk::kEthGateway, 4), kept ? hex("0A 01 02 FE") : hex("FF FF FF FF"))
            << (flag ? flag : "(missing)");
    }
    // Enabled without octets: the builder's own gateway fallback.
    const Built b = build(withElements({{"Ethernet_EN_GAT", "1"}}));
    EXPECT_EQ(b.bankK.mid(bankk::kEthGateway, 4), hex("C0 A8 00 01"));
}

TEST(DeviceImage, ARebuildKeepsNothingOfThePreviousOne)
{
    DeviceImage image;
    const ParGenSource busy = withElements({{"Port_1_Port", "1"}, {"Port_0_BroadCast", "1"}, {"Opt_Off_Reg", "77"}});
    image.buildBank(busy);
    image.buildBankK(busy);
    // Building with no document after a busy one must reset both buffers, not only overwrite the
    // fields it writes.
    image.buildBank(std::nullopt);
    image.buildBankK(std::nullopt);
    EXPECT_EQ(image.bank(), hex("04 00 00 00"));
    EXPECT_EQ(image.bankK(), defaultRecordBytes());
}

TEST(DeviceImage, AppendReturnsThePositionAfterTheRecord)
{
    DeviceImage image;
    image.defaultBankK();
    // 3 × 2048 + 100 = 6244 bytes.
    constexpr int kBufferSize = 3 * kBankKSize + 100;   // room for three records, not four
    std::vector<quint8> buffer(kBufferSize, 0xEE);
    // appendBankK copies the record at the given offset and returns the offset just past it. The
    // 0xEE fill marks bytes it never wrote.
    EXPECT_EQ(DeviceImage::appendBankK(image.record, 0, buffer), 2048);
    EXPECT_EQ(DeviceImage::appendBankK(image.record, 2048, buffer), 4096);
    EXPECT_EQ(buffer[4096], 0xEE);
    // The checksum 3458 sits little-endian in the record's last four bytes, 2044 to 2047: 0x82
    // first and 0x00 last.
    EXPECT_EQ(buffer[2047], 0x00);   // checksum 3458: high byte
    EXPECT_EQ(buffer[2044], 0x82);
    // A record that does not fit is not written.
    EXPECT_EQ(DeviceImage::appendBankK(image.record, kBufferSize - 100, buffer), kBufferSize - 100);
    EXPECT_EQ(buffer[size_t(kBufferSize - 100)], 0xEE);
}

TEST(DeviceImage, DeviceTypeIsOneOnlyForExactlyOne)
{
    // No document gives type 0. Only the exact text "1" gives 1, so " 1" and "01" do not.
    EXPECT_EQ(int(deviceTypeOf(std::nullopt)), 0);
    const std::pair<const char*, int> cases[] = {{"1", 1}, {"0", 0}, {" 1", 0}, {"01", 0}, {"", 0}};
    for (const auto& [text, type] : cases) {
        EXPECT_EQ(int(deviceTypeOf(withElements({{"Device_Type_Type", text}}))), type) << text;
    }
    EXPECT_EQ(int(deviceTypeOf(parse("<Par_Gen/>"))), 0);
    // A root of another name reads the same; a comment before it takes the
    // document element all the same.
    EXPECT_EQ(int(deviceTypeOf(parse("<X><Device_Type_Type>1</Device_Type_Type></X>"))), 1);
    EXPECT_EQ(int(deviceTypeOf(parse("<!--c--><Par_Gen><Device_Type_Type>1</Device_Type_Type></Par_Gen>"))), 1);
}

TEST(DeviceImageFiles, BothImagesAreWrittenWhateverTheDeviceType)
{
    // The device type read from the document is returned, but it does not change which images are
    // written; both come out at their fixed sizes.
    for (const char* type : {"0", "1"}) {
        TempRoot root;
        root.write("P/ParGen.xml", QByteArray("<Par_Gen><Device_Type_Type>") + type + "</Device_Type_Type></Par_Gen>");
        root.mkdir("P/bin");
        const Result<DeviceType> build = buildAndSaveImages(root.file("P/ParGen.xml"), root.file("P"));
        ASSERT_TRUE(build.has_value()) << errorOf(build).toStdString();
        EXPECT_EQ(int(*build), QByteArray(type).toInt());
        EXPECT_EQ(root.read("P/bin/bank.bin").size(), kBankSize);
        EXPECT_EQ(root.read("P/bin/bankK.bin").size(), kBankKSize);
    }
}

TEST(DeviceImageFiles, NoParGenWritesTheHeaderAndTheDefaultRecord)
{
    TempRoot root;
    root.mkdir("P/bin");
    // The longer old file must end up exactly four bytes long, so the write truncates it.
    root.write("P/bin/bank.bin", QByteArray(100, 'x'));   // replaced and truncated
    const Result<DeviceType> build = buildAndSaveImages(root.file("P/ParGen.xml"), root.file("P"));
    ASSERT_TRUE(build.has_value());
    EXPECT_EQ(int(*build), 0);
    EXPECT_EQ(root.read("P/bin/bank.bin"), hex("04 00 00 00"));
    EXPECT_EQ(root.read("P/bin/bankK.bin"), defaultRecordBytes());
}

TEST(DeviceImageFiles, UnparsableParGenWritesNothing)
{
    TempRoot root;
    // Port_0_Baud is never closed, so parsing fails. The error names ParGen.xml, and neither image
    // is touched or created.
    root.write("P/ParGen.xml", "<Par_Gen><Port_0_Baud>7</Par_Gen>");
    root.write("P/bin/bank.bin", "old");
    const Result<DeviceType> build = buildAndSaveImages(root.file("P/ParGen.xml"), root.file("P"));
    EXPECT_TRUE(errorOf(build).contains(QStringLiteral("ParGen.xml"))) << errorOf(build).toStdString();
    EXPECT_EQ(root.read("P/bin/bank.bin"), QByteArray("old"));
    EXPECT_FALSE(root.exists("P/bin/bankK.bin"));
}

TEST(DeviceImageFiles, AnImageThatCannotBeWrittenIsReported)
{
    TempRoot root;
    // With no bin folder the first image cannot be written, and the error names bank.bin.
    root.mkdir("P");   // no bin folder
    Result<DeviceType> build = buildAndSaveImages(root.file("P/ParGen.xml"), root.file("P"));
    EXPECT_TRUE(errorOf(build).contains(QStringLiteral("bank.bin"))) << errorOf(build).toStdString();

    // bankK.bin blocked by a folder of that name: the error names bankK.bin,
    // bank.bin keeps its old content (the two images are one unit), and no
    // temporary file is left behind.
    root.write("P/bin/bank.bin", "old");
    // The entry x makes the bankK.bin folder non-empty, so a file cannot be renamed over it.
    root.mkdir("P/bin/bankK.bin/x");
    build = buildAndSaveImages(root.file("P/ParGen.xml"), root.file("P"));
    EXPECT_TRUE(errorOf(build).contains(QStringLiteral("bankK.bin"))) << errorOf(build).toStdString();
    EXPECT_EQ(root.read("P/bin/bank.bin"), QByteArray("old"));
    QDir bin(root.file("P/bin"));
    // Hidden is included so that a leftover dot-named temporary file would also show.
    EXPECT_EQ(bin.entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("bank.bin")});
}

TEST(ImageInspection, DecodesWhatTheBuilderWrote)
{
    const Built b = build(withElements({{"Port_0_DevID", "5"}, {"Port_1_Port", "1"}, {"Ethernet_IP3", "7"},
                                         {"Opt_Off_Status", "513"}}));
    // A bank report lists the header, then each field under its element name in byte order, then
    // the checksum verdict. For a bank, "checksum=ok" reflects the header being 4.
    ImageReport bank = inspectImage(b.bank);
    EXPECT_EQ(bank.kind, ImageReport::Kind::Bank);
    EXPECT_EQ(bank.lines, (QStringList{"image=bank", "header=4", "Port_0_Baud=7", "Port_0_Par=0", "Port_0_DevID=5",
                                       "Port_1_Port=1", "Port_1_Baud=7", "Port_1_Par=0", "Port_1_DevID=10",
                                       "Opt_Off_Reg=0", "Opt_Off_Status=513", "Port_0_BroadCast=0",
                                       "Port_1_BroadCast=0", "checksum=ok"}));
    EXPECT_TRUE(bank.checksumOk);
    // A header-only bank is also recognised and lists no fields.
    EXPECT_EQ(inspectImage(hex("04 00 00 00")).lines, (QStringList{"image=bank", "header=4", "checksum=ok"}));

    const ImageReport k = inspectImage(b.bankK);
    EXPECT_EQ(k.kind, ImageReport::Kind::BankK);
    EXPECT_TRUE(k.checksumOk);
    EXPECT_EQ(k.lines.first(), QStringLiteral("image=bankK"));
    EXPECT_EQ(k.lines.last(), QStringLiteral("checksum=ok"));
    // Lines are matched by prefix, so "Checksum=" only checks that the field is listed.
    // Ethernet_IP3 7 replaces the third octet of the fallback IP, and Port_1_Port 1 fills
    // Ser_Baud[2].
    for (const char* line : {"Eth_IP=192.168.7.10", "Eth_Mask=255.255.255.0", "Eth_Gateway=255.255.255.255",
                             "Ser_Baud[0]=115200", "Ser_Baud[2]=115200", "Ser_Baud[3]=0", "Ser_DataBits[7]=8",
                             "Port_Flags=1", "Dev_ID[0]=5", "Dev_ID[1]=10", "Off_Status=513",
                             "Checksum=" }) {
        const bool found = std::any_of(k.lines.begin(), k.lines.end(),
                                       [&](const QString& l) { return l.startsWith(QLatin1String(line)); });
        EXPECT_TRUE(found) << line;
    }
}

// The field tables themselves: a bank field is named after the element it is
// built from, and a value written into any field of the record reads back
// under that field's name, from that field's bytes only.
TEST(ImageFields, EveryFieldReadsBackWhatItsBytesHold)
{
    // Each bank field's name must equal the name of the element at its source index.
    for (const BankField& f : kBankFields) EXPECT_STREQ(f.name, kParElements[size_t(f.source)].name) << f.name;

    for (const ImageField& f : kBankKFields) {
        // The checksum is the sum of the others, not a field of its own to set.
        if (f.shown != ImageField::Shown::Number || f.offset == bankk::kChecksum) continue;
        BankKRecord r;
        // Patterns mixing set and clear bits, so a misread width or byte order gives a different
        // number.
        const quint32 value = f.width == 1 ? 0xA5 : f.width == 2 ? 0xA55A : 0xA55A1234;
        // The last slot of a repeated field, so a wrong count shows too.
        for (int i = 0; i < f.width; ++i) r.bytes[size_t(f.offset + f.width * (f.count - 1) + i)] = quint8(value >> (8 * i));
        // The record is not rebuilt, so its checksum is not updated; the count below leaves out
        // both checksum lines.
        const QByteArray bytes(reinterpret_cast<const char*>(r.bytes.data()), kBankKSize);
        // A repeated field is listed as name[index], so the slot written shows as name[count-1].
        const QString name = f.count == 1 ? QString::fromLatin1(f.name)
                                          : QStringLiteral("%1[%2]").arg(QLatin1String(f.name)).arg(f.count - 1);
        const QStringList lines = inspectImage(bytes).lines;
        EXPECT_TRUE(lines.contains(QStringLiteral("%1=%2").arg(name).arg(value))) << name.toStdString();
        // No other field sees those bytes.
        const qsizetype nonZero = std::count_if(lines.begin(), lines.end(), [](const QString& l) {
            return !l.startsWith(u"image=") && !l.startsWith(u"checksum=") && !l.startsWith(u"Checksum=") &&
                   !l.endsWith(u"=0") && !l.endsWith(u"=0.0.0.0");
        });
        EXPECT_EQ(nonZero, 1) << name.toStdString() << ' ' << lines.join(u' ').toStdString();
    }
}

TEST(ImageInspection, BadChecksumAndUnknownSizes)
{
    QByteArray k = build(std::nullopt).bankK;
    // Byte 0x100 is zero in the defaults. Setting it without recomputing the sum makes the stored
    // checksum disagree.
    k[0x100] = 1;
    const ImageReport bad = inspectImage(k);
    EXPECT_FALSE(bad.checksumOk);
    EXPECT_EQ(bad.lines.last(), QStringLiteral("checksum=bad"));
    // A bank image carries no sum; its fixed header is what can be wrong.
    const ImageReport badBank = inspectImage(hex("05 00 00 00"));
    EXPECT_FALSE(badBank.checksumOk);
    EXPECT_EQ(badBank.lines, (QStringList{"image=bank", "header=5", "checksum=bad"}));
    // Each size is empty or one away from a recognised size: 4, 17 or 2048.
    for (int size : {0, 3, 5, 16, 18, 2047, 2049}) {
        EXPECT_EQ(inspectImage(QByteArray(size, '\0')).kind, ImageReport::Kind::Unknown) << size;
    }
}

} // namespace

namespace {

TEST(PreviousImages, ABuildThatChangesTheImagesKeepsTheOldOnes)
{
    TempRoot root;
    root.mkdir("P/bin");
    const QString parGen = root.file("P/ParGen.xml");
    root.write("P/ParGen.xml", "<Par_Gen><Port_0_DevID>3</Port_0_DevID></Par_Gen>");
    // The first build finds no earlier images, so bin/previous is not created.
    ASSERT_TRUE(buildAndSaveImages(parGen, root.file("P")).has_value());
    // The first build had nothing to keep.
    EXPECT_FALSE(root.exists("P/bin/previous"));
    const QByteArray firstBank = root.read("P/bin/bank.bin");
    const QByteArray firstBankK = root.read("P/bin/bankK.bin");

    root.write("P/ParGen.xml", "<Par_Gen><Port_0_DevID>4</Port_0_DevID></Par_Gen>");
    ASSERT_TRUE(buildAndSaveImages(parGen, root.file("P")).has_value());
    // A build that changes the images moves the earlier pair into bin/previous before writing the
    // new one.
    EXPECT_EQ(root.read("P/bin/previous/bank.bin"), firstBank);
    EXPECT_EQ(root.read("P/bin/previous/bankK.bin"), firstBankK);
    EXPECT_NE(root.read("P/bin/bank.bin"), firstBank);

    // The same images again: the generation before stays the answer.
    ASSERT_TRUE(buildAndSaveImages(parGen, root.file("P")).has_value());
    EXPECT_EQ(root.read("P/bin/previous/bank.bin"), firstBank);

    // Only Dev_ID[0] and the checksum change between the two records. Differences read "name: old
    // -> new", in report order.
    const QStringList differences =
        imageDifferences(inspectImage(root.read("P/bin/previous/bankK.bin")), inspectImage(root.read("P/bin/bankK.bin")));
    ASSERT_EQ(differences.size(), 2) << differences.join(u'\n').toStdString();
    EXPECT_EQ(differences[0], QStringLiteral("Dev_ID[0]: 3 -> 4"));
    EXPECT_TRUE(differences[1].startsWith(QStringLiteral("Checksum: ")));
}

TEST(PreviousImages, OldImagesThatCannotBeKeptStopTheBuild)
{
    TempRoot root;
    root.write("P/bin/bank.bin", "old bank");
    root.write("P/bin/bankK.bin", "old bankK");
    // A plain file at bin/previous means the old pair cannot be kept, and the build stops before
    // writing either image.
    root.write("P/bin/previous", "a file where the folder belongs");
    const Result<DeviceType> build = buildAndSaveImages(root.file("P/ParGen.xml"), root.file("P"));
    EXPECT_FALSE(build.has_value());
    EXPECT_EQ(root.read("P/bin/bank.bin"), QByteArray("old bank"));
    EXPECT_EQ(root.read("P/bin/bankK.bin"), QByteArray("old bankK"));
}

// bin/previous that is a link to a folder outside: the build writes there
// nothing and removes nothing, and the images stay as they were.
TEST(PreviousImages, APreviousFolderThatIsALinkIsNeverWrittenThrough)
{
    for (const bool withBankK : {true, false}) {
        TempRoot root;
        root.write("outside/bank.bin", "outside bank");
        root.write("outside/bankK.bin", "outside bankK");
        root.write("PROJECTS/P/ParGen.xml", "<Par_Gen><Port_0_DevID>4</Port_0_DevID></Par_Gen>");
        root.write("PROJECTS/P/bin/bank.bin", "old bank");
        // Without bankK.bin the build would remove the kept bankK.bin beside the link's bank.bin.
        if (withBankK) root.write("PROJECTS/P/bin/bankK.bin", "old bankK");
        // The link target is relative to bin: three levels up to the temporary root, then into
        // outside.
        ASSERT_TRUE(QFile::link(QStringLiteral("../../../outside"), root.file("PROJECTS/P/bin/previous")));
        const Result<DeviceType> build = buildAndSaveImages(root.file("PROJECTS/P/ParGen.xml"), root.file("PROJECTS/P"));
        EXPECT_TRUE(errorOf(build).contains(QStringLiteral("symbolic link"))) << errorOf(build).toStdString();
        EXPECT_EQ(root.read("outside/bank.bin"), QByteArray("outside bank"));
        EXPECT_EQ(root.read("outside/bankK.bin"), QByteArray("outside bankK"));
        // The count stays at two, so no file was added or removed through the link.
        EXPECT_EQ(QDir(root.file("outside")).entryList(QDir::Files | QDir::Hidden).size(), 2);
        EXPECT_EQ(root.read("PROJECTS/P/bin/bank.bin"), QByteArray("old bank"));
    }
}

// A process that swaps bin for a link to a folder outside and back, racing
// the builds: each build lands in the real bin or is refused, never behind
// the link, however the checks before it are outrun.
TEST(DeviceImageFiles, ABinFolderSwappedForALinkCannotRedirectABuild)
{
    TempRoot root;
    root.mkdir("outside");
    root.mkdir("PROJECTS/P/bin");
    // Counts the builds that reported success. The block below ends the folder-swapping object's
    // lifetime before outside is read.
    int built = 0;
    {
        const test::FolderSwap attacker(root.file("PROJECTS/P/bin"), root.file("PROJECTS/P/bin.aside"),
                                        root.file("outside"));
        // At least 150 builds, and on until one got through (a slow, checked
        // build can lose every one of the first races).
        for (int i = 0; i < 150 || (built == 0 && i < 5000); ++i) {
            // The ID cycles through 1 to 200, so consecutive builds produce different images and
            // the keeping of previous images runs as well.
            root.write("PROJECTS/P/ParGen.xml",
                       "<Par_Gen><Port_0_DevID>" + QByteArray::number(i % 200 + 1) + "</Port_0_DevID></Par_Gen>");
            if (buildAndSaveImages(root.file("PROJECTS/P/ParGen.xml"), root.file("PROJECTS/P"))) ++built;
        }
    }
    // Nothing at all may appear in outside, not even a hidden or temporary entry.
    EXPECT_EQ(QDir(root.file("outside")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_GT(built, 0);
}

TEST(PreviousImages, DifferencesOfBankImagesAndFieldsOnlyOneHas)
{
    // A header-only bank against a full 17-byte bank, so every field exists in only one of the two
    // reports.
    const QByteArray header("\x04\0\0\0", 4);
    QByteArray full = header + QByteArray(13, '\0');
    full[6] = 5;   // Port_0_DevID
    const QStringList differences = imageDifferences(inspectImage(header), inspectImage(full));
    // A field missing from one report shows as "-". Equal values, like the header, are not listed,
    // and two equal reports give no differences.
    EXPECT_TRUE(differences.contains(QStringLiteral("Port_0_DevID: - -> 5")));
    EXPECT_TRUE(differences.contains(QStringLiteral("Port_0_Baud: - -> 0")));
    EXPECT_FALSE(differences.contains(QStringLiteral("header: 4 -> 4")));
    EXPECT_TRUE(imageDifferences(inspectImage(full), inspectImage(full)).isEmpty());
}

} // namespace
