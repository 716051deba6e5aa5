/*
 * Registers and runs the commands that turn a configuration's parameters into device images and
 * hand them to an external update program: build, inspect, ports, ping, update and log. The usual
 * path goes through a HeadlessSession. openLocked opens and locks the named configuration,
 * buildAllowed applies the parameter checks (build only) and buildImages writes both images.
 * update then fills a HandOffPlan from the session's folders and the parsed options. A serial
 * device gets a command line; an Ethernet device must answer the echo check, and then the plan
 * writes a job file. In both cases checksAllow reports problems, the update lock is taken and
 * startUpdater runs and logs the program, unless --dry-run stops first. inspect, ports and ping
 * need no session.
 */
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>

#include "Cli.h"
#include "CommandOutput.h"
#include "HeadlessSession.h"
#include "core/util/Files.h"
#include "platform/IcmpPinger.h"
#include "platform/QtProgramRunner.h"
#include "platform/SystemPortLister.h"
#include "core/update/Address.h"
#include "core/update/ComPorts.h"
#include "core/startup/Startup.h"
#include "core/config/ToolState.h"
#include "core/texts/TextCatalogue.h"
#include "core/update/EchoCheck.h"
#include "core/image/DeviceImage.h"
#include "core/update/HandOff.h"
#include "core/update/HandOffPlan.h"
#include "core/update/UpdateJob.h"
#include "core/config/Configurations.h"
#include "core/util/FileLock.h"
#include "core/util/TextEscape.h"
#include "core/update/UpdateLog.h"
#include "core/util/Paths.h"
#include "core/texts/TextIds.h"
#include "core/params/ParameterChecks.h"
#include "core/params/ParameterSet.h"
#include "core/util/FileNames.h"

namespace cs48213 {

namespace {

// ping: a request that could not be sent, told apart from "no reply" (1).
constexpr int kExitNotSent = 3;

// Opens configuration NAME and takes its lock, held to the end of the
// command, so no other writer changes ParGen.xml or the images between the
// build and the hand-off. `error`, when given, receives what was reported.
bool openLocked(HeadlessSession& h, const QString& name, QString* error = nullptr)
{
    // Locking is tried only after the open succeeded. The same Result then carries whichever step
    // failed, so one message covers both steps.
    Result<void> opened = h.open(name);
    if (opened) opened = h.lock();
    // On success the caller's error string is left untouched; only a failure writes it.
    if (!opened && error) *error = h.message(opened.error());
    return opened.has_value();
}

// What the main window's update step does before its update window opens:
// both images written. Returns the device
// type, or nothing after reporting why not.
std::optional<DeviceType> buildImages(CliEnv& env, const HeadlessSession& h, QString* error = nullptr)
{
    // Returns the device type the build settled on. On failure the message is printed here and
    // also copied to error, so the caller's outcome can carry the same text.
    const Result<DeviceType> built = buildAndSaveImages(h.state.configuration.parGenFile, h.state.configuration.folder);
    if (!built) {
        env.io.err(QStringLiteral("cs48213-cli: ") + h.message(built.error()));
        if (error) *error = h.message(built.error());
        return std::nullopt;
    }
    return *built;
}

// The checks of the parameter window guard the build: values it would refuse
// are not compiled into images unless `force`. A configuration whose
// parameters were never confirmed builds the images of a serial device with
// no parameters; that is said, with what to do.
bool buildAllowed(CliEnv& env, const HeadlessSession& h, const QString& name, bool force, QString* error)
{
    // Every message of this check starts with the configuration name, so several names built in
    // one run stay apart.
    const QString prefix = name + QStringLiteral(": ");
    const Result<ParGenLoad> load = loadParGen(h.state.configuration.parGenFile);
    if (!load) return true;   // the build names what cannot be read
    // A missing ParGen.xml does not refuse the build. The images still get written, and the
    // warning tells how to write the parameters first.
    if (!load->exists) {
        env.io.fail(QStringLiteral("warning: %1there is no ParGen.xml: the images are those of a device without "
                                   "Ethernet port with no parameters set; 'cs48213-cli set %2 Element=value ...' "
                                   "(or the parameter window's OK) writes the parameters first")
                        .arg(prefix, name));
        return true;
    }
    const ParGenSet& set = load->values;
    // firstFailedRule returns the catalogue index of the first rule the values break, or 0 when
    // all pass. Its second argument is whether the device-type parameter's index is nonzero.
    const int failed = firstFailedRule(set, set.index(ParId::DeviceType) != 0);
    if (failed == 0) return true;
    // --force turns the refusal into a warning naming the same check, and the build goes on.
    if (force) {
        env.io.fail(QStringLiteral("warning: %1built despite the checks (--force): %2").arg(prefix, h.catalogue[failed]));
        return true;
    }
    const QString refusal = h.catalogue[failed];
    env.io.fail(prefix + refusal);
    env.io.fail(prefix + QStringLiteral("the checks refuse ParGen.xml; no image was written ('check %1' names the "
                                        "element, --force builds anyway)").arg(name));
    // Only the check's own text goes into the outcome, without the name prefix or the hint line.
    if (error) *error = refusal;
    return false;
}

// One session serves every name. Each name is opened, locked, checked and built in turn, and a
// failure does not stop the names after it. The printer is told whether there is a single name,
// which decides its line form. The exit is kExitFailed when any name failed.
int runBuild(CliEnv& env, const CommandArgs& args, const Command& self)
{
    const QStringList& names = args.positional;
    if (names.isEmpty()) return usageError(env.io, self, QStringLiteral("give one configuration name"));
    HeadlessSession h(env);
    h.start();
    bool allBuilt = true;
    BuildPrinter printer(env.io, outputForm(args), names.size() == 1);
    for (const QString& name : names) {
        // Starts out holding only the name. deviceType and files are filled only by a successful
        // build, error only by a failed step.
        BuildOutcome outcome{name, {}, {}, {}};
        std::optional<DeviceType> type;
        // Short-circuit order: the checks run only on an opened and locked configuration, and the
        // images are built only when the checks allow it.
        if (openLocked(h, name, &outcome.error) && buildAllowed(env, h, name, args.has("--force"), &outcome.error)) {
            type = buildImages(env, h, &outcome.error);
        }
        if (type) {
            outcome.deviceType = int(*type);
            // Both image paths are the fixed bin names inside the configuration folder, in native
            // separators for display.
            outcome.files = QStringList{QDir::toNativeSeparators(joinPath(h.state.configuration.folder, kBankInFolder)),
                                        QDir::toNativeSeparators(joinPath(h.state.configuration.folder, kBankKInFolder))};
        } else {
            allBuilt = false;
        }
        printer.add(outcome);
    }
    printer.finish();
    return allBuilt ? kExitOk : kExitFailed;
}

// Reads and decodes one image file; nothing after reporting why not.
std::optional<ImageReport> decodeImageFile(CliEnv& env, const QString& path)
{
    const Result<QByteArray> file = readWholeFile(path);
    if (!file) {
        env.io.err(QStringLiteral("cs48213-cli: ") + file.error().reason);
        return std::nullopt;
    }
    ImageReport report = inspectImage(*file);
    // An Unknown kind is reported with the file's real byte count beside the two valid image
    // sizes; a 10-byte file gives "holds 10 bytes".
    if (report.kind == ImageReport::Kind::Unknown) {
        env.io.err(QStringLiteral("cs48213-cli: \"%1\" holds %2 bytes: a bank.bin holds 4 or 17, a bankK.bin 2048")
                       .arg(QDir::toNativeSeparators(path))
                       .arg(file->size()));
        return std::nullopt;
    }
    return report;
}

// One file is decoded and printed; two files are decoded and compared. Here the parameter is named
// options and its positional list args.
int runInspect(CliEnv& env, const CommandArgs& options, const Command& self)
{
    const QStringList& args = options.positional;
    if (args.isEmpty() || args.size() > 2) {
        return usageError(env.io, self, QStringLiteral("give one image file, or two to compare"));
    }
    // --json with two files is refused before either file is read.
    if (args.size() == 2 && options.has("--json")) {
        return usageError(env.io, self, QStringLiteral("--json takes one image file"));
    }
    const std::optional<ImageReport> report = decodeImageFile(env, args[0]);
    if (!report) return kExitFailed;
    if (args.size() == 1) {
        printImage(env.io, imageOutputOf(QDir::toNativeSeparators(args[0]), report->lines, report->checksumOk),
                   outputForm(options));
        // A readable image with a bad checksum still prints all its fields, but the exit is
        // kExitFailed.
        return report->checksumOk ? kExitOk : kExitFailed;
    }
    const std::optional<ImageReport> other = decodeImageFile(env, args[1]);
    if (!other) return kExitFailed;
    // Images of different kinds are refused instead of compared.
    if (other->kind != report->kind) {
        env.io.err(QStringLiteral("cs48213-cli: \"%1\" and \"%2\" are not the same kind of image")
                       .arg(QDir::toNativeSeparators(args[0]), QDir::toNativeSeparators(args[1])));
        return kExitFailed;
    }
    // Equal images print nothing. The exit is kExitOk whatever the checksums are, since the
    // comparison does not look at checksumOk.
    for (const QString& line : imageDifferences(*report, *other)) env.io.out(line);
    return kExitOk;
}

int runPorts(CliEnv& env, const CommandArgs& options, const Command& self)
{
    const QStringList& args = options.positional;
    if (!args.isEmpty()) return usageError(env.io, self, QStringLiteral("unexpected argument %1").arg(args.first()));
    // The port list is read from the system on each run; layout and order are left to printPorts.
    SystemPortLister lister;
    printPorts(env.io, lister.list(), outputForm(options));
    return kExitOk;
}

int runPing(CliEnv& env, const CommandArgs& options, const Command& self)
{
    const QStringList& args = options.positional;
    if (args.size() != 1) return usageError(env.io, self, QStringLiteral("give one address"));
    // The address is checked before any request, so a malformed one is a usage error and never
    // reaches the pinger.
    if (!dottedIpv4(args[0])) {
        return usageError(env.io, self, QStringLiteral("ADDRESS takes four decimal numbers 0..255, not \"%1\"").arg(args[0]));
    }
    IcmpPinger pinger;
    const EchoOutcome check = EchoCheck(pinger).run(args[0]);
    if (check.answered()) {
        env.io.out(QStringLiteral("reply"));
        return kExitOk;
    }
    // Any result other than NoAnswer means the request itself went wrong. Its error text goes to
    // standard error and the exit is 3 instead of 1.
    if (check.result != EchoResult::NoAnswer) {
        env.io.err(QStringLiteral("cs48213-cli: ") + check.error);
        return kExitNotSent;
    }
    env.io.out(QStringLiteral("no reply"));
    return kExitFailed;
}

// The parsed options of `update`; parseUpdateArgs ensures exactly one of port and ip is set. The
// defaults are what a run with no options gets: firmware and configuration, with read back on.
struct UpdateArgs {
    QString name;
    // A COM number from 1 to 256, absent when --ip was given.
    std::optional<int> port;
    // Already normalised by normalIpv4; empty when --port was given.
    QString ip;
    UpdateOption option = UpdateOption::FirmwareAndConfiguration;
    bool readBack = true;
    bool dryRun = false;
    bool force = false;
};

// Reads the arguments of `update`; returns an error text for a usage error.
QString parseUpdateArgs(const CommandArgs& args, UpdateArgs& out)
{
    // --port accepts only "COM" followed by one to three ASCII digits with no leading zero, valued
    // 1 to 256. COM7 gives 7; COM07, COM257 and com7 are refused, because the prefix test is
    // case-sensitive.
    if (args.has("--port")) {
        const QString value = args.value("--port");
        const QString digits = value.startsWith(QStringLiteral("COM")) ? value.mid(3) : QString();
        bool ok = !digits.isEmpty() && !digits.startsWith(u'0') && digits.size() <= 3;
        // QChar::isDigit alone would also accept digits of other scripts; the below-128 test keeps
        // to ASCII.
        for (const QChar c : digits) ok = ok && c.isDigit() && c.unicode() < 128;
        // n stays 0 for an invalid value, so the range test below refuses it.
        const int n = ok ? digits.toInt() : 0;
        if (n < 1 || n > 256) return QStringLiteral("--port takes COM1 .. COM256, not \"%1\"").arg(value);
        out.port = n;
    }
    if (args.has("--ip")) {
        const QString value = args.value("--ip");
        if (!dottedIpv4(value)) return QStringLiteral("--ip takes four decimal numbers 0..255, not \"%1\"").arg(value);
        // One form for the echo check, the job file and the log.
        out.ip = *normalIpv4(value);
    }
    if (args.has("--option")) {
        const QString value = args.value("--option");
        // Compared as text, so "00" or "+1" are refused; the digit then becomes the UpdateOption
        // value.
        if (value != u"0" && value != u"1" && value != u"2") return QStringLiteral("--option takes 0, 1 or 2");
        out.option = UpdateOption(value.toInt());
    }
    out.readBack = !args.has("--no-read-back");
    out.dryRun = args.has("--dry-run");
    out.force = args.has("--force");
    // The flag values are checked first, then the name. The --port/--ip choice is checked last, so
    // a missing name is reported even when both flags are absent.
    if (args.positional.isEmpty()) return QStringLiteral("give the configuration name");
    if (args.positional.size() > 1) return QStringLiteral("unexpected argument %1").arg(args.positional[1]);
    out.name = args.positional[0];
    // Equal presence means both flags or neither was given; either case is a usage error.
    if (args.has("--port") == args.has("--ip")) return QStringLiteral("give either --port COM<n> or --ip A.B.C.D");
    return {};
}

// The checks before the start: each problem on its own line. Without
// --force a problem refuses the update; a dry run only reports them.
bool checksAllow(CliEnv& env, const HandOffPlan& plan, const UpdateArgs& a, QtProgramRunner& runner,
                 const TextCatalogue& texts, QStringList& problems)
{
    // plan.problems uses the program runner and a fresh port lister. The result also goes back to
    // the caller, which needs it for the dry-run exit code and the log record.
    SystemPortLister lister;
    problems = plan.problems(&runner, &lister, texts);
    if (problems.isEmpty()) return true;
    // A dry run goes on despite problems so it can still show what it would hand over; its exit
    // code reflects them later.
    const bool goOn = a.force || a.dryRun;
    for (const QString& line : problems) env.io.err(QStringLiteral("cs48213-cli: %1").arg(line));
    if (!goOn) env.io.err(QStringLiteral("cs48213-cli: nothing was started; --force starts the update anyway"));
    return goOn;
}

// Starts the update program and waits as the window does: polls every 10 ms
// and stops waiting after 150 s. The program's output goes on to standard
// error as it comes; its exit code goes to standard output, the verdict to
// standard error, and the record to the log.
int startUpdater(CliEnv& env, const HandOffPlan& plan, QtProgramRunner& runner, const QString& parameter,
                 const QStringList& problems, const TextCatalogue& texts)
{
    // The record is built from the problems before the program starts, and is logged together with
    // the run's outcome after it ends.
    const UpdateRecord record = plan.record(problems);
    const ProgramRun run = runProgram(
        &runner, plan.updater(), parameter, false, kProgramWaitLimitMs,
        [](ProgramWait& wait) {
            // The loop does nothing but call poll, each call waiting up to kProgramPollMs, until
            // poll returns true.
            while (!wait.poll(kProgramPollMs)) {
            }
        },
        [&](const QByteArray& part) { env.io.writeErr(part); });
    // An exit code is printed only when run.end is set and the program did not crash; otherwise
    // standard output gets nothing.
    if (run.end && !run.end->crashed) env.io.out(QString::number(run.end->exitCode));
    env.io.err(QStringLiteral("cs48213-cli: ") + verdictLine(run, texts));
    // A failure to write the log is reported but does not change the exit code, which depends only
    // on the run.
    if (const Result<void> logged = plan.log(record, run, texts); !logged) {
        env.io.err(QStringLiteral("cs48213-cli: ") + errorMessage(logged.error(), texts));
    }
    return run.kind == ProgramRun::Kind::Succeeded ? kExitOk : kExitFailed;
}

// Takes the tool's update lock, held by the plan until the update program
// has ended or the wait for it has run out.
bool lockUpdate(CliEnv& env, HandOffPlan& plan, const TextCatalogue& texts)
{
    const Result<void> locked = plan.lock(texts);
    if (!locked) env.io.fail(errorMessage(locked.error(), texts));
    return bool(locked);
}

// Steps run in this order: arguments, name, open and lock, build, device type against port form,
// plan, then the serial or Ethernet path. Usage errors go through usageError; every other refusal
// returns kExitFailed.
int runUpdate(CliEnv& env, const CommandArgs& args, const Command& self)
{
    UpdateArgs a;
    const QString problem = parseUpdateArgs(args, a);
    if (!problem.isEmpty()) return usageError(env.io, self, problem);
    // The name goes onto the update program's command line, exactly and on
    // one line; a folder made outside the tool may hold what no name may.
    if (!isConfigurationName(a.name)) {
        env.io.err(QStringLiteral("cs48213-cli: \"%1\" cannot go on the update program's command line: "
                                  "the name holds a character a configuration name may not")
                       .arg(escapeLine(a.name)));
        return kExitFailed;
    }
    HeadlessSession h(env);
    if (!openLocked(h, a.name)) return kExitFailed;
    // The images are rebuilt on every run, dry run included, so what is handed over matches the
    // current ParGen.xml.
    const std::optional<DeviceType> type = buildImages(env, h);
    if (!type) return kExitFailed;
    // The device type picks the update, as it picks the window's mode.
    if (*type == DeviceType::Serial && a.port == std::nullopt) {
        env.io.err(QStringLiteral("cs48213-cli: \"%1\" is a device without Ethernet port: update it with --port COM<n>")
                       .arg(a.name));
        return kExitFailed;
    }
    // Because parseUpdateArgs required exactly one of --port and --ip, an absent port means an
    // address was given. Either mismatch stops before anything is handed over.
    if (*type == DeviceType::Ethernet && a.port != std::nullopt) {
        env.io.err(QStringLiteral("cs48213-cli: \"%1\" is a device with Ethernet port: update it with --ip A.B.C.D")
                       .arg(a.name));
        return kExitFailed;
    }
    const ToolState& s = h.state;
    const TextCatalogue& texts = h.catalogue;
    HandOffChoice choice;
    choice.deviceType = *type;
    // The number goes back to text form, so 7 becomes "COM7"; for an Ethernet device the port
    // stays unset and the address is used.
    if (a.port) choice.port = QStringLiteral("COM%1").arg(*a.port);
    choice.address = a.ip;
    choice.option = a.option;
    choice.readBack = a.readBack;
    // The plan gets the program folder, the master folder, the configuration folder and the
    // ParGen.xml path, plus the choice built above.
    HandOffPlan plan({s.exeDir, s.masterDir, s.configuration.folder, s.configuration.parGenFile}, choice);
    // A non-empty text means the plan refuses its folders; the update stops before any lock, check
    // or echo request.
    if (const QString refused = plan.refusedFolderText(texts); !refused.isEmpty()) {
        env.io.fail(refused);
        return kExitFailed;
    }
    QtProgramRunner runner;
    // The runner gets the catalogue for its own messages and is shared by the checks and the run,
    // so it lives to the end of this function.
    runner.useTexts(&texts);
    QStringList problems;
    if (*type == DeviceType::Serial) {
        // Serial path: the lock comes before the checks and is skipped on a dry run, which then
        // only prints the command line.
        if (!a.dryRun && !lockUpdate(env, plan, texts)) return kExitFailed;
        if (!checksAllow(env, plan, a, runner, texts, problems)) return kExitFailed;
        if (a.dryRun) {
            env.io.out(plan.commandLine());
            return problems.isEmpty() ? kExitOk : kExitFailed;
        }
        return startUpdater(env, plan, runner, plan.commandLine(), problems, texts);
    }
    // Ethernet path: the echo check comes before the plan's checks. A device that does not answer
    // stops the update, and --force does not override this.
    if (!a.dryRun) {
        IcmpPinger pinger;
        const EchoOutcome check = EchoCheck(pinger).run(a.ip);
        if (!check.answered()) {
            env.io.fail(echoFailureText(check, QCoreApplication::applicationFilePath(), texts, true));
            return kExitFailed;
        }
    }
    if (!checksAllow(env, plan, a, runner, texts, problems)) return kExitFailed;
    // Unlike the serial path, the lock is also taken on a dry run and is held while writeJob
    // writes the job file.
    if (!lockUpdate(env, plan, texts)) return kExitFailed;
    if (const Result<void> saved = plan.writeJob(); !saved) {
        env.io.err(QStringLiteral("cs48213-cli: ") + h.message(saved.error()));
        return kExitFailed;
    }
    // The dry run ends after the job file is written, printing its path; the exit reflects the
    // problems found.
    if (a.dryRun) {
        env.io.out(plan.jobFile());
        return problems.isEmpty() ? kExitOk : kExitFailed;
    }
    // The Ethernet update program starts with an empty parameter; what it needs was written to the
    // job file above.
    return startUpdater(env, plan, runner, QString(), problems, texts);
}

// The configuration is opened and locked only to get its folder. The records are streamed by
// forEachUpdateRecord into printUpdateLog, which receives them through the callback.
int runLog(CliEnv& env, const CommandArgs& options, const Command& self)
{
    if (options.positional.isEmpty()) return usageError(env.io, self, QStringLiteral("give the configuration name"));
    if (options.positional.size() > 1) {
        return usageError(env.io, self, QStringLiteral("unexpected argument %1").arg(options.positional[1]));
    }
    const QString& name = options.positional[0];
    HeadlessSession h(env);
    if (!openLocked(h, name)) return kExitFailed;
    // A local copy of the folder path, which the callback passed to printUpdateLog captures by
    // reference.
    const QString folder = h.state.configuration.folder;
    // The log is read record by record, never whole: a long commissioning
    // history must not cost its size many times over in memory.
    return printUpdateLog(
        env.io, [&](const std::function<void(const QJsonObject&)>& each) { return forEachUpdateRecord(folder, each); },
        outputForm(options));
}

} // namespace

// Commands are appended in this order. Each entry gives name, summary, positional synopsis,
// options with value names, help text and run function.
void addUpdateCommands(std::vector<Command>& commands)
{
    commands.push_back({QStringLiteral("build"), QStringLiteral("compiles the device images of configurations"), QStringLiteral("NAME..."),
        {{QStringLiteral("--force"), {}, QStringLiteral("build even when the parameter window's checks refuse ParGen.xml")},
         {QStringLiteral("--json"), {}, QStringLiteral("one JSON document: {\"results\": [{\"configuration\", \"ok\",\n"
                                                       "\"deviceType\" and \"files\", or \"error\"} ...]}")}},
        QStringLiteral(
        "Compiles PROJECTS/NAME/ParGen.xml into the device images bin/bank.bin and bin/bankK.bin,\n"
        "as step 3 of the main window does before the update window opens, and prints the device\n"
        "type on one line: 0 (without Ethernet port, serial update) or 1 (with Ethernet port, UDP\n"
        "update). A ParGen.xml that cannot be parsed, or an image that cannot be written: message,\n"
        "exit 1; no image is half-written. Values the parameter window's checks refuse (a\n"
        "hand-edited Port_0_DevID=0): the check's message, exit 1, the images unchanged, unless\n"
        "--force. No ParGen.xml: the images of a device without Ethernet port with no parameters\n"
        "are built, with a warning saying so.\n"
        "Several names: one line each, \"NAME: 0\" or \"NAME: 1\", the failures on standard error;\n"
        "exit 1 when any failed."),
                        runBuild});
    commands.push_back({QStringLiteral("inspect"), QStringLiteral("decodes a device image, or compares two"), QStringLiteral("FILE | OLD NEW"),
        {{QStringLiteral("--json"), {}, QStringLiteral("(one image) one JSON document: {\"file\", \"image\" (\"bank\" or\n"
                                                       "\"bankK\"), \"checksumOk\" (true or false), \"fields\": {field:\n"
                                                       "value}}, every field of the lines but image and checksum, a\n"
                                                       "decimal value as a JSON number, an address as a string")}},
        QStringLiteral(
        "Decodes a bank.bin (4 or 17 bytes) or a bankK.bin (2048 bytes): one field=value line per\n"
        "meaningful field, the first one image=bank or image=bankK. The last line is checksum=ok or\n"
        "checksum=bad: for a bankK.bin the stored sum of bytes 0x000..0x7FB, for a bank.bin (which\n"
        "carries no sum) its fixed header 4. Exit 1 when the checksum is bad or the size matches\n"
        "neither image.\n"
        "With two images of the same kind (for example bin/previous/bankK.bin and bin/bankK.bin),\n"
        "prints one line 'field: old -> new' per field that differs, nothing when none does; exit 0."),
                        runInspect});
    // The COM numbering this help describes is done by SystemPortLister; this command only prints
    // what the lister returns.
    commands.push_back({QStringLiteral("ports"), QStringLiteral("lists the serial ports with their COM numbers"), {},
        {{QStringLiteral("--json"), {}, QStringLiteral("one JSON document: {\"ports\": [{\"name\", \"number\", \"device\",\n"
                                                       "\"description\"} ...]}")}},
        QStringLiteral(
        "Lists the serial ports present on this computer, one line each, COM<n> <device path>,\n"
        "then what the system knows of the adapter when it knows something (manufacturer,\n"
        "product, serial number in brackets: \"COM33 /dev/ttyUSB0 FTDI FT232R USB UART (A10K3XYZ)\"),\n"
        "ascending. On Linux /dev/ttyS<k> is COM(k+1) (k < 32, only with a real UART behind it),\n"
        "/dev/ttyUSB<k> is COM(33+k) (k < 32) and /dev/ttyACM<k> is COM(65+k) (k < 192). A port\n"
        "held by another program is listed too."),
                        runPorts});
    // ping has no options; its exit codes 0, 1, 2 and 3 are those of runPing and usageError.
    commands.push_back({QStringLiteral("ping"), QStringLiteral("runs the echo check on a device address"), QStringLiteral("ADDRESS"), {},
        QStringLiteral(
        "The echo check of the update window on a dotted address (four decimal numbers): echo\n"
        "requests of 400 ms each until two are answered or 5 s have passed. Prints \"reply\" (exit\n"
        "0) or \"no reply\" (exit 1); a request that cannot be sent (no permission, no route)\n"
        "gives the system's reason on standard error, exit 3. An ADDRESS that is not four decimal\n"
        "numbers 0 to 255 is a usage error, exit 2."),
                        runPing});
    // The help's statements on waiting, option values, port forms and exit codes rest on
    // parseUpdateArgs, runUpdate, startUpdater and kProgramWaitLimitMs; a change to one of them
    // means a change here too.
    commands.push_back({QStringLiteral("update"), QStringLiteral("builds the images and hands them to the update program"),
        QStringLiteral("NAME"),
        {{QStringLiteral("--port"), QStringLiteral("COM<n>"), QStringLiteral("device without Ethernet port: Ser_48213_Update.exe with the\ncommand line")},
         {QStringLiteral("--ip"), QStringLiteral("A.B.C.D"), QStringLiteral("device with Ethernet port: the echo check first, then\nEthernet_Update.xml and Ethernet_Update.exe")},
         {QStringLiteral("--option"), QStringLiteral("0|1|2"), QStringLiteral("0 firmware + configuration (default), 1 firmware, 2 configuration")},
         {QStringLiteral("--no-read-back"), {}, QStringLiteral("the update program does not read back what it wrote")},
         {QStringLiteral("--force"), {}, QStringLiteral("start the update program despite the problems found")},
         {QStringLiteral("--dry-run"), {}, QStringLiteral("stop before the echo check and the start: the serial form prints\n"
                                                          "the command line, the IP form writes Ethernet_Update.xml and\n"
                                                          "prints its path; exit 1 when the checks found problems,\n"
                                                          "0 only when the real run would start")}},
        QStringLiteral(
        "Builds the images of PROJECTS/NAME as 'build' does, then hands them to the update program\n"
        "as the update window's button does, waits for it (at most 150 s) and prints its exit code;\n"
        "exit 0 when that code is 0, else 1. The update program's own output goes to standard error,\n"
        "followed by the verdict line; every hand-off adds a record to PROJECTS/NAME/update-log.jsonl.\n"
        "Before the start the tool checks the update program, the firmware file the option names,\n"
        "the COM port and ParGen.xml; each problem is one line on standard error, and the update is\n"
        "refused (exit 1) unless --force is given. Exactly one of --port and --ip is given; the form\n"
        "must match the configuration's device type (see 'build'), else exit 1."),
                        runUpdate});
    // The --json text describes printUpdateLog's output for records read by forEachUpdateRecord,
    // older records included.
    commands.push_back({QStringLiteral("log"), QStringLiteral("prints the update log of a configuration"), QStringLiteral("NAME"),
        {{QStringLiteral("--json"), {}, QStringLiteral("the records themselves as one JSON array, one record a line, each\n"
                                                       "with \"exit_code\" (a number, or null) and \"outcome\"\n"
                                                       "(succeeded, failed, crashed, timed_out, not_started), also\n"
                                                       "for records written before these fields")}},
        QStringLiteral(
        "The update log of PROJECTS/NAME (update-log.jsonl): one line per hand-off to an update\n"
        "program, oldest first, with time, COM port or address, option, Read Back, the result (exit\n"
        "code, crashed, timeout or not started) and the seconds waited. No log yet: the table's\n"
        "heading alone, or []."),
                        runLog});
}

} // namespace cs48213
