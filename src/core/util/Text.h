#pragma once

#include <QString>
#include <QStringView>

namespace cs48213 {

// Removes every character of code 32 or less from both ends.
QString trimBlanks(QStringView text);

// Capitals of the ASCII letters a to z only; every other character stays.
QString asciiUpper(QStringView text);

// True for the 66 Unicode noncharacters: U+FDD0..U+FDEF and the last two
// code points of every plane (U+FFFE, U+FFFF, U+1FFFE ...). No XML document
// may hold them.
bool isNoncharacter(char32_t u);

// True when `text` holds a control character (Unicode category Cc: C0, DEL,
// C1), a noncharacter or a lone surrogate: what no line of a command line
// and no XML element can carry as it is.
bool holdsControlOrNoncharacter(QStringView text);

} // namespace cs48213
