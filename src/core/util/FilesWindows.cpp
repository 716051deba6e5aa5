/*
 * Carries out the file operations of files_detail on Windows by path, since folder-relative
 * descriptors are not available there. checkFolders is the shared guard: each write, folder
 * creation, tree removal and stale-temp sweep first runs it to refuse a folder below the base that
 * is a symbolic link, then acts through QFile, QDir or std::filesystem. Writes go through
 * temporary files beside their targets. Errors come back as texts, empty on success.
 */
#include "core/util/Files.h"
#include "core/util/FilesDetail.h"

#if defined(Q_OS_WIN)

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <io.h>

namespace cs48213::files_detail {

namespace {

// Removes the folder's contents depth first, then the folder itself; the first failure stops the
// walk and is returned, and whatever was removed before it stays removed.
QString removeTreeByPath(const QString& dir)
{
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        // A link to a folder is removed as an entry, not followed, so nothing outside the tree is
        // deleted.
        if (entry.isDir() && !entry.isSymLink()) {
            if (QString error = removeTreeByPath(entry.filePath()); !error.isEmpty()) return error;
        } else if (!QFile::remove(entry.filePath())) {
            return QStringLiteral("cannot remove \"%1\"").arg(native(entry.filePath()));
        }
    }
    if (!QDir().rmdir(dir)) return QStringLiteral("cannot remove the folder \"%1\"").arg(native(dir));
    return {};
}

} // namespace

QString checkFolders(const QString& folder, const QString& base)
{
    QString root;
    QStringList parts;
    if (!foldersBelow(folder, base, &root, &parts)) {
        return QStringLiteral("\"%1\" is not inside \"%2\"").arg(native(folder), native(base));
    }
    // Walks down one name at a time: with root "C:/a" and parts "b" and "c" it tests "C:/a/b",
    // then "C:/a/b/c", and reports the first link it meets.
    QString walked = root;
    for (const QString& part : parts) {
        walked += u'/' + part;
        if (QFileInfo(walked).isSymLink()) return linkedFolderReason(walked);
    }
    return {};
}

FileRead readFileByPath(const QString& path, qint64 limit)
{
    FileRead result;
    const QFileInfo info(path);
    // Only an existing non-file is refused here; a missing file falls through to open, whose error
    // text then gives the reason.
    if (info.exists() && !info.isFile()) {
        result.error = readError(path, QStringLiteral("it is not a regular file"));
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = readError(path, file.errorString());
        return result;
    }
    if (file.size() > limit) {
        result.error = readError(path, tooLargeReason(limit));
        return result;
    }
    // Reading limit + 1 bytes catches a file that grew after the size check: with a limit of 100,
    // getting 101 bytes means it is too large.
    result.data = file.read(limit + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error = readError(path, file.errorString());
        result.data.clear();
    } else if (result.data.size() > limit) {
        result.error = readError(path, tooLargeReason(limit));
        result.data.clear();
    }
    return result;
}

QString writeFilesByPath(const std::vector<std::pair<QString, QByteArray>>& files, const QString& base)
{
    // The same steps by path: every temporary file written and flushed to
    // the disk (_commit) before the first rename. What it cannot do: with no
    // descriptors relative to a folder, a folder swapped for a link after
    // checkFolders is not caught, and the folders are not synced after the
    // renames. As on Linux, a rename that fails after others succeeded
    // leaves those targets replaced.
    struct Pending {
        QString target;
        QString temp;
    };
    std::vector<Pending> pending;
    const auto discardAll = [&] {
        for (const Pending& p : pending) QFile::remove(p.temp);
    };
    for (const auto& [path, data] : files) {
        const QFileInfo info(path);
        const QString folder = info.absolutePath();
        // With an empty base, each file's own folder is passed as the base.
        QString refused = checkFolders(folder, base.isEmpty() ? folder : base);
        if (refused.isEmpty() && info.isSymLink()) refused = QStringLiteral("it is a symbolic link");
        if (refused.isEmpty() && info.exists() && !info.isFile()) refused = QStringLiteral("it is not a regular file");
        if (!refused.isEmpty()) {
            discardAll();
            return writeError(path, refused);
        }
        // NewOnly makes the open fail if a file of the temporary name already exists, rather than
        // reusing it.
        QFile file(folder + u'/' + QFile::decodeName(tempNameFor(info.fileName())));
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            discardAll();
            return writeError(path, file.errorString());
        }
        // Recorded before writing, so a failed write or commit also removes this file's temporary
        // through discardAll.
        pending.push_back({path, file.fileName()});
        if (file.write(data) != data.size() || !file.flush() || ::_commit(file.handle()) != 0) {
            const QString reason = file.errorString();
            file.close();
            discardAll();
            return writeError(path, reason);
        }
        file.close();
    }
    for (size_t i = 0; i < pending.size(); ++i) {
        std::error_code error;
        std::filesystem::rename(pending[i].temp.toStdU16String(), pending[i].target.toStdU16String(), error);
        if (error) {
            // Temporaries from the failed one on are removed; the earlier ones have already been
            // renamed onto their targets.
            for (size_t j = i; j < pending.size(); ++j) QFile::remove(pending[j].temp);
            return writeError(pending[i].target, QString::fromStdString(error.message()));
        }
    }
    return {};
}

QString makeFolderByPath(const QString& path, const QString& base)
{
    const QFileInfo info(path);
    if (QString refused = checkFolders(info.absolutePath(), base); !refused.isEmpty()) {
        return QStringLiteral("Cannot create folder \"%1\": %2").arg(native(path), refused);
    }
    // The path itself must not be a link, even one to a folder, since isDir below would otherwise
    // accept it.
    if (info.isSymLink()) return QStringLiteral("Cannot create folder \"%1\": %2").arg(native(path), linkedFolderReason(path));
    // An existing folder counts as success; QDir::mkdir makes one level only, so the parent must
    // already exist.
    if (info.isDir() || QDir().mkdir(path)) return {};
    return QStringLiteral("Cannot create folder \"%1\"").arg(native(path));
}

QString removeFolderTreeByPath(const QString& path, const QString& base)
{
    // cleanPath drops a trailing separator so that absoluteFilePath names the folder itself, which
    // checkFolders then tests too.
    const QFileInfo info(QDir::cleanPath(path));
    if (QString refused = checkFolders(info.absoluteFilePath(), base); !refused.isEmpty()) {
        return QStringLiteral("cannot remove \"%1\": %2").arg(native(path), refused);
    }
    return removeTreeByPath(info.absoluteFilePath());
}

QStringList removeStaleTempFilesByPath(const QString& folder, const QString& base)
{
    QStringList removed;
    // A refused folder yields an empty list, the same as a folder with nothing to remove.
    if (!checkFolders(folder, base).isEmpty()) return removed;
    const QDateTime cutoff = QDateTime::currentDateTime().addSecs(-kStaleAgeSeconds);
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        // Only the tool's temporary names last modified before the cutoff are taken; a file that
        // cannot be removed is left out of the result.
        if (entry.isSymLink() || !isToolTempName(entry.fileName()) || entry.lastModified() > cutoff) continue;
        if (QFile::remove(entry.filePath())) removed << entry.filePath();
    }
    return removed;
}

} // namespace cs48213::files_detail

#endif
