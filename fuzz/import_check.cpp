// The checks of `import` on an exported file: any bytes are refused with a
// reason or a window's message, or give a set that passes the window's rules
// and stores only values its elements take.

#include <algorithm>
#include <cstdint>

#include "FuzzCheck.h"
#include "core/params/ParameterChecks.h"
#include "core/params/ParameterSet.h"
#include "core/params/ParameterValues.h"

using namespace cs48213;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Result<ParGenSet> set =
        importedParameters(fuzz::bytesOf(data, size), QStringLiteral("export.xml"), QStringLiteral("ja"),
                           QStringLiteral("nein"));
    if (!set) {
        const Error& error = set.error();
        FUZZ_CHECK(error.textId || !error.reason.isEmpty());
        if (error.textId) {
            FUZZ_CHECK(std::any_of(kParRules.begin(), kParRules.end(),
                                   [&](const ParRule& r) { return r.message == *error.textId; }));
        }
        return 0;
    }
    FUZZ_CHECK(firstFailedRule(*set, set->index(ParId::DeviceType) != 0) == 0);
    // What is stored is a value its element takes, as set would store it.
    for (int i = 0; i < kParCount; ++i) {
        const ParElementInfo& info = kParElements[size_t(i)];
        const QString text = set->text(ParId(i));
        if (info.kind == ParKind::Flag) FUZZ_CHECK(text == u"0" || text == u"1");
        if (info.kind == ParKind::List) {
            FUZZ_CHECK(text == QString::number(set->index(ParId(i))));
            FUZZ_CHECK(set->index(ParId(i)) >= 0 && set->index(ParId(i)) < info.entries->size());
        }
    }
    return 0;
}
