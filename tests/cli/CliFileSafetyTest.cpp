#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

#include <QSysInfo>

#include <cstring>
#include <memory>

#include <sys/stat.h>

#include "CliSupport.h"
#include "support/FileAge.h"
#include "core/config/SettingsFile.h"
#include "core/image/DeviceImage.h"
#include "core/params/ParameterSet.h"
#include "core/update/UpdateLog.h"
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

// Runs cs48213-cli ARGS in ROOT under strace (-f -y, the calls FILTER names)
// and gives the trace's lines in the order of the calls. Skips where strace
// is missing or tracing is not permitted; fails when the command fails.
void traceCli(const TempRoot& root, const char* filter, const QStringList& args, QStringList& lines)
{
    const QString log = root.file("trace.txt");
    QProcess strace;
    strace.start(QStringLiteral("strace"), QStringList{"-f", "-qq", "-y", "-e", QString::fromLatin1(filter), "-o", log,
                                                       CS_BIN_DIR "/cs48213-cli", "--root", root.path()}
                                               + args);
    if (!strace.waitForStarted()) GTEST_SKIP() << "strace is not installed";
    ASSERT_TRUE(strace.waitForFinished(60000));
    const QByteArray err = strace.readAllStandardError();
    if (strace.exitCode() != 0 && err.contains("ptrace")) GTEST_SKIP() << "tracing is not permitted here: " << err.toStdString();
    ASSERT_EQ(strace.exitCode(), 0) << err.toStdString();
    lines = QString::fromLocal8Bit(root.read("trace.txt")).split(u'\n', Qt::SkipEmptyParts);
    QFile::remove(log);
}

QString showValueIn(const TempRoot& root, const QString& name, const char* element)
{
    const CliRun run = runCliIn(root.path(), {"show", name});
    for (const QString& line : run.lines()) {
        if (line.startsWith(QLatin1String(element) + u'=')) return line.mid(qsizetype(strlen(element)) + 1);
    }
    return QStringLiteral("<none>");
}

QString showValue(const TempRoot& root, const char* element)
{
    return showValueIn(root, QStringLiteral("Plant"), element);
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

// Every write of a bulk `set` stays durable (its file synced before the
// rename, then its folder), and nothing else is synced: the lock file needs
// no durability. The syncs are seen with strace on the built program.
TEST(CliLocks, BulkSetSyncsEachFileAndItsFolderButNotTheLock)
{
    TempRoot root;
    const QStringList names = {QStringLiteral("Plant A"), QStringLiteral("Plant B"), QStringLiteral("Plant C")};
    for (const QString& name : names) ASSERT_EQ(runCliIn(root.path(), {"new", name}).code, 0) << name.toStdString();
    QStringList traced;
    ASSERT_NO_FATAL_FAILURE(traceCli(root, "trace=fsync,fdatasync,syncfs,sync,msync",
                                     QStringList{"set"} + names + QStringList{"Port_0_DevID=5"}, traced));
    if (testing::Test::IsSkipped()) return;

    QStringList expected, synced;
    for (const QString& name : names) {
        const QString folder = root.file(QStringLiteral("PROJECTS/") + name);
        expected << QStringLiteral("fsync %1/.ParGen.xml.cs48213-XXXXXX.tmp").arg(folder)
                 << QStringLiteral("fsync %1").arg(folder);
        EXPECT_EQ(showValueIn(root, name, "Port_0_DevID"), QStringLiteral("5")) << name.toStdString();
    }
    // "<pid> fsync(4</path/.file.cs48213-AbC123.tmp>) = 0", the process id
    // padded with blanks.
    static const QRegularExpression call(QStringLiteral("^\\s*\\d+\\s+(\\w+)\\(\\d+<(.*)>\\)"));
    for (const QString& line : traced) {
        const QRegularExpressionMatch m = call.match(line);
        if (!m.hasMatch()) {
            synced << line;
            continue;
        }
        QString path = m.captured(2);
        static const QRegularExpression temp(QStringLiteral("cs48213-[A-Za-z0-9]{6}\\.tmp$"));
        path.replace(temp, QStringLiteral("cs48213-XXXXXX.tmp"));
        synced << m.captured(1) + u' ' + path;
    }
    EXPECT_EQ(synced.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

// rename and delete hold the configuration's lock until the folder has
// moved: a writer that waits for the lock can never start in the folder
// between the check and the move. Seen in the order of the system calls:
// the folder's move comes before the lock file is removed (from its new
// place).
TEST(CliLocks, RenameAndDeleteMoveTheFolderBeforeTheyLetGoOfItsLock)
{
    const struct {
        QStringList args;
        const char* moved;   // the folder's new name, or the start of it
    } cases[] = {
        {{"rename", "Plant", "North"}, "North"},
        {{"delete", "Plant", "--yes"}, ".cs48213-delete-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        TempRoot root;
        ASSERT_EQ(runCliIn(root.path(), {"new", "Plant"}).code, 0);
        QStringList traced;
        ASSERT_NO_FATAL_FAILURE(traceCli(root, "trace=rename,renameat,renameat2,unlink,unlinkat,rmdir", c.args, traced));
        if (testing::Test::IsSkipped()) return;
        // "<pid> renameat2(AT_FDCWD</cwd>, "/root/PROJECTS/Plant", AT_FDCWD</cwd>,
        // "/root/PROJECTS/North", RENAME_NOREPLACE) = 0", or relative to a
        // folder's descriptor.
        const QRegularExpression move(QStringLiteral("rename\\w*\\(.*\"(?:[^\"]*/)?Plant\", .*\"(?:[^\"]*/)?%1[^\"]*\".*\\) = 0")
                                          .arg(QRegularExpression::escape(QLatin1String(c.moved))));
        qsizetype moveAt = -1, unlockAt = -1;
        for (qsizetype i = 0; i < traced.size(); ++i) {
            if (moveAt < 0 && move.match(traced[i]).hasMatch()) moveAt = i;
            if (unlockAt < 0 && traced[i].contains(u"unlink") && traced[i].contains(u"ParGen.xml.lock")) unlockAt = i;
        }
        ASSERT_GE(moveAt, 0) << traced.join(u'\n').toStdString();
        ASSERT_GE(unlockAt, 0) << traced.join(u'\n').toStdString();
        EXPECT_LT(moveAt, unlockAt) << traced.join(u'\n').toStdString();
        EXPECT_FALSE(traced[unlockAt].contains(u"/Plant/")) << traced[unlockAt].toStdString();
        EXPECT_FALSE(root.exists(kPlant));
    }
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

// A writer killed between making its lock file and writing its process id
// into it leaves an empty lock: once it is a few seconds old, the next
// writer takes it over instead of failing for good.
TEST(CliLocks, AnEmptyLockLeftByAKilledWriterIsTakenOver)
{
    TempRoot root;
    root.mkdir(kPlant + QStringLiteral("/bin"));
    const QString lockFile = root.file(kPlant + QStringLiteral("/ParGen.xml.lock"));
    root.write(kPlant + QStringLiteral("/ParGen.xml.lock"), QByteArray());
    {
        QFile f(lockFile);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-30), QFileDevice::FileModificationTime));
    }
    const CliRun run = runCliProcess({"--root", root.path(), "set", "Plant", "Port_0_DevID=9"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(showValue(root, "Port_0_DevID"), QStringLiteral("9"));
    EXPECT_FALSE(root.exists(kPlant + QStringLiteral("/ParGen.xml.lock")));

    // Left just now, the empty lock is waited for until it is old enough.
    root.write(kPlant + QStringLiteral("/ParGen.xml.lock"), QByteArray());
    const CliRun fresh = runCliProcess({"--root", root.path(), "build", "Plant"});
    EXPECT_EQ(fresh.code, 0) << fresh.err.toStdString();
}

// Values of the update log are printed escaped: a record written by another
// tool (or by hand) cannot fake or hide a line of the table.
TEST(CliEscapes, TheUpdateLogTableEscapesWhatTheRecordsHold)
{
    TempRoot root;
    root.mkdir(kPlant + QStringLiteral("/bin"));
    root.write(kPlant + QStringLiteral("/update-log.jsonl"),
               "{\"time\":\"2024-05-03T14:07:31+02:00\\n2099-01-01T00:00:00+00:00  COM9\",\"form\":\"serial\","
               "\"port\":\"COM3\\r\\u001b[2K\",\"option\":0,\"read_back\":true,\"result\":\"0\\u202e1\","
               "\"duration_ms\":1000}\n");
    const CliRun run = runCliIn(root.path(), {"log", "Plant"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList lines = run.lines();
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2024-05-03T14:07:31+02:00\\n2099-01-01T00:00:00+00:00  COM9  COM3\\r\\x1b[2K")))
        << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("0\\u202e1"))) << lines[1].toStdString();
    EXPECT_FALSE(run.out.contains('\r') || run.out.contains('\x1b'));
}

// The log command reads the log a record at a time: its JSON form is the
// array QJsonDocument makes of the records, and lines without a record are
// counted, whatever their length.
TEST(CliLog, TheJsonFormIsTheArrayOfTheRecords)
{
    TempRoot root;
    root.mkdir(kPlant + QStringLiteral("/bin"));
    CliRun run = runCliIn(root.path(), {"log", "Plant", "--json"});
    EXPECT_EQ(run.out, QJsonDocument(QJsonArray()).toJson(QJsonDocument::Indented));
    QJsonArray all;
    QByteArray log;
    for (int n = 0; n < 3; ++n) {
        const QJsonObject record{{"time", QString::number(n)}, {"nested", QJsonObject{{"n", n}}}, {"list", QJsonArray{1, 2}}};
        all.append(typedUpdateRecord(record));
        log += QJsonDocument(record).toJson(QJsonDocument::Compact) + "\n";
        if (n == 1) log += QByteArray(3 * 1024 * 1024, 'x') + "\nnot json\n";
    }
    root.write(kPlant + QStringLiteral("/update-log.1.jsonl"), log.left(log.indexOf('\n') + 1));
    root.write(kPlant + QStringLiteral("/update-log.jsonl"), log.mid(log.indexOf('\n') + 1));
    run = runCliIn(root.path(), {"log", "Plant", "--json"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, QJsonDocument(all).toJson(QJsonDocument::Indented));
    EXPECT_TRUE(run.err.contains("2 line(s) of the update log hold no record")) << run.err.toStdString();
}

// A tool folder or configuration whose name holds a noncharacter or a
// control character cannot go into the job file as well-formed XML: the
// update is refused before anything is written.
TEST(CliNames, AJobThatCannotBeWrittenAsItIsIsRefused)
{
    TempRoot outer;
    for (const QString& tool : {QStringLiteral("tool") + QChar(0xFFFE), QStringLiteral("tool\x01"),
                                QStringLiteral("tool\nx")}) {
        const QString rootPath = outer.file(tool);
        outer.mkdir(tool + QStringLiteral("/PROJECTS/Plant/bin"));
        outer.write(tool + QStringLiteral("/PROJECTS/Plant/ParGen.xml"),
                    "<Par_Gen><Device_Type_Type>1</Device_Type_Type></Par_Gen>");
        const CliRun run = runCliIn(rootPath, {"update", "Plant", "--ip", "127.0.0.1", "--dry-run"});
        EXPECT_EQ(run.code, 1) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains("holds a control character or a noncharacter")) << run.err.toStdString();
        EXPECT_FALSE(outer.exists(tool + QStringLiteral("/Ethernet_Update.xml")));
    }
    TempRoot root;
    const CliRun named = runCliIn(root.path(), {"new", QStringLiteral("Plant") + QChar(0xFFFF)});
    EXPECT_EQ(named.code, 1);
    EXPECT_EQ(named.err, QByteArray("cs48213-cli: Error! Name project is not valid\n"));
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

TEST(CliLitter, TheToolsOwnStaleTemporaryFilesGoWhereTheToolWorks)
{
    TempRoot root;
    root.mkdir(kPlant + QStringLiteral("/bin/previous"));
    root.mkdir(QStringLiteral("PROJECTS/Other/bin"));
    const QStringList toolFolder = {".Cantavo.xml.cs48213-Ab3dE6.tmp", ".Ethernet_Update.xml.cs48213-q1W2e3.tmp"};
    const QStringList plant = {"PROJECTS/Plant/.ParGen.xml.cs48213-zZ9yY8.tmp",
                               "PROJECTS/Plant/.update-log.jsonl.cs48213-zZ9yY8.tmp",
                               "PROJECTS/Plant/bin/.bank.bin.cs48213-AAAAAA.tmp",
                               "PROJECTS/Plant/bin/.bankK.bin.cs48213-b0b0b0.tmp",
                               "PROJECTS/Plant/bin/previous/.bank.bin.cs48213-c1c1c1.tmp"};
    const QString other = QStringLiteral("PROJECTS/Other/.ParGen.xml.cs48213-zZ9yY8.tmp");
    const QStringList kept = {"PROJECTS/Plant/.ParGen.xml.cs48213-young1.tmp",   // younger than a minute
                              "PROJECTS/Plant/ParGen.xml.Ab3dE6",                // no mark of the tool
                              "PROJECTS/Plant/ParGen.xml.bak", "Cantavo.xml.bad", "Cantavo.xml.q1W2e3"};
    for (const QString& f : toolFolder + plant + kept + QStringList{other}) root.write(f, "x");
    for (const QString& f : toolFolder + plant + kept + QStringList{other}) {
        if (!f.contains(u"young")) age(root.file(f), 120);
    }
    // A start looks at the tool's folder only, never into the configurations.
    CliRun run = runCliIn(root.path(), {"list"});
    EXPECT_EQ(run.code, 0);
    for (const QString& f : toolFolder) EXPECT_FALSE(root.exists(f)) << f.toStdString();
    for (const QString& f : plant + QStringList{other}) EXPECT_TRUE(root.exists(f)) << f.toStdString();
    // A configuration is swept when it is opened: that one, all of it.
    run = runCliIn(root.path(), {"show", "Plant"});
    EXPECT_EQ(run.code, 0);
    for (const QString& f : plant) EXPECT_FALSE(root.exists(f)) << f.toStdString();
    EXPECT_TRUE(root.exists(other));
    for (const QString& f : kept) EXPECT_TRUE(root.exists(f)) << f.toStdString();
}

// Backups a user keeps beside the tool's files look like nothing the tool
// writes: no command takes them for temporary files, however old they are
// (the windows' start: GuiLitter).
TEST(CliLitter, TheUsersBackupFilesSurvive)
{
    TempRoot root;
    root.write(kPlant + QStringLiteral("/ParGen.xml"), writeParGen(ParGenSet::noFile()));
    const QStringList backups = {"PROJECTS/Plant/ParGen.xml.backup", "PROJECTS/Plant/ParGen.xml.before",
                                 "Cantavo.xml.backup", "PROJECTS/Plant/bin/bank.bin.2024v1",
                                 "PROJECTS/Plant/bin/previous/bankK.bin.2023v9"};
    for (const QString& f : backups) {
        root.write(f, "the user's");
        age(root.file(f), 3600);
    }
    for (const QStringList& args : {QStringList{"list"}, QStringList{"show", "Plant"}, QStringList{"build", "Plant"}}) {
        const CliRun run = runCliProcess(QStringList{"--root", root.path()} + args);
        EXPECT_EQ(run.code, 0) << args.join(u' ').toStdString() << run.err.toStdString();
        for (const QString& f : backups) EXPECT_EQ(root.read(f), QByteArray("the user's")) << f.toStdString();
    }
}

// bin/previous that is a link out of the tool's folder: a build writes and
// removes nothing there.
// PROJECTS itself may be a link (configurations kept on another disk): it
// is followed, and every command works on the configurations it leads to.
TEST(CliLinks, APROJECTSFolderThatIsALinkIsFollowed)
{
    TempRoot root;
    root.mkdir(QStringLiteral("other disk/PROJECTS/Plant/bin"));
    ASSERT_TRUE(QFile::link(root.file("other disk/PROJECTS"), root.file("PROJECTS")));
    const QString exported = root.file("exported.xml");
    const QList<QStringList> commands = {
        {"set", "Plant", "Port_0_DevID=9"}, {"build", "Plant"}, {"set", "Plant", "Port_0_DevID=10"}, {"build", "Plant"},
        {"copy", "Plant", "Copy"},          {"rename", "Copy", "Moved"}, {"export", "Plant", exported},
        {"import", exported, "Imported"},   {"delete", "Moved", "--yes"},
    };
    for (const QStringList& args : commands) {
        const CliRun run = runCliProcess(QStringList{"--root", root.path()} + args);
        EXPECT_EQ(run.code, 0) << args.join(u' ').toStdString() << ": " << run.err.toStdString();
    }
    EXPECT_EQ(runCliIn(root.path(), {"list"}).lines(), (QStringList{QStringLiteral("Imported"), QStringLiteral("Plant")}));
    EXPECT_TRUE(root.exists("other disk/PROJECTS/Plant/bin/previous/bankK.bin"));
    EXPECT_TRUE(root.exists("other disk/PROJECTS/Imported/ParGen.xml"));
    EXPECT_TRUE(QFileInfo(root.file("PROJECTS")).isSymLink());
}

TEST(CliLinks, ABuildNeverWritesThroughAPreviousFolderThatIsALink)
{
    TempRoot root;
    root.write(kPlant + QStringLiteral("/ParGen.xml"), writeParGen(ParGenSet::noFile()));
    root.write(kPlant + QStringLiteral("/bin/bank.bin"), "old bank");
    root.write(QStringLiteral("outside/bank.bin"), "outside bank");
    root.write(QStringLiteral("outside/bankK.bin"), "outside bankK");
    ASSERT_TRUE(QFile::link(QStringLiteral("../../../outside"), root.file(kPlant + QStringLiteral("/bin/previous"))));
    const CliRun run = runCliProcess({"--root", root.path(), "build", "Plant"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.startsWith("cs48213-cli: ")) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("symbolic link")) << run.err.toStdString();
    EXPECT_EQ(root.read(QStringLiteral("outside/bank.bin")), QByteArray("outside bank"));
    EXPECT_EQ(root.read(QStringLiteral("outside/bankK.bin")), QByteArray("outside bankK"));
    EXPECT_EQ(QDir(root.file("outside")).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_EQ(root.read(kPlant + QStringLiteral("/bin/bank.bin")), QByteArray("old bank"));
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

TEST(CliSayWhy, ATextCutToItsLongestLengthIsWarnedAboutWithFileAndLine)
{
    TempRoot root;
    root.write("LANGUAGE/Italiano.lng", "STR0 = Inizio\r\n; note\r\nSTR15 = \xC2\xB6" + QByteArray(20000, 'N') + "\xC2\xB6\r\n");
    const CliRun run = runCliIn(root.path(), {"texts", "--language", "Italiano"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, ("cs48213-cli: warning: Language file \"" + root.file("LANGUAGE/Italiano.lng").toUtf8()
                        + "\", line 3: a text longer than 4096 characters is cut to its first 4096\n"));
    EXPECT_TRUE(run.out.contains("STR15 = \xC2\xB6" + QByteArray(4096, 'N') + "\xC2\xB6\n")) << run.out.left(200).toStdString();
    EXPECT_TRUE(run.out.contains("STR0 = \xC2\xB6Inizio\xC2\xB6")) << run.out.left(200).toStdString();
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
