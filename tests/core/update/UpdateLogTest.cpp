/*
 * Tests what the update hand-off reports and what it logs. OutputTail keeps the newest output
 * bytes, lastLines trims that output to its last lines, and verdictLine and waitProgressText turn
 * a run into the texts filled by fillDefaultTexts. handOffProblems lists one message per blocking
 * problem before a start, and fileFacts sizes and hashes the files that go into a record.
 * appendUpdateRecord and readUpdateLog keep a JSON-lines log per project folder that rolls into an
 * older generation past kUpdateLogRollSize. updateRecordJson, typedUpdateRecord and updateLogRow
 * render records. TempRoot supplies the files, and FileSizeLimit stands in for a full disk.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include "core/texts/LanguageFile.h"
#include "core/texts/TextCatalogue.h"
#include "core/update/HandOff.h"
#include "core/update/UpdateJob.h"
#include "core/update/UpdateLog.h"
#include "support/TempRoot.h"
#include "support/ResultText.h"
#include "support/FileSizeLimit.h"

using namespace cs48213;

namespace {

// A serial hand-off from the tool folder `root` to a port that is present:
// the firmware in MASTER, the configuration P's ParGen.xml.
HandOffFacts serialFactsIn(const TempRoot& root)
{
    // Fields not set here keep their defaults; the checks test then changes them one at a time.
    HandOffFacts facts;
    facts.masterDir = root.file("MASTER");
    facts.parGenFile = root.file("PROJECTS/P/ParGen.xml");
    facts.port = QStringLiteral("COM3");
    facts.portPresent = true;
    return facts;
}

// Serialised compactly, record(1) is {"n":1}, which the log tests expect verbatim.
QJsonObject record(int n)
{
    QJsonObject o;
    o[QStringLiteral("n")] = n;
    return o;
}

TEST(OutputTail, KeepsTheLastBytesAndSaysWhenItDroppedSome)
{
    struct Case {
        std::vector<QByteArray> parts;
        QByteArray kept;
        bool truncated;
    };
    // With room for 6 bytes, "abcd" then "efgh" keeps the last six, "cdefgh", and is marked
    // truncated. Exactly six bytes are not truncated, and an empty part changes nothing.
    const Case cases[] = {
        {{"abc", "de"}, "abcde", false},
        {{"abcdef"}, "abcdef", false},
        {{"abcd", "efgh"}, "cdefgh", true},
        {{"0123456789"}, "456789", true},
        {{"ab", "", "cdefghij"}, "efghij", true},
    };
    for (const Case& c : cases) {
        OutputTail tail(6);
        for (const QByteArray& part : c.parts) tail.append(part);
        EXPECT_EQ(tail.bytes(), c.kept);
        EXPECT_EQ(tail.truncated(), c.truncated);
    }
}

TEST(HandOff, LastLinesSkipBlankLinesAndTreatCarriageReturnsAsLineEnds)
{
    // Lone carriage returns end lines and blank lines are dropped, leaving a, b, c, d, 50%, 100%;
    // the last three are joined with newlines.
    EXPECT_EQ(lastLines("a\nb\n\nc\r\nd\r50%\r100%\n\n", 3), QStringLiteral("d\n50%\n100%"));
    EXPECT_EQ(lastLines("only\n", 5), QStringLiteral("only"));
    // Empty output gives a null string, not a blank line.
    EXPECT_EQ(lastLines("", 5), QString());
}

TEST(HandOff, VerdictLines)
{
    TextCatalogue texts;
    fillDefaultTexts(texts);
    ProgramRun run;
    run.kind = ProgramRun::Kind::Succeeded;
    run.end = ProgramEnd{0, false};
    EXPECT_EQ(verdictLine(run, texts), QStringLiteral("Update finished successfully."));
    run.kind = ProgramRun::Kind::Failed;
    run.end = ProgramEnd{3, false};
    EXPECT_EQ(verdictLine(run, texts), QStringLiteral("Update failed: the update program ended with exit code 3."));
    // The abnormal-end flag chooses the wording whatever the exit code, so code 9 is never shown.
    run.end = ProgramEnd{9, true};
    EXPECT_EQ(verdictLine(run, texts), QStringLiteral("Update failed: the update program ended abnormally."));
    run.kind = ProgramRun::Kind::StillRunning;
    // A program still running has no end, so it is cleared before the still-running verdict.
    run.end.reset();
    EXPECT_TRUE(verdictLine(run, texts).startsWith(QStringLiteral("The update program is still running after 150 s.")));
    run.kind = ProgramRun::Kind::NotStarted;
    run.startError = QStringLiteral("no such file");
    EXPECT_EQ(verdictLine(run, texts), QStringLiteral("The update program could not be started: no such file"));
    // 12345 ms shows as 12 s: the seconds are cut, not rounded, against the 150 s limit.
    EXPECT_EQ(waitProgressText(12345, kProgramWaitLimitMs, texts), QStringLiteral("12 s of at most 150 s"));
}

TEST(HandOff, ChecksFindOneLinePerProblem)
{
    TextCatalogue texts;
    fillDefaultTexts(texts);
    TempRoot root;
    // The serial firmware has content while the other firmware file is empty; the empty one
    // matters only once the device type is Ethernet.
    root.write("MASTER/sim48213.sim", "fw");
    root.write("MASTER/Sim48213K.sim", "");
    root.write("PROJECTS/P/ParGen.xml", "<Par_Gen/>");
    HandOffFacts facts = serialFactsIn(root);
    EXPECT_EQ(handOffProblems(facts, texts), QStringList());

    facts.port.clear();
    EXPECT_EQ(handOffProblems(facts, texts), QStringList{QStringLiteral("No COM port is selected.")});

    facts.deviceType = DeviceType::Ethernet;   // no port needed; its firmware is empty
    EXPECT_EQ(handOffProblems(facts, texts),
              QStringList{QStringLiteral("The firmware file %1 is empty.")
                              .arg(QDir::toNativeSeparators(root.file("MASTER/Sim48213K.sim")))});
    // With configuration only, firmware is no longer checked, so the problems are the updater's
    // own text first and then the missing ParGen.xml.
    facts.option = UpdateOption::ConfigurationOnly;
    facts.updaterProblem = QStringLiteral("cannot start U");
    facts.parGenFile = root.file("PROJECTS/P/none.xml");
    const QStringList problems = handOffProblems(facts, texts);
    ASSERT_EQ(problems.size(), 2);
    EXPECT_EQ(problems[0], QStringLiteral("cannot start U"));
    EXPECT_TRUE(problems[1].startsWith(QStringLiteral("This configuration has no ParGen.xml")));
}

// A firmware file far larger than any firmware (a 2 GiB disk image under the
// firmware's name) is named by the checks and never hashed for the log, so
// the update does not wait minutes before its start.
TEST(HandOff, AFirmwareOverTheLimitIsNoFirmwareAndIsNotHashed)
{
    TextCatalogue texts;
    fillDefaultTexts(texts);
    TempRoot root;
    root.write("PROJECTS/P/ParGen.xml", "<Par_Gen/>");
    root.write("MASTER/sim48213.sim", "");
    // One byte over kMaxFirmwareSize and a 2 GiB file must both be reported by name and left
    // unhashed.
    for (const qint64 size : {kMaxFirmwareSize + 1, qint64(2) * 1024 * 1024 * 1024}) {
        QFile firmware(root.file("MASTER/sim48213.sim"));
        ASSERT_TRUE(firmware.resize(size));   // sparse: no disk space taken
        const HandOffFacts facts = serialFactsIn(root);
        EXPECT_EQ(handOffProblems(facts, texts),
                  QStringList{QStringLiteral("The firmware file %1 is larger than 16 MiB: it is not a firmware of this device.")
                                  .arg(QDir::toNativeSeparators(root.file("MASTER/sim48213.sim")))});
        // fileFacts still records the real size, but it leaves the hash empty.
        const FileFacts facts2 = fileFacts(root.file("MASTER/sim48213.sim"), QStringLiteral("MASTER/sim48213.sim"));
        EXPECT_EQ(facts2.size, size);
        EXPECT_TRUE(facts2.sha256.isEmpty());
        UpdateRecord r;
        r.files = {facts2};
        // JSON holds numbers as doubles; a missing hash is written as null, which QJsonValue()
        // equals, rather than being left out.
        const QJsonObject file = updateRecordJson(r).value("files").toArray()[0].toObject();
        EXPECT_EQ(file.value("size").toDouble(), double(size));
        EXPECT_EQ(file.value("sha256"), QJsonValue());
    }
    // A file of exactly kMaxFirmwareSize is accepted and hashed to 64 hex characters.
    QFile firmware(root.file("MASTER/sim48213.sim"));
    ASSERT_TRUE(firmware.resize(kMaxFirmwareSize));
    HandOffFacts facts = serialFactsIn(root);
    EXPECT_EQ(handOffProblems(facts, texts), QStringList());
    EXPECT_EQ(fileFacts(root.file("MASTER/sim48213.sim"), QStringLiteral("x")).sha256.size(), 64);
}

TEST(UpdateLogFile, RecordsAreAppendedAsWholeLines)
{
    TempRoot root;
    root.mkdir("P");
    const QString dir = root.file("P");
    // A folder with no log file reads as a log with no records, not as an error.
    ASSERT_TRUE(readUpdateLog(dir).has_value());
    EXPECT_TRUE(readUpdateLog(dir)->records.empty());
    ASSERT_EQ(errorOf(appendUpdateRecord(dir, record(1))), QString());
    ASSERT_EQ(errorOf(appendUpdateRecord(dir, record(2))), QString());
    EXPECT_EQ(root.read("P/update-log.jsonl"), QByteArray("{\"n\":1}\n{\"n\":2}\n"));

    // A line another writer left without its end, and one that is no record.
    root.write("P/update-log.jsonl", "{\"n\":1}\nnot json\n{\"n\":2");
    // The unterminated line is closed before the new record, so the new record starts on its own
    // line and the damaged line stays as it was.
    ASSERT_EQ(errorOf(appendUpdateRecord(dir, record(3))), QString());
    EXPECT_EQ(root.read("P/update-log.jsonl"), QByteArray("{\"n\":1}\nnot json\n{\"n\":2\n{\"n\":3}\n"));
    const Result<UpdateLogRead> log = readUpdateLog(dir);
    // Both "not json" and the cut-off {"n":2 count as unreadable, leaving records 1 and 3.
    EXPECT_EQ(log->unreadableLines, 2);
    ASSERT_EQ(log->records.size(), 2u);
    EXPECT_EQ(log->records[1].value("n"), 3);
}

TEST(UpdateLogFile, ALogThatCannotBeReadIsNeverReplaced)
{
    TempRoot root;
    // A folder where the log should be makes both append and read fail, and the folder is left in
    // place.
    root.mkdir("P/update-log.jsonl");   // a folder where the log should be
    const QString error = errorOf(appendUpdateRecord(root.file("P"), record(1)));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(root.file("P/update-log.jsonl")).isDir());
    EXPECT_FALSE(errorOf(readUpdateLog(root.file("P"))).isEmpty());
}

TEST(UpdateLogFile, AFullLogBecomesTheOlderGeneration)
{
    TempRoot root;
    root.mkdir("P");
    // The padding alone is kUpdateLogRollSize bytes, so the current log is past the roll size
    // before the append.
    const QByteArray big = "{\"n\":0,\"pad\":\"" + QByteArray(kUpdateLogRollSize, 'x') + "\"}\n";
    root.write("P/update-log.jsonl", big);
    root.write("P/update-log.1.jsonl", "{\"n\":-1}\n");
    ASSERT_EQ(errorOf(appendUpdateRecord(root.file("P"), record(1))), QString());
    // The full log replaces the older generation, so the {"n":-1} record is gone and the new
    // record starts a fresh current log.
    EXPECT_EQ(root.read("P/update-log.1.jsonl"), big);
    EXPECT_EQ(root.read("P/update-log.jsonl"), QByteArray("{\"n\":1}\n"));
    const Result<UpdateLogRead> log = readUpdateLog(root.file("P"));
    // Reading joins the older generation before the current one, so records come oldest first.
    ASSERT_EQ(log->records.size(), 2u);
    EXPECT_EQ(log->records[0].value("n"), 0);
    EXPECT_EQ(log->records[1].value("n"), 1);
}

// A full disk at the moment the log rolls over: the record is not written,
// and both generations stay as they were, byte for byte.
TEST(UpdateLogFile, AFailedWriteAtTheRollOverKeepsBothGenerations)
{
    TempRoot root;
    root.mkdir("P");
    const QByteArray big = "{\"n\":0,\"pad\":\"" + QByteArray(kUpdateLogRollSize, 'x') + "\"}\n";
    root.write("P/update-log.jsonl", big);
    root.write("P/update-log.1.jsonl", "{\"n\":-1}\n");
    // Caps of 0 and 4 bytes must each give "File too large" and leave both generations as they
    // were.
    for (const rlim_t limit : {rlim_t(0), rlim_t(4)}) {
        QString error;
        {
            FileSizeLimit full(limit);
            error = errorOf(appendUpdateRecord(root.file("P"), record(1)));
        }
        EXPECT_TRUE(error.contains(QStringLiteral("File too large"))) << error.toStdString();
        EXPECT_EQ(root.read("P/update-log.jsonl"), big) << "limit " << limit;
        EXPECT_EQ(root.read("P/update-log.1.jsonl"), QByteArray("{\"n\":-1}\n")) << "limit " << limit;
        // Counting hidden files too shows that no extra file is left in the folder after the
        // failure.
        EXPECT_EQ(QDir(root.file("P")).entryList(QDir::Files | QDir::Hidden).size(), 2);
    }
}

TEST(UpdateLogFile, FileFactsHashRegularFilesOnly)
{
    TempRoot root;
    root.write("f.bin", "abc");
    root.mkdir("d");
    const FileFacts f = fileFacts(root.file("f.bin"), QStringLiteral("f.bin"));
    EXPECT_EQ(f.size, 3);
    // The expected SHA-256 of the three bytes written above, as lower-case hex.
    EXPECT_EQ(f.sha256, QStringLiteral("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
    // A directory and a missing path both give no size and no hash.
    for (const char* name : {"d", "missing"}) {
        const FileFacts none = fileFacts(root.file(QString::fromLatin1(name)), QStringLiteral("x"));
        EXPECT_FALSE(none.size);
        EXPECT_TRUE(none.sha256.isEmpty());
    }
    UpdateRecord r;
    r.files = {f, fileFacts(root.file("missing"), QStringLiteral("MASTER/x.sim"))};
    const QJsonArray files = updateRecordJson(r).value("files").toArray();
    // A file without a size is written with a null size and keeps its name in the record.
    EXPECT_EQ(files[1].toObject().value("size"), QJsonValue());
    EXPECT_EQ(files[1].toObject().value("file").toString(), QStringLiteral("MASTER/x.sim"));
}

TEST(UpdateLogFile, TheResultIsTheExitCodeOrWhatHappenedInstead)
{
    struct Case {
        ProgramRun::Kind kind;
        std::optional<ProgramEnd> end;
        QJsonValue result;
        QJsonValue exitCode;   // a number or null, never a word
        const char* outcome;
    };
    // Succeeded and failed runs store their exit code as the result; crashed, timed-out and
    // unstarted runs store a word and a null exit_code.
    const Case cases[] = {
        {ProgramRun::Kind::Succeeded, ProgramEnd{0, false}, 0, 0, "succeeded"},
        {ProgramRun::Kind::Failed, ProgramEnd{3, false}, 3, 3, "failed"},
        {ProgramRun::Kind::Failed, ProgramEnd{0, true}, QStringLiteral("crashed"), QJsonValue(), "crashed"},
        {ProgramRun::Kind::StillRunning, std::nullopt, QStringLiteral("timeout"), QJsonValue(), "timed_out"},
        {ProgramRun::Kind::NotStarted, std::nullopt, QStringLiteral("not started"), QJsonValue(), "not_started"},
    };
    for (const Case& c : cases) {
        UpdateRecord r;
        r.run.kind = c.kind;
        r.run.end = c.end;
        const QJsonObject o = updateRecordJson(r);
        EXPECT_EQ(o.value("result"), c.result);
        EXPECT_EQ(o.value("exit_code"), c.exitCode) << c.outcome;
        EXPECT_TRUE(o.contains("exit_code")) << c.outcome;
        EXPECT_EQ(o.value("outcome").toString(), QLatin1String(c.outcome));
        // A record written before the typed fields reads the same.
        QJsonObject old = o;
        old.remove("exit_code");
        old.remove("outcome");
        EXPECT_EQ(typedUpdateRecord(old), o) << c.outcome;
        EXPECT_EQ(typedUpdateRecord(o), o) << c.outcome;
        // The log row shows a numeric result as its digits and a word result as the word.
        EXPECT_EQ(updateLogRow(o).result, c.result.isDouble() ? QString::number(c.result.toInt()) : c.result.toString());
    }
}

TEST(UpdateLogFile, TheTimeCarriesItsOffsetAlways)
{
    const std::pair<QDateTime, QString> cases[] = {
        {QDateTime(QDate(2024, 5, 3), QTime(14, 7, 31), Qt::OffsetFromUTC, 7200), "2024-05-03T14:07:31+02:00"},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 59, 5), Qt::OffsetFromUTC, -(3 * 3600 + 1800)),
         "2024-12-31T23:59:05-03:30"},
        {QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC), "2024-01-02T03:04:05+00:00"},
    };
    // The time is written as ISO 8601 to the second with an explicit offset, UTC as +00:00 and a
    // half-hour offset as -03:30.
    for (const auto& [time, text] : cases) {
        UpdateRecord r;
        r.time = time;
        EXPECT_EQ(updateRecordJson(r).value("time").toString(), text);
    }
}

} // namespace
