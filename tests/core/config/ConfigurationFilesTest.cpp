#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

#include "core/config/ConfigurationFiles.h"
#include "core/texts/TextIds.h"
#include "core/util/Files.h"
#include "support/FileAge.h"
#include "support/FileSizeLimit.h"
#include "support/ResultText.h"
#include "support/TempRoot.h"

using namespace cs48213;

namespace {

int refusalOf(const Result<void>& result)
{
    if (result) return 0;
    return result.error().textId ? int(*result.error().textId) : -1;
}

QStringList entriesOf(const QString& dir)
{
    QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// What killed copies, imports and deletes leave is removed once it is old;
// a young one (a command still at work), a user's hidden folder and a link
// of such a name stay, and nothing behind a link is touched.
TEST(WorkFolders, OnlyTheToolsOwnOldWorkFoldersGo)
{
    TempRoot root;
    const QStringList stale = {".cs48213-copy-Ab12Cd", ".cs48213-new-zzzzzz", ".cs48213-delete-000000", ".copy-Xy12Zw",
                               ".delete-a1B2c3"};
    const QStringList kept = {".cs48213-copy-young1", ".copy-backup1", ".git", "Plant", ".cs48213-copy-Ab12C",
                              ".cs48213-other-Ab12Cd"};
    for (const QString& n : stale + kept) root.write("PROJECTS/" + n + "/ParGen.xml", "x");
    root.write("outside/ParGen.xml", "outside");
    ASSERT_TRUE(QFile::link(root.file("outside"), root.file("PROJECTS/.cs48213-delete-linked")));
    ASSERT_TRUE(QFile::link(root.file("outside"), root.file("PROJECTS/.cs48213-copy-Ab12Cd/bin")));
    for (const QString& n : stale + kept) {
        if (!n.contains(u"young")) age(root.file("PROJECTS/" + n), 120);
    }
    age(root.file("outside"), 120);
    age(root.file("PROJECTS/.cs48213-delete-linked"), 120);
    QStringList removed = removeStaleWorkFolders(root.file("PROJECTS"));
    removed.sort();
    QStringList expected;
    for (const QString& n : stale) expected << root.file("PROJECTS/" + n);
    expected.sort();
    EXPECT_EQ(removed.join(u' ').toStdString(), expected.join(u' ').toStdString());
    QStringList left = kept;
    left << QStringLiteral(".cs48213-delete-linked");
    left.sort();
    EXPECT_EQ(entriesOf(root.file("PROJECTS")).join(u' ').toStdString(), left.join(u' ').toStdString());
    EXPECT_EQ(root.read("outside/ParGen.xml"), QByteArray("outside"));
}

// The import's new configuration appears with its ParGen.xml and bin, or
// not at all; the name's rules are those of the New Configuration window.
TEST(WorkFolders, ANewConfigurationAppearsWhole)
{
    TempRoot root;
    root.mkdir("PROJECTS/Taken");
    const QString projects = root.file("PROJECTS");
    ASSERT_TRUE(createConfigurationWith(projects, QStringLiteral("New Plant"), "<Par_Gen/>"));
    EXPECT_EQ(root.read("PROJECTS/New Plant/ParGen.xml"), QByteArray("<Par_Gen/>"));
    EXPECT_TRUE(QFileInfo(root.file("PROJECTS/New Plant/bin")).isDir());
    EXPECT_EQ(refusalOf(createConfigurationWith(projects, QStringLiteral("Taken"), "x")), int(TextId::NameFolderExists));
    EXPECT_EQ(refusalOf(createConfigurationWith(projects, QStringLiteral(".hidden"), "x")), int(TextId::NameNotValid));
    EXPECT_EQ(refusalOf(createConfigurationWith(projects, QString(256, u'n'), "x")), int(TextId::NameNotValid));
    EXPECT_EQ(entriesOf(projects), (QStringList{QStringLiteral("New Plant"), QStringLiteral("Taken")}));

    // A ParGen.xml that cannot be written (a file-size limit stands for a
    // full disk): nothing appears and no work folder stays.
    Result<void> refused;
    {
        FileSizeLimit cap(0);
        refused = createConfigurationWith(projects, QStringLiteral("Blocked"), "<Par_Gen/>");
    }
    EXPECT_TRUE(errorOf(refused).contains(QStringLiteral("ParGen.xml"))) << errorOf(refused).toStdString();
    EXPECT_EQ(entriesOf(projects), (QStringList{QStringLiteral("New Plant"), QStringLiteral("Taken")}));
}

// A delete takes the configuration out of the list in one step and leaves
// nothing; a copy leaves nothing but the new configuration.
TEST(WorkFolders, CopyAndDeleteLeaveNoWorkFolder)
{
    TempRoot root;
    const QString projects = root.file("PROJECTS");
    root.write("PROJECTS/Plant/ParGen.xml", "<Par_Gen/>");
    root.write("PROJECTS/Plant/bin/bank.bin", "bank");
    root.write("PROJECTS/Plant/bin/previous/bank.bin", "older bank");
    ASSERT_TRUE(copyConfiguration(projects, QStringLiteral("Plant"), QStringLiteral("Copy")));
    EXPECT_EQ(root.read("PROJECTS/Copy/bin/previous/bank.bin"), QByteArray("older bank"));
    EXPECT_EQ(entriesOf(projects), (QStringList{QStringLiteral("Copy"), QStringLiteral("Plant")}));
    ASSERT_TRUE(deleteConfiguration(projects, QStringLiteral("Plant")));
    EXPECT_EQ(entriesOf(projects), QStringList{QStringLiteral("Copy")});
    // A rename never replaces what took the new name meanwhile, not even an empty folder.
    root.mkdir("PROJECTS/Empty");
    EXPECT_FALSE(renameConfiguration(projects, QStringLiteral("Copy"), QStringLiteral("Empty")).has_value());
    EXPECT_EQ(root.read("PROJECTS/Copy/ParGen.xml"), QByteArray("<Par_Gen/>"));
}

} // namespace
