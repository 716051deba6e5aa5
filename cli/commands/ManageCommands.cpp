// Managing whole configurations from the shell: copy, rename, delete,
// compare, export and import.

#include <memory>

#include <QDir>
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
#include "core/util/FileLock.h"
#include "core/util/Files.h"
#include "core/util/Paths.h"
#include "core/texts/TextIds.h"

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
    env.io.fail(usable.error().reason);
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
    return h.lockFolder(joinPath(h.state.projectsDir, name));
}

// The New Configuration window's rules for a name about to be made.
bool newNameAllowed(CliEnv& env, const HeadlessSession& h, const QString& name)
{
    if (const Result<void> allowed = checkNewName(h.state.projectsDir, name); !allowed) {
        env.io.fail(errorMessage(allowed.error(), h.catalogue));
        return false;
    }
    return true;
}

bool done(CliEnv& env, const Result<void>& result)
{
    if (result) return true;
    env.io.fail(result.error().reason);
    return false;
}

QString parGenOf(const HeadlessSession& h, const QString& name)
{
    return joinPath(joinPath(h.state.projectsDir, name), QStringLiteral("ParGen.xml"));
}

int runCopy(CliEnv& env, const CommandArgs& a, const Command& self)
{
    if (const int code = expectNames(env, self, a, 2)) return code;
    HeadlessSession h(env);
    h.start();
    const QString& source = a.positional[0];
    const QString& target = a.positional[1];
    if (!exists(env, h, source) || !newNameAllowed(env, h, target)) return kExitFailed;
    return done(env, copyConfiguration(h.state.projectsDir, source, target)) ? kExitOk : kExitFailed;
}

int runRename(CliEnv& env, const CommandArgs& a, const Command& self)
{
    if (const int code = expectNames(env, self, a, 2)) return code;
    HeadlessSession h(env);
    h.start();
    const QString& from = a.positional[0];
    const QString& to = a.positional[1];
    if (!exists(env, h, from, true) || !newNameAllowed(env, h, to) || !lockNamed(h, from)) return kExitFailed;
    // Held through the move, the lock file would go with the folder and stay
    // behind in it; no writer started in between, so it is let go first.
    h.unlock();
    return done(env, renameConfiguration(h.state.projectsDir, from, to)) ? kExitOk : kExitFailed;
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
        if (answer.compare(u"y", Qt::CaseInsensitive) != 0 && answer.compare(u"yes", Qt::CaseInsensitive) != 0) {
            env.io.fail(QStringLiteral("\"%1\" was not deleted").arg(name));
            return kExitFailed;
        }
    }
    // The lock file goes with the folder; let go first so nothing is left to unlock.
    h.unlock();
    return done(env, deleteConfiguration(h.state.projectsDir, name)) ? kExitOk : kExitFailed;
}

// The values the parameter window would show for a ParGen.xml anywhere.
std::optional<ParGenSet> readSet(CliEnv& env, const QString& path)
{
    const Result<ParGenLoad> load = loadParGen(path);
    if (!load) {
        env.io.fail(load.error().reason);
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
    const std::optional<ParGenSet> left = readSet(env, parGenOf(h, names[0]));
    if (!left) return kDiffTrouble;
    std::optional<ParGenSet> right;
    if (file.isEmpty()) {
        right = readSet(env, parGenOf(h, names[1]));
    } else if (file == u"-") {
        const Result<ParGenDocument> document = readInputFile(env.io, file).and_then(
            [&](const QByteArray& bytes) { return parseParGen(bytes, inputName(file)); });
        if (document) right = parGenSetOf(*document);
        else env.io.fail(document.error().reason);
    } else if (!fileExists(file)) {
        env.io.fail(QStringLiteral("\"%1\" is not a file").arg(QDir::toNativeSeparators(file)));
    } else {
        right = readSet(env, file);
    }
    if (!right) return kDiffTrouble;
    bool same = true;
    for (int i = 0; i < kParCount; ++i) {
        const ParId id = ParId(i);
        if (left->text(id) == right->text(id)) continue;
        same = false;
        env.io.out(QStringLiteral("%1: %2 -> %3")
                       .arg(QLatin1String(kParElements[size_t(i)].name), displayValue(*left, id), displayValue(*right, id)));
    }
    return same ? kExitOk : kExitFailed;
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
        return done(env, bytes.map([](const QByteArray&) {})) ? kExitOk : kExitFailed;
    }
    const QFileInfo targetInfo(target);
    if ((targetInfo.exists() || targetInfo.isSymLink()) && !a.has("--replace")) {
        env.io.fail(QStringLiteral("\"%1\" exists; --replace writes over it").arg(QDir::toNativeSeparators(target)));
        return kExitFailed;
    }
    return done(env, readWholeFile(source).and_then([&](const QByteArray& bytes) { return writeFileAtomic(target, bytes); }))
               ? kExitOk
               : kExitFailed;
}

// The values of an exported file, checked as set checks what it is given:
// every element present, each list and flag a value its control can take,
// then the window's rules. Nothing after reporting the first problem.
std::optional<ParGenSet> importedSet(CliEnv& env, const HeadlessSession& h, const QString& path)
{
    const Result<ParGenDocument> document = readInputFile(env.io, path).and_then(
        [&](const QByteArray& bytes) { return parseParGen(bytes, path == u"-" ? inputName(path) : path); });
    if (!document) {
        env.io.fail(document.error().reason);
        return std::nullopt;
    }
    ParGenSet set = ParGenSet::noFile();
    for (int i = 0; i < kParCount; ++i) {
        const ParId id = ParId(i);
        const char* element = kParElements[size_t(i)].name;
        const std::optional<QString>& text = document->element[size_t(i)];
        if (!text) {
            env.io.fail(QStringLiteral("%1 holds no element %2 with a value").arg(inputName(path), QLatin1String(element)));
            return std::nullopt;
        }
        const std::optional<QString> stored =
            storedTextOf(id, *text, h.catalogue[TextId::FlagYes], h.catalogue[TextId::FlagNo]);
        if (!stored) {
            env.io.fail(QStringLiteral("%1 in %2 takes %3, not \"%4\"")
                            .arg(QLatin1String(element), inputName(path), allowedValues(id), *text));
            return std::nullopt;
        }
        set.setText(id, *stored);
    }
    if (const int failed = firstFailedRule(set, hasEthernetRules(set))) {
        env.io.fail(h.catalogue[failed]);
        return std::nullopt;
    }
    return set;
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
    if (replace && !lockNamed(h, name)) return kExitFailed;
    if (!replace) {
        if (!newNameAllowed(env, h, name)) return kExitFailed;
        if (const Result<void> created = createConfiguration(h.state.projectsDir, name); !created) {
            if (created.error().textId != 0) env.io.fail(h.catalogue[created.error().textId]);
            if (!created.error().reason.isEmpty()) env.io.fail(created.error().reason);
            return kExitFailed;
        }
    }
    const Result<void> saved = saveParGen(parGenOf(h, name), *set);
    if (saved) return kExitOk;
    env.io.fail(saved.error().reason);
    // A configuration made for the import does not stay behind half made.
    if (!replace) deleteConfiguration(h.state.projectsDir, name);
    return kExitFailed;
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
        "Deletes configuration NAME and all its files. Without --yes it asks on the terminal,\n"
        "and refuses (exit 1) when standard input is not a terminal. A configuration that is a\n"
        "symbolic link is removed as a link; links inside are removed, never followed."),
                        runDelete});
    commands.push_back({QStringLiteral("diff"), QStringLiteral("compares the parameters of two configurations"), QStringLiteral("A (B | --file FILE)"),
        {{QStringLiteral("--file"), QStringLiteral("FILE"), QStringLiteral("compare with this ParGen.xml instead of a configuration B")}},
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
