#include "core/texts/YesNo.h"

namespace cs48213 {

namespace {

// The letters of a word without their accents, in lower case: "Sì", "SÍ"
// and "si" are one word.
QString foldedWord(const QString& word)
{
    QString folded;
    for (const QChar c : word.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing) folded += c;
    }
    return folded.toCaseFolded();
}

bool sameWord(const QString& given, const QString& word)
{
    const QString w = word.trimmed();
    return !w.isEmpty() && foldedWord(given) == foldedWord(w);
}

} // namespace

std::optional<bool> yesOrNo(const QString& given, const QString& yesWord, const QString& noWord)
{
    if (sameWord(given, kEnglishYes) || sameWord(given, yesWord)) return true;
    if (sameWord(given, kEnglishNo) || sameWord(given, noWord)) return false;
    return std::nullopt;
}

} // namespace cs48213
