/*
 * Checks the CSV reader and writer: parseCsv must detect the delimiter, keep each record's row
 * number and report failures by row, and writeCsv output must read back cell for cell.
 * detectCsvDelimiter must decide from the header line alone.
 */
#include <gtest/gtest.h>

#include "core/util/Csv.h"
#include "support/ResultText.h"

using namespace cs48213;

namespace {

struct ParseCase {
    const char* what;
    QByteArray bytes;
    QChar delimiter;
    std::vector<CsvRecord> records;
};

TEST(Csv, ReadsWhatSpreadsheetsWrite)
{
    // Rows with only empty cells are dropped but still counted. In the blank-rows case the empty
    // line and the ;; line are rows 2 and 3, so A;1 comes back as row 4. A row of two quoted empty
    // fields is dropped the same way, which leaves A as row 3.
    const ParseCase cases[] = {
        {"comma, LF", "Name,Port_0_DevID\nA,1\n", u',', {{1, {"Name", "Port_0_DevID"}}, {2, {"A", "1"}}}},
        {"semicolon, CR LF, BOM", "\xEF\xBB\xBFName;Port_0_DevID\r\nA;1\r\nB;2\r\n", u';',
         {{1, {"Name", "Port_0_DevID"}}, {2, {"A", "1"}}, {3, {"B", "2"}}}},
        {"tab, no final line end", "Name\tPort_0_DevID\nA\t1", u'\t', {{1, {"Name", "Port_0_DevID"}}, {2, {"A", "1"}}}},
        {"old Mac CR", "Name;X\rA;1\r", u';', {{1, {"Name", "X"}}, {2, {"A", "1"}}}},
        {"quoted delimiter, doubled quote, line break inside", "Name;X\r\n\"A;B\";\"say \"\"hi\"\"\r\nthere\"\r\nC;2\r\n",
         u';', {{1, {"Name", "X"}}, {2, {"A;B", "say \"hi\"\r\nthere"}}, {3, {"C", "2"}}}},
        {"commas inside a semicolon file stay text", "Name;X\nA,1;2\n", u';', {{1, {"Name", "X"}}, {2, {"A,1", "2"}}}},
        {"empty cells and trailing delimiter", "Name;X;Y\nA;;\n", u';', {{1, {"Name", "X", "Y"}}, {2, {"A", "", ""}}}},
        {"blank and empty rows keep their numbers", "Name;X\n\n;;\nA;1\n", u';', {{1, {"Name", "X"}}, {4, {"A", "1"}}}},
        {"blanks are kept", "Name,X\n A , 1 \n", u',', {{1, {"Name", "X"}}, {2, {" A ", " 1 "}}}},
        {"a quote inside an unquoted field is text", "Name,X\nA\"B,1\n", u',', {{1, {"Name", "X"}}, {2, {"A\"B", "1"}}}},
        {"UTF-8 names", "Name;X\nStazione Nord \xC3\xA8;1\n", u';',
         {{1, {"Name", "X"}}, {2, {QStringLiteral("Stazione Nord \u00E8"), "1"}}}},
        {"a header without delimiter", "Name\nA\n", u',', {{1, {"Name"}}, {2, {"A"}}}},
        {"nothing at all", "", u',', {}},
        {"quoted empty field", "Name,X\n\"\",\"\"\nA,\"\"\n", u',', {{1, {"Name", "X"}}, {3, {"A", ""}}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.what);
        const Result<CsvDocument> doc = parseCsv(c.bytes);
        // Stops this case so that doc is never dereferenced after a failed parse.
        ASSERT_TRUE(doc.has_value()) << errorOf(doc).toStdString();
        EXPECT_EQ(doc->delimiter, c.delimiter);
        // The sizes are asserted equal first, so the index loop below never reads past either
        // vector.
        ASSERT_EQ(doc->records.size(), c.records.size());
        for (size_t r = 0; r < c.records.size(); ++r) {
            EXPECT_EQ(doc->records[r].row, c.records[r].row) << r;
            EXPECT_EQ(doc->records[r].cells, c.records[r].cells) << r;
        }
    }
}

// The unclosed quote is reported at row 3, where it opened, though the input runs on past it. The
// encoding failure is reported by line, not row. startsWith leaves room for detail after the
// expected text.
TEST(Csv, RefusesWithTheRowWhereTheTroubleStarts)
{
    const struct {
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"Name;X\nA;1\nB;\"open\nC;3\n", "row 3: a quoted field never ends"},
        {"Name;X\nA;\"1\"x\n", "row 2: text after the closing quote of a field"},
        // Latin-1 as an old spreadsheet saves it.
        {"Name;X\nA;1\nCaf\xE9;2\n", "line 3 is not UTF-8 text"},
    };
    for (const auto& c : cases) {
        const Result<CsvDocument> doc = parseCsv(c.bytes);
        ASSERT_FALSE(doc.has_value()) << c.message;
        EXPECT_TRUE(doc.error().reason.startsWith(QLatin1String(c.message))) << doc.error().reason.toStdString();
    }
}

TEST(Csv, WritesWhatItReadsBack)
{
    // No cell of the first row holds a delimiter, so the header the reader scans holds only the
    // written one.
    const std::vector<QStringList> rows = {
        // A first cell that starts with U+FEFF must not be taken for a
        // byte-order mark when read back.
        {QStringLiteral("\uFEFFName"), "Port_0_DevID", "Opt_Off_Reg"},
        {"Plain", "1", "0"},
        {"With;semicolon", "say \"hi\"", " blank at both ends "},
        {"With,comma", "line\nbreak", ""},
        {QStringLiteral("Città"), "\t", "=1+1"},
    };
    // Six rounds: each delimiter with and without the byte-order mark, written and then parsed
    // back.
    for (const QChar delimiter : {QChar(u','), QChar(u';'), QChar(u'\t')}) {
        for (const bool bom : {false, true}) {
            const QByteArray bytes = writeCsv(rows, delimiter, bom);
            EXPECT_EQ(bytes.startsWith("\xEF\xBB\xBF"), bom);
            EXPECT_TRUE(bytes.endsWith("\r\n"));
            const Result<CsvDocument> doc = parseCsv(bytes);
            ASSERT_TRUE(doc.has_value()) << errorOf(doc).toStdString();
            EXPECT_EQ(doc->delimiter, delimiter);
            ASSERT_EQ(doc->records.size(), rows.size());
            for (size_t r = 0; r < rows.size(); ++r) EXPECT_EQ(doc->records[r].cells, rows[r]) << r;
        }
    }
    // Quoted only where needed, so a plain table stays readable.
    EXPECT_EQ(writeCsv({{"Name", "X"}, {"A", "1"}}, u';'), QByteArray("Name;X\r\nA;1\r\n"));
    // The cells holding the delimiter or a quote are quoted, and the inner quote is doubled.
    EXPECT_EQ(writeCsv({{"A;B", "x\"y"}}, u';'), QByteArray("\"A;B\";\"x\"\"y\"\r\n"));
}

TEST(Csv, DelimiterIsTheHeadersMostUsed)
{
    // Two semicolons against one comma, so the semicolon wins.
    EXPECT_EQ(detectCsvDelimiter(u"Name;A;B,C"), u';');
    EXPECT_EQ(detectCsvDelimiter(u"Name,A,B;C"), u',');
    EXPECT_EQ(detectCsvDelimiter(u"Name\tA\tB"), u'\t');
    // Only the first line, and nothing inside quotes.
    EXPECT_EQ(detectCsvDelimiter(u"\"N;a;m;e\",A\nB;C;D;E"), u',');
    EXPECT_EQ(detectCsvDelimiter(u"Name"), u',');
}

} // namespace
