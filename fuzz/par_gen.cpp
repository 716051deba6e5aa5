// ParGen.xml end to end, as the update step takes it: read, check, build both
// images, inspect them, write the file and read it again. What the parameter
// window would save must come back exactly, and what the images take from
// typed numbers must not change by saving.

#include <algorithm>
#include <cstdint>

#include "FuzzCheck.h"
#include "core/image/DeviceImage.h"
#include "core/params/ParameterChecks.h"
#include "core/params/ParameterSet.h"

using namespace cs48213;

namespace {

struct Images {
    QByteArray bank;
    QByteArray bankK;
};

Images buildAndInspect(const ParGenSource& source)
{
    DeviceImage image;
    image.buildBank(source);
    image.buildBankK(source);
    Images built{image.bank(), image.bankK()};
    FUZZ_CHECK(built.bank.size() == (source ? kBankSize : kBankHeaderSize));
    FUZZ_CHECK(built.bankK.size() == kBankKSize);

    const ImageReport bank = inspectImage(built.bank);
    FUZZ_CHECK(bank.kind == ImageReport::Kind::Bank && bank.checksumOk);
    const ImageReport bankK = inspectImage(built.bankK);
    FUZZ_CHECK(bankK.kind == ImageReport::Kind::BankK && bankK.checksumOk);
    // Data bits are 8 in every slot whatever the file says.
    for (int s = 0; s < bankk::kSerDataBitsCount; ++s) FUZZ_CHECK(image.record.u8(bankk::kSerDataBits + s) == 8);
    const int type = int(deviceTypeOf(source));
    FUZZ_CHECK(type == 0 || type == 1);
    return built;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Result<ParGenDocument> document = parseParGen(fuzz::bytesOf(data, size));
    if (!document) {
        FUZZ_CHECK(!document.error().reason.isEmpty());
        return 0;
    }

    const ParGenSet set = parGenSetOf(*document);
    for (const bool ethernet : {false, true}) {
        const int failed = firstFailedRule(set, ethernet);
        FUZZ_CHECK(failed == 0 || std::any_of(kParRules.begin(), kParRules.end(),
                                              [&](const ParRule& r) { return int(r.message) == failed; }));
    }
    buildAndInspect(ParGenSource(*document));

    // Saved and read again: the same values, and the same file when saved again.
    const QByteArray written = writeParGen(set);
    const Result<ParGenDocument> reread = parseParGen(written);
    FUZZ_CHECK(reread.has_value());
    for (int i = 0; i < kParCount; ++i) FUZZ_CHECK(reread->element[size_t(i)].has_value());
    const ParGenSet rereadSet = parGenSetOf(*reread);
    FUZZ_CHECK(rereadSet == set);
    const QByteArray rewritten = writeParGen(rereadSet);
    FUZZ_CHECK(rewritten == written);

    // Typed numbers are saved as typed, so every image byte taken from a
    // number the file held is the same when built from the saved file.
    const Images before = buildAndInspect(ParGenSource(*document));
    const Images after = buildAndInspect(ParGenSource(*reread));
    struct NumberField {
        ParId id;
        int bankOffset;   // -1: not in bank.bin
        int bankKOffset;
        int width;
    };
    static constexpr NumberField kNumbers[] = {
        {ParId::Port0DevId, 6, bankk::kDevId, 1},       {ParId::Port1DevId, 10, bankk::kDevId + 1, 1},
        {ParId::OffsetRegisters, 11, bankk::kOffReg, 2},      {ParId::OffsetStatus, 13, bankk::kOffStatus, 2},
        {ParId::Ip1, -1, bankk::kEthIp, 1},      {ParId::Ip2, -1, bankk::kEthIp + 1, 1},
        {ParId::Ip3, -1, bankk::kEthIp + 2, 1},  {ParId::Ip4, -1, bankk::kEthIp + 3, 1},
        {ParId::Mask1, -1, bankk::kEthMask, 1},    {ParId::Mask2, -1, bankk::kEthMask + 1, 1},
        {ParId::Mask3, -1, bankk::kEthMask + 2, 1}, {ParId::Mask4, -1, bankk::kEthMask + 3, 1},
    };
    for (const NumberField& f : kNumbers) {
        if (!document->element[size_t(f.id)]) continue;   // missing: the two readers' fallbacks differ
        if (f.bankOffset >= 0) FUZZ_CHECK(before.bank.mid(f.bankOffset, f.width) == after.bank.mid(f.bankOffset, f.width));
        FUZZ_CHECK(before.bankK.mid(f.bankKOffset, f.width) == after.bankK.mid(f.bankKOffset, f.width));
    }
    return 0;
}
