#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

#include "core/util/Result.h"

namespace cs48213 {

// Reads a file line by line instead of whole, for files that may grow past
// what is sensible to hold at once (the update log). As readWholeFile does,
// it takes regular files only (after following links), so a FIFO or a
// device is refused instead of hanging the reader.
//
// `line` is called with each line, without its line feed; a last line
// without one counts too. A line longer than `maxLine` bytes is not passed
// on but counted. Returns the number of such lines, or why the file could
// not be read ("Cannot read file "<path>": <reason>").
Result<qsizetype> readFileLines(const QString& path, qsizetype maxLine,
                                const std::function<void(const QByteArray&)>& line);

} // namespace cs48213
