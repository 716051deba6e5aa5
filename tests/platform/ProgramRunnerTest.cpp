/*
 * Runs QtProgramRunner against FakeUpdater copies installed in a TempRoot. Each fake is told
 * beforehand how to behave: an exit code, killing itself, a flood of output, or a sleep.
 * Afterwards it reports which arguments it got and whether it ran or finished. start yields a
 * ProgramStart that holds either a RunningProgram or an error text, and waitForEnd gives an
 * optional ProgramEnd. startProblem predicts the same start error without launching anything.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include "fakes/FakeUpdater.h"
#include "platform/QtProgramRunner.h"
#include "support/TempRoot.h"

using namespace cs48213;

namespace {

// The 30 s bound only stops a hung program from hanging the test; an empty result means it was
// still running.
std::optional<ProgramEnd> waitEnd(RunningProgram& p)
{
    return p.waitForEnd(30000);
}

TEST(QtProgramRunner, TheProgramGetsTheArgumentsTheWindowsRuntimeWouldSplit)
{
    TempRoot root;
    const QString exe = root.file("Ser_48213_Update.exe");
    ASSERT_TRUE(FakeUpdater::install(exe));
    FakeUpdater fake(exe);
    fake.exitWith(3);
    QtProgramRunner runner;
    // Mixes a backslash-heavy device path, quoted arguments with escaped quotes, and shell
    // metacharacters; backslashes not before a quote stay literal, and \" inside quotes becomes
    // one quote.
    const QString line = QStringLiteral("\\\\.\\COM3 FW FR PW PR \"/x/MASTER/sim48213.sim\" "
                                        "\"/x/PROJECTS/a \\\"b\\\"/bin/bank.bin\" $HOME `id` ; x>y");
    ProgramStart start = runner.start(exe, line, false);
    ASSERT_TRUE(start.program) << start.error.toStdString();
    const std::optional<ProgramEnd> end = waitEnd(*start.program);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->exitCode, 3);
    EXPECT_FALSE(end->crashed);
    // No shell: nothing is expanded or redirected.
    EXPECT_EQ(fake.arguments(),
              (QStringList{"\\\\.\\COM3", "FW", "FR", "PW", "PR", "/x/MASTER/sim48213.sim",
                           "/x/PROJECTS/a \"b\"/bin/bank.bin", "$HOME", "`id`", ";", "x>y"}));
    // A shell would have redirected output into a file named y.
    EXPECT_FALSE(root.exists("y"));
}

TEST(QtProgramRunner, AnEmptyCommandLineGivesNoArguments)
{
    TempRoot root;
    const QString exe = root.file("Ethernet_Update.exe");
    ASSERT_TRUE(FakeUpdater::install(exe));
    QtProgramRunner runner;
    // A null command line must give zero arguments, not one empty argument.
    ProgramStart start = runner.start(exe, QString(), false);
    ASSERT_TRUE(start.program);
    ASSERT_TRUE(waitEnd(*start.program));
    EXPECT_TRUE(FakeUpdater(exe).ran());
    EXPECT_TRUE(FakeUpdater(exe).arguments().isEmpty());
}

TEST(QtProgramRunner, AProgramKilledBySignalIsACrash)
{
    TempRoot root;
    const QString exe = root.file("u");
    ASSERT_TRUE(FakeUpdater::install(exe));
    FakeUpdater(exe).killItself();
    QtProgramRunner runner;
    ProgramStart start = runner.start(exe, QString(), false);
    ASSERT_TRUE(start.program);
    const std::optional<ProgramEnd> end = waitEnd(*start.program);
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->crashed);
}

TEST(QtProgramRunner, ProgramsThatCannotStartSayWhichAndWhy)
{
    TempRoot root;
    root.write("not-executable", "#!/bin/sh\nexit 0\n");
    // Without an execute bit the script exists but cannot start; this case checks the path and the
    // message length.
    QFile::setPermissions(root.file("not-executable"), QFile::ReadOwner | QFile::WriteOwner);
    // A folder is reported the same way as a missing file.
    root.mkdir("a-folder");
    struct Case {
        QString program;
        const char* reason;
    };
    const Case cases[] = {
        {root.file("Ser_48213_Update.exe"), "does not exist"},
        {root.file("a-folder"), "does not exist"},
        {root.file("not-executable"), ""},
    };
    QtProgramRunner runner;
    for (const Case& c : cases) {
        const ProgramStart start = runner.start(c.program, QStringLiteral("a b"), false);
        EXPECT_FALSE(start.program) << c.program.toStdString();
        EXPECT_TRUE(start.error.contains(QDir::toNativeSeparators(c.program))) << start.error.toStdString();
        EXPECT_TRUE(start.error.contains(QLatin1String(c.reason))) << start.error.toStdString();
        // The message must explain beyond the path: more than 30 characters longer than the path
        // itself.
        EXPECT_GT(start.error.size(), QDir::toNativeSeparators(c.program).size() + 30) << start.error.toStdString();
        // Asked before the start, the runner names the same file and reason.
        const QString problem = runner.startProblem(c.program);
        EXPECT_TRUE(problem.contains(QDir::toNativeSeparators(c.program))) << problem.toStdString();
        EXPECT_TRUE(problem.contains(QLatin1String(c.reason))) << problem.toStdString();
    }
    ASSERT_TRUE(FakeUpdater::install(root.file("good")));
    EXPECT_EQ(runner.startProblem(root.file("good")), QString());
}

// Standard output and error both reach the tool, however much there is;
// nothing is lost between the reads.
TEST(QtProgramRunner, TheOutputOfBothChannelsIsCaptured)
{
    TempRoot root;
    const QString exe = root.file("u");
    ASSERT_TRUE(FakeUpdater::install(exe));
    // 100000 numbered lines, plus one line on standard output and one on standard error, give the
    // 100002 newlines counted below.
    FakeUpdater(exe).printLines(100000);
    QtProgramRunner runner;
    ProgramStart start = runner.start(exe, QString(), false);
    ASSERT_TRUE(start.program) << start.error.toStdString();
    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    std::optional<ProgramEnd> end;
    while (!(end = start.program->waitForEnd(10)) && clock.elapsed() < 30000) output += start.program->readOutput();
    ASSERT_TRUE(end);
    // After the end, read until an empty chunk to collect whatever was still buffered.
    for (QByteArray part = start.program->readOutput(); !part.isEmpty(); part = start.program->readOutput()) {
        output += part;
    }
    EXPECT_TRUE(output.startsWith("fake updater was here\n"));
    EXPECT_TRUE(output.contains("fake updater speaks on standard error\n"));
    EXPECT_TRUE(output.endsWith("output line 99999\noutput line 100000\n"));
    EXPECT_EQ(output.count('\n'), 100002);
}

class PathOverride {
public:
    // Saves the old PATH and puts it back in the destructor, so an early test exit cannot leak the
    // override.
    explicit PathOverride(const QString& path) : old_(qgetenv("PATH")) { qputenv("PATH", path.toLocal8Bit()); }
    ~PathOverride() { qputenv("PATH", old_); }

private:
    QByteArray old_;
};

TEST(QtProgramRunner, WindowsProgramsGoThroughWine)
{
    TempRoot root;
    // A 64-byte file starting with the DOS "MZ" signature is enough for isWindowsExecutable.
    root.write("Ethernet_Update.exe", QByteArray("MZ\x90\x00", 4) + QByteArray(60, '\0'));
    root.mkdir("bin");
    QtProgramRunner runner;
    EXPECT_TRUE(QtProgramRunner::isWindowsExecutable(root.file("Ethernet_Update.exe")));
    {
        // No wine on the PATH: a clear message, nothing started.
        const PathOverride path(root.file("bin"));
        // The bin folder is still empty here, so no wine can be found.
        const ProgramStart start = runner.start(root.file("Ethernet_Update.exe"), QStringLiteral("x"), false);
        EXPECT_FALSE(start.program);
        EXPECT_TRUE(runner.startProblem(root.file("Ethernet_Update.exe")).contains(QStringLiteral("wine")));
        EXPECT_TRUE(start.error.contains(QStringLiteral("wine"))) << start.error.toStdString();
        EXPECT_TRUE(start.error.contains(root.file("Ethernet_Update.exe")));
    }
    // A wine on the PATH gets the program and then its arguments.
    ASSERT_TRUE(FakeUpdater::install(root.file("bin/wine")));
    const PathOverride path(root.file("bin"));
    // The quoted "a b" must reach wine as a single argument, followed by c.
    ProgramStart start = runner.start(root.file("Ethernet_Update.exe"), QStringLiteral("\"a b\" c"), false);
    ASSERT_TRUE(start.program) << start.error.toStdString();
    ASSERT_TRUE(waitEnd(*start.program));
    EXPECT_EQ(FakeUpdater(root.file("bin/wine")).arguments(),
              (QStringList{root.file("Ethernet_Update.exe"), "a b", "c"}));
}

TEST(QtProgramRunner, AProgramLeftBehindGoesOnRunning)
{
    TempRoot root;
    const QString exe = root.file("slow");
    ASSERT_TRUE(FakeUpdater::install(exe));
    FakeUpdater fake(exe);
    // Sleeps 300 ms, so it is still running when its RunningProgram is destroyed at the closing
    // brace.
    fake.sleepMs(300);
    QtProgramRunner runner;
    {
        ProgramStart start = runner.start(exe, QString(), false);
        ASSERT_TRUE(start.program);
        // end() answers at once without waiting; right after the start there is no end yet.
        EXPECT_FALSE(start.program->end());
    }   // the wait is given up here
    QElapsedTimer clock;
    clock.start();
    while (!fake.done() && clock.elapsed() < 10000) QThread::msleep(20);
    EXPECT_TRUE(fake.done());
}

} // namespace
