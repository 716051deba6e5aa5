/*
 * Exercises the file helpers on temporary folder trees: atomic writes of one or several files,
 * bounded whole-file reads, sweeping stale temporary files, recognising the tool's temporary
 * names, and removing folder trees. Each test builds files under a TempRoot. It then ages them or
 * puts links, fifos or folders where targets should be. Finally it checks both the returned error
 * text and what is left on disk. Several helpers take a base folder; any folder below it that is a
 * link is refused rather than followed, while the base itself may be a link.
 */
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
#include "support/FileAge.h"
#include "support/FileSizeLimit.h"
#include "support/FolderSwap.h"
#include "support/TempRoot.h"
#include "support/ResultText.h"

using namespace cs48213;

namespace {

QStringList folderEntries(const QString& folder)
{
    // Hidden and system entries are listed too, so a leftover dot-named temporary file, the form
    // isToolTempName requires, makes a listing comparison fail.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

TEST(AtomicWrite, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    const QByteArray old("<old>the settings that must survive</old>");
    // A limit of 0 fails the first byte, and 10 lets a few bytes through before the 200-byte write
    // fails. In both cases the target must keep its old contents.
    for (rlim_t limit : {rlim_t(0), rlim_t(10)}) {
        TempRoot root;
        root.write("Cantavo.xml", old);
        QString error;
        {
            // The limit lasts only for this block, so the checks below read files without it.
            FileSizeLimit cap(limit);
            error = errorOf(writeFileAtomic(root.file("Cantavo.xml"), QByteArray(200, 'x')));
        }
        EXPECT_TRUE(error.startsWith(QStringLiteral("Cannot write file"))) << limit << error.toStdString();
        // A write past the process file size limit fails with EFBIG, and the message must carry
        // that error's system text.
        EXPECT_TRUE(error.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("Cantavo.xml")));
        EXPECT_EQ(root.read("Cantavo.xml"), old) << limit;
        // Only the target remains, so the partly written temporary file was removed.
        EXPECT_EQ(folderEntries(root.path()), QStringList{QStringLiteral("Cantavo.xml")}) << limit;
    }
}

TEST(AtomicWrite, WritesAndKeepsThePermissionsOfTheFileItReplaces)
{
    TempRoot root;
    root.write("a.xml", "old");
    // A narrow mode that the replacement file must carry over.
    QFile::setPermissions(root.file("a.xml"), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(errorOf(writeFileAtomic(root.file("a.xml"), "new")).isEmpty());
    EXPECT_EQ(root.read("a.xml"), QByteArray("new"));
    // The mask 0x7077 keeps the owner, group and other bits of QFile::Permissions. It drops the
    // 0x0700 user bits, which describe the current user's access, not the file's mode.
    EXPECT_EQ(QFile::permissions(root.file("a.xml")) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(folderEntries(root.path()), QStringList{QStringLiteral("a.xml")});
}

TEST(AtomicWrite, NeverWritesThroughALinkOrOverSomethingElse)
{
    TempRoot root;
    root.write("victim.xml", "victim");
    root.mkdir("P");
    // Replacing this link must neither write through it nor replace the link itself.
    ASSERT_TRUE(QFile::link(root.file("victim.xml"), root.file("P/ParGen.xml")));
    root.mkdir("P/bin/bank.bin");
    // A fifo in the target's place; opening one for writing can block until a reader comes, so it
    // must be refused by its type.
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
    // Whatever was refused, the file behind the link keeps its contents and the link stays a link.
    EXPECT_EQ(root.read("victim.xml"), QByteArray("victim"));
    EXPECT_TRUE(QFileInfo(root.file("P/ParGen.xml")).isSymLink());
}

TEST(AtomicWrite, SeveralFilesChangeTogetherOrNotAtAll)
{
    TempRoot root;
    root.write("bin/bank.bin", "old bank");
    root.mkdir("bin/bankK.bin");   // the second target cannot be replaced
    // The batch fails at the second target. The first, though writable, must not have been
    // replaced, and no temporary file may remain in bin.
    const QString error = errorOf(writeFilesAtomic(
        {{root.file("bin/bank.bin"), "new bank"}, {root.file("bin/bankK.bin"), "new bankK"}}));
    EXPECT_TRUE(error.contains(QStringLiteral("bankK.bin"))) << error.toStdString();
    EXPECT_EQ(root.read("bin/bank.bin"), QByteArray("old bank"));
    EXPECT_EQ(folderEntries(root.file("bin")), (QStringList{QStringLiteral("bank.bin"), QStringLiteral("bankK.bin")}));

    // With the folder gone the same call succeeds and replaces both files.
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
    // A fifo, a link to a character device, a link to a plain file and a folder, each named like a
    // text file.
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
    // The fifo must be refused at once, since a blocking open would hang the test. The link to
    // plain.lng is followed and read. The link to /dev/zero reaches a device and is refused. The
    // sparse file one byte over kMaxReadSize is refused by size, with 16 MiB in the message.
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

// A lower limit for one kind of file: a file of exactly the limit is read,
// one byte more is refused with the limit in the reason, and a limit above
// the general one never lifts it.
TEST(WholeFileRead, ALowerLimitRefusesTheFirstByteOver)
{
    TempRoot root;
    // kLimit is 1024 × 1024 bytes, 1 MiB, far under the general limit, so the two rules can be
    // told apart.
    constexpr qint64 kLimit = 1024 * 1024;
    root.write("at limit.lng", QByteArray(kLimit, 'a'));
    root.write("over limit.lng", QByteArray(kLimit + 1, 'a'));
    {
        QFile big(root.file("big.bin"));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(kMaxReadSize + 1));   // sparse: costs no disk
    }
    EXPECT_EQ(readWholeFile(root.file("at limit.lng"), kLimit).value_or(QByteArray()).size(), kLimit);
    const Result<QByteArray> over = readWholeFile(root.file("over limit.lng"), kLimit);
    // The reason states the lower limit, 1 MiB, and gives the path with native separators.
    EXPECT_EQ(errorOf(over), QStringLiteral("Cannot read file \"%1\": the file is larger than 1 MiB")
                                 .arg(QDir::toNativeSeparators(root.file("over limit.lng"))));
    // Without the lower limit the same file of 1 MiB + 1 bytes reads in full.
    EXPECT_EQ(readWholeFile(root.file("over limit.lng")).value_or(QByteArray()).size(), kLimit + 1);
    // A limit of twice the general one still refuses big.bin, which is only one byte over
    // kMaxReadSize.
    EXPECT_TRUE(errorOf(readWholeFile(root.file("big.bin"), 2 * kMaxReadSize)).contains(QLatin1String("larger than 16 MiB")));
}

TEST(StaleTempFiles, OnlyOldFilesOfTheToolsOwnMarkGo)
{
    TempRoot root;
    // The only name here that carries the full mark: a leading dot, a stem, .cs48213-, six letters
    // or digits and .tmp.
    const QString ours = QStringLiteral(".ParGen.xml.cs48213-Ab12Zx.tmp");
    // Names a user gives backups and notes beside the tool's files, names of
    // an earlier naming that a user's file may equally have, and near misses.
    const QStringList kept = {"ParGen.xml", "ParGen.xml.backup", "ParGen.xml.before", "ParGen.xml.Ab12Zx",
                              "bank.bin.2024v1", ".ParGen.xml.cs48213-Ab12.tmp", ".ParGen.xml.cs48213-Ab12Zx.tmp~",
                              "ParGen.xml.cs48213-Ab12Zx.tmp", ".cs48213-Ab12Zx.tmp", ".x.cs48213-Ab-2Zx.tmp"};
    // Every file is aged one hour, so age alone cannot explain why any of them survives.
    for (const QString& n : kept + QStringList{ours}) {
        root.write(n, "x");
        age(root.file(n), 3600);
    }
    // Carries the mark but is not aged, so it must stay.
    root.write(".bank.bin.cs48213-young1.tmp", "a writer is still at it");
    // An old folder and an old link that both carry the mark. Neither is removed, and the file
    // behind the link survives.
    root.mkdir(".folder.cs48213-Ab12Zx.tmp");
    age(root.file(".folder.cs48213-Ab12Zx.tmp"), 3600);
    root.write("outside/.keep.cs48213-Ab12Zx.tmp", "x");
    age(root.file("outside/.keep.cs48213-Ab12Zx.tmp"), 3600);
    ASSERT_TRUE(QFile::link(root.file("outside/.keep.cs48213-Ab12Zx.tmp"), root.file(".link.cs48213-Ab12Zx.tmp")));

    const QStringList removed = removeStaleTempFiles(root.path());
    // Joined into one string so a failure shows every removed path; only ours is expected.
    EXPECT_EQ(removed.join(u' ').toStdString(), root.file(ours).toStdString());
    for (const QString& n : kept) EXPECT_TRUE(root.exists(n)) << n.toStdString();
    EXPECT_TRUE(root.exists(".bank.bin.cs48213-young1.tmp"));
    EXPECT_TRUE(root.exists(".folder.cs48213-Ab12Zx.tmp"));
    EXPECT_TRUE(root.exists("outside/.keep.cs48213-Ab12Zx.tmp"));
    EXPECT_TRUE(QFileInfo(root.file(".link.cs48213-Ab12Zx.tmp")).isSymLink());
}

TEST(StaleTempFiles, NothingBehindALinkBelowTheBaseIsSwept)
{
    TempRoot root;
    root.write("outside/.ParGen.xml.cs48213-Ab12Zx.tmp", "x");
    age(root.file("outside/.ParGen.xml.cs48213-Ab12Zx.tmp"), 3600);
    root.mkdir("PROJECTS");
    ASSERT_TRUE(QFile::link(root.file("outside"), root.file("PROJECTS/Plant")));
    // PROJECTS/Plant is a link to outside. Sweeping it with PROJECTS as the base removes nothing,
    // so the stale file behind the link stays.
    EXPECT_TRUE(removeStaleTempFiles(root.file("PROJECTS/Plant"), root.file("PROJECTS")).isEmpty());
    EXPECT_TRUE(root.exists("outside/.ParGen.xml.cs48213-Ab12Zx.tmp"));
}

// The folders below a configuration are reached step by step from it: a bin
// or bin/previous that is a link is passed over, the real ones are swept.
TEST(StaleTempFiles, FoldersBelowAreSweptButNotThroughALink)
{
    // In each case one folder below the configuration is made a link to outside; only the folders
    // reached before that link are swept.
    const QString stale = QStringLiteral("/.bank.bin.cs48213-Ab12Zx.tmp");
    const struct {
        const char* linked;   // the folder below "PROJECTS/Pumpe Süd" that is a link to "outside"
        QStringList swept;    // folders whose stale file goes
    } cases[] = {
        {"bin", {"PROJECTS/Pumpe Süd"}},
        {"bin/previous", {"PROJECTS/Pumpe Süd", "PROJECTS/Pumpe Süd/bin"}},
        {nullptr, {"PROJECTS/Pumpe Süd", "PROJECTS/Pumpe Süd/bin", "PROJECTS/Pumpe Süd/bin/previous"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linked ? c.linked : "no link");
        TempRoot root;
        const QString plant = QStringLiteral("PROJECTS/Pumpe Süd");
        root.mkdir(plant + QStringLiteral("/bin/previous"));
        const QString linked = c.linked ? plant + u'/' + QString::fromLatin1(c.linked) : QString();
        if (c.linked) {
            ASSERT_TRUE(QDir(root.file(linked)).removeRecursively());
            ASSERT_TRUE(QFile::link(root.file("outside"), root.file(linked)));
        }
        QStringList all = {plant, plant + QStringLiteral("/bin"), plant + QStringLiteral("/bin/previous"),
                           QStringLiteral("outside")};
        // Paths at or under the link would resolve into outside, so they get no file of their own;
        // outside's file stands for them.
        if (c.linked) all.removeIf([&](const QString& f) { return f.startsWith(linked); });
        for (const QString& folder : all) {
            root.write(folder + stale, "x");
            age(root.file(folder + stale), 3600);
        }
        const QStringList removed =
            removeStaleTempFiles(root.file(plant), root.file("PROJECTS"), {"bin", "bin/previous"});
        QStringList expected;
        for (const QString& folder : c.swept) expected << root.file(folder + stale);
        EXPECT_EQ(removed, expected);
        // A stale file remains exactly where its folder was not swept, and outside's file always
        // remains.
        for (const QString& folder : all) EXPECT_EQ(root.exists(folder + stale), !c.swept.contains(folder)) << folder.toStdString();
    }
}

TEST(ToolTempName, TheMarkAndNothingElse)
{
    // The mark needs a leading dot, a non-empty stem, .cs48213-, exactly six letters or digits,
    // and .tmp at the very end. Five or seven characters, an underscore, anything after .tmp, a
    // missing stem or dot, and the empty string are refused.
    const struct {
        const char* name;
        bool ours;
    } cases[] = {
        {".ParGen.xml.cs48213-Ab12Zx.tmp", true}, {".bankK.bin.cs48213-000000.tmp", true},
        {".Cantavo.xml.cs48213-zzzzzz.tmp", true}, {".a.cs48213-A1b2C3.tmp", true},
        {"ParGen.xml.Ab12Zx", false},              {"ParGen.xml.backup", false},
        {".ParGen.xml.cs48213-Ab12Z.tmp", false},  {".ParGen.xml.cs48213-Ab12Zx7.tmp", false},
        {".ParGen.xml.cs48213-Ab_2Zx.tmp", false}, {".ParGen.xml.cs48213-Ab12Zx.tmp.bak", false},
        {".cs48213-Ab12Zx.tmp", false},            {"x.cs48213-Ab12Zx.tmp", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isToolTempName(QString::fromUtf8(c.name)), c.ours) << c.name;
}

TEST(AtomicWrite, ANameAsLongAsAFileNameMayBeIsWritten)
{
    TempRoot root;
    // 255 bytes in UTF-8 with two-byte letters near the end, where the
    // temporary name has to cut it.
    const QString name = QString(249, u'n') + QStringLiteral("\u00e4\u00f6\u00fc");
    // 249 + 3 × 2 = 255 bytes. The write must succeed and leave that one entry only, so no
    // shortened temporary name was left behind.
    ASSERT_EQ(QFile::encodeName(name).size(), 255);
    EXPECT_TRUE(errorOf(writeFileAtomic(root.file(name), "data")).isEmpty());
    EXPECT_EQ(root.read(name), QByteArray("data"));
    EXPECT_EQ(folderEntries(root.path()), QStringList{name});
}

// Every folder between the base and the file is opened without following a
// link: a configuration, bin or bin/previous folder that is a link leads
// no write outside, and the base itself (a folder the user chose) may be one.
TEST(AtomicWrite, NoFolderBelowTheBaseIsFollowed)
{
    TempRoot root;
    root.mkdir("outside");
    root.mkdir("disk/PROJECTS/Plant/bin");
    // PROJECTS, the base, is itself a link to disk/PROJECTS, which is allowed. bin/previous and
    // Linked below it are links to outside and are refused.
    ASSERT_TRUE(QFile::link(root.file("disk/PROJECTS"), root.file("PROJECTS")));
    ASSERT_TRUE(QFile::link(root.file("outside"), root.file("disk/PROJECTS/Plant/bin/previous")));
    ASSERT_TRUE(QFile::link(root.file("outside"), root.file("disk/PROJECTS/Linked")));
    const QString base = root.file("PROJECTS");

    const struct {
        const char* target;
        const char* linkedFolder;   // nullptr: written
    } cases[] = {
        {"PROJECTS/Plant/bin/previous/bank.bin", "previous"},
        {"PROJECTS/Linked/ParGen.xml", "Linked"},
        {"PROJECTS/Linked/bin/bank.bin", "Linked"},
        {"PROJECTS/Plant/bin/bank.bin", nullptr},
    };
    for (const auto& c : cases) {
        const QString error = errorOf(writeFileAtomic(root.file(c.target), "new", base));
        if (c.linkedFolder) {
            EXPECT_TRUE(error.contains(QStringLiteral("is a symbolic link"))) << c.target << ": " << error.toStdString();
            // The reason names the linked folder, not the file, so the message shows which folder
            // is at fault.
            EXPECT_TRUE(error.contains(QLatin1String(c.linkedFolder))) << error.toStdString();
        } else {
            EXPECT_TRUE(error.isEmpty()) << c.target << ": " << error.toStdString();
        }
    }
    // The real bin, reached through the linked base, was written.
    EXPECT_EQ(root.read("disk/PROJECTS/Plant/bin/bank.bin"), QByteArray("new"));
    // makeFolder and removeFile keep the same rule as writes: a linked folder below the base
    // refuses them.
    EXPECT_TRUE(errorOf(makeFolder(root.file("PROJECTS/Plant/bin/previous"), base)).contains("symbolic link"));
    // A real file now sits behind the link for removeFile to reach; the listing below shows it is
    // still there.
    root.write("outside/bank.bin", "outside");
    EXPECT_TRUE(errorOf(removeFile(root.file("PROJECTS/Plant/bin/previous/bank.bin"), base)).contains("symbolic link"));
    EXPECT_EQ(folderEntries(root.file("outside")), QStringList{QStringLiteral("bank.bin")});
}

// A folder removed with all in it: links inside go as links, and a folder
// inside swapped for a link while the removal runs is never followed.
TEST(RemoveFolderTree, NothingBehindALinkIsRemoved)
{
    TempRoot root;
    root.write("outside/keep.txt", "outside");
    root.write("outside/sub/keep.txt", "outside");
    // Twenty rounds give the folder swap many chances to land in the middle of a removal.
    for (int round = 0; round < 20; ++round) {
        root.write("PROJECTS/.work/Plant/ParGen.xml", "x");
        root.write("PROJECTS/.work/Plant/bin/previous/bank.bin", "x");
        root.write("PROJECTS/.work/Plant/bin/bank.bin", "x");
        ASSERT_TRUE(QFile::link(root.file("outside"), root.file("PROJECTS/.work/Plant/linked folder")));
        ASSERT_TRUE(QFile::link(root.file("outside/keep.txt"), root.file("PROJECTS/.work/Plant/linked file")));
        // A racing process swaps bin/previous for a link to outside and back.
        Result<void> removed;
        {
            // Leaving this block ends the swapping before anything is checked.
            const test::FolderSwap attacker(root.file("PROJECTS/.work/Plant/bin/previous"),
                                            root.file("PROJECTS/.work/Plant/previous.aside"), root.file("outside"));
            removed = removeFolderTree(root.file("PROJECTS/.work"), root.file("PROJECTS"));
        }
        // The removal may refuse when it meets the link, so only a success requires the tree to be
        // gone. In either case outside's files must be intact.
        if (removed) {
            EXPECT_FALSE(root.exists("PROJECTS/.work"));
        }
        EXPECT_EQ(root.read("outside/keep.txt"), QByteArray("outside"));
        EXPECT_EQ(root.read("outside/sub/keep.txt"), QByteArray("outside"));
        QDir(root.file("PROJECTS/.work")).removeRecursively();   // what a refused round left (removeRecursively does not follow links)
        ASSERT_TRUE(root.exists("outside/keep.txt"));
    }
}

}  // namespace
