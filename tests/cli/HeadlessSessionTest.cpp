// The session of one command: what open and lock return when they refuse.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "HeadlessSession.h"
#include "Cli.h"
#include "core/config/Configurations.h"
#include "core/util/FileLock.h"
#include "support/TempRoot.h"

using namespace cs48213;

namespace {

// A session whose standard error the test reads.
struct Session {
    explicit Session(const QString& root) : env{root, io}
    {
        io.writeOut = [this](const QByteArray& b) { out += b; };
        io.writeErr = [this](const QByteArray& b) { err += b; };
    }
    QByteArray out;
    QByteArray err;
    CliIo io;
    CliEnv env;
};

} // namespace

// A refusal is reported once on standard error, worded as errorMessage()
// words it, and returned to the command so it can put it in its JSON.
TEST(HeadlessSession, OpenReturnsTheRefusalItReports)
{
    TempRoot root;
    root.mkdir("PROJECTS/Impianto Nord/bin");
    Session run(root.path());
    HeadlessSession s(run.env);

    const Result<void> missing = s.open(QStringLiteral("Impianto Sud"), QStringLiteral("Impianto Sud: "));
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().reason.contains(QStringLiteral("\"Impianto Sud\""))) << missing.error().reason.toStdString();
    EXPECT_EQ(run.err, "cs48213-cli: Impianto Sud: " + s.message(missing.error()).toUtf8() + '\n');

    run.err.clear();
    ASSERT_TRUE(s.open(QStringLiteral("Impianto Nord")));
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(s.state.configuration.folder, root.file("PROJECTS/Impianto Nord"));
}

// Another writer holds the configuration: the lock is refused with the
// holder's process id, as reported; once it is let go the lock is taken.
TEST(HeadlessSession, LockReturnsTheHolderItReports)
{
    TempRoot root;
    root.mkdir("PROJECTS/Impianto Nord/bin");
    const QString folder = root.file("PROJECTS/Impianto Nord");
    Session run(root.path());
    HeadlessSession s(run.env);
    ASSERT_TRUE(s.open(QStringLiteral("Impianto Nord")));

    FileLock held(configurationLockPath(folder), folder);
    ASSERT_TRUE(held.acquire(0));
    const Result<void> refused = s.lock(QStringLiteral("Impianto Nord: "));
    ASSERT_FALSE(refused);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    EXPECT_TRUE(refused.error().reason.contains(QStringLiteral("is in use by process ") + pid))
        << refused.error().reason.toStdString();
    EXPECT_EQ(run.err, "cs48213-cli: Impianto Nord: " + s.message(refused.error()).toUtf8() + '\n');

    held.release();
    run.err.clear();
    EXPECT_TRUE(s.lockFolder(folder));
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    s.unlock();
}
