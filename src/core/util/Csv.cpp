#include "core/util/Csv.h"

#include <QStringDecoder>

namespace cs48213 {

namespace {

constexpr QChar kQuote = u'"';

bool isLineEnd(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// The first physical line holding bytes that are not UTF-8, counted from 1.
int firstBadLine(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        // The decoder works when its result is made into a text.
        const QString decoded = decoder.decode(lines[i]);
        if (decoder.hasError()) return int(i + 1);
    }
    return int(lines.size());
}

bool allEmpty(const QStringList& cells)
{
    for (const QString& c : cells) {
        if (!c.isEmpty()) return false;
    }
    return true;
}

} // namespace

QChar detectCsvDelimiter(QStringView text)
{
    int commas = 0;
    int semicolons = 0;
    int tabs = 0;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == kQuote) {
            quoted = !quoted;
        } else if (!quoted && isLineEnd(c)) {
            break;
        } else if (!quoted) {
            commas += c == u',';
            semicolons += c == u';';
            tabs += c == u'\t';
        }
    }
    if (tabs > commas && tabs >= semicolons) return u'\t';
    if (semicolons > commas) return u';';
    return u',';
}

Result<CsvDocument> parseCsv(const QByteArray& bytesIn)
{
    QByteArray bytes = bytesIn;
    if (bytes.startsWith("\xEF\xBB\xBF")) bytes.remove(0, 3);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return failure(QStringLiteral("line %1 is not UTF-8 text (save the table as \"CSV UTF-8\")")
                           .arg(firstBadLine(bytes)));
    }

    CsvDocument doc;
    doc.delimiter = detectCsvDelimiter(text);
    const QChar delimiter = doc.delimiter;
    int row = 1;
    QStringList cells;
    QString field;
    qsizetype i = 0;
    const qsizetype n = text.size();
    const auto endRecord = [&] {
        cells << field;
        field.clear();
        if (!allEmpty(cells)) doc.records.push_back({row, cells});
        cells.clear();
        ++row;
    };
    while (i < n) {
        // At the start of a field.
        if (text[i] == kQuote) {
            const int startRow = row;
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == kQuote) {
                    if (i + 1 < n && text[i + 1] == kQuote) {
                        field += kQuote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                field += text[i++];
            }
            if (!closed) return failure(QStringLiteral("row %1: a quoted field never ends").arg(startRow));
            if (i < n && text[i] != delimiter && !isLineEnd(text[i])) {
                return failure(QStringLiteral("row %1: text after the closing quote of a field").arg(startRow));
            }
        } else {
            // Unquoted: up to the delimiter or the line end; a quote inside
            // is taken as it stands.
            while (i < n && text[i] != delimiter && !isLineEnd(text[i])) field += text[i++];
        }
        if (i >= n) break;
        if (text[i] == delimiter) {
            cells << field;
            field.clear();
            ++i;
            if (i >= n) break;   // a last empty field before the end
            continue;
        }
        // A line end: CR LF, LF or CR.
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
        ++i;
        endRecord();
    }
    if (!field.isEmpty() || !cells.isEmpty()) endRecord();
    return doc;
}

QByteArray writeCsv(const std::vector<QStringList>& rows, QChar delimiter, bool bom)
{
    QString out;
    for (const QStringList& row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (c > 0) out += delimiter;
            const QString& cell = row[c];
            // Any of the three delimiters is quoted, not only the one in use,
            // so a reader that detects the delimiter cannot take another; and
            // a cell that starts with U+FEFF, which at the start of the file
            // a reader would take for a byte-order mark.
            const bool quote = cell.contains(u',') || cell.contains(u';') || cell.contains(u'\t')
                               || cell.contains(delimiter) || cell.contains(kQuote) || cell.contains(u'\n')
                               || cell.contains(u'\r') || cell.startsWith(QChar(0xFEFF))
                               || (!cell.isEmpty() && (cell.front().isSpace() || cell.back().isSpace()));
            if (quote) {
                QString doubled = cell;
                doubled.replace(kQuote, QStringLiteral("\"\""));
                out += kQuote + doubled + kQuote;
            } else {
                out += cell;
            }
        }
        out += QStringLiteral("\r\n");
    }
    QByteArray bytes = out.toUtf8();
    if (bom) bytes.prepend("\xEF\xBB\xBF");
    return bytes;
}

} // namespace cs48213
