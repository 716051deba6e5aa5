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
// file in the same folder, written unbuffered with every short write treated
// as an error, synced, closed, then renamed over the target and the folder
// synced. A full disk or a file-size limit leaves the old file byte for byte
// and returns the system's reason. A target that is a symbolic link or not a
// regular file is refused: the rename would cut the link silently, and the
// tool must never write through a link.
//
// Writes go by descriptors: `base` (a folder the user chose: the tool's
// folder, PROJECTS) is opened as it is, links followed; every folder between
// it and the file is opened once without following a link, and the
// temporary file, the rename and the folder sync are done relative to that
// descriptor. A folder swapped for a link after any check therefore cannot
// lead the write elsewhere: the swap is refused ("the folder ... is a
// symbolic link") or the write lands in the folder that was opened. Without
// `base`, the folder holding the file is the base.
//
// Temporary files are named ".<target>.cs48213-XXXXXX.tmp" (six letters or
// digits): hidden, and marked so that no file a user keeps beside the
// tool's files ("ParGen.xml.backup", "bank.bin.2024v1") can be taken for one.

inline constexpr qint64 kMaxReadSize = 16 * 1024 * 1024;

// How old a temporary file or work folder of the tool must be before it
// counts as left behind by a killed process: a live writer is done with
// its file in far less.
inline constexpr int kStaleAgeSeconds = 60;

// The whole file, or why it could not be read ("Cannot read file ...").
// `limit` (whole MiB, at most kMaxReadSize) lowers the largest size taken
// for a kind of file that is never near kMaxReadSize.
Result<QByteArray> readWholeFile(const QString& path, qint64 limit = kMaxReadSize);

// Writes `data` over `path`, or says why nothing changed.
Result<void> writeFileAtomic(const QString& path, const QByteArray& data, const QString& base = {});

// Writes several files as one unit as far as a file system allows: every
// temporary file is written and synced before the first rename, so a failed
// write changes none of the targets.
Result<void> writeFilesAtomic(const std::vector<std::pair<QString, QByteArray>>& files, const QString& base = {});

// Creates the folder `path` (one level) unless a folder of that name is
// there; the folders from `base` to it are opened as a write opens them.
Result<void> makeFolder(const QString& path, const QString& base);

// Removes the file (or link) `path` when it is there, by the same rule.
Result<void> removeFile(const QString& path, const QString& base);

// Removes the folder `path` with everything in it, by the same rule; links
// inside are removed as links, and a folder swapped for a link half way is
// refused, never followed. Stops at the first entry that cannot be removed.
Result<void> removeFolderTree(const QString& path, const QString& base);

// Renames the entry `from` to `to` in the same file system; refused when
// anything of the name `to` exists (an empty folder included), so nothing
// is ever replaced. The folder of `to` is synced.
Result<void> renameNoReplace(const QString& from, const QString& to);

// True for a name this tool gives its temporary files (see above).
bool isToolTempName(const QString& name);

// Removes the tool's temporary files that a killed writer left in `folder`
// (names by isToolTempName, regular files older than kStaleAgeSeconds; the
// folder is listed once, without a pattern), and in each of `below`, paths
// of folders under it ("bin", "bin/previous"). `base` as for writes: nothing
// behind a link is swept. Returns the removed paths.
QStringList removeStaleTempFiles(const QString& folder, const QString& base = {}, const QStringList& below = {});

// Makes a write over a file-size limit fail with EFBIG instead of killing the
// process with SIGXFSZ, so the failure can be reported. Programs call it once.
void ignoreFileSizeSignal();

} // namespace cs48213
