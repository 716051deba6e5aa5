// apply, table and report: commissioning a site from a spreadsheet.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "CliSupport.h"
#include "ReportLoader.h"
#include "core/config/SettingsFile.h"
#include "core/params/ParameterSet.h"
#include "core/util/FileLock.h"
#include "support/ResultText.h"
#include "support/TempRoot.h"

using namespace cs48213;

namespace {

// The name of the n-th configuration of the site: blanks and a letter beyond
// ASCII, as technicians name pumps.
QString siteName(int n)
{
    // Pads n to two digits with zeros, so siteName(7) is "Pumpe Süd 07", the name the report test
    // writes out by hand.
    return QStringLiteral("Pumpe S\u00FCd %1").arg(n, 2, 10, QLatin1Char('0'));
}

// A spreadsheet saved as "CSV UTF-8" with German settings: byte-order mark,
// semicolons, CR LF. Row r (the header is row 1) holds configuration r - 1.
// `badRow` gets device ID 0.
QByteArray siteTable(int count, int badRow = 0)
{
    // Each data row leaves the last cell, Ethernet_EN_GAT, empty, so that column keeps its
    // default.
    QByteArray csv = "\xEF\xBB\xBFName;Device_Type_Type;Port_0_Baud;Port_0_Par;Port_0_DevID;Port_1_DevID;"
                     "Port_0_BroadCast;Ethernet_IP4;Ethernet_EN_GAT\r\n";
    for (int n = 1; n <= count; ++n) {
        // The header is row 1, so configuration n is in row n + 1 and badRow 37 hits configuration
        // 36.
        const int row = n + 1;
        // ID 0 is outside 1 to 250. Port_1_DevID is 250 - n, so n = 1 gives 249 and n = 50 gives
        // 200, both in range. Broadcast alternates "yes" and "0" so both the word and the digit
        // are parsed.
        const int id = row == badRow ? 0 : n;
        csv += QStringLiteral("%1;With Ethernet Port;9600;EVEN;%2;%3;%4;%5;\r\n")
                   .arg(siteName(n))
                   .arg(id)
                   .arg(250 - n)
                   .arg(n % 2 ? QStringLiteral("yes") : QStringLiteral("0"))
                   .arg(100 + n)
                   .toUtf8();
    }
    return csv;
}

// Comparing bytes and modification time together catches a file rewritten with the same content.
struct FileState {
    QByteArray bytes;
    QDateTime modified;
    bool operator==(const FileState&) const = default;
};

// Every file below `folder` with its bytes and modification time.
std::map<QString, FileState> filesBelow(const QString& folder)
{
    std::map<QString, FileState> files;
    // Hidden and system files are listed too, so a lock or temporary file left behind shows up as
    // a difference.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        // Keys are full paths, so comparing two maps also catches added or removed files.
        files[path] = {f.readAll(), QFileInfo(path).lastModified()};
    }
    return files;
}

ParGenSet valuesOf(const TempRoot& root, const QString& name)
{
    // A failed load or a missing file records a failure and returns an empty ParGenSet, so later
    // checks fail instead of crashing.
    const Result<ParGenLoad> load = loadParGen(root.file(QStringLiteral("PROJECTS/%1/ParGen.xml").arg(name)));
    EXPECT_TRUE(load.has_value());
    EXPECT_TRUE(load && load->exists) << name.toStdString();
    return load ? load->values : ParGenSet();
}

TEST(CliSite, FiftyRowsWithBomSemicolonsAndCrLfMakeFiftyConfigurations)
{
    TempRoot root;
    root.write("site.csv", siteTable(50));
    const CliRun run = runCliIn(root.path(), {"apply", root.file("site.csv")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QStringList lines = run.lines();
    // 50 rows give 50 per-configuration lines and one summary line.
    ASSERT_EQ(lines.size(), 51);
    EXPECT_EQ(lines[0], siteName(1) + QStringLiteral(": created"));
    EXPECT_EQ(lines[50], QStringLiteral("50 configuration(s): 50 created, 0 changed, 0 unchanged"));
    EXPECT_EQ(QDir(root.file("PROJECTS")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 50);
    for (int n = 1; n <= 50; ++n) {
        SCOPED_TRACE(n);
        const ParGenSet set = valuesOf(root, siteName(n));
        EXPECT_TRUE(root.exists(QStringLiteral("PROJECTS/%1/bin").arg(siteName(n))));
        EXPECT_EQ(set.text(ParId::DeviceType), QStringLiteral("1"));
        // The stored value is the index in the baud rate list, not the rate. In the same way, EVEN
        // is stored as parity 1 and "With Ethernet Port" as device type 1.
        EXPECT_EQ(set.text(ParId::Port0Baud), QStringLiteral("3"));   // 9600 is entry 3
        EXPECT_EQ(set.text(ParId::Port0Parity), QStringLiteral("1"));
        EXPECT_EQ(set.text(ParId::Port0DevId), QString::number(n));
        EXPECT_EQ(set.text(ParId::Port1DevId), QString::number(250 - n));
        EXPECT_EQ(set.text(ParId::Port0Broadcast), n % 2 ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(set.text(ParId::Ip4), QString::number(100 + n));
        // Empty cells and missing columns: the values of a configuration without ParGen.xml.
        EXPECT_EQ(set.text(ParId::GatewayEnabled), QStringLiteral("0"));
        EXPECT_EQ(set.text(ParId::Ip1), QStringLiteral("192"));
        EXPECT_EQ(set.text(ParId::Port1Baud), QStringLiteral("7"));
    }
}

TEST(CliSite, ABadDeviceIdInRow37ChangesNothingAndNamesRowAndColumn)
{
    TempRoot root;
    root.write("bad.csv", siteTable(50, 37));
    // Every row is checked before anything is written. One bad row leaves stdout empty and creates
    // no folder, not even for the rows above it.
    CliRun run = runCliIn(root.path(), {"apply", root.file("bad.csv")});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    const QString err = QString::fromUtf8(run.err);
    // The message gives row, column, cell text, what the column takes and the device's own range
    // message.
    EXPECT_TRUE(err.startsWith(QStringLiteral("cs48213-cli: row 37, Port_0_DevID: \"0\": a number 1 to 250 - "
                                              "Port 0 (RS485)!! Device ID must be between 1 and 250\n")))
        << err.toStdString();
    EXPECT_TRUE(err.endsWith(QStringLiteral("1 problem(s); nothing was written\n"))) << err.toStdString();
    EXPECT_FALSE(root.exists("PROJECTS/" + siteName(36)));
    EXPECT_TRUE(QDir(root.file("PROJECTS")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());

    // Over an existing site: not one file changes.
    root.write("site.csv", siteTable(50));
    ASSERT_EQ(runCliIn(root.path(), {"apply", root.file("site.csv")}).code, 0);
    QByteArray changed = siteTable(50, 37);
    changed.replace(";9600;", ";19200;");
    root.write("bad.csv", changed);
    const auto before = filesBelow(root.file("PROJECTS"));
    // With --json, stdout holds a document with written false and one problem object carrying row,
    // column and value.
    run = runCliIn(root.path(), {"apply", root.file("bad.csv"), "--json"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(filesBelow(root.file("PROJECTS")), before);
    const QJsonObject doc = QJsonDocument::fromJson(run.out).object();
    EXPECT_FALSE(doc.value("written").toBool());
    const QJsonArray problems = doc.value("problems").toArray();
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].toObject().value("row").toInt(), 37);
    EXPECT_EQ(problems[0].toObject().value("column").toString(), QStringLiteral("Port_0_DevID"));
    EXPECT_EQ(problems[0].toObject().value("value").toString(), QStringLiteral("0"));
}

TEST(CliSite, EveryProblemIsNamedWithWhatTheColumnTakes)
{
    TempRoot root;
    root.mkdir("PROJECTS/Existing/bin");
    // A comma-delimited table with faults in every row. The test shows problems are collected
    // across all rows rather than stopping at the first.
    root.write("t.csv", "Name,Port_0_Baud,Port_0_BroadCast,Ethernet_IP1,Opt_Off_Reg\n"
                        "A,9601,,,\n"
                        "B,,perhaps,300,\n"
                        "A,,,,\n"
                        "bad/name,,,,\n"
                        "C,,,,x,extra\n");
    const CliRun run = runCliIn(root.path(), {"apply", root.file("t.csv")});
    EXPECT_EQ(run.code, 1);
    // Problems come in row order. In row 6 the cell-count problem comes before the cell's own. The
    // last line names the file and the total of 7.
    EXPECT_EQ(QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts),
              QStringList({
                  "cs48213-cli: row 2, Port_0_Baud: \"9601\": 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200 or "
                  "the index 0 to 7",
                  "cs48213-cli: row 3, Port_0_BroadCast: \"perhaps\": yes, no or 1, 0",
                  "cs48213-cli: row 3, Ethernet_IP1: \"300\": a number 0 to 255 - Error Ethernet!! IP Address 1 must "
                  "be between 0 and 255",
                  "cs48213-cli: row 4, Name: \"A\": the configuration is named in row 2 already",
                  "cs48213-cli: row 5, Name: \"bad/name\": Error! Name project is not valid",
                  "cs48213-cli: row 6: the row has 6 cells, the header 5",
                  "cs48213-cli: row 6, Opt_Off_Reg: \"x\": a number 0 to 61535 - Error Options!! Offset Registers "
                  "must be between 0 and 61535",
                  QStringLiteral("cs48213-cli: \"%1\": 7 problem(s); nothing was written").arg(root.file("t.csv")),
              }));
    // The folder that was already there survives and no new folder appears.
    EXPECT_EQ(QDir(root.file("PROJECTS")).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Existing"});

    // The header names what it knows.
    root.write("h.csv", "Name;Port_0_DevId\nA;1\n");
    const CliRun header = runCliIn(root.path(), {"apply", root.file("h.csv")});
    EXPECT_EQ(header.code, 1);
    EXPECT_TRUE(header.err.startsWith("cs48213-cli: row 1: \"Port_0_DevId\": no element of ParGen.xml has this name"))
        << header.err.toStdString();
}

TEST(CliSite, TableThenApplyChangesNoFile)
{
    TempRoot root;
    root.write("site.csv", siteTable(6));
    // Six configurations from apply plus the two made by hand below make the eight the table
    // lists.
    ASSERT_EQ(runCliIn(root.path(), {"apply", root.file("site.csv")}).code, 0);
    // Beside them: one never confirmed (no ParGen.xml), one written by an
    // older tool (declaration, CR LF, elements missing, odd number texts).
    root.mkdir("PROJECTS/Never confirmed/bin");
    // This file's texts, " 7", "0x10" and 12, are not in the form apply writes. An unchanged round
    // trip shows apply treats the exported text as equal to the stored one and leaves the file
    // alone.
    root.write("PROJECTS/Old; \"quoted\"/ParGen.xml",
               "<?xml version=\"1.0\"?>\r\n<Par_Gen>\r\n<Port_0_DevID> 7</Port_0_DevID>\r\n"
               "<Opt_Off_Reg>0x10</Opt_Off_Reg>\r\n<Port_1_Baud>12</Port_1_Baud>\r\n</Par_Gen>\r\n");
    root.mkdir("PROJECTS/Old; \"quoted\"/bin");

    // For each delimiter, with a byte-order mark: table writes every configuration, then apply
    // reads it back, reports all eight unchanged and writes nothing, not even a ParGen.xml for the
    // never-confirmed one.
    for (const char* delimiter : {",", ";", "tab"}) {
        SCOPED_TRACE(delimiter);
        const auto before = filesBelow(root.file("PROJECTS"));
        const CliRun table =
            runCliIn(root.path(), {"table", "--output", root.file("out.csv"), "--delimiter", delimiter, "--bom"});
        ASSERT_EQ(table.code, 0) << table.err.toStdString();
        const CliRun apply = runCliIn(root.path(), {"apply", root.file("out.csv")});
        ASSERT_EQ(apply.code, 0) << apply.err.toStdString();
        EXPECT_EQ(apply.lines().last(), QStringLiteral("8 configuration(s): 0 created, 0 changed, 8 unchanged"));
        EXPECT_EQ(filesBelow(root.file("PROJECTS")), before);
        EXPECT_FALSE(root.exists("PROJECTS/Never confirmed/ParGen.xml"));
    }

    // What table prints: the values as texts, a name with the delimiter quoted.
    const CliRun table = runCliIn(root.path(), {"table", siteName(2), "Old; \"quoted\""});
    ASSERT_EQ(table.code, 0);
    const QStringList rows = QString::fromUtf8(table.out).split(QStringLiteral("\r\n"));
    ASSERT_EQ(rows.size(), 4);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("Name,Device_Type_Type,Port_0_Baud,Port_0_Par,Port_0_DevID,")));
    EXPECT_TRUE(rows[1].startsWith(siteName(2) + QStringLiteral(",With Ethernet Port,9600,EVEN,2,no,RS485,115200,")));
    // The name holding the delimiter and quotes is quoted with the quotes doubled, and " 7" is
    // quoted to keep its leading blank.
    EXPECT_TRUE(rows[2].startsWith(QStringLiteral("\"Old; \"\"quoted\"\"\",Without Ethernet Port,115200,NONE,\" 7\",")));
    EXPECT_EQ(rows[3], QString());

    // An edit in the spreadsheet is all that changes.
    QByteArray edited = root.read("out.csv");
    edited.replace(QStringLiteral("\t%1\t").arg(2).toUtf8(), "\t22\t");
    const auto before = filesBelow(root.file("PROJECTS"));
    root.write("out.csv", edited);
    const CliRun apply = runCliIn(root.path(), {"apply", root.file("out.csv")});
    ASSERT_EQ(apply.code, 0) << apply.err.toStdString();
    EXPECT_TRUE(apply.lines().contains(siteName(2) + QStringLiteral(": Port_0_DevID 2 -> 22"))) << apply.out.toStdString();
    const auto after = filesBelow(root.file("PROJECTS"));
    int changedFiles = 0;
    // before.at throws if apply created a file that was not there, which also fails the test.
    for (const auto& [path, state] : after) changedFiles += !(before.at(path) == state);
    EXPECT_EQ(changedFiles, 1);
}

TEST(CliSite, DryRunAndTemplate)
{
    TempRoot root;
    // The template starts from the defaults of a configuration without ParGen.xml, then sets
    // device type 0, Port 1 interface 0 and offset registers 100.
    root.write("PROJECTS/Template/ParGen.xml", writeParGen([] {
                   ParGenSet s = ParGenSet::noFile();
                   s.setIndex(ParId::DeviceType, 0);
                   s.setIndex(ParId::Port1Interface, 0);
                   s.setText(ParId::OffsetRegisters, QStringLiteral("100"));
                   return s;
               }()));
    root.write("t.csv", "Name\tPort_0_DevID\nNew\t9\nTemplate\t4\n");
    const auto before = filesBelow(root.file("PROJECTS"));
    // --dry-run prints the same line forms plus a prefixed summary and writes nothing. Template is
    // also a row of the table, so it counts as changed, 1 -> 4, from its stored device ID.
    const CliRun dry = runCliIn(root.path(), {"apply", root.file("t.csv"), "--template", "Template", "--dry-run"});
    ASSERT_EQ(dry.code, 0) << dry.err.toStdString();
    EXPECT_EQ(dry.lines(), QStringList({"New: would be created", "Template: Port_0_DevID 1 -> 4",
                                        "dry run, nothing written; 2 configuration(s): 1 created, 1 changed, 0 unchanged"}));
    EXPECT_EQ(filesBelow(root.file("PROJECTS")), before);
    EXPECT_FALSE(root.exists("PROJECTS/New"));

    // Without --dry-run, New takes the template's values with the table's cell on top.
    const CliRun run = runCliIn(root.path(), {"apply", root.file("t.csv"), "--template=Template"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const ParGenSet made = valuesOf(root, "New");
    EXPECT_EQ(made.text(ParId::DeviceType), QStringLiteral("0"));
    EXPECT_EQ(made.text(ParId::Port1Interface), QStringLiteral("0"));
    EXPECT_EQ(made.text(ParId::OffsetRegisters), QStringLiteral("100"));
    EXPECT_EQ(made.text(ParId::Port0DevId), QStringLiteral("9"));

    // A missing template is a refused run (1). An unknown option or a missing table argument is a
    // usage error (2).
    EXPECT_EQ(runCliIn(root.path(), {"apply", root.file("t.csv"), "--template", "Missing"}).code, 1);
    EXPECT_EQ(runCliIn(root.path(), {"apply", root.file("t.csv"), "--frobnicate"}).code, 2);
    EXPECT_EQ(runCliIn(root.path(), {"apply"}).code, 2);
}

TEST(CliSite, ApplyReadsStandardInput)
{
    TempRoot root;
    QProcess p;
    // "-" reads the table from standard input. Closing the write channel ends that input so the
    // program can finish.
    p.start(QStringLiteral(CS_BIN_DIR "/cs48213-cli"), {"--root", root.path(), "apply", "-"});
    ASSERT_TRUE(p.waitForStarted());
    p.write("Name;Port_0_DevID\r\nFrom stdin;12\r\n");
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(valuesOf(root, "From stdin").text(ParId::Port0DevId), QStringLiteral("12"));
}

QString sha256Of(const QByteArray& bytes)
{
    // Hex SHA-256, as the report lists beside each device image.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QString runTool(const QString& program, const QStringList& args)
{
    // Waits up to 60 seconds, fails the test on a non-zero exit code and returns stdout as UTF-8.
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A row whose configuration another writer holds is named in the language
// of the settings, with the way to free the lock, and nothing is written.
TEST(CliSite, ALockedConfigurationIsNamedInTheLanguageInUseWithHowToFreeIt)
{
    TempRoot root;
    root.write("site.csv", siteTable(2));
    ASSERT_EQ(runCliIn(root.path(), {"apply", root.file("site.csv")}).code, 0);
    // The shipped Italian language file is copied in and chosen in the settings, so messages come
    // out in that language.
    QFile shipped(QStringLiteral(CS_SOURCE_DIR "/data/LANGUAGE/Italiano.lng"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    root.write("LANGUAGE/Italiano.lng", shipped.readAll());
    StoredSettings settings;
    settings.languageName = QStringLiteral("Italiano");
    root.write(kSettingsFileName, writeSettings(settings));

    const QString folder = root.file(QStringLiteral("PROJECTS/") + siteName(2));
    // The lock is held by this test process, so the message must name this process's id.
    FileLock held(configurationLockPath(folder), folder);
    ASSERT_TRUE(held.acquire(0));
    QByteArray changed = siteTable(2);
    changed.replace(";9600;", ";19200;");
    root.write("changed.csv", changed);
    const auto before = filesBelow(root.file("PROJECTS"));
    // Runs as its own process, so its lock attempt comes from a different process id than the
    // holder.
    const CliRun run = runCliProcess({"--root", root.path(), "apply", root.file("changed.csv")});
    EXPECT_EQ(run.code, 1);
    const QString err = QString::fromUtf8(run.err);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    EXPECT_TRUE(err.contains(QStringLiteral("\u00E8 in uso dal processo ") + pid)) << err.toStdString();
    EXPECT_TRUE(err.contains(QStringLiteral("Per liberarlo subito, chiudere il programma del processo ") + pid))
        << err.toStdString();
    // The holder is alive, so the text for a lock left by an ended process must not appear. No
    // file changes, including siteName(1)'s baud change.
    EXPECT_FALSE(err.contains(QStringLiteral("A lock whose process has ended"))) << err.toStdString();
    EXPECT_EQ(filesBelow(root.file("PROJECTS")), before);
}

TEST(CliSite, TheReportReadsBackWithPdftotext)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed (apt-get install poppler-utils)";
    TempRoot root;
    const QString name = QStringLiteral("Pumpe S\u00FCd 07");
    // new, set and build make a configuration with its device images in bin/.
    ASSERT_EQ(runCliIn(root.path(), {"new", name}).code, 0);
    ASSERT_EQ(runCliIn(root.path(), {"set", name, "Device_Type_Type=1", "Port_0_DevID=17", "Port_1_Par=ODD",
                                     "Ethernet_IP3=12", "Ethernet_IP4=77", "Ethernet_EN_GAT=yes", "Opt_Off_Reg=4096"})
                  .code,
              0);
    ASSERT_EQ(runCliIn(root.path(), {"build", name}).code, 0);
    // Two update log entries, UDP then serial, fill the report's last-updates table.
    root.write(QStringLiteral("PROJECTS/%1/update-log.jsonl").arg(name),
               "{\"time\":\"2026-03-02T09:15:04+01:00\",\"tool\":\"2.001\",\"form\":\"udp\",\"address\":"
               "\"127.0.0.77\",\"option\":0,\"read_back\":true,\"files\":[],\"bankK_checksum\":3537,\"echo\":"
               "\"answered\",\"checks\":[],\"result\":0,\"duration_ms\":41000,\"output\":\"\",\"output_truncated\":false}\n"
               "{\"time\":\"2026-03-02T09:20:11+01:00\",\"tool\":\"2.001\",\"form\":\"serial\",\"port\":\"COM4\","
               "\"option\":2,\"read_back\":false,\"files\":[],\"bankK_checksum\":3537,\"checks\":[],\"result\":3,"
               "\"duration_ms\":5000,\"output\":\"\",\"output_truncated\":false}\n");
    const QByteArray bank = root.read(QStringLiteral("PROJECTS/%1/bin/bank.bin").arg(name));
    const QByteArray bankK = root.read(QStringLiteral("PROJECTS/%1/bin/bankK.bin").arg(name));
    ASSERT_EQ(bankK.size(), 2048);
    // Reads the last four bytes of bankK.bin as a little-endian 32-bit value. The cast on the top
    // byte keeps the 24-bit shift from overflowing a promoted int. The report must show this
    // checksum in decimal and as eight hex digits.
    const quint32 checksum = quint8(bankK[0x7FC]) | quint8(bankK[0x7FD]) << 8 | quint8(bankK[0x7FE]) << 16
                             | quint32(quint8(bankK[0x7FF])) << 24;

    const QString pdf = root.file("report with blanks.pdf");
    const CliRun run = runCliProcess({"--root", root.path(), "report", name, "--output", pdf});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_TRUE(root.read("report with blanks.pdf").startsWith("%PDF-"));

    // The text in reading order with blanks and line ends made single blanks:
    // each expected piece must follow the one before.
    QString text = runTool(pdftotext, {"-layout", pdf, "-"});
    // Spacing in pdftotext's layout output varies, so every run of whitespace becomes one blank
    // before matching.
    text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));
    const QStringList expected = {
        "Commissioning report", "CS48213 2.001",
        "Orvane - Configurator CS48213 - Modbus Slave / Modbus Slave",
        "Configuration " + name, "Date " + QDate::currentDate().toString(Qt::ISODate), "Device Type With Ethernet Port",
        "Communication parameters",
        "Device Type", "Device Type With Ethernet Port",
        "Port 0 (RS485)", "Baudrate 115200", "Parity NONE", "Device ID 17", "Enable Broadcast no",
        "Port 1 (RS232 / RS485)", "Serial RS485", "Baudrate 115200", "Parity ODD", "Device ID 1", "Enable Broadcast no",
        "Options", "Offset Registers 4096", "Offset Status 0",
        "Ethernet", "IP Address 192.168.12.77", "SubNet Mask 255.255.255.0", "Gateway yes (192.168.0.1)",
        "Device images", "File Size (bytes) SHA-256",
        "bin/bank.bin 17 " + sha256Of(bank), "bin/bankK.bin 2048 " + sha256Of(bankK),
        QStringLiteral("Checksum of bankK.bin: %1 (0x%2)").arg(checksum).arg(checksum, 8, 16, QLatin1Char('0')),
        "Last updates", "Time Connection Option Read Back Result",
        // Newest first.
        "2026-03-02", "COM4", "Configuration", "no", "Failed (exit code 3)", "09:20:11", "+01:00",
        // The address stays on the line of "UDP" (the cell wraps at blanks only).
        "2026-03-02", "UDP 127.0.0.77", "Firmware +", "yes", "Succeeded", "09:15:04", "+01:00", "Configuration",
    };
    // Each piece is searched from the end of the previous match. Pieces must therefore appear in
    // this order, but other text may lie between them.
    qsizetype at = 0;
    for (const QString& piece : expected) {
        const qsizetype found = text.indexOf(piece, at);
        ASSERT_GE(found, 0) << "not found after position " << at << ": " << piece.toStdString() << "\nin: "
                            << text.toStdString();
        at = found + piece.size();
    }
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    // pdfinfo is optional. When present, the report must be a single A4 page.
    if (!pdfinfo.isEmpty()) {
        const QString info = runTool(pdfinfo, {pdf});
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
        EXPECT_TRUE(info.contains(QStringLiteral("(A4)"))) << info.toStdString();
    }
}

TEST(CliSite, TheReportOfAMissingConfigurationOrWithoutOutputFails)
{
    TempRoot root;
    // A missing configuration fails with 1 and leaves no PDF. Without --output the command is a
    // usage error and exits 2.
    EXPECT_EQ(runCliProcess({"--root", root.path(), "report", "Nothing", "--output", root.file("x.pdf")}).code, 1);
    EXPECT_FALSE(root.exists("x.pdf"));
    EXPECT_EQ(runCliProcess({"--root", root.path(), "report", "Nothing"}).code, 2);
    // In-process runs have Qt Core alone: the report says so instead of crashing.
    root.mkdir("PROJECTS/Plant/bin");
    // In-process, even an existing configuration fails with 1 and leaves no PDF.
    const CliRun run = runCliIn(root.path(), {"report", "Plant", "--output", root.file("x.pdf")});
    EXPECT_EQ(run.code, 1);
    EXPECT_FALSE(root.exists("x.pdf"));
}

} // namespace

namespace {

// The shared libraries `program` names as needed, by readelf; empty when
// readelf is missing.
QStringList neededLibraries(const QString& program)
{
    // readelf -d lists the dynamic section. A NEEDED line ends with the library name in brackets,
    // which the pattern captures.
    const QString readelf = QStandardPaths::findExecutable(QStringLiteral("readelf"));
    if (readelf.isEmpty()) return {};
    QProcess p;
    p.start(readelf, {QStringLiteral("-d"), program});
    EXPECT_TRUE(p.waitForFinished(30000));
    QStringList needed;
    const QRegularExpression line(QStringLiteral("\\(NEEDED\\).*\\[(.+)\\]"));
    for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n')) {
        if (const QRegularExpressionMatch m = line.match(l); m.hasMatch()) needed << m.captured(1);
    }
    return needed;
}

} // namespace

// Every command but `report` starts with Qt Core alone: the program does not
// link Qt's GUI module (and the graphics and font libraries it pulls in); the
// report's drawing module links it, and the report above loads it.
TEST(CliSite, TheProgramLinksQtCoreAloneAndTheDrawingModuleBringsTheGui)
{
    // An empty list also results when readelf prints no NEEDED line, and it is treated the same as
    // a missing readelf.
    const QStringList program = neededLibraries(QStringLiteral(CS_BIN_DIR "/cs48213-cli"));
    if (program.isEmpty()) GTEST_SKIP() << "readelf is missing";
    EXPECT_TRUE(program.contains(QStringLiteral("libQt6Core.so.6"))) << program.join(u' ').toStdString();
    // None of the program's needed libraries may come from Qt's GUI module, EGL or fontconfig,
    // while the report module must need Qt's GUI module.
    for (const QString& library : program) {
        EXPECT_FALSE(library.startsWith(QLatin1String("libQt6Gui")) || library.startsWith(QLatin1String("libEGL"))
                     || library.startsWith(QLatin1String("libfontconfig")))
            << library.toStdString();
    }
    const QStringList module = neededLibraries(QStringLiteral(CS_BIN_DIR "/cs48213-report.so"));
    EXPECT_TRUE(module.contains(QStringLiteral("libQt6Gui.so.6"))) << module.join(u' ').toStdString();
}

// A copy of the program without its drawing module beside it: the report
// fails with the loader's reason and writes nothing; usage errors stay usage
// errors, and other commands do not miss the module.
TEST(CliSite, AReportWithoutItsDrawingModuleSaysWhy)
{
    TempRoot root;
    root.mkdir("bin only");
    // The copy sits alone in its folder, so no drawing module is beside it.
    const QString copy = root.file("bin only/cs48213-cli");
    ASSERT_TRUE(QFile::copy(QStringLiteral(CS_BIN_DIR "/cs48213-cli"), copy));
    const QString pdf = root.file("x.pdf");
    const auto run = [&](const QStringList& args) {
        QProcess p;
        p.start(copy, QStringList{QStringLiteral("--root"), root.path()} + args);
        EXPECT_TRUE(p.waitForFinished(60000));
        // A crash gives code -1, so it can never pass as an expected exit code.
        return CliRun{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                      p.readAllStandardError()};
    };
    ASSERT_EQ(run({QStringLiteral("new"), QStringLiteral("Plant")}).code, 0);
    const CliRun report = run({QStringLiteral("report"), QStringLiteral("Plant"), QStringLiteral("--output"), pdf});
    EXPECT_EQ(report.code, 1);
    EXPECT_TRUE(report.err.startsWith("cs48213-cli: the report's drawing module cannot be loaded: "))
        << report.err.toStdString();
    EXPECT_TRUE(report.err.contains(QFile::encodeName(root.file("bin only/cs48213-report.so")))) << report.err.toStdString();
    // The error is a single line naming the module path tried beside the copy. report without
    // --output still gives 2, so argument checks come before the module is loaded.
    EXPECT_EQ(report.err.count('\n'), 1) << report.err.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_EQ(run({QStringLiteral("report"), QStringLiteral("Plant")}).code, 2);
}

// Where the module is looked for: beside the program, then in the library
// folder of an installation beside its bin/; a file there that is no module
// is named with the loader's reason, and the built module is taken.
TEST(CliSite, TheDrawingModuleIsFoundBesideTheProgramOrInTheInstallation)
{
    // For a bin folder, the first place searched is that folder and the second is under the
    // installation's lib folder, ending in cs48213/modules.
    const QStringList folders = reportModuleFolders(QStringLiteral("/opt/cs 48213/bin"));
    ASSERT_EQ(folders.size(), 2) << folders.join(u'|').toStdString();
    EXPECT_EQ(folders[0], QStringLiteral("/opt/cs 48213/bin"));
    EXPECT_TRUE(folders[1].startsWith(QLatin1String("/opt/cs 48213/lib"))) << folders[1].toStdString();
    EXPECT_TRUE(folders[1].endsWith(QLatin1String("/cs48213/modules"))) << folders[1].toStdString();

    TempRoot root;
    // The file has the module's name but is no shared object. The failure's message names both
    // paths tried, this file and the one in the missing folder.
    root.write("not a module/cs48213-report.so", "MZ this is no shared object");
    const Result<const ReportModule*> bad = loadReportModule({root.file("not a module"), root.file("missing")});
    ASSERT_FALSE(bad.has_value());
    EXPECT_TRUE(errorOf(bad).contains(root.file("not a module/cs48213-report.so"))) << errorOf(bad).toStdString();
    EXPECT_TRUE(errorOf(bad).contains(root.file("missing/cs48213-report.so"))) << errorOf(bad).toStdString();

    // With the build folder second, the missing first folder is passed over. The built module
    // loads with version kReportModuleVersion and all three entry points set.
    const Result<const ReportModule*> built = loadReportModule({root.file("missing"), QStringLiteral(CS_BIN_DIR)});
    ASSERT_TRUE(built.has_value()) << errorOf(built).toStdString();
    EXPECT_EQ((*built)->version, kReportModuleVersion);
    EXPECT_TRUE((*built)->startApplication && (*built)->pdf && (*built)->save);
}
