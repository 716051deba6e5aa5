// What a distribution checks before it takes the package: the manual pages
// render without a warning and describe what the programs offer, the menu
// entry validates, the copyright file states LICENSE, the changelog parses,
// the maintainer script gives the echo check what it needs and no more, and
// lintian finds nothing to complain about in the built package.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "core/config/ToolFolder.h"
#include "core/texts/VersionQuery.h"
#include "core/update/UpdateLog.h"

void PrintTo(const QString& text, std::ostream* os)
{
    *os << text.toStdString();
}

namespace {

const QString kData = QStringLiteral(CS_SOURCE_DATA_DIR);
const QString kBuiltData = QStringLiteral(CS_BUILT_DATA_DIR);
const QString kBin = QStringLiteral(CS_BIN_DIR);

struct ProgramRun {
    int code = -1;
    QString out;
    QString err;
};

ProgramRun run(const QString& program, const QStringList& args,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        int timeoutMs = 60000)
{
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, args);
    ProgramRun r;
    if (!p.waitForStarted(10000)) {
        r.err = p.errorString();
        return r;
    }
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QString readText(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(path) << ": " << qPrintable(f.errorString());
    return QString::fromUtf8(f.readAll());
}

void writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path())) << qPrintable(path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    ASSERT_EQ(f.write(bytes), bytes.size());
    f.close();
    if (executable) {
        ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                     QFileDevice::ExeOther));
    }
}

// A program the test needs; the message says which package brings it.
QString requireProgram(const char* name, const char* package)
{
    const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
    EXPECT_FALSE(found.isEmpty()) << name << " is not installed (package " << package
                                  << "; ./setup.sh test installs it)";
    return found;
}

// ---- Manual pages -------------------------------------------------------

// The page as man shows it, wide enough that no tag or synopsis wraps, with
// groff's warnings in `warnings`.
QString renderPage(const QString& page, QString* warnings)
{
    const QString groff = requireProgram("groff", "groff-base");
    if (groff.isEmpty()) return {};
    const ProgramRun check = run(groff, {QStringLiteral("-ww"), QStringLiteral("-z"), QStringLiteral("-man"),
                                  QStringLiteral("-Tutf8"), page});
    EXPECT_EQ(check.code, 0) << qPrintable(check.err);
    *warnings = check.err;
    // -P-cbou: plain characters, no overstriking for bold and underline.
    const ProgramRun text = run(groff, {QStringLiteral("-man"), QStringLiteral("-Tutf8"), QStringLiteral("-rLL=250n"),
                                 QStringLiteral("-P-cbou"), page});
    EXPECT_EQ(text.code, 0) << qPrintable(text.err);
    return text.out;
}

QStringList sectionHeadings(const QString& rendered)
{
    QStringList headings;
    static const QRegularExpression heading(QStringLiteral("^([A-Z][A-Z ]+)$"), QRegularExpression::MultilineOption);
    for (auto it = heading.globalMatch(rendered); it.hasNext();) headings << it.next().captured(1);
    return headings;
}

// The tags of the tagged paragraphs (.TP): a line at the first indentation
// that the next line's deeper indentation follows.
QStringList tags(const QString& rendered)
{
    const QStringList lines = rendered.split(u'\n');
    QStringList found;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        static const QRegularExpression tag(QStringLiteral("^ {7}(\\S.*)$"));
        static const QRegularExpression body(QStringLiteral("^ {14}\\S"));
        const QRegularExpressionMatch m = tag.match(lines[i]);
        if (m.hasMatch() && body.match(lines[i + 1]).hasMatch()) found << m.captured(1).simplified();
    }
    return found;
}

// The text of one section of a rendered page, up to the next heading.
QString section(const QString& rendered, const QString& heading)
{
    const qsizetype start = rendered.indexOf(u'\n' + heading + u'\n');
    if (start < 0) return {};
    static const QRegularExpression nextHeading(QStringLiteral("\n[A-Z][A-Z ]+\n"));
    const QRegularExpressionMatch next = nextHeading.match(rendered, start + heading.size() + 2);
    return rendered.mid(start, next.hasMatch() ? next.capturedStart() - start + 1 : -1);
}

// The commands and their one-line synopses as `cs48213-cli --help` lists them.
QStringList cliSynopses()
{
    const ProgramRun help = run(kBin + QStringLiteral("/cs48213-cli"), {QStringLiteral("--help")});
    EXPECT_EQ(help.code, 0) << qPrintable(help.err);
    QStringList synopses;
    bool inList = false;
    for (const QString& line : help.out.split(u'\n')) {
        if (line == u"commands:") {
            inList = true;
        } else if (inList && line.startsWith(QStringLiteral("  "))) {
            synopses << line.trimmed();
        } else if (inList) {
            break;
        }
    }
    return synopses;
}

struct PageCase {
    QString page;
    QString program;
};

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.page.toStdString();
}

class ManualPage : public testing::TestWithParam<PageCase> {};

TEST_P(ManualPage, RendersWithoutAWarning)
{
    QString warnings;
    const QString rendered = renderPage(kData + u'/' + GetParam().page, &warnings);
    EXPECT_EQ(warnings, QString());
    EXPECT_FALSE(rendered.isEmpty());
}

TEST_P(ManualPage, HasTheSectionsOfAProgramsPage)
{
    QString warnings;
    const QStringList headings = sectionHeadings(renderPage(kData + u'/' + GetParam().page, &warnings));
    for (const char* wanted : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXIT STATUS", "ENVIRONMENT",
                               "FILES", "SEE ALSO"}) {
        EXPECT_TRUE(headings.contains(QLatin1String(wanted))) << wanted << " missing; headings: "
                                                              << qPrintable(headings.join(u", "));
    }
}

// What the page says about the tool's folder is what the programs do, and it
// sends the reader to nothing the package does not ship.
TEST_P(ManualPage, NamesTheToolsFolderTheEnvironmentAndTheUpdateLog)
{
    QString warnings;
    const QString rendered = renderPage(kData + u'/' + GetParam().page, &warnings);
    EXPECT_TRUE(rendered.contains(QLatin1String(cs48213::kRootEnvironmentVariable)));
    EXPECT_TRUE(rendered.contains(QStringLiteral("~/.local/share/cs48213")));
    EXPECT_TRUE(rendered.contains(cs48213::kUpdateLogName));
    EXPECT_TRUE(rendered.contains(QStringLiteral("Ser_48213_Update.exe")));
    EXPECT_TRUE(rendered.contains(QStringLiteral("Ethernet_Update.exe")));
    EXPECT_TRUE(rendered.contains(QStringLiteral("MASTER/")));
    EXPECT_FALSE(rendered.contains(QStringLiteral("README"), Qt::CaseInsensitive));
    EXPECT_TRUE(rendered.contains(QStringLiteral("CS48213 ") + cs48213::kSoftwareVersion));
}

// Each option of `--help` is a tagged paragraph of its own.
TEST_P(ManualPage, DescribesEveryOptionOfTheHelp)
{
    const ProgramRun help = run(kBin + u'/' + GetParam().program, {QStringLiteral("--help")});
    ASSERT_EQ(help.code, 0) << qPrintable(help.err);
    QStringList options;
    static const QRegularExpression option(QStringLiteral("^\\s*(--[a-z-]+)"), QRegularExpression::MultilineOption);
    for (auto it = option.globalMatch(help.out); it.hasNext();) options << it.next().captured(1);
    ASSERT_FALSE(options.isEmpty()) << qPrintable(help.out);

    QString warnings;
    const QStringList tagged =
        tags(section(renderPage(kData + u'/' + GetParam().page, &warnings), QStringLiteral("OPTIONS")));
    for (const QString& o : options) {
        const bool found = std::any_of(tagged.begin(), tagged.end(), [&](const QString& t) {
            return t == o || t.startsWith(o + u' ') || t.startsWith(o + u',');
        });
        EXPECT_TRUE(found) << qPrintable(o) << " has no paragraph; tags: " << qPrintable(tagged.join(u" | "));
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, ManualPage,
                         testing::Values(PageCase{QStringLiteral("cs48213.1"), QStringLiteral("cs48213")},
                                         PageCase{QStringLiteral("cs48213-cli.1"), QStringLiteral("cs48213-cli")}),
                         [](const testing::TestParamInfo<PageCase>& info) {
                             return info.param.program == u"cs48213" ? std::string("Windows")
                                                                     : std::string("CommandLine");
                         });

// Every command of the command line starts a paragraph of its own, with every
// option its synopsis in `--help` shows: a command run into the paragraph
// before it, or an option left out, is found here.
TEST(CommandLineManualPage, HasAParagraphForEveryCommandWithItsOptions)
{
    const QStringList synopses = cliSynopses();
    ASSERT_GE(synopses.size(), 20);
    QString warnings;
    const QStringList tagged =
        tags(section(renderPage(kData + QStringLiteral("/cs48213-cli.1"), &warnings), QStringLiteral("COMMANDS")));
    ASSERT_FALSE(tagged.isEmpty());
    static const QRegularExpression optionWord(QStringLiteral("--[a-z-]+"));
    for (const QString& synopsis : synopses) {
        const QString name = synopsis.section(u' ', 0, 0);
        QStringList options;
        for (auto it = optionWord.globalMatch(synopsis); it.hasNext();) options << it.next().captured(0);
        const bool found = std::any_of(tagged.begin(), tagged.end(), [&](const QString& t) {
            if (t.section(u' ', 0, 0) != name) return false;
            return std::all_of(options.begin(), options.end(), [&](const QString& o) { return t.contains(o); });
        });
        EXPECT_TRUE(found) << "no paragraph for \"" << qPrintable(synopsis) << "\"";
    }
}

TEST(CommandLineManualPage, TellsWhatCheckSaysOfImagesThatDoNotMatch)
{
    QString warnings;
    const QString rendered = renderPage(kData + QStringLiteral("/cs48213-cli.1"), &warnings);
    const qsizetype check = rendered.indexOf(QStringLiteral("\n       check NAME [--json]\n"));
    ASSERT_GE(check, 0);
    const QString paragraph = rendered.mid(check, rendered.indexOf(QStringLiteral("\n       build "), check) - check);
    EXPECT_TRUE(paragraph.contains(QStringLiteral("standard error"))) << qPrintable(paragraph);
    EXPECT_TRUE(paragraph.contains(QStringLiteral("torn pair"))) << qPrintable(paragraph);
}

// ---- Menu entry ---------------------------------------------------------

TEST(DesktopEntry, Validates)
{
    const QString validate = requireProgram("desktop-file-validate", "desktop-file-utils");
    ASSERT_FALSE(validate.isEmpty());
    const ProgramRun r = run(validate, {kData + QStringLiteral("/cs48213.desktop")});
    EXPECT_EQ(r.code, 0);
    // Warnings and hints leave the exit code alone; they count here too.
    EXPECT_EQ(r.out + r.err, QString());
}

// ---- Copyright and changelog -------------------------------------------

// The copyright file is Debian's machine-readable form of LICENSE: one stanza
// for every file, the holder and the terms exactly as LICENSE states them.
TEST(CopyrightFile, StatesTheLicenceInDebiansForm)
{
    const QString copyright = readText(kBuiltData + QStringLiteral("/copyright"));
    const QString licence = readText(QStringLiteral(CS_SOURCE_DIR "/LICENSE"));
    ASSERT_TRUE(licence.startsWith(QStringLiteral("MIT License\n")));
    const QStringList lines = copyright.split(u'\n');
    ASSERT_GE(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"));
    EXPECT_TRUE(copyright.contains(QStringLiteral("\n\nFiles: *\n")));
    EXPECT_TRUE(copyright.contains(QStringLiteral("\nCopyright: 2026 The CS48213 Configurator authors\n")));
    EXPECT_TRUE(licence.contains(QStringLiteral("\nCopyright (c) 2026 The CS48213 Configurator authors\n")));

    // The terms: the continuation lines after "License: Expat", blank lines
    // written as " .", give back LICENSE from the line after the holder.
    const qsizetype at = lines.indexOf(QStringLiteral("License: Expat"));
    ASSERT_GE(at, 0);
    QString terms;
    for (qsizetype i = at + 1; i < lines.size() && lines[i].startsWith(u' '); ++i) {
        terms += (lines[i] == u" ." ? QString() : lines[i].mid(1)) + u'\n';
    }
    const QString afterHolder = licence.mid(licence.indexOf(u'\n', licence.indexOf(QStringLiteral("Copyright (c)"))) + 1);
    EXPECT_EQ(u'\n' + terms, afterHolder);
}

TEST(Changelog, ParsesAndItsNewestEntryIsThisVersion)
{
    const QString parse = requireProgram("dpkg-parsechangelog", "dpkg-dev");
    ASSERT_FALSE(parse.isEmpty());
    const ProgramRun r = run(parse, {QStringLiteral("-l"), kData + QStringLiteral("/changelog"), QStringLiteral("-S"),
                              QStringLiteral("Version")});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, QString());
    EXPECT_EQ(r.out.trimmed(), cs48213::kSoftwareVersion);
}

// ---- The maintainer script ---------------------------------------------

// The script runs against a root of its own ($DPKG_ROOT, with a blank in its
// path) and a setcap that writes down what it was asked.
class MaintainerScript : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        root_ = dir_.path() + QStringLiteral("/fake root");
        for (const char* program : {"cs48213", "cs48213-cli"}) {
            writeFile(root_ + QStringLiteral("/usr/bin/") + QLatin1String(program), "#!/bin/sh\n", true);
        }
        // The script's PATH: cat, and setcap only when a test puts one there.
        tools_ = dir_.path() + QStringLiteral("/tools");
        ASSERT_TRUE(QDir().mkpath(tools_));
        ASSERT_TRUE(QFile::link(QStandardPaths::findExecutable(QStringLiteral("cat")), tools_ + QStringLiteral("/cat")));
        log_ = dir_.path() + QStringLiteral("/setcap.log");
    }

    void withRange(const QByteArray& range)
    {
        writeFile(root_ + QStringLiteral("/proc/sys/net/ipv4/ping_group_range"), range);
    }

    void withFakeSetcap(int exitCode)
    {
        writeFile(tools_ + QStringLiteral("/setcap"),
                  QByteArray("#!/bin/sh\necho \"$*\" >> \"$SETCAP_LOG\"\nexit ") + QByteArray::number(exitCode) + '\n',
                  true);
    }

    ProgramRun configure(const QString& action = QStringLiteral("configure"), const QString& path = {})
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("DPKG_ROOT"), root_);
        env.insert(QStringLiteral("PATH"), path.isEmpty() ? tools_ : path);
        env.insert(QStringLiteral("SETCAP_LOG"), log_);
        return run(QStringLiteral("/bin/sh"), {kData + QStringLiteral("/postinst"), action, QStringLiteral("2.001")},
                   env);
    }

    QStringList setcapCalls() const
    {
        QFile f(log_);
        if (!f.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    QStringList grants() const
    {
        return {QStringLiteral("cap_net_raw+ep ") + root_ + QStringLiteral("/usr/bin/cs48213"),
                QStringLiteral("cap_net_raw+ep ") + root_ + QStringLiteral("/usr/bin/cs48213-cli")};
    }

    QTemporaryDir dir_;
    QString root_;
    QString tools_;
    QString log_;
};

struct RangeCase {
    const char* name;
    QByteArray range;   // empty: the setting cannot be read
    bool grants;
};

class PingGroupRange : public MaintainerScript, public testing::WithParamInterface<RangeCase> {};

TEST_P(PingGroupRange, GivesTheCapabilityOnlyWhereSomeGroupHasNoPingSocket)
{
    if (!GetParam().range.isEmpty()) withRange(GetParam().range);
    withFakeSetcap(0);
    const ProgramRun r = configure();
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(r.err, QString());
    const QStringList calls = setcapCalls();
    if (GetParam().grants) {
        EXPECT_EQ(calls, grants());
    } else {
        for (const QString& call : calls) EXPECT_TRUE(call.startsWith(QStringLiteral("-r "))) << qPrintable(call);
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, PingGroupRange,
                         testing::Values(RangeCase{"KernelDefaultNoGroup", "1\t0\n", true},
                                         RangeCase{"EveryGroup", "0\t2147483647\n", false},
                                         RangeCase{"OnlyGroupsFrom100", "100\t2147483647\n", true},
                                         RangeCase{"OnlyTheFirstThousand", "0\t1000\n", true},
                                         RangeCase{"Unreadable", "", true},
                                         RangeCase{"NotTwoNumbers", "0 2147483647 9\n", true}),
                         [](const testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

TEST_F(MaintainerScript, WithoutSetcapTheInstallGoesOnAndSaysWhatIsMissing)
{
    withRange("1\t0\n");
    const ProgramRun r = configure();
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("libcap2-bin"))) << qPrintable(r.err);
}

TEST_F(MaintainerScript, AFailedSetcapIsReportedAndTheInstallGoesOn)
{
    withRange("1\t0\n");
    withFakeSetcap(1);
    const ProgramRun r = configure();
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    EXPECT_EQ(setcapCalls(), grants());
    EXPECT_TRUE(r.err.contains(QStringLiteral("failed on /usr/bin/cs48213:"))) << qPrintable(r.err);
    EXPECT_TRUE(r.err.contains(QStringLiteral("failed on /usr/bin/cs48213-cli:"))) << qPrintable(r.err);
}

TEST_F(MaintainerScript, DoesNothingButConfigure)
{
    withRange("1\t0\n");
    withFakeSetcap(0);
    for (const char* action : {"abort-upgrade", "abort-remove", "abort-deconfigure", "triggered"}) {
        const ProgramRun r = configure(QLatin1String(action));
        EXPECT_EQ(r.code, 0) << action;
    }
    EXPECT_EQ(setcapCalls(), QStringList());
}

// The real setcap, where this test may use it (root, a file system with
// extended attributes): the programs end up with exactly cap_net_raw.
TEST_F(MaintainerScript, TheRealSetcapGivesCapNetRaw)
{
    const QString setcap = QStandardPaths::findExecutable(QStringLiteral("setcap"),
        {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    const QString getcap = QStandardPaths::findExecutable(QStringLiteral("getcap"),
        {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (setcap.isEmpty() || getcap.isEmpty()) GTEST_SKIP() << "setcap/getcap not installed (libcap2-bin)";
    const ProgramRun probe = run(setcap, {QStringLiteral("cap_net_raw+ep"), root_ + QStringLiteral("/usr/bin/cs48213")});
    if (probe.code != 0) GTEST_SKIP() << "this user cannot set capabilities here: " << qPrintable(probe.err);
    ASSERT_EQ(run(setcap, {QStringLiteral("-r"), root_ + QStringLiteral("/usr/bin/cs48213")}).code, 0);

    withRange("1\t0\n");
    const QString path = QFileInfo(setcap).path() + u':' + tools_;
    ProgramRun r = configure(QStringLiteral("configure"), path);
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    for (const char* program : {"cs48213", "cs48213-cli"}) {
        const ProgramRun caps = run(getcap, {root_ + QStringLiteral("/usr/bin/") + QLatin1String(program)});
        EXPECT_TRUE(caps.out.trimmed().endsWith(QStringLiteral(" cap_net_raw=ep"))) << qPrintable(caps.out);
    }

    // Once every group may open a ping socket, a new configure takes it back.
    withRange("0\t2147483647\n");
    r = configure(QStringLiteral("configure"), path);
    EXPECT_EQ(r.code, 0) << qPrintable(r.err);
    for (const char* program : {"cs48213", "cs48213-cli"}) {
        const ProgramRun caps = run(getcap, {root_ + QStringLiteral("/usr/bin/") + QLatin1String(program)});
        EXPECT_EQ(caps.out.trimmed(), QString()) << program;
    }
}

// ---- lintian ------------------------------------------------------------

// The package `cpack -G DEB` (or `./setup.sh deb`) made in the build folder,
// checked as a Debian maintainer would: no error, no warning. Skipped when no
// package was built since the programs, or lintian is not installed.
TEST(DebianPackage, LintianFindsNoErrorOrWarning)
{
    const QDir build(QStringLiteral(CS_BUILD_DIR));
    const QStringList built = build.entryList({QStringLiteral("cs48213_") + cs48213::kSoftwareVersion +
                                               QStringLiteral("_*.deb")}, QDir::Files);
    if (built.isEmpty()) GTEST_SKIP() << "no package built (cd build && cpack -G DEB)";
    const QString package = build.filePath(built.first());
    const QFileInfo deb(package);
    const QFileInfo program(kBin + QStringLiteral("/cs48213"));
    if (deb.lastModified() < program.lastModified()) GTEST_SKIP() << "the package is older than the programs";
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    if (lintian.isEmpty()) GTEST_SKIP() << "lintian is not installed (./setup.sh deb installs it)";

    const ProgramRun r = run(lintian, {QStringLiteral("--pedantic"), QStringLiteral("--display-info"), package},
                      QProcessEnvironment::systemEnvironment(), 280000);
    ASSERT_NE(r.code, -1) << qPrintable(r.err);
    QStringList complaints;
    for (const QString& line : r.out.split(u'\n')) {
        if (line.startsWith(QStringLiteral("E: ")) || line.startsWith(QStringLiteral("W: "))) complaints << line;
    }
    EXPECT_EQ(complaints, QStringList()) << qPrintable(r.out);
}

} // namespace
