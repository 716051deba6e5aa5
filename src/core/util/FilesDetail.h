#pragma once

// The pieces of core/util/Files.cpp that its Windows half (FilesWindows.cpp)
// shares. Not for use outside these two files.

#include <utility>
#include <vector>

#include <QByteArray>
#include <QString>

namespace cs48213::files_detail {

struct FileRead {
    QByteArray data;
    QString error;   // empty when the file was read
};

QString readError(const QString& path, const QString& reason);
QString writeError(const QString& path, const QString& reason);
QString tooLargeReason();
// "<target>.XXXXXX", six random letters and digits.
QString tempNameFor(const QString& target);
// Why `path` must not be replaced (a symbolic link, not a regular file), or empty.
QString checkTarget(const QString& path);

#if defined(Q_OS_WIN)
FileRead readFileWindows(const QString& path);
QString writeFilesWindows(const std::vector<std::pair<QString, QByteArray>>& files);
#endif

} // namespace cs48213::files_detail
