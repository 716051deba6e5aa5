#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>

#include "core/util/FileLock.h"
#include "support/TempRoot.h"

using namespace cs48213;

namespace {

TEST(FileLock, ASecondHolderIsToldWhoHoldsItUntilItIsReleased)
{
    TempRoot root;
    root.mkdir("P");
    FileLock first(configurationLockPath(root.file("P")), root.file("P"));
    FileLock second(configurationLockPath(root.file("P")), root.file("P"));
    ASSERT_TRUE(first.acquire(0));
    EXPECT_TRUE(root.exists("P/ParGen.xml.lock"));
    EXPECT_FALSE(second.acquire(50));
    EXPECT_TRUE(second.heldByAnother());
    EXPECT_EQ(second.holderPid(), QCoreApplication::applicationPid());
    const QString text = second.failure(FileLock::defaultBusyText());
    EXPECT_TRUE(text.contains(QStringLiteral("process %1").arg(QCoreApplication::applicationPid()))) << text.toStdString();
    EXPECT_TRUE(text.startsWith(u'"' + root.file("P") + u'"')) << text.toStdString();

    first.release();
    EXPECT_FALSE(root.exists("P/ParGen.xml.lock"));
    EXPECT_TRUE(second.acquire(0));
    EXPECT_TRUE(second.held());
}

// The lock file reads as QLockFile's own: another process (or an older tool)
// sees the holder, and cannot take it over while the holder runs.
TEST(FileLock, TheLockFileNamesItsHolderAsQLockFileReadsIt)
{
    TempRoot root;
    root.mkdir("Plant A");
    const QString path = configurationLockPath(root.file("Plant A"));
    FileLock held(path, root.file("Plant A"));
    ASSERT_TRUE(held.acquire(0));
    QLockFile other(path);
    other.setStaleLockTime(0);
    qint64 pid = 0;
    QString host, program;
    ASSERT_TRUE(other.getLockInfo(&pid, &host, &program));
    EXPECT_EQ(pid, QCoreApplication::applicationPid());
    EXPECT_EQ(host, QSysInfo::machineHostName());
    EXPECT_EQ(program, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_FALSE(other.tryLock(0));
    EXPECT_FALSE(other.removeStaleLockFile());
    EXPECT_TRUE(root.exists("Plant A/ParGen.xml.lock"));

    // Released by going out of scope as well as by release().
    {
        FileLock scoped(path, root.file("Plant A"));
        EXPECT_FALSE(scoped.acquire(0));
        held.release();
        ASSERT_TRUE(scoped.acquire(0));
        EXPECT_TRUE(scoped.held());
    }
    EXPECT_FALSE(root.exists("Plant A/ParGen.xml.lock"));
    EXPECT_TRUE(other.tryLock(0));
}

TEST(FileLock, ALinkAsLockFileIsRefusedAndAFolderWithoutRoomGoesOn)
{
    TempRoot root;
    root.write("elsewhere", "x");
    ASSERT_TRUE(QFile::link(root.file("elsewhere"), root.file("Cantavo.xml.lock")));
    FileLock lock(settingsLockPath(root.path()), root.file("Cantavo.xml"));
    EXPECT_FALSE(lock.acquire(0));
    EXPECT_FALSE(lock.heldByAnother());
    EXPECT_TRUE(lock.failure(FileLock::defaultBusyText()).contains(QStringLiteral("symbolic link")));
    EXPECT_EQ(root.read("elsewhere"), QByteArray("x"));

    // Where no lock file can be made, nobody's can: the caller goes on and
    // its own write says why it fails.
    FileLock missing(configurationLockPath(root.file("no/such/folder")), root.file("no/such/folder"));
    EXPECT_TRUE(missing.acquire(0));
    EXPECT_FALSE(missing.held());
}

// Makes the file at `path` look `seconds` old.
void age(const QString& path, int seconds)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
}

// A holder killed between making the lock file and writing its process id
// leaves an empty file: once it is a few seconds old it is taken over, and
// a young one is waited for, as its holder may be writing it.
TEST(FileLock, AnEmptyLockFileIsTakenOverOnceItIsOld)
{
    TempRoot root;
    root.mkdir("P");
    const QString lockFile = root.file("P/ParGen.xml.lock");
    for (const QByteArray& content : {QByteArray(), QByteArray("garbage without a process id")}) {
        root.write("P/ParGen.xml.lock", content);
        FileLock young(lockFile, root.file("P"));
        EXPECT_FALSE(young.acquire(0));
        EXPECT_FALSE(young.heldByAnother());

        age(lockFile, 60);
        FileLock old(lockFile, root.file("P"));
        EXPECT_TRUE(old.acquire(0));
        EXPECT_TRUE(old.held());
        old.release();
        EXPECT_FALSE(root.exists("P/ParGen.xml.lock"));
    }

    // A young empty lock turns old within a command's wait.
    root.write("P/ParGen.xml.lock", QByteArray());
    FileLock waiting(lockFile, root.file("P"));
    EXPECT_TRUE(waiting.acquire(kEmptyLockAgeMs + 2000));
}

// A live holder is never overruled, however old its lock file; the message
// says how to free it.
TEST(FileLock, ALiveHoldersLockStaysAndTheMessageSaysHowToFreeIt)
{
    TempRoot root;
    root.mkdir("P");
    const QString lockFile = configurationLockPath(root.file("P"));
    FileLock first(lockFile, root.file("P"));
    ASSERT_TRUE(first.acquire(0));
    age(lockFile, 3600);
    FileLock second(lockFile, root.file("P"));
    EXPECT_FALSE(second.acquire(100));
    const QString text = second.failure(FileLock::defaultBusyText());
    const QStringList lines = text.split(u'\n');
    ASSERT_EQ(lines.size(), 2) << text.toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("end that process"))) << text.toStdString();
    EXPECT_TRUE(lines[1].contains(QString::number(QCoreApplication::applicationPid()))) << text.toStdString();
    EXPECT_TRUE(lines[1].contains(lockFile)) << text.toStdString();
    EXPECT_EQ(second.failure(FileLock::defaultBusyText(), QString()), lines[0]);
}

} // namespace
