/*
 * Reads a dotted address in two ways. splitIp is lenient and is used for the remembered address.
 * dottedIpv4 is strict and is used for the echo check. normalIpv4 writes the strict result back in
 * plain decimal.
 */
#include "core/update/Address.h"
#include "core/util/Numbers.h"
#include "core/util/Text.h"


namespace cs48213 {

SplitIp splitIp(QStringView text)
{
    SplitIp result;
    QString rest = trimBlanks(text);
    for (int k = 0; k < 3; ++k) {
        const qsizetype dot = rest.indexOf(u'.');
        // With fewer than three dots, accepted stays false and only the parts found so far are
        // filled.
        if (dot < 0) return result;
        result.octet[size_t(k)] = trimBlanks(QStringView(rest).left(dot));
        rest = trimBlanks(QStringView(rest).mid(dot + 1));
    }
    // The fourth part keeps any further dots: "1.2.3.4.5" gives "4.5", which then fails the range
    // check.
    result.octet[3] = rest;
    result.accepted = true;
    for (const QString& octet : result.octet) {
        // The default of 1000 lies outside 0..255, so a part that does not read as an integer
        // rejects the whole text.
        const qint32 value = toIntDef(octet, 1000);
        if (value < 0 || value > 255) result.accepted = false;
    }
    return result;
}

std::optional<std::array<quint8, 4>> dottedIpv4(QStringView text)
{
    std::array<quint8, 4> address{};
    int part = 0;
    int digits = 0;
    int value = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'.') {
            // This refuses an empty part (a leading, trailing or doubled dot) and a fifth part;
            // checking part before writing keeps the index inside the array.
            if (digits == 0 || part > 3) return std::nullopt;
            address[size_t(part++)] = quint8(value);
            digits = value = 0;
            continue;
        }
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        ++digits;
        // Checked after every digit, so any run of leading zeros is read
        // without overflow.
        value = value * 10 + (c - u'0');
        if (value > 255) return std::nullopt;
    }
    // Fewer than four parts, as in "1.2.3", is refused.
    if (part != 4) return std::nullopt;
    return address;
}

std::optional<QString> normalIpv4(QStringView text)
{
    const std::optional<std::array<quint8, 4>> address = dottedIpv4(text);
    if (!address) return std::nullopt;
    return QStringLiteral("%1.%2.%3.%4").arg((*address)[0]).arg((*address)[1]).arg((*address)[2]).arg((*address)[3]);
}

} // namespace cs48213
