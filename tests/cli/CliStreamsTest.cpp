/*
 * Runs the built program as a child process to check how it uses standard input and standard
 * output. A failed write to standard output must end with exit code 1 and the system's reason, and
 * "-" stands for standard input or standard output in export, import, diff and set --from. A set
 * that changes nothing must leave the file and its time alone, and a template applies only the
 * elements it holds, while one bad value writes nothing at all. Each test makes a fresh Tool,
 * whose constructor seeds one configuration and has the program rewrite it, and drives the program
 * through runWith.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "CliSupport.h"
#include "support/TempRoot.h"

namespace {

// The built program with `input` on standard input and standard output sent
// to `outFile` (when given) instead of a pipe.
CliRun runWith(const QStringList& args, const QByteArray& input, const QString& outFile = {})
{
    QProcess p;
    // Redirection has to be set before start(). Once it is set, readAllStandardOutput has nothing
    // to return, which is why out is left empty below.
    if (!outFile.isEmpty()) p.setStandardOutputFile(outFile);
    p.start(QStringLiteral(CS_BIN_DIR "/cs48213-cli"), args);
    // The whole input is written and the write channel is closed before the wait. A command that
    // reads standard input then sees end of file instead of blocking until the 60 s timeout.
    p.write(input);
    p.closeWriteChannel();
    // EXPECT rather than ASSERT: a timeout is recorded as a failure, but the run is still returned
    // so that its output can be reported.
    EXPECT_TRUE(p.waitForFinished(60000));
    CliRun run;
    // A crash or kill becomes -1, so it can never match an expected code such as 0, 1 or 2.
    run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = outFile.isEmpty() ? p.readAllStandardOutput() : QByteArray();
    run.err = p.readAllStandardError();
    return run;
}

// A minimal ParGen.xml with Port_0_DevID 12, which the diff and set tests below rely on. It holds
// no Port_0_Par, which the short-import case below depends on.
const QByteArray kPlant =
    "<Par_Gen><Device_Type_Type>0</Device_Type_Type><Port_0_Baud>7</Port_0_Baud><Port_0_DevID>12</Port_0_DevID>"
    "</Par_Gen>";

// A tool folder with "Plant", its ParGen.xml written by the tool itself.
struct Tool {
    TempRoot root;
    Tool()
    {
        root.mkdir("PROJECTS/Plant/bin");
        root.write("PROJECTS/Plant/ParGen.xml", kPlant);
        // set with no assignments has the program write the seeded file in its own form. Later
        // byte comparisons therefore compare the program's output with itself.
        EXPECT_EQ(run({"set", "Plant"}).code, 0);
    }
    // --root is always put first, so every run works in this temporary folder and never in a real
    // one.
    QStringList args(const QStringList& rest) const { return QStringList{"--root", root.path()} + rest; }
    // With the default empty input, standard input reaches end of file at once.
    CliRun run(const QStringList& rest, const QByteArray& input = {}) const { return runWith(args(rest), input); }
};

// Output that could not be written is a failure with the system's reason,
// never a success with a cut file.
TEST(CliStreams, AFailedWriteToStandardOutputExitsOneWithTheReason)
{
    // /dev/full fails every write with "No space left on device", the text checked below. Where
    // the device does not exist, the test is skipped.
    if (!QFile::exists(QStringLiteral("/dev/full"))) GTEST_SKIP() << "no /dev/full here";
    Tool tool;
    // The list covers each way a command writes to standard output, including --help and
    // --version, which need no configuration.
    const QStringList commands[] = {{"texts"}, {"texts", "--bom"}, {"list"}, {"show", "Plant", "--json"},
                                    {"settings"}, {"export", "Plant", "-"}, {"--help"}, {"--version"}};
    for (const QStringList& command : commands) {
        // No input is given, and standard output goes to /dev/full instead of a pipe.
        const CliRun run = runWith(tool.args(command), {}, QStringLiteral("/dev/full"));
        // Exactly 1 is expected: a crash would show as -1, and a silent success as 0.
        EXPECT_EQ(run.code, 1) << command.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains("cs48213-cli: cannot write to standard output: No space left on device"))
            << command.join(u' ').toStdString() << ": " << run.err.toStdString();
    }
    // The same commands succeed when the output goes somewhere.
    EXPECT_EQ(tool.run({"texts"}).code, 0);
}

TEST(CliStreams, ExportToStandardOutputGivesTheFileUnchanged)
{
    Tool tool;
    // "-" as the export target sends the file to standard output.
    const CliRun run = tool.run({"export", "Plant", "-"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // The output must equal the stored file byte for byte.
    EXPECT_EQ(run.out, tool.root.read("PROJECTS/Plant/ParGen.xml"));
    // No file named "-" may appear in the tool folder.
    EXPECT_FALSE(tool.root.exists("-"));
    // A file really named "-" is reached as ./-.
    EXPECT_EQ(runWith(tool.args({"export", "Plant", tool.root.file("-")}), {}).code, 0);
    // tool.root.file("-") is an absolute path, not the bare "-", so it names a real file. Its
    // content must match what went to standard output.
    EXPECT_EQ(tool.root.read("-"), run.out);
}

TEST(CliStreams, ImportAndDiffReadStandardInput)
{
    Tool tool;
    // The program's own export is reused as input, so what is imported can be compared exactly
    // with what was exported.
    const QByteArray exported = tool.run({"export", "Plant", "-"}).out;
    ASSERT_FALSE(exported.isEmpty());
    // "import - Copy" reads the file from standard input and makes a new configuration named Copy.
    CliRun run = tool.run({"import", "-", "Copy"}, exported);
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(tool.root.read("PROJECTS/Copy/ParGen.xml"), exported);

    // This is the separate-argument form of --file. Identical input gives exit 0 and no output.
    run = tool.run({"diff", "Plant", "--file", "-"}, exported);
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    QByteArray changed = exported;
    // The Port_0_DevID value is changed from 12 to 13.
    changed.replace("<Port_0_DevID>12</Port_0_DevID>", "<Port_0_DevID>13</Port_0_DevID>");
    // This guards that the replace matched; otherwise the diff check below would compare identical
    // data.
    ASSERT_NE(changed, exported);
    // The joined --file=- form. A difference is expected to give exit 1 and one line per changed
    // element.
    run = tool.run({"diff", "Plant", "--file=-"}, changed);
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    EXPECT_EQ(run.out, "Port_0_DevID: 12 -> 13\n");

    // What cannot be read names standard input, and nothing is made.
    run = tool.run({"import", "-", "Broken"}, "<Par_Gen>");
    // Truncated XML is refused with 1.
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("standard input")) << run.err.toStdString();
    // A failed import creates no configuration folder.
    EXPECT_FALSE(tool.root.exists("PROJECTS/Broken"));
    // kPlant parses, but it lacks elements that import needs.
    run = tool.run({"import", "-", "Short"}, kPlant);
    EXPECT_EQ(run.code, 1);
    // The trailing space in the expected text requires the element name to end at Port_0_Par, so a
    // longer name does not match.
    EXPECT_TRUE(run.err.contains("standard input holds no element Port_0_Par ")) << run.err.toStdString();
    run = tool.run({"diff", "Plant", "--file", "-"}, "not xml");
    // For diff, unreadable input is expected to give 2, kept apart from the 1 that means a
    // difference was found.
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.contains("standard input")) << run.err.toStdString();
}

} // namespace

namespace {

// A set that changes nothing leaves the file as it is, time and all, so the
// images built from it do not become "older than ParGen.xml".
TEST(CliConventions, ASetThatChangesNothingDoesNotRewriteTheFile)
{
    Tool tool;
    // The absolute path is needed for QFile and QFileInfo.
    const QString file = tool.root.file("PROJECTS/Plant/ParGen.xml");
    const QByteArray before = tool.root.read("PROJECTS/Plant/ParGen.xml");
    QFile f(file);
    // setFileTime works only on an open file, so the file is opened first.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The time is set an hour back, so any rewrite moves it by far more than the whole-second
    // comparison below can miss.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    f.close();
    // Three cases: no assignment, and two assignments that the test expects to match what the file
    // already holds.
    for (const QStringList& same : {QStringList{"set", "Plant"}, QStringList{"set", "Plant", "Port_0_DevID=12"},
                                    QStringList{"set", "Plant", "Port_0_Baud=115200"}}) {
        const CliRun run = tool.run(same);
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        // The times are compared in whole seconds, because file systems can keep finer or coarser
        // times than QDateTime.
        EXPECT_EQ(QFileInfo(file).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch()) << same.join(u' ').toStdString();
    }
    // The content is unchanged as well as the time.
    EXPECT_EQ(tool.root.read("PROJECTS/Plant/ParGen.xml"), before);
    // A real change must rewrite the file and move its time forward, which shows that the check
    // above can fail.
    EXPECT_EQ(tool.run({"set", "Plant", "Port_0_DevID=13"}).code, 0);
    EXPECT_GT(QFileInfo(file).lastModified(), old);
}

TEST(CliConventions, VersionFirstLineIsNameAndVersion)
{
    // Runs the real program without --root; --version needs no tool folder.
    const CliRun run = runCliProcess({"--version"});
    EXPECT_EQ(run.code, 0);
    // value(0) gives an empty string when there is no output, so empty output fails the comparison
    // instead of going out of range.
    EXPECT_EQ(run.lines().value(0), QStringLiteral("cs48213-cli 2.001"));
}

} // namespace

namespace {

// A template of a few values, applied to many configurations.
TEST(CliTemplates, SetFromAFileAppliesOnlyTheElementsItHolds)
{
    Tool tool;
    // North is created and given its own values, so that both configurations differ from the
    // template.
    ASSERT_EQ(tool.run({"new", "North"}).code, 0);
    ASSERT_EQ(tool.run({"set", "North", "Device_Type_Type=0", "Port_0_DevID=40", "Port_1_Baud=9600"}).code, 0);
    // The template holds three elements and nothing else.
    tool.root.write("template.xml", "<Par_Gen><Port_0_Baud>115200</Port_0_Baud><Port_0_Par>EVEN</Port_0_Par>"
                                    "<Port_0_BroadCast>yes</Port_0_BroadCast></Par_Gen>");
    // Two configuration names come before --from, and the template is applied to each of them.
    CliRun run = tool.run({"set", "Plant", "North", "--from", tool.root.file("template.xml")});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // One "written" line per configuration, in the order the names were given.
    EXPECT_EQ(run.lines(), (QStringList{"Plant: written", "North: written"}));
    for (const char* name : {"Plant", "North"}) {
        const QStringList shown = tool.run({"show", name, "--values"}).lines();
        EXPECT_TRUE(shown.contains(QStringLiteral("Port_0_Baud=115200"))) << name;
        EXPECT_TRUE(shown.contains(QStringLiteral("Port_0_Par=EVEN"))) << name;
        EXPECT_TRUE(shown.contains(QStringLiteral("Port_0_BroadCast=yes"))) << name;
    }
    // What the template does not hold stays.
    EXPECT_TRUE(tool.run({"show", "Plant"}).lines().contains(QStringLiteral("Port_0_DevID=12")));
    // North keeps its own Port_0_DevID of 40, which the template does not mention.
    EXPECT_TRUE(tool.run({"show", "North"}).lines().contains(QStringLiteral("Port_0_DevID=40")));
    EXPECT_TRUE(tool.run({"show", "North", "--values"}).lines().contains(QStringLiteral("Port_1_Baud=9600")));

    // From standard input, an assignment given as well wins.
    run = tool.run({"set", "Plant", "--from", "-", "Port_0_DevID=99"}, "<Par_Gen><Port_0_DevID>5</Port_0_DevID></Par_Gen>");
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // The template says 5, but the assignment of 99 given on the same command line wins.
    EXPECT_TRUE(tool.run({"show", "Plant"}).lines().contains(QStringLiteral("Port_0_DevID=99")));
}

TEST(CliTemplates, EveryBadValueIsNamedAndNothingIsWritten)
{
    Tool tool;
    const QByteArray before = tool.root.read("PROJECTS/Plant/ParGen.xml");
    // Two bad values sit next to one valid value.
    const QByteArray bad = "<Par_Gen><Port_0_Baud>115201</Port_0_Baud><Port_0_Par>EVEN</Port_0_Par>"
                           "<Port_0_BroadCast>maybe</Port_0_BroadCast></Par_Gen>";
    // Both bad elements must be named in one run, so checking does not stop at the first error.
    CliRun run = tool.run({"set", "Plant", "--from", "-"}, bad);
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("Port_0_Baud in standard input takes")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Port_0_BroadCast in standard input takes")) << run.err.toStdString();
    // Even the valid Port_0_Par is not written: a template is applied whole or not at all.
    EXPECT_EQ(tool.root.read("PROJECTS/Plant/ParGen.xml"), before);

    // Values the window's checks refuse: the check's message, the file untouched.
    run = tool.run({"set", "Plant", "--from", "-"}, "<Par_Gen><Port_0_DevID>0</Port_0_DevID></Par_Gen>");
    // A DevID of 0 reads well as a number but fails the configuration checks; the file is left
    // untouched.
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(tool.root.read("PROJECTS/Plant/ParGen.xml"), before);

    // Three inputs that give nothing to apply: an empty root element, a name that differs only in
    // case (DevId), and text that is not XML.
    for (const QByteArray& nothing : {QByteArray("<Par_Gen/>"), QByteArray("<Par_Gen><Port_0_DevId>3</Port_0_DevId></Par_Gen>"),
                                      QByteArray("not xml")}) {
        run = tool.run({"set", "Plant", "--from", "-"}, nothing);
        EXPECT_EQ(run.code, 1) << nothing.constData();
        // Each message names standard input as the source.
        EXPECT_TRUE(run.err.contains("standard input")) << run.err.toStdString();
    }
    EXPECT_EQ(tool.root.read("PROJECTS/Plant/ParGen.xml"), before);
    // --from with no value after it is a usage error, code 2.
    EXPECT_EQ(tool.run({"set", "Plant", "--from"}).code, 2);
}

} // namespace
