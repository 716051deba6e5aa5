#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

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

} // namespace
