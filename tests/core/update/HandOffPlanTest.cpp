/*
 * Tests HandOffPlan, which takes a tool folder layout and the user's choice of serial port or
 * Ethernet address and update option, and prepares the hand-off to a separate updater program. The
 * plan reports problems through a ProgramRunner and a PortLister, builds the serial command line
 * or writes the Ethernet job file, takes a per-folder lock, and appends a record to the project's
 * update log. runProgram starts the updater, lets a callback poll it until it ends or a wait limit
 * passes, and passes its output on. The last tests check the verdict and echo-failure texts made
 * from those results.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <functional>
#include <QJsonArray>
#include <QJsonObject>

#include "core/texts/TextCatalogue.h"
#include "core/texts/TextIds.h"
#include "core/update/HandOffPlan.h"
#include "core/update/UpdateLog.h"
#include "core/util/FileLock.h"
#include "fakes/FakeServices.h"
#include "support/DefaultCatalogue.h"
#include "support/TempRoot.h"

using namespace cs48213;

namespace {

// A tool folder with a blank in its path, the firmware of both forms in
// MASTER and the configuration "Plant North" with its ParGen.xml and images.
struct HandOffFixture {
    TempRoot root;
    // Starts from the default catalogue. One test replaces an entry to show that the language in
    // use reaches a log error.
    TextCatalogue texts = defaultCatalogue();
    FakeProgramRunner runner;
    FakePortLister ports;
    // Absolute path of "Site tools". The blank in it is why the expected command line quotes every
    // path.
    QString tool;

    HandOffFixture()
    {
        tool = root.file("Site tools");
        // sim48213.sim is the serial form's firmware and Sim48213K.sim the Ethernet form's, as the
        // missing-firmware cases show.
        root.write("Site tools/MASTER/sim48213.sim", QByteArray(100, 'f'));
        root.write("Site tools/MASTER/Sim48213K.sim", QByteArray(120, 'e'));
        root.write("Site tools/PROJECTS/Plant North/ParGen.xml", "<Pars/>");
        root.write("Site tools/PROJECTS/Plant North/bin/bank.bin", QByteArray(17, 'b'));
        root.write("Site tools/PROJECTS/Plant North/bin/bankK.bin", QByteArray(64, 'k'));
        // A USB adapter is listed with what it is; its name is its number.
        ports.ports = {{1, QStringLiteral("/dev/ttyS0")},
                       {33, QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FTDI FT232R USB UART (A10K3XYZ)")}};
    }

    // Built from tool each time, so every case that starts from a fresh fixture sees the same
    // layout. Tests that need a broken folder copy the place and change one field.
    HandOffPlace place() const
    {
        return {tool, tool + QStringLiteral("/MASTER"), tool + QStringLiteral("/PROJECTS/Plant North"),
                tool + QStringLiteral("/PROJECTS/Plant North/ParGen.xml")};
    }
};

// The port is the COM name as the user picked it, such as COM33. The option defaults to firmware
// and configuration, and readBack keeps its default.
HandOffChoice serialOn(const QString& port, UpdateOption option = UpdateOption::FirmwareAndConfiguration)
{
    HandOffChoice c;
    c.deviceType = DeviceType::Serial;
    c.port = port;
    c.option = option;
    return c;
}

// Same as serialOn for the Ethernet form, with the address as typed.
HandOffChoice ethernetTo(const QString& address, UpdateOption option = UpdateOption::FirmwareAndConfiguration)
{
    HandOffChoice c;
    c.deviceType = DeviceType::Ethernet;
    c.address = address;
    c.option = option;
    return c;
}

// Each case breaks at most one thing in a fresh fixture and expects problems to return exactly the
// listed lines, in order. The updater case shows the order: the runner's own refusal comes before
// the port check.
TEST(HandOffPlan, ChecksNameEachProblemOnce)
{
    enum class Break { Nothing, SerialFirmware, EthernetFirmware, ParGen, Updater };
    // What the checks should say, in the catalogue's words; `tool` is the
    // tool's folder as shown.
    using Expect = std::function<QStringList(const TextCatalogue&, const QString& tool)>;
    // Builds the expected missing-firmware line from the tool path in native separators, then
    // MASTER, then the file name. The message therefore shows the path the way the platform writes
    // it.
    const auto missing = [](const char* file) -> Expect {
        return [file](const TextCatalogue& t, const QString& tool) {
            return QStringList{t[TextId::FirmwareFileMissing].arg(tool + QDir::separator() + QStringLiteral("MASTER")
                                                                 + QDir::separator() + QLatin1String(file))};
        };
    };
    // ComPortMissing takes the port name exactly as chosen.
    const auto portGone = [](const char* port) -> Expect {
        return [port](const TextCatalogue& t, const QString&) {
            return QStringList{t[TextId::ComPortMissing].arg(QLatin1String(port))};
        };
    };
    const Expect none = [](const TextCatalogue&, const QString&) { return QStringList(); };
    struct Case {
        const char* what;
        HandOffChoice choice;
        Break broken;
        bool withPorts;
        Expect expected;
    };
    // Ethernet cases never report a port, and a firmware file counts only when the chosen form and
    // option would hand it on.
    const Case cases[] = {
        {"described port, present", serialOn(QStringLiteral("COM33")), Break::Nothing, true, none},
        {"ethernet, nothing missing", ethernetTo(QStringLiteral("127.0.0.5")), Break::Nothing, true, none},
        // COM3 is not COM33: the port is compared by its whole name.
        {"port gone", serialOn(QStringLiteral("COM3")), Break::Nothing, true, portGone("COM3")},
        {"no port list", serialOn(QStringLiteral("COM1")), Break::Nothing, false, portGone("COM1")},
        {"no port chosen", serialOn(QString()), Break::Nothing, true,
         [](const TextCatalogue& t, const QString&) { return QStringList{t[TextId::NoComPortSelected]}; }},
        {"serial firmware missing", serialOn(QStringLiteral("COM1")), Break::SerialFirmware, true,
         missing("sim48213.sim")},
        // A configuration-only update hands on no firmware.
        {"configuration only", serialOn(QStringLiteral("COM1"), UpdateOption::ConfigurationOnly),
         Break::SerialFirmware, true, none},
        {"the other form's firmware missing", ethernetTo(QStringLiteral("127.0.0.5")), Break::SerialFirmware, true,
         none},
        {"ethernet firmware missing", ethernetTo(QStringLiteral("127.0.0.5"), UpdateOption::FirmwareOnly),
         Break::EthernetFirmware, true, missing("Sim48213K.sim")},
        // An Ethernet update asks for no port, even with none chosen.
        {"no ParGen.xml", ethernetTo(QStringLiteral("127.0.0.5")), Break::ParGen, false,
         [](const TextCatalogue& t, const QString&) { return QStringList{t[TextId::NoParGenFile]}; }},
        {"updater refused, port gone too", serialOn(QStringLiteral("COM2")), Break::Updater, true,
         [](const TextCatalogue& t, const QString&) {
             return QStringList{QStringLiteral("updater refused"), t[TextId::ComPortMissing].arg(QStringLiteral("COM2"))};
         }},
    };
    // A new fixture for each case keeps removed files and runner settings from carrying over into
    // the next case.
    for (const Case& c : cases) {
        HandOffFixture f;
        if (c.broken == Break::SerialFirmware) QFile::remove(f.root.file("Site tools/MASTER/sim48213.sim"));
        if (c.broken == Break::EthernetFirmware) QFile::remove(f.root.file("Site tools/MASTER/Sim48213K.sim"));
        if (c.broken == Break::ParGen) QFile::remove(f.root.file("Site tools/PROJECTS/Plant North/ParGen.xml"));
        if (c.broken == Break::Updater) f.runner.problem = QStringLiteral("updater refused");
        const HandOffPlan plan(f.place(), c.choice);
        // A null port lister means there is no port list at all, which the no-port-list case turns
        // into the port-gone line.
        const QStringList found = plan.problems(&f.runner, c.withPorts ? &f.ports : nullptr, f.texts);
        EXPECT_EQ(found, c.expected(f.texts, QDir::toNativeSeparators(f.tool))) << c.what;
        // The program asked about is the one the device form starts.
        ASSERT_EQ(f.runner.problemAsked.size(), 1) << c.what;
        EXPECT_EQ(f.runner.problemAsked[0], plan.updater()) << c.what;
        EXPECT_TRUE(plan.updater().endsWith(c.choice.deviceType == DeviceType::Serial ? kSerialUpdaterName
                                                                                      : kEthernetUpdaterName))
            << c.what;
    }
}

// With no runner the checks return this one fixed line, even though the folder and the port are
// both fine.
TEST(HandOffPlan, WithoutARunnerTheChecksSayNothingCanStart)
{
    HandOffFixture f;
    const HandOffPlan plan(f.place(), serialOn(QStringLiteral("COM1")));
    EXPECT_EQ(plan.problems(nullptr, &f.ports, f.texts), QStringList{QStringLiteral("No program can be started.")});
}

// The serial job goes on the command line: the port written as \\.\COM33, the option and flag
// words, then the firmware and image paths, each quoted because of the blank in the folder name. A
// serial plan writes no Ethernet job file.
TEST(HandOffPlan, TheJobIsTheCommandLineOrTheJobFile)
{
    HandOffFixture f;
    HandOffChoice serial = serialOn(QStringLiteral("COM33"), UpdateOption::FirmwareOnly);
    serial.readBack = false;
    const HandOffPlan bySerial(f.place(), serial);
    EXPECT_EQ(bySerial.commandLine(),
              QStringLiteral("\\\\.\\COM33 FW NO NO NO \"%1/MASTER/sim48213.sim\" \"%1/PROJECTS/Plant North/bin/bank.bin\"")
                  .arg(f.tool));
    EXPECT_FALSE(f.root.exists("Site tools/Ethernet_Update.xml"));

    // The Ethernet job is written as Ethernet_Update.xml in the tool folder, and jobFile names it
    // in native separators. Its content must equal ethernetUpdateJob for the same choice and
    // folders, so the plan and the job format cannot drift apart.
    HandOffChoice ethernet = ethernetTo(QStringLiteral("127.0.10.5"), UpdateOption::ConfigurationOnly);
    ethernet.readBack = false;
    const HandOffPlan byEthernet(f.place(), ethernet);
    ASSERT_TRUE(byEthernet.writeJob());
    EXPECT_EQ(byEthernet.jobFile(), QDir::toNativeSeparators(f.tool + QStringLiteral("/Ethernet_Update.xml")));
    EthernetJob expected;
    expected.ipAddress = QStringLiteral("127.0.10.5");
    expected.option = UpdateOption::ConfigurationOnly;
    expected.readBack = false;
    expected.masterDir = f.tool + QStringLiteral("/MASTER");
    expected.projectDir = f.tool + QStringLiteral("/PROJECTS/Plant North");
    EXPECT_EQ(f.root.read("Site tools/Ethernet_Update.xml"), ethernetUpdateJob(expected));
}

// refusedFolderText is empty while every folder is fine. A folder containing a line break is
// quoted with the break written as \n, so the refusal stays on one line and still shows where the
// character was.
TEST(HandOffPlan, AFolderWithAControlCharacterIsRefusedReadably)
{
    HandOffFixture f;
    HandOffPlace place = f.place();
    EXPECT_TRUE(HandOffPlan(place, serialOn(QStringLiteral("COM1"))).refusedFolderText(f.texts).isEmpty());
    place.projectDir = f.tool + QStringLiteral("/PROJECTS/Line\nTwo");
    const QString refused = HandOffPlan(place, serialOn(QStringLiteral("COM1"))).refusedFolderText(f.texts);
    EXPECT_TRUE(refused.contains(QStringLiteral("Line\\nTwo"))) << refused.toStdString();
    EXPECT_FALSE(refused.contains(u'\n')) << refused.toStdString();
}

// The lock belongs to the tool folder, not to the device: a second plan for an Ethernet device in
// the same folder is refused while the first holds it.
TEST(HandOffPlan, OneUpdateAtATimePerToolFolder)
{
    HandOffFixture f;
    {
        HandOffPlan first(f.place(), serialOn(QStringLiteral("COM1")));
        ASSERT_TRUE(first.lock(f.texts));
        EXPECT_TRUE(first.locked());
        HandOffPlan second(f.place(), ethernetTo(QStringLiteral("127.0.0.5")));
        const Result<void> refused = second.lock(f.texts);
        ASSERT_FALSE(refused);
        EXPECT_FALSE(second.locked());
        // The holder is named: this process.
        EXPECT_TRUE(refused.error().reason.contains(QString::number(QCoreApplication::applicationPid())))
            << refused.error().reason.toStdString();
    }
    // The lock ends with the plan that held it.
    HandOffPlan later(f.place(), serialOn(QStringLiteral("COM1")));
    // Both plans ended with the block, so a new plan for the same folder gets the lock again.
    EXPECT_TRUE(later.lock(f.texts));
}

// One fixture serves every case, so each log call appends to the same project log and the record
// last read back is the one just written.
TEST(HandOffPlan, TheRecordSaysWhereWhatAndHowItEnded)
{
    struct Case {
        HandOffChoice choice;
        QStringList problems;
        ProgramRun::Kind kind;
        const char* port;      // nullptr: no such key
        const char* address;
        const char* echo;
        const char* outcome;
        int files;             // the images and the firmware named
    };
    const Case cases[] = {
        {serialOn(QStringLiteral("COM33")), {}, ProgramRun::Kind::Succeeded, "COM33", nullptr, nullptr, "succeeded", 3},
        {serialOn(QStringLiteral("COM1"), UpdateOption::ConfigurationOnly), {QStringLiteral("went past")},
         ProgramRun::Kind::Failed, "COM1", nullptr, nullptr, "failed", 2},
        {ethernetTo(QStringLiteral("127.0.10.5")), {}, ProgramRun::Kind::StillRunning, nullptr, "127.0.10.5",
         "answered", "timed_out", 3},
        {ethernetTo(QStringLiteral("127.0.0.9"), UpdateOption::FirmwareOnly), {}, ProgramRun::Kind::NotStarted,
         nullptr, "127.0.0.9", "answered", "not_started", 3},
    };
    HandOffFixture f;
    int n = 0;
    for (const Case& c : cases) {
        const HandOffPlan plan(f.place(), c.choice);
        const UpdateRecord record = plan.record(c.problems);
        // The configuration-only case names 2 files where the others name 3.
        EXPECT_EQ(int(record.files.size()), c.files) << n;
        // The record names the port of a serial hand-off and the address of
        // an Ethernet one, which is made only after the device answered.
        EXPECT_EQ(record.port, c.port ? QString::fromLatin1(c.port) : QString()) << n;
        EXPECT_EQ(record.address, c.address ? QString::fromLatin1(c.address) : QString()) << n;
        EXPECT_EQ(record.echoAnswered, c.echo ? std::optional<bool>(true) : std::nullopt) << n;
        EXPECT_EQ(record.checkProblems, c.problems) << n;
        ProgramRun run;
        run.kind = c.kind;
        // Succeeded ends with exit code 0, Failed with 7, and NotStarted has a start error instead
        // of an end. StillRunning has neither, which the log writes as timed_out.
        if (c.kind == ProgramRun::Kind::Succeeded) run.end = ProgramEnd{0, false};
        if (c.kind == ProgramRun::Kind::Failed) run.end = ProgramEnd{7, false};
        if (c.kind == ProgramRun::Kind::NotStarted) run.startError = QStringLiteral("no such file");
        ASSERT_TRUE(plan.log(record, run, f.texts)) << n;
        const Result<UpdateLogRead> read = readUpdateLog(f.place().projectDir);
        ASSERT_TRUE(read) << n;
        ASSERT_EQ(int(read->records.size()), n + 1);
        const QJsonObject o = read->records.back();
        // A null expected value means the key must be missing from the record, not present with an
        // empty value.
        const auto key = [&](const char* name, const char* value) {
            if (value) {
                EXPECT_EQ(o.value(QLatin1String(name)).toString(), QLatin1String(value)) << name << " " << n;
            } else {
                EXPECT_FALSE(o.contains(QLatin1String(name))) << name << " " << n;
            }
        };
        key("port", c.port);
        key("address", c.address);
        key("echo", c.echo);
        key("outcome", c.outcome);
        // The form is written as "serial" or "udp", the option as the enum's integer, and the
        // check problems as an array of their lines.
        EXPECT_EQ(o.value(QStringLiteral("form")).toString(),
                  c.choice.deviceType == DeviceType::Serial ? QStringLiteral("serial") : QStringLiteral("udp"));
        EXPECT_EQ(o.value(QStringLiteral("option")).toInt(), int(c.choice.option)) << n;
        EXPECT_EQ(o.value(QStringLiteral("checks")).toArray().toVariantList(),
                  QJsonArray::fromStringList(c.problems).toVariantList())
            << n;
        ++n;
    }
}

// The project folder does not exist, so the log cannot be written. The error shown must begin with
// the catalogue's UpdateLogNotWritten words, here replaced with German ones, and carry the reason
// after them.
TEST(HandOffPlan, ALogThatCannotBeWrittenSaysSoInTheLanguageInUse)
{
    HandOffFixture f;
    HandOffPlace place = f.place();
    place.projectDir = f.tool + QStringLiteral("/PROJECTS/Gone");   // no such folder
    f.texts.set(int(TextId::UpdateLogNotWritten), QStringLiteral("Protokoll nicht geschrieben: %1"));
    const HandOffPlan plan(place, serialOn(QStringLiteral("COM1")));
    const Result<void> logged = plan.log(plan.record({}), ProgramRun(), f.texts);
    ASSERT_FALSE(logged);
    const QString shown = errorMessage(logged.error(), f.texts);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Protokoll nicht geschrieben: "))) << shown.toStdString();
    EXPECT_GT(shown.size(), QStringLiteral("Protokoll nicht geschrieben: ").size());
}

// runProgram starts the program through the runner with the given parameter, hidden flag and wait
// limit in milliseconds. It then hands a ProgramWait to the pacing callback, which polls until
// poll reports the end, and passes each piece of output to the second callback. Exit code 0
// without a crash is Succeeded; any other code or a crash is Failed.
TEST(RunProgram, TheWaitEndsAsTheProgramDoes)
{
    struct Case {
        const char* what;
        std::optional<ProgramEnd> endsWith;   // nothing: runs on
        QString startError;
        ProgramRun::Kind kind;
    };
    const Case cases[] = {
        {"succeeded", ProgramEnd{0, false}, {}, ProgramRun::Kind::Succeeded},
        {"failed", ProgramEnd{4, false}, {}, ProgramRun::Kind::Failed},
        {"crashed", ProgramEnd{0, true}, {}, ProgramRun::Kind::Failed},
        {"runs on", std::nullopt, {}, ProgramRun::Kind::StillRunning},
        {"cannot start", ProgramEnd{0, false}, QStringLiteral("Ser_48213_Update.exe: no such file"),
         ProgramRun::Kind::NotStarted},
    };
    for (const Case& c : cases) {
        FakeProgramRunner runner;
        runner.endsWith = c.endsWith;
        // The runner ends the program after three polls that report no end, so the polling loop
        // counts 3 in every case that ends.
        runner.pollsBeforeEnd = 3;
        runner.startError = c.startError;
        runner.output = "step 1\r\nstep 2\r\nverify failed\r\n";
        QByteArray passed;
        int polls = 0;
        const ProgramRun run = runProgram(
            &runner, QStringLiteral("/t/Ser_48213_Update.exe"), QStringLiteral("a b"), true, 40,
            [&](ProgramWait& wait) {
                while (!wait.poll()) ++polls;
            },
            [&](const QByteArray& part) { passed += part; });
        ASSERT_EQ(runner.started.size(), 1u) << c.what;
        EXPECT_EQ(runner.started[0].parameter, QStringLiteral("a b")) << c.what;
        EXPECT_TRUE(runner.started[0].hidden) << c.what;
        EXPECT_EQ(run.kind, c.kind) << c.what;
        EXPECT_EQ(run.waitLimitMs, 40) << c.what;
        // A program that cannot start is never polled and produces no output; only its start error
        // is kept.
        if (c.kind == ProgramRun::Kind::NotStarted) {
            EXPECT_EQ(run.startError, c.startError);
            EXPECT_EQ(polls, 0);
            EXPECT_TRUE(passed.isEmpty());
            continue;
        }
        ASSERT_EQ(run.end.has_value(), c.endsWith.has_value()) << c.what;
        if (c.endsWith) {
            EXPECT_EQ(run.end->exitCode, c.endsWith->exitCode) << c.what;
            EXPECT_EQ(run.end->crashed, c.endsWith->crashed) << c.what;
        }
        // Every byte reaches the caller as it comes, and the run keeps it.
        EXPECT_EQ(passed, QByteArray("step 1\r\nstep 2\r\nverify failed\r\n")) << c.what;
        EXPECT_EQ(run.output, passed) << c.what;
        if (c.endsWith) {
            EXPECT_EQ(polls, 3) << c.what;
        } else {
            // A program that never ends is given up only after the 40 ms limit, and durationMs
            // shows at least that much.
            EXPECT_GE(run.durationMs, 40) << c.what;
        }
    }
}

// With no runner the pacing callback is never called, and the start error is this fixed English
// text.
TEST(RunProgram, WithoutARunnerNothingStarts)
{
    int paced = 0;
    const ProgramRun run = runProgram(nullptr, QStringLiteral("/t/u"), QString(), false, 1000,
                                      [&](ProgramWait&) { ++paced; });
    EXPECT_EQ(run.kind, ProgramRun::Kind::NotStarted);
    EXPECT_EQ(run.startError, QStringLiteral("No program can be started."));
    EXPECT_EQ(paced, 0);
}

// On failure the verdict line is followed by the LastOutputLines heading and the last five
// non-empty output lines. \r\n counts as a line end and the trailing empty line is skipped, so
// output 1 to 7 quotes 3 to 7.
TEST(HandOffVerdictText, AFailureQuotesTheLastLinesOfTheOutput)
{
    const TextCatalogue texts = defaultCatalogue();
    ProgramRun run;
    run.kind = ProgramRun::Kind::Failed;
    run.end = ProgramEnd{2, false};
    run.output = "1\n2\n3\n4\n5\n6\r\n7\r\n\r\n";
    EXPECT_EQ(verdictText(run, texts),
              verdictLine(run, texts) + u'\n' + texts[TextId::LastOutputLines] + QStringLiteral("\n3\n4\n5\n6\n7"));
    // Without output the verdict line stands alone. Success gives only UpdateSucceeded, however
    // much output there was.
    run.output.clear();
    EXPECT_EQ(verdictText(run, texts), verdictLine(run, texts));
    run.kind = ProgramRun::Kind::Succeeded;
    run.end = ProgramEnd{0, false};
    run.output = "done\n";
    EXPECT_EQ(verdictText(run, texts), texts[TextId::UpdateSucceeded]);
}

// NoAnswer gives DeviceNotFound whether or not a reason is asked for. Failed adds the error in
// parentheses only when withReason is set. NotPermitted uses echoNotPermittedText, which names the
// program path even when the error is empty.
TEST(EchoFailureText, EachOutcomeHasItsWords)
{
    const TextCatalogue texts = defaultCatalogue();
    const QString program = QStringLiteral("/opt/cs/cs48213");
    struct Case {
        EchoResult result;
        bool withReason;
        QString expected;
    };
    const Case cases[] = {
        {EchoResult::NoAnswer, true, texts[TextId::DeviceNotFound]},
        {EchoResult::NoAnswer, false, texts[TextId::DeviceNotFound]},
        {EchoResult::Failed, false, texts[TextId::CheckIpAddress]},
        {EchoResult::Failed, true, texts[TextId::CheckIpAddress] + QStringLiteral(" (Network is unreachable)")},
        {EchoResult::NotPermitted, true, echoNotPermittedText(program, texts)},
    };
    for (const Case& c : cases) {
        const EchoOutcome outcome{c.result, QStringLiteral("Network is unreachable")};
        EXPECT_EQ(echoFailureText(outcome, program, texts, c.withReason), c.expected) << int(c.result);
    }
    EXPECT_TRUE(echoFailureText({EchoResult::NotPermitted, {}}, program, texts, false).contains(program));
}

} // namespace
