#pragma once

#include <QString>
#include <QStringList>

namespace cs48213 {

// The languages the options window offers, and their flag pictures. Free of
// windows so the rules can be tested on a plain folder.

inline constexpr int kLanguageSlots = 6;   // languages on one page of the window

// Languages come from two folders: the tool's own LANGUAGE folder, and the
// one an installation ships (<prefix>/share/cs48213/LANGUAGE). A file in the
// tool's own folder wins over an installed one of the same name; the settings
// keep just the name, so a language is found in either place.

// The folders searched, in that order: `languageDir`, then
// `installedLanguageDir` when there is one and it is another folder.
QStringList languageFolders(const QString& languageDir, const QString& installedLanguageDir);

// The file names of the languages of all `languageDirs`, each name once, by
// the rules below; a name the first folder holds is not taken from a later
// one, even when it is withdrawn there.
QStringList listLanguageFiles(const QStringList& languageDirs);

// The file "<language>.lng" of the first folder holding it as a regular
// file, or empty.
QString languageFilePath(const QStringList& languageDirs, const QString& language);

// The file names (with ".lng") of the language files in `languageDir`, sorted
// alphabetically without regard to case by the locale's comparison. Listed are
// regular files named "*.lng" (hidden ones too). Not listed: folders, symbolic
// links and other special entries, and files that nobody may write to, which
// count as read-only. A missing folder gives an empty list.
QStringList listLanguageFiles(const QString& languageDir);

// Sorts names as the list does: locale-aware, case-insensitive.
void sortLanguageNames(QStringList& names);

// Number of pages for `count` languages; 0 when there is none.
int languagePageCount(int count);

// The picture for the flag of `language`: "<language>.bmp" in `languageDir`
// when it exists, else "DefaultFlag.bmp" there when that exists, else empty.
QString flagPicturePath(const QString& languageDir, const QString& language);

// The same over several folders: the first "<language>.bmp" of any of them,
// else the first "DefaultFlag.bmp", else empty.
QString flagPicturePath(const QStringList& languageDirs, const QString& language);

} // namespace cs48213
