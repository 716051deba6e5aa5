// Where the programs keep their data when nobody says: run as copies of the
// built programs, outside the build's folder, with a home of their own.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "CliSupport.h"
#include "core/texts/VersionQuery.h"
#include "core/texts/WebAddresses.h"
#include "support/TempRoot.h"

using namespace cs48213;

namespace {

// A fixture that copies both built programs into prefix/bin of a temporary folder and runs them
// with HOME and XDG_DATA_HOME inside that folder and CS48213_ROOT removed. The folder rule is
// therefore judged from the copy's place, and nothing outside the temporary folder is used.
class CopiedProgram : public ::testing::Test {
protected:
    TempRoot t;
    // A copy of the environment, which tests change before a run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

    void SetUp() override
    {
        t.mkdir("prefix/bin");
        t.mkdir("home");
        for (const char* program : {"cs48213-cli", "cs48213"}) {
            // A failed copy ends SetUp with a fatal failure, and gtest then does not run the test
            // body.
            ASSERT_TRUE(QFile::copy(QStringLiteral(CS_BIN_DIR "/") + QLatin1String(program), bin(program)));
        }
        // Removed so that a value inherited from the calling shell cannot choose the folder.
        env.remove(QStringLiteral("CS48213_ROOT"));
        env.insert(QStringLiteral("HOME"), t.file("home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), t.file("home/data"));
    }
    QString bin(const char* name) const { return t.file(QStringLiteral("prefix/bin/") + QLatin1String(name)); }
    // The per-user folder: XDG_DATA_HOME plus cs48213.
    QString userFolder() const { return t.file("home/data/cs48213"); }

    // Written out here instead of using runCliProcess, because the child needs this fixture's
    // environment.
    CliRun run(const char* program, const QStringList& args)
    {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(bin(program), args);
        CliRun r;
        EXPECT_TRUE(p.waitForFinished(60000));
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }
    // Used to check that nothing was written beside the programs.
    QStringList programFolder() const { return QDir(t.file("prefix/bin")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot); }
};

TEST_F(CopiedProgram, WithoutMarkerTheDataGoesToThePerUserFolder)
{
    const CliRun first = run("cs48213-cli", {"new", "Plant"});
    ASSERT_EQ(first.code, 0) << first.err.constData();
    // The first command creates all three folders in the per-user folder.
    for (const char* dir : {"MASTER", "PROJECTS/Plant/bin", "LANGUAGE"}) {
        EXPECT_TRUE(QFileInfo(userFolder() + u'/' + QLatin1String(dir)).isDir()) << dir;
    }
    // The program folder still holds only the two copies.
    EXPECT_EQ(programFolder(), (QStringList{"cs48213", "cs48213-cli"}));
    const CliRun list = run("cs48213-cli", {"list"});
    EXPECT_EQ(list.lines(), QStringList{"Plant"});
}

// Which folder wins, step by step down the rule.
TEST_F(CopiedProgram, RootOptionThenEnvironmentThenProgramFolderThenUser)
{
    t.mkdir("option");
    t.mkdir("environment");
    // An empty file named "portable" beside the program acts as a marker.
    t.write("prefix/bin/portable", "");
    env.insert(QStringLiteral("CS48213_ROOT"), t.file("environment"));
    // --root wins even though the environment variable and the marker are both set.
    ASSERT_EQ(run("cs48213-cli", {"--root", t.file("option"), "new", "ByOption"}).code, 0);
    // Without --root, the environment variable wins over the marker.
    ASSERT_EQ(run("cs48213-cli", {"new", "ByEnvironment"}).code, 0);
    env.remove(QStringLiteral("CS48213_ROOT"));
    // With the variable gone, the marker sends the data to the program folder.
    ASSERT_EQ(run("cs48213-cli", {"new", "ByMarker"}).code, 0);
    QFile::remove(t.file("prefix/bin/portable"));
    // An XML settings file beside the program has the same effect as the marker.
    t.write("prefix/bin/Cantavo.xml", "<?xml version=\"1.0\"?><Cantavo/>");
    ASSERT_EQ(run("cs48213-cli", {"new", "BySettings"}).code, 0);
    QFile::remove(t.file("prefix/bin/Cantavo.xml"));
    // With neither beside the program, the data goes to the per-user folder.
    ASSERT_EQ(run("cs48213-cli", {"new", "ByUser"}).code, 0);

    EXPECT_TRUE(t.exists("option/PROJECTS/ByOption"));
    EXPECT_TRUE(t.exists("environment/PROJECTS/ByEnvironment"));
    EXPECT_TRUE(t.exists("prefix/bin/PROJECTS/ByMarker"));
    EXPECT_TRUE(t.exists("prefix/bin/PROJECTS/BySettings"));
    EXPECT_TRUE(t.exists("home/data/cs48213/PROJECTS/ByUser"));
    // The marker case must not also have written to the per-user folder.
    EXPECT_FALSE(t.exists("home/data/cs48213/PROJECTS/ByMarker"));
}

TEST_F(CopiedProgram, FolderProblemsAreNamedWithTheReason)
{
    // A named folder is never made up.
    env.insert(QStringLiteral("CS48213_ROOT"), t.file("missing"));
    // A folder named by the environment variable that does not exist is an error, code 1.
    CliRun r = run("cs48213-cli", {"list"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, QStringLiteral("cs48213-cli: the tool's folder \"%1\" does not exist\n").arg(t.file("missing")).toUtf8());
    // The named folder is not created.
    EXPECT_FALSE(t.exists("missing"));

    // The per-user folder cannot be made: a file stands where its parent should be.
    env.remove(QStringLiteral("CS48213_ROOT"));
    // A file stands at home/data, so creating the per-user folder inside it fails. The message
    // carries the system's reason.
    t.write("home/data", "not a folder");
    r = run("cs48213-cli", {"list"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, QStringLiteral("cs48213-cli: Cannot create folder \"%1\": Not a directory\n").arg(userFolder()).toUtf8());

    // A configuration folder that cannot be made is not a name that is not valid.
    t.write("root/PROJECTS", "not a folder");
    // PROJECTS is a file, so creating the configuration folder fails. This must be reported as a
    // folder that cannot be created, not as a bad name.
    r = run("cs48213-cli", {"--root", t.file("root"), "new", "Plant"});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, QStringLiteral("cs48213-cli: Cannot create folder \"%1\": Not a directory\n").arg(t.file("root/PROJECTS/Plant")).toUtf8());
}

// The languages an installation ships are found beside the program, and a
// file of the same name in the tool's own LANGUAGE folder wins.
TEST_F(CopiedProgram, InstalledLanguagesAndTheOwnFileWins)
{
    // The installed language file goes under prefix/share, next to prefix/bin, where an
    // installation would put it.
    t.write("prefix/share/cs48213/LANGUAGE/Deutsch.lng", "STR0 = Installiert\n");
    // With no marker and no --root, the tool folder is the per-user one.
    CliRun r = run("cs48213-cli", {"texts", "--language", "Deutsch"});
    ASSERT_EQ(r.code, 0) << r.err.constData();
    // texts shows each value between ¶ marks.
    EXPECT_EQ(r.lines().value(0), QStringLiteral("STR0 = ¶Installiert¶"));

    // The first run made the LANGUAGE folder in the per-user folder; without it this open would
    // fail.
    QFile own(userFolder() + QStringLiteral("/LANGUAGE/Deutsch.lng"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("STR0 = Eigene\n");
    own.close();
    r = run("cs48213-cli", {"texts", "--language", "Deutsch"});
    // The tool's own file of the same name wins over the installed one.
    EXPECT_EQ(r.lines().value(0), QStringLiteral("STR0 = ¶Eigene¶"));
}

// The window program answers --version and --help without a window system.
TEST_F(CopiedProgram, WindowProgramAnswersVersionAndHelpWithoutWindows)
{
    // All display variables are removed, so no window system can be reached.
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    CliRun r = run("cs48213", {"--version"});
    EXPECT_EQ(r.code, 0);
    // The version reply is the program name with its version, then the web server address.
    EXPECT_EQ(r.out, QStringLiteral("cs48213 %1\n%2\n").arg(kSoftwareVersion, webServerAddress()).toUtf8());
    // Nothing may appear on standard error, not even a platform warning.
    EXPECT_EQ(r.err, QByteArray());
    r = run("cs48213", {"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.startsWith("usage: cs48213 [--root DIR]\n")) << r.out.constData();
    // The help names the per-user folder that would be used.
    EXPECT_TRUE(r.out.contains(userFolder().toUtf8())) << r.out.constData();
    EXPECT_EQ(programFolder(), (QStringList{"cs48213", "cs48213-cli"}));
    // Answering --version and --help creates no folder.
    EXPECT_FALSE(QFileInfo::exists(userFolder()));
}

} // namespace
