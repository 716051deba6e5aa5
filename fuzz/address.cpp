// The update window's device address: the parser of the remembered address
// (four parts, each an integer 0..255 in any of the accepted spellings) and
// the strict dotted form the echo check sends to.

#include <cstdint>

#include <QStringList>

#include "FuzzCheck.h"
#include "core/update/Address.h"
#include "core/util/Numbers.h"

using namespace cs48213;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = fuzz::textOf(data, size);

    const SplitIp split = splitIp(text);
    if (split.accepted) {
        for (const QString& octet : split.octet) {
            const qint32 value = toIntDef(octet, 1000);
            FUZZ_CHECK(value >= 0 && value <= 255);
        }
        // The parts joined again read as the same parts.
        const QString joined = QStringList(split.octet.begin(), split.octet.end()).join(u'.');
        const SplitIp again = splitIp(joined);
        FUZZ_CHECK(again.accepted);
        FUZZ_CHECK(again.octet == split.octet);
    }

    if (const auto address = dottedIpv4(text)) {
        // Every strict address is also one the remembered-address parser takes,
        // with the same values (leading zeros are decimal in both).
        FUZZ_CHECK(split.accepted);
        for (size_t k = 0; k < 4; ++k) FUZZ_CHECK(toIntDef(split.octet[k], 1000) == (*address)[k]);
        const QString plain = QStringLiteral("%1.%2.%3.%4")
                                  .arg((*address)[0]).arg((*address)[1]).arg((*address)[2]).arg((*address)[3]);
        FUZZ_CHECK(dottedIpv4(plain) == address);
    }
    return 0;
}
