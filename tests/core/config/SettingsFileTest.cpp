/*
 * Tests the settings file from its bytes to the tool's state: the exact output of writeSettings,
 * readSettings giving the same StoredSettings back, and how the reader falls back value by value
 * on partial or odd XML. Reading is lenient per value but strict on well-formedness: a value it
 * cannot take keeps its StoredSettings default, while a document that does not parse is an error
 * naming the file. loadSettingsFile reports through SettingsSource whether values came from
 * defaults or an unreadable file. saveSettingsFile must keep the old file whole when writing
 * fails, and must keep a broken file's bytes under kBrokenSettingsFileName before replacing it.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "core/config/SettingsFile.h"
#include "core/config/ToolState.h"
#include "support/FileSizeLimit.h"
#include "support/TempRoot.h"
#include "support/ResultText.h"

using namespace cs48213;

namespace {

TEST(SettingsWriter, ExactTreeWithoutDeclarationOrIndentation)
{
    StoredSettings s;
    s.projectName = QStringLiteral("Plant");
    s.lastIpAddress = QStringLiteral("10.1.2.3");
    s.languageName = QStringLiteral("Italiano");
    s.enableInternet = true;
    s.enableUpdateCheck = false;
    s.jumpFieldTables = true;
    s.doubleClickAutoSize = false;
    // No XML declaration and no whitespace between elements, each flag as 1 or 0, and the four
    // flags grouped under lastinternet.
    EXPECT_EQ(writeSettings(s),
              QByteArray("<Conf_Settings>"
                         "<lastproj><projectname>Plant</projectname></lastproj>"
                         "<lastipadd><ipaddress>10.1.2.3</ipaddress></lastipadd>"
                         "<lastlang><language>Italiano</language></lastlang>"
                         "<lastinternet>"
                         "<enable_internet>1</enable_internet>"
                         "<enable_update>0</enable_update>"
                         "<enable_jump_field_tables>1</enable_jump_field_tables>"
                         "<Double_Click_Auto_Size>0</Double_Click_Auto_Size>"
                         "</lastinternet>"
                         "</Conf_Settings>"));
}

TEST(SettingsWriter, RoundTripKeepsEveryValueExactly)
{
    StoredSettings s;
    // Outer blanks, markup characters, quotes and a non-ASCII letter must all survive escaping and
    // reading unchanged.
    s.projectName = QStringLiteral(" Linea <3> & \"Sud\" \u00E8 ");
    // An empty address must also come back empty rather than turn into the reader's fallback.
    s.lastIpAddress = QString();
    s.languageName = QStringLiteral("Fran\u00E7ais");
    s.enableInternet = false;
    s.enableUpdateCheck = true;
    s.jumpFieldTables = false;
    s.doubleClickAutoSize = true;
    EXPECT_EQ(readSettings(writeSettings(s)), s);
    // No configuration ever opened: an empty element, read back as empty.
    const QByteArray bytes = writeSettings(StoredSettings{});
    // Even an empty project name is written as an element with open and close tags.
    EXPECT_TRUE(bytes.contains("<projectname></projectname>"));
    EXPECT_EQ(readSettings(bytes)->projectName, QString());
}

// One reader case: a label printed on failure, the XML input, and the StoredSettings readSettings
// must give for it.
struct ReadCase {
    const char* name;
    const char* xml;
    StoredSettings expected;
};

// Starts from default StoredSettings and applies one change, so an expected value differs from the
// defaults only where its case says.
StoredSettings with(std::function<void(StoredSettings&)> change)
{
    StoredSettings s;
    change(s);
    return s;
}

// Every element present and every flag 1; the "all values" case expects all of it read.
const char* const kFull =
    "<Conf_Settings><lastproj><projectname>P</projectname></lastproj>"
    "<lastipadd><ipaddress>1.2.3.4</ipaddress></lastipadd>"
    "<lastlang><language>Deutsch</language></lastlang>"
    "<lastinternet><enable_internet>1</enable_internet><enable_update>1</enable_update>"
    "<enable_jump_field_tables>1</enable_jump_field_tables>"
    "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>";

// Each row of the settings table on its own: a value other than its fallback
// goes through the file and through the tool's state unchanged, and changes
// no other setting.
TEST(SettingsKeys, EachKeyTravelsAloneThroughTheFileAndTheState)
{
    // Each key names either a text member or a flag member: a text gets a value with markup
    // characters and the key's own name, a flag is inverted, and the EXPECT_NE confirms that the
    // row changed something.
    for (const SettingsKey& key : kSettingsKeys) {
        StoredSettings s;
        EXPECT_EQ(settingText(s, key), QString::fromUtf8(key.fallback)) << key.name;
        if (key.text) s.*key.text = QStringLiteral("x <&> %1").arg(QLatin1String(key.name));
        if (key.flag) s.*key.flag = !(s.*key.flag);
        EXPECT_NE(s, StoredSettings()) << key.name;

        const Result<StoredSettings> read = readSettings(writeSettings(s));
        ASSERT_TRUE(read) << key.name;
        EXPECT_EQ(*read, s) << key.name;

        // applySettings followed by settingsOf must give back s, so the tool's state holds every
        // setting without loss.
        ToolState state;
        applySettings(state, s);
        EXPECT_EQ(settingsOf(state), s) << key.name;
    }
}

TEST(SettingsReader, PerValueFallbacks)
{
    const StoredSettings full = with([](StoredSettings& s) {
        s.projectName = QStringLiteral("P");
        s.lastIpAddress = QStringLiteral("1.2.3.4");
        s.languageName = QStringLiteral("Deutsch");
        s.enableInternet = s.enableUpdateCheck = s.jumpFieldTables = s.doubleClickAutoSize = true;
    });
    // Case rules: only the exact text 1 sets a flag, element names match case-sensitively, flags
    // count only inside lastinternet, and the root's name is not checked.
    const std::vector<ReadCase> cases = {
        {"all values", kFull, full},
        {"only the language",
         "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>",
         with([](StoredSettings& s) { s.languageName = QStringLiteral("Italiano"); })},
        {"root of another name is still the root",
         "<Other><lastlang><language>Italiano</language></lastlang></Other>",
         with([](StoredSettings& s) { s.languageName = QStringLiteral("Italiano"); })},
        {"flags other than exactly 1",
         "<C><lastinternet><enable_internet>true</enable_internet><enable_update>01</enable_update>"
         "<enable_jump_field_tables> 1</enable_jump_field_tables>"
         "<Double_Click_Auto_Size>1 </Double_Click_Auto_Size></lastinternet></C>",
         StoredSettings{}},
        {"flag names are case-sensitive",
         "<C><lastinternet><double_click_auto_size>1</double_click_auto_size>"
         "<Enable_Internet>1</Enable_Internet><enable_update>1</enable_update></lastinternet></C>",
         with([](StoredSettings& s) { s.enableUpdateCheck = true; })},
        {"flags outside their group",
         "<C><enable_internet>1</enable_internet><enable_update>1</enable_update></C>", StoredSettings{}},
        {"empty texts are texts",
         "<C><lastproj><projectname/></lastproj><lastipadd><ipaddress></ipaddress></lastipadd>"
         "<lastlang><language></language></lastlang></C>",
         with([](StoredSettings& s) {
             // An empty element gives an empty text, not the fallback; projectName needs no change
             // since the default round trip already reads it empty.
             s.lastIpAddress.clear();
             s.languageName.clear();
         })},
        {"texts are not trimmed",
         "<C><lastipadd><ipaddress> 10.0.0.1 </ipaddress></lastipadd>"
         "<lastlang><language>  </language></lastlang></C>",
         with([](StoredSettings& s) {
             // Blanks around and inside a text are kept as written.
             s.lastIpAddress = QStringLiteral(" 10.0.0.1 ");
             s.languageName = QStringLiteral("  ");
         })},
        {"first of two elements wins",
         "<C><lastlang><language>A</language><language>B</language></lastlang>"
         "<lastlang><language>C</language></lastlang></C>",
         with([](StoredSettings& s) { s.languageName = QStringLiteral("A"); })},
        {"a leaf holding an element, a comment or split text falls back",
         "<C><lastproj><projectname><x>P</x></projectname></lastproj>"
         "<lastipadd><ipaddress><!-- none --></ipaddress></lastipadd>"
         "<lastlang><language>Ital<!-- c -->iano</language></lastlang>"
         "<lastinternet><enable_internet>1<!-- c --></enable_internet></lastinternet></C>",
         StoredSettings{}},
        {"CDATA is text",
         "<C><lastproj><projectname><![CDATA[A&B]]></projectname></lastproj></C>",
         with([](StoredSettings& s) { s.projectName = QStringLiteral("A&B"); })},
        {"entities are decoded",
         "<C><lastproj><projectname>A&amp;B &lt;1&gt;</projectname></lastproj></C>",
         with([](StoredSettings& s) { s.projectName = QStringLiteral("A&B <1>"); })},
        // Nodes before the root no longer hide it.
        {"declaration before the root",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<C><lastlang><language>Italiano</language></lastlang></C>",
         with([](StoredSettings& s) { s.languageName = QStringLiteral("Italiano"); })},
        {"comment and processing instruction before the root",
         "<!-- saved by hand --><?pi x?>\n<C><lastipadd><ipaddress>9.9.9.9</ipaddress></lastipadd></C>",
         with([](StoredSettings& s) { s.lastIpAddress = QStringLiteral("9.9.9.9"); })},
    };
    for (const ReadCase& c : cases) {
        EXPECT_EQ(readSettings(QByteArray(c.xml)), c.expected) << c.name;
    }
}

TEST(SettingsReader, NotWellFormedIsAnErrorWithAReason)
{
    // Empty input, an unclosed element, plain text and mismatched tags must each fail, with an
    // error that names the settings file.
    for (const char* bad : {"", "<Conf_Settings><lastlang>", "not xml at all", "<a></b>"}) {
        const Result<StoredSettings> read = readSettings(QByteArray(bad));
        EXPECT_FALSE(read.has_value()) << bad;
        EXPECT_TRUE(errorOf(read).contains(kSettingsFileName)) << errorOf(read).toStdString();
    }
}

TEST(SettingsFile, MissingGivesDefaultsSilently)
{
    TempRoot root;
    // A missing file is the normal first start: defaults, the Defaults source and no problem text
    // to show.
    const SettingsLoad load = loadSettingsFile(root.file(kSettingsFileName));
    EXPECT_EQ(load.source, SettingsSource::Defaults);
    EXPECT_EQ(load.values, StoredSettings{});
    EXPECT_TRUE(load.problem.isEmpty());
}

// A folder where the settings file belongs is not silently taken for no
// file: the settings could never be saved, so the user is told at the start.
TEST(SettingsFile, AFolderInItsPlaceIsReported)
{
    TempRoot root;
    // A folder at the file's path must be reported as Unreadable, with the path and the words "not
    // a regular file".
    root.mkdir(kSettingsFileName);
    const SettingsLoad load = loadSettingsFile(root.file(kSettingsFileName));
    EXPECT_EQ(load.source, SettingsSource::Unreadable);
    EXPECT_EQ(load.values, StoredSettings{});
    EXPECT_TRUE(load.problem.contains(kSettingsFileName)) << load.problem.toStdString();
    EXPECT_TRUE(load.problem.contains(QStringLiteral("not a regular file"))) << load.problem.toStdString();
}

TEST(SettingsFile, BrokenFileIsReportedThenKeptAsBadOnSave)
{
    TempRoot root;
    // A file cut off inside an element does not parse, so load gives defaults and a problem.
    const QByteArray broken("<Conf_Settings><lastlang><language>Italiano");
    root.write(kSettingsFileName, broken);
    const SettingsLoad load = loadSettingsFile(root.file(kSettingsFileName));
    EXPECT_EQ(load.source, SettingsSource::Unreadable);
    EXPECT_EQ(load.values, StoredSettings{});
    EXPECT_FALSE(load.problem.isEmpty());

    StoredSettings s;
    s.languageName = QStringLiteral("Deutsch");
    // An empty error text means the save succeeded; the broken bytes must then sit unchanged under
    // the broken-file name, and the new file must hold exactly what writeSettings gives.
    EXPECT_EQ(errorOf(saveSettingsFile(root.file(kSettingsFileName), s)), QString());
    EXPECT_EQ(root.read(kBrokenSettingsFileName), broken);
    EXPECT_EQ(root.read(kSettingsFileName), writeSettings(s));

    // A later save of a good file leaves the kept copy alone.
    s.languageName = QStringLiteral("English");
    // The file on disk is good now, so this save must not overwrite the kept copy.
    EXPECT_EQ(errorOf(saveSettingsFile(root.file(kSettingsFileName), s)), QString());
    EXPECT_EQ(root.read(kBrokenSettingsFileName), broken);
}

TEST(SettingsFile, FailedSaveLeavesTheOldFileWhole)
{
    // Folder permissions do not restrict the superuser, so the failure this test needs cannot
    // happen.
    if (geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
    TempRoot root;
    const QByteArray old = writeSettings(StoredSettings{});
    root.write(kSettingsFileName, old);
    // With the folder readable but not writable, the save must fail and leave the old bytes in
    // place.
    QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    StoredSettings s;
    s.projectName = QStringLiteral("New");
    const QString error = errorOf(saveSettingsFile(root.file(kSettingsFileName), s));
    // Write permission comes back before the checks so the temporary folder can still be emptied
    // and removed.
    QFile::setPermissions(root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(root.read(kSettingsFileName), old);
}

TEST(SettingsFile, ASaveOnAFullDiskKeepsTheOldFileAndSaysWhy)
{
    // A cap of 0 lets nothing be written and 10 lets only part of the file through; both must
    // report the system's "File too large" and keep the old file.
    for (rlim_t limit : {rlim_t(0), rlim_t(10)}) {
        TempRoot root;
        StoredSettings old;
        old.projectName = QStringLiteral("Kept");
        root.write(kSettingsFileName, writeSettings(old));
        StoredSettings s;
        s.projectName = QStringLiteral("New");
        QString error;
        {
            // Scoped so the cap ends before the old file is read back.
            FileSizeLimit cap(limit);
            error = errorOf(saveSettingsFile(root.file(kSettingsFileName), s));
        }
        EXPECT_TRUE(error.contains(QStringLiteral("File too large"))) << error.toStdString();
        EXPECT_EQ(root.read(kSettingsFileName), writeSettings(old));
    }
}

} // namespace
