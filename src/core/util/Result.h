#pragma once

#include <utility>

#include <QString>
#include <tl/expected.hpp>

namespace cs48213 {

// Why an operation of the core did not happen. The message is either a
// catalogue entry, shown in the user's language with `reason` (when there is
// one) on a line of its own, or `reason` alone: a text naming the file and
// the system's reason ("Cannot write file "<path>": No space left on
// device"), which stays in English like every system message.
struct Error {
    int textId = 0;   // catalogue entry of the message; 0 when `reason` says it all
    QString reason;

    static Error because(QString reason) { return {0, std::move(reason)}; }
    static Error entry(int textId, QString reason = {}) { return {textId, std::move(reason)}; }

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

inline tl::unexpected<Error> failure(int textId, QString reason = {})
{
    return tl::unexpected<Error>(Error::entry(textId, std::move(reason)));
}

inline tl::unexpected<Error> failure(Error error)
{
    return tl::unexpected<Error>(std::move(error));
}

} // namespace cs48213
