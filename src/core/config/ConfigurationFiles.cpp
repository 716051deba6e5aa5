#include "core/config/ConfigurationFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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

QString copyTree(const QString& from, const QString& to, const QString& projectsDir)
{
    for (const QFileInfo& entry : entriesOf(from)) {
        // The lock of a writer of the source (the parameter window open on
        // it) is that writer's: copied, it would keep the new configuration
        // "in use" by a process that never opened it.
        if (entry.filePath() == configurationLockPath(from)) continue;
        const QString target = joinPath(to, entry.fileName());
        if (entry.isDir()) {
            if (!QDir().mkdir(target)) return QStringLiteral("cannot create the folder \"%1\"").arg(native(target));
            const QString error = copyTree(entry.filePath(), target, projectsDir);
            if (!error.isEmpty()) return error;
        } else if (entry.isFile()) {
            const Result<void> copied = readWholeFile(entry.filePath()).and_then(
                [&](const QByteArray& bytes) { return writeFileAtomic(target, bytes, projectsDir); });
            if (!copied) return copied.error().reason;
        } else {
            return QStringLiteral("\"%1\" is neither a folder nor a regular file").arg(native(entry.filePath()));
        }
    }
    return {};
}

// Removes a work folder in PROJECTS and all in it, never following a link.
QString removeTree(const QString& dir)
{
    const Result<void> removed = removeFolderTree(dir, QFileInfo(dir).absolutePath());
    return removed ? QString() : removed.error().reason;
}

const QString kWorkPrefix = QStringLiteral(".cs48213-");
const QString kCopyKind = QStringLiteral("copy");
const QString kNewKind = QStringLiteral("new");
const QString kDeleteKind = QStringLiteral("delete");

QString randomSuffix()
{
    static const QString kChars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString suffix;
    for (int i = 0; i < 6; ++i) suffix += kChars[int(QRandomGenerator::global()->bounded(int(kChars.size())))];
    return suffix;
}

bool isRandomSuffix(QStringView text)
{
    if (text.size() != 6) return false;
    for (const QChar c : text) {
        if (!(c.isDigit() || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))) return false;
    }
    return true;
}

// ".cs48213-<kind>-XXXXXX", or of an earlier version ".copy-XXXXXX" and ".delete-XXXXXX".
bool isWorkFolderName(const QString& name)
{
    for (const QString& kind : {kCopyKind, kNewKind, kDeleteKind}) {
        const QString prefix = kWorkPrefix + kind + u'-';
        if (name.startsWith(prefix)) return isRandomSuffix(QStringView(name).mid(prefix.size()));
    }
    for (const QString& prefix : {QStringLiteral(".copy-"), QStringLiteral(".delete-")}) {
        if (name.startsWith(prefix)) return isRandomSuffix(QStringView(name).mid(prefix.size()));
    }
    return false;
}

// A new empty work folder of `kind` in PROJECTS, or why none could be made.
Result<QString> makeWorkFolder(const QString& projectsDir, const QString& kind)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = joinPath(projectsDir, kWorkPrefix + kind + u'-' + randomSuffix());
        if (entryExists(path)) continue;
        const Result<void> made = makeFolder(path, projectsDir);
        if (!made) return failure(made.error());
        return path;
    }
    return failure(QStringLiteral("cannot create a folder in \"%1\"").arg(native(projectsDir)));
}

} // namespace

Result<void> checkNewName(const QString& projectsDir, const QString& name)
{
    if (name.isEmpty()) return failure(TextId::NameEmpty);
    if (!isConfigurationName(name) || isWindowsUnfitName(name)) return failure(TextId::NameNotValid);
    if (const QString tooLong = nameTooLongReason(name); !tooLong.isEmpty()) {
        return failure(TextId::NameNotValid, tooLong);
    }
    const QString path = joinPath(projectsDir, name);
    if (folderExists(path)) return failure(TextId::NameFolderExists);
    // A file or a broken link of that name: the window's folder could not be made.
    const QFileInfo entry(path);
    if (entry.exists() || entry.isSymLink()) return failure(TextId::NameNotValid);
    return {};
}

bool isLinkedConfiguration(const QString& projectsDir, const QString& name)
{
    return QFileInfo(joinPath(projectsDir, name)).isSymLink();
}

Result<void> copyConfiguration(const QString& projectsDir, const QString& source, const QString& target)
{
    removeStaleWorkFolders(projectsDir);
    const QString from = joinPath(projectsDir, source);
    if (QFileInfo(from).isSymLink()) {
        return failure(QStringLiteral("\"%1\" is a symbolic link; only a configuration folder is copied").arg(native(from)));
    }
    const QString link = firstLinkInside(from);
    if (!link.isEmpty()) return failure(QStringLiteral("\"%1\" is a symbolic link; nothing was copied").arg(native(link)));

    const Result<QString> work = makeWorkFolder(projectsDir, kCopyKind);
    if (!work) return failure(work.error());
    QString error = copyTree(from, *work, projectsDir);
    if (error.isEmpty()) {
        if (const Result<void> moved = renameNoReplace(*work, joinPath(projectsDir, target)); !moved) {
            error = moved.error().reason;
        }
    }
    if (error.isEmpty()) return {};
    removeTree(*work);
    return failure(error);
}

Result<void> createConfigurationWith(const QString& projectsDir, const QString& name, const QByteArray& parGen)
{
    if (const Result<void> allowed = checkNewName(projectsDir, name); !allowed) return allowed;
    // Longer than a file name may be: the name's fault, found before any work.
    if (QFile::encodeName(name).size() > 255) {
        return failure(TextId::NameNotValid, QStringLiteral("the name is longer than a file name may be"));
    }
    removeStaleWorkFolders(projectsDir);
    const Result<QString> work = makeWorkFolder(projectsDir, kNewKind);
    if (!work) return failure(work.error());
    const Result<void> made = makeFolder(joinPath(*work, QStringLiteral("bin")), projectsDir)
        .and_then([&] { return writeFileAtomic(joinPath(*work, QStringLiteral("ParGen.xml")), parGen, projectsDir); })
        .and_then([&] { return renameNoReplace(*work, joinPath(projectsDir, name)); });
    if (!made) removeTree(*work);
    return made;
}

QStringList removeStaleWorkFolders(const QString& projectsDir)
{
    QStringList removed;
    const QDateTime cutoff = QDateTime::currentDateTime().addSecs(-kStaleAgeSeconds);
    // Listed without a pattern; only hidden names can be work folders.
    const QFileInfoList entries = QDir(projectsDir).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (!entry.fileName().startsWith(u'.') || entry.isSymLink() || !isWorkFolderName(entry.fileName())) continue;
        // Work folders are made fresh, and each entry made in them renews
        // their time: an old one belongs to no running command.
        if (entry.lastModified() > cutoff) continue;
        if (removeTree(entry.filePath()).isEmpty()) removed << entry.filePath();
    }
    return removed;
}

Result<void> renameConfiguration(const QString& projectsDir, const QString& from, const QString& to)
{
    removeStaleWorkFolders(projectsDir);
    return renameNoReplace(joinPath(projectsDir, from), joinPath(projectsDir, to));
}

Result<void> deleteConfiguration(const QString& projectsDir, const QString& name)
{
    removeStaleWorkFolders(projectsDir);
    const QString path = joinPath(projectsDir, name);
    if (QFileInfo(path).isSymLink()) {
        if (!QFile::remove(path)) return failure(QStringLiteral("cannot remove the link \"%1\"").arg(native(path)));
        return {};
    }
    // One rename takes it out of every list whole, into a fresh work folder
    // (the configuration keeps its old times; the work folder's say when
    // the delete began).
    const Result<QString> work = makeWorkFolder(projectsDir, kDeleteKind);
    if (!work) return failure(QStringLiteral("cannot remove \"%1\": %2").arg(native(path), work.error().reason));
    if (const Result<void> moved = renameNoReplace(path, joinPath(*work, name)); !moved) {
        removeTree(*work);
        return failure(QStringLiteral("cannot remove \"%1\": %2").arg(native(path), moved.error().reason));
    }
    if (const QString error = removeTree(*work); !error.isEmpty()) return failure(error);
    return {};
}

} // namespace cs48213
