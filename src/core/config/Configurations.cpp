#include "core/config/Configurations.h"

#include <algorithm>

#include <QDir>

#include "core/config/Startup.h"
#include "core/config/ToolState.h"

bool is_configuration_name(const QString& name)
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
        if (kForbidden.contains(c) || c.category() == QChar::Other_Control) return false;
    }
    return true;
}

int create_configuration(const QString& projectsDir, const QString& name)
{
    if (name.isEmpty()) return kNewNameEmpty;
    if (!is_configuration_name(name)) return kNewNameRefused;
    const QString dir = join_path(projectsDir, name);
    // Asking the file system, not comparing names, so a folder that differs
    // only in letter case counts where the file system ignores case.
    if (folder_exists(dir)) return kNewNameExists;
    if (!QDir().mkdir(dir)) return kNewNameRefused;
    QDir().mkpath(join_path(dir, QStringLiteral("bin")));
    return 0;
}

void open_configuration(CommonState& state, const QString& name)
{
    state.ProjectName = name;
    state.ProjectDir = join_path(state.ProjectsDir, name);
    set_files(state);
}

QStringList list_configurations(const QString& projectsDir)
{
    if (projectsDir.isEmpty()) return {};
    // Without QDir::Hidden the names starting with "." stay out, and without
    // QDir::System so do sockets, devices and broken links.
    QStringList names = QDir(projectsDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        // Names that differ only in case keep one fixed order.
        return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
    });
    return names;
}

int search_configuration(const QStringList& names, const QString& name)
{
    // Folders that differ only in letter case are distinct configurations on
    // most file systems ("Alpha" beside "alpha"); the exact one is the open
    // one, so it wins over an earlier line that matches without regard to case.
    const int exact = int(names.indexOf(name));
    if (exact >= 0) return exact;
    const QString wanted = ascii_upper(name);
    for (int i = 0; i < names.size(); ++i) {
        if (ascii_upper(names[i]) == wanted) return i;
    }
    return -1;
}

QString open_configuration_name(const CommonState& state)
{
    if (state.ProjectDir.isEmpty()) return {};
    return state.ProjectDir.mid(state.ProjectsDir.size() + 1);
}

bool configuration_exists(const QString& projectsDir, const QString& name)
{
    return is_entry_name(name) && folder_exists(join_path(projectsDir, name));
}
