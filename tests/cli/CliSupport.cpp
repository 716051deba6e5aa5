/*
 * Runs the command line for tests in two ways. The first is in-process, through runCli, with a
 * CliIo whose output callbacks collect into a CliRun. The second is as the built program in a
 * child process, optionally with a lowered file-size limit. runCliIn and runCliAnswering always
 * put --root ahead of the caller's arguments, while the process variants pass the arguments
 * unchanged.
 */
#include "CliSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include "Cli.h"

using namespace cs48213;

QStringList CliRun::lines() const
{
    // Output that ends with LF splits into a final empty item.
    QStringList l = QString::fromUtf8(out).split(u'\n');
    // Only that one trailing empty item is dropped. For example, "a\n" gives {"a"}, "a\n\n" gives
    // {"a", ""}, and empty output gives an empty list.
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

namespace {

CliRun runWith(CliIo& io, const QString& root, const QStringList& args)
{
    CliRun run;
    // Each chunk is appended in the order it is written, so out and err hold everything the
    // command printed.
    io.writeOut = [&](const QByteArray& b) { run.out += b; };
    io.writeErr = [&](const QByteArray& b) { run.err += b; };
    // --root comes before the caller's arguments.
    run.code = runCli(QStringList{QStringLiteral("--root"), root} + args, QStringLiteral("/nonexistent"), io);
    return run;
}

}  // namespace

CliRun runCliIn(const QString& root, const QStringList& args)
{
    CliIo io;
    return runWith(io, root, args);
}

CliRun runCliAnswering(const QString& root, const QStringList& args, const QString& answer)
{
    CliIo io;
    // The command sees a terminal, so it asks its question, and every line it reads returns
    // `answer`.
    io.inputIsTerminal = [] { return true; };
    io.readInputLine = [answer] { return answer; };
    return runWith(io, root, args);
}

namespace {

CliRun runProcess(QProcess& p, const QStringList& args, int timeoutMs)
{
    CliRun run;
    p.start(QStringLiteral(CS_BIN_DIR "/cs48213-cli"), args);
    // A timeout is recorded but not fatal; the exit code then reflects the unfinished process.
    EXPECT_TRUE(p.waitForFinished(timeoutMs));
    // A crash or kill is turned into -1.
    run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}

}  // namespace

CliRun runCliProcess(const QStringList& args, int timeoutMs)
{
    QProcess p;
    return runProcess(p, args, timeoutMs);
}

CliRun runCliProcessWithFileLimit(const QStringList& args, long bytes)
{
    QProcess p;
    // The modifier runs in the child between fork and exec, so only the started program gets the
    // lower limit.
    p.setChildProcessModifier([bytes] {
        rlimit limit{};
        // The current limits are read so that the hard limit is kept; only the soft limit is
        // lowered to `bytes`.
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = rlim_t(bytes);
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    return runProcess(p, args, 60000);
}
