#pragma once

#include <array>
#include <optional>

#include <QString>
#include <QStringView>

namespace cs48213 {

// The dotted device address of the update window.

// The parser of the remembered address: four parts separated by ".", each
// trimmed of characters of code 32 or less; the fourth part is all that
// follows the third "." (further dots included). Accepted only when each
// part reads as an integer (decimal, or hexadecimal after "$", "x", "0x")
// from 0 to 255. The parts found are handed out even when the text is not
// accepted; they keep their text as written ("010", "$C0").
struct SplitIp {
    bool accepted = false;
    std::array<QString, 4> octet;
};
SplitIp splitIp(QStringView text);

// An address the echo check can send to: exactly four parts of decimal
// digits, each at most 255. Leading zeros of any length are decimal ("010"
// is 10, "0127" is 127): the octets are what the technician typed, never
// octal. No name lookup.
std::optional<std::array<quint8, 4>> dottedIpv4(QStringView text);

// The address of dottedIpv4 in its one written form: decimal, no leading
// zeros ("010.1.2.3" is "10.1.2.3"). What the echo check reached is what the
// job file and the remembered address name, so an update program that reads
// a leading zero as octal finds the same device. Nothing when dottedIpv4
// refuses the text.
std::optional<QString> normalIpv4(QStringView text);

} // namespace cs48213
