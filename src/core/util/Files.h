#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "core/util/Result.h"

#include <utility>
#include <vector>

namespace cs48213 {

// Whole-file reading and writing.
//
// Reads take regular files only (after following links) and stop at
// kMaxReadSize, so a FIFO, a device or a link to /dev/zero counts as an
// unreadable file instead of hanging the tool or eating its memory.
//
// Writes are atomic and checked at every step: the data goes to a temporary
// file in the same folder (name "<target>.XXXXXX"), written unbuffered with
// every short write treated as an error, synced, closed, then renamed over
// the target and the folder synced. A full disk or a file-size limit leaves
// the old file byte for byte and returns the system's reason. A target that
// is a symbolic link or not a regular file is refused: the rename would cut
// the link silently, and the tool must never write through a link.

inline constexpr qint64 kMaxReadSize = 16 * 1024 * 1024;

// The whole file, or why it could not be read ("Cannot read file ...").
Result<QByteArray> readWholeFile(const QString& path);

// Writes `data` over `path`, or says why nothing changed.
Result<void> writeFileAtomic(const QString& path, const QByteArray& data);

// Writes several files as one unit as far as a file system allows: every
// temporary file is written and synced before the first rename, so a failed
// write changes none of the targets.
Result<void> writeFilesAtomic(const std::vector<std::pair<QString, QByteArray>>& files);

// Removes the temporary files that a killed writer left beside `target`
// ("<target>.XXXXXX", older than a minute). Returns the removed paths.
QStringList removeStaleTempFiles(const QString& target);

// Makes a write over a file-size limit fail with EFBIG instead of killing the
// process with SIGXFSZ, so the failure can be reported. Programs call it once.
void ignoreFileSizeSignal();

} // namespace cs48213
