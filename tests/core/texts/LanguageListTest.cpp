#include <gtest/gtest.h>

#include <QFile>

#include "support/TempRoot.h"
#include "core/texts/LanguageList.h"

using namespace cs48213;

namespace {

TEST(LanguageList, ListsWritableLanguageFilesOnly)
{
    TempRoot root;
    for (const char* name : {"Italiano.lng", "English.lng", ".Hidden.lng", "Deutsch.LNG", "notes.txt",
                             "Old.lng.bak", "Locked.lng", "OwnerOnly.lng"}) {
        root.write(QStringLiteral("LANGUAGE/") + QLatin1String(name), "STR0 = x\n");
    }
    root.mkdir("LANGUAGE/Folder.lng");
    ASSERT_TRUE(QFile::setPermissions(root.file("LANGUAGE/Locked.lng"),
                                      QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(root.file("LANGUAGE/OwnerOnly.lng"), QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(QFile::link(root.file("LANGUAGE/Italiano.lng"), root.file("LANGUAGE/Linked.lng")));

    EXPECT_EQ(listLanguageFiles(root.file("LANGUAGE")),
              (QStringList{".Hidden.lng", "English.lng", "Italiano.lng", "OwnerOnly.lng"}));
}

TEST(LanguageList, MissingOrEmptyFolderGivesNoLanguage)
{
    TempRoot root;
    EXPECT_TRUE(listLanguageFiles(root.file("LANGUAGE")).isEmpty());
    EXPECT_TRUE(listLanguageFiles(QString()).isEmpty());
    root.mkdir("LANGUAGE");
    EXPECT_TRUE(listLanguageFiles(root.file("LANGUAGE")).isEmpty());
}

TEST(LanguageList, SortedWithoutRegardToCase)
{
    QStringList names{"Italiano.lng", "English.lng", "deutsch.lng", "\u00C9ire.lng", "Fran\u00E7ais.lng",
                      "afrikaans.lng", "Zulu.lng", "espa\u00F1ol.lng"};
    sortLanguageNames(names);
    // A small d before a capital E; an accented capital among its plain letter.
    EXPECT_EQ(names, (QStringList{"afrikaans.lng", "deutsch.lng", "\u00C9ire.lng", "English.lng",
                                  "espa\u00F1ol.lng", "Fran\u00E7ais.lng", "Italiano.lng", "Zulu.lng"}));
}

TEST(LanguageList, PageCount)
{
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {6, 1}, {7, 2}, {12, 2}, {13, 3}};
    for (const auto& [count, pages] : cases) EXPECT_EQ(languagePageCount(count), pages) << count;
}

TEST(LanguageList, FlagOfALanguage)
{
    TempRoot root;
    const QString dir = root.file("LANGUAGE");
    root.write("LANGUAGE/Italiano.bmp", "x");
    EXPECT_EQ(flagPicturePath(dir, QStringLiteral("Italiano")), dir + QStringLiteral("/Italiano.bmp"));
    EXPECT_EQ(flagPicturePath(dir, QStringLiteral("Deutsch")), QString());
    root.write("LANGUAGE/DefaultFlag.bmp", "x");
    EXPECT_EQ(flagPicturePath(dir, QStringLiteral("Deutsch")), dir + QStringLiteral("/DefaultFlag.bmp"));
    EXPECT_EQ(flagPicturePath(dir, QStringLiteral("Italiano")), dir + QStringLiteral("/Italiano.bmp"));
    // A folder with a flag's name is not a picture.
    root.mkdir("LANGUAGE/Espanol.bmp");
    EXPECT_EQ(flagPicturePath(dir, QStringLiteral("Espanol")), dir + QStringLiteral("/DefaultFlag.bmp"));
}

// The tool's own folder and an installation's: both offered, each name once,
// the own file winning, and a flag taken from either.
TEST(LanguageList, OwnAndInstalledFolders)
{
    TempRoot root;
    for (const char* file : {"own/Italiano.lng", "own/Mine.lng", "own/Withdrawn.lng", "own/Deutsch.bmp",
                             "shared/Italiano.lng", "shared/Deutsch.lng", "shared/Withdrawn.lng",
                             "shared/Italiano.bmp", "shared/DefaultFlag.bmp"}) {
        root.write(QLatin1String(file), "STR0 = x\n");
    }
    // Withdrawn in the own folder stays withdrawn: the installed file does not stand in.
    ASSERT_TRUE(QFile::setPermissions(root.file("own/Withdrawn.lng"), QFile::ReadOwner));
    const QStringList dirs{root.file("own"), root.file("shared")};

    EXPECT_EQ(listLanguageFiles(dirs), (QStringList{"Deutsch.lng", "Italiano.lng", "Mine.lng"}));
    EXPECT_EQ(languageFilePath(dirs, QStringLiteral("Italiano")), root.file("own/Italiano.lng"));
    EXPECT_EQ(languageFilePath(dirs, QStringLiteral("Deutsch")), root.file("shared/Deutsch.lng"));
    EXPECT_EQ(languageFilePath(dirs, QStringLiteral("Klingon")), QString());

    EXPECT_EQ(flagPicturePath(dirs, QStringLiteral("Deutsch")), root.file("own/Deutsch.bmp"));
    EXPECT_EQ(flagPicturePath(dirs, QStringLiteral("Italiano")), root.file("shared/Italiano.bmp"));
    EXPECT_EQ(flagPicturePath(dirs, QStringLiteral("Mine")), root.file("shared/DefaultFlag.bmp"));
    root.write("own/DefaultFlag.bmp", "x");
    EXPECT_EQ(flagPicturePath(dirs, QStringLiteral("Mine")), root.file("own/DefaultFlag.bmp"));

    // Without an installation only the own folder counts.
    EXPECT_EQ(listLanguageFiles(QStringList{root.file("own"), QString()}),
              (QStringList{"Italiano.lng", "Mine.lng"}));
}

} // namespace
