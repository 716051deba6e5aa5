#pragma once

#include <optional>

#include <QString>

// Yes and no as a person writes them. Every yes or no the tool reads from a
// person (a flag value, a table cell, the answer to a question) goes through
// yesOrNo, so all of them take the same words.

namespace cs48213 {

// The English words, which every language takes too.
inline const QString kEnglishYes = QStringLiteral("yes");
inline const QString kEnglishNo = QStringLiteral("no");

// True for yes, false for no, nothing for any other text: the English words
// or the words of the language in use (`yesWord` / `noWord`, the catalogue's
// FlagYes and FlagNo, blanks around them ignored), compared without regard to
// letter case or accents, as a keyboard without accented keys types them:
// "si", "SI" and "Sì" are "sì" and "sí". An empty word matches nothing.
std::optional<bool> yesOrNo(const QString& given, const QString& yesWord = {}, const QString& noWord = {});

} // namespace cs48213
