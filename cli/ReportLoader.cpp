#include "ReportLoader.h"

#include <iterator>

#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace cs48213 {

namespace {

// The module's file is named exactly, so the reason a load failed names
// that file and no other name QLibrary would try.
#if defined(_WIN32)
constexpr char kModuleSuffix[] = ".dll";
#else
constexpr char kModuleSuffix[] = ".so";
#endif

} // namespace

QStringList reportModuleFolders(const QString& programFolder)
{
    QStringList folders{programFolder};
#if defined(CS_REPORT_MODULE_DIR)
    // Installed: <prefix>/bin/cs48213-cli and <prefix>/<libdir>/cs48213/,
    // found from the program as the installed languages are.
    const QString libraryDir = QStringLiteral(CS_REPORT_MODULE_DIR);
    const QString installed = QDir::isAbsolutePath(libraryDir)
        ? QDir::cleanPath(libraryDir)
        : QDir::cleanPath(programFolder + QStringLiteral("/../") + libraryDir);
    if (installed != QDir::cleanPath(programFolder)) folders << installed;
#endif
    return folders;
}

// Asked before any application object exists (the module makes it), so
// QCoreApplication::applicationDirPath cannot answer yet.
QString programFolderOf(const char* argv0)
{
#if defined(_WIN32)
    wchar_t path[32768];
    const DWORD n = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    if (n > 0 && n < std::size(path)) return QFileInfo(QString::fromWCharArray(path, int(n))).absolutePath();
#else
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    if (!exe.isEmpty()) return QFileInfo(exe).absolutePath();
#endif
    return QFileInfo(QFile::decodeName(argv0 ? argv0 : "")).absolutePath();
}

Result<const ReportModule*> loadReportModule(const QStringList& folders)
{
    QStringList tried;
    for (const QString& folder : folders) {
        QLibrary library(QDir(folder).filePath(QLatin1String(kReportModuleName) + QLatin1String(kModuleSuffix)));
        if (!library.load()) {
            tried << library.errorString();
            continue;
        }
        const auto entry = reinterpret_cast<ReportModuleEntry>(library.resolve(kReportModuleEntry));
        const ReportModule* module = entry ? entry() : nullptr;
        if (!module || module->version != kReportModuleVersion || module->size != int(sizeof(ReportModule))) {
            const QString file = QDir::toNativeSeparators(library.fileName());
            library.unload();
            return failure(QStringLiteral("the report's drawing module \"%1\" belongs to another version of the tool").arg(file));
        }
        // Left loaded when `library` goes (QLibrary unloads only when told):
        // the application the module starts lives until the program ends.
        return module;
    }
    return failure(QStringLiteral("the report's drawing module cannot be loaded: %1").arg(tried.join(QStringLiteral("; "))));
}

} // namespace cs48213
