// copy, rename, delete, diff, export and import.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

#include "core/util/FileLock.h"
#include "CliSupport.h"
#include "support/FileAge.h"
#include "core/params/ParameterSet.h"
#include "support/TempRoot.h"

using namespace cs48213;

namespace {

const QByteArray kPlant = "<Par_Gen><Port_0_Baud>3</Port_0_Baud><Port_1_Par>2</Port_1_Par>"
                          "<Port_0_BroadCast>1</Port_0_BroadCast></Par_Gen>";

QStringList projects(const TempRoot& root)
{
    return QDir(root.file("PROJECTS")).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                 QDir::Name);
}

// A tool folder with configuration Plant (ParGen.xml and an image) and an
// empty configuration Other.
void makePlant(const TempRoot& root)
{
    root.write("PROJECTS/Plant/ParGen.xml", kPlant);
    root.write("PROJECTS/Plant/bin/bank.bin", QByteArray("\x04\x00\x00\x01", 4));
    root.mkdir("PROJECTS/Other/bin");
}

struct NameCase {
    QString name;
    const char* message;
};

// The names the New Configuration window refuses, with its messages.
const NameCase kRefusedNames[] = {
    {QString(), "cs48213-cli: Error! Name Project is not valid\n"},
    {QStringLiteral("Other"), "cs48213-cli: Error! Name project is not valid because directory already exists\n"},
    {QStringLiteral(".."), "cs48213-cli: Error! Name project is not valid\n"},
    {QStringLiteral("../Outside"), "cs48213-cli: Error! Name project is not valid\n"},
    {QStringLiteral("a*b"), "cs48213-cli: Error! Name project is not valid\n"},
};

// Copy duplicates every file of the source byte for byte and leaves the source as it was; a
// refused name exits 1 and a missing argument exits 2, the usage-error code.
TEST(CliManage, CopyTakesEverythingAndRefusesAsTheNewWindow)
{
    TempRoot root;
    makePlant(root);
    CliRun run = runCliIn(root.path(), {"copy", "Plant", "Plant 2"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(root.read("PROJECTS/Plant 2/ParGen.xml"), kPlant);
    EXPECT_EQ(root.read("PROJECTS/Plant 2/bin/bank.bin"), QByteArray("\x04\x00\x00\x01", 4));
    EXPECT_EQ(root.read("PROJECTS/Plant/ParGen.xml"), kPlant);

    for (const NameCase& c : kRefusedNames) {
        run = runCliIn(root.path(), {"copy", "Plant", c.name});
        EXPECT_EQ(run.code, 1) << c.name.toStdString();
        // Only the text from the first "cs48213-cli: Error" to the end is compared, so anything
        // printed before the error line is ignored but nothing may follow it; if the marker is
        // missing, indexOf gives -1, right() returns the whole output and the comparison fails.
        EXPECT_EQ(run.err.right(run.err.size() - run.err.indexOf("cs48213-cli: Error")), QByteArray(c.message));
    }
    run = runCliIn(root.path(), {"copy", "Gone", "New"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("no configuration \"Gone\""));
    // A copy given only its source is a usage error, so it exits 2 and not 1.
    EXPECT_EQ(runCliIn(root.path(), {"copy", "Plant"}).code, 2);
    // After all the refused names only the one good copy was added, and Other is still there.
    EXPECT_EQ(projects(root), (QStringList{"Other", "Plant", "Plant 2"}));
    // "../Outside" was refused, so nothing was made beside PROJECTS.
    EXPECT_FALSE(root.exists("Outside"));
}

// A writer of the source (a build writing the image pair, the parameter
// window open on it) holds its lock: the copy waits for it and is refused
// naming the holder, never copying a pair half written. Made later, the copy
// carries no lock of its own, so it can be written at once.
TEST(CliManage, ACopyWaitsForTheSourcesWriterAndDoesNotInheritItsLock)
{
    TempRoot root;
    makePlant(root);
    // The test takes the configuration's lock itself, from its own process, so a separate CLI
    // process sees it as held by this test's pid.
    FileLock held(configurationLockPath(root.file("PROJECTS/Plant")), root.file("PROJECTS/Plant"));
    ASSERT_TRUE(held.acquire(0));
    // The lock is a file beside ParGen.xml, which later checks use to see that no lock is left
    // behind.
    ASSERT_TRUE(root.exists("PROJECTS/Plant/ParGen.xml.lock"));
    // Run as its own process, not in this one, so the held lock belongs to another process and the
    // refusal can name this test's pid.
    CliRun run = runCliProcess({"--root", root.path(), "copy", "Plant", "Plant 3"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.startsWith("cs48213-cli: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("is in use by process " + QByteArray::number(QCoreApplication::applicationPid())))
        << run.err.toStdString();
    // The refused copy made no folder at all, not even an empty or partial one.
    EXPECT_FALSE(root.exists("PROJECTS/Plant 3"));

    held.release();
    run = runCliIn(root.path(), {"copy", "Plant", "Plant 3"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(root.read("PROJECTS/Plant 3/ParGen.xml"), kPlant);
    // The lock file is not carried into the copy, and once released it is gone from the source
    // too.
    EXPECT_FALSE(root.exists("PROJECTS/Plant 3/ParGen.xml.lock"));
    EXPECT_FALSE(root.exists("PROJECTS/Plant/ParGen.xml.lock"));
    // A set on the new copy succeeds at once, which it could not do if the copy had a held lock of
    // its own.
    const CliRun set = runCliIn(root.path(), {"set", "Plant 3", "Port_0_DevID=7"});
    EXPECT_EQ(set.code, 0) << set.err.toStdString();
}

// rename and delete hold the lock through the move: the lock file that goes
// with the folder is removed, and the program says nothing about it.
TEST(CliManage, RenameAndDeleteLeaveNoLockBehindAndSayNothingOfIt)
{
    TempRoot root;
    makePlant(root);
    // Run as a separate process so that stderr is the program's own; an empty stderr means no
    // warning about the lock file.
    CliRun run = runCliProcess({"--root", root.path(), "rename", "Plant", "North"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    EXPECT_EQ(root.read("PROJECTS/North/ParGen.xml"), kPlant);
    EXPECT_FALSE(root.exists("PROJECTS/North/ParGen.xml.lock"));
    run = runCliProcess({"--root", root.path(), "delete", "North", "--yes"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    // Delete removed North together with its lock file, so only Other is left in PROJECTS.
    EXPECT_EQ(projects(root), QStringList{"Other"});
}

// Names Windows cannot hold are refused with the window's message, as the
// new window refuses them.
TEST(CliManage, NamesWindowsCannotHoldAreRefusedForEveryNewName)
{
    TempRoot root;
    makePlant(root);
    root.write("export.xml", kPlant);
    // Reserved device names in any case and with or without an extension, names ending in a dot or
    // a space, and a name of spaces alone; each is tried with copy, rename and new.
    for (const char* name : {"CON", "nul.txt", "Com1", "lpt9.log", "Plant.", "Plant ", "  "}) {
        for (const QStringList& args : {QStringList{"copy", "Plant", name}, QStringList{"rename", "Plant", name},
                                        QStringList{"new", name}}) {
            const CliRun run = runCliIn(root.path(), args);
            EXPECT_EQ(run.code, 1) << args.join(u'|').toStdString();
            // The whole of stderr must be this one line, with nothing of the system's added.
            EXPECT_EQ(run.err, QByteArray("cs48213-cli: Error! Name project is not valid\n")) << args.join(u'|').toStdString();
        }
    }
    // None of the refused commands made or renamed anything.
    EXPECT_EQ(projects(root), (QStringList{"Other", "Plant"}));
}

// Over-long names: one message with the prefix and the reason, and no line
// of the system's own.
TEST(CliManage, OverLongNamesAreRefusedWithTheReason)
{
    TempRoot root;
    makePlant(root);
    // 300 characters, each one byte in UTF-8, so the name is over the 255-byte limit the message
    // names.
    const QString longName(300, u'L');
    // The long name as the new name, as the existing name of copy, rename and delete, and as the
    // name given to new.
    const QStringList commands[] = {{"copy", "Plant", longName}, {"rename", "Plant", longName},
                                    {"copy", longName, "New"}, {"rename", longName, "New"},
                                    {"delete", longName, "--yes"}, {"new", longName}};
    for (const QStringList& args : commands) {
        const CliRun run = runCliProcess(QStringList{"--root", root.path()} + args);
        EXPECT_EQ(run.code, 1) << args.join(u'|').toStdString();
        // new asks the system, which gives its own reason.
        const QByteArray reason = args[0] == u"new" ? "File name too long" : "300 bytes long; a file name may have at most 255";
        EXPECT_TRUE(run.err.contains(reason)) << run.err.toStdString();
        for (const QByteArray& line : run.err.split('\n')) {
            // No line may carry the text of a failed stat() call; the reason comes in the
            // program's own words.
            EXPECT_FALSE(line.contains("stat()")) << run.err.toStdString();
        }
        EXPECT_TRUE(run.err.startsWith("cs48213-cli: ")) << run.err.toStdString();
    }
    // Plant was never renamed and no long-named folder was made.
    EXPECT_EQ(projects(root), (QStringList{"Other", "Plant"}));
}

// Copy refuses links, while rename and delete act on a link itself and never on what it points to.
TEST(CliManage, LinksAreNeverFollowedOutOfProjects)
{
    TempRoot root;
    makePlant(root);
    root.write("Outside/ParGen.xml", kPlant);
    root.write("Outside/keep.txt", "keep");
    // PROJECTS/Linked is a link to a folder outside PROJECTS, and Other gets a link to a file
    // outside it inside its bin folder.
    ASSERT_TRUE(QFile::link(root.file("Outside"), root.file("PROJECTS/Linked")));
    ASSERT_TRUE(QFile::link(root.file("Outside/keep.txt"), root.file("PROJECTS/Other/bin/link.txt")));

    // A link is not copied, nor a folder holding one.
    CliRun run = runCliIn(root.path(), {"copy", "Linked", "Copy"});
    // Copying the link itself is refused, and the message says a symbolic link is the reason.
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("symbolic link")) << run.err.toStdString();
    run = runCliIn(root.path(), {"copy", "Other", "Copy"});
    EXPECT_EQ(run.code, 1);
    // Copying a folder that holds a link is refused too, and the message names the linked file.
    EXPECT_TRUE(run.err.contains("link.txt")) << run.err.toStdString();
    // Neither refused copy left a Copy folder.
    EXPECT_FALSE(root.exists("PROJECTS/Copy"));

    // Renamed and deleted as links: what they point to stays.
    EXPECT_EQ(runCliIn(root.path(), {"rename", "Linked", "Linked2"}).code, 0);
    // Rename moved the link, which is still a link and not a copy of the folder it points to.
    EXPECT_TRUE(QFileInfo(root.file("PROJECTS/Linked2")).isSymLink());
    run = runCliIn(root.path(), {"delete", "Linked2", "--yes"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    run = runCliIn(root.path(), {"delete", "--yes", "Other"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // Deleting the link and the folder holding a link left the outside files intact.
    EXPECT_EQ(root.read("Outside/keep.txt"), QByteArray("keep"));
    EXPECT_EQ(root.read("Outside/ParGen.xml"), kPlant);
    // Linked2 and Other are gone, and Plant is all that is left.
    EXPECT_EQ(projects(root), QStringList{"Plant"});
}

// Rename refuses the same names as copy, and delete refuses anything that is not a configuration.
TEST(CliManage, RenameAndDelete)
{
    TempRoot root;
    makePlant(root);
    for (const NameCase& c : kRefusedNames) {
        const CliRun run = runCliIn(root.path(), {"rename", "Plant", c.name});
        EXPECT_EQ(run.code, 1) << c.name.toStdString();
        EXPECT_TRUE(run.err.endsWith(c.message)) << run.err.toStdString();
    }
    root.write("PROJECTS/notes.txt", "x");   // something else of that name is in the way
    // A plain file already holding the new name blocks the rename just as a folder would.
    EXPECT_EQ(runCliIn(root.path(), {"rename", "Plant", "notes.txt"}).code, 1);
    CliRun run = runCliIn(root.path(), {"rename", "Plant", "North"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(root.read("PROJECTS/North/ParGen.xml"), kPlant);
    // After the rename Plant no longer exists, so renaming it again fails.
    EXPECT_EQ(runCliIn(root.path(), {"rename", "Plant", "South"}).code, 1);

    // No terminal to ask: refused without --yes.
    run = runCliIn(root.path(), {"delete", "North"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("--yes")) << run.err.toStdString();
    EXPECT_TRUE(root.exists("PROJECTS/North/ParGen.xml"));
    // Delete refuses a missing name, "..", a file that is no configuration, and an empty name.
    for (const char* name : {"Gone", "..", "notes.txt", ""}) {
        EXPECT_EQ(runCliIn(root.path(), {"delete", name, "--yes"}).code, 1) << name;
    }
    // The file notes.txt survives the refused delete, whichever of the two places it is looked for
    // in.
    EXPECT_TRUE(root.exists("notes.txt") || root.exists("PROJECTS/notes.txt"));
    run = runCliIn(root.path(), {"delete", "North", "--yes"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // Only North went; the stray notes.txt is still listed beside Other.
    EXPECT_EQ(projects(root), (QStringList{"Other", "notes.txt"}));
}

TEST(CliManage, DeleteAsksOnATerminal)
{
    TempRoot root;
    makePlant(root);
    // The real program with a terminal would ask; without one it refuses.
    CliRun run = runCliProcess({"--root", root.path(), "delete", "Plant"});
    EXPECT_EQ(run.code, 1);
    // The refused delete left the configuration in place.
    EXPECT_TRUE(root.exists("PROJECTS/Plant/ParGen.xml"));
}

// Diff prints one line per value that differs, "name: first -> second", sorted by name, with the
// values shown as the window shows them; it exits 1 when something differs and 0 when nothing
// does.
TEST(CliManage, DiffPrintsTheValuesThatDiffer)
{
    TempRoot root;
    makePlant(root);
    root.write("PROJECTS/Same/ParGen.xml", kPlant);
    CliRun run = runCliIn(root.path(), {"diff", "Plant", "Other"});
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    // Other has no ParGen.xml: the no-file values, with an Ethernet port; Plant's
    // file lacks the device type: its fallback, without.
    EXPECT_EQ(run.out, QByteArray("Device_Type_Type: Without Ethernet Port -> With Ethernet Port\n"
                                  "Port_0_Baud: 9600 -> 115200\nPort_0_BroadCast: yes -> no\nPort_1_Par: ODD -> NONE\n"));
    run = runCliIn(root.path(), {"diff", "Plant", "Same"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.out.isEmpty());

    root.write("elsewhere/saved.xml", "<Par_Gen><Port_0_Baud>3</Port_0_Baud><Port_1_Par>2</Port_1_Par>"
                                      "<Port_0_BroadCast>1</Port_0_BroadCast><Device_Type_Type>1</Device_Type_Type></Par_Gen>");
    // With --file the second side is a file outside PROJECTS; saved.xml has Plant's three values
    // plus a device type, so only that line differs.
    run = runCliIn(root.path(), {"diff", "Plant", "--file", root.file("elsewhere/saved.xml")});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, QByteArray("Device_Type_Type: Without Ethernet Port -> With Ethernet Port\n"));

    // Trouble is 2, as diff(1) has it.
    root.write("elsewhere/broken.xml", "<Par_Gen>");
    // One name only, a missing configuration, a missing file, a malformed file and three names are
    // all trouble, so each must exit 2.
    const QStringList trouble[] = {
        {"diff", "Plant"}, {"diff", "Plant", "Gone"}, {"diff", "Plant", "--file", root.file("elsewhere/none.xml")},
        {"diff", "Plant", "--file", root.file("elsewhere/broken.xml")}, {"diff", "Plant", "Other", "Same"},
    };
    for (const QStringList& args : trouble) {
        run = runCliIn(root.path(), args);
        EXPECT_EQ(run.code, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith("cs48213-cli: ")) << run.err.toStdString();
    }
}

// Values read from a file are printed escaped, as show prints them: a line
// feed, a carriage return or a terminal's escape sequence cannot fake or
// hide a line of the comparison.
TEST(CliManage, DiffEscapesTheValuesItPrints)
{
    TempRoot root;
    makePlant(root);
    ParGenSet set = ParGenSet::noFile();
    // The offset-register value holds a line feed followed by a fake diff line, a carriage return,
    // a terminal escape sequence and a right-to-left override character.
    set.setText(ParId::OffsetRegisters, QStringLiteral("1\nPort_0_DevID: 1 -> 2\r\x1b[2K") + QChar(0x202E));
    root.write("PROJECTS/Other/ParGen.xml", writeParGen(set));
    const CliRun run = runCliIn(root.path(), {"diff", "Other", "Plant"});
    EXPECT_EQ(run.code, 1);
    const QStringList lines = run.lines();
    // The diff prints this value under the name Opt_Off_Reg, and exactly one line may carry it.
    const QStringList offset = lines.filter(QStringLiteral("Opt_Off_Reg: "));
    ASSERT_EQ(offset.size(), 1) << run.out.toStdString();
    EXPECT_TRUE(offset[0].startsWith(QStringLiteral("Opt_Off_Reg: 1\\nPort_0_DevID: 1 -> 2\\r\\x1b[2K\\u202e -> ")))
        << offset[0].toStdString();
    for (const QString& line : lines) {
        EXPECT_FALSE(line.contains(u'\r') || line.contains(QChar(0x1b)) || line.contains(QChar(0x202E)));
    }
    // The injected "Port_0_DevID: 1 -> 2" never starts a line of its own, so it cannot pass for a
    // real difference.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Port_0_DevID"))).size(), 0);
}

// Export writes a configuration's ParGen.xml to a file, and import makes a configuration from such
// a file; the bytes go through unchanged.
TEST(CliManage, ExportAndImportRoundTrip)
{
    TempRoot root;
    makePlant(root);
    const QString file = root.file("exported.xml");
    // No ParGen.xml yet: nothing to export.
    EXPECT_EQ(runCliIn(root.path(), {"export", "Other", file}).code, 1);
    // Whatever set leaves in Plant's ParGen.xml becomes the reference for the bytes that export
    // and import must give.
    EXPECT_EQ(runCliIn(root.path(), {"set", "Plant"}).code, 0);
    const QByteArray written = root.read("PROJECTS/Plant/ParGen.xml");

    CliRun run = runCliIn(root.path(), {"export", "Plant", file});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(root.read("exported.xml"), written);
    // Export refuses a target file that already exists unless --replace is given.
    EXPECT_EQ(runCliIn(root.path(), {"export", "Plant", file}).code, 1);   // exists
    root.write("exported.xml", "old");
    EXPECT_EQ(runCliIn(root.path(), {"export", "Plant", file, "--replace"}).code, 0);
    EXPECT_EQ(root.read("exported.xml"), written);

    // Import makes a new configuration with the file as its ParGen.xml and an empty bin folder.
    run = runCliIn(root.path(), {"import", file, "Copy"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(root.read("PROJECTS/Copy/ParGen.xml"), written);
    EXPECT_TRUE(QFileInfo(root.file("PROJECTS/Copy/bin")).isDir());
    // Diff exiting 0 confirms that the imported copy reads the same values as Plant.
    EXPECT_EQ(runCliIn(root.path(), {"diff", "Plant", "Copy"}).code, 0);

    // An existing name only with --replace.
    run = runCliIn(root.path(), {"import", file, "Other"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.endsWith("already exists\n")) << run.err.toStdString();
    // The refused import added no ParGen.xml to the existing Other.
    EXPECT_FALSE(root.exists("PROJECTS/Other/ParGen.xml"));
    EXPECT_EQ(runCliIn(root.path(), {"import", "--replace", file, "Other"}).code, 0);
    EXPECT_EQ(root.read("PROJECTS/Other/ParGen.xml"), written);
    // Replacing Other's parameters kept its bin folder.
    EXPECT_TRUE(root.exists("PROJECTS/Other/bin"));
}

// Imports killed at moments spread over an import's run: a configuration
// of the name is there with its whole ParGen.xml, or not at all. What the
// killed ones left is hidden, and goes with the next command that changes
// PROJECTS once it is old, together with what killed copies and deletes of
// earlier versions left.
TEST(CliManage, AKilledImportNeverLeavesAHalfMadeConfiguration)
{
    TempRoot root;
    makePlant(root);
    const QByteArray parGen = writeParGen(ParGenSet::noFile());
    root.write("import.xml", parGen);
    // The program is started directly from the build's binary folder, so it can be killed part way
    // through.
    const QString program = QStringLiteral(CS_BIN_DIR "/cs48213-cli");
    QElapsedTimer clock;
    clock.start();
    // One whole import is timed so that the kills can be spread over the length of a real run; it
    // also creates a configuration named Probe.
    ASSERT_EQ(runCliProcess({"--root", root.path(), "import", root.file("import.xml"), "Probe"}).code, 0);
    // nsecsElapsed is in nanoseconds, so dividing by 1000 gives microseconds for usleep.
    const qint64 wholeUs = clock.nsecsElapsed() / 1000;

    constexpr int kRounds = 40;
    QStringList halfMade;
    for (int i = 0; i < kRounds; ++i) {
        const QString name = QStringLiteral("Imported %1").arg(i);
        QProcess import;
        import.start(program, {"--root", root.path(), "import", root.file("import.xml"), name});
        ASSERT_TRUE(import.waitForStarted(10000));
        // Round i waits i/40 of the measured run: round 0 kills at once, and for a 20000 us import
        // round 10 waits 5000 us.
        QThread::usleep(quint64(wholeUs * i / kRounds));
        import.kill();
        import.waitForFinished(10000);
        const QString folder = QStringLiteral("PROJECTS/") + name;
        // A folder that is absent is fine; one that exists is half made if ParGen.xml is not a
        // file, its bytes differ, or bin is missing.
        if (QFileInfo(root.file(folder)).exists()
            && (!QFileInfo(root.file(folder + "/ParGen.xml")).isFile() || root.read(folder + "/ParGen.xml") != parGen
                || !QFileInfo(root.file(folder + "/bin")).isDir())) {
            halfMade << name;
        }
    }
    EXPECT_EQ(halfMade, QStringList());

    // Leftovers named as killed copies and deletes leave them, plus .git, a hidden folder that is
    // no leftover and must be kept.
    root.write("PROJECTS/.copy-Ab12Cd/ParGen.xml", "left by a killed copy");
    root.write("PROJECTS/.delete-Ab12Cd/ParGen.xml", "left by a killed delete");
    root.mkdir("PROJECTS/.git");
    for (const QString& name : projects(root)) {
        // Every hidden entry, including what the killed imports left, is made old so that the next
        // changing command treats it as stale.
        if (name.startsWith(u'.')) age(root.file("PROJECTS/" + name), 120);
    }
    // Copy changes PROJECTS, so it is the command that sweeps the old hidden leftovers.
    const CliRun run = runCliProcess({"--root", root.path(), "copy", "Plant", "Copy"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    QStringList hidden;
    for (const QString& name : projects(root)) {
        if (name.startsWith(u'.')) hidden << name;
    }
    // All the leftovers are gone and only .git remains.
    EXPECT_EQ(hidden, QStringList{QStringLiteral(".git")});
}

TEST(CliManage, ImportChecksAsSetDoes)
{
    TempRoot root;
    makePlant(root);
    const QByteArray good = writeParGen(ParGenSet::noFile());
    // with() returns the good file with the text of the first element of that name replaced, from
    // just past "<element>" up to the next "<"; for <Port_0_Baud>, only the stored value between
    // the tags changes.
    auto with = [&](const char* element, const char* text) {
        QByteArray bytes = good;
        const QByteArray open = QByteArray("<") + element + ">";
        const qsizetype from = bytes.indexOf(open) + open.size();
        return bytes.replace(from, bytes.indexOf('<', from) - from, text);
    };
    struct Case {
        QByteArray file;
        const char* message;
    };
    // Each case breaks one rule and must be refused with a message holding the given text.
    const Case cases[] = {
        {with("Port_0_Baud", "9"), "Port_0_Baud in"},
        {with("Port_0_Par", "MARK"), "takes NONE, EVEN, ODD"},
        {with("Port_0_BroadCast", "true"), "takes yes, no"},
        {with("Port_0_DevID", "0"), "Port 0 (RS485)!! Device ID must be between 1 and 250"},
        {with("Ethernet_IP3", "256"), "IP Address 3"},
        {QByteArray("<Par_Gen><Port_0_Baud>3</Port_0_Baud></Par_Gen>"), "no element Device_Type_Type"},
        {QByteArray("<Par_Gen>"), "not well-formed"},
    };
    for (const Case& c : cases) {
        root.write("in.xml", c.file);
        const CliRun run = runCliIn(root.path(), {"import", root.file("in.xml"), "New"});
        EXPECT_EQ(run.code, 1) << c.message;
        EXPECT_TRUE(run.err.startsWith("cs48213-cli: ")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    // Values as people write them are taken and stored as the window stores them.
    root.write("in.xml", with("Port_0_Baud", "9600"));
    // The file is valid here, so each refusal comes from the name alone and carries the same
    // message as copy and rename.
    for (const NameCase& c : kRefusedNames) {
        const CliRun run = runCliIn(root.path(), {"import", root.file("in.xml"), c.name});
        EXPECT_EQ(run.code, 1) << c.name.toStdString();
        EXPECT_TRUE(run.err.endsWith(c.message)) << run.err.toStdString();
    }
    // No failed import made a folder.
    EXPECT_EQ(projects(root), (QStringList{"Other", "Plant"}));
    EXPECT_EQ(runCliIn(root.path(), {"import", root.file("in.xml"), "New"}).code, 0);
    // The value 9600 is stored as 3, the same form as Plant's file.
    EXPECT_EQ(root.read("PROJECTS/New/ParGen.xml"), with("Port_0_Baud", "3"));
    EXPECT_EQ(runCliIn(root.path(), {"import", root.file("missing.xml"), "New2"}).code, 1);
    // A missing input file makes no folder for the new name.
    EXPECT_FALSE(root.exists("PROJECTS/New2"));
}

} // namespace
