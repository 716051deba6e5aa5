#include "CliSupport.h"

#include <QProcess>
#include <gtest/gtest.h>

#include "Cli.h"

QStringList CliRun::lines() const
{
    QStringList l = QString::fromUtf8(out).split(u'\n');
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

CliRun run_cli_in(const QString& root, const QStringList& args)
{
    CliRun run;
    CliIo io;
    io.writeOut = [&](const QByteArray& b) { run.out += b; };
    io.writeErr = [&](const QByteArray& b) { run.err += b; };
    run.code = run_cli(QStringList{QStringLiteral("--root"), root} + args, QStringLiteral("/nonexistent"), io);
    return run;
}

CliRun run_cli_process(const QStringList& args, int timeoutMs)
{
    CliRun run;
    QProcess p;
    p.start(QStringLiteral(CS_BIN_DIR "/cs48213-cli"), args);
    EXPECT_TRUE(p.waitForFinished(timeoutMs));
    run.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput();
    run.err = p.readAllStandardError();
    return run;
}
