#pragma once

#include <QString>
#include <QStringView>

namespace cs48213 {

// Line-oriented output (one "Name=value" or one name per line) must not let a
// value start a line of its own: a configuration or language name read from
// disk may hold any character. The escape is the C one: a backslash becomes
// \\, line feed \n, carriage return \r, tab \t, any other control character
// below U+0100 \xHH, and the characters that break or turn lines without
// being control characters (U+2028, U+2029, Unicode format characters such
// as U+202E) \uHHHH, or \UHHHHHHHH beyond U+FFFF. Every other character
// stays as it is.
QString escapeLine(QStringView text);

} // namespace cs48213
