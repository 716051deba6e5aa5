// Values as people write them, and the JSON documents, read back.

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "CliSupport.h"
#include "core/config/SettingsFile.h"
#include "core/params/ParameterSet.h"
#include "support/TempRoot.h"

using namespace cs48213;

namespace {

// The configuration file of "Plant", relative to the temporary root; the tests write it directly
// to set up stored values and read it back to check that a refused command left it unchanged.
const QString kPlantFile = QStringLiteral("PROJECTS/Plant/ParGen.xml");

// Writes a language file under LANGUAGE/ and a settings file whose languageName selects it, so the
// CLI run later in that root reads its yes and no words from these texts. As the German case below
// shows, STR1180 and STR1181 supply the extra words accepted for yes and no.
void useLanguage(const TempRoot& root, const QString& name, const QByteArray& texts)
{
    root.write("LANGUAGE/" + name + ".lng", texts);
    StoredSettings s;
    s.languageName = name;
    root.write(kSettingsFileName, writeSettings(s));
}

// Parses the run's standard output as one JSON object. The checks are EXPECT, not ASSERT, so on
// bad output the test goes on and gets an empty object, whose missing keys then fail the later
// checks.
QJsonObject jsonOf(const CliRun& run)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
}

// The stored file holds raw indexes; --values turns them into the words the window shows, and a
// stored index outside the list shows as nothing.
TEST(CliValues, ShowValuesAsTheWindowShowsThem)
{
    TempRoot root;
    root.mkdir("PROJECTS/Plant/bin");
    root.write(kPlantFile, "<Par_Gen><Port_0_Baud>3</Port_0_Baud><Port_1_Par>1</Port_1_Par><Port_1_Baud>9</Port_1_Baud>"
                           "<Port_0_BroadCast>1</Port_0_BroadCast><Port_0_DevID> $0A</Port_0_DevID></Par_Gen>");
    // Worked through the expected lines: Port_0_Baud 3 is the fourth baud in the list, 9600;
    // Port_1_Par 1 is EVEN; Port_1_Baud 9 is past the last index 7 and prints empty; Port_0_Par,
    // not stored, shows NONE.
    const CliRun run = runCliIn(root.path(), {"show", "Plant", "--values"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList lines = run.lines();
    // Show prints one line for every element, 25 in all, in element order, which is why a fixed
    // index picks a line here and in the tests below.
    ASSERT_EQ(lines.size(), 25);
    const char* expected[] = {"Device_Type_Type=Without Ethernet Port", "Port_0_Baud=9600", "Port_0_Par=NONE",
                              "Port_0_DevID= $0A", "Port_0_BroadCast=yes", "Port_1_Port=RS485", "Port_1_Baud=",
                              "Port_1_Par=EVEN", "Port_1_DevID=1", "Port_1_BroadCast=no"};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(lines[i], QString::fromUtf8(expected[i]));
    EXPECT_EQ(lines[24], QStringLiteral("Ethernet_EN_GAT=no"));
    // Without --values nothing changed.
    EXPECT_EQ(runCliIn(root.path(), {"show", "Plant"}).lines().value(1), QStringLiteral("Port_0_Baud=3"));
}

// One assignment run through set, the element it touches, and the raw text that plain show must
// then print for that element.
struct SetCase {
    QStringList assignments;
    ParId id;
    const char* stored;
};

// Every case runs in the same root, one after another, so each starts from what the earlier cases
// left behind. The "sa" case relies on this: it is refused with exit 2 and Port_1_BroadCast keeps
// 0.
TEST(CliValues, SetTakesBothFormsInBothLanguages)
{
    TempRoot root;
    useLanguage(root, QStringLiteral("Italiano"), "STR1180 = S\xC3\xAC\nSTR1181 = No\n");
    root.mkdir("PROJECTS/Plant/bin");
    const SetCase cases[] = {
        {{"Port_0_Baud=115200"}, ParId::Port0Baud, "7"},
        {{"Port_0_Baud=2"}, ParId::Port0Baud, "2"},
        {{"Port_0_Par=even"}, ParId::Port0Parity, "1"},
        {{"Port_1_Port=rs232"}, ParId::Port1Interface, "0"},
        {{"Device_Type_Type=WITHOUT ETHERNET PORT"}, ParId::DeviceType, "0"},
        {{"Port_0_BroadCast=yes"}, ParId::Port0Broadcast, "1"},
        {{"Port_0_BroadCast=0"}, ParId::Port0Broadcast, "0"},
        {{"Port_0_BroadCast=S\xC3\x8C"}, ParId::Port0Broadcast, "1"},   // the settings' language, other case
        {{"Port_1_BroadCast=sa"}, ParId::Port1Broadcast, "0"},          // refused below: stays 0
        {{"Port_1_BroadCast=si"}, ParId::Port1Broadcast, "1"},          // typed without the accent
        {{"Port_1_BroadCast=0"}, ParId::Port1Broadcast, "0"},
        {{"Port_1_BroadCast=S\xC3\x8D"}, ParId::Port1Broadcast, "1"},   // the Spanish accent
        {{"Ethernet_EN_GAT=no"}, ParId::GatewayEnabled, "0"},
    };
    for (const SetCase& c : cases) {
        const CliRun run = runCliIn(root.path(), QStringList{"set", "Plant"} + c.assignments);
        // Only this assignment is meant to be refused; all the others must exit 0.
        const bool refused = c.assignments.first() == u"Port_1_BroadCast=sa";
        EXPECT_EQ(run.code, refused ? 2 : 0) << c.assignments.first().toStdString() << run.err.toStdString();
        const CliRun shown = runCliIn(root.path(), {"show", "Plant"});
        // The show line is found by the element's id and compared with the element's name plus the
        // raw stored text, so a value given by name, such as 115200, must come back as its index,
        // 7.
        EXPECT_EQ(shown.lines().value(int(c.id)),
                  QLatin1String(kParElements[size_t(c.id)].name) + u'=' + QString::fromLatin1(c.stored))
            << c.assignments.first().toStdString();
    }
}

// The tool in a language it ships, as a technician abroad has it set.
void useShippedLanguage(const TempRoot& root, const QString& name)
{
    // CS_SOURCE_DIR is supplied by the build, so the test reads the language file the tool ships,
    // not one it writes itself.
    QFile shipped(QStringLiteral(CS_SOURCE_DIR "/data/LANGUAGE/") + name + QStringLiteral(".lng"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << shipped.fileName().toStdString();
    useLanguage(root, name, shipped.readAll());
}

// Yes and no as an Italian or Spanish keyboard types them: the accent may be
// missing, the case any. A flag value and the question before a deletion
// take the same words; the question also takes the "y" it offers.
TEST(CliValues, YesAndNoAsTypedWithTheShippedItalianAndSpanish)
{
    struct Case {
        const char* typed;
        const char* stored;   // what set stores for the flag; nullptr: refused, exit 2
        bool deletes;         // as the answer to "Delete ...? [y/N]"
    };
    // A word has two outcomes: what set stores and whether the delete prompt accepts it. "y" is
    // accepted only by the prompt, while "s", "sa", "si si", "oui" and the empty answer are
    // refused by both.
    const Case cases[] = {
        {"si", "1", true},   {"Sì", "1", true},   {"SI", "1", true},     {"sí", "1", true},
        {"SÍ", "1", true},   {"yes", "1", true},  {"no", "0", false},    {"NO", "0", false},
        {"y", nullptr, true}, {"s", nullptr, false}, {"sa", nullptr, false}, {"si si", nullptr, false},
        {"oui", nullptr, false}, {"", nullptr, false},
    };
    // Each language and word gets a new TempRoot, so a deletion in one case never takes the
    // configuration away from the next.
    for (const char* language : {"Italiano", "Español"}) {
        for (const Case& c : cases) {
            const QString typed = QString::fromUtf8(c.typed);
            SCOPED_TRACE(std::string(language) + ": \"" + c.typed + '"');
            TempRoot root;
            useShippedLanguage(root, QString::fromUtf8(language));
            root.mkdir("PROJECTS/Plant/bin");
            // The flag starts opposite to what the word sets, so a word that
            // changed nothing shows.
            const char* before = c.stored && *c.stored == '1' ? "0" : "1";
            // Worked example: for "no", stored is "0", so the flag starts at 1. For a refused
            // word, stored is null and the flag starts at 1, which show must still print
            // afterwards.
            root.write(kPlantFile, QByteArray("<Par_Gen><Port_0_BroadCast>") + before + "</Port_0_BroadCast></Par_Gen>");
            const CliRun set = runCliIn(root.path(), {"set", "Plant", QStringLiteral("Port_0_BroadCast=") + typed});
            EXPECT_EQ(set.code, c.stored ? 0 : 2) << set.err.toStdString();
            EXPECT_EQ(runCliIn(root.path(), {"show", "Plant"}).lines().value(int(ParId::Port0Broadcast)).toStdString(),
                      std::string("Port_0_BroadCast=") + (c.stored ? c.stored : before));

            // The typed word is given as the answer to the prompt. Exit 0 means the configuration
            // was deleted and 1 means the answer declined it.
            const CliRun asked = runCliAnswering(root.path(), {"delete", "Plant"}, typed);
            EXPECT_TRUE(asked.err.contains("Delete the configuration \"Plant\"")) << asked.err.toStdString();
            EXPECT_EQ(asked.code, c.deletes ? 0 : 1) << asked.err.toStdString();
            // The file is gone exactly when the answer counted as yes.
            EXPECT_EQ(root.exists("PROJECTS/Plant/ParGen.xml"), !c.deletes);
        }
    }
}

// Every run puts a valid Port_0_Par=1 before the bad assignment, so the final file check proves
// that one bad value stops the whole set, not just its own element.
TEST(CliValues, AValueThatIsNeitherNamesTheAllowedValues)
{
    TempRoot root;
    useLanguage(root, QStringLiteral("Deutsch"), "STR1180 = ja\nSTR1181 = nein\n");
    root.mkdir("PROJECTS/Plant/bin");
    const QByteArray before = "<Par_Gen><Port_0_Baud>3</Port_0_Baud></Par_Gen>";
    root.write(kPlantFile, before);
    struct Case {
        const char* assignment;
        const char* names;
    };
    // The messages list the allowed values, with the flag's words from the settings' language
    // shown in parentheses. Only a substring is checked, so the Device_Type_Type case does not pin
    // down the ", not ..." ending.
    const Case cases[] = {
        {"Port_0_Baud=115201", "Port_0_Baud takes 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200 or the index 0 to 7, not \"115201\""},
        {"Port_0_Par=MARK", "Port_0_Par takes NONE, EVEN, ODD or the index 0 to 2, not \"MARK\""},
        {"Port_0_BroadCast=true", "Port_0_BroadCast takes yes, no (ja, nein) or 1, 0, not \"true\""},
        {"Device_Type_Type=Ethernet", "Device_Type_Type takes Without Ethernet Port, With Ethernet Port or the index 0 to 1"},
    };
    for (const Case& c : cases) {
        const CliRun run = runCliIn(root.path(), {"set", "Plant", "Port_0_Par=1", c.assignment});
        EXPECT_EQ(run.code, 2) << c.assignment;
        EXPECT_TRUE(run.err.startsWith("cs48213-cli: set: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.names)) << run.err.toStdString();
    }
    EXPECT_EQ(root.read(kPlantFile), before);
}

// Set's help needs no configuration, so an empty root is enough; it must name all kParCount
// elements and describe their ranges.
TEST(CliValues, SetHelpListsEveryElementWithItsValues)
{
    TempRoot root;
    const CliRun run = runCliIn(root.path(), {"set", "--help"});
    EXPECT_EQ(run.code, 0);
    const QString help = QString::fromUtf8(run.out);
    for (int i = 0; i < kParCount; ++i) EXPECT_TRUE(help.contains(QLatin1String(kParElements[size_t(i)].name)));
    for (const char* text : {"1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200 (index 0 to 7)",
                             "a number 1 to 250, checked always", "Modbus device ID on Port 0",
                             "a number 0 to 255, checked with an Ethernet port and the gateway in use",
                             "yes, no (1, 0)", "RS232, RS485 (index 0 to 1)"}) {
        EXPECT_TRUE(help.contains(QString::fromUtf8(text))) << text;
    }
}

// The same queries as plain output, now as JSON documents. In show, "text" is the raw stored
// string and "value" the display word: stored 4 gives 19200.
TEST(CliJson, ShowListSettingsCheckAsDocuments)
{
    TempRoot root;
    root.mkdir("PROJECTS/Plant/bin");
    root.mkdir("PROJECTS/beta");
    root.write(kPlantFile, "<Par_Gen><Device_Type_Type>1</Device_Type_Type><Port_0_Baud>4</Port_0_Baud>"
                           "<Ethernet_SM2>300</Ethernet_SM2></Par_Gen>");

    QJsonObject show = jsonOf(runCliIn(root.path(), {"show", "--json", "Plant"}));
    EXPECT_EQ(show.value("configuration").toString(), QStringLiteral("Plant"));
    const QJsonArray parameters = show.value("parameters").toArray();
    ASSERT_EQ(parameters.size(), 25);
    EXPECT_EQ(parameters[1].toObject().value("element").toString(), QStringLiteral("Port_0_Baud"));
    EXPECT_EQ(parameters[1].toObject().value("text").toString(), QStringLiteral("4"));
    EXPECT_EQ(parameters[1].toObject().value("value").toString(), QStringLiteral("19200"));
    EXPECT_EQ(parameters[24].toObject().value("value").toString(), QStringLiteral("no"));

    // "beta" is expected before "Plant", which plain code-point order would not give, because
    // uppercase P sorts before lowercase b there.
    EXPECT_EQ(jsonOf(runCliIn(root.path(), {"list", "--json"})).value("configurations").toArray(),
              (QJsonArray{"beta", "Plant"}));

    const QJsonObject settings = jsonOf(runCliIn(root.path(), {"settings", "--json"}));
    EXPECT_EQ(settings.value("LanguageName").toString(), QStringLiteral("English"));
    EXPECT_TRUE(settings.value("EnableInternet").isBool());
    EXPECT_EQ(settings.keys().size(), 8);

    const CliRun check = runCliIn(root.path(), {"check", "Plant", "--json"});
    // Ethernet_SM2 300 is outside 0 to 255, so check exits 1 and the document names the failed
    // rule, the element, the message id and the English text.
    EXPECT_EQ(check.code, 1);
    const QJsonObject failed = jsonOf(check);
    EXPECT_FALSE(failed.value("ok").toBool());
    EXPECT_EQ(failed.value("rule").toInt(), 10);
    EXPECT_EQ(failed.value("element").toString(), QStringLiteral("Ethernet_SM2"));
    EXPECT_EQ(failed.value("messageId").toInt(), 485);
    EXPECT_EQ(failed.value("message").toString(), QStringLiteral("Error Ethernet!! SubNet Mask 2 must be between 0 and 255"));

    // A Par_Gen with no elements passes, and a passing document has no "rule" key at all.
    root.write(kPlantFile, "<Par_Gen/>");
    const QJsonObject passed = jsonOf(runCliIn(root.path(), {"check", "Plant", "--json"}));
    EXPECT_TRUE(passed.value("ok").toBool());
    EXPECT_FALSE(passed.contains("rule"));
}

TEST(CliJson, BuildInspectPortsAsDocuments)
{
    TempRoot root;
    root.mkdir("PROJECTS/Plant/bin");
    // Building one configuration that exists and one that does not gives one result each and exit
    // 1; the good one still builds and writes two files.
    const CliRun build = runCliIn(root.path(), {"build", "Plant", "--json", "Gone"});
    EXPECT_EQ(build.code, 1);
    const QJsonArray results = jsonOf(build).value("results").toArray();
    ASSERT_EQ(results.size(), 2);
    EXPECT_TRUE(results[0].toObject().value("ok").toBool());
    const CliRun plain = runCliIn(root.path(), {"build", "Plant"});
    // The JSON deviceType must equal the first line of the plain build.
    EXPECT_EQ(QString::number(results[0].toObject().value("deviceType").toInt()), plain.lines().value(0));
    EXPECT_EQ(results[0].toObject().value("files").toArray().size(), 2);
    EXPECT_FALSE(results[1].toObject().value("ok").toBool());
    EXPECT_TRUE(results[1].toObject().value("error").toString().contains("Gone"));

    // This reads the image that the build above just wrote.
    const CliRun inspect = runCliIn(root.path(), {"inspect", "--json", root.file("PROJECTS/Plant/bin/bankK.bin")});
    EXPECT_EQ(inspect.code, 0) << inspect.err.toStdString();
    const QJsonObject image = jsonOf(inspect);
    EXPECT_EQ(image.value("image").toString(), QStringLiteral("bankK"));
    EXPECT_TRUE(image.value("checksumOk").toBool());
    EXPECT_FALSE(image.value("fields").toObject().isEmpty());
    // Every line of the plain output is in the document (numbers as numbers,
    // the checksum line as checksumOk).
    const CliRun lines = runCliIn(root.path(), {"inspect", root.file("PROJECTS/Plant/bin/bankK.bin")});
    for (const QString& line : lines.lines()) {
        const QString field = line.section(u'=', 0, 0);
        // These two plain lines live outside "fields": the image name and checksumOk.
        if (field == u"image" || field == u"checksum") continue;
        // The value goes through QVariant to text, so a JSON number compares equal to its printed
        // digits.
        EXPECT_EQ(image.value("fields").toObject().value(field).toVariant().toString(), line.section(u'=', 1))
            << line.toStdString();
    }

    const CliRun ports = runCliIn(root.path(), {"ports", "--json"});
    EXPECT_EQ(ports.code, 0);
    const QJsonArray list = jsonOf(ports).value("ports").toArray();
    // The JSON list has as many ports as plain output has lines; the number of machine ports is
    // unknown, so only that count and the COMn naming are checked.
    EXPECT_EQ(list.size(), runCliIn(root.path(), {"ports"}).lines().size());
    for (const QJsonValue& port : list) {
        EXPECT_EQ(port.toObject().value("name").toString(),
                  QStringLiteral("COM%1").arg(port.toObject().value("number").toInt()));
    }
}

TEST(CliBulk, SetAndBuildSeveralConfigurations)
{
    TempRoot root;
    for (const char* dir : {"PROJECTS/A/bin", "PROJECTS/B/bin", "PROJECTS/x=y/bin"}) root.mkdir(dir);
    // B has an Ethernet port and IP1 999, so any write to it fails the check.
    root.write("PROJECTS/B/ParGen.xml", "<Par_Gen><Device_Type_Type>1</Device_Type_Type><Ethernet_IP1>999</Ethernet_IP1></Par_Gen>");
    const QByteArray brokenB = root.read("PROJECTS/B/ParGen.xml");

    // Each named configuration is handled on its own: A is written, B is refused with its check
    // message, Gone does not exist, and any failure gives exit 1.
    CliRun run = runCliIn(root.path(), {"set", "A", "B", "Gone", "Port_0_Baud=9600", "Port_0_DevID=7"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, QByteArray("A: written\n"));
    EXPECT_TRUE(run.err.contains("cs48213-cli: B: Error Ethernet!! IP Address 1")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("no configuration \"Gone\"")) << run.err.toStdString();
    // Baud 9600 is stored as index 3.
    EXPECT_EQ(runCliIn(root.path(), {"show", "A"}).lines().value(1), QStringLiteral("Port_0_Baud=3"));
    EXPECT_EQ(root.read("PROJECTS/B/ParGen.xml"), brokenB);   // nothing of it applied

    // A name with "=" needs "--".
    run = runCliIn(root.path(), {"set", "A", "x=y", "--", "Port_1_Par=ODD"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QByteArray("A: written\nx=y: written\n"));
    EXPECT_EQ(runCliIn(root.path(), {"show", "x=y"}).lines().value(7), QStringLiteral("Port_1_Par=2"));

    run = runCliIn(root.path(), {"build", "A", "x=y"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QByteArray("A: 1\nx=y: 1\n"));
    EXPECT_TRUE(root.exists("PROJECTS/x=y/bin/bankK.bin"));
    // A missing configuration makes the exit 1 but does not stop the build of A.
    run = runCliIn(root.path(), {"build", "A", "Gone"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, QByteArray("A: 1\n"));
}

TEST(CliConventions, VersionDashesAndThePrefix)
{
    TempRoot root;
    CliRun run = runCliIn(root.path(), {"--version"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.out.startsWith("cs48213-cli 2.001\nhttp")) << run.out.toStdString();

    root.mkdir("PROJECTS/-h/bin");
    // After "--", "-h" is a configuration name; show prints its 25 lines instead of help.
    run = runCliIn(root.path(), {"show", "--", "-h"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines().size(), 25);
    // A "--" before the command only ends the global options; "-h" after show still asks for help.
    run = runCliIn(root.path(), {"--", "show", "-h"});
    EXPECT_TRUE(run.out.startsWith("usage: cs48213-cli [--root DIR] show"));

    // Each of these fails for a different reason, but every failure must exit non-zero and begin
    // standard error with the tool's prefix.
    const QStringList failing[] = {
        {"show", "Gone"}, {"set", "Plant", "Bogus=1"}, {"new", ".."}, {"check"}, {"frobnicate"},
        {"inspect", "nothing.bin"}, {"copy", "Gone", "New"}, {"delete", "--", "-h"}, {"--bogus"},
    };
    for (const QStringList& args : failing) {
        run = runCliIn(root.path(), args);
        EXPECT_NE(run.code, 0) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("cs48213-cli: ")) << args.join(u' ').toStdString() << ": " << run.err.toStdString();
    }
}

} // namespace
