/*
 * Converts between the texts a ParGenSet stores and the forms people write and read: list entries
 * instead of indices, yes and no instead of 1 and 0. Each function branches on the element's kind
 * and list entries from kParElements. Number bounds and the conditions under which a value is
 * checked come from kParRules through ruleOf. importedParameters chains the pieces: parseParGen,
 * then storedTextOf for every element, then the window's rules, and stops at the first refusal.
 */
#include "core/params/ParameterValues.h"

#include <algorithm>
#include <array>

#include "core/params/ParameterChecks.h"
#include "core/texts/YesNo.h"
#include "core/util/Numbers.h"

#include <QDir>

namespace cs48213 {

namespace {

// One line per element in file order: a line more or less fails to compile.
constexpr std::array<const char*, kParCount> kMeanings = std::to_array<const char*>({
    "hardware variant: with or without an Ethernet port",
    "Port 0 (RS485) baud rate",
    "Port 0 parity",
    "Modbus device ID on Port 0",
    "broadcast enabled on Port 0",
    "Port 1 line: RS232 or RS485",
    "Port 1 baud rate",
    "Port 1 parity",
    "Modbus device ID on Port 1",
    "broadcast enabled on Port 1",
    "offset of the Modbus registers",
    "offset of the Modbus status",
    "first byte of the IP address",
    "second byte of the IP address",
    "third byte of the IP address",
    "fourth byte of the IP address",
    "first byte of the subnet mask",
    "second byte of the subnet mask",
    "third byte of the subnet mask",
    "fourth byte of the subnet mask",
    "first byte of the default gateway",
    "second byte of the default gateway",
    "third byte of the default gateway",
    "fourth byte of the default gateway",
    "the default gateway is used",
});
// Refuses a null meaning at compile time, so elementMeaning never hands fromLatin1 a null pointer.
static_assert(std::ranges::none_of(kMeanings, [](const char* meaning) { return meaning == nullptr; }));

// Linear search that returns the first rule for the element, or null. A number element without a
// rule is then described as "any text", and checkedWhen returns empty for it.
const ParRule* ruleOf(ParId id)
{
    for (const ParRule& rule : kParRules) {
        if (rule.field == id) return &rule;
    }
    return nullptr;
}

} // namespace

QString displayValue(const ParGenSet& set, ParId id)
{
    const ParElementInfo& info = kParElements[size_t(id)];
    switch (info.kind) {
    case ParKind::List: {
        const qint32 index = set.index(id);
        // A stored "-1", or any index past the list, shows as an empty text rather than reading
        // outside the entries.
        return index >= 0 && index < info.entries->size() ? info.entries->at(index) : QString();
    }
    case ParKind::Flag:
        return set.flag(id) ? kEnglishYes : kEnglishNo;
    case ParKind::Number:
        break;
    }
    return set.text(id);
}

std::optional<QString> storedTextOf(ParId id, const QString& given, const QString& yesWord, const QString& noWord)
{
    const ParElementInfo& info = kParElements[size_t(id)];
    switch (info.kind) {
    case ParKind::List: {
        for (qsizetype i = 0; i < info.entries->size(); ++i) {
            // Entry texts are tried first and without regard to case. For example, parity "even"
            // matches "EVEN" and is stored as "1".
            if (QString::compare(given, info.entries->at(i), Qt::CaseInsensitive) == 0) return QString::number(i);
        }
        // The index as earlier versions of the command line took it.
        const qint32 index = toIntDef(given, -1);
        // The index is tried only when no entry text matches, so a baud "1200" is that entry, not
        // index 1200. A text that is no integer becomes -1 and is refused, as is any index outside
        // 0 to size-1.
        if (index >= 0 && index < info.entries->size()) return QString::number(index);
        return std::nullopt;
    }
    case ParKind::Flag:
        // The exact digits are accepted before any words; anything neither 1/0 nor a yes or no
        // word is refused.
        if (given == u"1") return QStringLiteral("1");
        if (given == u"0") return QStringLiteral("0");
        if (const std::optional<bool> yes = yesOrNo(given, yesWord, noWord)) {
            return *yes ? QStringLiteral("1") : QStringLiteral("0");
        }
        return std::nullopt;
    case ParKind::Number:
        break;
    }
    // A number is kept verbatim with no range check here; its bounds are tested later by the
    // window's rules.
    return given;
}

QString allowedValues(ParId id)
{
    const ParElementInfo& info = kParElements[size_t(id)];
    switch (info.kind) {
    case ParKind::List:
        return info.entries->join(QStringLiteral(", "));
    case ParKind::Flag:
        return QStringLiteral("yes, no");
    case ParKind::Number:
        break;
    }
    // A number's range is taken from its rule's low and high bounds, for example "a number 1 to
    // 250".
    if (const ParRule* rule = ruleOf(id)) return QStringLiteral("a number %1 to %2").arg(rule->low).arg(rule->high);
    return QStringLiteral("any text");
}

QString valuesTaken(ParId id, const QString& yesWord, const QString& noWord)
{
    const ParElementInfo& info = kParElements[size_t(id)];
    switch (info.kind) {
    case ParKind::List:
        // The highest index is the entry count minus one. For parity with three entries this gives
        // "NONE, EVEN, ODD or the index 0 to 2".
        return QStringLiteral("%1 or the index 0 to %2").arg(allowedValues(id)).arg(info.entries->size() - 1);
    case ParKind::Flag: {
        QString words = QStringLiteral("yes, no");
        const QString yes = yesWord.trimmed();
        const QString no = noWord.trimmed();
        // The user's words are added only when both are non-empty after trimming and the pair
        // differs from the English one. For example, "ja" and "nein" give "yes, no (ja, nein) or
        // 1, 0".
        if (!yes.isEmpty() && !no.isEmpty() && (yes != kEnglishYes || no != kEnglishNo)) words += QStringLiteral(" (%1, %2)").arg(yes, no);
        return words + QStringLiteral(" or 1, 0");
    }
    case ParKind::Number:
        break;
    }
    return allowedValues(id);
}

QString checkedWhen(ParId id)
{
    const ParRule* rule = ruleOf(id);
    if (!rule) return {};
    switch (rule->scope) {
    case RuleScope::Always:
        return QStringLiteral("always");
    case RuleScope::Ethernet:
        return QStringLiteral("with an Ethernet port");
    case RuleScope::Gateway:
        return QStringLiteral("with an Ethernet port and the gateway in use");
    }
    // Reached only for a scope value outside the three handled cases.
    return {};
}

QString elementMeaning(ParId id)
{
    return QString::fromLatin1(kMeanings[size_t(id)]);
}

int ruleIndexOfMessage(int message)
{
    // The first rule whose message number matches wins.
    for (size_t i = 0; i < kParRules.size(); ++i) {
        if (int(kParRules[i].message) == message) return int(i);
    }
    return -1;
}

Result<ParGenSet> importedParameters(const QByteArray& bytes, const QString& path, const QString& yesWord,
                                     const QString& noWord)
{
    // "-" is standard input, as the command line names it.
    const bool fromInput = path == u"-";
    // Standard input is named in words and a file by its quoted native path. The same text is
    // handed to parseParGen for standard input, so parse errors name it.
    const QString shown = fromInput ? QStringLiteral("standard input")
                                    : QStringLiteral("\"%1\"").arg(QDir::toNativeSeparators(path));
    const Result<ParGenDocument> document = parseParGen(bytes, fromInput ? shown : path);
    if (!document) return failure(document.error());
    // Every element is either overwritten below or the import fails, so none of these starting
    // values reaches the result.
    ParGenSet set = ParGenSet::noFile();
    for (int i = 0; i < kParCount; ++i) {
        const ParId id = ParId(i);
        const char* element = kParElements[size_t(i)].name;
        const std::optional<QString>& text = document->element[size_t(i)];
        // A missing or non-text element is refused here, where parGenSetOf would fall back to a
        // default.
        if (!text) return failure(QStringLiteral("%1 holds no element %2 with a value").arg(shown, QLatin1String(element)));
        const std::optional<QString> stored = storedTextOf(id, *text, yesWord, noWord);
        if (!stored) {
            return failure(QStringLiteral("%1 in %2 takes %3, not \"%4\"")
                               .arg(QLatin1String(element), shown, allowedValues(id), *text));
        }
        set.setText(id, *stored);
    }
    // The rules run only after all 25 elements have converted, on the complete set.
    // hasEthernetRules decides from that set whether the Ethernet rules take part, and the first
    // failing rule's message becomes the refusal.
    if (const int failed = firstFailedRule(set, hasEthernetRules(set))) return failure(TextId(failed));
    return set;
}

} // namespace cs48213
