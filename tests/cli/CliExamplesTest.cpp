// The command-line examples of the README and of the manual page, run as
// written against the built program: each example prints what the
// documentation shows and exits as the documentation says.
//
// An example is a line `$ cs48213-cli ...` in a fenced block of the README,
// followed by the lines it prints (standard output and standard error as a
// terminal shows them), or a line `cs48213-cli ...` whose output is not shown
// (a README block without prompts, the manual page's EXAMPLES). Each block
// runs in a fresh tool folder (CS48213_ROOT) whose path holds a blank, through
// /bin/sh so that pipes, redirections and `~` work as in the documentation.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <vector>

namespace {

struct Example {
    QString source;      // "README.md" or "cs48213-cli.1"
    int line = 0;        // 1-based line of the command in the source
    QString command;     // the shell command line, prompt and comment removed
    bool outputShown = false;
    QStringList shown;   // the lines the documentation shows after the command
};

struct Block {
    QString key;         // source: first command (n), n counting blocks with that first command
    std::vector<Example> examples;
};

QStringList readLines(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

const QString kProgram = QStringLiteral("cs48213-cli ");

// Gives each block its key; the first command may start several blocks.
void keyBlocks(const QString& source, std::vector<Block>& blocks)
{
    QMap<QString, int> seen;
    for (Block& b : blocks) {
        const QString first = b.examples.front().command;
        b.key = QStringLiteral("%1: %2 (%3)").arg(source, first).arg(++seen[first]);
    }
}

std::vector<Block> readmeBlocks(const QStringList& lines, QString* siteCsv)
{
    static const QRegularExpression comment(QStringLiteral("\\s+#.*$"));
    std::vector<Block> blocks;
    bool inBlock = false;
    Block current;
    QStringList blockText;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith(QStringLiteral("```"))) {
            if (inBlock) {
                if (!current.examples.empty()) blocks.push_back(current);
                // The table that the `apply` examples read.
                if (!blockText.isEmpty() && blockText.first().startsWith(QStringLiteral("Name;")))
                    *siteCsv = blockText.join(u'\n') + u'\n';
            }
            inBlock = !inBlock;
            current = Block();
            blockText.clear();
            continue;
        }
        if (!inBlock) continue;
        blockText << line;
        if (line.startsWith(QStringLiteral("$ "))) {
            Example e{QStringLiteral("README.md"), i + 1, line.mid(2), true, {}};
            if (line.mid(2).startsWith(kProgram)) current.examples.push_back(e);
            else current.examples.push_back(Example{});   // another program: its lines are not ours
            continue;
        }
        if (line.startsWith(kProgram)) {
            QString command = line;
            command.remove(comment);
            current.examples.push_back(Example{QStringLiteral("README.md"), i + 1, command, false, {}});
            continue;
        }
        if (!current.examples.empty() && current.examples.back().outputShown)
            current.examples.back().shown << line;
    }
    // Drop the placeholders of other programs' prompts.
    for (Block& b : blocks)
        std::erase_if(b.examples, [](const Example& e) { return e.command.isEmpty(); });
    std::erase_if(blocks, [](const Block& b) { return b.examples.empty(); });
    keyBlocks(QStringLiteral("README.md"), blocks);
    return blocks;
}

// The EXAMPLES section of the manual page: one block, commands only. The only
// escapes it may use are \- and \e; any other fails the test rather than
// running a command that differs from what a reader sees.
std::vector<Block> manualBlocks(const QStringList& lines)
{
    Block block;
    bool inSection = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (line.startsWith(QStringLiteral(".SH"))) {
            inSection = line == QStringLiteral(".SH EXAMPLES");
            continue;
        }
        if (!inSection || !line.startsWith(kProgram)) continue;
        QString command;
        for (int c = 0; c < line.size(); ++c) {
            if (line[c] != u'\\') {
                command += line[c];
                continue;
            }
            const QChar next = c + 1 < line.size() ? line[c + 1] : QChar();
            if (next == u'-') command += u'-';
            else if (next == u'e') command += u'\\';
            else ADD_FAILURE() << "cs48213-cli.1:" << i + 1 << ": an escape the examples cannot run: "
                               << line.toStdString();
            ++c;
        }
        block.examples.push_back(Example{QStringLiteral("cs48213-cli.1"), i + 1, command, false, {}});
    }
    std::vector<Block> blocks;
    if (!block.examples.empty()) blocks.push_back(block);
    keyBlocks(QStringLiteral("cs48213-cli.1"), blocks);
    return blocks;
}

// What a block needs before its first example: shell commands run in the same
// place, each of which must succeed. `site.csv.readme` is the README's table.
const QMap<QString, QStringList> kSetup = {
    {"README.md: cs48213-cli show Plant --values | head -3 (1)",
     {"cs48213-cli new Plant", "cs48213-cli set Plant Device_Type_Type=\"With Ethernet Port\""}},
    {"README.md: cs48213-cli set North South Gone Port_1_Baud=9600 (1)",
     {"cs48213-cli new North", "cs48213-cli new South", "cs48213-cli set North Device_Type_Type=1",
      "cs48213-cli set South Device_Type_Type=0"}},
    {"README.md: cs48213-cli copy Plant \"Plant 2\" (1)",
     {"cs48213-cli new Plant", "cs48213-cli set Plant", "mkdir -p ~/saved",
      "cs48213-cli export Plant ~/saved/ParGen.xml"}},
    {"README.md: cs48213-cli apply site.csv (1)", {"cp site.csv.readme site.csv"}},
    {"README.md: cs48213-cli apply site.csv (2)",
     {"sed 's/^Tank Farm;\\(.*\\);13;113;/Tank Farm;\\1;253;113;/' site.csv.readme > site.csv",
      "grep -q ';253;' site.csv"}},
    {"README.md: cs48213-cli apply site.csv (3)",
     {"cp site.csv.readme site.csv", "cs48213-cli apply site.csv > /dev/null",
      "sed 's/;12;112;/;120;112;/; s/;13;113;/;14;113;/' site.csv.readme > site.csv",
      "grep -q ';120;' site.csv && grep -q ';14;' site.csv"}},
    {"cs48213-cli.1: cs48213-cli new Plant (1)",
     {"cs48213-cli new North", "cs48213-cli new South",
      "printf '<Par_Gen><Port_0_DevID>7</Port_0_DevID></Par_Gen>\\n' > template.xml"}},
};

// Examples not run, with the reason. Keyed by source and command.
const QMap<QString, QString> kSkipped = {
    {"README.md: cs48213-cli update Plant --ip 192.168.0.20 --dry-run",
     "targets 192.168.0.20; tests address 127.0.0.0/8 only"},
    {"cs48213-cli.1: cs48213-cli update Plant --ip 192.168.0.20 --dry-run",
     "targets 192.168.0.20; tests address 127.0.0.0/8 only"},
    {"README.md: cs48213-cli update Plant --port COM33",
     "a real update over a USB adapter: starts the maker's update program on a serial port"},
};

// Exit codes the text states for an example whose output does not say it:
// `diff` exits 1 for "different".
const QMap<QString, int> kDocumentedExit = {
    {"README.md: cs48213-cli diff Plant North", 1},
    {"cs48213-cli.1: cs48213-cli diff Plant North", 1},
    {"cs48213-cli.1: cs48213-cli diff Plant North --json", 1},
};

// What a comment beside an example says it prints, for examples whose
// output is not shown on lines of its own.
const QMap<QString, QStringList> kShownInComment = {
    {"README.md: cs48213-cli ping 127.0.0.1", {"reply"}},
};

// The one placeholder the shown output uses: the tool's folder of the
// installed tool stands for the folder the example runs in.
const QString kDocumentedToolFolder = QStringLiteral("/home/tech/.local/share/cs48213");
const QString kToolFolderMark = QStringLiteral("<the tool's folder>");

// The exit code an example's shown output implies: a usage line 2, a message
// of the program 1, else 0 (the exit status table of the manual page).
int impliedExit(const Example& e)
{
    for (const QString& l : e.shown)
        if (l.startsWith(QStringLiteral("usage: cs48213-cli"))) return 2;
    for (const QString& l : e.shown)
        if (l.startsWith(QStringLiteral("cs48213-cli: "))) return 1;
    return 0;
}

QStringList outputLines(const QByteArray& bytes, const QString& root)
{
    QString text = QString::fromUtf8(bytes);
    text.replace(root, kToolFolderMark);
    QStringList l = text.split(u'\n');
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

// True when `shown` is standard output and standard error interleaved, each in
// its own order, as a terminal shows the two streams of one run.
bool isInterleaving(const QStringList& shown, const QStringList& out, const QStringList& err)
{
    const qsizetype n = out.size(), m = err.size();
    if (shown.size() != n + m) return false;
    // ok[i][j]: the first i+j shown lines are out[0..i) and err[0..j) interleaved.
    std::vector<std::vector<char>> ok(n + 1, std::vector<char>(m + 1, 0));
    ok[0][0] = 1;
    for (qsizetype i = 0; i <= n; ++i)
        for (qsizetype j = 0; j <= m; ++j) {
            if (i > 0 && ok[i - 1][j] && shown[i + j - 1] == out[i - 1]) ok[i][j] = 1;
            if (j > 0 && ok[i][j - 1] && shown[i + j - 1] == err[j - 1]) ok[i][j] = 1;
        }
    return ok[n][m];
}

struct Ran {
    int code = -1;
    QByteArray out, err;
};

struct Place {
    QTemporaryDir dir;
    QString root, home, work;
    Place()
    {
        root = dir.path() + QStringLiteral("/tool folder");
        home = dir.path() + QStringLiteral("/home/tech");
        work = dir.path() + QStringLiteral("/work");
        for (const QString& p : {root, home, work}) EXPECT_TRUE(QDir().mkpath(p));
    }
    Ran sh(const QString& command) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), QStringLiteral(CS_BIN_DIR ":/usr/bin:/bin"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("CS48213_ROOT"), root);
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work);
        p.setStandardInputFile(QProcess::nullDevice());
        p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
        EXPECT_TRUE(p.waitForFinished(60000)) << command.toStdString();
        Ran r;
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        return r;
    }
};

struct Tally {
    int compared = 0, runOnly = 0;
    QStringList skipped;
    QSet<QString> usedSetup, usedSkip, usedExit, usedComment;
};

void runBlock(const Block& block, const QString& siteCsv, Tally& tally)
{
    SCOPED_TRACE(block.key.toStdString());
    Place place;
    {
        QFile f(place.work + QStringLiteral("/site.csv.readme"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(siteCsv.toUtf8());
    }
    if (kSetup.contains(block.key)) {
        tally.usedSetup << block.key;
        for (const QString& step : kSetup[block.key]) {
            const Ran r = place.sh(step);
            ASSERT_EQ(r.code, 0) << "preparing: " << step.toStdString() << "\n" << r.err.toStdString();
        }
    }
    for (const Example& e : block.examples) {
        const QString key = e.source + QStringLiteral(": ") + e.command;
        const std::string where = QStringLiteral("%1:%2: %3").arg(e.source).arg(e.line).arg(e.command).toStdString();
        if (kSkipped.contains(key)) {
            tally.usedSkip << key;
            tally.skipped << key + QStringLiteral(" -- ") + kSkipped[key];
            continue;
        }
        const Ran r = place.sh(e.command);
        const QStringList out = outputLines(r.out, place.root);
        const QStringList err = outputLines(r.err, place.root);
        QStringList shown = e.shown;
        shown.replaceInStrings(kDocumentedToolFolder, kToolFolderMark);
        bool compare = e.outputShown;
        if (kShownInComment.contains(key)) {
            tally.usedComment << key;
            shown = kShownInComment[key];
            compare = true;
            // The echo check needs ICMP; where the system refuses it, the
            // program says so with exit 3, as its own section describes.
            if (e.command.startsWith(QStringLiteral("cs48213-cli ping ")) && r.code == 3) {
                tally.skipped << key + QStringLiteral(" -- this system does not allow the echo request: ") +
                                     QString::fromUtf8(r.err).trimmed();
                continue;
            }
        }
        int expected = compare ? impliedExit(Example{e.source, e.line, e.command, true, shown}) : 0;
        if (kDocumentedExit.contains(key)) {
            tally.usedExit << key;
            expected = kDocumentedExit[key];
        }
        EXPECT_EQ(r.code, expected) << where << "\nstdout:\n" << r.out.toStdString() << "stderr:\n"
                                    << r.err.toStdString();
        if (!compare) {
            ++tally.runOnly;
            continue;
        }
        ++tally.compared;
        EXPECT_TRUE(isInterleaving(shown, out, err))
            << where << "\nshown:\n  " << shown.join(QStringLiteral("\n  ")).toStdString() << "\nstdout:\n  "
            << out.join(QStringLiteral("\n  ")).toStdString() << "\nstderr:\n  "
            << err.join(QStringLiteral("\n  ")).toStdString();
    }
}

template <typename Map>
void expectAllUsed(const Map& table, const QSet<QString>& used, const QString& source, const char* what)
{
    for (auto it = table.keyBegin(); it != table.keyEnd(); ++it)
        if (it->startsWith(source + u':')) {
            EXPECT_TRUE(used.contains(*it)) << what << " names no example any more: " << it->toStdString();
        }
}

void runSource(const std::vector<Block>& blocks, const QString& source, const QString& siteCsv, int minCompared)
{
    ASSERT_FALSE(blocks.empty()) << "no examples found in " << source.toStdString();
    Tally tally;
    for (const Block& b : blocks) runBlock(b, siteCsv, tally);
    expectAllUsed(kSetup, tally.usedSetup, source, "a preparation");
    expectAllUsed(kSkipped, tally.usedSkip, source, "a skipped example");
    expectAllUsed(kDocumentedExit, tally.usedExit, source, "a documented exit code");
    expectAllUsed(kShownInComment, tally.usedComment, source, "an output in a comment");
    EXPECT_GE(tally.compared, minCompared);
    std::printf("%s: %d examples compared with their output, %d run for their exit code, %d not run\n",
                qPrintable(source), tally.compared, tally.runOnly, int(tally.skipped.size()));
    for (const QString& s : tally.skipped) std::printf("  not run: %s\n", qPrintable(s));
}

}  // namespace

TEST(CliExamples, TheReadmeExamplesPrintWhatTheReadmeShows)
{
    QString siteCsv;
    const std::vector<Block> blocks = readmeBlocks(readLines(QStringLiteral(CS_SOURCE_DIR "/README.md")), &siteCsv);
    ASSERT_FALSE(siteCsv.isEmpty()) << "the README's site table was not found";
    runSource(blocks, QStringLiteral("README.md"), siteCsv, 20);
}

TEST(CliExamples, TheManualPageExamplesRunAndExitAsDocumented)
{
    const std::vector<Block> blocks = manualBlocks(readLines(QStringLiteral(CS_SOURCE_DIR "/data/cs48213-cli.1")));
    runSource(blocks, QStringLiteral("cs48213-cli.1"), QString(), 0);
}

// The comparison itself: the order within each stream counts, a line missing
// or added counts, only the mixing of the two streams is free.
TEST(CliExamples, TheShownOutputMustBeBothStreamsInTheirOwnOrder)
{
    const QStringList out{"North: written", "South: written"};
    const QStringList err{"cs48213-cli: Gone: missing"};
    EXPECT_TRUE(isInterleaving({"North: written", "South: written", "cs48213-cli: Gone: missing"}, out, err));
    EXPECT_TRUE(isInterleaving({"North: written", "cs48213-cli: Gone: missing", "South: written"}, out, err));
    EXPECT_FALSE(isInterleaving({"South: written", "North: written", "cs48213-cli: Gone: missing"}, out, err));
    EXPECT_FALSE(isInterleaving({"North: written", "South: written"}, out, err));
    EXPECT_FALSE(isInterleaving({"North: written", "South: written", "cs48213-cli: Gone: missing", ""}, out, err));
    EXPECT_FALSE(isInterleaving({"North: written", "South: written", "cs48213-cli: Gone"}, out, err));
}
