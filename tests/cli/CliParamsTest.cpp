/*
 * Tests of the cs48213-cli commands new, list, show, set and check, each run in a fresh temporary
 * tool folder through runCliIn and, in the last test, as a separate process. A test builds the
 * folder with TempRoot, writes ParGen.xml or the settings file, runs a command and checks the exit
 * code (0 success, 1 refused or failing, 2 usage error), the exact text on standard error, and
 * that refused, failing and read-only runs leave every file as it was. Expected show lines and
 * written files come from ParGenSet, showLines and writeParGen, so the command is held to the
 * library's own reading and writing of a configuration.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "CliSupport.h"
#include "core/params/ParameterSet.h"
#include "core/config/SettingsFile.h"
#include "support/TempRoot.h"

using namespace cs48213;

namespace {

// Path of the test configuration's parameter file, relative to the tool folder.
const QString kPlantFile = QStringLiteral("PROJECTS/Plant/ParGen.xml");

// Builds the lines show is expected to print: one "element=text" per parameter, in kParElements
// order.
QStringList showLines(const ParGenSet& set)
{
    QStringList lines;
    for (int i = 0; i < kParCount; ++i) lines << QLatin1String(kParElements[size_t(i)].name) + u'=' + set.text(ParId(i));
    return lines;
}

// A tool folder whose settings name the language Italiano, with the messages
// the commands print translated.
void useItalian(const TempRoot& root)
{
    // Only these keys are translated. Messages for other keys stay in English, as the Port 1 and
    // IP Address 4 cases of the refusal test show.
    root.write("LANGUAGE/Italiano.lng",
               "STR105 = Nome rifiutato\nSTR106 = Esiste gia\nSTR107 = Nome vuoto\nSTR476 = ID porta 0 errato\n"
               "STR488 = Gateway 1 errato\n");
    StoredSettings s;
    // The settings select the language by name.
    s.languageName = QStringLiteral("Italiano");
    root.write(kSettingsFileName, writeSettings(s));
}

TEST(CliNew, CreatesTheFolderAsTypedAndRefusesInOrder)
{
    TempRoot root;
    useItalian(root);
    // A leading blank is kept: the folder is created as " Plant North".
    CliRun run = runCliIn(root.path(), {"new", " Plant North"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // Creating a configuration prints nothing on standard output.
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(QFileInfo(root.file("PROJECTS/ Plant North/bin")).isDir());

    struct Case {
        QString name;
        const char* message;
    };
    // Each refused name must give exactly one message: empty before exists, and exists before
    // rejected.
    const Case cases[] = {
        {QString(), "cs48213-cli: Nome vuoto\n"},
        {QStringLiteral(" Plant North"), "cs48213-cli: Esiste gia\n"},
        {QStringLiteral("../Outside"), "cs48213-cli: Nome rifiutato\n"},
        {QStringLiteral(".."), "cs48213-cli: Nome rifiutato\n"},
        {QStringLiteral(".cfg"), "cs48213-cli: Nome rifiutato\n"},
        {QStringLiteral("a:b"), "cs48213-cli: Nome rifiutato\n"},
        // Windows drops a final blank, and holds no device name.
        {QStringLiteral(" Plant North "), "cs48213-cli: Nome rifiutato\n"},
        {QStringLiteral("nul"), "cs48213-cli: Nome rifiutato\n"},
    };
    for (const Case& c : cases) {
        run = runCliIn(root.path(), {"new", c.name});
        EXPECT_EQ(run.code, 1) << c.name.toStdString();
        EXPECT_EQ(run.err, QByteArray(c.message)) << c.name.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // "../Outside" must not have created anything above PROJECTS.
    EXPECT_FALSE(root.exists("Outside"));
    // Of all the attempts, only the first configuration exists.
    EXPECT_EQ(QDir(root.file("PROJECTS")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{" Plant North"});
    // The settings file is never written.
    EXPECT_EQ(readSettings(root.read(kSettingsFileName))->projectName, QString());
}

TEST(CliList, ListsAsTheOpenWindowDoes)
{
    TempRoot root;
    // Hidden folders and plain files are left out, and names sort regardless of case: Alpha, beta,
    // zeta.
    for (const char* dir : {"PROJECTS/zeta", "PROJECTS/Alpha/bin", "PROJECTS/beta", "PROJECTS/.hidden"}) root.mkdir(dir);
    root.write("PROJECTS/notes.txt", "x");
    const CliRun run = runCliIn(root.path(), {"list"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, QByteArray("Alpha\nbeta\nzeta\n"));
    TempRoot empty;
    // A tool folder with no PROJECTS folder lists nothing and prints no output at all.
    EXPECT_EQ(runCliIn(empty.path(), {"list"}).out, QByteArray());
}

TEST(CliShow, PrintsTheWindowsValuesInFileOrder)
{
    TempRoot root;
    root.mkdir("PROJECTS/Plant/bin");
    // No file: the no-file values.
    CliRun run = runCliIn(root.path(), {"show", "Plant"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // Without a ParGen.xml, the lines are the no-file values, whose device type is 1.
    EXPECT_EQ(run.lines(), showLines(ParGenSet::noFile()));
    EXPECT_EQ(run.lines().value(0), QStringLiteral("Device_Type_Type=1"));

    // A file without the device type, with odd values.
    root.write(kPlantFile, "<Par_Gen><Port_0_Baud>9</Port_0_Baud><Port_1_Baud>abc</Port_1_Baud>"
                           "<Port_0_DevID> $0A</Port_0_DevID><Port_0_BroadCast>true</Port_0_BroadCast>"
                           "<Port_1_BroadCast>1</Port_1_BroadCast><Opt_Off_Reg></Opt_Off_Reg></Par_Gen>");
    // Traced from this file: device type is missing so it is 0, baud "9" prints -1, baud "abc"
    // prints 7, " $0A" is kept verbatim, "true" gives 0, "1" gives 1, an empty element stays
    // empty, and the missing Ethernet_EN_GAT gives 0.
    run = runCliIn(root.path(), {"show", "Plant"});
    EXPECT_EQ(run.code, 0);
    const QStringList lines = run.lines();
    ASSERT_EQ(lines.size(), 25);
    EXPECT_EQ(lines[0], QStringLiteral("Device_Type_Type=0"));
    EXPECT_EQ(lines[1], QStringLiteral("Port_0_Baud=-1"));
    EXPECT_EQ(lines[3], QStringLiteral("Port_0_DevID= $0A"));
    EXPECT_EQ(lines[4], QStringLiteral("Port_0_BroadCast=0"));
    EXPECT_EQ(lines[6], QStringLiteral("Port_1_Baud=7"));
    EXPECT_EQ(lines[9], QStringLiteral("Port_1_BroadCast=1"));
    EXPECT_EQ(lines[10], QStringLiteral("Opt_Off_Reg="));
    EXPECT_EQ(lines[24], QStringLiteral("Ethernet_EN_GAT=0"));
}

TEST(CliShow, NamesThatAreNoConfigurationAndBrokenFiles)
{
    TempRoot root;
    root.mkdir("PROJECTS/Plant");
    root.write("PROJECTS/file.txt", "x");
    root.write("Outside/ParGen.xml", "<Par_Gen/>");
    for (const char* command : {"show", "check", "set"}) {
        // A missing name, a plain file, the dot names, a path that leaves PROJECTS and the empty
        // name are each "no configuration" for all three commands.
        for (const char* name : {"Gone", "file.txt", "..", ".", "../Outside", ""}) {
            const CliRun run = runCliIn(root.path(), {command, name});
            EXPECT_EQ(run.code, 1) << command << " " << name;
            EXPECT_TRUE(run.out.isEmpty());
            EXPECT_TRUE(run.err.contains("no configuration")) << run.err.toStdString();
        }
    }
    // A truncated file makes all three commands fail with a message that names ParGen.xml.
    root.write(kPlantFile, "<Par_Gen><Port_0_DevID>");
    for (const char* command : {"show", "check", "set"}) {
        const CliRun run = runCliIn(root.path(), {command, "Plant"});
        EXPECT_EQ(run.code, 1) << command;
        EXPECT_TRUE(run.out.isEmpty()) << command;
        EXPECT_TRUE(run.err.contains("ParGen.xml")) << run.err.toStdString();
    }
    // set must not replace the broken file.
    EXPECT_EQ(root.read(kPlantFile), QByteArray("<Par_Gen><Port_0_DevID>"));
}

TEST(CliSet, WithoutAssignmentsWritesWhatOkWrites)
{
    TempRoot root;
    root.mkdir("PROJECTS/Plant/bin");
    CliRun run = runCliIn(root.path(), {"set", "Plant"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // With no assignments, set still writes a complete file of the values the window would save.
    EXPECT_EQ(root.read(kPlantFile), writeParGen(ParGenSet::noFile()));

    // A file with an unknown element and a missing device type is rewritten
    // whole, with the values the window shows.
    root.write(kPlantFile, "<!-- hand made --><Par_Gen><Extra>1</Extra><Port_1_DevID>12</Port_1_DevID></Par_Gen>");
    run = runCliIn(root.path(), {"set", "Plant"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    ParGenSet expected = ParGenSet::noFile();
    expected.setIndex(ParId::DeviceType, 0);
    expected.setText(ParId::Port1DevId, QStringLiteral("12"));
    EXPECT_EQ(root.read(kPlantFile), writeParGen(expected));
}

TEST(CliSet, AssignmentsOfEveryKindAndTheRoundTrip)
{
    TempRoot root;
    root.mkdir("PROJECTS/Plant/bin");
    // " 0x10" is overwritten by the later "$20". "a=b" is split at its first '=', so Ethernet_IP4
    // gets "a=b".
    const CliRun run = runCliIn(root.path(), {"set", "Plant", "Port_0_Baud=3", "Port_1_Par=2", "Port_0_DevID= 0x10",
                                                "Ethernet_EN_GAT=1", "Ethernet_GAT1=10", "Ethernet_IP4=a=b",
                                                "Device_Type_Type=0", "Port_0_DevID=$20"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    ParGenSet expected = ParGenSet::noFile();
    expected.setIndex(ParId::Port0Baud, 3);
    expected.setIndex(ParId::Port1Parity, 2);
    expected.setText(ParId::Port0DevId, QStringLiteral("$20"));   // the last assignment wins
    expected.setFlag(ParId::GatewayEnabled, true);
    expected.setText(ParId::Gateway1, QStringLiteral("10"));
    expected.setText(ParId::Ip4, QStringLiteral("a=b"));   // no Ethernet port: not checked
    expected.setIndex(ParId::DeviceType, 0);
    EXPECT_EQ(root.read(kPlantFile), writeParGen(expected));
    const CliRun shown = runCliIn(root.path(), {"show", "Plant"});
    // show must read the written file back as exactly the expected values.
    EXPECT_EQ(shown.lines(), showLines(expected));
}

TEST(CliSet, UsageErrorsWriteNothing)
{
    TempRoot root;
    root.mkdir("PROJECTS/Plant/bin");
    root.write(kPlantFile, "<Par_Gen><Port_0_DevID>42</Port_0_DevID></Par_Gen>");
    // Each entry is a usage error with exit code 2: a missing or extra argument, a name in the
    // wrong case, an unknown element, a value outside an element's choices, or a flag other than 0
    // or 1.
    const QStringList bad[] = {
        {"set"},
        {"set", "Plant", "Port_0_DevID"},
        {"set", "Plant", "port_0_devid=5"},
        {"set", "Plant", "Nonsense=1"},
        {"set", "Plant", "=1"},
        {"set", "Plant", "Port_0_Baud=8"},
        {"set", "Plant", "Port_0_Baud=-1"},
        {"set", "Plant", "Port_0_Par=3"},
        {"set", "Plant", "Port_1_Port=2"},
        {"set", "Plant", "Device_Type_Type=x"},
        {"set", "Plant", "Port_0_BroadCast=true"},
        {"set", "Plant", "Port_0_DevID=5", "Ethernet_EN_GAT=2"},
        {"show"},
        {"show", "Plant", "extra"},
        {"check"},
        {"new"},
        {"new", "a", "b"},
        {"list", "extra"},
    };
    for (const QStringList& args : bad) {
        const CliRun run = runCliIn(root.path(), args);
        EXPECT_EQ(run.code, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains("usage: cs48213-cli")) << args.join(u' ').toStdString();
    }
    // Neither the file nor the folder list changes after any of them.
    EXPECT_EQ(root.read(kPlantFile), QByteArray("<Par_Gen><Port_0_DevID>42</Port_0_DevID></Par_Gen>"));
    EXPECT_EQ(QDir(root.file("PROJECTS")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Plant"});
}

TEST(CliSet, RefusedValueLeavesTheFileUntouched)
{
    TempRoot root;
    useItalian(root);
    root.mkdir("PROJECTS/Plant/bin");
    const QByteArray before = "<Par_Gen><Device_Type_Type>1</Device_Type_Type></Par_Gen>";
    root.write(kPlantFile, before);
    // Compared at the end, so a rewrite with the same bytes is caught too.
    const QDateTime stamp = QFileInfo(root.file(kPlantFile)).lastModified();
    struct Case {
        QStringList assignments;
        const char* message;
    };
    // Messages with a key in the language file are in Italian, and the others stay in English.
    const Case cases[] = {
        {{"Port_0_DevID=251"}, "cs48213-cli: ID porta 0 errato\n"},
        {{"Ethernet_EN_GAT=1", "Ethernet_GAT1=x"}, "cs48213-cli: Gateway 1 errato\n"},
        {{"Port_1_DevID=0"}, "cs48213-cli: Port 1 (RS232 / RS485)!! Device ID must be between 1 and 250\n"},
        {{"Ethernet_IP4=300", "Port_0_DevID=0"}, "cs48213-cli: ID porta 0 errato\n"},   // the first rule in order
        {{"Ethernet_IP4=300"}, "cs48213-cli: Error Ethernet!! IP Address 4 must be between 0 and 255\n"},
    };
    for (const Case& c : cases) {
        const CliRun run = runCliIn(root.path(), QStringList{"set", "Plant"} + c.assignments);
        EXPECT_EQ(run.code, 1) << c.assignments.join(u' ').toStdString();
        EXPECT_EQ(run.err, QByteArray(c.message)) << c.assignments.join(u' ').toStdString();
    }
    EXPECT_EQ(root.read(kPlantFile), before);
    EXPECT_EQ(QFileInfo(root.file(kPlantFile)).lastModified(), stamp);
    // Hidden is included, so a leftover temporary file, even one whose name starts with a dot,
    // would show here.
    EXPECT_EQ(QDir(root.file("PROJECTS/Plant")).entryList(QDir::Files | QDir::Hidden), QStringList{"ParGen.xml"});
}

TEST(CliCheck, FirstFailingMessageOrNothing)
{
    TempRoot root;
    root.mkdir("PROJECTS/Plant/bin");
    struct Case {
        const char* file;   // null: no ParGen.xml
        int code;
        const char* message;
    };
    // No file passes. A device ID of 0 is reported before the offset. 61536 is one above the
    // limit. With device type 0, an IP of 300 is not checked. A bad gateway fails only when the
    // gateway is enabled, as with device type 5.
    const Case cases[] = {
        {nullptr, 0, ""},
        {"<Par_Gen><Port_0_DevID>0</Port_0_DevID><Opt_Off_Reg>65535</Opt_Off_Reg></Par_Gen>", 1,
         "cs48213-cli: Port 0 (RS485)!! Device ID must be between 1 and 250\n"},
        {"<Par_Gen><Opt_Off_Reg>61536</Opt_Off_Reg></Par_Gen>", 1,
         "cs48213-cli: Error Options!! Offset Registers must be between 0 and 61535\n"},
        {"<Par_Gen><Opt_Off_Status>61535</Opt_Off_Status><Ethernet_IP1>300</Ethernet_IP1></Par_Gen>", 0, ""},
        {"<Par_Gen><Device_Type_Type>1</Device_Type_Type><Ethernet_SM2>-1</Ethernet_SM2></Par_Gen>", 1,
         "cs48213-cli: Error Ethernet!! SubNet Mask 2 must be between 0 and 255\n"},
        {"<Par_Gen><Device_Type_Type>5</Device_Type_Type><Ethernet_GAT4>x</Ethernet_GAT4>"
         "<Ethernet_EN_GAT>1</Ethernet_EN_GAT></Par_Gen>", 1,
         "cs48213-cli: Error Ethernet!! GATEWAY IP 4 must be between 0 and 255\n"},
        {"<Par_Gen><Device_Type_Type>1</Device_Type_Type><Ethernet_GAT4>x</Ethernet_GAT4></Par_Gen>", 0, ""},
    };
    for (const Case& c : cases) {
        // The file is removed before every case, so the null case runs without one.
        QFile::remove(root.file(kPlantFile));
        if (c.file) root.write(kPlantFile, c.file);
        const CliRun run = runCliIn(root.path(), {"check", "Plant"});
        EXPECT_EQ(run.code, c.code) << (c.file ? c.file : "no file");
        EXPECT_EQ(run.err, QByteArray(c.message)) << (c.file ? c.file : "no file");
        EXPECT_TRUE(run.out.isEmpty());
        // Checking never writes.
        if (c.file) {
            EXPECT_EQ(root.read(kPlantFile), QByteArray(c.file));
        } else {
            EXPECT_FALSE(root.exists(kPlantFile));
        }
    }
}

TEST(CliParams, HelpOfEveryCommand)
{
    TempRoot root;
    // Each command's help exits 0 and starts with the usage line naming that command.
    for (const char* command : {"new", "list", "show", "set", "check"}) {
        const CliRun run = runCliIn(root.path(), {command, "--help"});
        EXPECT_EQ(run.code, 0) << command;
        EXPECT_TRUE(run.out.startsWith(QByteArray("usage: cs48213-cli [--root DIR] ") + command)) << command;
    }
    EXPECT_TRUE(runCliIn(root.path(), {"set", "--help"}).out.contains("Ethernet_EN_GAT"));
    // Asking for help creates no PROJECTS folder.
    EXPECT_FALSE(root.exists("PROJECTS"));   // help starts nothing
}

// The real program, end to end: create, set, show.
TEST(CliParams, RunsAsAProgram)
{
    TempRoot root;
    // The separate program is given the folder through --root instead of as its working folder.
    EXPECT_EQ(runCliProcess({"--root", root.path(), "new", "Plant"}).code, 0);
    EXPECT_EQ(runCliProcess({"--root", root.path(), "set", "Plant", "Port_1_DevID=250"}).code, 0);
    const CliRun run = runCliProcess({"--root", root.path(), "show", "Plant"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines().value(8), QStringLiteral("Port_1_DevID=250"));
    // Lines end with a plain newline, never with a carriage return.
    EXPECT_FALSE(run.out.contains('\r'));
    EXPECT_EQ(runCliProcess({"--root", root.path(), "set", "Plant", "Bogus=1"}).code, 2);
    EXPECT_EQ(runCliProcess({"--root", root.path(), "check", "Gone"}).code, 1);
}

} // namespace
