#pragma once

#include <QString>

namespace cs48213 {

// Joins a folder and a name with the platform's separator.
QString joinPath(const QString& dir, const QString& name);

// True when `name` names an entry directly inside a folder: not empty, not
// "." or "..", and free of path separators and NUL. Names read from files
// (language, remembered configuration) must pass this before they become paths.
bool isEntryName(const QString& name);

// True when `path` is an existing regular file (a folder of that name is not).
bool fileExists(const QString& path);
// True when anything at all has this name, a dangling symbolic link included.
bool entryExists(const QString& path);
bool folderExists(const QString& path);

} // namespace cs48213
