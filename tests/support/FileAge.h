#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

// Sets the modification time of a file, folder or link (the link itself)
// `seconds` into the past, as if it had been left there that long ago.
inline void age(const QString& path, int seconds)
{
    const timespec when{std::time(nullptr) - seconds, 0};
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0)
        << path.toStdString();
}
