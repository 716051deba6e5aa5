/*
 * Reads and writes catalogue entries and builds the texts users see for errors and locks. Lookups
 * and writes ignore indices past the stored entries. errorMessage fills an entry's %1 to %99
 * markers through filled, then adds any unused arguments and the reason on lines of their own.
 */
#include "core/texts/TextCatalogue.h"

#include "core/util/FileLock.h"

namespace cs48213 {

const QString& TextCatalogue::operator[](int index) const
{
    // A static empty string, so an index out of range still yields a valid reference.
    static const QString empty;
    if (index < 0 || index >= count()) return empty;
    return items_[size_t(index)];
}

void TextCatalogue::set(int index, const QString& text)
{
    // Bounded by count(), not size(): an index past the stored entries is dropped.
    if (index >= 0 && index < count()) items_[size_t(index)] = text;
}

namespace {

// `text` with the markers %1 to %99 replaced by `arguments` in one pass; a
// marker without an argument stays. `placed` tells which arguments had one.
QString filled(const QString& text, const QStringList& arguments, std::vector<bool>& placed)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto digit = [&text](qsizetype at) {
            return at < text.size() && text[at] >= u'0' && text[at] <= u'9' ? text[at].unicode() - u'0' : -1;
        };
        int number = text[i] == u'%' ? digit(i + 1) : -1;
        qsizetype length = 2;
        // Two digits are read greedily: with two arguments, "%12" gives 12, which has no argument,
        // so the marker stays as it is.
        if (number >= 0 && digit(i + 2) >= 0) {
            number = number * 10 + digit(i + 2);
            length = 3;
        }
        if (number >= 1 && number <= arguments.size()) {
            out += arguments[number - 1];
            placed[size_t(number - 1)] = true;
            i += length - 1;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace

QString errorMessage(const Error& error, const TextCatalogue& catalogue)
{
    if (!error.textId) return error.reason;
    // One flag per argument; filled sets a flag when that argument's marker is replaced.
    std::vector<bool> placed(size_t(error.arguments.size()), false);
    QString text = filled(catalogue[*error.textId], error.arguments, placed);
    for (qsizetype n = 0; n < error.arguments.size(); ++n) {
        if (!placed[size_t(n)]) text += u'\n' + error.arguments[n];
    }
    return error.reason.isEmpty() ? text : text + u'\n' + error.reason;
}

QString lockRefusal(const FileLock& lock, TextId busy, const TextCatalogue& catalogue)
{
    return lock.failure(catalogue[busy], catalogue[TextId::LockClearHint]);
}

} // namespace cs48213
