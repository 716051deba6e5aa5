/*
 * Small path helpers built on QFileInfo, which follows symbolic links for exists and isDir.
 */
#include "core/util/Paths.h"

#include <QFileInfo>

namespace cs48213 {

QString joinPath(const QString& dir, const QString& name)
{
    return dir + u'/' + name;
}

bool isEntryName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..") return false;
    for (const QChar c : name) {
        // Backslash is refused on every system, so a name cannot leave its folder on Windows
        // either.
        if (c == u'/' || c == u'\\' || c == u'\0') return false;
    }
    return true;
}

bool fileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

bool entryExists(const QString& path)
{
    const QFileInfo info(path);
    // exists is false for a dangling link, so isSymLink adds that case.
    return info.exists() || info.isSymLink();
}

bool folderExists(const QString& path)
{
    return QFileInfo(path).isDir();
}

} // namespace cs48213
