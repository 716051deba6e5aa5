#pragma once

#include <cstdio>
#include <cstdlib>

#include <QByteArray>
#include <QString>

// A broken property is a crash as far as libFuzzer is concerned: the input is
// kept as a crash file and the replay driver exits with a failure.
#define FUZZ_CHECK(condition)                                                              \
    do {                                                                                   \
        if (!(condition)) {                                                                \
            std::fprintf(stderr, "%s:%d: property does not hold: %s\n", __FILE__, __LINE__, \
                         #condition);                                                      \
            std::abort();                                                                  \
        }                                                                                  \
    } while (false)

namespace cs48213::fuzz {

inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Text input: after a UTF-16 LE byte-order mark every 16-bit pattern, lone
// surrogates included (what an edit field or QString can hold whatever its
// source); otherwise UTF-8, so seed files stay readable.
inline QString textOf(const uint8_t* data, size_t size)
{
    if (size < 2 || data[0] != 0xFF || data[1] != 0xFE) {
        return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    }
    QString text;
    text.reserve(qsizetype(size / 2));
    for (size_t i = 2; i + 1 < size; i += 2) text.append(QChar(char16_t(data[i] | data[i + 1] << 8)));
    return text;
}

} // namespace cs48213::fuzz
