#include "core/config/ConfigurationFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/config/Configurations.h"
#include "core/util/FileLock.h"
#include "core/util/Files.h"
#include "core/util/Paths.h"
#include "core/texts/TextIds.h"

namespace cs48213 {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// Lists a folder's entries without following links and without skipping
// hidden ones.
QFileInfoList entriesOf(const QString& dir)
{
    return QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                   QDir::Name);
}

// The first symbolic link inside `dir`, or empty.
QString firstLinkInside(const QString& dir)
{
    for (const QFileInfo& entry : entriesOf(dir)) {
        if (entry.isSymLink()) return entry.filePath();
        if (entry.isDir()) {
            const QString inner = firstLinkInside(entry.filePath());
            if (!inner.isEmpty()) return inner;
        }
    }
    return {};
}

QString copyTree(const QString& from, const QString& to)
{
    for (const QFileInfo& entry : entriesOf(from)) {
        // The lock of a writer of the source (the parameter window open on
        // it) is that writer's: copied, it would keep the new configuration
        // "in use" by a process that never opened it.
        if (entry.filePath() == configurationLockPath(from)) continue;
        const QString target = joinPath(to, entry.fileName());
        if (entry.isDir()) {
            if (!QDir().mkdir(target)) return QStringLiteral("cannot create the folder \"%1\"").arg(native(target));
            const QString error = copyTree(entry.filePath(), target);
            if (!error.isEmpty()) return error;
        } else if (entry.isFile()) {
            const Result<void> copied = readWholeFile(entry.filePath()).and_then(
                [&](const QByteArray& bytes) { return writeFileAtomic(target, bytes); });
            if (!copied) return copied.error().reason;
        } else {
            return QStringLiteral("\"%1\" is neither a folder nor a regular file").arg(native(entry.filePath()));
        }
    }
    return {};
}

// Removes a folder's content and the folder; links inside are removed as
// links, never followed.
QString removeTree(const QString& dir)
{
    for (const QFileInfo& entry : entriesOf(dir)) {
        if (entry.isDir() && !entry.isSymLink()) {
            const QString error = removeTree(entry.filePath());
            if (!error.isEmpty()) return error;
        } else if (!QFile::remove(entry.filePath())) {
            return QStringLiteral("cannot remove \"%1\"").arg(native(entry.filePath()));
        }
    }
    if (!QDir().rmdir(dir)) return QStringLiteral("cannot remove the folder \"%1\"").arg(native(dir));
    return {};
}

} // namespace

Result<void> checkNewName(const QString& projectsDir, const QString& name)
{
    if (name.isEmpty()) return failure(int(TextId::NameEmpty));
    if (!isConfigurationName(name) || isWindowsUnfitName(name)) return failure(int(TextId::NameNotValid));
    if (const QString tooLong = nameTooLongReason(name); !tooLong.isEmpty()) {
        return failure(int(TextId::NameNotValid), tooLong);
    }
    const QString path = joinPath(projectsDir, name);
    if (folderExists(path)) return failure(int(TextId::NameFolderExists));
    // A file or a broken link of that name: the window's folder could not be made.
    const QFileInfo entry(path);
    if (entry.exists() || entry.isSymLink()) return failure(int(TextId::NameNotValid));
    return {};
}

bool isLinkedConfiguration(const QString& projectsDir, const QString& name)
{
    return QFileInfo(joinPath(projectsDir, name)).isSymLink();
}

Result<void> copyConfiguration(const QString& projectsDir, const QString& source, const QString& target)
{
    const QString from = joinPath(projectsDir, source);
    if (QFileInfo(from).isSymLink()) {
        return failure(QStringLiteral("\"%1\" is a symbolic link; only a configuration folder is copied").arg(native(from)));
    }
    const QString link = firstLinkInside(from);
    if (!link.isEmpty()) return failure(QStringLiteral("\"%1\" is a symbolic link; nothing was copied").arg(native(link)));

    QTemporaryDir work(joinPath(projectsDir, QStringLiteral(".copy-XXXXXX")));
    if (!work.isValid()) return failure(QStringLiteral("cannot create a folder in \"%1\": %2").arg(native(projectsDir), work.errorString()));
    if (const QString error = copyTree(from, work.path()); !error.isEmpty()) return failure(error);
    const QString to = joinPath(projectsDir, target);
    if (!QDir().rename(work.path(), to)) return failure(QStringLiteral("cannot create \"%1\"").arg(native(to)));
    work.setAutoRemove(false);
    return {};
}

Result<void> renameConfiguration(const QString& projectsDir, const QString& from, const QString& to)
{
    QDir projects(projectsDir);
    if (!projects.rename(from, to)) {
        return failure(QStringLiteral("cannot rename \"%1\" to \"%2\"")
            .arg(native(joinPath(projectsDir, from)), native(joinPath(projectsDir, to))));
    }
    return {};
}

Result<void> deleteConfiguration(const QString& projectsDir, const QString& name)
{
    const QString path = joinPath(projectsDir, name);
    if (QFileInfo(path).isSymLink()) {
        if (!QFile::remove(path)) return failure(QStringLiteral("cannot remove the link \"%1\"").arg(native(path)));
        return {};
    }
    // A hidden name no one lists, free at this moment.
    QString hidden;
    {
        QTemporaryDir place(joinPath(projectsDir, QStringLiteral(".delete-XXXXXX")));
        if (!place.isValid()) return failure(QStringLiteral("cannot remove \"%1\": %2").arg(native(path), place.errorString()));
        hidden = place.path();
    }
    if (!QDir().rename(path, hidden)) return failure(QStringLiteral("cannot remove \"%1\"").arg(native(path)));
    if (const QString error = removeTree(hidden); !error.isEmpty()) return failure(error);
    return {};
}

} // namespace cs48213
