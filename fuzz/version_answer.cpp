// The version query's answer and the server address a user names: any body
// reads as a verdict without a crash, a newer verdict means a version number
// above the tool's own, and a server address once accepted stays as it is.

#include <cstdint>

#include "FuzzCheck.h"
#include "core/texts/VersionQuery.h"
#include "core/util/Text.h"

using namespace cs48213;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = fuzz::bytesOf(data, size);
    const QString answer = versionAnswerText(body);
    FUZZ_CHECK(answer.size() == body.size());   // one character per byte

    const qint32 remote = versionNumber(trimBlanks(answer));
    FUZZ_CHECK(remote >= -999 && remote <= 9999);   // four characters of it at most
    if (namesNewerVersion(answer)) FUZZ_CHECK(remote > versionNumber(kSoftwareVersion));

    if (const Result<QString> server = versionServerOf(QString::fromUtf8(body))) {
        FUZZ_CHECK(versionServerOf(*server) == server);
        FUZZ_CHECK(versionQueryAddress(*server).startsWith(*server + u'/'));
    } else {
        FUZZ_CHECK(!server.error().reason.isEmpty());
    }
    return 0;
}
