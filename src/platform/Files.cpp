/*
 * Reads a file whole into either its data or a user-facing error, and writes one through QSaveFile
 * so the target is replaced only at commit; every error names the path with native separators.
 */
#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

FileRead read_whole_file(const QString& path)
{
    FileRead result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot open file \"%1\". %2")
                           .arg(QDir::toNativeSeparators(path), file.errorString());
        return result;
    }
    result.data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("Cannot read file \"%1\". %2")
                           .arg(QDir::toNativeSeparators(path), file.errorString());
        // A failed read keeps no partial data, so callers get either the whole content or an
        // error.
        result.data.clear();
    }
    return result;
}

QString write_file_atomic(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    // Rename over the target only; never fall back to writing it in place.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        return QStringLiteral("Cannot create file \"%1\". %2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    }
    if (file.write(data) != data.size() || !file.commit()) {
        const QString reason = file.errorString();
        // The reason is read first; cancelWriting then drops the temporary file and leaves the
        // target as it was.
        file.cancelWriting();
        return QStringLiteral("Cannot write file \"%1\". %2")
            .arg(QDir::toNativeSeparators(path), reason);
    }
    return {};
}
