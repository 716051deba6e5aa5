/*
 * Escapes one value for line-oriented output by walking its code points and replacing those that
 * could end or reorder a line.
 */
#include "core/util/TextEscape.h"

#include <QList>

namespace cs48213 {

QString escapeLine(QStringView text)
{
    QString out;
    out.reserve(text.size());
    const QList<uint> codePoints = text.toUcs4();
    for (const uint u : codePoints) {
        switch (u) {
        case u'\\': out += QStringLiteral("\\\\"); continue;
        case u'\n': out += QStringLiteral("\\n"); continue;
        case u'\r': out += QStringLiteral("\\r"); continue;
        case u'\t': out += QStringLiteral("\\t"); continue;
        default: break;
        }
        const QChar::Category category = QChar::category(char32_t(u));
        // Control characters below U+0100 take two hex digits: DEL gives "\x7f" and U+0085 gives
        // "\x85", since arg writes lowercase hex.
        if (category == QChar::Other_Control && u < 0x100) {
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QChar(u'0'));
        } else if (category == QChar::Other_Control || category == QChar::Other_Format
                   || category == QChar::Separator_Line || category == QChar::Separator_Paragraph) {
            out += u > 0xFFFF ? QStringLiteral("\\U%1").arg(u, 8, 16, QChar(u'0'))
                              : QStringLiteral("\\u%1").arg(u, 4, 16, QChar(u'0'));
        } else {
            out += QString::fromUcs4(reinterpret_cast<const char32_t*>(&u), 1);
        }
    }
    return out;
}

} // namespace cs48213
