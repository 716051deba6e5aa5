/*
 * Parses integers from text into qint32: toIntDef allows blanks and hexadecimal prefixes and falls
 * back to a default, while signedDecimal takes only a strict decimal form and returns nothing on
 * failure. Both accumulate into a 64-bit value and check it against the signed 32-bit range after
 * every digit.
 */
#include "core/util/Numbers.h"

namespace cs48213 {

namespace {

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

} // namespace

qint32 toIntDef(QStringView text, qint32 def)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ') ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i < n && (text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it, such as "$" or "-", gives def.
    if (i >= n) return def;
    // The magnitude may reach 2^31 for the negative end of the range.
    const qint64 limit = negative ? qint64(1) << 31 : (qint64(1) << 31) - 1;
    qint64 value = 0;
    for (; i < n; ++i) {
        const int d = hexValue(text[i]);
        // hexValue also reads decimal digits; d >= base refuses "a" to "f" in base 10.
        if (d < 0 || d >= base) return def;
        value = value * base + d;
        // Checked per digit, so the 64-bit value never overflows: "-0x80000000" reaches 2^31,
        // equal to the negative limit, and gives -2147483648, while "2147483648" gives def.
        if (value > limit) return def;
    }
    return qint32(negative ? -value : value);
}

std::optional<qint32> signedDecimal(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i >= text.size()) return std::nullopt;
    const qint64 limit = negative ? qint64(1) << 31 : (qint64(1) << 31) - 1;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
        if (value > limit) return std::nullopt;
    }
    return qint32(negative ? -value : value);
}

} // namespace cs48213
