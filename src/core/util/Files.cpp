#include "core/util/Files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include "core/util/FilesDetail.h"

// The Windows half is in FilesWindows.cpp.
#ifndef Q_OS_WIN
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace cs48213 {

namespace files_detail {

namespace {

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString readError(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot read file \"%1\": %2").arg(native(path), reason);
}

QString writeError(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot write file \"%1\": %2").arg(native(path), reason);
}

QString tooLargeReason()
{
    return QStringLiteral("the file is larger than %1 MiB").arg(kMaxReadSize / (1024 * 1024));
}

const QString kTempSuffixChars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");

QString tempNameFor(const QString& target)
{
    QString suffix;
    for (int i = 0; i < 6; ++i) {
        suffix += kTempSuffixChars[int(QRandomGenerator::global()->bounded(kTempSuffixChars.size()))];
    }
    return target + u'.' + suffix;
}

// Refuses a target that the tool must not replace: a symbolic link (the
// rename would cut it, and a link may lead anywhere) or anything but a
// regular file. A missing target is fine.
QString checkTarget(const QString& path)
{
    const QFileInfo info(path);
    if (info.isSymLink()) return writeError(path, QStringLiteral("it is a symbolic link"));
    if (info.exists() && !info.isFile()) return writeError(path, QStringLiteral("it is not a regular file"));
    return {};
}

} // namespace files_detail

namespace {

using namespace files_detail;

#ifndef Q_OS_WIN

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// A temporary file ready to be renamed over its target.
struct PendingFile {
    QString target;
    QString temp;
};

void discard(const std::vector<PendingFile>& pending)
{
    for (const PendingFile& p : pending) ::unlink(QFile::encodeName(p.temp).constData());
}

// Writes `data` to a new temporary file beside `target` and syncs it.
QString writeTemp(const QString& target, const QByteArray& data, PendingFile* out)
{
    if (QString refused = checkTarget(target); !refused.isEmpty()) return refused;
    const QByteArray targetName = QFile::encodeName(target);

    // The temporary file is created by the kernel with the usual 0666 less
    // umask; an existing target keeps its permission bits.
    int fd = -1;
    QString temp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = tempNameFor(target);
        fd = ::open(QFile::encodeName(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return writeError(target, errnoText(errno));
    }
    if (fd < 0) return writeError(target, errnoText(EEXIST));
    const QByteArray tempName = QFile::encodeName(temp);
    const auto fail = [&](int error) {
        ::close(fd);
        ::unlink(tempName.constData());
        return writeError(target, errnoText(error));
    };

    struct stat old {};
    if (::stat(targetName.constData(), &old) == 0 && ::fchmod(fd, old.st_mode & 07777) != 0) return fail(errno);

    const char* p = data.constData();
    qsizetype left = data.size();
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
    if (::fsync(fd) != 0) return fail(errno);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(tempName.constData());
        return writeError(target, errnoText(error));
    }
    out->target = target;
    out->temp = temp;
    return {};
}

QString syncFolder(const QString& folder, const QString& target)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return writeError(target, errnoText(errno));
    // Some file systems cannot sync a folder at all; that is no failure of this write.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == ENOTSUP;
    const int error = errno;
    ::close(fd);
    return ok ? QString() : writeError(target, errnoText(error));
}

QString commit(const std::vector<PendingFile>& pending)
{
    for (size_t i = 0; i < pending.size(); ++i) {
        const PendingFile& p = pending[i];
        if (::rename(QFile::encodeName(p.temp).constData(), QFile::encodeName(p.target).constData()) != 0) {
            const QString error = writeError(p.target, errnoText(errno));
            discard(std::vector<PendingFile>(pending.begin() + qsizetype(i), pending.end()));
            return error;
        }
    }
    QStringList synced;
    for (const PendingFile& p : pending) {
        const QString folder = QFileInfo(p.target).absolutePath();
        if (synced.contains(folder)) continue;
        synced << folder;
        if (QString error = syncFolder(folder, p.target); !error.isEmpty()) return error;
    }
    return {};
}

#endif

FileRead readFile(const QString& path)
{
    FileRead result;
#ifdef Q_OS_WIN
    result = readFileWindows(path);
#else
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
    } else if (st.st_size > kMaxReadSize) {
        result.error = readError(path, tooLargeReason());
    } else {
        result.data.resize(qsizetype(st.st_size));
        qsizetype filled = 0;
        // A file that grows while it is read is read up to the cap.
        for (;;) {
            if (filled == result.data.size()) {
                if (filled > kMaxReadSize) {
                    result.error = readError(path, tooLargeReason());
                    break;
                }
                result.data.resize(std::min<qsizetype>(filled + 4096, kMaxReadSize + 1));
            }
            const ssize_t n = ::read(fd, result.data.data() + filled, size_t(result.data.size() - filled));
            if (n < 0) {
                if (errno == EINTR) continue;
                result.error = readError(path, errnoText(errno));
                break;
            }
            if (n == 0) break;
            filled += n;
        }
        result.data.truncate(filled);
    }
    ::close(fd);
    if (!result.error.isEmpty()) result.data.clear();
#endif
    return result;
}

QString writeFiles(const std::vector<std::pair<QString, QByteArray>>& files)
{
#ifdef Q_OS_WIN
    return writeFilesWindows(files);
#else
    std::vector<PendingFile> pending;
    for (const auto& [path, data] : files) {
        PendingFile p;
        if (QString error = writeTemp(path, data, &p); !error.isEmpty()) {
            discard(pending);
            return error;
        }
        pending.push_back(p);
    }
    return commit(pending);
#endif
}

}  // namespace

Result<QByteArray> readWholeFile(const QString& path)
{
    FileRead file = readFile(path);
    if (!file.error.isEmpty()) return failure(file.error);
    return std::move(file.data);
}

Result<void> writeFilesAtomic(const std::vector<std::pair<QString, QByteArray>>& files)
{
    if (QString error = writeFiles(files); !error.isEmpty()) return failure(error);
    return {};
}

Result<void> writeFileAtomic(const QString& path, const QByteArray& data)
{
    return writeFilesAtomic({{path, data}});
}

QStringList removeStaleTempFiles(const QString& target)
{
    const QFileInfo info(target);
    const QDir folder = info.dir();
    const QRegularExpression pattern(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(info.fileName())));
    const QDateTime cutoff = QDateTime::currentDateTime().addSecs(-60);
    QStringList removed;
    const QFileInfoList entries =
        folder.entryInfoList({info.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (entry.isSymLink() || !pattern.match(entry.fileName()).hasMatch()) continue;
        if (entry.lastModified() > cutoff) continue;
        if (QFile::remove(entry.filePath())) removed << entry.filePath();
    }
    return removed;
}

void ignoreFileSizeSignal()
{
#ifndef Q_OS_WIN
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

} // namespace cs48213
