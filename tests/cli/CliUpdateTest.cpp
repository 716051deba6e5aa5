/*
 * Exercises build, inspect, ports, ping, update and log, mostly through runCliIn and through the
 * built program where a child process is needed. A Tool seeds one configuration named Plant. build
 * writes bank.bin and bankK.bin, inspect decodes or compares them, and update either prints its
 * command line or job file on --dry-run or hands off to a FakeUpdater installed in the tool
 * folder. Each hand-off is appended to update-log.jsonl, which log reads back. Ping tests are
 * skipped where the system allows no ICMP socket or no network namespace.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "CliSupport.h"
#include "fakes/FakeUpdater.h"
#include "support/TempRoot.h"
#include "core/image/DeviceImage.h"
#include "core/update/UpdateJob.h"

using namespace cs48213;

namespace {

// Device type 0, which the tests treat as the serial form.
const QByteArray kSerialParGen = "<Par_Gen><Device_Type_Type>0</Device_Type_Type><Port_0_DevID>3</Port_0_DevID></Par_Gen>";
// Device type 1, which update accepts only with --ip.
const QByteArray kEthernetParGen = "<Par_Gen><Device_Type_Type>1</Device_Type_Type></Par_Gen>";

// A tool folder with one configuration "Plant" holding `parGen`.
struct Tool {
    TempRoot root;
    // A null parGen means no ParGen.xml at all. An empty but non-null array would still be written
    // as an empty file.
    explicit Tool(const QByteArray& parGen = kSerialParGen)
    {
        root.mkdir("PROJECTS/Plant/bin");
        if (!parGen.isNull()) root.write("PROJECTS/Plant/ParGen.xml", parGen);
    }
    CliRun run(const QStringList& args) const { return runCliIn(root.path(), args); }
    QString file(const QString& relative) const { return root.file(relative); }
};

// An error that mentions ping_group_range is taken as this machine refusing the program an ICMP
// socket.
bool noIcmpHere(const CliRun& run)
{
    return run.err.contains("ping_group_range");
}

TEST(CliBuild, WritesBothImagesAndPrintsTheDeviceType)
{
    // The third case has no ParGen.xml: the type is still printed as 0, and bank.bin is 4 bytes
    // instead of kBankSize.
    for (const auto& [parGen, type] : {std::pair{kSerialParGen, "0"}, std::pair{kEthernetParGen, "1"},
                                       std::pair{QByteArray(), "0"}}) {
        Tool tool(parGen);
        const CliRun run = tool.run({"build", "Plant"});
        EXPECT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_EQ(run.lines(), QStringList{QString::fromLatin1(type)});
        EXPECT_EQ(tool.root.read("PROJECTS/Plant/bin/bankK.bin").size(), kBankKSize);
        EXPECT_EQ(tool.root.read("PROJECTS/Plant/bin/bank.bin").size(), parGen.isNull() ? 4 : kBankSize);
    }
}

// On a full disk no command may leave a short file or claim success; the
// program itself must not die of the file-size signal either.
TEST(CliWrites, AFullDiskChangesNoFileAndFails)
{
    // A limit of 0 stops the first byte, and a limit of 10 stops a write partway through.
    for (long limit : {0L, 10L}) {
        Tool tool(kEthernetParGen);
        // Old images are written first, so any replacement of them would show.
        tool.root.write("PROJECTS/Plant/bin/bank.bin", "old bank");
        tool.root.write("PROJECTS/Plant/bin/bankK.bin", "old bankK");
        const QStringList root = {"--root", tool.root.path()};
        const QList<QStringList> commands = {
            {"set", "Plant", "Port_0_DevID=9"},
            {"build", "Plant"},
            {"update", "Plant", "--ip", "127.0.0.1", "--dry-run"},
        };
        for (const QStringList& command : commands) {
            // The child process is needed so that the file-size limit applies to the program and
            // not to the test.
            const CliRun run = runCliProcessWithFileLimit(root + command, limit);
            EXPECT_EQ(run.code, 1) << command.join(u' ').toStdString() << " limit " << limit;
            EXPECT_TRUE(run.err.contains("Cannot write file")) << run.err.toStdString();
            // "File too large" is the system's text for a write beyond the limit.
            EXPECT_TRUE(run.err.contains("File too large")) << run.err.toStdString();
            // Nothing on standard output means no success was printed.
            EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        }
        EXPECT_EQ(tool.root.read("PROJECTS/Plant/ParGen.xml"), kEthernetParGen);
        EXPECT_EQ(tool.root.read("PROJECTS/Plant/bin/bank.bin"), QByteArray("old bank"));
        EXPECT_EQ(tool.root.read("PROJECTS/Plant/bin/bankK.bin"), QByteArray("old bankK"));
        EXPECT_FALSE(tool.root.exists("Ethernet_Update.xml"));
        // Exactly the two old files remain in bin, hidden files included, so no temporary file is
        // left behind.
        EXPECT_EQ(QDir(tool.file("PROJECTS/Plant/bin")).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

TEST(CliBuild, RefusesWhatCannotBeBuilt)
{
    // Truncated XML makes the build fail with an error naming ParGen.xml, and no image is written.
    Tool broken("<Par_Gen><Port_0_Baud>");
    CliRun run = broken.run({"build", "Plant"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("ParGen.xml")) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_FALSE(broken.root.exists("PROJECTS/Plant/bin/bank.bin"));

    Tool noBin;
    // Without the bin folder, writing fails and the error names bank.bin.
    QDir(noBin.file("PROJECTS/Plant/bin")).removeRecursively();
    run = noBin.run({"build", "Plant"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("bank.bin")) << run.err.toStdString();

    // Names that are no configuration, including ones that would leave PROJECTS or go into bin,
    // all get the same refusal.
    for (const char* name : {"Other", "..", "../Plant", "Plant/bin"}) {
        Tool tool;
        run = tool.run({"build", name});
        EXPECT_EQ(run.code, 1) << name;
        EXPECT_TRUE(run.err.contains("no configuration")) << run.err.toStdString();
    }
    // No name at all is a usage error.
    EXPECT_EQ(Tool().run({"build"}).code, 2);
    // Several names are several configurations, each reported.
    run = Tool().run({"build", "a", "b"});
    // Each missing name is reported, quoted.
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("\"a\"") && run.err.contains("\"b\"")) << run.err.toStdString();
}

TEST(CliInspect, DecodesBothImages)
{
    Tool tool;
    ASSERT_EQ(tool.run({"build", "Plant"}).code, 0);
    // inspect tells the image kind from the file and prints one name=value line per field.
    CliRun run = tool.run({"inspect", tool.file("PROJECTS/Plant/bin/bank.bin")});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.lines().value(0), QStringLiteral("image=bank"));
    EXPECT_TRUE(run.lines().contains(QStringLiteral("Port_0_DevID=3")));
    // The last line gives the checksum verdict.
    EXPECT_EQ(run.lines().last(), QStringLiteral("checksum=ok"));

    run = tool.run({"inspect", tool.file("PROJECTS/Plant/bin/bankK.bin")});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.lines().value(0), QStringLiteral("image=bankK"));
    EXPECT_TRUE(run.lines().contains(QStringLiteral("Dev_ID[0]=3")));
    EXPECT_EQ(run.lines().last(), QStringLiteral("checksum=ok"));
    // Output lines end in LF only.
    EXPECT_FALSE(run.out.contains('\r'));
}

TEST(CliInspect, BadChecksumWrongSizeAndMissingFileFail)
{
    Tool tool;
    ASSERT_EQ(tool.run({"build", "Plant"}).code, 0);
    QByteArray k = tool.root.read("PROJECTS/Plant/bin/bankK.bin");
    // Changing one byte breaks the checksum of an image that otherwise decodes.
    k[0x7FC] = char(k[0x7FC] + 1);
    tool.root.write("bad.bin", k);
    CliRun run = tool.run({"inspect", tool.file("bad.bin")});
    // A bad checksum still decodes the image but gives exit 1.
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.lines().last(), QStringLiteral("checksum=bad"));

    // 100 zero bytes match neither image size, so nothing is decoded and the size is named in the
    // error.
    tool.root.write("odd.bin", QByteArray(100, '\0'));
    run = tool.run({"inspect", tool.file("odd.bin")});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains("100 bytes")) << run.err.toStdString();

    run = tool.run({"inspect", tool.file("missing.bin")});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("missing.bin"));
}

TEST(CliPorts, OneLinePerPresentPortAscending)
{
    Tool tool;
    const CliRun run = tool.run({"ports"});
    EXPECT_EQ(run.code, 0);
    // An adapter the system can describe has its description after the path.
    const QRegularExpression line(QStringLiteral("^COM(\\d+) (/dev/tty(S|USB|ACM)\\d+)( \\S.*)?$"));
    int previous = 0;
    for (const QString& l : run.lines()) {
        const QRegularExpressionMatch m = line.match(l);
        ASSERT_TRUE(m.hasMatch()) << l.toStdString();
        // The numbers must strictly rise, so a port cannot repeat or be out of order.
        EXPECT_GT(m.captured(1).toInt(), previous);
        previous = m.captured(1).toInt();
        EXPECT_TRUE(QFileInfo::exists(m.captured(2)));
    }
    // An extra argument is a usage error.
    EXPECT_EQ(tool.run({"ports", "x"}).code, 2);
}

TEST(CliPing, LoopbackReplies)
{
    // Leading zeros are decimal: 0127 is the loopback, not octal 87.
    for (const char* address : {"127.0.0.1", "0127.0.0.1", "127.000.000.001"}) {
        // A fresh Tool for each address; the 60 s child timeout does not apply in-process.
        const CliRun run = Tool().run({"ping", address});
        // The whole test is skipped as soon as one run shows that ICMP sockets are not allowed.
        if (noIcmpHere(run)) GTEST_SKIP() << "this machine allows no ICMP socket";
        EXPECT_EQ(run.code, 0) << address << " " << run.err.toStdString();
        EXPECT_EQ(run.lines(), QStringList{QStringLiteral("reply")}) << address;
    }
}

TEST(CliPing, AnAddressThatIsNoAddressIsAUsageError)
{
    // As in update --ip: a malformed address is a usage error, told apart
    // from "no reply" (1) and "could not send" (3).
    for (const char* address : {"1.2.3", "a.b.c.d", "300.1.1.1", "", "1.2.3.4.5"}) {
        // "--" makes sure that an empty string or anything else is taken as the address, not as an
        // option.
        const CliRun run = Tool().run({"ping", "--", address});
        EXPECT_EQ(run.code, 2) << address;
        EXPECT_TRUE(run.out.isEmpty());
        // The message quotes the address exactly as it was given.
        EXPECT_TRUE(run.err.contains(QStringLiteral("\"%1\"").arg(QLatin1String(address)).toUtf8())) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("usage:")) << run.err.toStdString();
    }
    EXPECT_EQ(Tool().run({"ping"}).code, 2);
}

// Runs the real program inside a network namespace of its own whose kernel
// answers no echo: nothing is sent off this machine.
TEST(CliPing, ASilentHostIsNoReply)
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty()) GTEST_SKIP() << "unshare is not installed";
    QProcess p;
    // In the new namespace, the loopback is brought up and echo requests are ignored. The program,
    // passed as $0, is then exec'd to ping it, so the request leaves but never gets an answer.
    p.start(unshare, {"--net", "sh", "-c",
                      "ip link set lo up && echo 1 > /proc/sys/net/ipv4/icmp_echo_ignore_all && exec \"$0\" ping 127.0.0.1",
                      QStringLiteral(CS_BIN_DIR "/cs48213-cli")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray out = p.readAllStandardOutput();
    const QByteArray err = p.readAllStandardError();
    if (err.contains("ping_group_range")) GTEST_SKIP() << "this machine allows no ICMP socket";
    // A namespace that could not be made is skipped, unless the program did run and print "no
    // reply".
    if (!out.contains("no reply") && (err.startsWith("unshare:") || err.contains("not permitted"))) {
        GTEST_SKIP() << "no network namespace can be made here: " << err.toStdString();
    }
    EXPECT_EQ(out, QByteArray("no reply\n")) << err.toStdString();
    EXPECT_EQ(p.exitCode(), 1);
}

// In a network namespace whose loopback is down nothing can be sent: a
// code of its own (3), told apart from "no reply" (1).
TEST(CliPing, ARequestThatCannotBeSentHasItsOwnCode)
{
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty()) GTEST_SKIP() << "unshare is not installed";
    QProcess p;
    // Without the script, the loopback in the new namespace stays down, so the request cannot even
    // be sent.
    p.start(unshare, {"--net", QStringLiteral(CS_BIN_DIR "/cs48213-cli"), "ping", "127.0.0.1"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QByteArray out = p.readAllStandardOutput();
    const QByteArray err = p.readAllStandardError();
    if (err.contains("ping_group_range")) GTEST_SKIP() << "this machine allows no ICMP socket";
    if (err.startsWith("unshare:")) GTEST_SKIP() << "no network namespace can be made here: " << err.toStdString();
    // Code 3, not 1: a request that could not be sent is not the same as no reply.
    EXPECT_EQ(p.exitCode(), 3) << out.toStdString() << err.toStdString();
    EXPECT_TRUE(out.isEmpty());
    EXPECT_TRUE(err.startsWith("cs48213-cli: ")) << err.toStdString();
}

TEST(CliUpdate, DryRunPrintsTheSerialCommandLine)
{
    Tool tool;
    // No update program, no firmware, no COM7 here: the line is printed, and
    // the exit code says the real run would not start.
    CliRun run = tool.run({"update", "Plant", "--port", "COM7", "--dry-run"});
    // Exit 1, because the updater, the firmware and COM7 are all missing, so the real run would
    // not start.
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Ser_48213_Update.exe")) << run.err.toStdString();
    const QString master = QDir::toNativeSeparators(tool.file("MASTER/sim48213.sim"));
    const QString bank = QDir::toNativeSeparators(tool.file("PROJECTS/Plant/bin/bank.bin"));
    // The expected line is the device path of the port, then four option words, then the firmware
    // and bank paths, quoted and in native separators.
    EXPECT_EQ(run.lines(), QStringList{QStringLiteral("\\\\.\\COM7 FW FR PW PR \"%1\" \"%2\"").arg(master, bank)});
    // A dry run still builds bank.bin.
    EXPECT_EQ(tool.root.read("PROJECTS/Plant/bin/bank.bin").size(), kBankSize);

    // Options may come before the name. Option 2 with --no-read-back turns FW, FR and PR into NO,
    // and COM256 is accepted.
    run = tool.run({"update", "--option=2", "--no-read-back", "Plant", "--port=COM256", "--dry-run"});
    EXPECT_EQ(run.lines(), QStringList{QStringLiteral("\\\\.\\COM256 NO NO PW NO \"%1\" \"%2\"").arg(master, bank)});
}

TEST(CliUpdate, DryRunWritesTheJobFile)
{
    Tool tool(kEthernetParGen);
    // An address with leading zeros is written into the job exactly as it was typed.
    const CliRun run = tool.run({"update", "Plant", "--ip", "127.0.010.9", "--option", "1", "--dry-run"});
    EXPECT_EQ(run.code, 1) << "no update program, no firmware: " << run.err.toStdString();
    // The dry run prints the path of the job file it wrote.
    EXPECT_EQ(run.lines(), QStringList{QDir::toNativeSeparators(tool.file("Ethernet_Update.xml"))});
    EthernetJob job;
    job.ipAddress = QStringLiteral("127.0.010.9");
    job.option = UpdateOption::FirmwareOnly;
    job.readBack = true;
    job.masterDir = tool.file("MASTER");
    job.projectDir = tool.file("PROJECTS/Plant");
    // The expected job is built with the same function from the values the command line should map
    // to, with option 1 meaning FirmwareOnly.
    EXPECT_EQ(tool.root.read("Ethernet_Update.xml"), ethernetUpdateJob(job));
}

TEST(CliUpdate, UsageErrors)
{
    Tool tool;
    // The cases are: no name, no form, both forms, ports outside COM1–COM256, a leading zero, a
    // bare number, a missing value, bad addresses, option 3, a missing option value, an unknown
    // option and two names.
    const QStringList cases[] = {
        {"update"},
        {"update", "Plant"},
        {"update", "Plant", "--port", "COM1", "--ip", "1.2.3.4"},
        {"update", "Plant", "--port", "COM0"},
        {"update", "Plant", "--port", "COM257"},
        {"update", "Plant", "--port", "COM01"},
        {"update", "Plant", "--port", "3"},
        {"update", "Plant", "--port"},
        {"update", "Plant", "--ip", "1.2.3"},
        {"update", "Plant", "--ip", "192.168.2.256"},
        {"update", "Plant", "--port", "COM1", "--option", "3"},
        {"update", "Plant", "--port", "COM1", "--option"},
        {"update", "Plant", "--port", "COM1", "--fast"},
        {"update", "Plant", "Other", "--port", "COM1"},
    };
    for (const QStringList& args : cases) {
        const CliRun run = tool.run(args);
        EXPECT_EQ(run.code, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains("usage:")) << args.join(u' ').toStdString();
    }
    // No usage error gets as far as building.
    EXPECT_FALSE(tool.root.exists("PROJECTS/Plant/bin/bank.bin"));
}

TEST(CliUpdate, TheFormMustMatchTheDeviceType)
{
    CliRun run = Tool(kEthernetParGen).run({"update", "Plant", "--port", "COM1", "--dry-run"});
    EXPECT_EQ(run.code, 1);
    // An ethernet configuration given --port is refused, and the message points to --ip.
    EXPECT_TRUE(run.err.contains("--ip")) << run.err.toStdString();
    run = Tool().run({"update", "Plant", "--ip", "127.0.0.1", "--dry-run"});
    EXPECT_EQ(run.code, 1);
    // A serial configuration given --ip is refused, and the message points to --port.
    EXPECT_TRUE(run.err.contains("--port")) << run.err.toStdString();
}

TEST(CliUpdate, SerialUpdateRunsTheUpdaterAndPrintsItsExitCode)
{
    Tool tool;
    const QString exe = tool.file("Ser_48213_Update.exe");
    // The fake updater is installed where update looks for the serial updater, and set to exit
    // with 5.
    ASSERT_TRUE(FakeUpdater::install(exe));
    FakeUpdater fake(exe);
    fake.exitWith(5);
    // COM3 is not there and MASTER holds no firmware: --force goes past the checks.
    const CliRun run = runCliProcess(
        {"--root", tool.root.path(), "update", "Plant", "--port", "COM3", "--option", "0", "--force"});
    // An updater exit of 5 gives the command exit 1.
    EXPECT_EQ(run.code, 1);
    // Only the exit code on standard output; the updater's talk and the
    // verdict go to standard error.
    EXPECT_EQ(run.out, QByteArray("5\n"));
    // The updater's own output is passed through to standard error.
    EXPECT_TRUE(run.err.contains("fake updater was here")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("fake updater speaks on standard error")) << run.err.toStdString();
    // The verdict is the last thing on standard error.
    EXPECT_TRUE(run.err.endsWith("Update failed: the update program ended with exit code 5.\n")) << run.err.toStdString();
    // The updater gets the port device path, the four option words and the two paths as separate
    // arguments, without quotes.
    EXPECT_EQ(fake.arguments(),
              (QStringList{"\\\\.\\COM3", "FW", "FR", "PW", "PR", tool.file("MASTER/sim48213.sim"),
                           tool.file("PROJECTS/Plant/bin/bank.bin")}));

    fake.exitWith(0);
    // The second run is in-process; the updater's exit of 0 gives exit 0.
    const CliRun ok = tool.run({"update", "Plant", "--port", "COM3", "--force"});
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
    EXPECT_EQ(ok.lines(), QStringList{QStringLiteral("0")});
    EXPECT_TRUE(ok.err.endsWith("Update finished successfully.\n")) << ok.err.toStdString();

    // Both hand-offs are in the log, with the output the program printed.
    const QList<QByteArray> lines = tool.root.read("PROJECTS/Plant/update-log.jsonl").split('\n');
    // Two records, plus the empty item after the final LF.
    ASSERT_EQ(lines.size(), 3);
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(first.value("result"), 5);
    EXPECT_EQ(first.value("port").toString(), QStringLiteral("COM3"));
    EXPECT_TRUE(first.value("output").toString().contains(QStringLiteral("fake updater was here")));
    // The first record lists two check results.
    EXPECT_EQ(first.value("checks").toArray().size(), 2);
    EXPECT_EQ(QJsonDocument::fromJson(lines[1]).object().value("result"), 0);
}

// A dry run exits 0 only when the real run would start.
TEST(CliUpdate, ADryRunExitsZeroOnlyWhenTheChecksFindNothing)
{
    Tool tool(kEthernetParGen);
    const QStringList dryRun{"update", "Plant", "--ip", "127.0.0.1", "--dry-run"};
    CliRun run = tool.run(dryRun);
    // Without the ethernet updater, the dry run exits 1 and names the missing program.
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Ethernet_Update.exe")) << run.err.toStdString();
    ASSERT_TRUE(FakeUpdater::install(tool.file("Ethernet_Update.exe")));
    // Any non-empty firmware file is enough for the check.
    tool.root.write("MASTER/Sim48213K.sim", "firmware");
    run = tool.run(dryRun);
    // With both present, the checks find nothing, so the dry run exits 0.
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines(), QStringList{QDir::toNativeSeparators(tool.file("Ethernet_Update.xml"))});
    // A dry run never starts the updater.
    EXPECT_FALSE(FakeUpdater(tool.file("Ethernet_Update.exe")).ran());
}

// Values the parameter window refuses are not compiled unless --force; no
// ParGen.xml builds with a warning that says what to do.
TEST(CliBuild, TheChecksGuardTheBuild)
{
    // A DevID of 0 fails the checks. bank.bin holds "old" to show that it is kept.
    Tool tool("<Par_Gen><Device_Type_Type>0</Device_Type_Type><Port_0_DevID>0</Port_0_DevID></Par_Gen>");
    tool.root.write("PROJECTS/Plant/bin/bank.bin", "old");
    CliRun run = tool.run({"build", "Plant"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.contains("cs48213-cli: Plant: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("--force")) << run.err.toStdString();
    // A refused build leaves the old image and writes no bankK.bin.
    EXPECT_EQ(tool.root.read("PROJECTS/Plant/bin/bank.bin"), QByteArray("old"));
    EXPECT_FALSE(tool.root.exists("PROJECTS/Plant/bin/bankK.bin"));
    const CliRun check = tool.run({"check", "Plant"});
    EXPECT_EQ(check.code, 1);
    // The build's error must contain the check command's own message, taken without its prefix and
    // trailing newline.
    EXPECT_TRUE(run.err.contains(check.err.trimmed().mid(QByteArray("cs48213-cli: ").size()))) << "the check's own message";

    run = tool.run({"build", "--json", "Plant"});
    EXPECT_EQ(run.code, 1);
    // With --json, the refusal shows as "ok": false.
    EXPECT_TRUE(run.out.contains("\"ok\": false")) << run.out.toStdString();

    run = tool.run({"build", "--force", "Plant"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines(), QStringList{"0"});
    EXPECT_TRUE(run.err.contains("warning: Plant: built despite the checks")) << run.err.toStdString();
    // --force builds despite the checks and warns about it.
    EXPECT_EQ(tool.root.read("PROJECTS/Plant/bin/bank.bin").size(), kBankSize);

    // A null array means no ParGen.xml. The build still succeeds with a warning that names the set
    // command to use.
    Tool never(QByteArray{});
    run = never.run({"build", "Plant"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("warning: Plant: there is no ParGen.xml")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("cs48213-cli set Plant")) << run.err.toStdString();
    // -q silences notes only: the warning stays.
    EXPECT_TRUE(never.run({"-q", "build", "Plant"}).err.contains("no ParGen.xml"));
}

TEST(CliUpdate, TheChecksRefuseUnlessForced)
{
    Tool tool;
    const QString exe = tool.file("Ser_48213_Update.exe");
    ASSERT_TRUE(FakeUpdater::install(exe));
    // An empty firmware file and a port that is not present are both reported in one run.
    tool.root.write("MASTER/sim48213.sim", "");
    const QString firmware = QDir::toNativeSeparators(tool.file("MASTER/sim48213.sim"));
    CliRun run = tool.run({"update", "Plant", "--port", "COM256"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.isEmpty());
    const QString err = QString::fromUtf8(run.err);
    EXPECT_TRUE(err.contains(QStringLiteral("cs48213-cli: The firmware file %1 is empty.\n").arg(firmware))) << qPrintable(err);
    EXPECT_TRUE(err.contains(QStringLiteral("cs48213-cli: The COM port COM256 is not present.\n"))) << qPrintable(err);
    EXPECT_TRUE(err.contains(QStringLiteral("--force"))) << qPrintable(err);
    // Refused checks neither start the updater nor write a log record.
    EXPECT_FALSE(FakeUpdater(exe).ran());
    EXPECT_FALSE(tool.root.exists("PROJECTS/Plant/update-log.jsonl"));

    // Configuration only names no firmware; --force goes past the port.
    run = tool.run({"update", "Plant", "--port", "COM256", "--option", "2", "--force"});
    // Option 2 needs no firmware, so only the port check is left, and --force passes it.
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("firmware")) << run.err.toStdString();
    EXPECT_TRUE(FakeUpdater(exe).ran());
    EXPECT_TRUE(tool.root.exists("PROJECTS/Plant/update-log.jsonl"));
}

TEST(CliLog, ATableNewestLastOrTheRecordsAsJson)
{
    Tool tool;
    CliRun run = tool.run({"log", "Plant"});
    EXPECT_EQ(run.code, 0);
    // An empty log is just the heading.
    EXPECT_EQ(run.lines().size(), 1);   // the heading alone
    // An empty log in JSON form is an empty array.
    EXPECT_EQ(tool.run({"log", "Plant", "--json"}).out.trimmed(), QByteArray("[\n]"));

    const QString exe = tool.file("Ser_48213_Update.exe");
    ASSERT_TRUE(FakeUpdater::install(exe));
    FakeUpdater fake(exe);
    fake.exitWith(0);
    ASSERT_EQ(tool.run({"update", "Plant", "--port", "COM7", "--force"}).code, 0);
    fake.exitWith(3);
    // Updater exit 3 gives exit 1 and is logged as 3.
    ASSERT_EQ(tool.run({"update", "Plant", "--port", "COM8", "--option", "2", "--no-read-back", "--force"}).code, 1);
    // With the updater removed, the third run cannot start, and it is logged as "not started".
    QFile::remove(exe);
    ASSERT_EQ(tool.run({"update", "Plant", "--port", "COM9", "--force"}).code, 1);

    run = tool.run({"log", "Plant"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList lines = run.lines();
    ASSERT_EQ(lines.size(), 4);
    // Columns are separated by two or more spaces, so "read back" stays one field.
    const QRegularExpression blanks(QStringLiteral("\\s{2,}"));
    EXPECT_EQ(lines[0].split(blanks), (QStringList{"time", "connection", "option", "read back", "result", "seconds"}));
    const QStringList first = lines[1].split(blanks);
    ASSERT_EQ(first.size(), 6) << qPrintable(lines[1]);
    // mid(1, 4) skips the time and seconds columns, whose values change from run to run.
    EXPECT_EQ(first.mid(1, 4), (QStringList{"COM7", "firmware+configuration", "yes", "0"}));
    EXPECT_EQ(lines[2].split(blanks).mid(1, 4), (QStringList{"COM8", "configuration", "no", "3"}));
    EXPECT_EQ(lines[3].split(blanks).mid(1, 4), (QStringList{"COM9", "firmware+configuration", "yes", "not started"}));

    run = tool.run({"log", "Plant", "--json"});
    EXPECT_EQ(run.code, 0);
    const QJsonArray all = QJsonDocument::fromJson(run.out).array();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[1].toObject().value("result"), 3);
    // A run that never started has the string "not started" as its result.
    EXPECT_EQ(all[2].toObject().value("result").toString(), QStringLiteral("not started"));

    EXPECT_EQ(tool.run({"log"}).code, 2);
    EXPECT_EQ(tool.run({"log", "Plant", "--xml"}).code, 2);
    // An unknown configuration exits 1; the two lines before are usage errors.
    EXPECT_EQ(tool.run({"log", "Nowhere"}).code, 1);
}

TEST(CliInspect, ComparesTwoImagesFieldByField)
{
    Tool tool;
    ASSERT_EQ(tool.run({"build", "Plant"}).code, 0);
    tool.root.write("PROJECTS/Plant/ParGen.xml",
                    "<Par_Gen><Device_Type_Type>0</Device_Type_Type><Port_0_DevID>9</Port_0_DevID></Par_Gen>");
    // The second build keeps the earlier images under bin/previous.
    ASSERT_EQ(tool.run({"build", "Plant"}).code, 0);
    const QString oldBank = tool.file("PROJECTS/Plant/bin/previous/bank.bin");
    const QString newBank = tool.file("PROJECTS/Plant/bin/bank.bin");
    CliRun run = tool.run({"inspect", oldBank, newBank});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // One line per changed field, as old -> new.
    EXPECT_EQ(run.lines(), QStringList{QStringLiteral("Port_0_DevID: 3 -> 9")});
    run = tool.run({"inspect", tool.file("PROJECTS/Plant/bin/previous/bankK.bin"), tool.file("PROJECTS/Plant/bin/bankK.bin")});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.lines().value(0), QStringLiteral("Dev_ID[0]: 3 -> 9"));
    // Identical images give no output.
    EXPECT_TRUE(tool.run({"inspect", newBank, newBank}).out.isEmpty());
    run = tool.run({"inspect", newBank, tool.file("PROJECTS/Plant/bin/bankK.bin")});
    EXPECT_EQ(run.code, 1);
    // A bank image and a bankK image cannot be compared.
    EXPECT_TRUE(run.err.contains("not the same kind")) << run.err.toStdString();
    // Three images are a usage error.
    EXPECT_EQ(tool.run({"inspect", newBank, newBank, newBank}).code, 2);
}

TEST(CliUpdate, EthernetUpdateChecksTheDeviceWritesTheJobAndRunsTheUpdater)
{
    Tool tool(kEthernetParGen);
    const QString exe = tool.file("Ethernet_Update.exe");
    ASSERT_TRUE(FakeUpdater::install(exe));
    const CliRun run = tool.run({"update", "Plant", "--ip", "127.0.0.1", "--option", "2"});
    // The update pings the device first, so it is skipped where ICMP sockets are not allowed.
    if (noIcmpHere(run)) GTEST_SKIP() << "this machine allows no ICMP socket";
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines(), QStringList{QStringLiteral("0")});
    FakeUpdater fake(exe);
    // The ethernet updater gets no arguments; it reads the job file instead.
    EXPECT_TRUE(fake.arguments().isEmpty());
    EXPECT_TRUE(fake.job().contains("<IP_Address_Dev>127.0.0.1</IP_Address_Dev>"));
    // The job the updater read is the file left in the tool folder.
    EXPECT_EQ(fake.job(), tool.root.read("Ethernet_Update.xml"));
}

TEST(CliUpdate, AMissingUpdaterIsNamed)
{
    Tool tool;
    const CliRun run = tool.run({"update", "Plant", "--port", "COM3"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.isEmpty());
    // The error names the full native path of the missing updater.
    EXPECT_TRUE(run.err.contains(QDir::toNativeSeparators(tool.file("Ser_48213_Update.exe")).toUtf8()));
    EXPECT_TRUE(run.err.contains("does not exist"));
}

} // namespace
