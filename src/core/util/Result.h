#pragma once

#include <optional>
#include <utility>

#include <QString>
#include <QStringList>
#include <tl/expected.hpp>

namespace cs48213 {

// An entry of the text catalogue. The entries are named where the catalogue
// is (core/texts/TextIds.h); this layer only carries them.
enum class TextId : int;

// Why an operation did not happen. The message is either a catalogue entry,
// shown in the user's language with `arguments` in its %1, %2... and
// `reason` (when there is one) on a line of its own, or `reason` alone: a
// text naming the file and the system's reason ("Cannot write file "<path>":
// No space left on device"), which stays in English like every system
// message. errorMessage() (core/texts/TextCatalogue.h) words it; nothing else
// puts an error's parts together.
struct Error {
    std::optional<TextId> textId;   // catalogue entry of the message; none when `reason` says it all
    QString reason;
    QStringList arguments;          // the entry's %1, %2...

    static Error because(QString reason) { return {std::nullopt, std::move(reason), {}}; }
    static Error entry(TextId textId, QString reason = {}) { return {textId, std::move(reason), {}}; }
    // The entry with `arguments` in its place markers: a file name, a
    // process id, or the worded error that the entry puts in context.
    static Error entryWith(TextId textId, QStringList arguments, QString reason = {})
    {
        return {textId, std::move(reason), std::move(arguments)};
    }

    bool operator==(const Error&) const = default;
};

// The one way the core reports a result that may fail: the value, or the
// Error saying why there is none. The interface is C++23's std::expected,
// which clang cannot use with g++ 12's library; tl::expected works for both.
template <class T>
using Result = tl::expected<T, Error>;

inline tl::unexpected<Error> failure(QString reason)
{
    return tl::unexpected<Error>(Error::because(std::move(reason)));
}

inline tl::unexpected<Error> failure(TextId textId, QString reason = {})
{
    return tl::unexpected<Error>(Error::entry(textId, std::move(reason)));
}

inline tl::unexpected<Error> failure(Error error)
{
    return tl::unexpected<Error>(std::move(error));
}

} // namespace cs48213
