/*
 * Manages the temporary tool folder and reads fixture files. Each relative path is resolved inside
 * the QTemporaryDir, and failures are reported through gtest checks instead of return values,
 * except read(), which returns empty bytes when the file cannot be opened.
 */
#include "support/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TempRoot::TempRoot()
{
    EXPECT_TRUE(dir_.isValid());
}

QString TempRoot::file(const QString& relative) const
{
    return dir_.filePath(relative);
}

void TempRoot::write(const QString& relative, const QByteArray& bytes) const
{
    const QString path = file(relative);
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // An ASSERT here returns only from write(), not from the calling test, and the failure message
    // names the path.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray TempRoot::read(const QString& relative) const
{
    QFile f(file(relative));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool TempRoot::exists(const QString& relative) const
{
    return QFileInfo::exists(file(relative));
}

void TempRoot::mkdir(const QString& relative) const
{
    QDir().mkpath(file(relative));
}

QByteArray testData(const QString& relative)
{
    // CS_TEST_DATA_DIR must be a string literal, since it is joined with "/" at compile time.
    QFile f(QStringLiteral(CS_TEST_DATA_DIR "/") + relative);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
    return f.readAll();
}
