// A table for `apply` end to end, as a spreadsheet hands it over: parse,
// read it as configurations, apply each row and check it, and write the
// records again. What the writer makes must read back cell for cell.

#include <cstdint>

#include "FuzzCheck.h"
#include "core/config/ConfigurationTable.h"
#include "core/params/ParameterChecks.h"
#include "core/util/Csv.h"

using namespace cs48213;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Result<CsvDocument> doc = parseCsv(fuzz::bytesOf(data, size));
    if (!doc) {
        FUZZ_CHECK(doc.error().reason.startsWith(QLatin1String("row ")) ||
                   doc.error().reason.startsWith(QLatin1String("line ")));
        return 0;
    }
    int previousRow = 0;
    for (const CsvRecord& r : doc->records) {
        FUZZ_CHECK(r.row > previousRow);
        FUZZ_CHECK(!r.cells.isEmpty());
        previousRow = r.row;
    }

    const ConfigurationTable table = readConfigurationTable(*doc, QStringLiteral("ja"), QStringLiteral("nein"));
    for (const TableProblem& p : table.problems) FUZZ_CHECK(p.row >= 1 && !p.problem.isEmpty());
    for (const TableEntry& entry : table.entries) {
        const ParGenSet values = applyTableEntry(ParGenSet::noFile(), entry);
        for (int i = 0; i < kParCount; ++i) {
            if (entry.stored[size_t(i)]) FUZZ_CHECK(values.text(ParId(i)) == *entry.stored[size_t(i)]);
        }
        // A problem for every rule that fails, each naming its column.
        const std::vector<TableProblem> problems = checkTableEntry(values, entry);
        FUZZ_CHECK(problems.size() == failedRules(values, hasEthernetRules(values)).size());
        // The row written as `table` writes it reads back as the same values.
        const QStringList row = configurationTableRow(entry.name, values);
        const Result<CsvDocument> again = parseCsv(writeCsv({configurationTableHeader(), row}, doc->delimiter));
        FUZZ_CHECK(again.has_value());
        const ConfigurationTable reread = readConfigurationTable(*again);
        if (!reread.entries.empty()) {
            FUZZ_CHECK(applyTableEntry(values, reread.entries.front()) == values);
        }
    }

    std::vector<QStringList> rows;
    for (const CsvRecord& r : doc->records) rows.push_back(r.cells);
    // The reader takes the delimiter from the first line. Written again, the
    // first line shows it only when the first row has two cells or more (an
    // empty first line that chose it is not written); otherwise the default
    // comma is read.
    if (!rows.empty() && rows.front().size() < 2 && doc->delimiter != u',') return 0;
    for (const bool bom : {false, true}) {
        const Result<CsvDocument> back = parseCsv(writeCsv(rows, doc->delimiter, bom));
        FUZZ_CHECK(back.has_value());
        FUZZ_CHECK(back->records.size() == rows.size());
        for (size_t i = 0; i < rows.size(); ++i) FUZZ_CHECK(back->records[i].cells == rows[i]);
    }
    return 0;
}
