#pragma once

#include <QString>
#include <QStringList>

// The languages the options window offers, and their flag pictures. Free of
// windows so the rules can be tested on a plain folder.

inline constexpr int kLanguageSlots = 6;   // languages on one page of the window

// The file names (with ".lng") of the language files in `languageDir`, sorted
// alphabetically without regard to case by the locale's comparison. Listed are
// regular files named "*.lng" (hidden ones too). Not listed: folders, symbolic
// links and other special entries, and files that nobody may write to, which
// count as read-only. A missing folder gives an empty list.
QStringList list_language_files(const QString& languageDir);

// Sorts names as the list does: locale-aware, case-insensitive.
void sort_language_names(QStringList& names);

// Number of pages for `count` languages; 0 when there is none.
int language_page_count(int count);

// The picture for the flag of `language`: "<language>.bmp" in `languageDir`
// when it exists, else "DefaultFlag.bmp" there when that exists, else empty.
QString flag_picture_path(const QString& languageDir, const QString& language);
