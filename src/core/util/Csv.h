#pragma once

#include <vector>

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include "core/util/Result.h"

namespace cs48213 {

// Comma-separated tables as spreadsheets write them: RFC 4180 quoting (a
// quoted field may hold the delimiter, doubled quotes and line breaks), CR LF,
// LF or CR line ends, UTF-8 with or without a byte-order mark. The delimiter
// is the one the first record uses: a comma, a semicolon (what spreadsheets
// write where the comma is the decimal sign: Italian, German, French, Spanish
// settings) or a tab.

struct CsvRecord {
    int row = 0;          // 1 for the first record, as a spreadsheet numbers its rows
    QStringList cells;
};

struct CsvDocument {
    QChar delimiter = u',';
    // Every record in file order, the first (the header) included. Records
    // whose cells are all empty (blank lines, ";;;" rows) are left out but
    // keep their place in the row numbers.
    std::vector<CsvRecord> records;
};

// The delimiter the first record uses most often outside quotes; a comma
// when it holds none.
QChar detectCsvDelimiter(QStringView text);

// Parses `bytes`. Refused, with the row where the trouble starts: bytes that
// are not UTF-8, a quoted field that never ends, text after a closing quote.
Result<CsvDocument> parseCsv(const QByteArray& bytes);

// One table as UTF-8 with CR LF line ends; a field is quoted when it holds a
// comma, semicolon or tab (whichever the delimiter is), a quote, a line break, or blanks at either end (which a
// spreadsheet would otherwise trim). `bom` starts the bytes with a UTF-8
// byte-order mark, which spreadsheets need to read UTF-8.
QByteArray writeCsv(const std::vector<QStringList>& rows, QChar delimiter = u',', bool bom = false);

} // namespace cs48213
