#include "core/texts/LanguageFile.h"

#include <QDir>
#include <QStringDecoder>

#if !defined(Q_OS_WIN)
#include <langinfo.h>
#endif

#include "core/util/Files.h"
#include "core/texts/LanguageList.h"
#include "core/texts/TextIds.h"
#include "core/util/Numbers.h"
#include "core/util/Paths.h"

namespace cs48213 {

namespace {

constexpr char16_t kPilcrow = u'\u00B6';

// A surrogate without its partner is no character: U+FFFD, as for any
// other invalid input, so the text can be shown and written as UTF-8.
void repairLoneSurrogates(QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            ++i;
        } else if (text[i].isSurrogate()) {
            text[i] = QChar::ReplacementCharacter;
        }
    }
}

QString decodeUtf16(const QByteArray& bytes, qsizetype from, bool bigEndian)
{
    QString out;
    out.reserve((bytes.size() - from) / 2);
    for (qsizetype i = from; i + 1 < bytes.size(); i += 2) {
        const auto lo = uchar(bytes[bigEndian ? i + 1 : i]);
        const auto hi = uchar(bytes[bigEndian ? i : i + 1]);
        out.append(QChar(char16_t(hi << 8 | lo)));
    }
    repairLoneSurrogates(out);
    return out;
}

// The named code set as Qt knows it (its own, and those of the ICU library
// it is built with); invalid or cut-off sequences become U+FFFD. An unknown
// name reads the bytes as Latin-1, so every line still reaches the parser.
QString decodeCodeset(const QByteArray& bytes, const QByteArray& codeset)
{
    const QByteArray name = codeset.toUpper();
    if (name == "UTF-8" || name == "UTF8") return QString::fromUtf8(bytes);

    QStringDecoder decoder(codeset.constData(), QStringConverter::Flag::ConvertInitialBom);
    if (!decoder.isValid()) return QString::fromLatin1(bytes);
    QString out = decoder(bytes);
    // The decoder keeps a sequence cut off at the end for a next call; a
    // line end in the same code set shows whether one is pending, and a
    // pending one is marked like any other invalid sequence.
    const QByteArray lineEnd = QStringEncoder(codeset.constData())(u"\n");
    if (QString(decoder(lineEnd)) != u"\n") out.append(QChar::ReplacementCharacter);
    repairLoneSurrogates(out);
    return out;
}

// `text` without the blanks (and control characters) at either end.
QStringView trimmedBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 32) ++begin;
    while (end > begin && text[end - 1].unicode() <= 32) --end;
    return text.mid(begin, end - begin);
}

// Position of the first "/#/", or -1. Searched by hand: a line has few
// slashes, and the generic substring search costs more than the whole line.
qsizetype findComment(QStringView text)
{
    const char16_t* const begin = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i + 2 < n; ++i) {
        if (begin[i] == u'/' && begin[i + 1] == u'#' && begin[i + 2] == u'/') return i;
    }
    return -1;
}

} // namespace

void fillDefaultTexts(TextCatalogue& catalogue)
{
    static const QString blank = QStringLiteral(" ");
    catalogue.clear();
    int next = 0;
    for (int index = 0; index < TextCatalogue::kCatalogueSize; ++index) {
        if (next < kDefaultTextCount && kDefaultTexts[next].index == index) {
            catalogue.append(QString::fromUtf16(kDefaultTexts[next].text));
            ++next;
        } else {
            catalogue.append(blank);
        }
    }
    catalogue.setSize(TextCatalogue::kCatalogueSize);
}

QByteArray systemCodeset()
{
#if defined(Q_OS_WIN)
    return QByteArrayLiteral("Locale");   // Qt's name for the ANSI code page
#else
    const char* name = nl_langinfo(CODESET);
    return name && *name ? QByteArray(name) : QByteArray("UTF-8");
#endif
}

QString decodeLanguageBytes(const QByteArray& bytes, const QByteArray& codeset)
{
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // Only the first three bytes are the mark. QString::fromUtf8 would
        // drop a second mark too; kept, it is text, and the line it starts
        // is no STR line.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        text = utf8.decode(QByteArrayView(bytes).sliced(3));
    } else if (bytes.startsWith("\xFF\xFE")) {
        text = decodeUtf16(bytes, 2, false);
    } else if (bytes.startsWith("\xFE\xFF")) {
        text = decodeUtf16(bytes, 2, true);
    } else {
        text = decodeCodeset(bytes, codeset);
    }
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) text.truncate(nul);
    return text;
}

std::optional<LangLine> parseLanguageLine(QStringView rawLine, int catalogueSize)
{
    // Everything below is a view into the caller's text; only the entry's
    // own text is copied, once, at the end.
    const QStringView line = trimmedBlanks(rawLine);
    if (!line.startsWith(u"STR")) return std::nullopt;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0) return std::nullopt;
    // The index field runs from after "STR" to the "="; the blank that
    // normally stands before the "=" is removed by the trim, and a line
    // written without it (STR12=Text) still names entry 12.
    const std::optional<qint32> index = signedDecimal(trimmedBlanks(line.mid(3, eq - 3)));
    if (!index || *index < 0 || *index >= catalogueSize) return std::nullopt;

    QStringView text = trimmedBlanks(line.mid(eq + 1));
    if (text.isEmpty()) return std::nullopt;
    const qsizetype comment = findComment(text);
    if (comment >= 0) {
        text = trimmedBlanks(text.left(comment));
        if (text.isEmpty()) return std::nullopt;
    }
    if (text.startsWith(QChar(kPilcrow))) text = text.mid(1);
    const qsizetype pilcrow = text.indexOf(QChar(kPilcrow));
    if (pilcrow >= 0) text = text.left(pilcrow);
    if (text.size() <= kMaxEntryLength) return LangLine{*index, text.toString()};
    qsizetype keep = kMaxEntryLength;
    if (text[keep - 1].isHighSurrogate()) --keep;
    return LangLine{*index, text.left(keep).toString(), true};
}

QList<qsizetype> applyLanguageText(TextCatalogue& catalogue, QStringView text)
{
    QList<qsizetype> cut;
    const int size = catalogue.size();
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    const char16_t* start = begin;
    qsizetype number = 1;
    while (start <= end) {
        const char16_t* stop = start;
        while (stop != end && *stop != u'\r' && *stop != u'\n') ++stop;
        if (auto line = parseLanguageLine(QStringView(start, stop), size)) {
            catalogue.set(line->index, line->text);
            if (line->cut) cut << number;
        }
        if (stop == end) break;
        start = stop + 1;
        if (*stop == u'\r' && start != end && *start == u'\n') ++start;
        ++number;
    }
    return cut;
}

QString cutEntriesWarning(const TextCatalogue& texts, const QString& path, const QList<qsizetype>& lines)
{
    const QString file = QDir::toNativeSeparators(path);
    const QString bound = QString::number(kMaxEntryLength);
    if (lines.size() == 1) return texts[TextId::TextCutOnLine].arg(file, QString::number(lines[0]), bound);
    constexpr qsizetype kNamed = 10;
    QStringList numbers;
    for (qsizetype i = 0; i < lines.size() && i < kNamed; ++i) numbers << QString::number(lines[i]);
    if (lines.size() > kNamed) numbers << QStringLiteral("\u2026");
    return texts[TextId::TextsCutOnLines].arg(file, numbers.join(QStringLiteral(", ")), bound,
                                              QString::number(lines.size()));
}

Result<void> readLanguageFile(TextCatalogue& catalogue, const QString& path, QStringList* warnings)
{
    return readWholeFile(path, kMaxLanguageFileSize).map([&](const QByteArray& bytes) {
        const QList<qsizetype> cut = applyLanguageText(catalogue, decodeLanguageBytes(bytes));
        if (!cut.isEmpty() && warnings) *warnings << cutEntriesWarning(catalogue, path, cut);
    });
}

LanguageLoad loadLanguage(TextCatalogue& catalogue, const QStringList& languageFolders, const QString& languageName,
                          QStringList* warnings)
{
    fillDefaultTexts(catalogue);
    if (isEntryName(languageName)) {
        const QString path = languageFilePath(languageFolders, languageName);
        if (!path.isEmpty()) return {languageName, readLanguageFile(catalogue, path, warnings)};
    }
    const QString english = languageFilePath(languageFolders, kDefaultLanguage);
    if (!english.isEmpty()) return {kDefaultLanguage, readLanguageFile(catalogue, english, warnings)};
    return {kDefaultLanguage, {}};
}

QString languageLineFor(int index, const QString& text)
{
    return QStringLiteral("STR%1 = ").arg(index) + QChar(kPilcrow) + text + QChar(kPilcrow);
}

} // namespace cs48213
