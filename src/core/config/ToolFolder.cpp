#include "core/config/ToolFolder.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/config/SettingsFile.h"

#if !defined(Q_OS_WIN)
#include <unistd.h>
#endif

namespace cs48213 {

namespace {

QString absoluteFolder(const QString& path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

std::filesystem::path nativePath(const QString& path)
{
#if defined(Q_OS_WIN)
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

ToolFolder chooseToolFolder(const std::optional<QString>& rootOption, const QString& rootEnvironment,
                            const QString& exeDir, const QString& userDataDir)
{
    // An empty --root names no folder; it must not turn into the current one.
    if (rootOption) return {rootOption->isEmpty() ? QString() : absoluteFolder(*rootOption), ToolFolderSource::Option};
    if (!rootEnvironment.isEmpty()) return {absoluteFolder(rootEnvironment), ToolFolderSource::Environment};
    const QDir program(exeDir);
    // Either entry may be a file of any kind: what counts is that somebody
    // put it there to keep the data beside the program.
    if (QFileInfo::exists(program.filePath(kSettingsFileName)) ||
        QFileInfo::exists(program.filePath(kPortableMarkerName))) {
        return {absoluteFolder(exeDir), ToolFolderSource::ProgramFolder};
    }
    return {absoluteFolder(userDataDir), ToolFolderSource::UserData};
}

QString userDataFolder()
{
    // Not AppDataLocation itself: that follows the application's name, which
    // differs between the two programs, and both must find the same folder.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir::cleanPath(base + QStringLiteral("/cs48213"));
}

ToolFolder findToolFolder(const std::optional<QString>& rootOption, const QString& exeDir)
{
    return chooseToolFolder(rootOption, qEnvironmentVariable(kRootEnvironmentVariable), exeDir, userDataFolder());
}

QString installedLanguageFolder(const QString& exeDir)
{
    if (exeDir.isEmpty()) return {};
    const QString dir = QDir::cleanPath(exeDir + QStringLiteral("/../share/cs48213/LANGUAGE"));
    return QFileInfo(dir).isDir() ? dir : QString();
}

Result<void> createFolder(const QString& path, bool withParents)
{
    const QFileInfo info(path);
    if (info.isDir()) return {};
    if (info.exists() || info.isSymLink()) {
        return failure(QStringLiteral("Cannot create folder \"%1\": it exists and is not a folder").arg(native(path)));
    }
    std::error_code error;
    if (withParents) {
        std::filesystem::create_directories(nativePath(path), error);
    } else {
        std::filesystem::create_directory(nativePath(path), error);
    }
    if (error) {
        return failure(QStringLiteral("Cannot create folder \"%1\": %2")
            .arg(native(path), QString::fromLocal8Bit(error.message().c_str())));
    }
    return {};
}

Result<void> checkFolderWritable(const QString& path)
{
#if defined(Q_OS_WIN)
    if (QFileInfo(path).isWritable()) return {};
    return failure(QStringLiteral("Cannot write in folder \"%1\": Access is denied").arg(native(path)));
#else
    // W_OK alone is not enough to make entries in a folder: X_OK is needed too.
    if (::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0) return {};
    const int reason = errno;
    return failure(QStringLiteral("Cannot write in folder \"%1\": %2")
        .arg(native(path), QString::fromLocal8Bit(std::strerror(reason))));
#endif
}

} // namespace cs48213
