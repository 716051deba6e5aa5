// The version query's answer and the server address a user names: any body
// reads as a verdict without a crash, a newer verdict means a version number
// above the tool's own, and a server address once accepted stays as it is.

#include <cstdint>

#include "FuzzCheck.h"
#include "core/config/ToolState.h"
#include "core/texts/VersionQuery.h"

using namespace cs48213;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = fuzz::bytesOf(data, size);
    const QString answer = version_answer_text(body);
    FUZZ_CHECK(answer.size() == body.size());   // one character per byte

    const qint32 remote = Conv_Version(trim_blanks(answer));
    FUZZ_CHECK(remote >= -999 && remote <= 9999);   // four characters of it at most
    if (names_newer_version(answer)) FUZZ_CHECK(remote > Conv_Version(kSoftwareVersion));

    QString problem;
    if (const std::optional<QString> server = version_server_of(QString::fromUtf8(body), &problem)) {
        FUZZ_CHECK(version_server_of(*server) == server);
        FUZZ_CHECK(version_query_address(*server).startsWith(*server + u'/'));
    } else {
        FUZZ_CHECK(!problem.isEmpty());
    }
    return 0;
}
