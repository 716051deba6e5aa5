#include "core/texts/LanguageList.h"

#include <algorithm>

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "core/config/ToolState.h"

namespace {

// The file counterpart of the read-only attribute: a file without any write
// permission bit. Language files are kept writable so translators can edit
// them; one locked for everybody is treated as withdrawn.
bool is_read_only(const QFileInfo& info)
{
    const QFile::Permissions write = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !(info.permissions() & write);
}

// The "*.lng" entries of one folder: every name found (`seen`) and the ones
// that may be offered (`names`).
void collect_language_files(const QString& languageDir, QStringList& names, QSet<QString>& seen)
{
    QDir dir(languageDir);
    if (languageDir.isEmpty() || !dir.exists()) return;
    dir.setNameFilters({QStringLiteral("*.lng")});
    // The comparison of names with files is that of the file system, so
    // Load_Language finds each listed file by "<name>.lng".
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    QStringList found;
    for (const QFileInfo& info : dir.entryInfoList()) {
        if (seen.contains(info.fileName())) continue;
        found << info.fileName();
        // A symbolic link is the counterpart of a reparse point: not listed.
        if (info.isSymLink() || !info.isFile() || is_read_only(info)) continue;
        names << info.fileName();
    }
    for (const QString& name : found) seen.insert(name);
}

} // namespace

QStringList language_folders(const CommonState& state)
{
    QStringList dirs{state.LanguageDir};
    const QString installed = state.InstalledLanguageDir;
    if (!installed.isEmpty() && QDir::cleanPath(installed) != QDir::cleanPath(state.LanguageDir)) dirs << installed;
    return dirs;
}

QStringList list_language_files(const QStringList& languageDirs)
{
    QStringList names;
    QSet<QString> seen;
    for (const QString& dir : languageDirs) collect_language_files(dir, names, seen);
    sort_language_names(names);
    return names;
}

QString language_file_path(const QStringList& languageDirs, const QString& language)
{
    for (const QString& dir : languageDirs) {
        if (dir.isEmpty()) continue;
        const QString path = join_path(dir, language + QStringLiteral(".lng"));
        if (file_exists(path)) return path;
    }
    return {};
}

QStringList list_language_files(const QString& languageDir)
{
    return list_language_files(QStringList{languageDir});
}

void sort_language_names(QStringList& names)
{
    // The C locale of a bare system compares code points, which would put
    // "Éire" after "Zulu"; it names no language, so the language-neutral
    // order of the collation library (the one English uses) stands in for it.
    QLocale locale;
    if (locale.language() == QLocale::C) locale = QLocale(QLocale::English);
    QCollator collator{locale};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names equal to the collator (differing only in case) keep a fixed order.
    std::stable_sort(names.begin(), names.end(), [&](const QString& a, const QString& b) {
        const int c = collator.compare(a, b);
        return c != 0 ? c < 0 : a < b;
    });
}

int language_page_count(int count)
{
    return (count + kLanguageSlots - 1) / kLanguageSlots;
}

QString flag_picture_path(const QString& languageDir, const QString& language)
{
    return flag_picture_path(QStringList{languageDir}, language);
}

QString flag_picture_path(const QStringList& languageDirs, const QString& language)
{
    for (const QString& name : {language + QStringLiteral(".bmp"), QStringLiteral("DefaultFlag.bmp")}) {
        for (const QString& dir : languageDirs) {
            if (dir.isEmpty()) continue;
            const QString path = join_path(dir, name);
            if (file_exists(path)) return path;
        }
    }
    return {};
}
