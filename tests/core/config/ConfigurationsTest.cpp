#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "core/config/ConfigurationFiles.h"
#include "core/config/Configurations.h"
#include "core/config/ToolState.h"
#include "support/TempRoot.h"
#include "core/util/Text.h"
#include "core/util/Paths.h"

using namespace cs48213;

namespace {

// Not a catalogue entry: the folder could not be made (the reason says why).
constexpr int kNewFolderFailed = -1;

struct NameCase {
    QString name;
    int expected;   // catalogue entry of the refusal, 0 for created
};

// The catalogue entry of a refusal, kNewFolderFailed for a refusal with a
// reason only, 0 when the configuration was made.
int refusalOf(const Result<void>& created)
{
    if (created) return 0;
    return created.error().textId ? int(*created.error().textId) : kNewFolderFailed;
}

TEST(NewConfiguration, RefusalsInTheirOrder)
{
    TempRoot root;
    root.mkdir("PROJECTS/Plant");
    root.write("PROJECTS/Notes.txt", "a plain file");
    const QString projects = root.file("PROJECTS");
    const NameCase cases[] = {
        {QString(), 107},
        {QStringLiteral("Plant"), 106},
        // A file of that name is not a folder that exists: creation fails,
        // which is no fault of the name.
        {QStringLiteral("Notes.txt"), kNewFolderFailed},
        {QStringLiteral("."), 105},
        {QStringLiteral(".."), 105},
        // Hidden folders are never listed, so they could not be reopened.
        {QStringLiteral(".cfg"), 105},
        {QStringLiteral(".hidden"), 105},
        {QStringLiteral("..x"), 105},
        {QStringLiteral(". x"), 105},
        {QStringLiteral("../Escaped"), 105},
        {QStringLiteral("a/b"), 105},
        {QStringLiteral("a\\b"), 105},
        {QStringLiteral("C:x"), 105},
        {QStringLiteral("what?"), 105},
        {QStringLiteral("star*"), 105},
        {QStringLiteral("say \"hi\""), 105},
        {QStringLiteral("<x>"), 105},
        {QStringLiteral("a|b"), 105},
        {QStringLiteral("tab\there"), 105},
        {QStringLiteral("line\nbreak"), 105},
        {QStringLiteral("del\x7f"), 105},
        {QString(300, u'x'), 105},   // longer than a file name may be
        // Refused names are refused even where a folder of that name exists.
        {QStringLiteral("Plant/."), 105},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(refusalOf(createConfiguration(projects, c.name)), c.expected) << c.name.toStdString();
    }
    // Nothing was created by any refusal.
    EXPECT_EQ(QDir(projects).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"Notes.txt", "Plant"}));
    EXPECT_FALSE(root.exists("Escaped"));
}

TEST(NewConfiguration, EveryOtherNameIsCreatedExactlyAsTyped)
{
    TempRoot root;
    root.mkdir("PROJECTS");
    const QString projects = root.file("PROJECTS");
    for (const QString& name : {QStringLiteral(" Plant North"), QStringLiteral("Impianto Città"),
                                QStringLiteral(" .x"), QStringLiteral("x.y"), QStringLiteral("a.b&c;d'e"),
                                QStringLiteral("日本"), QStringLiteral("CONSOLE"), QStringLiteral("COM10"),
                                QStringLiteral("Nulla"), QStringLiteral("LPT0"), QStringLiteral("my CON")}) {
        EXPECT_EQ(refusalOf(createConfiguration(projects, name)), 0) << name.toStdString();
        EXPECT_TRUE(folderExists(joinPath(projects, name))) << name.toStdString();
        EXPECT_TRUE(folderExists(joinPath(joinPath(projects, name), QStringLiteral("bin")))) << name.toStdString();
    }
}

// A configuration copied to Windows (a portable tool folder on a USB
// stick) must keep its name there: Windows reserves the device names in
// any case and with any extension, and drops a final dot or blank.
TEST(NewConfiguration, NamesWindowsCannotHoldAreRefused)
{
    TempRoot root;
    root.mkdir("PROJECTS");
    const QString projects = root.file("PROJECTS");
    for (const QString& name :
         {QStringLiteral("CON"), QStringLiteral("con"), QStringLiteral("Prn"), QStringLiteral("aux"),
          QStringLiteral("NUL"), QStringLiteral("nul.txt"), QStringLiteral("NUL .txt"), QStringLiteral("COM1"),
          QStringLiteral("com9.log"), QStringLiteral("LPT1"), QStringLiteral("lpt5"), QStringLiteral("COM\u00B9"),
          QStringLiteral("CONIN$"), QStringLiteral("conout$.x"), QStringLiteral("Plant."), QStringLiteral("Plant "),
          QStringLiteral("Plant. "), QStringLiteral(" "), QStringLiteral("   "), QStringLiteral("\u3000"),
          QStringLiteral("x\uFFFE"), QStringLiteral("x\uFDD0"), QStringLiteral("x") + QString::fromUcs4(U"\U0001FFFF")}) {
        EXPECT_EQ(refusalOf(createConfiguration(projects, name)), 105) << name.toStdString();
        EXPECT_EQ(refusalOf(checkNewName(projects, name)), 105) << name.toStdString();
    }
    EXPECT_EQ(QDir(projects).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}

// Longer than a file name may be: refused as a name, with the reason,
// before the system is asked anything.
TEST(NewConfiguration, AnOverLongNameSaysWhy)
{
    TempRoot root;
    root.mkdir("PROJECTS/Plant");
    const QString projects = root.file("PROJECTS");
    const QString longName(256, u'n');
    const Result<void> refused = checkNewName(projects, longName);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().textId, TextId(105));
    EXPECT_EQ(refused.error().reason, QStringLiteral("the name is 256 bytes long; a file name may have at most 255"));
    EXPECT_TRUE(checkNewName(projects, QString(255, u'n')).has_value());
    const Result<void> missing = checkConfiguration(projects, longName);
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().reason.endsWith(QStringLiteral("at most 255"))) << missing.error().reason.toStdString();
}

TEST(NewConfiguration, ExistenceIsAskedOfTheFileSystem)
{
    TempRoot root;
    root.mkdir("PROJECTS/Plant");
    const QString projects = root.file("PROJECTS");
    // Where the file system ignores letter case, "PLANT" is the existing
    // folder; where it does not, it is a new one.
    const bool ignoresCase = QFile::exists(joinPath(projects, QStringLiteral("PLANT")));
    const int result = refusalOf(createConfiguration(projects, QStringLiteral("PLANT")));
    if (ignoresCase) {
        EXPECT_EQ(result, 106);
    } else {
        EXPECT_EQ(result, 0);
        EXPECT_TRUE(root.exists("PROJECTS/PLANT/bin"));
        EXPECT_TRUE(root.exists("PROJECTS/Plant"));
    }
}

// A folder that cannot be made is reported as that, with the folder and the
// system's reason, never as a name that is not valid.
TEST(NewConfiguration, FolderThatCannotBeMadeIsNamedWithTheReason)
{
    struct Case {
        const char* setUp;   // a plain file put where PROJECTS is
        const char* reason;
    };
    for (const Case& c : {Case{nullptr, "No such file or directory"}, Case{"PROJECTS", "Not a directory"}}) {
        TempRoot root;
        if (c.setUp) root.write(c.setUp, "a plain file");
        const Result<void> created = createConfiguration(root.file("PROJECTS"), QStringLiteral("Plant"));
        EXPECT_EQ(refusalOf(created), kNewFolderFailed);
        const QString problem = created ? QString() : created.error().reason;
        const QString folder = QDir::toNativeSeparators(root.file("PROJECTS/Plant"));
        EXPECT_EQ(problem, QStringLiteral("Cannot create folder \"%1\": %2").arg(folder, QLatin1String(c.reason)));
        EXPECT_FALSE(root.exists("PROJECTS/Plant"));
    }
}

TEST(ConfigurationList, FoldersOnlySortedWithoutRegardToCase)
{
    TempRoot root;
    for (const char* dir : {"PROJECTS/beta", "PROJECTS/Alpha", "PROJECTS/gamma/bin", "PROJECTS/Beta",
                            "PROJECTS/.hidden", "PROJECTS/10 Zone"}) {
        root.mkdir(dir);
    }
    root.write("PROJECTS/aaa.txt", "plain file");
    EXPECT_EQ(listConfigurations(root.file("PROJECTS")),
              (QStringList{"10 Zone", "Alpha", "Beta", "beta", "gamma"}));
}

TEST(ConfigurationList, MissingOrEmptyFolderGivesNoNames)
{
    TempRoot root;
    EXPECT_TRUE(listConfigurations(root.file("PROJECTS")).isEmpty());
    root.mkdir("PROJECTS");
    EXPECT_TRUE(listConfigurations(root.file("PROJECTS")).isEmpty());
    EXPECT_TRUE(listConfigurations(QString()).isEmpty());
}

TEST(ConfigurationSearch, OnlyAsciiLettersIgnoreCase)
{
    const QStringList names = {"Alpha", "Città", "plant", "Plant", "ÄRGER"};
    struct Case {
        QString name;
        int index;
    };
    const Case cases[] = {
        {"PLANT", 2},      // no exact entry: the first equal one wins
        {"Plant", 3},      // the exact entry wins over an earlier equal one
        {"plant", 2},
        {"alpha", 0},
        {"CITTà", 1},      // à is not ASCII: it must match exactly
        {"CITTÀ", -1},
        {"ärger", -1},
        {"Ärger", 4},
        {QString(), -1},
        {"Alph", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(searchConfiguration(names, c.name), c.index) << c.name.toStdString();
    EXPECT_EQ(asciiUpper(u"aZ-zä"), QStringLiteral("AZ-Zä"));
}

TEST(ConfigurationSearch, ExactNameBeforeTheOneThatDiffersInCase)
{
    // Folders that differ only in case live side by side on Linux; the one
    // that is open must be found, not its first look-alike.
    struct Case {
        QStringList names;
        QString name;
        int index;
    };
    const Case cases[] = {
        {{"Alpha", "alpha"}, "alpha", 1},
        {{"Alpha", "alpha"}, "Alpha", 0},
        {{"Alpha", "alpha"}, "ALPHA", 0},
        {{"ALPHA", "Alpha", "alpha"}, "aLPHA", 0},
        {{"ALPHA", "Alpha", "alpha"}, "alpha", 2},
        {{"beta", "Alpha", "alpha"}, "alpha", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(searchConfiguration(c.names, c.name), c.index) << c.names.join(u',').toStdString() << " "
                                                                  << c.name.toStdString();
    }
}

TEST(ConfigurationSearch, NameFolderAndFileOfTheOpenConfigurationAgree)
{
    ToolState state;
    state.projectsDir = QStringLiteral("/tools/cs/PROJECTS");
    EXPECT_EQ(openConfigurationName(state), QString());
    // A name only remembered from the settings file is not an open configuration.
    state.configuration = Configuration::remembered(QStringLiteral("Plant North"));
    EXPECT_FALSE(state.configuration.isOpen());
    EXPECT_EQ(openConfigurationName(state), QString());
    EXPECT_EQ(state.configuration.parGenFile, QString());

    openConfiguration(state, QStringLiteral("Line 2"));
    EXPECT_EQ(state.configuration.name, QStringLiteral("Line 2"));
    EXPECT_EQ(state.configuration.folder, QStringLiteral("/tools/cs/PROJECTS/Line 2"));
    EXPECT_EQ(state.configuration.parGenFile, QStringLiteral("/tools/cs/PROJECTS/Line 2/ParGen.xml"));
    EXPECT_EQ(openConfigurationName(state), QStringLiteral("Line 2"));
    // An empty name closes the configuration and forgets it.
    openConfiguration(state, QString());
    EXPECT_EQ(state.configuration, Configuration());
    EXPECT_EQ(openConfigurationName(state), QString());
}

TEST(ConfigurationSearch, ExistingConfigurationsOnly)
{
    TempRoot root;
    root.mkdir("PROJECTS/Plant");
    root.mkdir("Outside");
    root.write("PROJECTS/file", "x");
    const QString projects = root.file("PROJECTS");
    EXPECT_TRUE(configurationExists(projects, QStringLiteral("Plant")));
    for (const char* name : {"Gone", "file", "", ".", "..", "../Outside", "Plant/"}) {
        EXPECT_FALSE(configurationExists(projects, QString::fromUtf8(name))) << name;
    }
}

} // namespace
