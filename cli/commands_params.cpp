/*
 * Adds the configuration commands new, list, show, set and check to the command table. Each runner
 * checks its arguments first, then builds a Session that runs the start-up without windows. show,
 * set and check go through open_and_read, which opens the named configuration and loads
 * ParGen.xml; set and check then apply the rules the parameter window applies on OK. set checks
 * every assignment before the session exists, takes the configuration's lock before reading, and
 * writes the file only after the rules pass. add wraps each runner in a closure that carries a
 * copy of its own command for usage messages.
 */
#include <QDir>

#include "Cli.h"
#include "CliStartup.h"
#include "core/params/ParameterChecks.h"
#include "core/params/ParameterSet.h"
#include "core/image/DeviceImage.h"
#include "core/config/Configurations.h"
#include "core/config/Startup.h"
#include "core/config/ToolState.h"
#include "core/texts/TextCatalogue.h"
#include "core/util/FileLock.h"
#include "core/util/TextEscape.h"

namespace {

// What every command of the configurations starts from: the tool's start-up
// without windows, so messages come in the language of the settings file.
struct Session {
    // Filled by start. The commands below read ProjectsDir, ProjectDir and ParGenFile from it, the
    // last two only after a configuration is opened.
    CommonState state;
    // Gives the messages for rule failures and refusal codes by index, in the language the
    // start-up loaded.
    TextCatalogue catalogue;
    // Stays empty for commands that only read. set fills it through open_and_read, and it lives as
    // long as the Session, past save_par_gen.
    std::unique_ptr<FileLock> lock;   // the open configuration's, for a command that writes
};

// Must run before anything reads s.state, since the project folders and the language come from
// this start-up.
void start(CliEnv& env, Session& s)
{
    start_headless_for_cli(env, s.state, s.catalogue);
}

// Returns kExitOk when args holds exactly count entries; callers test the result with if, so
// kExitOk must be zero and any usage code non-zero. With count 1 and args {a, b} it reports
// "unexpected argument b".
int expect_args(CliEnv& env, const CliCommand& self, const QStringList& args, qsizetype count)
{
    if (args.size() < count) return usage_error(env.io, self, QStringLiteral("missing NAME"));
    if (args.size() > count) return usage_error(env.io, self, QStringLiteral("unexpected argument %1").arg(args[count]));
    return kExitOk;
}

// Makes NAME the open configuration when it is an existing configuration
// folder; otherwise reports it and returns false.
bool open_named(CliEnv& env, Session& s, const QString& name)
{
    // An empty refusal means the name is an existing configuration. Otherwise the message is
    // printed with the tool's prefix and nothing is opened.
    if (const QString refusal = configuration_refusal(s.state.ProjectsDir, name); !refusal.isEmpty()) {
        env.io.err(QStringLiteral("cs48213-cli: ") + refusal);
        return false;
    }
    // Later steps read ParGenFile and ProjectDir from s.state, so this must come before them.
    open_configuration(s.state, name);
    return true;
}

// Starts up, opens configuration NAME and reads its values as the parameter
// window does; nothing after reporting a missing configuration or a file that
// cannot be read. `forWriting` first takes the configuration's lock, so the
// values read are still the file's when they are written back.
std::optional<ParGenSet> open_and_read(CliEnv& env, Session& s, const QString& name, bool forWriting = false)
{
    start(env, s);
    if (!open_named(env, s, name)) return std::nullopt;
    // The lock is taken before the load, so the values read cannot be changed by another writer
    // before run_set saves them. A lock not obtained ends the command.
    if (forWriting && !lock_configuration(env, s.state, s.catalogue, s.lock)) return std::nullopt;
    // A load error is printed unchanged and no values are returned, so no command goes on with a
    // partial set.
    const ParGenLoad load = load_par_gen(s.state.ParGenFile);
    if (!load.error.isEmpty()) {
        env.io.err(load.error);
        return std::nullopt;
    }
    return load.values;
}

// Runs the rules as the window does on OK (the Ethernet rules for a device
// with an Ethernet port; no selection counts as one) and reports the first
// that fails. True when all hold.
bool passes_rules(CliEnv& env, const Session& s, const ParGenSet& set)
{
    // The second argument is true for any device type index other than 0. A result of 0 means
    // every rule held; anything else is the catalogue index of the message to print.
    if (const int failed = first_failed_rule(set, set.index(Device_Type_Type) != 0)) {
        env.io.err(s.catalogue[failed]);
        return false;
    }
    return true;
}

int run_new(CliEnv& env, const QStringList& args, const CliCommand& self)
{
    if (const int code = expect_args(env, self, args, 1)) return code;
    Session s;
    start(env, s);
    QString reason;
    // A non-zero result is a catalogue index shown in the loaded language. kNewFolderFailed is the
    // one code whose text comes only through reason.
    const int refused = create_configuration(s.state.ProjectsDir, args[0], &reason);
    if (refused != 0) {
        // A folder that cannot be made is no fault of the name: its own message.
        if (refused != kNewFolderFailed) env.io.err(s.catalogue[refused]);
        // reason may be filled for any refusal and is printed after the catalogue message.
        if (!reason.isEmpty()) env.io.err(reason);
        return kExitFailed;
    }
    return kExitOk;
}

int run_list(CliEnv& env, const QStringList& args, const CliCommand& self)
{
    if (const int code = expect_args(env, self, args, 0)) return code;
    Session s;
    start(env, s);
    // Each name goes through escape_line, so a name holding a line break still prints as one line.
    for (const QString& name : list_configurations(s.state.ProjectsDir)) env.io.out(escape_line(name));
    return kExitOk;
}

int run_show(CliEnv& env, const QStringList& args, const CliCommand& self)
{
    if (const int code = expect_args(env, self, args, 1)) return code;
    Session s;
    const std::optional<ParGenSet> set = open_and_read(env, s, args[0]);
    if (!set) return kExitFailed;
    // Walks the table from index 0 to kParCount - 1, so the output follows the order of
    // kParElements and each ParId is its index there.
    for (int i = 0; i < kParCount; ++i) {
        env.io.out(QLatin1String(kParElements[size_t(i)].name) + u'=' + escape_line(set->text(ParId(i))));
    }
    return kExitOk;
}

int run_set(CliEnv& env, const QStringList& args, const CliCommand& self)
{
    // Only NAME is required. With no assignments, set reads, checks and rewrites the file.
    if (args.isEmpty()) return usage_error(env.io, self, QStringLiteral("missing NAME"));
    // The assignments are checked before anything is read or written.
    std::vector<std::pair<ParId, QString>> assignments;
    // Starting at 1 skips NAME. Any bad assignment returns a usage error before a Session exists,
    // so nothing is opened, locked or written.
    for (qsizetype i = 1; i < args.size(); ++i) {
        // Splits at the first '=', so the text may itself hold '='. For example, X=a=b gives
        // element X and text a=b.
        const qsizetype eq = args[i].indexOf(u'=');
        if (eq < 0) return usage_error(env.io, self, QStringLiteral("\"%1\" is not Element=text").arg(args[i]));
        const QString element = args[i].left(eq);
        const QString text = args[i].mid(eq + 1);
        const std::optional<ParId> id = par_id_of(element);
        if (!id) return usage_error(env.io, self, QStringLiteral("unknown element \"%1\"").arg(element));
        const ParElementInfo& info = kParElements[size_t(*id)];
        if (info.kind == ParKind::List) {
            // Text that is not a number becomes -1 and so fails the range check. With 4 entries
            // only 0 to 3 pass, and the message names 3 as the top.
            const qint32 index = to_int_def(text, -1);
            if (index < 0 || index >= info.entries->size()) {
                return usage_error(env.io, self,
                                   QStringLiteral("%1 takes an index from 0 to %2, not \"%3\"")
                                       .arg(element).arg(info.entries->size() - 1).arg(text));
            }
        } else if (info.kind == ParKind::Flag && text != u"0" && text != u"1") {
            // Only the exact texts "0" and "1" pass; "true" or " 1" is refused.
            return usage_error(env.io, self, QStringLiteral("%1 takes 1 or 0, not \"%2\"").arg(element, text));
        }
        // Number elements are not checked here; the rules judge their text after it is merged.
        assignments.emplace_back(*id, text);
    }

    Session s;
    // true takes the lock, so reading, changing and saving happen as one step for this
    // configuration.
    std::optional<ParGenSet> set = open_and_read(env, s, args[0], true);
    if (!set) return kExitFailed;
    // Assignments are applied in command-line order, so a later assignment to the same element
    // wins.
    for (const auto& [id, text] : assignments) {
        switch (kParElements[size_t(id)].kind) {
        // The range check above already passed, so the fallback -1 is never used here.
        case ParKind::List: set->set_index(id, to_int_def(text, -1)); break;
        case ParKind::Flag: set->set_flag(id, text == u"1"); break;
        case ParKind::Number: set->set_text(id, text); break;
        }
    }
    // The rules run on the merged set, so a refused combination leaves the file as it was.
    if (!passes_rules(env, s, *set)) return kExitFailed;
    const QString error = save_par_gen(s.state.ParGenFile, *set);
    if (!error.isEmpty()) {
        env.io.err(error);
        return kExitFailed;
    }
    return kExitOk;
}

// Says when the images in bin/ are not what ParGen.xml builds: a pair torn by
// a build that was cut off between its two renames, or images older than the
// parameters. Either is rebuilt by `build`, `update` and step 3 before any
// hand-off, so it is a note, not a failure of the check.
void report_images(CliEnv& env, const CommonState& state)
{
    // An error means the images could not be judged. It is only a warning, so check still exits 0.
    const ImagePairState images = image_pair_state(state.ParGenFile, state.ProjectDir);
    const QString bin = QDir::toNativeSeparators(join_path(state.ProjectDir, QStringLiteral("bin")));
    if (!images.error.isEmpty()) {
        env.io.err(QStringLiteral("warning: ") + images.error);
    } else if (images.torn()) {
        // When the pair is torn, the bank image's state tells which of the two is current. That
        // one is named as built from this ParGen.xml, the other as not.
        const bool bankCurrent = images.bank == ImagePairState::Image::Current;
        env.io.err(QStringLiteral("warning: the images in \"%1\" are not one pair: %2 was built from this "
                                  "ParGen.xml, %3 was not (a build was cut off); 'build' writes both again")
                       .arg(bin, bankCurrent ? QStringLiteral("bank.bin") : QStringLiteral("bankK.bin"),
                            bankCurrent ? QStringLiteral("bankK.bin") : QStringLiteral("bank.bin")));
    } else if (images.bank == ImagePairState::Image::Stale || images.bankK == ImagePairState::Image::Stale) {
        // Either image being stale is enough for the note. Torn pairs were reported above and do
        // not reach this branch.
        env.io.err(QStringLiteral("note: the images in \"%1\" are older than ParGen.xml; 'build' writes them again")
                       .arg(bin));
    }
}

int run_check(CliEnv& env, const QStringList& args, const CliCommand& self)
{
    if (const int code = expect_args(env, self, args, 1)) return code;
    Session s;
    const std::optional<ParGenSet> set = open_and_read(env, s, args[0]);
    if (!set) return kExitFailed;
    // Images are compared only after the rules pass; a refused set returns before any image note.
    if (!passes_rules(env, s, *set)) return kExitFailed;
    report_images(env, s.state);
    return kExitOk;
}

// Wraps the element names into lines of at most 78 characters, each line starting with two spaces
// for the help indent. A line at 70 characters followed by a 9-letter name would reach 80, so the
// line is closed and the name starts the next one.
QString element_list()
{
    QStringList lines;
    QString line = QStringLiteral(" ");
    for (const ParElementInfo& info : kParElements) {
        const QString name = QLatin1String(info.name);
        if (line.size() + name.size() + 1 > 78) {
            lines << line;
            line = QStringLiteral(" ");
        }
        line += u' ' + name;
    }
    lines << line;
    return lines.join(u'\n');
}

void add(std::vector<CliCommand>& commands, const char* name, const char* synopsis, const QString& help,
         int (*run)(CliEnv&, const QStringList&, const CliCommand&))
{
    CliCommand c;
    c.name = QString::fromLatin1(name);
    c.synopsis = QString::fromLatin1(synopsis);
    c.help = help;
    // The copy of c is captured before c.run is set, so self carries the name, synopsis and help
    // the runner passes to usage_error.
    c.run = [self = c, run](CliEnv& env, const QStringList& args) { return run(env, args, self); };
    commands.push_back(c);
}

} // namespace

// Commands are appended in the order of these calls.
void add_params_commands(std::vector<CliCommand>& commands)
{
    add(commands, "new", "new NAME",
        QStringLiteral(
            "Creates the configuration NAME: the folder PROJECTS/NAME with its bin folder,\n"
            "as the New Configuration window does. The name is taken exactly as given.\n"
            "Refused, with the window's message and exit 1: an empty name, a name holding\n"
            "/ \\ : * ? \" < > | or a control character, \".\" or \"..\", a folder that exists,\n"
            "a folder that cannot be created. Nothing is printed on success."),
        run_new);
    add(commands, "list", "list",
        QStringLiteral("Prints the configurations, one per line, as the Open Configuration window lists\n"
                       "them: the folders inside PROJECTS that are not hidden, sorted without regard\n"
                       "to letter case; links are not listed. Names are escaped as 'settings' does\n"
                       "(a folder \"a<LF>b\" lists as a\\nb)."),
        run_list);
    add(commands, "show", "show NAME",
        QStringLiteral(
            "Prints the 25 communication parameters of configuration NAME as the parameter\n"
            "window shows them after reading ParGen.xml (the defaults when there is no file,\n"
            "an element's fallback when it is missing or unreadable), one Element=text line\n"
            "each in file order: a list as its selected index (-1 for none), a flag as 1 or\n"
            "0, a number as its text (escaped as 'settings' does). A ParGen.xml that cannot\n"
            "be read (or is no regular file): message, exit 1."),
        run_show);
    add(commands, "set", "set NAME [Element=text ...]",
        QStringLiteral(
            "Starts from what show prints, applies the assignments, checks the values as the\n"
            "parameter window's OK does (the Ethernet rules when Device_Type_Type is not 0,\n"
            "the gateway rules when Ethernet_EN_GAT is 1 as well) and writes ParGen.xml.\n"
            "A list takes the index of an entry, a flag 1 or 0, a number any text.\n"
            "An unknown element or a value a list or flag cannot take: exit 2, nothing\n"
            "written. A value the checks refuse: its message, exit 1, the file untouched.\n"
            "Without assignments it writes the file as opening the window and pressing OK\n"
            "does. The elements:\n")
            + element_list(),
        run_set);
    add(commands, "check", "check NAME",
        QStringLiteral("Checks the parameters of configuration NAME as the parameter window's OK does.\n"
                       "Prints the message of the first value refused and exits 1, or exits 0.\n"
                       "When the values pass, the images in bin/ are compared with what ParGen.xml\n"
                       "builds: a pair of which only one is current (a build cut off between its two\n"
                       "renames) or images older than the parameters are named on standard error;\n"
                       "'build' (and 'update', and step 3) writes both again."),
        run_check);
}
