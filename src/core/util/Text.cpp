/*
 * Character tests and conversions on UTF-16 text, working on raw code values rather than on locale
 * rules.
 */
#include "core/util/Text.h"

namespace cs48213 {

QString trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32) ++begin;
    while (end > begin && text[end - 1].unicode() <= 32) --end;
    return text.mid(begin, end - begin).toString();
}

QString asciiUpper(QStringView text)
{
    QString out = text.toString();
    for (QChar& c : out) {
        if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return out;
}

bool isNoncharacter(char32_t u)
{
    // The mask covers both last code points of every plane: 0x1FFFF & 0xFFFE is 0xFFFE, and so is
    // 0x1FFFE & 0xFFFE.
    return (u >= 0xFDD0 && u <= 0xFDEF) || (u & 0xFFFE) == 0xFFFE;
}

bool holdsControlOrNoncharacter(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A valid surrogate pair is decoded and checked as one code point; any other surrogate
        // counts as lone and gives true.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            if (isNoncharacter(QChar::surrogateToUcs4(c, text[i + 1]))) return true;
            ++i;
            continue;
        }
        if (c.isSurrogate() || c.category() == QChar::Other_Control || isNoncharacter(c.unicode())) return true;
    }
    return false;
}

} // namespace cs48213
