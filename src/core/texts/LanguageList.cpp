#include "core/texts/LanguageList.h"

#include <algorithm>

#include <QCollator>
#include <QDir>
#include <QFileInfo>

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

} // namespace

QStringList list_language_files(const QString& languageDir)
{
    QDir dir(languageDir);
    if (languageDir.isEmpty() || !dir.exists()) return {};
    dir.setNameFilters({QStringLiteral("*.lng")});
    // The comparison of names with files is that of the file system, so
    // Load_Language finds each listed file by "<name>.lng".
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    QStringList names;
    for (const QFileInfo& info : dir.entryInfoList()) {
        // A symbolic link is the counterpart of a reparse point: not listed.
        if (info.isSymLink() || !info.isFile() || is_read_only(info)) continue;
        names << info.fileName();
    }
    sort_language_names(names);
    return names;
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
    const QString own = join_path(languageDir, language + QStringLiteral(".bmp"));
    if (file_exists(own)) return own;
    const QString fallback = join_path(languageDir, QStringLiteral("DefaultFlag.bmp"));
    if (file_exists(fallback)) return fallback;
    return {};
}
