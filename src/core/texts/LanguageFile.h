#pragma once

#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "core/texts/TextCatalogue.h"

struct CommonState;

// Empties the catalogue, appends the 1200 English defaults in index order and
// sets the catalogue size.
void Fill_Default_Texts(TextCatalogue& catalogue);

// Reads one language file and overwrites the entries its lines name. Returns
// the file error for the user when the file cannot be opened or read (nothing
// is changed then), or an empty text.
QString Read_Lang_File(TextCatalogue& catalogue, const QString& path);

// The defaults, then the file of LanguageName, else English.lng, each looked
// for in the tool's LANGUAGE folder, then in the installed one (LanguageName
// becomes "English"), else the defaults alone. Returns a file error as
// Read_Lang_File does. A LanguageName that is not a plain file name (a path
// separator, "." or "..") counts as a missing language.
QString Load_Language(TextCatalogue& catalogue, CommonState& state);

// --- The pieces of a language file, usable without a disk ---------------

// The code set of the system's locale, as iconv names it ("UTF-8", "ISO-8859-1").
QByteArray system_codeset();

// Decodes a language file: a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark
// selects that encoding and is skipped; otherwise the bytes are in `codeset`.
// Bytes that are not valid in the encoding become U+FFFD. The text ends at
// the first NUL.
QString decode_lang_bytes(const QByteArray& bytes, const QByteArray& codeset = system_codeset());

struct LangLine {
    int index;
    QString text;
};

// One line of a language file, or nothing when the line sets no entry.
std::optional<LangLine> parse_lang_line(QStringView line, int catalogueSize);

// Applies every line of a decoded text (CR LF, CR and LF all end a line).
void apply_lang_text(TextCatalogue& catalogue, QStringView text);

// One catalogue entry in language-file form, "STR<index> = ¶<text>¶", which
// the reader turns back into exactly that text.
QString lang_line_for(int index, const QString& text);
