/*
 * Tests the ParGen parameter file: writeParGen turns a ParGenSet into exact bytes, parseParGen
 * reads XML into a ParGenDocument of optional texts per element, and parGenSetOf turns that
 * document into a ParGenSet with fallbacks. loadParGen and saveParGen wrap these around a file on
 * disk. The read helper chains parsing and conversion so tests can compare whole sets, and writing
 * a set then reading it back must give an equal set. The cases cover element order, duplicates,
 * nested and wrongly cased names, values each kind cannot take, the root's name, malformed XML,
 * and a missing or broken file.
 */
#include <gtest/gtest.h>

#include "core/params/ParameterSet.h"
#include "support/TempRoot.h"
#include "support/ResultText.h"

using namespace cs48213;

namespace {

// Expected writer output for ParGenSet::noFile(): every element on one line with no whitespace
// between, in this fixed order, followed by a comment after the root. Any change to order,
// defaults or spacing in the writer breaks the byte comparison below.
const QByteArray kNoFileBytes =
    "<Par_Gen><Device_Type_Type>1</Device_Type_Type><Port_0_Baud>7</Port_0_Baud><Port_0_Par>0</Port_0_Par>"
    "<Port_0_DevID>1</Port_0_DevID><Port_0_BroadCast>0</Port_0_BroadCast><Port_1_Port>1</Port_1_Port>"
    "<Port_1_Baud>7</Port_1_Baud><Port_1_Par>0</Port_1_Par><Port_1_DevID>1</Port_1_DevID>"
    "<Port_1_BroadCast>0</Port_1_BroadCast><Opt_Off_Reg>0</Opt_Off_Reg><Opt_Off_Status>0</Opt_Off_Status>"
    "<Ethernet_IP1>192</Ethernet_IP1><Ethernet_IP2>168</Ethernet_IP2><Ethernet_IP3>0</Ethernet_IP3>"
    "<Ethernet_IP4>10</Ethernet_IP4><Ethernet_SM1>255</Ethernet_SM1><Ethernet_SM2>255</Ethernet_SM2>"
    "<Ethernet_SM3>255</Ethernet_SM3><Ethernet_SM4>0</Ethernet_SM4><Ethernet_GAT1>192</Ethernet_GAT1>"
    "<Ethernet_GAT2>168</Ethernet_GAT2><Ethernet_GAT3>0</Ethernet_GAT3><Ethernet_GAT4>1</Ethernet_GAT4>"
    "<Ethernet_EN_GAT>0</Ethernet_EN_GAT></Par_Gen><!--SW_VERSION = 2.001-->";

TEST(ParGenFile, WriterGivesTheExactBytes)
{
    EXPECT_EQ(writeParGen(ParGenSet::noFile()), kNoFileBytes);
}

// Parses and converts in one step. On a parse failure it records a failed expectation carrying the
// error text and returns a default-constructed set, so the caller's comparisons still run, against
// that empty set.
ParGenSet read(const QByteArray& xml)
{
    const Result<ParGenDocument> document = parseParGen(xml);
    EXPECT_TRUE(document.has_value()) << errorOf(document).toStdString();
    return document ? parGenSetOf(*document) : ParGenSet{};
}

TEST(ParGenFile, RoundTripOfEveryKind)
{
    ParGenSet set = ParGenSet::noFile();
    set.setIndex(ParId::DeviceType, 0);
    set.setIndex(ParId::Port0Baud, 3);
    set.setIndex(ParId::Port1Parity, 2);
    set.setIndex(ParId::Port1Baud, 9);   // outside the list: no selection
    // A text element keeps its leading blank and its $ verbatim through the round trip.
    set.setText(ParId::Port0DevId, QStringLiteral(" $0A"));
    // XML special characters in a text must be escaped by the writer and restored by the reader,
    // or the set would not compare equal.
    set.setText(ParId::Ip4, QStringLiteral("abc & <x>"));
    // An empty text must come back empty, not as the element's no-file value.
    set.setText(ParId::OffsetRegisters, QString());
    set.setFlag(ParId::Port1Broadcast, true);
    set.setFlag(ParId::GatewayEnabled, true);
    // An index outside the choices is stored as -1, and text() of a choice gives its index as
    // decimal text, so this reads "-1".
    EXPECT_EQ(set.index(ParId::Port1Baud), -1);
    EXPECT_EQ(set.text(ParId::Port1Baud), QStringLiteral("-1"));
    EXPECT_EQ(read(writeParGen(set)), set);
}

TEST(ParGenFile, NoFileAndMissingDeviceTypeDiffer)
{
    // The no-file value of DeviceType is 1, but a DeviceType missing from a file that is read
    // gives 0. These two defaults are kept apart while every other element uses one default.
    EXPECT_EQ(ParGenSet::noFile().index(ParId::DeviceType), 1);
    const ParGenSet empty = read("<Par_Gen></Par_Gen>");
    EXPECT_EQ(empty.index(ParId::DeviceType), 0);
    // Every other value falls back to its no-file value.
    ParGenSet expected = ParGenSet::noFile();
    expected.setIndex(ParId::DeviceType, 0);
    EXPECT_EQ(empty, expected);
}

// One fallback case: a fragment placed inside <Par_Gen>, the element it targets, and the text
// set.text() must give afterwards.
struct ElementCase {
    const char* xml;       // children of the root
    ParId id;
    const char* expected;  // the stored text
};

TEST(ParGenFile, PerElementFallbacks)
{
    // For a choice such as baud, an integer outside the list (9, -1) gives -1. Text that is not a
    // number, or empty text, keeps the no-file 7. A leading $ or a leading blank is accepted.
    // DeviceType follows the same rules, with 0 as its missing value. A flag takes only the exact
    // text 1: "true", "2" and "01" give 0. A text element keeps its content as written, blanks
    // included, but content holding a child element or a comment falls back to its default. Only
    // the first duplicate counts, and names match with case.
    const ElementCase cases[] = {
        {"<Port_0_Baud>9</Port_0_Baud>", ParId::Port0Baud, "-1"},
        {"<Port_0_Baud>-1</Port_0_Baud>", ParId::Port0Baud, "-1"},
        {"<Port_0_Baud>abc</Port_0_Baud>", ParId::Port0Baud, "7"},
        {"<Port_0_Baud></Port_0_Baud>", ParId::Port0Baud, "7"},
        {"<Port_0_Baud>$3</Port_0_Baud>", ParId::Port0Baud, "3"},
        {"<Port_0_Baud> 2</Port_0_Baud>", ParId::Port0Baud, "2"},
        {"<Device_Type_Type>x</Device_Type_Type>", ParId::DeviceType, "0"},
        {"<Device_Type_Type>2</Device_Type_Type>", ParId::DeviceType, "-1"},
        {"<Port_0_BroadCast>true</Port_0_BroadCast>", ParId::Port0Broadcast, "0"},
        {"<Port_0_BroadCast>2</Port_0_BroadCast>", ParId::Port0Broadcast, "0"},
        {"<Port_0_BroadCast>01</Port_0_BroadCast>", ParId::Port0Broadcast, "0"},
        {"<Port_0_BroadCast>1</Port_0_BroadCast>", ParId::Port0Broadcast, "1"},
        {"<Port_0_DevID>abc</Port_0_DevID>", ParId::Port0DevId, "abc"},
        {"<Port_0_DevID></Port_0_DevID>", ParId::Port0DevId, ""},
        {"<Port_0_DevID> 7 </Port_0_DevID>", ParId::Port0DevId, " 7 "},
        {"<Port_0_DevID><x>5</x></Port_0_DevID>", ParId::Port0DevId, "1"},
        {"<Port_0_DevID>5<!-- c --></Port_0_DevID>", ParId::Port0DevId, "1"},
        {"<Ethernet_IP1>1</Ethernet_IP1><Ethernet_IP1>2</Ethernet_IP1>", ParId::Ip1, "1"},
        {"<ethernet_ip1>7</ethernet_ip1>", ParId::Ip1, "192"},
        {"<Ethernet_EN_GAT>1</Ethernet_EN_GAT>", ParId::GatewayEnabled, "1"},
    };
    for (const ElementCase& c : cases) {
        // Wraps each fragment in the usual root, so only the child content varies from case to
        // case.
        const ParGenSet set = read(QByteArray("<Par_Gen>") + c.xml + "</Par_Gen>");
        EXPECT_EQ(set.text(c.id), QString::fromLatin1(c.expected)) << c.xml;
    }
}

TEST(ParGenFile, RootIsTheDocumentElementWhateverItsNameAndWhatStandsBefore)
{
    // The reader takes the document element as the root whatever its name, and skips comments, the
    // XML declaration and processing instructions that come before it.
    for (const char* xml : {"<Other><Port_0_DevID>42</Port_0_DevID></Other>",
                            "<!-- by hand --><Par_Gen><Port_0_DevID>42</Port_0_DevID></Par_Gen>",
                            "<?xml version=\"1.0\"?><?pi?><Par_Gen><Port_0_DevID>42</Port_0_DevID></Par_Gen>"}) {
        EXPECT_EQ(read(xml).text(ParId::Port0DevId), QStringLiteral("42")) << xml;
    }
}

// A file edited by hand: the elements in any order, one of them twice (the
// first counts), one only inside another element (not the root's own, so
// missing), names that are no element of the file, comments between.
TEST(ParGenFile, ElementsAreTakenInAnyOrderTheFirstOfANameCounts)
{
    const Result<ParGenDocument> document = parseParGen(
        "<Par_Gen><Ethernet_EN_GAT>1</Ethernet_EN_GAT><!-- by hand --><Port_0_DevID>7</Port_0_DevID>"
        "<Notes>Pumpe Süd</Notes><Device_Type_Type>0</Device_Type_Type><Port_0_DevID>9</Port_0_DevID>"
        "<Port_0_Baud>3</Port_0_Baud><Extra><Port_1_DevID>5</Port_1_DevID></Extra>"
        "<Port_0_Baud>4</Port_0_Baud><Opt_Off_Reg>100</Opt_Off_Reg></Par_Gen>");
    ASSERT_TRUE(document.has_value()) << errorOf(document).toStdString();
    // Raw texts expected in the document itself. A nullopt marks an element counted as missing:
    // Port_1_DevID appears only nested inside Extra, and Port_0_Par does not appear at all.
    const struct {
        ParId id;
        std::optional<QString> text;
    } cases[] = {
        {ParId::GatewayEnabled, QStringLiteral("1")}, {ParId::Port0DevId, QStringLiteral("7")},
        {ParId::DeviceType, QStringLiteral("0")},             {ParId::Port0Baud, QStringLiteral("3")},
        {ParId::OffsetRegisters, QStringLiteral("100")},      {ParId::Port1DevId, std::nullopt},
        {ParId::Port0Parity, std::nullopt},
    };
    for (const auto& c : cases) {
        // document->element is indexed by the integer value of the ParId, the same index as
        // kParElements, which supplies the name for the failure message.
        EXPECT_EQ(document->element[size_t(c.id)], c.text) << kParElements[size_t(c.id)].name;
    }

    // Every element, last first: the same values as in the usual order.
    ParGenSet set = ParGenSet::noFile();
    set.setText(ParId::Port1DevId, QStringLiteral("33"));
    set.setText(ParId::Ip3, QStringLiteral("12"));
    QByteArray reversed = "<Par_Gen>";
    // Writes every element from the last ParId down to 0, using set.text() so choices and flags go
    // out as their stored text. Reading this and writing again must give the same bytes as writing
    // set directly.
    for (int i = kParCount - 1; i >= 0; --i) {
        const QByteArray name(kParElements[size_t(i)].name);
        reversed += '<' + name + '>' + set.text(ParId(i)).toUtf8() + "</" + name + '>';
    }
    reversed += "</Par_Gen>";
    EXPECT_EQ(writeParGen(read(reversed)), writeParGen(set));
}

TEST(ParGenFile, NotWellFormedIsAnError)
{
    // The second argument is the path used in messages: a truncated document must fail with an
    // error that names it.
    const Result<ParGenDocument> document = parseParGen("<Par_Gen><Port_0_DevID>", QStringLiteral("/x/ParGen.xml"));
    EXPECT_FALSE(document.has_value());
    EXPECT_TRUE(errorOf(document).contains(QStringLiteral("/x/ParGen.xml")));
}

TEST(ParGenFile, LoadAndSaveOnDisk)
{
    TempRoot root;
    const QString path = root.file("ParGen.xml");
    // With no file at the path, loading still succeeds, with exists false and the no-file values.
    Result<ParGenLoad> load = loadParGen(path);
    ASSERT_TRUE(load.has_value());
    EXPECT_FALSE(load->exists);
    EXPECT_EQ(load->values, ParGenSet::noFile());

    ParGenSet set = ParGenSet::noFile();
    set.setText(ParId::Port1DevId, QStringLiteral("17"));
    EXPECT_EQ(errorOf(saveParGen(path, set)), QString());
    // After a save, exists is true and both the converted set and the raw document text match what
    // was saved.
    load = loadParGen(path);
    ASSERT_TRUE(load.has_value());
    EXPECT_TRUE(load->exists);
    EXPECT_EQ(load->values, set);
    EXPECT_EQ(load->document.element[size_t(ParId::Port1DevId)], QStringLiteral("17"));

    // A truncated file makes loadParGen fail with a message that names the file.
    root.write("ParGen.xml", "<Par_Gen>");
    load = loadParGen(path);
    ASSERT_FALSE(load.has_value());
    EXPECT_TRUE(errorOf(load).contains(QStringLiteral("ParGen.xml"))) << errorOf(load).toStdString();
    // A broken file is replaced whole by the next save.
    EXPECT_EQ(errorOf(saveParGen(path, set)), QString());
    EXPECT_EQ(root.read("ParGen.xml"), writeParGen(set));
}

TEST(ParGenFile, ElementNamesAndControls)
{
    // parIdOf maps an element name to its ParId with exact case. kParElements also holds, for each
    // element, the name of its window control.
    EXPECT_EQ(parIdOf(QStringLiteral("Ethernet_EN_GAT")), ParId::GatewayEnabled);
    EXPECT_EQ(parIdOf(QStringLiteral("Device_Type_Type")), ParId::DeviceType);
    EXPECT_FALSE(parIdOf(QStringLiteral("device_type_type")).has_value());
    EXPECT_STREQ(kParElements[size_t(ParId::Port1Interface)].control, "CB_Port1_Serial");
}

} // namespace
