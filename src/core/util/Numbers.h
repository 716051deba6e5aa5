#pragma once

#include <optional>

#include <QStringView>

namespace cs48213 {

// Integer conversion with a default: leading blanks, an optional sign, then
// decimal digits, or hexadecimal digits after "$", "x", "X", "0x" or "0X".
// Anything else (trailing blanks included), and values outside the signed
// 32-bit range, give `def`.
qint32 toIntDef(QStringView text, qint32 def);

// A signed decimal integer: an optional sign and at least one digit, nothing
// else; nothing when the text is not one or lies outside the signed 32-bit range.
std::optional<qint32> signedDecimal(QStringView text);

} // namespace cs48213
