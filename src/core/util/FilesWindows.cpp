// Whole-file reading and writing on Windows; the rest of the rules is in
// Files.cpp.

#include "core/util/Files.h"
#include "core/util/FilesDetail.h"

#if defined(Q_OS_WIN)

#include <windows.h>

#include <QFile>
#include <QFileInfo>

namespace cs48213::files_detail {

namespace {

QString systemReason(DWORD error)
{
    return qt_error_string(int(error));
}

std::wstring wide(const QString& path)
{
    return QFileInfo(path).absoluteFilePath().replace(u'/', u'\\').toStdWString();
}

// A temporary file ready to be moved over its target.
struct PendingFile {
    QString target;
    QString temp;
};

void discard(const std::vector<PendingFile>& pending)
{
    for (const PendingFile& p : pending) DeleteFileW(wide(p.temp).c_str());
}

// Writes `data` to a new temporary file beside `target`, flushed to the disk
// before it is closed. The new file gets the folder's inherited permissions.
QString writeTemp(const QString& target, const QByteArray& data, PendingFile* out)
{
    if (QString refused = checkTarget(target); !refused.isEmpty()) return refused;
    HANDLE h = INVALID_HANDLE_VALUE;
    QString temp;
    for (int attempt = 0; attempt < 100 && h == INVALID_HANDLE_VALUE; ++attempt) {
        temp = tempNameFor(target);
        h = CreateFileW(wide(temp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) {
            return writeError(target, systemReason(GetLastError()));
        }
    }
    if (h == INVALID_HANDLE_VALUE) return writeError(target, systemReason(ERROR_FILE_EXISTS));
    const auto fail = [&](DWORD error) {
        CloseHandle(h);
        DeleteFileW(wide(temp).c_str());
        return writeError(target, systemReason(error));
    };
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const DWORD chunk = DWORD(std::min<qsizetype>(left, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(h, p, chunk, &written, nullptr)) return fail(GetLastError());
        if (written == 0) return fail(ERROR_WRITE_FAULT);
        p += written;
        left -= written;
    }
    if (!FlushFileBuffers(h)) return fail(GetLastError());
    if (!CloseHandle(h)) {
        const DWORD error = GetLastError();
        DeleteFileW(wide(temp).c_str());
        return writeError(target, systemReason(error));
    }
    out->target = target;
    out->temp = temp;
    return {};
}

} // namespace

FileRead readFileWindows(const QString& path)
{
    FileRead result;
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        result.error = readError(path, QStringLiteral("it is not a regular file"));
        return result;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = readError(path, file.errorString());
        return result;
    }
    if (file.size() > kMaxReadSize) {
        result.error = readError(path, tooLargeReason());
        return result;
    }
    result.data = file.read(kMaxReadSize + 1);
    if (file.error() != QFileDevice::NoError) {
        result.error = readError(path, file.errorString());
        result.data.clear();
    } else if (result.data.size() > kMaxReadSize) {
        result.error = readError(path, tooLargeReason());
        result.data.clear();
    }
    return result;
}

// As on every other system: all temporary files are written and flushed
// before the first one replaces its target, so a failed write changes none
// of the targets. MOVEFILE_WRITE_THROUGH returns only once the move is on the
// disk. What Windows cannot promise either: a crash between two moves leaves
// the first target new and the second old.
QString writeFilesWindows(const std::vector<std::pair<QString, QByteArray>>& files)
{
    std::vector<PendingFile> pending;
    for (const auto& [path, data] : files) {
        PendingFile p;
        if (QString error = writeTemp(path, data, &p); !error.isEmpty()) {
            discard(pending);
            return error;
        }
        pending.push_back(p);
    }
    for (size_t i = 0; i < pending.size(); ++i) {
        const PendingFile& p = pending[i];
        if (!MoveFileExW(wide(p.temp).c_str(), wide(p.target).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            const QString error = writeError(p.target, systemReason(GetLastError()));
            discard(std::vector<PendingFile>(pending.begin() + qsizetype(i), pending.end()));
            return error;
        }
    }
    return {};
}

} // namespace cs48213::files_detail

#endif
