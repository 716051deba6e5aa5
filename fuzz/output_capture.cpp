// The capture of the update program's output: the input is cut into pieces
// as the pipe might deliver them (the first byte picks the limit, each next
// one the length of a piece). What is kept is always the end of all that was
// written, never more than the limit, and the verdict's last lines come from
// it without a crash whatever the bytes.

#include <algorithm>
#include <cstdint>

#include "FuzzCheck.h"
#include "core/update/HandOff.h"

using namespace cs48213;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const qsizetype limit = 1 + data[0] % 64;
    OutputTail tail(limit);
    QByteArray all;
    size_t at = 1;
    while (at < size) {
        const size_t piece = std::min<size_t>(size - at, 1 + data[at] % 16);
        const QByteArray bytes = fuzz::bytesOf(data + at, piece);
        tail.append(bytes);
        all.append(bytes);
        at += piece;
    }
    FUZZ_CHECK(tail.bytes().size() <= limit);
    FUZZ_CHECK(all.endsWith(tail.bytes()));
    FUZZ_CHECK(tail.bytes().size() == std::min<qsizetype>(all.size(), limit));
    FUZZ_CHECK(tail.truncated() == (all.size() > limit));

    for (const int count : {1, 3}) {
        const QString last = lastLines(tail.bytes(), count);
        FUZZ_CHECK(last.count(u'\n') < count);
        FUZZ_CHECK(!last.contains(u'\r'));
    }
    // The default limit keeps everything here.
    OutputTail whole;
    whole.append(all);
    FUZZ_CHECK(whole.bytes() == all && !whole.truncated());
    return 0;
}
