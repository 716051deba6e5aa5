// A language's flag picture as the options window reads it: any bytes give a
// picture within the bound or a reason, without a crash, and a picture whose
// header claims more than the bound is refused before it is decoded.

#include <cstdint>

#include "FuzzCheck.h"
#include "gui/widgets/FlagPicture.h"

using namespace cs48213;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Result<QImage> image = gui::decodeFlagPicture(fuzz::bytesOf(data, size));
    if (!image) {
        FUZZ_CHECK(!image.error().reason.isEmpty());
        return 0;
    }
    FUZZ_CHECK(!image->isNull());
    FUZZ_CHECK(image->width() <= gui::kMaxFlagSide && image->height() <= gui::kMaxFlagSide);
    return 0;
}
