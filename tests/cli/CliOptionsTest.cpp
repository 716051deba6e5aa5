/*
 * Checks the command-line handling shared by every cs48213-cli command: the help listing, unknown
 * options, agreement between the usage line and the help, the help command, "--" and option
 * values. Two helpers read the tool's own help text: listedCommands takes the top-level command
 * list, and helpOptions takes one command's options. The tests then drive each listed command
 * through runCliIn in a fresh TempRoot. Usage errors are expected to exit 2, with stderr starting
 * with the program's prefix.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "CliSupport.h"
#include "support/TempRoot.h"

namespace {

// The commands as the tool's help lists them: "  name  summary".
QStringList listedCommands()
{
    TempRoot root;
    const CliRun run = runCliIn(root.path(), {"--help"});
    QStringList names;
    bool inList = false;
    for (const QString& line : run.lines()) {
        // The list runs from the "commands:" line to the first empty line after it, and the first
        // word of each line is the command name.
        if (line == u"commands:") {
            inList = true;
        } else if (inList && line.isEmpty()) {
            break;
        } else if (inList) {
            names << line.trimmed().section(u' ', 0, 0);
        }
    }
    return names;
}

// The options a command's help lists, from the lines "  --name ..." below "options:".
QStringList helpOptions(const QString& command)
{
    TempRoot root;
    const CliRun run = runCliIn(root.path(), {command, "--help"});
    QStringList options;
    // Without an "options:" line indexOf gives -1, so mid(0) scans every line of the help.
    const qsizetype start = run.lines().indexOf(QStringLiteral("options:"));
    for (const QString& line : run.lines().mid(start + 1)) {
        // Only lines with two spaces and then "--" count, and only their first word, so "  --file
        // FILE ..." gives "--file".
        if (line.startsWith(QStringLiteral("  --"))) options << line.trimmed().section(u' ', 0, 0);
    }
    return options;
}

TEST(CliOptions, EveryCommandIsListedWithAOneLineSummary)
{
    const QStringList names = listedCommands();
    for (const char* name : {"settings", "texts", "version-check", "new", "list", "show", "set", "check", "build",
                             "inspect", "ports", "ping", "update", "log", "copy", "rename", "delete", "diff",
                             "export", "import", "help"}) {
        EXPECT_TRUE(names.contains(QLatin1String(name))) << name;
    }
    TempRoot root;
    const CliRun run = runCliIn(root.path(), {"--help"});
    for (const QString& line : run.lines()) {
        // Only lines indented by exactly two spaces are entries; deeper lines continue an entry
        // above them.
        if (!line.startsWith(QStringLiteral("  ")) || line.startsWith(QStringLiteral("   "))) continue;
        const QString name = line.trimmed().section(u' ', 0, 0);
        if (!names.contains(name)) continue;
        // The name, then its summary: a sentence of words, not the usage line.
        const QString summary = line.trimmed().mid(name.size()).trimmed();
        EXPECT_FALSE(summary.isEmpty()) << line.toStdString();
        // A summary that starts with "[" or "-" would be a usage line and not a sentence.
        EXPECT_FALSE(summary.startsWith(u'[') || summary.startsWith(u'-')) << line.toStdString();
    }
}

// An option a command does not declare is a usage error, never a name or a
// value: "new --jsno" once made a configuration called "--jsno".
TEST(CliOptions, AnUnknownOptionIsAUsageErrorForEveryCommand)
{
    const QStringList names = listedCommands();
    // At least 20 names are required, so that a help text which failed to parse cannot pass with
    // an empty list.
    ASSERT_GE(names.size(), 20);
    for (const QString& name : names) {
        // Four tails are tried: an unknown long option alone, one after a name, an unknown short
        // option before a name, and an unknown option with "=value".
        for (const QStringList& tail : {QStringList{"--jsno"}, QStringList{"Plant", "--jsno"}, QStringList{"-x", "Plant"},
                                         QStringList{"--jsno=1", "Plant"}}) {
            TempRoot root;
            // Plant exists so that a command wanting a name has one, and the check below can see
            // that it is untouched.
            root.mkdir("PROJECTS/Plant/bin");
            const CliRun run = runCliIn(root.path(), QStringList{name} + tail);
            const std::string what = (name + u' ' + tail.join(u' ')).toStdString();
            EXPECT_EQ(run.code, 2) << what << "\n" << run.err.toStdString();
            EXPECT_TRUE(run.err.startsWith("cs48213-cli: " + name.toUtf8() + ": unknown option -")) << what << "\n"
                                                                                                 << run.err.toStdString();
            EXPECT_TRUE(run.err.contains("\nusage: cs48213-cli [--root DIR] " + name.toUtf8())) << what;
            EXPECT_TRUE(run.out.isEmpty()) << what;
            // The refused command made nothing, such as a configuration named "--jsno", and
            // removed nothing.
            EXPECT_EQ(QDir(root.file("PROJECTS")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                      QStringList{"Plant"})
                << what;
        }
    }
}

// The usage line, the help and the check of the options read one declaration.
TEST(CliOptions, TheUsageLineAndTheHelpNameTheSameOptions)
{
    for (const QString& name : listedCommands()) {
        TempRoot root;
        const CliRun help = runCliIn(root.path(), {name, "--help"});
        EXPECT_EQ(help.code, 0) << name.toStdString();
        const QString usage = help.lines().value(0);
        ASSERT_TRUE(usage.startsWith(QStringLiteral("usage: cs48213-cli [--root DIR] ") + name)) << usage.toStdString();
        QStringList inUsage;
        // Every "[--name" in the usage line is captured, matching from the command name on so that
        // "[--root" before it is skipped.
        const QRegularExpression option(QStringLiteral("\\[(--[a-z-]+)"));
        for (auto m = option.globalMatch(usage.mid(usage.indexOf(name))); m.hasNext();) inUsage << m.next().captured(1);
        QStringList inHelp = helpOptions(name);
        // The help lists --help, --quiet and "--", which the usage line is not expected to name.
        inHelp.removeAll(QStringLiteral("--help"));
        inHelp.removeAll(QStringLiteral("--quiet"));
        inHelp.removeAll(QStringLiteral("--"));
        EXPECT_EQ(inUsage, inHelp) << name.toStdString();
        // Each option the help names is taken: it is no usage error of its own.
        for (const QString& o : inHelp) {
            // "x" serves as a value for options that take one, and with --help after it, exit 0
            // shows the option was recognised, since an unknown one would exit 2.
            const CliRun run = runCliIn(root.path(), {name, o, "x", "--help"});
            EXPECT_EQ(run.code, 0) << name.toStdString() << " " << o.toStdString() << run.err.toStdString();
        }
    }
}

TEST(CliOptions, HelpCommandPrintsWhatHelpOptionsPrint)
{
    TempRoot root;
    // Help with no name prints the same as --help.
    EXPECT_EQ(runCliIn(root.path(), {"help"}).out, runCliIn(root.path(), {"--help"}).out);
    for (const char* name : {"set", "update", "help"}) {
        const CliRun viaCommand = runCliIn(root.path(), {"help", name});
        EXPECT_EQ(viaCommand.code, 0);
        EXPECT_EQ(viaCommand.out, runCliIn(root.path(), {name, "--help"}).out) << name;
        EXPECT_EQ(viaCommand.out, runCliIn(root.path(), {name, "-h"}).out) << name;
    }
    const CliRun unknown = runCliIn(root.path(), {"help", "frobnicate"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.out.isEmpty());
    EXPECT_TRUE(unknown.err.startsWith("cs48213-cli: unknown command frobnicate")) << unknown.err.toStdString();
    // Help takes at most one command name, so two names are a usage error.
    EXPECT_EQ(runCliIn(root.path(), {"help", "set", "show"}).code, 2);
}

// "--" ends the options of every command: what follows is an argument even
// when it starts with "-".
TEST(CliOptions, DoubleDashEndsTheOptionsOfEveryCommand)
{
    TempRoot root;
    // After "--", "--jsno" is taken as a name and a configuration of that name is made.
    CliRun run = runCliIn(root.path(), {"new", "--", "--jsno"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(root.exists("PROJECTS/--jsno/bin"));
    run = runCliIn(root.path(), {"new", "--", "Plant3"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(root.exists("PROJECTS/Plant3/bin"));

    // A trailing "--" with nothing after it is accepted.
    run = runCliIn(root.path(), {"list", "--json", "--"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.out.contains("\"--jsno\"")) << run.out.toStdString();

    run = runCliIn(root.path(), {"set", "--", "Plant3", "Device_Type_Type=0", "Port_0_DevID=7"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    run = runCliIn(root.path(), {"set", "--", "--jsno", "Port_0_DevID=9"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(runCliIn(root.path(), {"show", "--", "Plant3"}).lines().contains(QStringLiteral("Port_0_DevID=7")));
    EXPECT_TRUE(runCliIn(root.path(), {"show", "--", "--jsno"}).lines().contains(QStringLiteral("Port_0_DevID=9")));

    // A name holding "=": the second "--" ends the names.
    run = runCliIn(root.path(), {"new", "a=b"});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // The first "--" ends the options and the second ends the names, so "a=b" is a configuration
    // and not an assignment.
    run = runCliIn(root.path(), {"set", "--", "a=b", "--", "Port_0_DevID=5"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // Even without a first "--", "a=b" before the "--" is read as the name.
    run = runCliIn(root.path(), {"set", "a=b", "--", "Port_0_DevID=6"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(runCliIn(root.path(), {"show", "a=b"}).lines().contains(QStringLiteral("Port_0_DevID=6")));

    // Options before "--", names after.
    // (1: no update program here; the command line is printed all the same.)
    run = runCliIn(root.path(), {"update", "--port", "COM3", "--dry-run", "--", "Plant3"});
    EXPECT_EQ(run.code, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("\\\\.\\COM3 ")) << run.out.toStdString();
    run = runCliIn(root.path(), {"update", "--", "Plant3", "--port", "COM3"});
    // After "--", "--port" and "COM3" are arguments, so the command fails as a usage error.
    EXPECT_EQ(run.code, 2) << "after -- an option is an argument";

    // "ping -- ADDRESS" reaches the echo check: no usage error.
    run = runCliIn(root.path(), {"ping", "--", "127.0.0.1"});
    // Only a usage error is ruled out; whether the echo check succeeds or fails does not matter
    // here.
    EXPECT_NE(run.code, 2) << run.err.toStdString();

    run = runCliIn(root.path(), {"delete", "--yes", "--", "--jsno"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    // Delete after "--" removed the configuration named "--jsno".
    EXPECT_FALSE(root.exists("PROJECTS/--jsno"));
}

TEST(CliOptions, OptionValuesAndFlagsAreChecked)
{
    TempRoot root;
    root.mkdir("PROJECTS/Plant/bin");
    // Each case is a usage error: a missing value, a value given to a flag, or a partial option
    // name that must not match as a prefix.
    const QStringList cases[] = {
        {"texts", "--language"},           // a value missing
        {"list", "--json=yes"},            // a flag given a value
        {"version-check", "--server"},
        {"diff", "Plant", "--file"},
        {"show", "Plant", "--value"},      // not a prefix match
    };
    for (const QStringList& args : cases) {
        const CliRun run = runCliIn(root.path(), args);
        EXPECT_EQ(run.code, 2) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains("usage:")) << args.join(u' ').toStdString();
    }
    // "=" and a separate word give the same value.
    EXPECT_EQ(runCliIn(root.path(), {"texts", "--language=Deutsch"}).out,
              runCliIn(root.path(), {"texts", "--language", "Deutsch"}).out);
}

} // namespace
