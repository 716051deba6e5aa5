#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/params/ParameterSet.h"
#include "core/util/Csv.h"

namespace cs48213 {

// The communication parameters of many configurations as one table, flat and
// wide: a header row "Name" and element names of ParGen.xml, then one row per
// configuration. `table` writes it, `apply` reads it back; a cell holds what
// `set` takes (a list's entry or index, a flag's word or 1/0, a number's
// text), and an empty cell keeps the value the configuration has.

inline const QString kNameColumn = QStringLiteral("Name");

// "Name" and the 25 element names in file order.
QStringList configurationTableHeader();
// A configuration's row under that header: each value as `show --values`
// prints it (a list's entry, a flag's yes or no, a number's text), so that
// applying the row again changes nothing.
QStringList configurationTableRow(const QString& name, const ParGenSet& set);

// Something wrong in a table, named the way a spreadsheet shows it.
struct TableProblem {
    int row = 0;       // the spreadsheet's row number; the header is row 1
    QString column;    // "Name", an element name, or empty for the whole row
    QString value;     // the cell as written
    QString problem;   // in English: what is wrong and what the column takes
};
// "row 37, Port_0_DevID: "0": a number 1 to 250"
QString describe(const TableProblem& problem);

// One row of a table, its cells already converted to what ParGen.xml stores.
struct TableEntry {
    int row = 0;
    QString name;
    std::array<std::optional<QString>, kParCount> stored;   // nothing: the cell is empty or no column
    std::array<QString, kParCount> given;                    // the cells as written
};

struct ConfigurationTable {
    std::vector<ParId> columns;        // the element columns, in the header's order
    std::vector<TableEntry> entries;   // the rows, in file order
    std::vector<TableProblem> problems;
};

// Reads a parsed table. Problems, each with its row and column: a header that
// does not start with "Name", an unknown or repeated column, a row with more
// (non-empty) cells than the header, an empty name, a name given twice, a cell its element cannot take
// (`yesWord` / `noWord`: the flag words of the user's language, which `set`
// takes too). Fewer cells than columns: the missing ones are empty.
ConfigurationTable readConfigurationTable(const CsvDocument& csv, const QString& yesWord = {},
                                          const QString& noWord = {});

// `base` with the entry's non-empty cells.
ParGenSet applyTableEntry(ParGenSet base, const TableEntry& entry);

// The parameter window's rules on the values a row gives (`values`, from
// applyTableEntry): one problem per rule that fails, naming the column and
// what it takes. `message` gives each rule's catalogue message, shown with it.
std::vector<TableProblem> checkTableEntry(const ParGenSet& values, const TableEntry& entry,
                                          const std::function<QString(int)>& message = {});

// The elements whose stored text differs, in file order.
std::vector<ParId> changedParameters(const ParGenSet& before, const ParGenSet& after);

} // namespace cs48213
