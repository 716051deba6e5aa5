/*
 * Implements the shell commands new, list, show, set and check, and registers them with their help
 * texts. Each run function first checks how many words it was given, then makes its own
 * HeadlessSession. That session starts up and opens the named configuration, and for set it takes
 * the configuration's lock before ParGen.xml is read. set splits names from Element=value words
 * and turns every value into its stored text before any configuration is touched. It can put a
 * template file's assignments in front, then writes each named configuration whole or not at all.
 * check also reports the state of the image pair when the rules pass.
 */
#include <QDir>
#include <QJsonArray>

#include "Cli.h"
#include "CommandOutput.h"
#include "HeadlessSession.h"
#include "core/params/ParameterChecks.h"
#include "core/params/ParameterSet.h"
#include "core/params/ParameterValues.h"
#include "core/image/DeviceImage.h"
#include "core/config/Configurations.h"
#include "core/startup/Startup.h"
#include "core/config/ToolState.h"
#include "core/texts/TextCatalogue.h"
#include "core/util/FileLock.h"
#include "core/util/TextEscape.h"
#include "core/util/Paths.h"
#include "core/util/Files.h"
#include "core/texts/TextIds.h"
#include "core/util/FileNames.h"

namespace cs48213 {

namespace {

// Callers treat a nonzero result as the exit code to return at once, so success must be kExitOk.
int expectArgs(CliEnv& env, const Command& self, const QStringList& args, qsizetype count)
{
    if (args.size() < count) return usageError(env.io, self, QStringLiteral("missing NAME"));
    // Only the first surplus word is named; for example "show A B" reports "unexpected argument
    // B".
    if (args.size() > count) return usageError(env.io, self, QStringLiteral("unexpected argument %1").arg(args[count]));
    return kExitOk;
}

// Starts up, opens configuration NAME and reads its values as the parameter
// window does; nothing after reporting a missing configuration or a file that
// cannot be read. `forWriting` first takes the configuration's lock, so the
// values read are still the file's when they are written back.
std::optional<ParGenLoad> readOpened(CliEnv& env, HeadlessSession& s, const QString& name, const QString& prefix = {},
                                      bool forWriting = false)
{
    // open prints its own refusal with the prefix, so only nullopt is passed back here.
    if (!s.open(name, prefix)) return std::nullopt;
    // The lock is taken before reading, so the bytes kept in the load are the ones
    // saveParGenIfChanged later compares against.
    if (forWriting && !s.lock(prefix)) return std::nullopt;
    const Result<ParGenLoad> load = loadParGen(s.state.configuration.parGenFile);
    if (!load) {
        env.io.fail(prefix + s.message(load.error()));
        return std::nullopt;
    }
    return *load;
}

// Runs the rules as the window does on OK (the Ethernet rules for a device
// with an Ethernet port; no selection counts as one) and reports the first
// that fails. True when all hold.
bool passesRules(CliEnv& env, const HeadlessSession& s, const ParGenSet& set, const QString& prefix = {})
{
    // A nonzero result is a catalogue message id; it is wrapped as an entry Error so it is printed
    // in the session's language.
    if (const int failed = firstFailedRule(set, hasEthernetRules(set))) {
        env.io.fail(prefix + s.message(Error::entry(TextId(failed))));
        return false;
    }
    return true;
}

int runNew(CliEnv& env, const CommandArgs& a, const Command& self)
{
    const QStringList& args = a.positional;
    if (const int code = expectArgs(env, self, args, 1)) return code;
    HeadlessSession s(env);
    // Start-up supplies projectsDir and the catalogue in which a refusal is worded.
    s.start();
    if (const Result<void> created = createConfiguration(s.state.projectsDir, args[0]); !created) {
        // Each line of the message on a line of its own that names the program.
        for (const QString& line : s.message(created.error()).split(u'\n')) env.io.fail(line);
        return kExitFailed;
    }
    return kExitOk;
}

int runList(CliEnv& env, const CommandArgs& a, const Command& self)
{
    if (const int code = expectArgs(env, self, a.positional, 0)) return code;
    HeadlessSession s(env);
    s.start();
    // outputForm(a) chooses lines or JSON; the command returns kExitOk whatever the listing holds.
    printConfigurations(env.io, listConfigurations(s.state.projectsDir), outputForm(a));
    return kExitOk;
}

int runShow(CliEnv& env, const CommandArgs& a, const Command& self)
{
    if (const int code = expectArgs(env, self, a.positional, 1)) return code;
    HeadlessSession s(env);
    // readOpened starts the session through open, so no separate start() call is needed here,
    // unlike in new and list.
    const std::optional<ParGenLoad> load = readOpened(env, s, a.positional[0]);
    if (!load) return kExitFailed;
    const ParGenSet& set = load->values;
    ParameterListing listing{a.positional[0], {}};
    // Each entry, in kParElements order, has the stored text and the window's displayValue;
    // printParameters picks between them by --values.
    for (int i = 0; i < kParCount; ++i) {
        listing.parameters.push_back({QLatin1String(kParElements[size_t(i)].name), set.text(ParId(i)),
                                      displayValue(set, ParId(i))});
    }
    printParameters(env.io, listing, outputForm(a), a.has("--values"));
    return kExitOk;
}

// stored is left empty by splitSetArgs and filled in runSet, while templateAssignments fills it
// directly.
struct Assignment {
    ParId id;
    QString given;    // as typed
    QString stored;   // as ParGen.xml keeps it
};

// The names and assignments of `set`: the names up to the first word with
// "=", or up to "--" when one follows a name (a name may hold "=").
QString splitSetArgs(const CommandArgs& a, QStringList& names, std::vector<Assignment>& assignments)
{
    // "set -- NAME X=1" ends the options only; "set A=B -- X=1" also ends the names.
    QStringList args = a.positional;
    // A positive wordsBeforeDashes is used as the split between names and assignments. When it is
    // 0, a later literal "--" among the positional words is looked for and removed so that it can
    // serve as the split. Any other value leaves dashes at -1.
    qsizetype dashes = a.wordsBeforeDashes > 0 ? a.wordsBeforeDashes : -1;
    if (dashes < 0 && a.wordsBeforeDashes == 0) {
        dashes = args.indexOf(QStringLiteral("--"));
        if (dashes >= 0) args.removeAt(dashes);
    }
    QStringList words;
    if (dashes >= 0) {
        names = args.mid(0, dashes);
        // Every word from the split onwards must be an assignment.
        words = args.mid(dashes);
    } else {
        qsizetype i = 0;
        while (i < args.size() && !args[i].contains(u'=')) names << args[i++];
        words = args.mid(i);
    }
    if (names.isEmpty()) return QStringLiteral("missing NAME");
    // The loop starts at 1 because the first name is always taken as a configuration, even when it
    // matches an element name. Later names that match one are refused.
    for (qsizetype i = 1; i < names.size(); ++i) {
        // "set Plant Port_0_DevID" means a forgotten "=", not a second configuration.
        if (parIdOf(names[i])) return QStringLiteral("\"%1\" is not Element=text").arg(names[i]);
    }
    for (const QString& word : words) {
        const qsizetype eq = word.indexOf(u'=');
        // After an explicit split, a word without "=" ends up here; for example "set A -- B"
        // reports B.
        if (eq < 0) return QStringLiteral("\"%1\" is not Element=text").arg(word);
        const QString element = word.left(eq);
        const std::optional<ParId> id = parIdOf(element);
        if (!id) return QStringLiteral("unknown element \"%1\"").arg(element);
        // Only the text after the first "=" is the value, so "X=a=b" assigns "a=b"; an empty value
        // is kept as an empty value.
        assignments.push_back({*id, word.mid(eq + 1), {}});
    }
    // An empty string means there is no problem, which runSet tests with isEmpty.
    return {};
}

// Writes one configuration: all assignments or none.
bool setOne(CliEnv& env, HeadlessSession& s, const QString& name, const std::vector<Assignment>& assignments,
             const QString& prefix)
{
    // The configuration is opened and locked before its file is read. Each later setOne call in
    // the same session replaces lock_ with the lock of the next configuration.
    std::optional<ParGenLoad> load = readOpened(env, s, name, prefix, true);
    if (!load) return false;
    ParGenSet& set = load->values;
    // Assignments are applied in order, so for a repeated element the last one wins. That is how
    // command-line values override the --from values placed in front of them.
    for (const Assignment& a : assignments) set.setText(a.id, a.stored);
    // A refused rule returns before saving, so the file stays untouched.
    if (!passesRules(env, s, set, prefix)) return false;
    // load->bytes is the file as it was read, given so an unchanged result need not be written.
    // Only success matters; the bool value is not used.
    const Result<bool> saved = saveParGenIfChanged(s.state.configuration.parGenFile, set, load->bytes);
    if (!saved) env.io.fail(prefix + s.message(saved.error()));
    return saved.has_value();
}

// The elements a template file holds (a ParGen.xml with only some of the
// elements, "-" for standard input), each checked as an assignment is; every
// problem is named before anything is written. Nothing after reporting them.
std::optional<std::vector<Assignment>> templateAssignments(CliEnv& env, const HeadlessSession& s, const QString& path,
                                                           const QString& yes, const QString& no)
{
    // Messages name standard input through inputName when the path is "-"; any other path is named
    // as given.
    const Result<ParGenDocument> document = readInputFile(env.io, path).and_then(
        [&](const QByteArray& bytes) { return parseParGen(bytes, path == u"-" ? inputName(path) : path); });
    if (!document) {
        env.io.fail(s.message(document.error()));
        return std::nullopt;
    }
    std::vector<Assignment> assignments;
    bool allTaken = true;
    // Elements missing from the template are skipped, so the file may hold any subset; a file with
    // two elements yields two assignments.
    for (int i = 0; i < kParCount; ++i) {
        const std::optional<QString>& text = document->element[size_t(i)];
        if (!text) continue;
        const ParId id = ParId(i);
        const std::optional<QString> stored = storedTextOf(id, *text, yes, no);
        // A bad value is reported and the loop continues, so every bad element is named in one run
        // before nullopt is returned.
        if (!stored) {
            env.io.fail(QStringLiteral("%1 in %2 takes %3, not \"%4\"")
                            .arg(QLatin1String(kParElements[size_t(i)].name), inputName(path), allowedValues(id), *text));
            allTaken = false;
            continue;
        }
        assignments.push_back({id, *text, *stored});
    }
    if (!allTaken) return std::nullopt;
    // A file that parses but holds none of the elements is refused rather than treated as an empty
    // template.
    if (assignments.empty()) {
        env.io.fail(QStringLiteral("%1 holds none of the elements of ParGen.xml with a value").arg(inputName(path)));
        return std::nullopt;
    }
    return assignments;
}

int runSet(CliEnv& env, const CommandArgs& args, const Command& self)
{
    // The assignments are checked before anything is read or written.
    QStringList names;
    std::vector<Assignment> assignments;
    const QString problem = splitSetArgs(args, names, assignments);
    // Syntax problems are usage errors, reported before start-up or any file access.
    if (!problem.isEmpty()) return usageError(env.io, self, problem);

    HeadlessSession s(env);
    s.start();
    // These words are passed to storedTextOf so that flags may also be given in the settings'
    // language.
    const QString yes = s.catalogue[TextId::FlagYes];
    const QString no = s.catalogue[TextId::FlagNo];
    for (Assignment& a : assignments) {
        // Every value is converted before --from is read and before any configuration is opened;
        // one that cannot be taken ends the command as a usage error.
        const std::optional<QString> stored = storedTextOf(a.id, a.given, yes, no);
        if (!stored) {
            return usageError(env.io, self,
                               QStringLiteral("%1 takes %2, not \"%3\"")
                                   .arg(QLatin1String(kParElements[size_t(a.id)].name), valuesTaken(a.id, s.catalogue[TextId::FlagYes], s.catalogue[TextId::FlagNo]), a.given));
        }
        a.stored = *stored;
    }
    if (args.has("--from")) {
        // The template's problems are already printed, so only kExitFailed is returned, not a
        // usage error.
        std::optional<std::vector<Assignment>> fromFile = templateAssignments(env, s, args.value("--from"), yes, no);
        if (!fromFile) return kExitFailed;
        // The file's values first: an assignment on the command line wins.
        fromFile->insert(fromFile->end(), assignments.begin(), assignments.end());
        assignments = std::move(*fromFile);
    }
    // With one name there is no prefix and no "written" line; only the exit code tells the
    // outcome.
    if (names.size() == 1) return setOne(env, s, names[0], assignments, {}) ? kExitOk : kExitFailed;
    // Several configurations: one line each, on standard output when written.
    bool allDone = true;
    // Every name is tried even after a failure. Each setOne call opens and locks its own
    // configuration in the shared session, and its messages carry "NAME: " in front.
    for (const QString& name : names) {
        if (setOne(env, s, name, assignments, name + QStringLiteral(": "))) {
            env.io.out(name + QStringLiteral(": written"));
        } else {
            allDone = false;
        }
    }
    return allDone ? kExitOk : kExitFailed;
}

// Says when the images in bin/ are not what ParGen.xml builds: a pair torn by
// a build that was cut off between its two renames, or images older than the
// parameters. Either is rebuilt by `build`, `update` and the main window's update step before any
// hand-off, so it is a note, not a failure of the check. Returns what was
// said, for --json: {"level": "warning" or "note", "text"}.
QJsonArray reportImages(CliEnv& env, const ToolState& state)
{
    // An error text from imagePairState takes precedence over the torn and stale cases.
    const ImagePairState images = imagePairState(state.configuration.parGenFile, state.configuration.folder);
    const QString bin = QDir::toNativeSeparators(joinPath(state.configuration.folder, kImageFolder));
    QString level = QStringLiteral("warning");
    QString text;
    if (!images.error.isEmpty()) {
        text = images.error;
    } else if (images.torn()) {
        // bankCurrent decides which file is named as built; for example, if bank is Current,
        // kBankFileName is reported as built and kBankKFileName as not.
        const bool bankCurrent = images.bank == ImagePairState::Image::Current;
        text = QStringLiteral("the images in \"%1\" are not one pair: %2 was built from this "
                              "ParGen.xml, %3 was not (a build was cut off); 'build' writes both again")
                   .arg(bin, bankCurrent ? kBankFileName : kBankKFileName,
                        bankCurrent ? kBankKFileName : kBankFileName);
    } else if (images.bank == ImagePairState::Image::Stale || images.bankK == ImagePairState::Image::Stale) {
        // Stale images alone are only a note, printed through note instead of fail.
        level = QStringLiteral("note");
        text = QStringLiteral("the images in \"%1\" are older than ParGen.xml; 'build' writes them again").arg(bin);
    }
    // With no problem the result is an empty array, so --json shows "notes": [].
    if (text.isEmpty()) return {};
    if (level == u"note") env.io.note(text);
    else env.io.fail(level + QStringLiteral(": ") + text);
    return QJsonArray{QJsonObject{{QStringLiteral("level"), level}, {QStringLiteral("text"), text}}};
}

int runCheck(CliEnv& env, const CommandArgs& a, const Command& self)
{
    if (const int code = expectArgs(env, self, a.positional, 1)) return code;
    HeadlessSession s(env);
    const std::optional<ParGenLoad> load = readOpened(env, s, a.positional[0]);
    if (!load) return kExitFailed;
    const ParGenSet& set = load->values;
    const bool passes = passesRules(env, s, set);
    // Images are examined only when the rules pass; a refusal has already printed its message and
    // yields no notes.
    const QJsonArray notes = passes ? reportImages(env, s.state) : QJsonArray();
    if (a.has("--json")) {
        QJsonObject document{{QStringLiteral("configuration"), a.positional[0]}, {QStringLiteral("ok"), passes},
                             {QStringLiteral("notes"), notes}};
        // The rules are run again to fill the JSON, and only a non-negative rule index adds the
        // rule fields; the rule number is counted from 1.
        const int failed = firstFailedRule(set, hasEthernetRules(set));
        const int rule = ruleIndexOfMessage(failed);
        if (rule >= 0) {
            document.insert(QStringLiteral("rule"), rule + 1);
            // The element named is the field of the rule that failed.
            document.insert(QStringLiteral("element"), QLatin1String(kParElements[size_t(kParRules[size_t(rule)].field)].name));
            document.insert(QStringLiteral("messageId"), failed);
            document.insert(QStringLiteral("message"), s.catalogue[failed]);
        }
        env.io.json(document);
    }
    return passes ? kExitOk : kExitFailed;
}

// Every element with what it takes and what it means, for set --help.
QString elementTable()
{
    QStringList lines;
    for (int i = 0; i < kParCount; ++i) {
        const ParId id = ParId(i);
        const ParElementInfo& info = kParElements[size_t(i)];
        QString takes = allowedValues(id);
        // A list adds its index range; for example, a list of 4 entries adds "(index 0 to 3)".
        if (info.kind == ParKind::List) takes += QStringLiteral(" (index 0 to %1)").arg(info.entries->size() - 1);
        if (info.kind == ParKind::Flag) takes += QStringLiteral(" (1, 0)");
        const QString when = cs48213::checkedWhen(id);
        if (!when.isEmpty()) takes += QStringLiteral(", checked ") + when;
        // A field width of -18 left-aligns the name in 18 columns, and the second line pads an
        // empty string to the same width so the meaning sits under it.
        lines << QStringLiteral("  %1 %2").arg(QLatin1String(info.name), -18).arg(takes);
        lines << QStringLiteral("  %1 %2").arg(QString(), -18).arg(cs48213::elementMeaning(id));
    }
    return lines.join(u'\n');
}

} // namespace

// Appends the five commands in the order new, list, show, set and check.
void addParameterCommands(std::vector<Command>& commands)
{
    commands.push_back({QStringLiteral("new"), QStringLiteral("creates a configuration"), QStringLiteral("NAME"), {},
        QStringLiteral(
            "Creates the configuration NAME: the folder PROJECTS/NAME with its bin folder,\n"
            "as the New Configuration window does. The name is taken exactly as given.\n"
            "Refused, with the window's message and exit 1: an empty name, a name holding\n"
            "/ \\ : * ? \" < > | or a control character, \".\" or \"..\", a folder that exists,\n"
            "a folder that cannot be created. Nothing is printed on success."),
                        runNew});
    commands.push_back({QStringLiteral("list"), QStringLiteral("lists the configurations"), {},
        {{QStringLiteral("--json"), {}, QStringLiteral("one JSON document instead: {\"configurations\": [names]}, names exact")}},
        QStringLiteral("Prints the configurations, one per line, as the Open Configuration window lists\n"
                       "them: the folders inside PROJECTS that are not hidden, sorted without regard\n"
                       "to letter case; links are not listed. Names are escaped as 'settings' does\n"
                       "(a folder \"a<LF>b\" lists as a\\nb)."),
                        runList});
    commands.push_back({QStringLiteral("show"), QStringLiteral("prints the communication parameters of a configuration"),
        QStringLiteral("NAME"),
        {{QStringLiteral("--values"), {}, QStringLiteral("each list by its entry as the window shows it in English (115200,\n"
                                                         "EVEN, With Ethernet Port; empty for none), each flag as yes or no\n"
                                                         "(escaped too)")},
         {QStringLiteral("--json"), {}, QStringLiteral("one JSON document: {\"configuration\": NAME, \"parameters\":\n"
                                                       "[{\"element\", \"text\" (as without --values), \"value\" (as with\n"
                                                       "--values)} ...]}, exact")}},
        QStringLiteral(
            "Prints the 25 communication parameters of configuration NAME as the parameter\n"
            "window shows them after reading ParGen.xml (the defaults when there is no file,\n"
            "an element's fallback when it is missing or unreadable), one Element=text line\n"
            "each in file order: a list as its selected index (-1 for none), a flag as 1 or\n"
            "0, a number as its text (escaped as 'settings' does). A ParGen.xml that cannot\n"
            "be read (or is no regular file): message, exit 1."),
                        runShow});
    // The help for set ends with the element table, built when the commands are registered, in
    // kParElements order.
    commands.push_back({QStringLiteral("set"), QStringLiteral("changes parameters of configurations"),
        QStringLiteral("NAME... [--] [Element=value ...]"),
        {{QStringLiteral("--from"), QStringLiteral("FILE"),
          QStringLiteral("apply the elements FILE holds (a ParGen.xml with some of the 25\n"
                         "elements, - for standard input), each checked as an assignment is,\n"
                         "all before anything is written; assignments given as well win")}},
        QStringLiteral(
            "Starts from what show prints, applies the assignments, checks the values as the\n"
            "parameter window's OK does (the Ethernet rules when Device_Type_Type is not 0,\n"
            "the gateway rules when Ethernet_EN_GAT is 1 as well) and writes ParGen.xml.\n"
            "A list takes the text of an entry or its index, a flag yes or no (in English or\n"
            "the language of the settings) or 1 or 0, words without regard to letter case;\n"
            "a number takes any text and is checked on writing.\n"
            "An unknown element or a value a list or flag cannot take: its allowed values,\n"
            "exit 2, nothing written. A value the checks refuse: its message, exit 1, the\n"
            "file untouched. Without assignments it writes the file as opening the window\n"
            "and pressing OK does. A file that already holds exactly what would be written is\n"
            "not written again (its time stays).\n"
            "Several names: each configuration is written or left whole, one line each\n"
            "(\"NAME: written\" on standard output, or \"cs48213-cli: NAME: message\" on\n"
            "standard error); exit 1 when any failed. The names end at the first word with\n"
            "\"=\", or at \"--\" when a name holds \"=\".\n"            "--from FILE applies a template of a few values to many configurations; a value in\n"
            "it that a list or flag cannot take: every such element named, exit 1, nothing written.\n"
            "The elements, what they take and what they mean:\n")
            + elementTable(),
                        runSet});
    commands.push_back({QStringLiteral("check"), QStringLiteral("checks the parameters of a configuration"), QStringLiteral("NAME"),
        {{QStringLiteral("--json"), {}, QStringLiteral("also one JSON document: {\"configuration\", \"ok\", and for a\n"
                                                       "refusal \"rule\" (1 to 16, in the order the rules run),\n"
                                                       "\"element\", \"messageId\" (catalogue entry), \"message\";\n"
                                                       "\"notes\": [{\"level\": \"warning\" or \"note\", \"text\"}], what\n"
                                                       "standard error says of the images (-q or not)}")}},
        QStringLiteral("Checks the parameters of configuration NAME as the parameter window's OK does.\n"
                       "Prints the message of the first value refused and exits 1, or exits 0.\n"
                       "When the values pass, the images in bin/ are compared with what ParGen.xml\n"
                       "builds: a pair of which only one is current (a build cut off between its two\n"
                       "renames) or images older than the parameters are named on standard error;\n"
                       "'build' (and 'update', and step 3) writes both again."),
                        runCheck});
}

} // namespace cs48213
