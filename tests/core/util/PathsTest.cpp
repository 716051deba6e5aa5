/*
 * Checks that isEntryName accepts only a single plain name inside a folder.
 */
#include <gtest/gtest.h>

#include "core/util/Paths.h"

using namespace cs48213;

namespace {

TEST(EntryNames, OnlyPlainNamesInsideAFolder)
{
    for (const char* ok : {"English", "Italiano", "a..b", ".hidden", "Plant North"}) {
        EXPECT_TRUE(isEntryName(QString::fromLatin1(ok))) << ok;
    }
    // The empty name, . and .., any slash or backslash, and a NUL character are refused.
    for (const QString& bad : {QString(), QStringLiteral("."), QStringLiteral(".."),
                              QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("a\\b"),
                              QStringLiteral("/etc"), QString(QChar(0)) + QStringLiteral("x")}) {
        EXPECT_FALSE(isEntryName(bad)) << bad.toStdString();
    }
}

} // namespace
