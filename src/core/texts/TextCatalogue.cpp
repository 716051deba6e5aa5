#include "core/texts/TextCatalogue.h"

namespace cs48213 {

const QString& TextCatalogue::operator[](int index) const
{
    static const QString empty;
    if (index < 0 || index >= count()) return empty;
    return items_[size_t(index)];
}

void TextCatalogue::set(int index, const QString& text)
{
    if (index >= 0 && index < count()) items_[size_t(index)] = text;
}

QString errorMessage(const Error& error, const TextCatalogue& catalogue)
{
    if (error.textId == 0) return error.reason;
    const QString entry = catalogue[error.textId];
    return error.reason.isEmpty() ? entry : entry + u'\n' + error.reason;
}

} // namespace cs48213
