#pragma once

#include <QString>

#include "core/util/Result.h"

// The reason of a failed result, or an empty text when it succeeded: what
// the tests compare with the messages users read.
template <class T>
QString errorOf(const cs48213::Result<T>& result)
{
    return result ? QString() : result.error().reason;
}
