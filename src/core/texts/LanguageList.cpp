#include "core/texts/LanguageList.h"

#include <algorithm>

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QSet>

#include "core/util/Paths.h"

namespace cs48213 {

namespace {

// The file counterpart of the read-only attribute: a file without any write
// permission bit. Language files are kept writable so translators can edit
// them; one locked for everybody is treated as withdrawn.
bool isReadOnly(const QFileInfo& info)
{
    const QFile::Permissions write = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !(info.permissions() & write);
}

// The "*.lng" entries of one folder: every name found (`seen`) and the ones
// that may be offered (`names`).
void collectLanguageFiles(const QString& languageDir, QStringList& names, QSet<QString>& seen)
{
    QDir dir(languageDir);
    if (languageDir.isEmpty() || !dir.exists()) return;
    dir.setNameFilters({QStringLiteral("*.lng")});
    // The comparison of names with files is that of the file system, so
    // loadLanguage finds each listed file by "<name>.lng".
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    QStringList found;
    for (const QFileInfo& info : dir.entryInfoList()) {
        if (seen.contains(info.fileName())) continue;
        found << info.fileName();
        // A symbolic link is the counterpart of a reparse point: not listed.
        if (info.isSymLink() || !info.isFile() || isReadOnly(info)) continue;
        names << info.fileName();
    }
    for (const QString& name : found) seen.insert(name);
}

} // namespace

QStringList languageFolders(const QString& languageDir, const QString& installedLanguageDir)
{
    QStringList dirs{languageDir};
    const QString& installed = installedLanguageDir;
    if (!installed.isEmpty() && QDir::cleanPath(installed) != QDir::cleanPath(languageDir)) dirs << installed;
    return dirs;
}

QStringList listLanguageFiles(const QStringList& languageDirs)
{
    QStringList names;
    QSet<QString> seen;
    for (const QString& dir : languageDirs) collectLanguageFiles(dir, names, seen);
    sortLanguageNames(names);
    return names;
}

QString languageFilePath(const QStringList& languageDirs, const QString& language)
{
    for (const QString& dir : languageDirs) {
        if (dir.isEmpty()) continue;
        const QString path = joinPath(dir, language + QStringLiteral(".lng"));
        if (fileExists(path)) return path;
    }
    return {};
}

QStringList listLanguageFiles(const QString& languageDir)
{
    return listLanguageFiles(QStringList{languageDir});
}

void sortLanguageNames(QStringList& names)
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

int languagePageCount(int count)
{
    return (count + kLanguageSlots - 1) / kLanguageSlots;
}

QString flagPicturePath(const QString& languageDir, const QString& language)
{
    return flagPicturePath(QStringList{languageDir}, language);
}

QString flagPicturePath(const QStringList& languageDirs, const QString& language)
{
    for (const QString& name : {language + QStringLiteral(".bmp"), QStringLiteral("DefaultFlag.bmp")}) {
        for (const QString& dir : languageDirs) {
            if (dir.isEmpty()) continue;
            const QString path = joinPath(dir, name);
            if (fileExists(path)) return path;
        }
    }
    return {};
}

} // namespace cs48213
