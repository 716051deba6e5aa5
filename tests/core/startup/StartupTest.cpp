/*
 * Tests start-up, which runs in two steps. beginStartup reads the settings file in the tool folder
 * into ToolState and creates the work folders. finishStartup then loads the chosen language into
 * the TextCatalogue. The start helper runs both steps against a TempRoot and keeps the state, the
 * catalogue, the settings load result and the language error together. writeSettingsWith writes a
 * settings file that differs from the defaults in only the fields a test changes.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "core/config/SettingsFile.h"
#include "core/startup/Startup.h"
#include "core/config/ToolState.h"
#include "support/TempRoot.h"
#include "core/texts/TextCatalogue.h"
#include "support/ResultText.h"

using namespace cs48213;

namespace {

struct Started {
    ToolState state;
    TextCatalogue catalogue;
    SettingsLoad load;
    QString languageError;
};

std::unique_ptr<Started> start(const TempRoot& root)
{
    auto s = std::make_unique<Started>();
    // The two steps run in this order on the same state, and the language result of the second is
    // kept as error text, which is empty on success.
    s->load = beginStartup(s->state, root.path());
    s->languageError = errorOf(finishStartup(s->state, s->catalogue));
    return s;
}

// Starts from a default StoredSettings, applies the change and writes it under the settings file
// name in the root.
void writeSettingsWith(const TempRoot& root, std::function<void(StoredSettings&)> change)
{
    StoredSettings s;
    change(s);
    root.write(kSettingsFileName, writeSettings(s));
}

TEST(Startup, EmptyFolderGetsWorkFoldersAndDefaults)
{
    // With an empty folder, the three work folders are created, no configuration is open, English
    // is used with the built-in 1200 entries, and the load reports SettingsSource::Defaults.
    TempRoot root;
    const auto s = start(root);
    for (const char* dir : {"MASTER", "PROJECTS", "LANGUAGE"}) EXPECT_TRUE(root.exists(dir)) << dir;
    EXPECT_EQ(s->state.exeDir, QDir::cleanPath(root.path()));
    EXPECT_EQ(s->state.projectsDir, root.file("PROJECTS"));
    EXPECT_EQ(s->state.masterDir, root.file("MASTER"));
    EXPECT_EQ(s->state.languageDir, root.file("LANGUAGE"));
    EXPECT_EQ(s->state.configuration.name, QString());
    EXPECT_EQ(s->state.configuration.folder, QString());
    EXPECT_EQ(s->state.lastIpAddress, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(s->state.languageName, QStringLiteral("English"));
    EXPECT_TRUE(s->state.lastReadBack);
    EXPECT_EQ(s->state.lastUpdateOption, UpdateOption::FirmwareAndConfiguration);
    EXPECT_EQ(s->state.mainTitle, QStringLiteral("Orvane - Configurator CS48213 - Modbus Slave / Modbus Slave "));
    EXPECT_EQ(s->state.softwareCode, QStringLiteral("CS48213"));
    EXPECT_EQ(s->state.softwareDescription, QStringLiteral("Vadezo Zuruz / Oruvaz Uzudu - Vuredazez"));
    EXPECT_EQ(s->catalogue.count(), 1200);
    EXPECT_EQ(s->load.source, SettingsSource::Defaults);
    // Start-up reads the settings; it never writes them.
    EXPECT_FALSE(root.exists(kSettingsFileName));
}

TEST(Startup, ExistingWorkFoldersAreKept)
{
    TempRoot root;
    // Creating the work folders must leave an existing folder, and the project inside it, as it
    // was.
    root.write("PROJECTS/A/ParGen.xml", "<Par_Gen/>");
    start(root);
    EXPECT_EQ(root.read("PROJECTS/A/ParGen.xml"), QByteArray("<Par_Gen/>"));
}

TEST(Startup, RemembersTheConfigurationWhenItsFolderExists)
{
    TempRoot root;
    // The remembered name opens only when PROJECTS/<name> exists, and the configuration's ParGen
    // file path is built inside that folder.
    root.mkdir("PROJECTS/Plant North");
    writeSettingsWith(root, [](StoredSettings& s) { s.projectName = QStringLiteral("Plant North"); });
    const auto s = start(root);
    EXPECT_EQ(s->state.configuration.name, QStringLiteral("Plant North"));
    EXPECT_EQ(s->state.configuration.folder, root.file("PROJECTS/Plant North"));
    EXPECT_EQ(s->state.configuration.parGenFile, root.file("PROJECTS/Plant North/ParGen.xml"));
}

TEST(Startup, DeletedConfigurationIsNotOpenButItsNameIsKept)
{
    TempRoot root;
    // No folder is made for the remembered name, so folder stays empty while the name itself is
    // still reported.
    writeSettingsWith(root, [](StoredSettings& s) { s.projectName = QStringLiteral("Gone"); });
    const auto s = start(root);
    EXPECT_EQ(s->state.configuration.name, QStringLiteral("Gone"));
    EXPECT_EQ(s->state.configuration.folder, QString());
}

TEST(Startup, RememberedNamesNeverReachOutsideTheirFolders)
{
    TempRoot root;
    root.mkdir("outside/bin");
    root.write("outside.lng", "STR0 = Escaped\n");
    root.mkdir("PROJECTS");
    // Each project name points at the parent, at PROJECTS itself, or at an absolute path outside
    // it. folder must stay empty while the name is kept. The language name ../outside likewise
    // falls back to English, and entry 0 keeps its default instead of the text in outside.lng.
    for (const QString& name : {QStringLiteral("../outside"), QStringLiteral(".."), QStringLiteral("."),
                               root.file("outside")}) {
        writeSettingsWith(root, [&](StoredSettings& s) {
            s.projectName = name;
            s.languageName = QStringLiteral("../outside");
        });
        const auto s = start(root);
        EXPECT_EQ(s->state.configuration.folder, QString()) << name.toStdString();
        EXPECT_EQ(s->state.configuration.name, name);
        EXPECT_EQ(s->state.languageName, QStringLiteral("English"));
        EXPECT_EQ(s->catalogue[0], QStringLiteral("Begin"));
    }
}

TEST(Startup, LanguageOfTheSettingsFileIsLoaded)
{
    TempRoot root;
    // Only the language name comes from the settings file; the entries come from
    // LANGUAGE/<name>.lng.
    root.write("LANGUAGE/Italiano.lng", "STR0 = Inizio\n");
    writeSettingsWith(root, [](StoredSettings& s) { s.languageName = QStringLiteral("Italiano"); });
    const auto s = start(root);
    EXPECT_EQ(s->state.languageName, QStringLiteral("Italiano"));
    EXPECT_EQ(s->catalogue[0], QStringLiteral("Inizio"));
}

TEST(Startup, UnreadableSettingsFileGivesDefaultsAndAProblem)
{
    TempRoot root;
    // A truncated settings file gives source Unreadable and a problem text. The message built from
    // them must name the file in native separators and kBrokenSettingsFileName.
    root.write(kSettingsFileName, "<Conf_Settings>");
    const auto s = start(root);
    EXPECT_EQ(s->load.source, SettingsSource::Unreadable);
    EXPECT_EQ(s->state.languageName, QStringLiteral("English"));
    const QString message = unreadableSettingsMessage(root.file(kSettingsFileName), s->load.problem);
    EXPECT_TRUE(message.contains(QDir::toNativeSeparators(root.file(kSettingsFileName))));
    EXPECT_TRUE(message.contains(kBrokenSettingsFileName));
    // The file stays as it was until the next save.
    EXPECT_EQ(root.read(kSettingsFileName), QByteArray("<Conf_Settings>"));
}

} // namespace
