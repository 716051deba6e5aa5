/*
 * Checks the update-job builders against exact expected text. updateOptions appends four tokens
 * chosen by option and read-back, and serialCommandLine adds a port prefix and two quoted file
 * paths. ethernetUpdateJob renders an XML job with one Operation per updated part, and
 * saveEthernetUpdateJob writes it into a folder. splitWindowsCommandLine and quoteWindowsArgument
 * are tested against the Windows argument rules and against each other, so the serial tests can
 * split a built line back into its arguments. The helpers job and operationsOf build a fixed job
 * and read the XML back with pugixml, so cases compare fields instead of whole text.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <pugixml.hpp>

#include "core/util/WindowsCommandLine.h"
#include "support/FileSizeLimit.h"
#include "support/TempRoot.h"
#include "core/update/UpdateJob.h"
#include "support/ResultText.h"

using namespace cs48213;

namespace {

TEST(UpdateOptions, FourTokensPerOption)
{
    struct Case {
        int option;
        bool readBack;
        const char* tokens;
    };
    // Option 0 gives both halves, 1 the firmware half and 2 the configuration half; read-back
    // false turns the second token of each kept half into NO, e.g. option 1 without read-back
    // gives "FW NO NO NO ". Options outside 0..2 add nothing.
    const Case cases[] = {
        {0, true, "FW FR PW PR "},  {0, false, "FW NO PW NO "}, {1, true, "FW FR NO NO "},
        {1, false, "FW NO NO NO "}, {2, true, "NO NO PW PR "},  {2, false, "NO NO PW NO "},
        {-1, true, ""},             {3, false, ""},
    };
    // The leading "x " shows the tokens are appended after whatever is passed in, each followed by
    // a blank.
    for (const Case& c : cases) {
        EXPECT_EQ(updateOptions(QStringLiteral("x "), UpdateOption(c.option), c.readBack), QStringLiteral("x ") + c.tokens)
            << c.option << " " << c.readBack;
    }
}

TEST(SerialCommandLine, PortTokensAndBothQuotedFiles)
{
    const QString master = QStringLiteral("/opt/cs/MASTER");
    // The blank in the project folder is why both file paths must come out quoted.
    const QString project = QStringLiteral("/opt/cs/PROJECTS/Plant North");
    EXPECT_EQ(serialCommandLine(QStringLiteral("COM3"), UpdateOption::FirmwareAndConfiguration, true, master, project),
              QStringLiteral("\\\\.\\COM3 FW FR PW PR \"/opt/cs/MASTER/sim48213.sim\" "
                             "\"/opt/cs/PROJECTS/Plant North/bin/bank.bin\""));
    EXPECT_EQ(serialCommandLine(QStringLiteral("COM12"), UpdateOption::FirmwareOnly, false, master, project),
              QStringLiteral("\\\\.\\COM12 FW NO NO NO \"/opt/cs/MASTER/sim48213.sim\" "
                             "\"/opt/cs/PROJECTS/Plant North/bin/bank.bin\""));
    EXPECT_EQ(serialCommandLine(QStringLiteral("COM1"), UpdateOption::ConfigurationOnly, false, master, project),
              QStringLiteral("\\\\.\\COM1 NO NO PW NO \"/opt/cs/MASTER/sim48213.sim\" "
                             "\"/opt/cs/PROJECTS/Plant North/bin/bank.bin\""));
    // No port found: the line starts with the prefix and a blank all the same.
    EXPECT_TRUE(serialCommandLine(QString(), UpdateOption::FirmwareAndConfiguration, true, master, project).startsWith(QStringLiteral("\\\\.\\ FW ")));
}

// Folder names holding quotes, a quote-blank-quote run, a trailing backslash and a tab must all
// split back into exactly the path that went in.
TEST(SerialCommandLine, TheUpdaterGetsEachPathBackWhateverTheFolderNames)
{
    const QString master = QStringLiteral("/t/MASTER");
    for (const QString& project : {QStringLiteral("/t/PROJECTS/a\"b"), QStringLiteral("/t/PROJECTS/x\" \"y\\"),
                                  QStringLiteral("/t/PROJECTS/tab\there")}) {
        const QStringList args = splitWindowsCommandLine(serialCommandLine(QStringLiteral("COM2"), UpdateOption::FirmwareAndConfiguration, true, master, project));
        // Asserting the count first stops this case before the index reads below can run past a
        // shorter list.
        ASSERT_EQ(args.size(), 7) << project.toStdString();
        EXPECT_EQ(args[0], QStringLiteral("\\\\.\\COM2"));
        EXPECT_EQ(args.mid(1, 4), (QStringList{"FW", "FR", "PW", "PR"}));
        EXPECT_EQ(args[5], QStringLiteral("/t/MASTER/sim48213.sim"));
        // The configuration file is always bin/bank.bin under the project folder, and the firmware
        // file is sim48213.sim under MASTER.
        EXPECT_EQ(args[6], project + QStringLiteral("/bin/bank.bin"));
    }
}

// Builds a job with fixed folders and an address kept exactly as typed, zero-padded octet
// included, which the exact-file test expects verbatim.
EthernetJob job(int option, bool readBack)
{
    EthernetJob j;
    j.ipAddress = QStringLiteral("192.168.010.5");
    j.option = UpdateOption(option);
    j.readBack = readBack;
    j.masterDir = QStringLiteral("/t/MASTER");
    j.projectDir = QStringLiteral("/t/PROJECTS/P");
    return j;
}

// The firmware Operation expected for option 0 with read-back: it names Sim48213K.sim rather than
// the serial sim48213.sim, writes CSS, and does not go to the application after, because a
// configuration Operation follows.
const char* const kFirmwareOperation =
    "<Operation><Ope_Protection_Enabled></Ope_Protection_Enabled><Ope_GoToBoot_Before>0</Ope_GoToBoot_Before>"
    "<Ope_GoToApp_Before>0</Ope_GoToApp_Before><Ope_IP_Address></Ope_IP_Address><Ope_Port>2008</Ope_Port>"
    "<Ope_Port_Sec>2007</Ope_Port_Sec><Ope_Erase_Memory>0</Ope_Erase_Memory>"
    "<Ope_FileName>/t/MASTER/Sim48213K.sim</Ope_FileName><Ope_Start_Address>0x8000</Ope_Start_Address>"
    "<Ope_Memory_Type>0</Ope_Memory_Type><Ope_Bank_Type>1</Ope_Bank_Type><Ope_Read_Back>1</Ope_Read_Back>"
    "<Ope_Write_CSS>1</Ope_Write_CSS><Ope_Address_CSS>0x07A00</Ope_Address_CSS>"
    "<Ope_Command_CSS>0x02</Ope_Command_CSS><Ope_Write_Internal_Data>0</Ope_Write_Internal_Data>"
    "<Ope_WID_Address>0x07810</Ope_WID_Address><Ope_WID_Command>0x02</Ope_WID_Command>"
    "<Ope_WID_Data>0x00, 0x00, 0x00, 0x01</Ope_WID_Data><Ope_GoToApp_After>0</Ope_GoToApp_After></Operation>";

// The configuration Operation: it names bankK.bin under the project's bin folder, does not write
// CSS, and ends with going to the application, being the last Operation.
const char* const kConfigurationOperation =
    "<Operation><Ope_Protection_Enabled></Ope_Protection_Enabled><Ope_GoToBoot_Before>0</Ope_GoToBoot_Before>"
    "<Ope_GoToApp_Before>0</Ope_GoToApp_Before><Ope_IP_Address></Ope_IP_Address><Ope_Port>2008</Ope_Port>"
    "<Ope_Port_Sec>2007</Ope_Port_Sec><Ope_Erase_Memory>0</Ope_Erase_Memory>"
    "<Ope_FileName>/t/PROJECTS/P/bin/bankK.bin</Ope_FileName><Ope_Start_Address>0x07000</Ope_Start_Address>"
    "<Ope_Memory_Type>0</Ope_Memory_Type><Ope_Bank_Type>2</Ope_Bank_Type><Ope_Read_Back>1</Ope_Read_Back>"
    "<Ope_Write_CSS>0</Ope_Write_CSS><Ope_Address_CSS>0x07A00</Ope_Address_CSS>"
    "<Ope_Command_CSS>0x02</Ope_Command_CSS><Ope_Write_Internal_Data>0</Ope_Write_Internal_Data>"
    "<Ope_WID_Address>0x07810</Ope_WID_Address><Ope_WID_Command>0x02</Ope_WID_Command>"
    "<Ope_WID_Data>0x00, 0x00, 0x00, 0x01</Ope_WID_Data><Ope_GoToApp_After>1</Ope_GoToApp_After></Operation>";

TEST(EthernetJobFile, FirmwareAndConfigurationGiveTheExactFile)
{
    // The whole file is compared byte for byte: header fields first, then firmware before
    // configuration inside Operations, with no XML declaration.
    const QByteArray expected =
        QByteArray("<Ethernet_Update><Version>1000</Version><Title>Orvane - CS48213 Ethernet Update</Title>"
                   "<IP_Address_Dev>192.168.010.5</IP_Address_Dev><Application_Port>10000</Application_Port>"
                   "<Boot_Port>2008</Boot_Port><Boot_Port_Sec>2007</Boot_Port_Sec>"
                   "<Address_Protection>0x07800</Address_Protection>"
                   "<Protections><Protection>0x70</Protection></Protections><Operations>")
        + kFirmwareOperation + kConfigurationOperation + "</Operations></Ethernet_Update>";
    EXPECT_EQ(ethernetUpdateJob(job(0, true)), expected);
}

// Holds the four Operation fields that vary between options, as the text of each element.
struct OperationView {
    QString fileName, readBack, writeCss, goToAppAfter;
};

// Uses EXPECT rather than ASSERT because gtest's ASSERT cannot return from a function with a
// value. A buffer that fails to load yields no operations, so the caller's size check then fails.
std::vector<OperationView> operationsOf(const QByteArray& bytes)
{
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
    std::vector<OperationView> ops;
    for (pugi::xml_node o : doc.child("Ethernet_Update").child("Operations").children()) {
        // Every child of Operations must be an Operation element.
        EXPECT_STREQ(o.name(), "Operation");
        ops.push_back({QString::fromUtf8(o.child_value("Ope_FileName")), QString::fromUtf8(o.child_value("Ope_Read_Back")),
                       QString::fromUtf8(o.child_value("Ope_Write_CSS")),
                       QString::fromUtf8(o.child_value("Ope_GoToApp_After"))});
    }
    return ops;
}

TEST(EthernetJobFile, OperationsOfEachOption)
{
    const QString firmware = QStringLiteral("/t/MASTER/Sim48213K.sim");
    const QString config = QStringLiteral("/t/PROJECTS/P/bin/bankK.bin");
    struct Case {
        int option;
        bool readBack;
        std::vector<std::array<QString, 4>> ops;   // file, read back, write CSS, go to app after
    };
    // Only the last Operation goes to the application after, CSS is written only with firmware,
    // read-back is copied into each Operation, and an unknown option gives an empty Operations
    // list.
    const Case cases[] = {
        {0, false, {{firmware, "0", "1", "0"}, {config, "0", "0", "1"}}},
        {1, true, {{firmware, "1", "1", "1"}}},
        {1, false, {{firmware, "0", "1", "1"}}},
        {2, false, {{config, "0", "0", "1"}}},
        {2, true, {{config, "1", "0", "1"}}},
        {-1, true, {}},
    };
    for (const Case& c : cases) {
        const std::vector<OperationView> ops = operationsOf(ethernetUpdateJob(job(c.option, c.readBack)));
        // Asserting the size first keeps the indexed comparisons below within both lists.
        ASSERT_EQ(ops.size(), c.ops.size()) << c.option;
        for (size_t i = 0; i < ops.size(); ++i) {
            EXPECT_EQ(ops[i].fileName, c.ops[i][0]) << c.option;
            EXPECT_EQ(ops[i].readBack, c.ops[i][1]) << c.option;
            EXPECT_EQ(ops[i].writeCss, c.ops[i][2]) << c.option;
            EXPECT_EQ(ops[i].goToAppAfter, c.ops[i][3]) << c.option;
        }
    }
}

TEST(EthernetJobFile, AddressAsTypedStaysWellFormed)
{
    EthernetJob j = job(2, true);
    // The address holds XML markup characters; loading the bytes back and getting the same text
    // shows they were escaped.
    j.ipAddress = QStringLiteral("10.<0>.&.1");
    pugi::xml_document doc;
    const QByteArray bytes = ethernetUpdateJob(j);
    ASSERT_TRUE(doc.load_buffer(bytes.constData(), size_t(bytes.size())));
    EXPECT_STREQ(doc.child("Ethernet_Update").child_value("IP_Address_Dev"), "10.<0>.&.1");
    EXPECT_FALSE(bytes.startsWith("<?xml"));
}

TEST(EthernetJobFile, SavedNextToTheTool)
{
    TempRoot root;
    // The old content is longer than the new job, so any leftover tail would show that the file
    // was not fully replaced.
    root.write("Ethernet_Update.xml", "an older job that is longer than the new one will be, by far, so truncation shows");
    EXPECT_TRUE(errorOf(saveEthernetUpdateJob(root.path(), job(1, true))).isEmpty());
    EXPECT_EQ(root.read("Ethernet_Update.xml"), ethernetUpdateJob(job(1, true)));
    // Saving into a folder that does not exist must return an error.
    EXPECT_FALSE(errorOf(saveEthernetUpdateJob(root.file("missing"), job(1, true))).isEmpty());

    // A full disk keeps the job that was there and says why.
    const QByteArray kept = root.read("Ethernet_Update.xml");
    // A size cap of 0 or 10 bytes stands in for a full disk: the save must report the system's
    // "File too large" text and leave the earlier job byte for byte.
    for (rlim_t limit : {rlim_t(0), rlim_t(10)}) {
        QString error;
        {
            FileSizeLimit cap(limit);
            error = errorOf(saveEthernetUpdateJob(root.path(), job(2, false)));
        }
        EXPECT_TRUE(error.contains(QStringLiteral("File too large"))) << error.toStdString();
        EXPECT_EQ(root.read("Ethernet_Update.xml"), kept);
    }
}

// The table of Microsoft's "Parsing C++ command-line arguments".
TEST(WindowsCommandLine, SplitsAsTheMicrosoftRuntimeDoes)
{
    struct Case {
        const char* line;
        QStringList args;
    };
    // Worked row: in a\\\"b the first two backslashes become one and the third escapes the quote,
    // giving a\"b; in a\\\b no quote follows, so all three backslashes stay.
    const Case cases[] = {
        {R"("a b c" d e)", {"a b c", "d", "e"}},
        {R"("ab\"c" "\\" d)", {"ab\"c", "\\", "d"}},
        {R"(a\\\b d"e f"g h)", {"a\\\\\\b", "de fg", "h"}},
        {R"(a\\\"b c d)", {"a\\\"b", "c", "d"}},
        {R"(a\\\\"b c" d e)", {"a\\\\b c", "d", "e"}},
        {R"(a"b"" c d)", {"ab\" c d"}},
        // and the edges around them
        {"", {}},
        {" \t ", {}},
        {R"("")", {""}},
        {R"(a "" b)", {"a", "", "b"}},
        {"a\tb  c ", {"a", "b", "c"}},
        {R"(\\.\COM3 FW)", {"\\\\.\\COM3", "FW"}},
        {R"("unterminated arg)", {"unterminated arg"}},
        {R"(trailing\)", {"trailing\\"}},
    };
    // Cases past the published table: empty and blank-only lines give no arguments, "" gives one
    // empty argument, an unclosed quote runs to the end, and a trailing backslash is kept.
    for (const Case& c : cases) {
        EXPECT_EQ(splitWindowsCommandLine(QString::fromUtf8(c.line)), c.args) << c.line;
    }
}

TEST(WindowsCommandLine, QuotingRoundTrips)
{
    // The empty string must come back as one empty argument, and a lone tab as itself, so both
    // must be quoted.
    const QString samples[] = {QStringLiteral("plain"), QString(), QStringLiteral("with blank"),
                               QStringLiteral("q\"uote"), QStringLiteral("end\\"), QStringLiteral("a\\\\\"b"),
                               QStringLiteral("\\\\server\\share\\x y\\"), QStringLiteral("\t")};
    for (const QString& s : samples) {
        EXPECT_EQ(splitWindowsCommandLine(quoteWindowsArgument(s)), QStringList{s}) << s.toStdString();
    }
    // A path with no blank is still wrapped in quotes, and its backslashes are left as they are.
    EXPECT_EQ(quoteWindowsArgument(QStringLiteral("C:\\Tool\\MASTER\\sim48213.sim")),
              QStringLiteral("\"C:\\Tool\\MASTER\\sim48213.sim\""));
}

} // namespace
