// Cantavo.xml: any bytes read as settings without a crash, and whatever was
// read is written and read back unchanged.

#include <cstdint>

#include "FuzzCheck.h"
#include "core/config/SettingsFile.h"

using namespace cs48213;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Result<StoredSettings> read = readSettings(fuzz::bytesOf(data, size));
    // A document that is not well-formed says why.
    if (!read) FUZZ_CHECK(!read.error().reason.isEmpty());
    const StoredSettings settings = read.value_or(StoredSettings{});

    const QByteArray written = writeSettings(settings);
    const Result<StoredSettings> again = readSettings(written);
    FUZZ_CHECK(again.has_value());
    const StoredSettings reread = again.value_or(StoredSettings{});
    FUZZ_CHECK(reread == settings);
    FUZZ_CHECK(writeSettings(reread) == written);
    return 0;
}
