/*
 * Converts between one Windows command-line text and an argument list. The splitter scans once,
 * tracking whether it is inside quotes and counting each run of backslashes only to decide how a
 * following quote is read. The quoter writes the escape that the splitter undoes, so splitting the
 * quoted form of an argument gives that argument back.
 */
#include "core/util/WindowsCommandLine.h"

namespace cs48213 {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

QStringList splitWindowsCommandLine(QStringView text)
{
    QStringList arguments;
    const qsizetype n = text.size();
    qsizetype i = 0;
    for (;;) {
        while (i < n && isBlank(text[i])) ++i;
        if (i >= n) break;
        QString argument;
        bool quoted = false;
        while (i < n) {
            const QChar c = text[i];
            if (!quoted && isBlank(c)) break;
            if (c == u'\\') {
                qsizetype count = 0;
                while (i + count < n && text[i + count] == u'\\') ++count;
                if (i + count < n && text[i + count] == u'"') {
                    // With a\\"b c" the two backslashes give one, and the quote then opens
                    // quoting, so the argument is a\b c.
                    argument += QString(count / 2, u'\\');
                    if (count % 2 == 1) {
                        argument += u'"';
                        i += count + 1;
                    } else {
                        i += count;   // the quote is handled below
                    }
                } else {
                    argument += QString(count, u'\\');
                    i += count;
                }
                continue;
            }
            if (c == u'"') {
                if (quoted && i + 1 < n && text[i + 1] == u'"') {
                    argument += u'"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
                continue;
            }
            argument += c;
            ++i;
        }
        // An argument is added even when empty, so "" gives one empty argument.
        arguments << argument;
    }
    return arguments;
}

QString quoteWindowsArgument(const QString& argument)
{
    QString quoted = QStringLiteral("\"");
    const qsizetype n = argument.size();
    for (qsizetype i = 0; i < n; ++i) {
        qsizetype backslashes = 0;
        while (i < n && argument[i] == u'\\') {
            ++backslashes;
            ++i;
        }
        if (i == n) {
            // Doubled, so the closing quote stays a quote.
            quoted += QString(backslashes * 2, u'\\');
            break;
        }
        if (argument[i] == u'"') {
            // A quote after n backslashes needs 2n + 1 of them: a"b becomes "a\"b".
            quoted += QString(backslashes * 2 + 1, u'\\');
            quoted += u'"';
        } else {
            quoted += QString(backslashes, u'\\');
            quoted += argument[i];
        }
    }
    quoted += u'"';
    return quoted;
}

} // namespace cs48213
