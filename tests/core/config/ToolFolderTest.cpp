/*
 * Checks how the tool picks its data folder and the helpers around that choice. chooseToolFolder
 * takes an option, an environment value, the program's folder and a per-user folder, and returns
 * the chosen path together with its source. userDataFolder and installedLanguageFolder derive
 * fixed locations. createFolder and checkFolderWritable return a Result whose error text names the
 * folder and the cause. beginStartup makes the work folders under a root and collects one message
 * for each folder it could not make. Each test builds its own tree in a TempRoot, so the tests
 * share no files.
 */
#include <gtest/gtest.h>

#include <optional>

#include <QDir>
#include <QFileInfo>

#include "core/startup/Startup.h"
#include "core/config/ToolFolder.h"
#include "core/config/ToolState.h"
#include "support/TempRoot.h"
#include "support/ResultText.h"

using namespace cs48213;

namespace {

using cs48213::ToolFolderSource;

// The whole rule on one table: which folder wins, and what the program's
// folder must hold to keep the data beside it.
TEST(ToolFolder, RuleInItsOrder)
{
    // The four program folders differ only in what they hold: nothing, the settings file, a file
    // named portable, or a folder named portable.
    TempRoot t;
    t.mkdir("program-plain");
    t.write("program-settings/Cantavo.xml", "<Cantavo/>");
    t.write("program-portable/portable", "");
    t.mkdir("program-marker-folder/portable");   // a folder of that name counts too
    const QString user = t.file("home/.local/share/cs48213");

    struct Case {
        std::optional<QString> option;
        QString environment;
        QString program;
        QString expected;
        ToolFolderSource source;
    };
    // Each row uses the same user folder. The rows show the order of choice: option first, then a
    // non-empty environment value, then a program folder that holds either entry. With an option
    // present, even the portable program folder loses. With an empty environment, a plain or
    // missing program folder falls back to the user folder.
    const Case cases[] = {
        {t.file("chosen"), t.file("env"), t.file("program-portable"), t.file("chosen"), ToolFolderSource::Option},
        {std::nullopt, t.file("env"), t.file("program-portable"), t.file("env"), ToolFolderSource::Environment},
        {std::nullopt, QString(), t.file("program-settings"), t.file("program-settings"), ToolFolderSource::ProgramFolder},
        {std::nullopt, QString(), t.file("program-portable"), t.file("program-portable"), ToolFolderSource::ProgramFolder},
        {std::nullopt, QString(), t.file("program-marker-folder"), t.file("program-marker-folder"),
         ToolFolderSource::ProgramFolder},
        // A writable program folder without either entry is not the tool's folder.
        {std::nullopt, QString(), t.file("program-plain"), user, ToolFolderSource::UserData},
        {std::nullopt, QString(), t.file("no-such-folder"), user, ToolFolderSource::UserData},
    };
    for (const Case& c : cases) {
        const cs48213::ToolFolder folder = cs48213::chooseToolFolder(c.option, c.environment, c.program, user);
        // The expected path goes through cleanPath because chooseToolFolder returns a cleaned
        // path. The program folder is streamed so a failing row can be told apart from the others.
        EXPECT_EQ(folder.path, QDir::cleanPath(c.expected)) << c.program.toStdString();
        EXPECT_EQ(folder.source, c.source) << c.program.toStdString();
    }
}

TEST(ToolFolder, RelativeRootBecomesAbsolute)
{
    // "data/../tool" is cleaned to "tool" and resolved against the current directory, so a
    // relative option never comes back relative.
    const cs48213::ToolFolder folder = cs48213::chooseToolFolder(QStringLiteral("data/../tool"), {}, {}, {});
    EXPECT_EQ(folder.path, QDir::cleanPath(QDir::current().absoluteFilePath(QStringLiteral("tool"))));
}

TEST(ToolFolder, UserDataFolderFollowsXdgDataHome)
{
    TempRoot t;
    // The variable is process-wide, so its value is saved here and the same bytes are written back
    // after the check, keeping the temporary folder from later tests.
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", t.file("xdg").toLocal8Bit());
    EXPECT_EQ(cs48213::userDataFolder(), t.file("xdg/cs48213"));
    qputenv("XDG_DATA_HOME", before);
}

TEST(ToolFolder, InstalledLanguagesBesideTheProgram)
{
    TempRoot t;
    t.mkdir("prefix/bin");
    // With only prefix/bin present the lookup returns an empty string. Once
    // prefix/share/cs48213/LANGUAGE exists, it is found starting from the bin folder.
    EXPECT_EQ(cs48213::installedLanguageFolder(t.file("prefix/bin")), QString());
    t.mkdir("prefix/share/cs48213/LANGUAGE");
    EXPECT_EQ(cs48213::installedLanguageFolder(t.file("prefix/bin")), t.file("prefix/share/cs48213/LANGUAGE"));
}

TEST(ToolFolder, FolderCreationNamesTheFolderAndTheReason)
{
    TempRoot t;
    t.write("file", "x");
    // errorOf gives an empty string on success, and a second call on a folder that already exists
    // also succeeds.
    EXPECT_EQ(errorOf(cs48213::createFolder(t.file("a/b/c"))), QString());
    EXPECT_TRUE(QFileInfo(t.file("a/b/c")).isDir());
    EXPECT_EQ(errorOf(cs48213::createFolder(t.file("a/b/c"))), QString());   // there already

    struct Case {
        QString path;
        bool withParents;
        QString reason;
    };
    // A parent that is a file gives the system's "Not a directory". A missing parent with
    // withParents false gives "No such file or directory". A path that is already a file gets the
    // tool's own wording. Each message shows the path with native separators.
    const Case cases[] = {
        {t.file("file/sub"), true, QStringLiteral("Not a directory")},
        {t.file("missing/sub"), false, QStringLiteral("No such file or directory")},
        {t.file("file"), true, QStringLiteral("it exists and is not a folder")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(errorOf(cs48213::createFolder(c.path, c.withParents)),
                  QStringLiteral("Cannot create folder \"%1\": %2").arg(QDir::toNativeSeparators(c.path), c.reason));
    }
    EXPECT_EQ(errorOf(cs48213::checkFolderWritable(t.path())), QString());
    EXPECT_EQ(errorOf(cs48213::checkFolderWritable(t.file("missing"))),
              QStringLiteral("Cannot write in folder \"%1\": No such file or directory")
                  .arg(QDir::toNativeSeparators(t.file("missing"))));
}

// Start-up reports each work folder it cannot make, and goes on.
TEST(ToolFolder, StartupReportsWorkFoldersItCannotMake)
{
    TempRoot t;
    // Plain files stand where PROJECTS and LANGUAGE should go, so both are reported in that order,
    // while MASTER is still created.
    t.write("PROJECTS", "a plain file where the folder belongs");
    t.write("LANGUAGE", "another");
    ToolState state;
    QStringList problems;
    beginStartup(state, t.path(), &problems);
    const auto message = [&](const char* name) {
        return QStringLiteral("Cannot create folder \"%1\": it exists and is not a folder")
            .arg(QDir::toNativeSeparators(t.file(QLatin1String(name))));
    };
    EXPECT_EQ(problems, (QStringList{message("PROJECTS"), message("LANGUAGE")}));
    EXPECT_TRUE(t.exists("MASTER"));

    TempRoot fine;
    // The same list is passed again and comes back empty, so beginStartup replaces its contents
    // rather than appending to them.
    beginStartup(state, fine.path(), &problems);
    EXPECT_EQ(problems, QStringList());
}

} // namespace
