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
    image.Build_Bank(source);
    image.Build_BankK(source);
    Images built{image.bank(), image.bankK()};
    FUZZ_CHECK(built.bank.size() == (source ? kBankSize : kBankHeaderSize));
    FUZZ_CHECK(built.bankK.size() == kBankKSize);

    const ImageReport bank = inspect_image(built.bank);
    FUZZ_CHECK(bank.kind == ImageReport::Kind::Bank && bank.checksumOk);
    const ImageReport bankK = inspect_image(built.bankK);
    FUZZ_CHECK(bankK.kind == ImageReport::Kind::BankK && bankK.checksumOk);
    // Data bits are 8 in every slot whatever the file says.
    for (int s = 0; s < bankk::Ser_DataBits_Count; ++s) FUZZ_CHECK(image.record.u8(bankk::Ser_DataBits + s) == 8);
    const int type = Get_DevideType(source);
    FUZZ_CHECK(type == 0 || type == 1);
    return built;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QString problem;
    const std::optional<ParGenDocument> document = parse_par_gen(fuzz::bytesOf(data, size), &problem);
    if (!document) {
        FUZZ_CHECK(!problem.isEmpty());
        return 0;
    }
    FUZZ_CHECK(problem.isEmpty());

    const ParGenSet set = par_gen_set_of(*document);
    for (const bool ethernet : {false, true}) {
        const int failed = first_failed_rule(set, ethernet);
        FUZZ_CHECK(failed == 0 || std::any_of(kParRules.begin(), kParRules.end(),
                                              [&](const ParRule& r) { return r.message == failed; }));
    }
    buildAndInspect(document);

    // Saved and read again: the same values, and the same file when saved again.
    const QByteArray written = write_par_gen(set);
    QString again;
    const std::optional<ParGenDocument> reread = parse_par_gen(written, &again);
    FUZZ_CHECK(reread && again.isEmpty());
    for (int i = 0; i < kParCount; ++i) FUZZ_CHECK(reread->element[size_t(i)].has_value());
    const ParGenSet rereadSet = par_gen_set_of(*reread);
    FUZZ_CHECK(rereadSet == set);
    const QByteArray rewritten = write_par_gen(rereadSet);
    FUZZ_CHECK(rewritten == written);

    // Typed numbers are saved as typed, so every image byte taken from a
    // number the file held is the same when built from the saved file.
    const Images before = buildAndInspect(document);
    const Images after = buildAndInspect(reread);
    struct NumberField {
        ParId id;
        int bankOffset;   // -1: not in bank.bin
        int bankKOffset;
        int width;
    };
    static constexpr NumberField kNumbers[] = {
        {Port_0_DevID, 6, bankk::Dev_ID, 1},       {Port_1_DevID, 10, bankk::Dev_ID + 1, 1},
        {Opt_Off_Reg, 11, bankk::Off_Reg, 2},      {Opt_Off_Status, 13, bankk::Off_Status, 2},
        {Ethernet_IP1, -1, bankk::Eth_IP, 1},      {Ethernet_IP2, -1, bankk::Eth_IP + 1, 1},
        {Ethernet_IP3, -1, bankk::Eth_IP + 2, 1},  {Ethernet_IP4, -1, bankk::Eth_IP + 3, 1},
        {Ethernet_SM1, -1, bankk::Eth_Mask, 1},    {Ethernet_SM2, -1, bankk::Eth_Mask + 1, 1},
        {Ethernet_SM3, -1, bankk::Eth_Mask + 2, 1}, {Ethernet_SM4, -1, bankk::Eth_Mask + 3, 1},
    };
    for (const NumberField& f : kNumbers) {
        if (!document->element[size_t(f.id)]) continue;   // missing: the two readers' fallbacks differ
        if (f.bankOffset >= 0) FUZZ_CHECK(before.bank.mid(f.bankOffset, f.width) == after.bank.mid(f.bankOffset, f.width));
        FUZZ_CHECK(before.bankK.mid(f.bankKOffset, f.width) == after.bankK.mid(f.bankKOffset, f.width));
    }
    return 0;
}
