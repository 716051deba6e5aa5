#pragma once

#include <QByteArray>
#include <QString>

// Whole-file reading and writing. Writes are atomic: the data goes to a
// temporary file in the same folder, is flushed, then renamed over the target,
// so a failed write never leaves a half-written file behind.

struct FileRead {
    QByteArray data;
    QString error;   // empty when the file was read
};

FileRead read_whole_file(const QString& path);

// Returns an error text for the user, or an empty text on success.
QString write_file_atomic(const QString& path, const QByteArray& data);
