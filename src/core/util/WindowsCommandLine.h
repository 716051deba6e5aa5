#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace cs48213 {

// Command-line texts as Windows programs read them. The update programs take
// one command-line text; on a system that passes argument lists instead, the
// text is split exactly as the Microsoft C runtime would split it, so a
// program receives the same arguments on either system.

// Splits the arguments part of a command line (no program name in front):
// blanks and tabs separate arguments outside double quotes; 2n backslashes
// before a quote give n backslashes and the quote opens or closes quoting;
// 2n+1 give n backslashes and a literal quote; inside quotes a doubled quote
// is a literal quote; other backslashes are literal.
QStringList splitWindowsCommandLine(QStringView text);

// Encloses `argument` in double quotes, escaped so that the splitter above
// gives it back unchanged. A path without quotes and without a trailing
// backslash comes out as "path".
QString quoteWindowsArgument(const QString& argument);

} // namespace cs48213
