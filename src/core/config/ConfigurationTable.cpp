/*
 * Converts sets of ParGen parameters to a flat table and back. configurationTableHeader and
 * configurationTableRow write the header and one row per configuration. readConfigurationTable
 * checks the parsed header, maps each column to a ParId, then converts each row's cells to stored
 * text, gathering problems rather than stopping at the first. applyTableEntry lays an entry's
 * values over a configuration's own set, checkTableEntry runs the parameter rules on that result,
 * and changedParameters lists the elements that would change.
 */
#include "core/config/ConfigurationTable.h"

#include <QHash>

#include "core/params/ParameterChecks.h"
#include "core/params/ParameterValues.h"

namespace cs48213 {

namespace {

QString elementName(ParId id)
{
    return QLatin1String(kParElements[size_t(id)].name);
}

} // namespace

QStringList configurationTableHeader()
{
    QStringList header{kNameColumn};
    for (int i = 0; i < kParCount; ++i) header << elementName(ParId(i));
    return header;
}

QStringList configurationTableRow(const QString& name, const ParGenSet& set)
{
    QStringList row{name};
    for (int i = 0; i < kParCount; ++i) row << displayValue(set, ParId(i));
    return row;
}

QString describe(const TableProblem& p)
{
    QString where = QStringLiteral("row %1").arg(p.row);
    if (!p.column.isEmpty()) where += QStringLiteral(", ") + p.column;
    // A null value leaves out the quoted part, while an empty but non-null value still prints ""
    // so a blank cell stays visible.
    if (!p.value.isNull()) where += QStringLiteral(": \"%1\"").arg(p.value);
    return where + QStringLiteral(": ") + p.problem;
}

ConfigurationTable readConfigurationTable(const CsvDocument& csv, const QString& yesWord, const QString& noWord)
{
    ConfigurationTable table;
    if (csv.records.empty()) {
        table.problems.push_back({1, {}, {}, QStringLiteral("the table is empty; its first row names the columns: Name, "
                                                            "then elements of ParGen.xml")});
        return table;
    }
    const CsvRecord& header = csv.records.front();
    // The first cell is trimmed and compared without regard to case, so " name" is accepted as the
    // Name column.
    if (header.cells.isEmpty() || header.cells[0].trimmed().compare(kNameColumn, Qt::CaseInsensitive) != 0) {
        table.problems.push_back({header.row, {}, header.cells.value(0),
                                  QStringLiteral("the first column must be \"Name\"")});
        return table;
    }
    QHash<QString, int> seen;
    for (qsizetype c = 1; c < header.cells.size(); ++c) {
        const QString column = header.cells[c].trimmed();
        const std::optional<ParId> id = parIdOf(column);
        if (!id) {
            table.problems.push_back({header.row, {}, header.cells[c],
                                      QStringLiteral("no element of ParGen.xml has this name (they are listed by "
                                                     "'cs48213-cli set --help')")});
        } else if (seen.contains(column)) {
            table.problems.push_back({header.row, column, {}, QStringLiteral("the column is there twice")});
        } else {
            seen.insert(column, int(c));
        }
        // An unknown column still takes a placeholder ParId so that column c keeps lining up with
        // cell c; the placeholders never reach rows, as any header problem ends the read below.
        table.columns.push_back(id.value_or(ParId::DeviceType));
    }
    // With a bad header every row would be read against the wrong elements, so no rows are read
    // and the columns are cleared.
    if (!table.problems.empty()) {
        table.columns.clear();
        return table;
    }

    QHash<QString, int> names;   // name -> first row
    for (size_t r = 1; r < csv.records.size(); ++r) {
        const CsvRecord& record = csv.records[r];
        TableEntry entry;
        entry.row = record.row;
        entry.name = record.cells.value(0);
        bool extra = false;
        // Only non-empty cells past the header count: with a header of Name and two elements, a
        // five-cell row whose last two cells are empty passes.
        for (qsizetype c = qsizetype(table.columns.size()) + 1; c < record.cells.size(); ++c) {
            extra = extra || !record.cells[c].isEmpty();
        }
        if (extra) {
            table.problems.push_back({record.row, {}, {},
                                      QStringLiteral("the row has %1 cells, the header %2")
                                          .arg(record.cells.size())
                                          .arg(table.columns.size() + 1)});
        }
        if (entry.name.isEmpty()) {
            table.problems.push_back({record.row, kNameColumn, {}, QStringLiteral("the configuration needs a name")});
        } else if (const auto first = names.constFind(entry.name); first != names.constEnd()) {
            table.problems.push_back({record.row, kNameColumn, entry.name,
                                      QStringLiteral("the configuration is named in row %1 already").arg(*first)});
        } else {
            names.insert(entry.name, record.row);
        }
        for (size_t c = 0; c < table.columns.size(); ++c) {
            const QString cell = record.cells.value(qsizetype(c) + 1);
            // An empty cell leaves stored unset, so applyTableEntry keeps the configuration's own
            // value for that element.
            if (cell.isEmpty()) continue;
            const ParId id = table.columns[c];
            entry.given[size_t(id)] = cell;
            const std::optional<QString> stored = storedTextOf(id, cell, yesWord, noWord);
            // A cell its element cannot take gets a problem listing the accepted values; stored
            // stays unset and the row's other cells are still read.
            if (!stored) {
                table.problems.push_back({record.row, elementName(id), cell, valuesTaken(id, yesWord, noWord)});
                continue;
            }
            entry.stored[size_t(id)] = *stored;
        }
        table.entries.push_back(std::move(entry));
    }
    return table;
}

ParGenSet applyTableEntry(ParGenSet base, const TableEntry& entry)
{
    for (int i = 0; i < kParCount; ++i) {
        if (entry.stored[size_t(i)]) base.setText(ParId(i), *entry.stored[size_t(i)]);
    }
    return base;
}

std::vector<TableProblem> checkTableEntry(const ParGenSet& values, const TableEntry& entry,
                                          const std::function<QString(int)>& message)
{
    std::vector<TableProblem> problems;
    // The rules run on the merged values, so a rule can fail on a value the row never gave.
    for (const ParRule* rule : failedRules(values, hasEthernetRules(values))) {
        const ParId id = rule->field;
        QString problem = allowedValues(id);
        // A value the row leaves empty is the configuration's own: say so, as
        // the cell alone would not explain the refusal.
        if (!entry.stored[size_t(id)]) problem += QStringLiteral(" (the configuration's value; the cell is empty)");
        if (message) problem += QStringLiteral(" - ") + message(int(rule->message));
        problems.push_back({entry.row, elementName(id), values.text(id), problem});
    }
    return problems;
}

std::vector<ParId> changedParameters(const ParGenSet& before, const ParGenSet& after)
{
    std::vector<ParId> changed;
    for (int i = 0; i < kParCount; ++i) {
        // Only the stored text is compared, so the result follows ParId order.
        if (before.text(ParId(i)) != after.text(ParId(i))) changed.push_back(ParId(i));
    }
    return changed;
}

} // namespace cs48213
