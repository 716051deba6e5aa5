#pragma once

// The pieces Files.cpp and its Windows part (FilesWindows.cpp) share; for
// those two files only, never included elsewhere.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace cs48213::files_detail {

QString native(const QString& path);
QString readError(const QString& path, const QString& reason);
QString writeError(const QString& path, const QString& reason);
QString tooLargeReason(qint64 limit);
QString linkedFolderReason(const QString& folder);

// ".<name>.cs48213-XXXXXX.tmp" in the file system's encoding; a long name is
// cut (at a character's start) so the whole stays a valid file name.
QByteArray tempNameFor(const QString& fileName);

// The folders from `base` down to `folder`, as names relative to `base`;
// false when `folder` is not `base` or inside it.
bool foldersBelow(const QString& folder, const QString& base, QString* root, QStringList* parts);

struct FileRead {
    QByteArray data;
    QString error;   // empty when the file was read
};

#if defined(Q_OS_WIN)

// Windows has no descriptors relative to a folder: each folder below the
// base is checked for a link just before the write instead.
QString checkFolders(const QString& folder, const QString& base);

FileRead readFileByPath(const QString& path, qint64 limit);
QString writeFilesByPath(const std::vector<std::pair<QString, QByteArray>>& files, const QString& base);
QString makeFolderByPath(const QString& path, const QString& base);
QString removeFolderTreeByPath(const QString& path, const QString& base);
QStringList removeStaleTempFilesByPath(const QString& folder, const QString& base);

#endif

} // namespace cs48213::files_detail
