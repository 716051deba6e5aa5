// Commissioning a site: apply, table and report.

#include <memory>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QJsonArray>

#include "Cli.h"
#include "HeadlessSession.h"
#include "core/config/CommissioningReport.h"
#include "core/config/ConfigurationFiles.h"
#include "core/config/ConfigurationTable.h"
#include "core/config/Configurations.h"
#include "core/config/ToolState.h"
#include "core/params/ParameterSet.h"
#include "core/params/ParameterValues.h"
#include "core/texts/TextCatalogue.h"
#include "core/texts/TextIds.h"
#include "core/util/Csv.h"
#include "core/util/FileLock.h"
#include "core/util/Files.h"
#include "core/util/Paths.h"
#include "report/ReportModule.h"

namespace cs48213 {

namespace {

// The elements and their new values, for the lines apply prints.
QString changeText(const ParGenSet& before, const ParGenSet& after, const std::vector<ParId>& changed)
{
    // One "Element old -> new" piece per changed id, in the order of changed, joined with ", ".
    // Two changed elements give "A 1 -> 2, B x -> y", and an empty list gives an empty string.
    QStringList parts;
    for (const ParId id : changed) {
        parts << QStringLiteral("%1 %2 -> %3")
                     .arg(QLatin1String(kParElements[size_t(id)].name), displayValue(before, id), displayValue(after, id));
    }
    return parts.join(QStringLiteral(", "));
}

// One configuration of the table, as apply plans it.
struct Planned {
    // Points into table.entries of runApply, which outlives the plan.
    const TableEntry* entry = nullptr;
    bool exists = false;           // the configuration folder is there
    bool hadFile = false;          // with a ParGen.xml
    QByteArray oldBytes;           // that file as it was, to put back after a failed write
    ParGenSet before;
    ParGenSet after;
    // Ids whose values differ between before and after; empty means nothing to write for an
    // existing configuration.
    std::vector<ParId> changed;
    // Held in the plan so the lock taken while planning lives as long as this entry, through the
    // writes and any undo.
    std::unique_ptr<FileLock> lock;

    // A new configuration is written even when the table changes nothing; an existing one is
    // written only when some value differs.
    bool writes() const { return !exists || !changed.empty(); }
    QString action() const
    {
        // These are the action strings of the JSON document.
        if (!exists) return QStringLiteral("create");
        return changed.empty() ? QStringLiteral("unchanged") : QStringLiteral("change");
    }
};

int runApply(CliEnv& env, const CommandArgs& a, const Command& self)
{
    // Exactly one operand, the CSV file.
    if (a.positional.isEmpty()) return usageError(env.io, self, QStringLiteral("missing FILE.csv"));
    if (a.positional.size() > 1) return usageError(env.io, self, QStringLiteral("unexpected argument %1").arg(a.positional[1]));
    const QString file = a.positional[0];
    const bool dryRun = a.has("--dry-run");
    const bool json = a.has("--json");
    const QString shownFile = inputName(file);

    HeadlessSession s(env);
    // The session is started before the file is read because every error message comes through
    // s.message and the session's catalogue.
    s.start();
    const Result<QByteArray> bytes = readInputFile(env.io, file);
    if (!bytes) {
        env.io.fail(s.message(bytes.error()));
        return kExitFailed;
    }
    const Result<CsvDocument> csv = parseCsv(*bytes);
    if (!csv) {
        env.io.fail(QStringLiteral("%1: %2").arg(shownFile, s.message(csv.error())));
        return kExitFailed;
    }
    // The catalogue's yes and no words are passed in so flag cells may use the words of the
    // settings' language as well as 1 or 0.
    ConfigurationTable table = readConfigurationTable(*csv, s.catalogue[TextId::FlagYes], s.catalogue[TextId::FlagNo]);
    // This is a reference into the table, so the reader's own problems and those found while
    // planning end up in one list.
    std::vector<TableProblem>& problems = table.problems;

    // What a new configuration starts from: the template's values, or the
    // values of a configuration without ParGen.xml.
    ParGenSet start = ParGenSet::noFile();
    // A template that is not a usable configuration, or whose ParGen.xml does not load, stops the
    // run before any row is looked at.
    if (a.has("--template")) {
        const QString name = a.value("--template");
        if (const Result<void> usable = checkConfiguration(s.state.projectsDir, name); !usable) {
            env.io.fail(QStringLiteral("template: ") + s.message(usable.error()));
            return kExitFailed;
        }
        const Result<ParGenLoad> load = loadParGen(joinPath(joinPath(s.state.projectsDir, name), QStringLiteral("ParGen.xml")));
        if (!load) {
            env.io.fail(QStringLiteral("template: ") + s.message(load.error()));
            return kExitFailed;
        }
        start = load->values;
    }

    // Every row is read, locked and checked before anything is written.
    std::vector<Planned> plan;
    plan.reserve(table.entries.size());
    // Hands catalogue texts to checkTableEntry by id.
    const auto message = [&](int id) { return s.catalogue[id]; };
    // Names already planned; any later row with the same name is skipped.
    QSet<QString> planned;
    for (const TableEntry& entry : table.entries) {
        // A name given twice is a problem of the table already; its first row is planned.
        if (planned.contains(entry.name)) continue;
        planned.insert(entry.name);
        Planned p;
        p.entry = &entry;
        const QString folder = joinPath(s.state.projectsDir, entry.name);
        // An existing folder is taken as `set` takes it, whatever its name;
        // a new one must be a name the New Configuration window accepts.
        const Result<void> usable = checkConfiguration(s.state.projectsDir, entry.name);
        // A failed check with something on disk at that path (a folder, a file or a symlink, even
        // a dangling one) is a problem. A failed check with nothing there means the row creates a
        // new configuration.
        const QFileInfo there(folder);
        if (!usable && (there.exists() || there.isSymLink())) {
            problems.push_back({entry.row, kNameColumn, entry.name, s.message(usable.error())});
            continue;
        }
        // A passing check marks an existing configuration, which is then locked and loaded; a
        // failing one marks a configuration still to be created.
        p.exists = usable.has_value();
        p.before = start;
        if (p.exists) {
            p.lock = std::make_unique<FileLock>(configurationLockPath(folder), folder);
            // acquire waits up to kLockWaitMs; a refusal is recorded as a problem of the Name
            // column, and the lock is dropped with p at continue.
            if (!p.lock->acquire(kLockWaitMs)) {
                problems.push_back({entry.row, kNameColumn, entry.name, lockRefusal(*p.lock, TextId::FileInUse, s.catalogue)});
                continue;
            }
            const QString parGen = joinPath(folder, QStringLiteral("ParGen.xml"));
            const Result<ParGenLoad> load = loadParGen(parGen);
            if (!load) {
                problems.push_back({entry.row, kNameColumn, entry.name, s.message(load.error())});
                continue;
            }
            p.before = load->values;
            // Whether ParGen.xml was on disk, and its bytes, decide how an undo restores this
            // folder: write the old bytes back or remove the new file.
            p.hadFile = load->exists;
            p.oldBytes = load->bytes;
        } else if (!entry.name.isEmpty()) {
            // A new name must pass the same rules as the New Configuration window before the row
            // is planned.
            if (const Result<void> name = checkNewName(s.state.projectsDir, entry.name); !name) {
                problems.push_back({entry.row, kNameColumn, entry.name, s.message(name.error())});
                continue;
            }
        }
        // The row's cells are applied onto before, a loaded file or the start values, and changed
        // lists every element whose value moved.
        p.after = applyTableEntry(p.before, entry);
        p.changed = changedParameters(p.before, p.after);
        // Value problems of the resulting set are added, but the row is still planned; any problem
        // at all stops the writes later.
        for (TableProblem& problem : checkTableEntry(p.after, entry, message)) problems.push_back(std::move(problem));
        plan.push_back(std::move(p));
    }
    // The sort is stable, so problems of one row keep the order they were found in. A lock problem
    // at row 3 found after a reader problem at row 5 is still printed first.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const TableProblem& l, const TableProblem& r) { return l.row < r.row; });

    // Each problem goes to standard error and into the JSON list; a null value becomes JSON null,
    // while an empty value stays an empty string.
    QJsonArray jsonProblems;
    for (const TableProblem& p : problems) {
        env.io.fail(describe(p));
        jsonProblems.append(QJsonObject{{QStringLiteral("row"), p.row},
                                        {QStringLiteral("column"), p.column},
                                        {QStringLiteral("value"), p.value.isNull() ? QJsonValue() : QJsonValue(p.value)},
                                        {QStringLiteral("problem"), p.problem}});
    }
    // The JSON document is built from the plan. It is called with false after problems or a failed
    // write, and with !dryRun on success.
    const auto report = [&](bool written) {
        QJsonArray configurations;
        for (const Planned& p : plan) {
            QJsonArray changes;
            for (const ParId id : p.changed) {
                changes.append(QJsonObject{{QStringLiteral("element"), QLatin1String(kParElements[size_t(id)].name)},
                                           {QStringLiteral("from"), displayValue(p.before, id)},
                                           {QStringLiteral("to"), displayValue(p.after, id)}});
            }
            configurations.append(QJsonObject{{QStringLiteral("name"), p.entry->name},
                                              {QStringLiteral("row"), p.entry->row},
                                              {QStringLiteral("action"), p.action()},
                                              {QStringLiteral("changes"), changes}});
        }
        env.io.json({{QStringLiteral("file"), file},
                     {QStringLiteral("dryRun"), dryRun},
                     {QStringLiteral("written"), written},
                     {QStringLiteral("configurations"), configurations},
                     {QStringLiteral("problems"), jsonProblems}});
    };
    // Any problem stops the run here, before a single write. With --json the document still comes
    // out, with written false.
    if (!problems.empty()) {
        env.io.fail(QStringLiteral("%1: %2 problem(s); nothing was written").arg(shownFile).arg(problems.size()));
        if (json) report(false);
        return kExitFailed;
    }

    // created counts new configurations and changed counts existing ones with changes; unchanged
    // is the rest. A plan of 5 with 2 new and 1 changed prints "5 configuration(s): 2 created, 1
    // changed, 2 unchanged".
    int created = 0;
    int changed = 0;
    for (const Planned& p : plan) {
        created += !p.exists;
        changed += p.exists && !p.changed.empty();
    }
    // A dry run skips the whole write loop but prints the same lines and summary as a real run.
    if (!dryRun) {
        // Written in row order; a write that fails puts back what the rows
        // before it wrote, so the table is applied whole or not at all.
        std::vector<Planned*> done;
        QString failedAt;
        for (Planned& p : plan) {
            // Existing configurations without changes are left untouched, so no file is rewritten.
            if (!p.writes()) continue;
            const QString folder = joinPath(s.state.projectsDir, p.entry->name);
            // A default-constructed Result counts as success, which is how an existing
            // configuration reaches saveParGen directly.
            Result<void> written;
            if (!p.exists) {
                written = createConfiguration(s.state.projectsDir, p.entry->name);
                if (written) {
                    // A just-created folder is locked as existing ones were while planning.
                    p.lock = std::make_unique<FileLock>(configurationLockPath(folder), folder);
                    p.lock->acquire(kLockWaitMs);
                }
            }
            if (written) written = saveParGen(joinPath(folder, QStringLiteral("ParGen.xml")), p.after);
            // The failing row is not added to done. A folder it created is unlocked and deleted,
            // with the deletion's result ignored, and break leaves every later row unwritten.
            if (!written) {
                failedAt = QStringLiteral("row %1, %2: %3").arg(p.entry->row).arg(p.entry->name, s.message(written.error()));
                if (!p.exists) {
                    p.lock.reset();
                    (void)deleteConfiguration(s.state.projectsDir, p.entry->name);
                }
                break;
            }
            done.push_back(&p);
        }
        if (!failedAt.isEmpty()) {
            env.io.fail(failedAt);
            QStringList notRestored;
            // Undone in reverse order of writing. Each undo that fails is collected rather than
            // stopping the loop, so every row still gets its attempt.
            for (auto it = done.rbegin(); it != done.rend(); ++it) {
                Planned& p = **it;
                const QString folder = joinPath(s.state.projectsDir, p.entry->name);
                Result<void> undone;
                // Created folders are deleted, after their lock is dropped.
                if (!p.exists) {
                    p.lock.reset();
                    undone = deleteConfiguration(s.state.projectsDir, p.entry->name);
                } else if (p.hadFile) {
                    // A rewritten ParGen.xml gets its old bytes back through an atomic write.
                    undone = writeFileAtomic(joinPath(folder, QStringLiteral("ParGen.xml")), p.oldBytes);
                } else {
                    // A configuration that had no ParGen.xml before gets the new one removed,
                    // which returns it to the values of a configuration without the file.
                    undone = QFile::remove(joinPath(folder, QStringLiteral("ParGen.xml")))
                                 ? Result<void>()
                                 : Result<void>(failure(QStringLiteral("cannot remove the new ParGen.xml")));
                }
                // Each configuration that could not be put back is named with its error.
                if (!undone) notRestored << QStringLiteral("%1 (%2)").arg(p.entry->name, s.message(undone.error()));
            }
            // Only when every undo succeeded does the message claim nothing was written.
            if (notRestored.isEmpty()) {
                env.io.fail(QStringLiteral("%1: nothing was written (the rows before were put back)").arg(shownFile));
            } else {
                env.io.fail(QStringLiteral("%1: these could not be put back: %2").arg(shownFile, notRestored.join(QStringLiteral("; "))));
            }
            if (json) report(false);
            return kExitFailed;
        }
    }
    // On success the JSON document replaces the lines; written is true unless this was a dry run.
    if (json) {
        report(!dryRun);
        return kExitOk;
    }
    for (const Planned& p : plan) {
        QString line = p.entry->name + QStringLiteral(": ");
        // A new configuration prints "created", or "would be created" in a dry run, never its
        // values.
        if (!p.exists) {
            line += dryRun ? QStringLiteral("would be created") : QStringLiteral("created");
        } else if (p.changed.empty()) {
            line += QStringLiteral("unchanged");
        } else {
            // Existing configurations with changes list them through changeText.
            line += changeText(p.before, p.after, p.changed);
        }
        env.io.out(line);
    }
    // The dry-run prefix is the only difference between the summaries of a dry and a real run.
    env.io.out(QStringLiteral("%1%2 configuration(s): %3 created, %4 changed, %5 unchanged")
                   .arg(dryRun ? QStringLiteral("dry run, nothing written; ") : QString())
                   .arg(plan.size())
                   .arg(created)
                   .arg(changed)
                   .arg(qsizetype(plan.size()) - created - changed));
    return kExitOk;
}

// ",", ";" or a tab, as the user names it.
std::optional<QChar> delimiterOf(const QString& given)
{
    // Each delimiter is accepted as the character itself or as its word in any case, so "TAB" and
    // "Semicolon" both work. Anything else gives nullopt and a usage error.
    if (given == u"," || given.compare(QStringLiteral("comma"), Qt::CaseInsensitive) == 0) return QChar(u',');
    if (given == u";" || given.compare(QStringLiteral("semicolon"), Qt::CaseInsensitive) == 0) return QChar(u';');
    if (given == u"\t" || given.compare(QStringLiteral("tab"), Qt::CaseInsensitive) == 0) return QChar(u'\t');
    return std::nullopt;
}

int runTable(CliEnv& env, const CommandArgs& a, const Command& self)
{
    // Without --delimiter the comma is used.
    const std::optional<QChar> delimiter =
        delimiterOf(a.has("--delimiter") ? a.value("--delimiter") : QStringLiteral(","));
    if (!delimiter) {
        return usageError(env.io, self,
                          QStringLiteral("--delimiter takes , ; or tab, not \"%1\"").arg(a.value("--delimiter")));
    }
    HeadlessSession s(env);
    s.start();
    // With no names, every configuration that listConfigurations finds is used; the header row is
    // always first.
    const QStringList names = a.positional.isEmpty() ? listConfigurations(s.state.projectsDir) : a.positional;
    std::vector<QStringList> rows{configurationTableHeader()};
    bool allRead = true;
    // A configuration that fails its check or whose ParGen.xml does not load is reported, and the
    // loop goes on so every bad name is named before the run stops.
    for (const QString& name : names) {
        if (const Result<void> usable = checkConfiguration(s.state.projectsDir, name); !usable) {
            env.io.fail(s.message(usable.error()));
            allRead = false;
            continue;
        }
        const Result<ParGenLoad> load =
            loadParGen(joinPath(joinPath(s.state.projectsDir, name), QStringLiteral("ParGen.xml")));
        if (!load) {
            env.io.fail(s.message(load.error()));
            allRead = false;
            continue;
        }
        rows.push_back(configurationTableRow(name, load->values));
    }
    // A table that misses a configuration would be applied as if it were
    // whole: nothing is written then.
    if (!allRead) return kExitFailed;
    // --bom puts a UTF-8 byte-order mark before the table.
    const QByteArray bytes = writeCsv(rows, *delimiter, a.has("--bom"));
    // "-", the default, writes to standard output; any other value is a file.
    const QString output = a.has("--output") ? a.value("--output") : QStringLiteral("-");
    if (output == u"-") {
        env.io.writeOut(bytes);
        return kExitOk;
    }
    // The file is written atomically, so a failed write leaves no partial table under that name.
    if (const Result<void> written = writeFileAtomic(output, bytes); !written) {
        env.io.fail(s.message(written.error()));
        return kExitFailed;
    }
    return kExitOk;
}

int runReport(CliEnv& env, const CommandArgs& a, const Command& self)
{
    // All argument checks come before the report module check and before the session opens.
    if (a.positional.isEmpty()) return usageError(env.io, self, QStringLiteral("missing NAME"));
    if (a.positional.size() > 1) return usageError(env.io, self, QStringLiteral("unexpected argument %1").arg(a.positional[1]));
    if (!a.has("--output")) return usageError(env.io, self, QStringLiteral("missing --output FILE.pdf"));
    const QString output = a.value("--output");
    // env.io.report is null when the GUI module has not been started. The run fails with
    // reportMissing when that is set, otherwise with a fixed message.
    if (!env.io.report) {
        env.io.fail(env.io.reportMissing.isEmpty()
                        ? QStringLiteral("the report needs Qt's GUI module, which this run has not started")
                        : env.io.reportMissing);
        return kExitFailed;
    }
    HeadlessSession s(env);
    // open() returns false on failure, and the run exits with kExitFailed without a message of its
    // own here.
    if (!s.open(a.positional[0])) return kExitFailed;
    const Result<ReportInputs> inputs =
        readReportInputs(s.state.configuration.folder, a.positional[0], QDateTime::currentDateTime());
    if (!inputs) {
        env.io.fail(s.message(inputs.error()));
        return kExitFailed;
    }
    // The catalogue supplies the texts of the report, so it is in the settings' language.
    const CommissioningReport report = makeCommissioningReport(*inputs, s.catalogue);
    if (output == u"-") {
        // For "-", the PDF bytes go straight to standard output with nothing written to disk.
        env.io.writeOut(env.io.report->pdf(report));
        return kExitOk;
    }
    if (const Result<void> saved = env.io.report->save(report, output); !saved) {
        env.io.fail(s.message(saved.error()));
        return kExitFailed;
    }
    return kExitOk;
}

} // namespace

void addSiteCommands(std::vector<Command>& commands)
{
    // Each entry holds the name, the one-line summary, the operand synopsis, the options (name,
    // value placeholder, help), the long help and the handler.
    commands.push_back({QStringLiteral("apply"), QStringLiteral("creates and changes configurations from a CSV table"),
        QStringLiteral("FILE.csv"),
        {{QStringLiteral("--template"), QStringLiteral("NAME"), QStringLiteral("new configurations start from the values of configuration NAME")},
         {QStringLiteral("--dry-run"), {}, QStringLiteral("checks and prints what would change; writes nothing")},
         {QStringLiteral("--json"), {}, QStringLiteral("one JSON document instead of the lines (below)")}},
        QStringLiteral(
            "Creates and changes configurations from a table (what 'table' writes, or a\n"
            "spreadsheet saved as CSV). The first row names the columns: Name, then any\n"
            "elements of ParGen.xml (the names 'set' takes, listed by 'set --help'); one row\n"
            "per configuration. A cell takes what 'set' takes: a list's entry or index, a\n"
            "flag's yes or no (or the words of the language of the settings) or 1 or 0, a\n"
            "number's text. An empty cell keeps the configuration's value.\n"
            "A configuration that does not exist is created (as 'new' does) from the\n"
            "values of --template NAME, or from the values of a configuration without\n"
            "ParGen.xml.\n"
            "Every row is read, locked as 'set' locks, and checked as the parameter\n"
            "window's OK checks before anything is written: with any problem nothing is\n"
            "written, each problem is named on standard error by row (as a spreadsheet\n"
            "numbers them: the header is row 1), column and what the column takes, and the\n"
            "exit is 1. A write that fails puts back what the rows before it wrote.\n"
            "A configuration whose values the table does not change is not written.\n"
            "The delimiter is the one the header uses: , ; or tab. UTF-8 with or without a\n"
            "byte-order mark; quoted fields with doubled quotes and line breaks; CR LF or\n"
            "LF. FILE - reads standard input.\n"
            "Prints one line per configuration (\"NAME: created\", \"NAME: unchanged\" or\n"
            "\"NAME: Element old -> new, ...\") and a summary.\n"
            "The JSON document: {\"file\", \"dryRun\", \"written\", \"configurations\":\n"
            "[{\"name\", \"row\", \"action\" (create, change, unchanged), \"changes\":\n"
            "[{\"element\", \"from\", \"to\"}]}], \"problems\": [{\"row\", \"column\", \"value\",\n"
            "\"problem\"}]}"),
                        runApply});
    commands.push_back({QStringLiteral("table"), QStringLiteral("writes configurations as a CSV table that apply reads"),
        QStringLiteral("[NAME...]"),
        {{QStringLiteral("--output"), QStringLiteral("FILE"), QStringLiteral("writes FILE (atomically) instead of standard output (-)")},
         {QStringLiteral("--delimiter"), QStringLiteral("D"),
          QStringLiteral(", (default), ; (what a spreadsheet set for Italian, German, French\nor Spanish reads) or tab")},
         {QStringLiteral("--bom"), {}, QStringLiteral("starts with a UTF-8 byte-order mark, which spreadsheets need to\nread names and texts beyond ASCII")}},
        QStringLiteral(
            "Writes the communication parameters of the configurations named (all, as\n"
            "'list' lists them, when none is named) as one table that 'apply' reads back:\n"
            "the header Name and the 25 elements of ParGen.xml, then one row per\n"
            "configuration with the values as 'show --values' prints them. Applying the\n"
            "table unchanged changes no file.\n"
            "RFC 4180: CR LF line ends, a field in quotes when it holds the delimiter, a\n"
            "quote, a line break or blanks at an end.\n"
            "A configuration that does not exist or whose ParGen.xml cannot be read: its\n"
            "message, exit 1, nothing written."),
                        runTable});
    commands.push_back({QStringLiteral("report"), QStringLiteral("writes a configuration's commissioning report as a PDF"),
        QStringLiteral("NAME"),
        {{QStringLiteral("--output"), QStringLiteral("FILE.pdf"), QStringLiteral("the PDF to write (needed); - writes it to standard output")}},
        QStringLiteral(
            "Writes the commissioning report of configuration NAME as a PDF (A4, one page\n"
            "for a normal record), in the language of the settings: the tool and its\n"
            "version, the configuration, the date, the device type, every communication\n"
            "parameter with its caption and value, size and SHA-256 of bin/bank.bin and\n"
            "bin/bankK.bin with bankK's checksum, and the last five updates from the\n"
            "update log (time, port or address, option, read back, result). The update\n"
            "window saves the same report. --output - writes the PDF to standard output.\n"
            "The file is written atomically; a ParGen.xml or update log that cannot be\n"
            "read: its message, exit 1."),
                        runReport});
}

} // namespace cs48213
