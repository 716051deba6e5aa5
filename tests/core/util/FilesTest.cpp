#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/util/Files.h"
#include "support/FileSizeLimit.h"
#include "support/TempRoot.h"
#include "support/ResultText.h"

using namespace cs48213;

namespace {

QStringList folderEntries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(AtomicWrite, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    const QByteArray old("<old>the settings that must survive</old>");
    for (rlim_t limit : {rlim_t(0), rlim_t(10)}) {
        TempRoot root;
        root.write("Cantavo.xml", old);
        QString error;
        {
            FileSizeLimit cap(limit);
            error = errorOf(writeFileAtomic(root.file("Cantavo.xml"), QByteArray(200, 'x')));
        }
        EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write file"))) << limit << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("Cantavo.xml")));
        EXPECT_EQ(root.read("Cantavo.xml"), old) << limit;
        EXPECT_EQ(folderEntries(root.path()), QStringList{QStringLiteral("Cantavo.xml")}) << limit;
    }
}

TEST(AtomicWrite, WritesAndKeepsThePermissionsOfTheFileItReplaces)
{
    TempRoot root;
    root.write("a.xml", "old");
    QFile::setPermissions(root.file("a.xml"), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(errorOf(writeFileAtomic(root.file("a.xml"), "new")).isEmpty());
    EXPECT_EQ(root.read("a.xml"), QByteArray("new"));
    EXPECT_EQ(QFile::permissions(root.file("a.xml")) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(folderEntries(root.path()), QStringList{QStringLiteral("a.xml")});
}

TEST(AtomicWrite, NeverWritesThroughALinkOrOverSomethingElse)
{
    TempRoot root;
    root.write("victim.xml", "victim");
    root.mkdir("P");
    ASSERT_TRUE(QFile::link(root.file("victim.xml"), root.file("P/ParGen.xml")));
    root.mkdir("P/bin/bank.bin");
    ASSERT_EQ(mkfifo(QFile::encodeName(root.file("P/fifo")).constData(), 0600), 0);

    const struct {
        const char* target;
        const char* reason;
    } cases[] = {
        {"P/ParGen.xml", "symbolic link"},
        {"P/bin/bank.bin", "not a regular file"},
        {"P/fifo", "not a regular file"},
    };
    for (const auto& c : cases) {
        const QString error = errorOf(writeFileAtomic(root.file(c.target), "new"));
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.target << ": " << error.toStdString();
    }
    EXPECT_EQ(root.read("victim.xml"), QByteArray("victim"));
    EXPECT_TRUE(QFileInfo(root.file("P/ParGen.xml")).isSymLink());
}

TEST(AtomicWrite, SeveralFilesChangeTogetherOrNotAtAll)
{
    TempRoot root;
    root.write("bin/bank.bin", "old bank");
    root.mkdir("bin/bankK.bin");   // the second target cannot be replaced
    const QString error = errorOf(writeFilesAtomic(
        {{root.file("bin/bank.bin"), "new bank"}, {root.file("bin/bankK.bin"), "new bankK"}}));
    EXPECT_TRUE(error.contains(QStringLiteral("bankK.bin"))) << error.toStdString();
    EXPECT_EQ(root.read("bin/bank.bin"), QByteArray("old bank"));
    EXPECT_EQ(folderEntries(root.file("bin")), (QStringList{QStringLiteral("bank.bin"), QStringLiteral("bankK.bin")}));

    QDir(root.file("bin/bankK.bin")).removeRecursively();
    EXPECT_TRUE(errorOf(writeFilesAtomic({{root.file("bin/bank.bin"), "new bank"}, {root.file("bin/bankK.bin"), "new bankK"}}))
                    .isEmpty());
    EXPECT_EQ(root.read("bin/bank.bin"), QByteArray("new bank"));
    EXPECT_EQ(root.read("bin/bankK.bin"), QByteArray("new bankK"));
}

TEST(WholeFileRead, TakesOnlyRegularFilesAndNeverBlocks)
{
    TempRoot root;
    root.write("plain.lng", "STR1 = x");
    ASSERT_EQ(mkfifo(QFile::encodeName(root.file("fifo.lng")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), root.file("zero.lng")));
    ASSERT_TRUE(QFile::link(root.file("plain.lng"), root.file("link.lng")));
    root.mkdir("folder.lng");
    {
        QFile big(root.file("big.bin"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(kMaxReadSize + 1));   // sparse: costs no disk
    }

    const struct {
        const char* file;
        const char* error;   // nullptr: read
    } cases[] = {
        {"plain.lng", nullptr},         {"link.lng", nullptr},
        {"fifo.lng", "not a regular"},  {"zero.lng", "not a regular"},
        {"folder.lng", "not a regular"}, {"big.bin", "larger than 16 MiB"},
        {"missing.lng", "No such file"},
    };
    for (const auto& c : cases) {
        const Result<QByteArray> read = readWholeFile(root.file(c.file));
        if (!c.error) {
            EXPECT_TRUE(read.has_value()) << c.file << errorOf(read).toStdString();
            EXPECT_EQ(read.value_or(QByteArray()), QByteArray("STR1 = x"));
        } else {
            EXPECT_TRUE(errorOf(read).contains(QLatin1String(c.error))) << c.file << ": " << errorOf(read).toStdString();
            EXPECT_TRUE(read.value_or(QByteArray()).isEmpty());
        }
    }
}

TEST(StaleTempFiles, OnlyOldFilesOfTheToolsOwnPatternGo)
{
    TempRoot root;
    const QStringList names = {"ParGen.xml", "ParGen.xml.Ab12Zx", "ParGen.xml.fresh1", "ParGen.xml.bak",
                               "ParGen.xml.toolong1", "Other.xml.Ab12Zx"};
    for (const QString& n : names) root.write(n, "x");
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString& n : {QStringLiteral("ParGen.xml.Ab12Zx"), QStringLiteral("ParGen.xml.bak"),
                             QStringLiteral("ParGen.xml.toolong1"), QStringLiteral("Other.xml.Ab12Zx"),
                             QStringLiteral("ParGen.xml")}) {
        QFile f(root.file(n));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    }
    const QStringList removed = removeStaleTempFiles(root.file("ParGen.xml"));
    EXPECT_EQ(removed, QStringList{root.file("ParGen.xml.Ab12Zx")});
    EXPECT_EQ(folderEntries(root.path()).size(), names.size() - 1);
}

}  // namespace
