// A command's lines and its JSON document print one value: every fact of
// the lines is in the document, and both forms end with the same exit code.

#include <gtest/gtest.h>

#include <functional>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "CliSupport.h"
#include "CommandOutput.h"
#include "core/config/SettingsFile.h"
#include "core/util/TextEscape.h"
#include "support/TempRoot.h"

using namespace cs48213;

namespace {

// Parses a command's JSON output. A parse error is recorded as a non-fatal failure that prints the
// raw bytes, and the null document is still returned, so the caller's comparisons fail on empty
// values and the remaining cases still run.
QJsonDocument documentOf(const QByteArray& out)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(out, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << out.toStdString();
    return document;
}

// How a line shows a JSON value: a string escaped, a number in decimal, a
// flag as 1 or 0.
QString lineText(const QJsonValue& value)
{
    // A flag becomes 1 or 0, matching the "On=1" and "Off=0" lines of the formatter test.
    if (value.isBool()) return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    // toInteger keeps the full 64-bit value, so 4294967295 prints as "4294967295"; a number with a
    // fraction yields the default 0 and fails the comparison.
    if (value.isDouble()) return QString::number(value.toInteger());
    // An array, object or null is recorded as a failure, and its empty string is still escaped and
    // returned.
    EXPECT_TRUE(value.isString()) << "neither text, number nor flag";
    return escapeLine(value.toString());
}

// "name=value" lines against the members of one JSON object: the same
// names, the same values, nothing more in either.
void expectSameFields(const QStringList& lines, const QJsonObject& object)
{
    // The count check catches members that have no line, and the loop below catches lines that
    // have no member.
    EXPECT_EQ(lines.size(), object.size());
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        // Requiring eq > 0 rejects a line with no '=' (index -1) and a line with an empty name
        // such as "=1" (index 0). The ASSERT returns from this helper only.
        ASSERT_GT(eq, 0) << line.toStdString();
        const QString name = line.left(eq);
        ASSERT_TRUE(object.contains(name)) << name.toStdString();
        // The split is at the first '=', so a value may hold more of them: for
        // "Text=Plant\\nProjectName=forged" the name is "Text" and the value is
        // "Plant\\nProjectName=forged".
        EXPECT_EQ(lineText(object.value(name)), line.mid(eq + 1)) << line.toStdString();
    }
}

// The fixture: a tool folder as a site has it. Two configurations, one with
// a blank in its name and Ethernet values, one serial, and a folder whose
// name holds a line break, one the checks refuse, one whose images are
// older than its parameters; images built; the
// remembered configuration open; an update log with a record of each form
// and records older than the typed fields.
struct Site {
    // Every path the fixture writes and every command it runs lies under this temporary folder.
    TempRoot root;
    // The configuration with a blank in its name, Device_Type_Type 1 and the Ethernet values. It
    // is also the remembered configuration.
    QString ethernet = QStringLiteral("Pump Station 2");
    // The serial configuration, whose name holds a non-ASCII letter.
    QString serial = QStringLiteral("Kläranlage");

    // Only the Ethernet, serial and Stale configurations are built. Refused and the line-break
    // folder have no images, and Stale is built before its file changes.
    Site()
    {
        root.mkdir("PROJECTS/" + ethernet + "/bin");
        root.mkdir("PROJECTS/" + serial + "/bin");
        // Made outside the tool: a name a line must escape.
        root.mkdir("PROJECTS/Line\nBreak/bin");
        // Values the checks refuse, and images older than the parameters.
        root.mkdir("PROJECTS/Refused/bin");
        // A Port_0_DevID of 0 is outside the 1 to 250 range the checks demand, so check refuses
        // this configuration.
        root.write("PROJECTS/Refused/ParGen.xml", "<Par_Gen><Port_0_DevID>0</Port_0_DevID></Par_Gen>");
        root.mkdir("PROJECTS/Stale/bin");
        root.write("PROJECTS/Stale/ParGen.xml", "<Par_Gen><Port_0_Baud>3</Port_0_Baud></Par_Gen>");
        // Building Stale with baud 3 and then rewriting the file with baud 4 leaves images that
        // are older than the parameters they came from.
        EXPECT_EQ(runCliIn(root.path(), {"build", "Stale"}).code, 0);
        root.write("PROJECTS/Stale/ParGen.xml", "<Par_Gen><Port_0_Baud>4</Port_0_Baud></Par_Gen>");
        root.write("PROJECTS/" + ethernet + "/ParGen.xml",
                   "<Par_Gen><Device_Type_Type>1</Device_Type_Type><Port_0_Baud>4</Port_0_Baud>"
                   "<Port_0_DevID>17</Port_0_DevID><Ethernet_IP1>10</Ethernet_IP1><Ethernet_IP4>200</Ethernet_IP4>"
                   "<Ethernet_EN_GAT>1</Ethernet_EN_GAT></Par_Gen>");
        root.write("PROJECTS/" + serial + "/ParGen.xml",
                   "<Par_Gen><Port_0_Baud>3</Port_0_Baud><Port_1_Par>1</Port_1_Par></Par_Gen>");
        // The settings remember the Ethernet configuration; compareSettings reads "Pump Station 2"
        // back from them.
        StoredSettings s;
        s.projectName = ethernet;
        s.lastIpAddress = QStringLiteral("127.0.0.7");
        s.enableInternet = false;
        s.jumpFieldTables = true;
        root.write(kSettingsFileName, writeSettings(s));
        // Four records. The udp one carries the typed exit_code and outcome, and the three serial
        // ones carry only the older result field: "crashed", "timeout" and the number 2.
        // compareLog must derive the same result column from all of them.
        root.write("PROJECTS/" + ethernet + "/update-log.jsonl",
                   "{\"time\":\"2026-03-02T09:15:00+01:00\",\"form\":\"udp\",\"address\":\"127.0.0.7\",\"option\":2,"
                   "\"read_back\":false,\"result\":0,\"exit_code\":0,\"outcome\":\"succeeded\",\"duration_ms\":41250}\n"
                   "{\"time\":\"2026-03-02T09:20:00+01:00\",\"form\":\"serial\",\"port\":\"COM33\",\"option\":0,"
                   "\"read_back\":true,\"result\":\"crashed\",\"duration_ms\":1500}\n"
                   "{\"time\":\"2026-03-02T09:30:00+01:00\",\"form\":\"serial\",\"port\":\"COM3\",\"option\":1,"
                   "\"read_back\":true,\"result\":\"timeout\",\"duration_ms\":150000}\n"
                   "{\"time\":\"2026-03-02T09:40:00+01:00\",\"form\":\"serial\",\"port\":\"COM3\",\"option\":0,"
                   "\"read_back\":true,\"result\":2,\"duration_ms\":800}\n");
        // The two configurations are built after their ParGen.xml files exist, so both images hold
        // the values written above.
        for (const QString& name : {ethernet, serial}) {
            const CliRun built = runCliIn(root.path(), {"build", name});
            EXPECT_EQ(built.code, 0) << built.err.toStdString();
        }
    }
    // The path of an image file, such as bank.bin or bankK.bin, in a configuration's bin folder.
    QString image(const QString& name, const char* file) const
    {
        return root.file("PROJECTS/" + name + "/bin/" + QLatin1String(file));
    }
};

using Compare = std::function<void(const Site&, const CliRun& lines, const QJsonDocument& json)>;

// One command compared in both output forms.
struct OutputCase {
    const char* what;
    std::function<QStringList(const Site&)> args;   // without --json
    // Receives the site, the run without --json and the parsed document of the run with --json.
    Compare compare;
    // When false, the run without --json must leave standard output empty.
    bool printsLines = true;   // check says what it found on standard error only
};

// Besides the field-by-field match, ProjectName must be the configuration the fixture's settings
// remember.
void compareSettings(const Site&, const CliRun& text, const QJsonDocument& json)
{
    expectSameFields(text.lines(), json.object());
    EXPECT_EQ(json.object().value("ProjectName").toString(), QStringLiteral("Pump Station 2"));
}

void compareList(const Site&, const CliRun& text, const QJsonDocument& json)
{
    // The lines must follow the array's order, one escaped name per line.
    const QJsonArray names = json.object().value("configurations").toArray();
    ASSERT_EQ(text.lines().size(), names.size());
    // Five folders: the two built configurations, the line-break folder, Refused and Stale.
    // Escaping keeps the name with a line break on one line.
    ASSERT_EQ(names.size(), 5);
    for (qsizetype i = 0; i < names.size(); ++i) EXPECT_EQ(text.lines()[i], escapeLine(names[i].toString()));
}

// member picks which part of each parameter the lines show: "text" for plain show, "value" for
// show --values.
Compare compareShow(const char* member)
{
    return [member](const Site& site, const CliRun& text, const QJsonDocument& json) {
        EXPECT_EQ(json.object().value("configuration").toString(), site.ethernet);
        const QJsonArray parameters = json.object().value("parameters").toArray();
        ASSERT_EQ(text.lines().size(), parameters.size());
        // 25 parameters, one line per element, the same count that show prints in the parameter
        // tests.
        ASSERT_EQ(parameters.size(), 25);
        for (qsizetype i = 0; i < parameters.size(); ++i) {
            const QJsonObject p = parameters[i].toObject();
            EXPECT_EQ(text.lines()[i], p.value("element").toString() + u'=' + escapeLine(p.value(member).toString()));
        }
    };
}

// A single build prints only the device type, while several builds print "name: type" for each one
// that succeeded. A failure, such as "Gone", appears only on standard error.
void compareBuild(const Site& site, const CliRun& text, const QJsonDocument& json)
{
    const QJsonArray results = json.object().value("results").toArray();
    QStringList built;
    for (const QJsonValue& r : results) {
        const QJsonObject result = r.toObject();
        // A result carries deviceType exactly when it succeeded.
        EXPECT_EQ(result.value("ok").toBool(), result.contains("deviceType"));
        if (!result.value("ok").toBool()) {
            EXPECT_TRUE(text.err.contains(result.value("error").toString().toUtf8())) << text.err.toStdString();
            continue;
        }
        // Each successful build reports two files.
        EXPECT_EQ(result.value("files").toArray().size(), 2);
        const QString type = QString::number(result.value("deviceType").toInt());
        built << (results.size() == 1 ? type : result.value("configuration").toString() + QStringLiteral(": ") + type);
    }
    EXPECT_EQ(text.lines(), built);
    if (results.size() > 1) {
        // The Ethernet configuration was written with Device_Type_Type 1, so several builds must
        // show "Pump Station 2: 1".
        EXPECT_TRUE(text.lines().contains(site.ethernet + QStringLiteral(": 1")));
    }
}

void compareImage(const Site&, const CliRun& text, const QJsonDocument& json)
{
    const QJsonObject document = json.object();
    QStringList lines = text.lines();
    ASSERT_GE(lines.size(), 3);
    // The first line names the image and the last reports the checksum; only the lines between
    // them are fields.
    EXPECT_EQ(lines.takeFirst(), QStringLiteral("image=") + document.value("image").toString());
    EXPECT_EQ(lines.takeLast(), document.value("checksumOk").toBool() ? QStringLiteral("checksum=ok")
                                                                        : QStringLiteral("checksum=bad"));
    const QJsonObject fields = document.value("fields").toObject();
    expectSameFields(lines, fields);
    // A decimal value is a number in the document, anything else (an
    // address) text.
    for (const QString& line : lines) {
        // section(u'=', 1) takes everything after the first '=', so a value holding '=' stays
        // whole.
        const QString value = line.section(u'=', 1);
        bool decimal = false;
        value.toLongLong(&decimal);
        const QJsonValue member = fields.value(line.section(u'=', 0, 0));
        // For example, "-12" reads as a decimal and must be a JSON number, while a dotted address
        // fails toLongLong and must be a JSON string.
        EXPECT_EQ(member.isDouble(), decimal) << line.toStdString();
        EXPECT_EQ(member.isString(), !decimal) << line.toStdString();
    }
}

void compareLog(const Site&, const CliRun& text, const QJsonDocument& json)
{
    // The log document is a top-level array with one object per record, in the same order as the
    // table rows.
    const QJsonArray records = json.array();
    QStringList rows = text.lines();
    ASSERT_FALSE(rows.isEmpty());
    // With the heading removed, row i describes record i.
    rows.removeFirst();   // the heading
    ASSERT_EQ(rows.size(), records.size());
    ASSERT_EQ(records.size(), 4);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QJsonObject record = records[i].toObject();
        const QString row = rows[i];
        EXPECT_TRUE(row.startsWith(record.value("time").toString() + QStringLiteral("  "))) << row.toStdString();
        const QString connection = record.value("form").toString() == u"udp"
                                       ? QStringLiteral("UDP ") + record.value("address").toString()
                                       : record.value("port").toString();
        EXPECT_TRUE(row.contains(QStringLiteral("  ") + connection + u' ')) << row.toStdString();
        // The table's result column says what the typed fields say.
        const QString outcome = record.value("outcome").toString();
        // The document carries an outcome for every record, even the older ones that held only
        // result. Any outcome not named here prints its exit_code, so the udp record with
        // exit_code 0 shows "0".
        const QString result = outcome == u"crashed"       ? QStringLiteral("crashed")
                               : outcome == u"timed_out"   ? QStringLiteral("timeout")
                               : outcome == u"not_started" ? QStringLiteral("not started")
                                                           : QString::number(record.value("exit_code").toInt(-1));
        EXPECT_TRUE(row.contains(QStringLiteral("  ") + result + QStringLiteral("  "))) << row.toStdString();
        // The last column is seconds to one decimal: 150000 ms gives "150.0" and 1500 ms gives
        // "1.5".
        EXPECT_TRUE(row.endsWith(QString::number(record.value("duration_ms").toDouble() / 1000.0, 'f', 1)))
            << row.toStdString();
    }
}

void compareDiff(const Site& site, const CliRun& text, const QJsonDocument& json)
{
    const QJsonObject document = json.object();
    EXPECT_EQ(document.value("a").toString(), site.ethernet);
    EXPECT_EQ(document.value("b").toString(), site.serial);
    const QJsonArray differences = document.value("differences").toArray();
    // same is true exactly when there are no differences.
    EXPECT_EQ(document.value("same").toBool(), differences.isEmpty());
    ASSERT_EQ(text.lines().size(), differences.size());
    // The Ethernet and serial configurations differ, so at least one difference line is expected.
    ASSERT_FALSE(differences.isEmpty());
    for (qsizetype i = 0; i < differences.size(); ++i) {
        const QJsonObject d = differences[i].toObject();
        // Each line reads "element: a -> b", with both values escaped.
        EXPECT_EQ(text.lines()[i], QStringLiteral("%1: %2 -> %3")
                                       .arg(d.value("element").toString(), escapeLine(d.value("a").toString()),
                                            escapeLine(d.value("b").toString())));
    }
}

// check: what the lines form says on standard error, the document holds.
void compareCheck(const Site&, const CliRun& text, const QJsonDocument& json)
{
    const QJsonObject document = json.object();
    // ok follows the exit code: a refusal exits non-zero and reports ok false.
    EXPECT_EQ(document.value("ok").toBool(), text.code == 0);
    if (!document.value("ok").toBool()) {
        EXPECT_TRUE(text.err.contains(document.value("message").toString().toUtf8())) << text.err.toStdString();
    }
    const QJsonArray notes = document.value("notes").toArray();
    // The fixture's configurations checked here are refused or have a note.
    EXPECT_FALSE(document.value("ok").toBool() && notes.isEmpty()) << text.err.toStdString();
    // Standard error holds one line per note, plus one for the refusal message when ok is false.
    EXPECT_EQ(text.err.count('\n'), notes.size() + (document.value("ok").toBool() ? 0 : 1)) << text.err.toStdString();
    for (const QJsonValue& note : notes) {
        EXPECT_TRUE(text.err.contains(note.toObject().value("text").toString().toUtf8())) << text.err.toStdString();
    }
}

// Each case runs twice with the same arguments, once as lines and once with --json appended.
TEST(CliTextAndJson, EveryLineIsInTheDocument)
{
    const Site site;
    const OutputCase cases[] = {
        {"settings", [](const Site&) { return QStringList{"settings"}; }, compareSettings},
        {"list", [](const Site&) { return QStringList{"list"}; }, compareList},
        {"show", [](const Site& s) { return QStringList{"show", s.ethernet}; }, compareShow("text")},
        {"show --values", [](const Site& s) { return QStringList{"show", "--values", s.ethernet}; }, compareShow("value")},
        {"build one", [](const Site& s) { return QStringList{"build", s.ethernet}; }, compareBuild},
        {"build several", [](const Site& s) { return QStringList{"build", s.ethernet, s.serial, "Gone"}; }, compareBuild},
        {"inspect bank.bin, Ethernet", [](const Site& s) { return QStringList{"inspect", s.image(s.ethernet, "bank.bin")}; },
         compareImage},
        {"inspect bankK.bin, Ethernet", [](const Site& s) { return QStringList{"inspect", s.image(s.ethernet, "bankK.bin")}; },
         compareImage},
        {"inspect bank.bin, serial", [](const Site& s) { return QStringList{"inspect", s.image(s.serial, "bank.bin")}; },
         compareImage},
        {"inspect bankK.bin, serial", [](const Site& s) { return QStringList{"inspect", s.image(s.serial, "bankK.bin")}; },
         compareImage},
        {"log", [](const Site& s) { return QStringList{"log", s.ethernet}; }, compareLog},
        {"diff", [](const Site& s) { return QStringList{"diff", s.ethernet, s.serial}; }, compareDiff},
        {"check, refused", [](const Site&) { return QStringList{"check", "Refused"}; }, compareCheck, false},
        {"check, older images", [](const Site&) { return QStringList{"check", "Stale"}; }, compareCheck, false},
    };
    // SCOPED_TRACE labels every failure inside the iteration with the case name.
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList args = c.args(site);
        const CliRun text = runCliIn(site.root.path(), args);
        const CliRun json = runCliIn(site.root.path(), QStringList(args) << "--json");
        // Both forms must end with the same exit code, whatever it is.
        EXPECT_EQ(text.code, json.code) << text.err.toStdString() << json.err.toStdString();
        EXPECT_EQ(text.out.isEmpty(), !c.printsLines);
        // The document comes from the --json run, while the lines and standard error come from the
        // plain run.
        c.compare(site, text, documentOf(json.out));
    }
}

// An image whose checksum is wrong says so in both forms, with exit 1.
TEST(CliTextAndJson, ABadChecksumInBothForms)
{
    // A checksum failure must still print the image and its fields while exiting with 1.
    const Site site;
    QByteArray bankK = site.root.read("PROJECTS/" + site.serial + "/bin/bankK.bin");
    // The serial bankK.bin is expected to be 2048 bytes long, so index 100 lies inside it.
    ASSERT_EQ(bankK.size(), 2048);
    // XOR with a nonzero byte always changes the byte, so the stored checksum no longer matches.
    bankK[100] = char(bankK[100] ^ 0x5A);
    // The damaged copy lies at the top of the tool folder, outside any configuration.
    site.root.write("bad bankK.bin", bankK);
    const CliRun text = runCliIn(site.root.path(), {"inspect", site.root.file("bad bankK.bin")});
    // --json is placed before the path here, so the option is accepted in that position too.
    const CliRun json = runCliIn(site.root.path(), {"inspect", "--json", site.root.file("bad bankK.bin")});
    EXPECT_EQ(text.code, 1);
    EXPECT_EQ(json.code, 1);
    EXPECT_EQ(text.lines().value(text.lines().size() - 1), QStringLiteral("checksum=bad"));
    // The default true makes a missing checksumOk member fail the check as well.
    EXPECT_FALSE(documentOf(json.out).object().value("checksumOk").toBool(true));
    // A damaged image must still have fields and lines that agree.
    compareImage(site, text, documentOf(json.out));
}

// The formatters themselves, with values no test machine has: serial ports
// with and without what the system knows of the adapter, and fields that
// must be escaped in a line and kept exact in JSON.
struct Printed {
    // Receives everything the formatter writes to standard output.
    QByteArray out;
    // The first callback appends to out and the second discards what it is given.
    CliIo io{[this](const QByteArray& b) { out += b; }, [](const QByteArray&) {}, {}, {}, {}, {}, {}};
    QStringList lines() const
    {
        QStringList l = QString::fromUtf8(out).split(u'\n');
        // A final newline leaves an empty last piece after the split; dropping it gives one entry
        // per printed line.
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }
};

TEST(CliTextAndJson, PortsLinesAndDocumentNameTheSamePorts)
{
    // The first port has no description, and the other two do.
    const std::vector<ComPort> ports = {{1, QStringLiteral("/dev/ttyS0")},
                                        {33, QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FTDI FT232R USB UART (A10K3XYZ)")},
                                        {65, QStringLiteral("/dev/ttyACM0"), QStringLiteral("Prolific PL2303GT")}};
    Printed lines;
    Printed json;
    printPorts(lines.io, ports, OutputForm::Lines);
    printPorts(json.io, ports, OutputForm::Json);
    const QJsonArray list = documentOf(json.out).object().value("ports").toArray();
    ASSERT_EQ(lines.lines().size(), list.size());
    ASSERT_EQ(list.size(), 3);
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QJsonObject p = list[i].toObject();
        // The name is always "COM" followed by the number, even for a /dev device path: number 33
        // gives "COM33".
        EXPECT_EQ(p.value("name").toString(), QStringLiteral("COM%1").arg(p.value("number").toInt()));
        QString expected = p.value("name").toString() + u' ' + p.value("device").toString();
        // The description is appended only when it is non-empty, so the first line is "COM1
        // /dev/ttyS0".
        if (!p.value("description").toString().isEmpty()) expected += u' ' + p.value("description").toString();
        EXPECT_EQ(lines.lines()[i], expected);
    }
    // Pins one line literally, so the test does not rest only on the loop rebuilding the same
    // format.
    EXPECT_EQ(lines.lines()[1], QStringLiteral("COM33 /dev/ttyUSB0 FTDI FT232R USB UART (A10K3XYZ)"));
}

TEST(CliTextAndJson, FieldsAreEscapedInLinesAndExactInJson)
{
    // The newline in Text would forge a second "ProjectName" line if left unescaped. Big lies
    // above the 32-bit signed range, and Blank is an empty string.
    const OutputFields fields = {{QStringLiteral("Text"), QStringLiteral("Plant\nProjectName=forged")},
                                 {QStringLiteral("Blank"), QString()},
                                 {QStringLiteral("Big"), qint64(4294967295)},
                                 {QStringLiteral("Negative"), qint64(-12)},
                                 {QStringLiteral("On"), true},
                                 {QStringLiteral("Off"), false}};
    Printed lines;
    Printed json;
    printSettings(lines.io, fields, OutputForm::Lines);
    printSettings(json.io, fields, OutputForm::Json);
    // The newline becomes backslash-n, an empty value still prints its "=", and the flags print as
    // 1 and 0.
    EXPECT_EQ(lines.lines(), (QStringList{"Text=Plant\\nProjectName=forged", "Blank=", "Big=4294967295", "Negative=-12",
                                          "On=1", "Off=0"}));
    const QJsonObject object = documentOf(json.out).object();
    EXPECT_EQ(object.value("Text").toString(), QStringLiteral("Plant\nProjectName=forged"));
    // The document must keep the large number exact, and the flags as JSON booleans.
    EXPECT_EQ(object.value("Big").toInteger(), 4294967295);
    EXPECT_TRUE(object.value("On").isBool());
    expectSameFields(lines.lines(), object);
}

} // namespace
