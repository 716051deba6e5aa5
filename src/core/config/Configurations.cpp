#include "core/config/Configurations.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#endif

#include "core/image/DeviceImage.h"
#include "core/util/Files.h"
#include "core/config/ToolState.h"
#include "core/util/Text.h"
#include "core/util/Paths.h"
#include "core/texts/TextIds.h"
#include "core/util/FileNames.h"

namespace cs48213 {

bool isConfigurationName(const QString& name)
{
    // A name starting with "." is a hidden folder: the open window and the
    // list command never show it, so it could be created but never reopened.
    // This also covers "." and "..".
    if (name.isEmpty() || name.startsWith(u'.')) return false;
    // The name becomes a path inside PROJECTS and a part of the update
    // programs' command line, so nothing that leads out of the folder or
    // that Windows refuses in a file name may pass.
    static const QString kForbidden = QStringLiteral("/\\:*?\"<>|");
    for (const QChar c : name) {
        if (kForbidden.contains(c)) return false;
    }
    // Control and format characters (a right-to-left override, a zero-width
    // joiner) make one name look like another in every list; U+FFFD is what
    // bytes that were no valid UTF-8 became, so the folder would not get the
    // name that was given; a lone surrogate has no file name at all.
    const QList<uint> codePoints = name.toUcs4();
    for (const uint u : codePoints) {
        const QChar::Category category = QChar::category(char32_t(u));
        if (category == QChar::Other_Control || category == QChar::Other_Format
            || category == QChar::Other_Surrogate || u == 0xFFFD || isNoncharacter(char32_t(u))) {
            return false;
        }
    }
    return true;
}

bool isWindowsUnfitName(const QString& name)
{
    // Windows drops a final dot or blank from a file name, so "Plant." and
    // "Plant " would become "Plant" there; a name of blanks becomes nothing.
    if (name.endsWith(u'.') || name.endsWith(u' ')) return true;
    if (!name.isEmpty() && name.trimmed().isEmpty()) return true;
    // The device names are reserved whatever extension follows, and with
    // blanks before the extension.
    const QString stem = name.left(name.indexOf(u'.')).trimmed();
    if (stem.size() == 3) {
        for (const char* device : {"CON", "PRN", "AUX", "NUL"}) {
            if (stem.compare(QLatin1String(device), Qt::CaseInsensitive) == 0) return true;
        }
    }
    if (stem.size() == 4) {
        const QString port = stem.left(3);
        const QChar digit = stem[3];
        const bool portDigit = (digit >= u'1' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2'
                               || digit == u'\u00B3';
        if (portDigit && (port.compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0
                          || port.compare(QLatin1String("LPT"), Qt::CaseInsensitive) == 0)) {
            return true;
        }
    }
    for (const char* console : {"CONIN$", "CONOUT$"}) {
        if (stem.compare(QLatin1String(console), Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

QString nameTooLongReason(const QString& name)
{
    const qsizetype bytes = name.toUtf8().size();
    if (bytes <= kMaxFileNameBytes) return {};
    return QStringLiteral("the name is %1 bytes long; a file name may have at most %2").arg(bytes).arg(kMaxFileNameBytes);
}

Result<void> createConfiguration(const QString& projectsDir, const QString& name)
{
    if (name.isEmpty()) return failure(TextId::NameEmpty);
    if (!isConfigurationName(name) || isWindowsUnfitName(name)) return failure(TextId::NameNotValid);
    const QString dir = joinPath(projectsDir, name);
    // Asking the file system, not comparing names, so a folder that differs
    // only in letter case counts where the file system ignores case.
    if (folderExists(dir) || QFileInfo(dir).isSymLink()) return failure(TextId::NameFolderExists);
#ifdef Q_OS_WIN
    if (!QDir().mkdir(dir)) {
        return failure(QStringLiteral("Cannot create folder \"%1\"").arg(QDir::toNativeSeparators(dir)));
    }
#else
    // mkdir(2) itself, for the system's reason of a refusal.
    if (::mkdir(QFile::encodeName(dir).constData(), 0777) != 0) {
        const int error = errno;
        const QString reason = QStringLiteral("Cannot create folder \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(dir), QString::fromLocal8Bit(std::strerror(error)));
        // Longer than a file name may be: the name's fault, not the folder's.
        return error == ENAMETOOLONG ? failure(TextId::NameNotValid, reason) : failure(reason);
    }
#endif
    QDir().mkpath(joinPath(dir, kImageFolder));
    return {};
}

void openConfiguration(ToolState& state, const QString& name)
{
    state.configuration = Configuration::open(state.projectsDir, name);
    if (isEntryName(name)) removeStaleConfigurationTempFiles(state.projectsDir, name);
}

QStringList removeStaleConfigurationTempFiles(const QString& projectsDir, const QString& name)
{
    // Below PROJECTS no link is followed: a configuration, bin or previous
    // folder that is a link is not swept.
    return removeStaleTempFiles(joinPath(projectsDir, name), projectsDir,
                                {kImageFolder, kImageFolder + u'/' + kPreviousImagesFolder});
}

QStringList listConfigurations(const QString& projectsDir)
{
    if (projectsDir.isEmpty()) return {};
    // Without QDir::Hidden the names starting with "." stay out, and without
    // QDir::System so do sockets, devices and broken links.
    // A folder reached through a symbolic link is not listed: the tool would
    // write through it to wherever it leads.
    QStringList names;
    const QFileInfoList entries = QDir(projectsDir).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    for (const QFileInfo& entry : entries) {
        if (!entry.isSymLink()) names << entry.fileName();
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        // Names that differ only in case keep one fixed order.
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    return names;
}

int searchConfiguration(const QStringList& names, const QString& name)
{
    // Folders that differ only in letter case are distinct configurations on
    // most file systems ("Alpha" beside "alpha"); the exact one is the open
    // one, so it wins over an earlier line that matches without regard to case.
    const int exact = int(names.indexOf(name));
    if (exact >= 0) return exact;
    const QString wanted = asciiUpper(name);
    for (int i = 0; i < names.size(); ++i) {
        if (asciiUpper(names[i]) == wanted) return i;
    }
    return -1;
}

QString openConfigurationName(const ToolState& state)
{
    return state.configuration.isOpen() ? state.configuration.name : QString();
}

bool configurationExists(const QString& projectsDir, const QString& name)
{
    return checkConfiguration(projectsDir, name).has_value();
}

Result<void> checkConfiguration(const QString& projectsDir, const QString& name)
{
    const QString dir = joinPath(projectsDir, name);
    // Asked about, an over-long name makes the system's calls fail with
    // nothing the user can act on; it cannot name a folder anyway.
    if (const QString tooLong = nameTooLongReason(name); !tooLong.isEmpty()) {
        return failure(QStringLiteral("there is no configuration \"%1\" in \"%2\": %3")
                           .arg(name, QDir::toNativeSeparators(projectsDir), tooLong));
    }
    if (!isEntryName(name) || !folderExists(dir)) {
        return failure(QStringLiteral("there is no configuration \"%1\" in \"%2\"")
                           .arg(name, QDir::toNativeSeparators(projectsDir)));
    }
    for (const QString& folder : {dir, joinPath(dir, kImageFolder)}) {
        if (QFileInfo(folder).isSymLink()) {
            return failure(QStringLiteral("the folder \"%1\" is a symbolic link; the tool does not write through links")
                               .arg(QDir::toNativeSeparators(folder)));
        }
    }
    return {};
}

} // namespace cs48213
