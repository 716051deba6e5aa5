/*
 * Reads whole files and writes sets of files atomically: on POSIX through open folder descriptors,
 * on Windows by handing each operation to the files_detail functions that work by path. A write
 * runs writeFiles, which opens each target's folder once through OpenFolders (openFolder, which
 * checks the path with foldersBelow), writes and syncs one temporary file per target with
 * writeTemp, then has commit rename them all and sync each folder. Any failure before the renames
 * removes the temporary files already made. tempNameFor makes the temporary names and isTempName
 * recognises them, so removeStaleTempFiles can sweep what a killed writer left. Folder creation,
 * removal, file removal and rename without replacing follow the same descriptor rules.
 */
#include "core/util/Files.h"
#include "core/util/FilesDetail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <ctime>

#ifndef Q_OS_WIN
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace cs48213 {

namespace files_detail {

// Gives the platform's separators for messages only; the paths handed to the system keep '/'.
QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString readError(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot read file \"%1\": %2").arg(native(path), reason);
}

QString writeError(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot write file \"%1\": %2").arg(native(path), reason);
}

QString tooLargeReason(qint64 limit)
{
    // Integer division, so the message shows whole MiB: kMaxReadSize gives "16", and a 1.5 MiB
    // limit would show "1".
    return QStringLiteral("the file is larger than %1 MiB").arg(limit / (1024 * 1024));
}

QString linkedFolderReason(const QString& folder)
{
    return QStringLiteral("the folder \"%1\" is a symbolic link").arg(native(folder));
}

} // namespace files_detail

using files_detail::FileRead;
using files_detail::foldersBelow;
using files_detail::linkedFolderReason;
using files_detail::native;
using files_detail::readError;
using files_detail::tempNameFor;
using files_detail::tooLargeReason;
using files_detail::writeError;

namespace {

// sizeof counts the terminating NUL, so every length taken from these arrays subtracts 1: the
// marker is 9 bytes, the end 4.
constexpr char kTempMarker[] = ".cs48213-";
constexpr char kTempEnd[] = ".tmp";
// With 9 + 6 + 4 = 19 bytes of tail and the leading dot, the target's encoded name keeps at most
// 235 bytes, so a whole temporary name never passes 255.
constexpr int kTempRandomLength = 6;
// A file name may take 255 bytes; the marker, the random part and the end take 19 and the dot 1.
constexpr qsizetype kTempTargetBytes = 255 - 1 - (sizeof(kTempMarker) - 1) - kTempRandomLength - (sizeof(kTempEnd) - 1);

// The same 62 characters randomPart draws from; isTempName checks each of the six random bytes
// against them.
bool isTempRandomChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

QByteArray randomPart()
{
    static constexpr char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray part;
    // bounded(62) gives 0 to 61, so the NUL at the end of kChars is never picked.
    for (int i = 0; i < kTempRandomLength; ++i) part += kChars[QRandomGenerator::global()->bounded(int(sizeof(kChars) - 1))];
    return part;
}

} // namespace

// The name is encoded as the system sees file names, so the 235-byte cut counts bytes, not
// characters.
QByteArray files_detail::tempNameFor(const QString& fileName)
{
    QByteArray name = QFile::encodeName(fileName);
    if (name.size() > kTempTargetBytes) {
        // A byte of the form 10xxxxxx continues a UTF-8 sequence; moving the cut back to a lead
        // byte keeps only whole characters before it.
        qsizetype cut = kTempTargetBytes;
        while (cut > 0 && (quint8(name[cut]) & 0xC0) == 0x80) --cut;   // not inside a UTF-8 sequence
        name.truncate(cut);
    }
    // For "ParGen.xml" this gives something like ".ParGen.xml.cs48213-Ab3xQ9.tmp".
    return '.' + name + kTempMarker + randomPart() + kTempEnd;
}

namespace {

// Checks the name from its end, so the target part may hold any bytes, dots and the marker
// included.
bool isTempName(const QByteArray& name)
{
    // tail is 19 bytes, so the shortest name accepted is 21, such as ".x.cs48213-abcdef.tmp";
    // "ParGen.xml.backup" fails at once, having no leading dot.
    const qsizetype tail = qsizetype(sizeof(kTempMarker) - 1) + kTempRandomLength + qsizetype(sizeof(kTempEnd) - 1);
    // "." + at least one character of the target + the tail.
    if (name.size() < 2 + tail || name[0] != '.' || !name.endsWith(kTempEnd)) return false;
    // For a 30-byte name the marker starts at 11, the random part fills 20 to 25 and ".tmp" 26 to
    // 29.
    const qsizetype marker = name.size() - tail;
    if (QByteArrayView(name).sliced(marker, sizeof(kTempMarker) - 1) != QByteArrayView(kTempMarker)) return false;
    const qsizetype random = marker + qsizetype(sizeof(kTempMarker) - 1);
    for (qsizetype i = random; i < random + kTempRandomLength; ++i) {
        if (!isTempRandomChar(name[i])) return false;
    }
    return true;
}

} // namespace

// Both paths are made absolute and cleaned; with an empty base the folder is its own root and
// parts stays empty. For folder "/tool/PROJECTS/A/bin" under base "/tool/PROJECTS", root is
// "/tool/PROJECTS" and parts is {"A", "bin"}.
bool files_detail::foldersBelow(const QString& folder, const QString& base, QString* root, QStringList* parts)
{
    const QString target = QDir::cleanPath(QDir(folder).absolutePath());
    *root = base.isEmpty() ? target : QDir::cleanPath(QDir(base).absolutePath());
    parts->clear();
    if (target == *root) return true;
    // The trailing slash keeps "/a/bc" from counting as inside "/a/b"; only the root "/" already
    // ends with one.
    const QString prefix = root->endsWith(u'/') ? *root : *root + u'/';
    if (!target.startsWith(prefix)) return false;
    *parts = target.mid(prefix.size()).split(u'/', Qt::SkipEmptyParts);
    return !parts->contains(QStringLiteral(".."));
}

namespace {

#ifndef Q_OS_WIN

// strerror reads the current errno value passed in, so callers save errno before any other call
// that could change it.
QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// An open descriptor, closed when it goes.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    // The self check keeps an assignment to itself from closing its own descriptor.
    Fd& operator=(Fd&& other) noexcept
    {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    void reset()
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    int fd_;
};

// Opens `folder` for writing in it: `base` as it is, every folder below it
// without following a link. Returns the reason it cannot be opened, or empty.
QString openFolder(const QString& folder, const QString& base, Fd* out)
{
    QString root;
    QStringList parts;
    if (!foldersBelow(folder, base, &root, &parts)) {
        return QStringLiteral("\"%1\" is not inside \"%2\"").arg(native(folder), native(base));
    }
    // The root is opened following links, as the chosen base may be one; only the steps below it
    // refuse links.
    Fd fd(::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.valid()) return errnoText(errno);
    QString walked = root;
    for (const QString& part : parts) {
        walked = walked.endsWith(u'/') ? walked + part : walked + u'/' + part;
        const QByteArray name = QFile::encodeName(part);
        // Each step is opened relative to the one before with O_NOFOLLOW, so a link in place of a
        // folder makes the open fail instead of leading elsewhere.
        Fd next(::openat(fd.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) {
            // Saved before fstatat, which may overwrite errno.
            const int error = errno;
            struct stat st {};
            // Only a link gets its own message; any other failure reports the open's error with
            // the path walked so far.
            if (::fstatat(fd.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode)) {
                return linkedFolderReason(walked);
            }
            return QStringLiteral("\"%1\": %2").arg(native(walked), errnoText(error));
        }
        // The move closes the descriptor of the folder above, which is no longer needed.
        fd = std::move(next);
    }
    *out = std::move(fd);
    return {};
}

// The folders of one write, each opened once.
struct OpenFolders {
    QStringList paths;
    std::vector<Fd> fds;

    // The descriptor of `folder`, opened on first use; -1 and `error` set when it cannot be.
    int get(const QString& folder, const QString& base, QString* error)
    {
        // Cleaning the path lets "A/bin/" and "A/bin" share one descriptor; paths and fds stay in
        // step, index for index.
        const QString key = QDir::cleanPath(folder);
        if (const qsizetype i = paths.indexOf(key); i >= 0) return fds[size_t(i)].get();
        Fd fd;
        *error = openFolder(key, base, &fd);
        // A folder that fails is not remembered, so a later call opens it again.
        if (!error->isEmpty()) return -1;
        paths << key;
        fds.push_back(std::move(fd));
        return fds.back().get();
    }
};

// A temporary file ready to be renamed over its target.
struct PendingFile {
    QString target;
    // The descriptor belongs to OpenFolders and is only borrowed, so it must stay open until the
    // renames and syncs are done.
    int folder = -1;
    QByteArray name;
    QByteArray temp;
};

void discard(const std::vector<PendingFile>& pending)
{
    // Errors are ignored: this only tidies up after a failure already being reported.
    for (const PendingFile& p : pending) ::unlinkat(p.folder, p.temp.constData(), 0);
}

// Writes `data` to a new temporary file beside `target` in `folder` and syncs it.
QString writeTemp(int folder, const QString& target, const QByteArray& data, PendingFile* out)
{
    const QByteArray name = QFile::encodeName(QFileInfo(target).fileName());
    struct stat old {};
    // Without following links, so a link in the target's place is seen as a link and refused
    // below; a missing target just makes a new file.
    const bool exists = ::fstatat(folder, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0;
    if (exists && S_ISLNK(old.st_mode)) return writeError(target, QStringLiteral("it is a symbolic link"));
    if (exists && !S_ISREG(old.st_mode)) return writeError(target, QStringLiteral("it is not a regular file"));

    // The temporary file is created by the kernel with the usual 0666 less
    // umask; an existing target keeps its permission bits.
    int fd = -1;
    QByteArray temp;
    // O_EXCL fails with EEXIST when the random name is already taken, and a new name is tried; any
    // other error ends the write at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = tempNameFor(QFileInfo(target).fileName());
        fd = ::openat(folder, temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return writeError(target, errnoText(errno));
    }
    // Only reached after 100 names in a row were taken.
    if (fd < 0) return writeError(target, errnoText(EEXIST));
    // errno is read when the argument is passed, before close or unlinkat can change it.
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlinkat(folder, temp.constData(), 0);
        return writeError(target, errnoText(error));
    };

    // The mask 07777 keeps the setuid, setgid and sticky bits along with the permissions; the
    // owner is not copied.
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0) return fail(errno);

    const char* p = data.constData();
    qsizetype left = data.size();
    // A write that takes part of the data moves p on and the rest is written next; a write of 0
    // bytes becomes EIO so the loop cannot spin.
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        if (n == 0) return fail(EIO);
        p += n;
        left -= n;
    }
    // The data is on disk before the rename lets the target's name point to it.
    if (::fsync(fd) != 0) return fail(errno);
    // An error from close also fails the write, with errno saved before the temporary file is
    // removed.
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlinkat(folder, temp.constData(), 0);
        return writeError(target, errnoText(error));
    }
    *out = {target, folder, name, temp};
    return {};
}

// Some file systems cannot sync a folder at all; that is no failure of a write.
bool syncFolder(int folder)
{
    // On a false result errno still holds fsync's error, which commit puts in its message.
    return ::fsync(folder) == 0 || errno == EINVAL || errno == ENOTSUP;
}

QString commit(const std::vector<PendingFile>& pending)
{
    // No rename starts before every temporary file exists. When one fails, the temporary files not
    // yet renamed, this one and those after it, are removed.
    for (size_t i = 0; i < pending.size(); ++i) {
        const PendingFile& p = pending[i];
        if (::renameat(p.folder, p.temp.constData(), p.folder, p.name.constData()) != 0) {
            const QString error = writeError(p.target, errnoText(errno));
            discard(std::vector<PendingFile>(pending.begin() + qsizetype(i), pending.end()));
            return error;
        }
    }
    // Each folder is synced once: three files in two folders give two fsyncs.
    std::vector<int> synced;
    for (const PendingFile& p : pending) {
        if (std::find(synced.begin(), synced.end(), p.folder) != synced.end()) continue;
        synced.push_back(p.folder);
        if (!syncFolder(p.folder)) return writeError(p.target, errnoText(errno));
    }
    return {};
}

#endif

// open follows links; the type and size checks run on the descriptor, so they judge the file
// actually opened.
FileRead readFile(const QString& path, qint64 limit)
{
#ifdef Q_OS_WIN
    return files_detail::readFileByPath(path, limit);
#else
    FileRead result;
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type check
    // below then refuses it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        result.error = readError(path, errnoText(errno));
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        result.error = readError(path, errnoText(errno));
    } else if (!S_ISREG(st.st_mode)) {
        result.error = readError(path, QStringLiteral("it is not a regular file"));
    } else if (st.st_size > limit) {
        result.error = readError(path, tooLargeReason(limit));
    } else {
        // The buffer starts at the size fstat reported.
        result.data.resize(qsizetype(st.st_size));
        qsizetype filled = 0;
        // A file that grows while it is read is read up to the cap.
        for (;;) {
            // When the buffer is full it grows by 4096 bytes, at most to limit + 1. Reading one
            // byte past the limit is how growth beyond it is caught: a 10-byte file that grew to
            // 20 reads 10, grows to 4106, reads 10 more, then gets 0.
            if (filled == result.data.size()) {
                if (filled > limit) {
                    result.error = readError(path, tooLargeReason(limit));
                    break;
                }
                result.data.resize(std::min<qsizetype>(filled + 4096, limit + 1));
            }
            const ssize_t n = ::read(fd, result.data.data() + filled, size_t(result.data.size() - filled));
            if (n < 0) {
                if (errno == EINTR) continue;
                result.error = readError(path, errnoText(errno));
                break;
            }
            // End of file; the unused part of the buffer is cut off below.
            if (n == 0) break;
            filled += n;
        }
        result.data.truncate(filled);
    }
    ::close(fd);
    // A failed read never hands out partial data.
    if (!result.error.isEmpty()) result.data.clear();
    return result;
#endif
}

// Every temporary file is written before commit renames any; the first error removes the ones
// already made. folders outlives commit, so the borrowed descriptors stay open through the renames
// and syncs.
QString writeFiles(const std::vector<std::pair<QString, QByteArray>>& files, const QString& base)
{
#ifdef Q_OS_WIN
    return files_detail::writeFilesByPath(files, base);
#else
    OpenFolders folders;
    std::vector<PendingFile> pending;
    for (const auto& [path, data] : files) {
        QString error;
        // The absolute path of the file's own folder, which OpenFolders opens once for all files
        // in it.
        const int folder = folders.get(QFileInfo(path).absolutePath(), base, &error);
        PendingFile p;
        if (folder < 0) {
            error = writeError(path, error);
        } else {
            error = writeTemp(folder, path, data, &p);
        }
        if (!error.isEmpty()) {
            discard(pending);
            return error;
        }
        pending.push_back(p);
    }
    return commit(pending);
#endif
}

}  // namespace

Result<QByteArray> readWholeFile(const QString& path, qint64 limit)
{
    // A limit above kMaxReadSize is lowered to it.
    FileRead file = readFile(path, std::min(limit, kMaxReadSize));
    if (!file.error.isEmpty()) return failure(file.error);
    return std::move(file.data);
}

Result<void> writeFilesAtomic(const std::vector<std::pair<QString, QByteArray>>& files, const QString& base)
{
    if (QString error = writeFiles(files, base); !error.isEmpty()) return failure(error);
    return {};
}

Result<void> writeFileAtomic(const QString& path, const QByteArray& data, const QString& base)
{
    return writeFilesAtomic({{path, data}}, base);
}

// Creates the folder with 0777 less the umask, relative to its opened parent; a failed sync of the
// parent is not reported.
Result<void> makeFolder(const QString& path, const QString& base)
{
#ifdef Q_OS_WIN
    if (QString error = files_detail::makeFolderByPath(path, base); !error.isEmpty()) return failure(error);
    return {};
#else
    const QFileInfo info(path);
    const auto refuse = [&](const QString& reason) {
        return failure(QStringLiteral("Cannot create folder \"%1\": %2").arg(native(path), reason));
    };
    Fd folder;
    if (QString error = openFolder(info.absolutePath(), base, &folder); !error.isEmpty()) return refuse(error);
    const QByteArray name = QFile::encodeName(info.fileName());
    if (::mkdirat(folder.get(), name.constData(), 0777) == 0) {
        syncFolder(folder.get());
        return {};
    }
    // EEXIST with a real folder counts as done; a link is refused even when it points to a folder,
    // since fstatat does not follow it; anything else there reports the system's error.
    const int error = errno;
    struct stat st {};
    if (error == EEXIST && ::fstatat(folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(st.st_mode)) return {};
        if (S_ISLNK(st.st_mode)) return refuse(linkedFolderReason(path));
    }
    return refuse(errnoText(error));
#endif
}

// unlinkat without AT_REMOVEDIR removes the link itself, never what it points to; a file already
// gone counts as removed.
Result<void> removeFile(const QString& path, const QString& base)
{
    const QFileInfo info(path);
    const auto refuse = [&](const QString& reason) {
        return failure(QStringLiteral("Cannot remove file \"%1\": %2").arg(native(path), reason));
    };
#ifdef Q_OS_WIN
    if (QString refused = files_detail::checkFolders(info.absolutePath(), base); !refused.isEmpty()) return refuse(refused);
    if (!info.exists() && !info.isSymLink()) return {};
    QFile file(path);
    if (!file.remove()) return refuse(file.errorString());
    return {};
#else
    Fd folder;
    if (QString error = openFolder(info.absolutePath(), base, &folder); !error.isEmpty()) {
        return refuse(error);
    }
    if (::unlinkat(folder.get(), QFile::encodeName(info.fileName()).constData(), 0) != 0 && errno != ENOENT) {
        return refuse(errnoText(errno));
    }
    return {};
#endif
}

#ifndef Q_OS_WIN
namespace {

// Empties and removes the folder `name` inside the open folder `parent`;
// `shown` is its path for messages.
QString removeTreeAt(int parent, const QByteArray& name, const QString& shown)
{
    const auto cannot = [&](const QString& what, int error) {
        return QStringLiteral("cannot remove \"%1\": %2").arg(native(what), errnoText(error));
    };
    // O_NOFOLLOW makes a link in the folder's place fail here instead of being emptied.
    Fd dir(::openat(parent, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!dir.valid()) return cannot(shown, errno);
    std::vector<QByteArray> names;
    {
        // The listing works on a duplicate because closedir closes its descriptor, and dir must
        // stay open for the removals.
        const int listFd = ::dup(dir.get());
        DIR* list = listFd < 0 ? nullptr : ::fdopendir(listFd);
        if (!list) {
            const int error = errno;
            if (listFd >= 0) ::close(listFd);
            return cannot(shown, error);
        }
        while (const dirent* entry = ::readdir(list)) {
            const QByteArray entryName(entry->d_name);
            if (entryName != "." && entryName != "..") names.push_back(entryName);
        }
        ::closedir(list);
    }
    // Names are all read first and removed afterwards, so the listing is not changed while it is
    // read.
    for (const QByteArray& entry : names) {
        const QString entryShown = shown + u'/' + QFile::decodeName(entry);
        struct stat st {};
        if (::fstatat(dir.get(), entry.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            // An entry gone since the listing needs no removing.
            if (errno == ENOENT) continue;
            return cannot(entryShown, errno);
        }
        if (S_ISDIR(st.st_mode)) {
            if (QString error = removeTreeAt(dir.get(), entry, entryShown); !error.isEmpty()) return error;
        } else if (::unlinkat(dir.get(), entry.constData(), 0) != 0 && errno != ENOENT) {
            return cannot(entryShown, errno);
        }
    }
    // Last the emptied folder itself, removed from its parent.
    if (::unlinkat(parent, name.constData(), AT_REMOVEDIR) != 0) return cannot(shown, errno);
    return {};
}

} // namespace
#endif

Result<void> removeFolderTree(const QString& path, const QString& base)
{
#ifdef Q_OS_WIN
    if (QString error = files_detail::removeFolderTreeByPath(path, base); !error.isEmpty()) return failure(error);
    return {};
#else
    // Cleaning first matters: "PROJECTS/A/" would otherwise give an empty file name; cleaned, the
    // parent is "PROJECTS" and the name "A".
    const QFileInfo info(QDir::cleanPath(path));
    Fd parent;
    if (QString error = openFolder(info.absolutePath(), base, &parent); !error.isEmpty()) {
        return failure(QStringLiteral("cannot remove \"%1\": %2").arg(native(path), error));
    }
    if (QString error = removeTreeAt(parent.get(), QFile::encodeName(info.fileName()), info.absoluteFilePath());
        !error.isEmpty()) {
        return failure(error);
    }
    return {};
#endif
}

Result<void> renameNoReplace(const QString& from, const QString& to)
{
    const auto refuse = [&](const QString& reason) {
        return failure(QStringLiteral("cannot rename \"%1\" to \"%2\": %3").arg(native(from), native(to), reason));
    };
#ifdef Q_OS_WIN
    // MoveFileEx without MOVEFILE_REPLACE_EXISTING, which QFile::rename uses, never replaces.
    if (QFileInfo(to).exists() || QFileInfo(to).isSymLink()) return refuse(QStringLiteral("it exists"));
    if (!QDir().rename(from, to)) return refuse(QStringLiteral("the system refused"));
    return {};
#else
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    // With RENAME_NOREPLACE the kernel refuses an existing target in the same step as the rename.
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS) return refuse(errnoText(errno));
        // A file system without the flag: the check and the rename are two steps there.
        struct stat st {};
        if (::lstat(target.constData(), &st) == 0) return refuse(errnoText(EEXIST));
        if (::rename(source.constData(), target.constData()) != 0) return refuse(errnoText(errno));
    }
    // The sync of the destination folder is tried but its failure, or a failure to open the
    // folder, is not reported.
    Fd folder(::open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.valid()) syncFolder(folder.get());
    return {};
#endif
}

// Encoded the way tempNameFor encodes, so both compare the same bytes.
bool isToolTempName(const QString& name)
{
    return isTempName(QFile::encodeName(name));
}

#ifndef Q_OS_WIN
namespace {

// Removes the stale temporary files of the open folder `dirFd`; `shown` is
// its path, for the returned names.
QStringList sweepOpenFolder(int dirFd, const QString& shown)
{
    QStringList removed;
    // A duplicate again, so closedir leaves the caller's descriptor open; a folder that cannot be
    // listed just removes nothing.
    const int listFd = ::dup(dirFd);
    if (listFd < 0) return removed;
    DIR* list = ::fdopendir(listFd);
    if (!list) {
        ::close(listFd);
        return removed;
    }
    // With the clock at 1000 the cutoff is 940: a file last changed at 950 is kept, one at 940
    // removed.
    const time_t cutoff = std::time(nullptr) - kStaleAgeSeconds;
    while (const dirent* entry = ::readdir(list)) {
        const QByteArray name(entry->d_name);
        if (!isTempName(name)) continue;
        struct stat st {};
        // Links and other non-regular entries with a temporary name are left alone.
        if (::fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode)) continue;
        if (st.st_mtime > cutoff) continue;
        if (::unlinkat(dirFd, entry->d_name, 0) == 0) removed << shown + u'/' + QFile::decodeName(name);
    }
    ::closedir(list);
    return removed;
}

} // namespace
#endif

// A folder that cannot be opened by the descriptor rule sweeps nothing and reports no error.
QStringList removeStaleTempFiles(const QString& folder, const QString& base, const QStringList& below)
{
#ifdef Q_OS_WIN
    QStringList removed = files_detail::removeStaleTempFilesByPath(folder, base);
    for (const QString& sub : below) removed << files_detail::removeStaleTempFilesByPath(folder + u'/' + sub, base);
    return removed;
#else
    Fd dir;
    if (!openFolder(folder, base, &dir).isEmpty()) return {};
    const QString shown = QDir::cleanPath(folder);
    QStringList removed = sweepOpenFolder(dir.get(), shown);
    // Each folder below is reached from the open one, a step at a time, so
    // none is opened through a link and the path is not walked again; one
    // below the folder swept before it ("bin/previous" after "bin") is
    // reached from that one.
    QString lastSub;
    Fd last;
    for (const QString& sub : below) {
        // Only the folder swept just before is reused, so a deeper path must follow its parent in
        // `below`: "bin/previous" after "bin" starts from bin's descriptor with the single step
        // "previous".
        const bool underLast = last.valid() && sub.startsWith(lastSub + u'/');
        const int from = underLast ? last.get() : dir.get();
        const QString rest = underLast ? sub.mid(lastSub.size() + 1) : sub;
        Fd at;
        for (const QString& step : rest.split(u'/', Qt::SkipEmptyParts)) {
            at = Fd(::openat(at.valid() ? at.get() : from, QFile::encodeName(step).constData(),
                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (!at.valid()) break;
        }
        // A folder below that is missing or a link is skipped, and the one before stays the
        // starting point.
        if (!at.valid()) continue;
        removed << sweepOpenFolder(at.get(), shown + u'/' + sub);
        lastSub = sub;
        last = std::move(at);
    }
    return removed;
#endif
}

void ignoreFileSizeSignal()
{
#ifndef Q_OS_WIN
    // The setting holds for the whole process.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace cs48213
