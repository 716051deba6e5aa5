#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <QSysInfo>

#include <cstring>
#include <memory>

#include <sys/stat.h>

#include "CliSupport.h"
#include "core/config/SettingsFile.h"
#include "core/image/DeviceImage.h"
#include "core/params/ParameterSet.h"
#include "core/util/FileLock.h"
#include "support/LocalHttpServer.h"
#include "support/TempRoot.h"

using namespace cs48213;

// What the command line does with files that are not what they seem:
// special files, links, a second writer, a torn image pair, litter, names
// that forge lines or look like other names.

namespace {

const QString kPlant = QStringLiteral("PROJECTS/Plant");

void makeFifo(const QString& path)
{
    ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

void makeSpecial(const QString& path, bool fifo)
{
    if (fifo) {
        makeFifo(path);
    } else {
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path)) << path.toStdString();
    }
}

QString showValue(const TempRoot& root, const char* element)
{
    const CliRun run = runCliIn(root.path(), {"show", "Plant"});
    for (const QString& line : run.lines()) {
        if (line.startsWith(QLatin1String(element) + u'=')) return line.mid(qsizetype(strlen(element)) + 1);
    }
    return QStringLiteral("<none>");
}

TEST(CliSpecialFiles, AFifoOrALinkToDevZeroIsRefusedWhereverTheToolReads)
{
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link to /dev/zero");
        TempRoot root;
        root.mkdir(kPlant + QStringLiteral("/bin"));
        root.mkdir("LANGUAGE");
        makeSpecial(root.file(kSettingsFileName), fifo);
        makeSpecial(root.file("LANGUAGE/Odd.lng"), fifo);
        makeSpecial(root.file(kPlant + QStringLiteral("/ParGen.xml")), fifo);
        makeSpecial(root.file("image.bin"), fifo);

        // The settings: defaults, and a warning naming the file.
        CliRun run = runCliIn(root.path(), {"settings"});
        EXPECT_EQ(run.code, 0);
        EXPECT_TRUE(run.lines().contains(QStringLiteral("LanguageName=English")));
        EXPECT_TRUE(run.err.contains("Cantavo.xml")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("not a regular file")) << run.err.toStdString();

        run = runCliIn(root.path(), {"texts", "--language", "Odd"});
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.lines().size(), 1200);
        EXPECT_TRUE(run.err.contains("Odd.lng")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("not a regular file")) << run.err.toStdString();

        for (const QStringList& args : {QStringList{"show", "Plant"}, QStringList{"build", "Plant"},
                                        QStringList{"inspect", root.file("image.bin")}}) {
            run = runCliIn(root.path(), args);
            EXPECT_EQ(run.code, 1) << args.join(u' ').toStdString();
            EXPECT_TRUE(run.err.contains("not a regular file")) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty());
        }
        EXPECT_FALSE(root.exists(kPlant + QStringLiteral("/bin/bank.bin")));
    }
}

TEST(CliLinks, AConfigurationFolderThatIsALinkIsNeitherListedNorWrittenThrough)
{
    TempRoot root;
    root.mkdir(kPlant + QStringLiteral("/bin"));
    root.mkdir("elsewhere/bin");
    root.write("elsewhere/ParGen.xml", writeParGen(ParGenSet::noFile()));
    ASSERT_TRUE(QFile::link(root.file("elsewhere"), root.file("PROJECTS/Link")));
    const QByteArray before = root.read("elsewhere/ParGen.xml");

    EXPECT_EQ(runCliIn(root.path(), {"list"}).lines(), QStringList{QStringLiteral("Plant")});
    for (const QStringList& args : {QStringList{"show", "Link"}, QStringList{"set", "Link", "Port_0_DevID=9"},
                                    QStringList{"check", "Link"}, QStringList{"build", "Link"}}) {
        const CliRun run = runCliIn(root.path(), args);
        EXPECT_EQ(run.code, 1) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains("is a symbolic link")) << run.err.toStdString();
    }
    EXPECT_EQ(root.read("elsewhere/ParGen.xml"), before);
    EXPECT_FALSE(root.exists("elsewhere/bin/bank.bin"));

    // A bin folder that is a link, and a file to be replaced that is one.
    QDir(root.file(kPlant + QStringLiteral("/bin"))).removeRecursively();
    ASSERT_TRUE(QFile::link(root.file("elsewhere/bin"), root.file(kPlant + QStringLiteral("/bin"))));
    CliRun run = runCliIn(root.path(), {"build", "Plant"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("symbolic link")) << run.err.toStdString();
    EXPECT_FALSE(root.exists("elsewhere/bin/bank.bin"));

    QFile::remove(root.file(kPlant + QStringLiteral("/bin")));
    root.mkdir(kPlant + QStringLiteral("/bin"));
    ASSERT_TRUE(QFile::link(root.file("elsewhere/ParGen.xml"), root.file(kPlant + QStringLiteral("/ParGen.xml"))));
    run = runCliIn(root.path(), {"set", "Plant", "Port_0_DevID=9"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("symbolic link")) << run.err.toStdString();
    EXPECT_EQ(root.read("elsewhere/ParGen.xml"), before);
}

// Starts the built program without waiting for it.
QProcess* startCli(const QStringList& args)
{
    auto* p = new QProcess;
    p->start(QStringLiteral(CS_BIN_DIR "/cs48213-cli"), args);
    return p;
}

TEST(CliLocks, TwoConcurrentSetsOnDifferentElementsBothLand)
{
    TempRoot root;
    root.mkdir(kPlant + QStringLiteral("/bin"));
    ASSERT_EQ(runCliIn(root.path(), {"set", "Plant"}).code, 0);
    for (int round = 1; round <= 25; ++round) {
        const QString a = QString::number(round);
        const QString b = QString::number(100 + round);
        std::unique_ptr<QProcess> first(startCli({"--root", root.path(), "set", "Plant", "Port_0_DevID=" + a}));
        std::unique_ptr<QProcess> second(startCli({"--root", root.path(), "set", "Plant", "Port_1_DevID=" + b}));
        ASSERT_TRUE(first->waitForFinished(60000));
        ASSERT_TRUE(second->waitForFinished(60000));
        EXPECT_EQ(first->exitCode(), 0) << first->readAllStandardError().toStdString();
        EXPECT_EQ(second->exitCode(), 0) << second->readAllStandardError().toStdString();
        ASSERT_EQ(showValue(root, "Port_0_DevID"), a) << "round " << round;
        ASSERT_EQ(showValue(root, "Port_1_DevID"), b) << "round " << round;
    }
    EXPECT_FALSE(root.exists(kPlant + QStringLiteral("/ParGen.xml.lock")));
}

TEST(CliLocks, AHeldLockMakesAWriterFailWithTheHoldersProcessId)
{
    TempRoot root;
    root.mkdir(kPlant + QStringLiteral("/bin"));
    ASSERT_EQ(runCliIn(root.path(), {"set", "Plant"}).code, 0);
    const QByteArray before = root.read(kPlant + QStringLiteral("/ParGen.xml"));
    FileLock held(configurationLockPath(root.file(kPlant)), root.file(kPlant));
    ASSERT_TRUE(held.acquire(0));

    // The built program, so the holder is another process as in real use.
    const CliRun run = runCliProcess({"--root", root.path(), "set", "Plant", "Port_0_DevID=9"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QByteArray::number(QCoreApplication::applicationPid()))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("is in use by process")) << run.err.toStdString();
    EXPECT_EQ(root.read(kPlant + QStringLiteral("/ParGen.xml")), before);
    // Reading needs no lock.
    EXPECT_EQ(runCliProcess({"--root", root.path(), "show", "Plant"}).code, 0);

    held.release();
    EXPECT_EQ(runCliProcess({"--root", root.path(), "set", "Plant", "Port_0_DevID=9"}).code, 0);
}

TEST(CliLocks, ALockLeftByAProcessThatEndedIsTakenOver)
{
    TempRoot root;
    root.mkdir(kPlant + QStringLiteral("/bin"));
    // A lock file as a killed writer leaves it: the process no longer runs.
    QProcess gone;
    gone.start(QStringLiteral("/bin/true"), {});
    ASSERT_TRUE(gone.waitForFinished());
    const qint64 pid = gone.processId() > 0 ? gone.processId() : 999999;
    root.write(kPlant + QStringLiteral("/ParGen.xml.lock"),
               QByteArray::number(pid) + "\ncs48213-cli\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    const CliRun run = runCliIn(root.path(), {"set", "Plant", "Port_0_DevID=9"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(showValue(root, "Port_0_DevID"), QStringLiteral("9"));
}

TEST(CliImages, APairTornBetweenItsRenamesIsReportedAndRebuiltBeforeAHandOff)
{
    TempRoot root;
    root.mkdir(kPlant + QStringLiteral("/bin"));
    ASSERT_EQ(runCliIn(root.path(), {"set", "Plant", "Port_0_DevID=7"}).code, 0);
    ASSERT_EQ(runCliIn(root.path(), {"build", "Plant"}).code, 0);
    CliRun run = runCliIn(root.path(), {"check", "Plant"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const QByteArray oldBankK = root.read(kPlant + QStringLiteral("/bin/bankK.bin"));

    // A build killed after its first rename: bank.bin new, bankK.bin old.
    ASSERT_EQ(runCliIn(root.path(), {"set", "Plant", "Port_0_DevID=8"}).code, 0);
    ASSERT_EQ(runCliIn(root.path(), {"build", "Plant"}).code, 0);
    root.write(kPlant + QStringLiteral("/bin/bankK.bin"), oldBankK);

    run = runCliIn(root.path(), {"check", "Plant"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.err.contains("not one pair")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("bankK.bin was not")) << run.err.toStdString();

    // The hand-off builds both first.
    // (No update program here: the dry run says the real one would not start.)
    run = runCliIn(root.path(), {"update", "Plant", "--ip", "127.0.0.1", "--dry-run"});
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    EXPECT_EQ(run.lines().size(), 1) << "the job file's path";
    run = runCliIn(root.path(), {"check", "Plant"});
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    const ImagePairState state =
        imagePairState(root.file(kPlant + QStringLiteral("/ParGen.xml")), root.file(kPlant));
    EXPECT_EQ(state.bankK, ImagePairState::Image::Current);

    // Images older than the parameters, both: a note, not a torn pair.
    ASSERT_EQ(runCliIn(root.path(), {"set", "Plant", "Port_0_DevID=9"}).code, 0);
    run = runCliIn(root.path(), {"check", "Plant"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.err.contains("cs48213-cli: note: the images in")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("older than ParGen.xml")) << run.err.toStdString();
    // -q (before or after the command) silences the note, not the result.
    for (const QStringList& quiet : {QStringList{"-q", "check", "Plant"}, QStringList{"check", "--quiet", "Plant"}}) {
        run = runCliIn(root.path(), quiet);
        EXPECT_EQ(run.code, 0);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

void age(const QString& path, int seconds)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
}

TEST(CliLitter, EveryCommandRemovesTheToolsOwnStaleTemporaryFiles)
{
    TempRoot root;
    root.mkdir(kPlant + QStringLiteral("/bin"));
    const QStringList stale = {"Cantavo.xml.Ab3dE6", "Ethernet_Update.xml.q1W2e3", "PROJECTS/Plant/ParGen.xml.zZ9yY8",
                               "PROJECTS/Plant/bin/bank.bin.AAAAAA", "PROJECTS/Plant/bin/bankK.bin.b0b0b0"};
    const QStringList kept = {"PROJECTS/Plant/ParGen.xml.young1",   // younger than a minute
                              "PROJECTS/Plant/notes.txt.Ab3dE6",    // not a file of the tool
                              "PROJECTS/Plant/ParGen.xml.bak",      // not the naming pattern
                              "Cantavo.xml.bad"};
    for (const QString& f : stale + kept) root.write(f, "x");
    for (const QString& f : stale + kept) {
        if (!f.contains(u"young")) age(root.file(f), 120);
    }
    const CliRun run = runCliIn(root.path(), {"list"});
    EXPECT_EQ(run.code, 0);
    for (const QString& f : stale) EXPECT_FALSE(root.exists(f)) << f.toStdString();
    for (const QString& f : kept) EXPECT_TRUE(root.exists(f)) << f.toStdString();
}

TEST(CliEscapes, NamesFromDiskCannotForgeOutputLines)
{
    TempRoot root;
    StoredSettings s;
    s.projectName = QStringLiteral("X\nLanguageName=Evil");
    s.lastIpAddress = QStringLiteral("1.2.3.4\tx\\");
    root.write(kSettingsFileName, writeSettings(s));
    CliRun run = runCliIn(root.path(), {"settings"});
    EXPECT_EQ(run.code, 0);
    const QStringList lines = run.lines();
    ASSERT_EQ(lines.size(), 8) << run.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("ProjectName=X\\nLanguageName=Evil"));
    EXPECT_EQ(lines.filter(QStringLiteral("LanguageName=")).size(), 2);   // one of them inside the first line
    EXPECT_EQ(lines[2], QStringLiteral("LastIpAddress=1.2.3.4\\tx\\\\"));
    EXPECT_EQ(lines[3], QStringLiteral("LanguageName=English"));

    root.mkdir(QStringLiteral("PROJECTS/ext\nLINE"));
    root.mkdir(QStringLiteral("PROJECTS/back\\slash"));
    root.mkdir(QStringLiteral("PROJECTS/bell\x07") + QChar(0x202E));
    run = runCliIn(root.path(), {"list"});
    EXPECT_EQ(run.lines(), (QStringList{QStringLiteral("back\\\\slash"), QStringLiteral("bell\\x07\\u202e"),
                                        QStringLiteral("ext\\nLINE")}));

    // A value set with a line break shows as one line too.
    root.mkdir(kPlant + QStringLiteral("/bin"));
    ParGenSet set = ParGenSet::noFile();
    set.setText(ParId::OffsetRegisters, QStringLiteral("1\nPort_0_DevID=99"));
    root.write(kPlant + QStringLiteral("/ParGen.xml"), writeParGen(set));
    run = runCliIn(root.path(), {"show", "Plant"});
    EXPECT_EQ(run.lines().size(), kParCount);
    EXPECT_TRUE(run.lines().contains(QStringLiteral("Opt_Off_Reg=1\\nPort_0_DevID=99")));
}

TEST(CliNames, FormatAndControlCharactersAndBrokenUtf8AreRefusedLikeOtherNames)
{
    TempRoot root;
    const QString refused = QStringLiteral("cs48213-cli: Error! Name project is not valid\n");
    for (const char16_t c : {u'\u202E', u'\u200B', u'\u200D', u'\uFEFF', u'\u0085', u'\u061C', u'\uFFFD'}) {
        const QString name = QStringLiteral("Plant") + QChar(c) + QStringLiteral("A");
        const CliRun run = runCliIn(root.path(), {"new", name});
        EXPECT_EQ(run.code, 1) << int(c);
        EXPECT_EQ(QString::fromUtf8(run.err), refused) << int(c);
    }
    EXPECT_EQ(QDir(root.file("PROJECTS")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());

    // Bytes that are no UTF-8, as a shell passes them.
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"),
                {"-c", QStringLiteral("exec \"%1\" --root \"$1\" new \"$(printf 'Pl\\377nt')\"").arg(CS_BIN_DIR "/cs48213-cli"),
                 "sh", root.path()});
    ASSERT_TRUE(shell.waitForFinished(60000));
    EXPECT_EQ(shell.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(shell.readAllStandardError()), refused);
    EXPECT_EQ(QDir(root.file("PROJECTS")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList());

    // Letters of every script are still names.
    EXPECT_EQ(runCliIn(root.path(), {"new", QStringLiteral("Anlage Süd مصنع 工場")}).code, 0);
}

TEST(CliSayWhy, TextsOfALanguageThatIsNotUsedNameWhatStandsIn)
{
    TempRoot root;
    root.write("LANGUAGE/English.lng", "STR0 = Begin here\n");
    CliRun run = runCliIn(root.path(), {"texts", "--language", "Missing"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.err.contains("Missing.lng")) << run.err.toStdString();
    EXPECT_TRUE(run.err.startsWith("cs48213-cli: warning: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("English.lng\" used instead")) << run.err.toStdString();

    run = runCliIn(root.path(), {"texts", "--language", "../English"});
    EXPECT_TRUE(run.err.contains("no plain file name")) << run.err.toStdString();

    QFile::remove(root.file("LANGUAGE/English.lng"));
    run = runCliIn(root.path(), {"texts", "--language", "Missing"});
    EXPECT_TRUE(run.err.contains("built-in English texts used instead")) << run.err.toStdString();

    // The language asked for and found: nothing to say.
    root.write("LANGUAGE/Italiano.lng", "STR0 = Inizio\n");
    run = runCliIn(root.path(), {"texts", "--language", "Italiano"});
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

TEST(CliSayWhy, AVersionAnswerCutInItsHeadersOrWithoutContentGivesAReason)
{
    LocalHttpServer server;
    TempRoot root;
    struct Case {
        const char* what;
        LocalHttpServer::Reply reply;
        const char* reason;
    };
    LocalHttpServer::Reply cut;
    cut.raw = "HTTP/1.0 200 OK\r\nContent-Ty";
    LocalHttpServer::Reply noContent;
    noContent.status = 204;
    noContent.reason = "No Content";
    const Case cases[] = {{"cut inside the headers", cut, "inside its headers"},
                          {"204", noContent, "status 204"}};
    for (const Case& c : cases) {
        server.setReply(c.reply);
        const CliRun run = runCliIn(root.path(), {"version-check", "--server", server.baseUrl()});
        EXPECT_EQ(run.code, 0) << c.what;
        EXPECT_EQ(run.lines(), QStringList{QStringLiteral("none")}) << c.what;
        EXPECT_TRUE(run.err.startsWith("cs48213-cli: warning: ")) << c.what;
        EXPECT_TRUE(run.err.contains(c.reason)) << c.what << ": " << run.err.toStdString();
    }
}

TEST(CliSayWhy, AFolderNamedParGenXmlIsRefusedByEveryCommand)
{
    TempRoot root;
    root.mkdir(kPlant + QStringLiteral("/bin"));
    root.mkdir(kPlant + QStringLiteral("/ParGen.xml"));
    for (const QStringList& args : {QStringList{"show", "Plant"}, QStringList{"set", "Plant", "Port_0_DevID=9"},
                                    QStringList{"check", "Plant"}, QStringList{"build", "Plant"}}) {
        const CliRun run = runCliIn(root.path(), args);
        EXPECT_EQ(run.code, 1) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains("ParGen.xml")) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains("not a regular file")) << run.err.toStdString();
    }
    EXPECT_FALSE(root.exists(kPlant + QStringLiteral("/bin/bank.bin")));
}

TEST(CliSayWhy, ANewConfigurationThatCannotBeMadeSaysTheSystemsReason)
{
    TempRoot root;
    // Refused whoever runs the test: a name longer than any file system takes,
    // and a PROJECTS that is a file.
    CliRun run = runCliIn(root.path(), {"new", QString(300, u'n')});
    EXPECT_EQ(run.code, 1);
    QStringList lines = QString::fromUtf8(run.err).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.err.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("cs48213-cli: Error! Name project is not valid"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("File name too long"))) << lines[1].toStdString();

    // A PROJECTS that is a file is no fault of the name: the folder and the
    // system's reason alone.
    QDir(root.file("PROJECTS")).removeRecursively();
    root.write("PROJECTS", "not a folder");
    run = runCliIn(root.path(), {"new", "Plant"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(QString::fromUtf8(run.err), QStringLiteral("cs48213-cli: Cannot create folder \"%1\": Not a directory\n")
                                              .arg(QDir::toNativeSeparators(root.file("PROJECTS/Plant"))));
}

} // namespace
