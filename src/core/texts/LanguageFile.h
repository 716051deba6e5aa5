#pragma once

#include <optional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "core/texts/TextCatalogue.h"

#include "core/util/Result.h"

namespace cs48213 {

// The language used when the chosen one has no file.
inline const QString kDefaultLanguage = QStringLiteral("English");

// Empties the catalogue, appends the 1200 English defaults in index order and
// sets the catalogue size.
void fillDefaultTexts(TextCatalogue& catalogue);

// The longest text one entry takes, in UTF-16 units. A longer one is cut
// there (never inside a surrogate pair), so one oversized line cannot stall
// the windows that lay the text out.
inline constexpr qsizetype kMaxEntryLength = 4096;

// The largest language file read, in bytes. A complete file of every
// entry is about 15 KB, so this leaves room for long translations in any
// encoding, while the cost of reading any file taken stays a small part of
// a start. A larger file is refused as too large.
inline constexpr qint64 kMaxLanguageFileSize = 1024 * 1024;

// Reads one language file and overwrites the entries its lines name. A file
// that cannot be opened or read changes nothing. When entries had to be cut,
// `warnings` (if given) receives one line naming the file and those lines.
Result<void> readLanguageFile(TextCatalogue& catalogue, const QString& path, QStringList* warnings = nullptr);

struct LanguageLoad {
    QString name;         // the language in use now
    Result<void> read;    // why a language file that exists could not be read
};

// The defaults, then the file of `languageName`, else English.lng (the name
// in use becomes "English"), each looked for in `languageFolders` in order
// (languageFolders() of LanguageList.h), else the defaults alone. A language
// file that exists but cannot be read is an error; the texts read so far
// stay. A name that is not a plain file name (a path separator, "." or "..")
// counts as a missing language. `warnings` as for readLanguageFile.
LanguageLoad loadLanguage(TextCatalogue& catalogue, const QStringList& languageFolders, const QString& languageName,
                          QStringList* warnings = nullptr);

// --- The pieces of a language file, usable without a disk ---------------

// The code set of the system's locale, as iconv names it ("UTF-8", "ISO-8859-1").
QByteArray systemCodeset();

// Decodes a language file: a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark
// selects that encoding and is skipped; otherwise the bytes are in `codeset`.
// Bytes that are not valid in the encoding become U+FFFD. The text ends at
// the first NUL.
QString decodeLanguageBytes(const QByteArray& bytes, const QByteArray& codeset = systemCodeset());

struct LangLine {
    int index;
    QString text;
    bool cut = false;   // the text was longer than kMaxEntryLength
};

// One line of a language file, or nothing when the line sets no entry.
std::optional<LangLine> parseLanguageLine(QStringView line, int catalogueSize);

// Applies every line of a decoded text (CR LF, CR and LF all end a line).
// Returns the numbers (from 1) of the lines whose text was cut.
QList<qsizetype> applyLanguageText(TextCatalogue& catalogue, QStringView text);

// The warning about entries cut in the language file `path` on `lines`
// (at least one), in the language of `texts`: the file, the first lines by
// number and how many there are.
QString cutEntriesWarning(const TextCatalogue& texts, const QString& path, const QList<qsizetype>& lines);

// One catalogue entry in language-file form, "STR<index> = ¶<text>¶", which
// the reader turns back into exactly that text.
QString languageLineFor(int index, const QString& text);

} // namespace cs48213
