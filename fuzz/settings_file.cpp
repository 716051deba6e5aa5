// Cantavo.xml: any bytes read as settings without a crash, and whatever was
// read is written and read back unchanged.

#include <cstdint>

#include "FuzzCheck.h"
#include "core/config/SettingsFile.h"

using namespace cs48213;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString problem;
    const StoredSettings settings = readSettings(fuzz::bytesOf(data, size), &problem);
    // A document that is not well-formed gives every default.
    if (!problem.isEmpty()) FUZZ_CHECK(settings == StoredSettings{});

    const QByteArray written = writeSettings(settings);
    QString again;
    const StoredSettings reread = readSettings(written, &again);
    FUZZ_CHECK(again.isEmpty());
    FUZZ_CHECK(reread == settings);
    FUZZ_CHECK(writeSettings(reread) == written);
    return 0;
}
