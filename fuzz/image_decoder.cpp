// The image inspector: any bytes give a report without a crash; a report of
// a known image has its verdict as the last line, and the bankK verdict
// agrees with the record's own sum.

#include <algorithm>
#include <cstdint>

#include "FuzzCheck.h"
#include "core/image/DeviceImage.h"

using namespace cs48213;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const ImageReport report = inspectImage(bytes);
    if (report.kind == ImageReport::Kind::Unknown) {
        FUZZ_CHECK(report.lines.isEmpty());
        return 0;
    }
    FUZZ_CHECK(report.lines.size() >= 3);
    FUZZ_CHECK(report.lines.last() == (report.checksumOk ? u"checksum=ok" : u"checksum=bad"));
    for (const QString& line : report.lines) FUZZ_CHECK(line.count(u'=') == 1);

    if (report.kind == ImageReport::Kind::BankK) {
        FUZZ_CHECK(bytes.size() == kBankKSize);
        BankKRecord record;
        std::copy(bytes.begin(), bytes.end(), record.bytes.begin());
        FUZZ_CHECK(report.checksumOk == (record.u32(bankk::kChecksum) == record.sum()));
        FUZZ_CHECK(record.sum() <= 521220);

        // The same record with its sum stored, as the builder appends it.
        std::vector<quint8> buffer(kBankKSize);
        FUZZ_CHECK(DeviceImage::appendBankK(record, 0, buffer) == kBankKSize);
        const ImageReport fixed = inspectImage(QByteArray(reinterpret_cast<const char*>(buffer.data()), kBankKSize));
        FUZZ_CHECK(fixed.kind == ImageReport::Kind::BankK && fixed.checksumOk);
        // Only the sum changed, so every field line but the sum's reads the same.
        FUZZ_CHECK(fixed.lines.size() == report.lines.size());
        for (qsizetype i = 0; i < report.lines.size(); ++i) {
            if (!report.lines[i].startsWith(u"Checksum=") && !report.lines[i].startsWith(u"checksum=")) {
                FUZZ_CHECK(fixed.lines[i] == report.lines[i]);
            }
        }
    } else {
        FUZZ_CHECK(bytes.size() == kBankHeaderSize || bytes.size() == kBankSize);
    }
    return 0;
}
