#pragma once

#include <optional>

#include <QString>

#include "core/params/ParameterSet.h"

// The parameters as people write them: a list by its entry ("115200",
// "EVEN"), a flag as yes or no, beside the indices and 1/0 that ParGen.xml
// stores. The command line shows and takes values this way.

namespace cs48213 {

// The value as the parameter window shows it, in English: a list's entry
// (empty when nothing is selected), a flag "yes" or "no", a number's text.
QString displayValue(const ParGenSet& set, ParId id);

// The text ParGen.xml stores for a value the user gave: a list takes the
// entry's index or its text, a flag 1 or 0 or yes and no as yesOrNo takes
// them (texts/YesNo.h: English or `yesWord` / `noWord` of the user's
// language, "si" is "sì"); a number takes any text. Nothing when the element
// cannot take the value.
std::optional<QString> storedTextOf(ParId id, const QString& given, const QString& yesWord = {},
                                    const QString& noWord = {});

// What an element takes, for messages and help: "1200, 2400, ..., 115200",
// "yes, no", "a number 1 to 250".
QString allowedValues(ParId id);

// What storedTextOf takes for the element, for messages: "1200, 2400, ...,
// 115200 or the index 0 to 7", "yes, no (ja, nein) or 1, 0" (the words of
// the user's language in brackets when they are not the English ones), and
// for a number allowedValues.
QString valuesTaken(ParId id, const QString& yesWord = {}, const QString& noWord = {});

// When the value is checked, for a number: "always", "with an Ethernet port",
// "with an Ethernet port and the gateway in use"; empty for lists and flags.
QString checkedWhen(ParId id);

// What the element means, in English.
QString elementMeaning(ParId id);

// The index of the rule (in kParRules) whose message is `message`, or -1.
int ruleIndexOfMessage(int message);

// The values of an exported ParGen.xml (`bytes`, read from `path`), checked
// as set checks what it is given: every element present, each list and flag
// a value its control can take (storedTextOf, with the user's `yesWord` and
// `noWord`), then the parameter window's rules. A refusal is the first
// problem: the reason naming the element and the file, or the window's
// message (the failed rule's entry).
Result<ParGenSet> importedParameters(const QByteArray& bytes, const QString& path, const QString& yesWord = {},
                                     const QString& noWord = {});

} // namespace cs48213
