#pragma once

#include <QString>
#include <QStringView>

namespace cs48213 {

// Removes every character of code 32 or less from both ends.
QString trimBlanks(QStringView text);

// Capitals of the ASCII letters a to z only; every other character stays.
QString asciiUpper(QStringView text);

} // namespace cs48213
