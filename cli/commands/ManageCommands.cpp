// Managing whole configurations from the shell: copy, rename, delete,
// compare, export and import.

#include <memory>

#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QFileInfo>

#include "Cli.h"
#include "HeadlessSession.h"
#include "core/config/ConfigurationFiles.h"
#include "core/config/Configurations.h"
#include "core/config/ToolState.h"
#include "core/params/ParameterChecks.h"
#include "core/params/ParameterSet.h"
#include "core/params/ParameterValues.h"
#include "core/texts/TextCatalogue.h"
#include "core/texts/YesNo.h"
#include "core/util/FileLock.h"
#include "core/util/Files.h"
#include "core/util/Paths.h"
#include "core/util/TextEscape.h"
#include "core/texts/TextIds.h"
#include "core/util/FileNames.h"

namespace cs48213 {

namespace {

// diff's exit codes follow diff(1): 1 means "different", so trouble is 2.
constexpr int kDiffTrouble = 2;

// Exactly `count` names. Returns kExitOk or the usage error's code.
int expectNames(CliEnv& env, const Command& self, const CommandArgs& out, qsizetype count)
{
    if (out.positional.size() < count) return usageError(env.io, self, QStringLiteral("missing argument"));
    if (out.positional.size() > count) {
        return usageError(env.io, self, QStringLiteral("unexpected argument %1").arg(out.positional[count]));
    }
    return kExitOk;
}

// `asLink`: a configuration that is, or holds, a symbolic link counts too;
// rename and delete move or remove the link itself and never follow it.
bool exists(CliEnv& env, const HeadlessSession& h, const QString& name, bool asLink = false)
{
    const Result<void> usable = checkConfiguration(h.state.projectsDir, name);
    if (usable) return true;
    const QString dir = joinPath(h.state.projectsDir, name);
    if (asLink && isEntryName(name) && (QFileInfo(dir).isSymLink() || folderExists(dir))) return true;
    env.io.fail(h.message(usable.error()));
    return false;
}

// Takes the lock of configuration NAME as every writer of it does, so no
// command line or parameter window is writing in it while it is replaced,
// moved or deleted.
// A configuration that involves a link has no lock (no writer writes through
// links) and gets none: its lock file would land wherever the link points.
bool lockNamed(HeadlessSession& h, const QString& name)
{
    if (!checkConfiguration(h.state.projectsDir, name)) return true;
    return h.lockFolder(joinPath(h.state.projectsDir, name)).has_value();
}

// The New Configuration window's rules for a name about to be made.
bool newNameAllowed(CliEnv& env, const HeadlessSession& h, const QString& name)
{
    if (const Result<void> allowed = checkNewName(h.state.projectsDir, name); !allowed) {
        env.io.fail(h.message(allowed.error()));
        return false;
    }
    return true;
}

bool done(const HeadlessSession& h, const Result<void>& result)
{
    if (result) return true;
    h.env.io.fail(h.message(result.error()));
    return false;
}

QString parGenOf(const HeadlessSession& h, const QString& name)
{
    return joinPath(joinPath(h.state.projectsDir, name), kParGenFileName);
}

int runCopy(CliEnv& env, const CommandArgs& a, const Command& self)
{
    if (const int code = expectNames(env, self, a, 2)) return code;
    HeadlessSession h(env);
    h.start();
    const QString& source = a.positional[0];
    const QString& target = a.positional[1];
    // The source's lock is held through the copy, so no writer (a build
    // writing the image pair) changes it half way.
    if (!exists(env, h, source) || !newNameAllowed(env, h, target) || !lockNamed(h, source)) return kExitFailed;
    return done(h, copyConfiguration(h.state.projectsDir, source, target)) ? kExitOk : kExitFailed;
}

int runRename(CliEnv& env, const CommandArgs& a, const Command& self)
{
    if (const int code = expectNames(env, self, a, 2)) return code;
    HeadlessSession h(env);
    h.start();
    const QString& from = a.positional[0];
    const QString& to = a.positional[1];
    if (!exists(env, h, from, true) || !newNameAllowed(env, h, to) || !lockNamed(h, from)) return kExitFailed;
    // Held through the move, so no writer starts in the folder between the
    // check and the move; the lock file goes with the folder and is removed
    // there afterwards. A writer that waited finds the folder gone.
#ifdef Q_OS_WIN
    // Windows moves no folder that holds an open file.
    h.unlock();
#endif
    const Result<void> renamed = renameConfiguration(h.state.projectsDir, from, to);
    if (renamed) h.unlockMoved(joinPath(h.state.projectsDir, to));
    return done(h, renamed) ? kExitOk : kExitFailed;
}

int runDelete(CliEnv& env, const CommandArgs& a, const Command& self)
{
    if (const int code = expectNames(env, self, a, 1)) return code;
    HeadlessSession h(env);
    h.start();
    const QString& name = a.positional[0];
    if (!exists(env, h, name, true) || !lockNamed(h, name)) return kExitFailed;
    if (!a.has("--yes")) {
        // A script must say so; a person is asked.
        if (!env.io.askedOnTerminal()) {
            env.io.fail(QStringLiteral("delete \"%1\" and all its files: give --yes (no terminal to ask on)").arg(name));
            return kExitFailed;
        }
        env.io.writeErr(QStringLiteral("Delete the configuration \"%1\" and all its files? [y/N] ").arg(name).toUtf8());
        const QString answer = env.io.readInputLine ? env.io.readInputLine().trimmed() : QString();
        // The "y" the question offers, or yes as every yes the tool reads:
        // in English or the language of the settings, "si" for "sì".
        const bool yes = answer.compare(u"y", Qt::CaseInsensitive) == 0
                         || yesOrNo(answer, h.catalogue[TextId::FlagYes], h.catalogue[TextId::FlagNo]) == true;
        if (!yes) {
            env.io.fail(QStringLiteral("\"%1\" was not deleted").arg(name));
            return kExitFailed;
        }
    }
    // Held through the removal, so no writer starts in the folder meanwhile;
    // the lock file goes with the folder.
#ifdef Q_OS_WIN
    // Windows removes no open file.
    h.unlock();
#endif
    const Result<void> deleted = deleteConfiguration(h.state.projectsDir, name);
    h.unlockMoved({});
    return done(h, deleted) ? kExitOk : kExitFailed;
}

// The values the parameter window would show for a ParGen.xml anywhere.
std::optional<ParGenSet> readSet(CliEnv& env, const HeadlessSession& h, const QString& path)
{
    const Result<ParGenLoad> load = loadParGen(path);
    if (!load) {
        env.io.fail(h.message(load.error()));
        return std::nullopt;
    }
    if (!load->exists && !QFileInfo(path).dir().exists()) {
        env.io.fail(QStringLiteral("\"%1\" does not exist").arg(QDir::toNativeSeparators(path)));
        return std::nullopt;
    }
    return load->values;
}

int runDiff(CliEnv& env, const CommandArgs& a, const Command& self)
{
    // "diff A B" or "diff A --file F".
    const QString file = a.value("--file");
    const QStringList& names = a.positional;
    if (a.has("--file") && file.isEmpty()) return usageError(env.io, self, QStringLiteral("--file needs FILE"));
    const qsizetype wanted = file.isEmpty() ? 2 : 1;
    if (names.size() != wanted) {
        env.io.err(QStringLiteral("cs48213-cli: diff: give two configurations, or one and --file FILE"));
        env.io.err(QStringLiteral("usage: cs48213-cli [--root DIR] ") + self.synopsis());
        return kDiffTrouble;
    }
    HeadlessSession h(env);
    h.start();
    if (!exists(env, h, names[0]) || (file.isEmpty() && !exists(env, h, names[1]))) return kDiffTrouble;
    const std::optional<ParGenSet> left = readSet(env, h, parGenOf(h, names[0]));
    if (!left) return kDiffTrouble;
    std::optional<ParGenSet> right;
    if (file.isEmpty()) {
        right = readSet(env, h, parGenOf(h, names[1]));
    } else if (file == u"-") {
        const Result<ParGenDocument> document = readInputFile(env.io, file).and_then(
            [&](const QByteArray& bytes) { return parseParGen(bytes, inputName(file)); });
        if (document) right = parGenSetOf(*document);
        else env.io.fail(h.message(document.error()));
    } else if (!fileExists(file)) {
        env.io.fail(QStringLiteral("\"%1\" is not a file").arg(QDir::toNativeSeparators(file)));
    } else {
        right = readSet(env, h, file);
    }
    if (!right) return kDiffTrouble;
    // One value, the differences, printed as lines or as JSON.
    std::vector<ParId> differences;
    for (int i = 0; i < kParCount; ++i) {
        if (left->text(ParId(i)) != right->text(ParId(i))) differences.push_back(ParId(i));
    }
    if (a.has("--json")) {
        QJsonArray list;
        for (const ParId id : differences) {
            list.append(QJsonObject{{QStringLiteral("element"), QLatin1String(kParElements[size_t(id)].name)},
                                    {QStringLiteral("a"), displayValue(*left, id)},
                                    {QStringLiteral("b"), displayValue(*right, id)},
                                    {QStringLiteral("aText"), left->text(id)},
                                    {QStringLiteral("bText"), right->text(id)}});
        }
        QJsonObject document{{QStringLiteral("a"), names[0]}, {QStringLiteral("same"), differences.empty()},
                             {QStringLiteral("differences"), list}};
        if (file.isEmpty()) document.insert(QStringLiteral("b"), names[1]);
        else document.insert(QStringLiteral("file"), file == u"-" ? QStringLiteral("-") : QDir::toNativeSeparators(file));
        env.io.json(document);
    } else {
        for (const ParId id : differences) {
            // Escaped as show escapes values: a stored line feed or terminal
            // control sequence cannot fake or hide a line.
            env.io.out(QStringLiteral("%1: %2 -> %3")
                           .arg(QLatin1String(kParElements[size_t(id)].name), escapeLine(displayValue(*left, id)),
                                escapeLine(displayValue(*right, id))));
        }
    }
    return differences.empty() ? kExitOk : kExitFailed;
}

int runExport(CliEnv& env, const CommandArgs& a, const Command& self)
{
    if (const int code = expectNames(env, self, a, 2)) return code;
    HeadlessSession h(env);
    h.start();
    const QString& name = a.positional[0];
    const QString& target = a.positional[1];
    if (!exists(env, h, name)) return kExitFailed;
    const QString source = parGenOf(h, name);
    if (!fileExists(source)) {
        env.io.fail(QStringLiteral("\"%1\" has no ParGen.xml yet ('cs48213-cli set %1' writes one)").arg(name));
        return kExitFailed;
    }
    if (target == u"-") {
        const Result<QByteArray> bytes = readWholeFile(source);
        if (bytes) env.io.writeOut(*bytes);
        return done(h, bytes.map([](const QByteArray&) {})) ? kExitOk : kExitFailed;
    }
    const QFileInfo targetInfo(target);
    if ((targetInfo.exists() || targetInfo.isSymLink()) && !a.has("--replace")) {
        env.io.fail(QStringLiteral("\"%1\" exists; --replace writes over it").arg(QDir::toNativeSeparators(target)));
        return kExitFailed;
    }
    return done(h, readWholeFile(source).and_then([&](const QByteArray& bytes) { return writeFileAtomic(target, bytes); }))
               ? kExitOk
               : kExitFailed;
}

// The values of an exported file, checked as set checks what it is given:
// every element present, each list and flag a value its control can take,
// then the window's rules. Nothing after reporting the first problem.
std::optional<ParGenSet> importedSet(CliEnv& env, const HeadlessSession& h, const QString& path)
{
    const Result<ParGenSet> set = readInputFile(env.io, path).and_then([&](const QByteArray& bytes) {
        return importedParameters(bytes, path, h.catalogue[TextId::FlagYes], h.catalogue[TextId::FlagNo]);
    });
    if (!set) {
        env.io.fail(h.message(set.error()));
        return std::nullopt;
    }
    return *set;
}

int runImport(CliEnv& env, const CommandArgs& a, const Command& self)
{
    if (const int code = expectNames(env, self, a, 2)) return code;
    HeadlessSession h(env);
    h.start();
    const QString& path = a.positional[0];
    const QString& name = a.positional[1];
    const std::optional<ParGenSet> set = importedSet(env, h, path);
    if (!set) return kExitFailed;
    const bool replace = a.has("--replace") && configurationExists(h.state.projectsDir, name);
    if (replace) {
        if (!lockNamed(h, name)) return kExitFailed;
        return done(h, saveParGen(parGenOf(h, name), *set)) ? kExitOk : kExitFailed;
    }
    if (!newNameAllowed(env, h, name)) return kExitFailed;
    // Built in a hidden folder that takes the name whole: no one ever lists
    // the new configuration without its ParGen.xml.
    if (const Result<void> created = createConfigurationWith(h.state.projectsDir, name, writeParGen(*set)); !created) {
        env.io.fail(h.message(created.error()));
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace

void addManageCommands(std::vector<Command>& commands)
{
    commands.push_back({QStringLiteral("copy"), QStringLiteral("copies a configuration with all its files"), QStringLiteral("SRC DST"), {},
        QStringLiteral(
        "Copies configuration SRC with all its files to the new configuration DST. DST follows\n"
        "the New Configuration window's rules and messages (exit 1). The copy is made in a hidden\n"
        "folder and takes its name only when complete. A SRC that is a symbolic link or holds one\n"
        "is not copied (exit 1)."),
                        runCopy});
    commands.push_back({QStringLiteral("rename"), QStringLiteral("renames a configuration"), QStringLiteral("OLD NEW"), {},
        QStringLiteral(
        "Renames configuration OLD to NEW; NEW follows the New Configuration window's rules and\n"
        "messages (exit 1). A configuration that is a symbolic link is renamed as a link.\n"
        "The settings file is not changed: a renamed open configuration is not reopened at the\n"
        "next start."),
                        runRename});
    commands.push_back({QStringLiteral("delete"), QStringLiteral("deletes a configuration with all its files"), QStringLiteral("NAME"),
        {{QStringLiteral("--yes"), {}, QStringLiteral("delete without asking")}},
        QStringLiteral(
        "Deletes configuration NAME and all its files. Without --yes it asks on the terminal\n"
        "(y, yes or the yes of the language of the settings, as set takes it, deletes), and\n"
        "refuses (exit 1) when standard input is not a terminal. A configuration that is a\n"
        "symbolic link is removed as a link; links inside are removed, never followed."),
                        runDelete});
    commands.push_back({QStringLiteral("diff"), QStringLiteral("compares the parameters of two configurations"), QStringLiteral("A (B | --file FILE)"),
        {{QStringLiteral("--file"), QStringLiteral("FILE"), QStringLiteral("compare with this ParGen.xml instead of a configuration B")},
         {QStringLiteral("--json"), {}, QStringLiteral("one JSON document: {\"a\", \"b\" or \"file\", \"same\" (true or\n"
                                                       "false), \"differences\": [{\"element\", \"a\", \"b\" (values as\n"
                                                       "the lines show them), \"aText\", \"bText\" (as show prints them)}]};\n"
                                                       "the exit code as without it")}},
        QStringLiteral(
        "Compares the parameters of configuration A with those of configuration B, or with a\n"
        "ParGen.xml anywhere (--file), as the parameter window would show them. Prints one line\n"
        "per element that differs, in file order: Element: a-value -> b-value, values as\n"
        "'show --values' prints them. Exit 0 when equal, 1 when not, 2 on trouble (as diff(1)).\n"
        "--file - reads the file from standard input."),
                        runDiff});
    commands.push_back({QStringLiteral("export"), QStringLiteral("writes the ParGen.xml of a configuration to a file"), QStringLiteral("NAME FILE"),
        {{QStringLiteral("--replace"), {}, QStringLiteral("write over an existing FILE")}},
        QStringLiteral(
        "Writes the ParGen.xml of configuration NAME, unchanged, to FILE: one self-describing\n"
        "file (root Par_Gen, the 25 elements, the SW_VERSION comment). An existing FILE is\n"
        "refused unless --replace. FILE - writes it to standard output. A configuration without\n"
        "ParGen.xml: exit 1."),
                        runExport});
    commands.push_back({QStringLiteral("import"), QStringLiteral("creates a configuration from an exported file"), QStringLiteral("FILE NAME"),
        {{QStringLiteral("--replace"), {}, QStringLiteral("write the ParGen.xml of an existing NAME over")}},
        QStringLiteral(
        "Creates configuration NAME from an exported FILE (a ParGen.xml; - reads it from standard\n"
        "input). The file must hold\n"
        "all 25 elements; lists and flags take what set takes (index or value, 1/0 or yes/no),\n"
        "and the values must pass the parameter window's checks. NAME follows the New\n"
        "Configuration window's rules; an existing NAME is refused unless --replace, which\n"
        "writes its ParGen.xml over. Any refusal: its message, exit 1, nothing written."),
                        runImport});
}

} // namespace cs48213
