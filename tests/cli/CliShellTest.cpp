/*
 * Runs the command-line program against a temporary root folder and checks its settings and texts
 * commands and its exit-code conventions. Most tests use runCliIn, which runs in-process. Each
 * test first lays out the root's files with TempRoot: a settings file made by writeSettings, and
 * language files under LANGUAGE. It then runs one command and compares the printed lines, standard
 * error and exit code. Where a command only reads, the test also checks that files are left as
 * they were. One test starts the built program as its own process to cover the --root option. Exit
 * code 0 is success or help, 1 a refused run, 2 a usage error.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "CliSupport.h"
#include "core/config/SettingsFile.h"
#include "core/config/ToolState.h"
#include "support/TempRoot.h"
#include "core/texts/TextCatalogue.h"
#include "core/texts/LanguageFile.h"
#include "support/ResultText.h"

using namespace cs48213;

namespace {

TEST(CliSettings, EmptyFolderPrintsTheDefaultsAndMakesTheWorkFolders)
{
    // An empty root gives the default values. The work folders are created, but the settings file
    // is not, so printing never stores defaults.
    TempRoot root;
    const CliRun run = runCliIn(root.path(), {"settings"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines(), (QStringList{"ProjectName=", "ProjectDir=", "LastIpAddress=192.168.2.205",
                                        "LanguageName=English", "EnableInternet=0", "EnableUpdateCheck=0",
                                        "JumpFieldTables=0", "DoubleClickAutoSize=0"}));
    for (const char* dir : {"MASTER", "PROJECTS", "LANGUAGE"}) EXPECT_TRUE(root.exists(dir));
    EXPECT_FALSE(root.exists(kSettingsFileName));
}

TEST(CliSettings, ReadsTheFileReopensTheConfigurationAndNeverWrites)
{
    TempRoot root;
    // The project folder and the Deutsch language file must exist for the stored project and
    // language to be shown; the next test shows the fallbacks when they are absent.
    root.mkdir("PROJECTS/Plant North/bin");
    root.write("LANGUAGE/Deutsch.lng", "STR0 = Anfang\n");
    StoredSettings s;
    s.projectName = QStringLiteral("Plant North");
    s.lastIpAddress = QStringLiteral("10.0.0.7");
    s.languageName = QStringLiteral("Deutsch");
    s.enableInternet = true;
    s.doubleClickAutoSize = true;
    const QByteArray file = writeSettings(s);
    root.write(kSettingsFileName, file);
    // The modification time proves the command did not rewrite the file, which a byte comparison
    // alone would not catch.
    const QDateTime before = QFileInfo(root.file(kSettingsFileName)).lastModified();
    const CliRun run = runCliIn(root.path(), {"settings"});
    EXPECT_EQ(run.code, 0);
    // ProjectDir is PROJECTS/ plus the project name, shown because that folder exists.
    EXPECT_EQ(run.lines(), (QStringList{"ProjectName=Plant North", "ProjectDir=PROJECTS/Plant North",
                                        "LastIpAddress=10.0.0.7", "LanguageName=Deutsch", "EnableInternet=1",
                                        "EnableUpdateCheck=0", "JumpFieldTables=0", "DoubleClickAutoSize=1"}));
    EXPECT_EQ(root.read(kSettingsFileName), file);
    EXPECT_EQ(QFileInfo(root.file(kSettingsFileName)).lastModified(), before);
}

TEST(CliSettings, MissingLanguageAndConfigurationShowTheFallbacks)
{
    TempRoot root;
    StoredSettings s;
    s.projectName = QStringLiteral("Gone");
    s.languageName = QStringLiteral("Klingon");
    root.write(kSettingsFileName, writeSettings(s));
    const CliRun run = runCliIn(root.path(), {"settings"});
    // No PROJECTS/Gone folder exists, so ProjectDir is empty, and the unknown language falls back
    // to English. Index 3 is the LanguageName line in the fixed output order.
    EXPECT_EQ(run.lines().value(0), QStringLiteral("ProjectName=Gone"));
    EXPECT_EQ(run.lines().value(1), QStringLiteral("ProjectDir="));
    EXPECT_EQ(run.lines().value(3), QStringLiteral("LanguageName=English"));
}

TEST(CliSettings, BrokenSettingsFileWarnsAndUsesDefaults)
{
    TempRoot root;
    // An unclosed start tag makes the file unreadable. The command still exits 0 and warns on
    // stderr naming the settings file. It neither rewrites the file nor creates the broken-file
    // copy.
    root.write(kSettingsFileName, "<Conf_Settings>");
    const CliRun run = runCliIn(root.path(), {"settings"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.err.contains("Cantavo.xml")) << run.err.toStdString();
    EXPECT_EQ(run.lines().value(3), QStringLiteral("LanguageName=English"));
    EXPECT_EQ(root.read(kSettingsFileName), QByteArray("<Conf_Settings>"));
    EXPECT_FALSE(root.exists(kBrokenSettingsFileName));
}

TEST(CliTexts, PrintsAllEntriesAsALanguageFileThatReadsBackTheSame)
{
    TempRoot root;
    // The file starts with a byte-order mark. STR9 already carries ¶ markers, and STR19's value
    // itself contains " = ". Output shows the markers are not doubled, only the first " = "
    // splits, and an entry the file lacks (STR60) prints as a blank between markers.
    root.write("LANGUAGE/Italiano.lng",
               QStringLiteral("\uFEFFSTR0 = Inizio\nSTR9 = \u00B6Nessuna \u00B6\nSTR19 = a = b\nSTR1199 = Fine\n").toUtf8());
    StoredSettings s;
    s.languageName = QStringLiteral("Italiano");
    root.write(kSettingsFileName, writeSettings(s));

    const CliRun run = runCliIn(root.path(), {"texts"});
    EXPECT_EQ(run.code, 0);
    const QStringList lines = run.lines();
    // One line per catalogue entry, STR0 through STR1199, with LF line ends only.
    ASSERT_EQ(lines.size(), 1200);
    EXPECT_FALSE(run.out.contains('\r'));
    EXPECT_EQ(lines[0], QStringLiteral("STR0 = \u00B6Inizio\u00B6"));
    EXPECT_EQ(lines[9], QStringLiteral("STR9 = \u00B6Nessuna \u00B6"));
    EXPECT_EQ(lines[60], QStringLiteral("STR60 = \u00B6 \u00B6"));
    EXPECT_EQ(lines[1199], QStringLiteral("STR1199 = \u00B6Fine\u00B6"));

    // Read back as a language file over a catalogue of other texts.
    TextCatalogue expected;
    // expected is what loadLanguage builds from the same file. again starts with every entry set
    // to "x", so any entry the printed output fails to set stays x and fails the comparison.
    ToolState state;
    state.languageDir = root.file("LANGUAGE");
    state.languageName = QStringLiteral("Italiano");
    errorOf(loadLanguage(expected, state));
    TextCatalogue again;
    fillDefaultTexts(again);
    for (int i = 0; i < again.count(); ++i) again.set(i, QStringLiteral("x"));
    // Parsing the printed output as UTF-8 language text must give every entry loadLanguage gave,
    // so the output is itself a usable language file.
    applyLanguageText(again, decodeLanguageBytes(run.out, "UTF-8"));
    for (int i = 0; i < 1200; ++i) ASSERT_EQ(again[i], expected[i]) << i;
}

TEST(CliTexts, LanguageOptionReplacesTheSettingsLanguage)
{
    TempRoot root;
    root.write("LANGUAGE/Deutsch.lng", "STR0 = Anfang\n");
    // --language takes its value as the next argument or after '='. An unknown language is no
    // error and gives the default text, Begin for STR0. --bom puts the UTF-8 byte-order mark
    // first.
    CliRun run = runCliIn(root.path(), {"texts", "--language", "Deutsch"});
    EXPECT_EQ(run.lines().value(0), QStringLiteral("STR0 = \u00B6Anfang\u00B6"));
    run = runCliIn(root.path(), {"texts", "--language=Klingon"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.lines().value(0), QStringLiteral("STR0 = \u00B6Begin\u00B6"));
    run = runCliIn(root.path(), {"texts", "--bom"});
    EXPECT_TRUE(run.out.startsWith("\xEF\xBB\xBFSTR0 = "));
}

// One command line and the exit code it must give.
struct UsageCase {
    QStringList args;
    int code;
};

TEST(CliConventions, ExitCodesOfUsageAndHelp)
{
    TempRoot root;
    const UsageCase cases[] = {
        {{}, 2},
        {{"no-such-command"}, 2},
        {{"settings", "extra"}, 2},
        {{"texts", "--language"}, 2},
        {{"texts", "--bogus"}, 2},
        {{"--bogus", "settings"}, 2},
        {{"--help"}, 0},
        {{"settings", "--help"}, 0},
        {{"texts", "-h"}, 0},
    };
    // Code 2 cases must explain themselves on stderr. The code 0 cases are help requests and must
    // print usage on stdout.
    for (const UsageCase& c : cases) {
        const CliRun run = runCliIn(root.path(), c.args);
        EXPECT_EQ(run.code, c.code) << c.args.join(u' ').toStdString();
        if (c.code == 2) {
            EXPECT_FALSE(run.err.isEmpty()) << c.args.join(u' ').toStdString();
        } else {
            EXPECT_TRUE(run.out.startsWith("usage: cs48213-cli")) << c.args.join(u' ').toStdString();
        }
    }
}

TEST(CliConventions, RootThatDoesNotExistIsRefused)
{
    // A root that does not exist is refused with code 1 and its path on stderr, instead of being
    // created.
    const CliRun run = runCliIn(QStringLiteral("/nonexistent/cs48213-root"), {"settings"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("/nonexistent/cs48213-root"));
}

// The real program: its own folder is the default root.
TEST(CliProgram, RunsAsAProgramWithRootOption)
{
    TempRoot root;
    // Run as its own process, so --root must be parsed before the command. An unknown command
    // gives 2 even with no root given.
    const CliRun run = runCliProcess({"--root", root.path(), "settings"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.lines().value(3), QStringLiteral("LanguageName=English"));
    EXPECT_EQ(runCliProcess({"frobnicate"}).code, 2);
}

} // namespace
