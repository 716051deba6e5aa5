/*
 * Reads a file in 64 KiB chunks and hands them to LineSplitter, which cuts them at line feeds and
 * calls the caller's function once per line. On Windows the file is read through QFile; elsewhere
 * it is opened with POSIX calls and refused unless fstat shows a regular file. After the last
 * chunk, finish() closes the final line, and the splitter's count of overlong lines becomes the
 * result.
 */
#include "core/util/LineReader.h"

#include <QDir>
#include <QFile>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace cs48213 {

namespace {

QString readError(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot read file \"%1\": %2").arg(QDir::toNativeSeparators(path), reason);
}

// Splits what is read into lines; a line over the limit is dropped while it
// is still being read, so memory stays at one line.
class LineSplitter {
public:
    LineSplitter(qsizetype maxLine, const std::function<void(const QByteArray&)>& line)
        : maxLine_(maxLine), line_(line)
    {
    }
    // A line can span chunks: the part before each line feed completes the current line, and the
    // tail after the last line feed is kept for the next call.
    void feed(const char* data, qsizetype size)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < size; ++i) {
            if (data[i] != '\n') continue;
            take(data + start, i - start);
            finishLine();
            start = i + 1;
        }
        take(data + start, size - start);
    }
    void finish()
    {
        // Emits a last line that has no line feed; after a final line feed current_ is empty, so
        // no extra empty line appears. Empty lines in the middle are still passed on.
        if (!current_.isEmpty() || overlong_) finishLine();
    }
    qsizetype overlongLines() const { return overlongCount_; }

private:
    void take(const char* data, qsizetype size)
    {
        if (overlong_ || size == 0) return;
        // A line of exactly maxLine bytes passes. With maxLine 4 and "abc" then "def" arriving in
        // two chunks, 3 + 3 > 4 marks the line overlong.
        if (current_.size() + size > maxLine_) {
            overlong_ = true;
            current_.clear();
            // squeeze releases the buffer's capacity, so a long line does not keep its memory
            // held.
            current_.squeeze();
            return;
        }
        current_.append(data, size);
    }
    void finishLine()
    {
        if (overlong_) {
            ++overlongCount_;
        } else {
            line_(current_);
        }
        overlong_ = false;
        current_.clear();
    }

    qsizetype maxLine_;
    // Refers to the caller's function, so the splitter must not outlive the call of readFileLines.
    const std::function<void(const QByteArray&)>& line_;
    QByteArray current_;
    bool overlong_ = false;
    qsizetype overlongCount_ = 0;
};

} // namespace

Result<qsizetype> readFileLines(const QString& path, qsizetype maxLine,
                                const std::function<void(const QByteArray&)>& line)
{
    LineSplitter splitter(maxLine, line);
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
#ifdef Q_OS_WIN
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return failure(readError(path, file.errorString()));
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n < 0) return failure(readError(path, file.errorString()));
        if (n == 0) break;
        splitter.feed(buffer.constData(), qsizetype(n));
    }
#else
    // O_NONBLOCK: opening a FIFO must not wait for a writer; the type check
    // then refuses it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return failure(readError(path, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = errno;
        ::close(fd);
        return failure(readError(path, S_ISREG(st.st_mode) ? QString::fromLocal8Bit(std::strerror(error))
                                                            : QStringLiteral("it is not a regular file")));
    }
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (n < 0) {
            // A read cut short by a signal is retried.
            if (errno == EINTR) continue;
            const int error = errno;
            ::close(fd);
            return failure(readError(path, QString::fromLocal8Bit(std::strerror(error))));
        }
        if (n == 0) break;
        splitter.feed(buffer.constData(), qsizetype(n));
    }
    ::close(fd);
#endif
    splitter.finish();
    return splitter.overlongLines();
}

} // namespace cs48213
