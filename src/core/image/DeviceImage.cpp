/*
 * Builds the two device images from a parsed ParGen.xml and checks them. The bank image is a
 * header followed by a table of little-endian fields; the bankK image is one fixed-size record
 * holding serial slots, port flags, Ethernet addresses and a trailing byte sum. buildBank and
 * buildBankK fill DeviceImage's buffers, and bank() and bankK() return only the filled length.
 * buildAndSaveImages reads the source, builds both images, keeps the previous pair and then writes
 * both atomically; imagePairState builds the same pair only to compare it with the files on disk.
 * inspectImage turns image bytes back into name=value lines ending in a checksum verdict, and
 * imageDifferences compares two such reports.
 */
#include "core/image/DeviceImage.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "core/util/Files.h"
#include "core/util/Numbers.h"
#include "core/util/Paths.h"
#include "core/util/FileNames.h"

namespace cs48213 {

namespace {

// The builders' own fallbacks: they differ from what the parameter window
// shows for a missing element (a missing device ID is 10 here, not 1).
qint32 valueOf(const ParGenDocument& d, ParId id, qint32 fallback)
{
    const std::optional<QString>& text = d.element[size_t(id)];
    return text ? toIntDef(*text, fallback) : fallback;
}

// Flags count only when the whole text is "1"; a missing element is clear.
bool isSet(const ParGenDocument& d, ParId id)
{
    const std::optional<QString>& text = d.element[size_t(id)];
    return text && *text == u"1";
}

// A value wider than its field keeps its low-order bits: the updaters read
// the fields as written.
void store(quint8* at, int width, qint64 value)
{
    switch (width) {
    // For example 0x12345 stored at width 2 writes 0x2345, as the bytes 45 23.
    case 1: *at = quint8(value); break;
    case 2: qToLittleEndian<quint16>(quint16(value), at); break;
    // Any width other than 1 or 2 is written as four bytes.
    default: qToLittleEndian<quint32>(quint32(value), at); break;
    }
}

quint32 load(const quint8* at, int width)
{
    // As in store, any width other than 1 or 2 is read as four bytes.
    switch (width) {
    case 1: return *at;
    case 2: return qFromLittleEndian<quint16>(at);
    default: return qFromLittleEndian<quint32>(at);
    }
}

void setOctets(BankKRecord& r, int offset, std::array<qint64, 4> octets)
{
    // Each octet keeps only its low byte, so a value of 256 is written as 0.
    for (int i = 0; i < 4; ++i) r.setU8(offset + i, octets[size_t(i)]);
}

std::array<qint64, 4> octetsOf(qint64 packed)
{
    // Unpacks from the high byte down: 0xC0A80001 gives {192, 168, 0, 1}.
    return {packed >> 24 & 0xFF, packed >> 16 & 0xFF, packed >> 8 & 0xFF, packed & 0xFF};
}

// One serial slot from a baud index and a parity code. An index outside the
// table writes no rate, so the slot keeps its default 0.
void setSlot(BankKRecord& r, int slot, qint32 baudIndex, qint32 parity)
{
    // Rates are four bytes per slot, while parity, data bits and the extra byte are one byte per
    // slot.
    if (const std::optional<quint32> rate = baudRateOfIndex(baudIndex)) r.setU32(bankk::kSerBaud + 4 * slot, *rate);
    r.setU8(bankk::kSerParity + slot, parity);
    r.setU8(bankk::kSerDataBits + slot, 8);
    r.setU8(bankk::kSerExtra + slot, 0);
}

QString octetsText(const BankKRecord& r, int offset)
{
    return QStringLiteral("%1.%2.%3.%4").arg(r.u8(offset)).arg(r.u8(offset + 1)).arg(r.u8(offset + 2)).arg(r.u8(offset + 3));
}

} // namespace

quint16 BankKRecord::u16(int offset) const
{
    // The offset must leave room for the whole field inside `bytes`.
    return quint16(load(&bytes[size_t(offset)], 2));
}

quint32 BankKRecord::u32(int offset) const
{
    return load(&bytes[size_t(offset)], 4);
}

void BankKRecord::setU8(int offset, qint64 value)
{
    store(&bytes[size_t(offset)], 1, value);
}

void BankKRecord::setU16(int offset, qint64 value)
{
    store(&bytes[size_t(offset)], 2, value);
}

void BankKRecord::setU32(int offset, qint64 value)
{
    store(&bytes[size_t(offset)], 4, value);
}

quint32 BankKRecord::sum() const
{
    quint32 total = 0;
    // Sums every byte from offset 0 up to, but not including, the checksum field, as unsigned
    // values into 32 bits.
    for (int i = 0; i < bankk::kChecksum; ++i) total += bytes[size_t(i)];
    return total;
}

std::optional<quint32> baudRateOfIndex(qint64 index)
{
    static constexpr quint32 kRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    // Eight rates: index 3 gives 9600, index 7 gives 115200, and a negative index or one of 8 or
    // more gives none.
    if (index < 0 || index >= qint64(std::size(kRates))) return std::nullopt;
    return kRates[index];
}

void DeviceImage::buildBank(const ParGenSource& source)
{
    // The header holds the header size itself; without a source the image is that header alone,
    // and inspectImage accepts either length.
    store(bankBuffer_.data(), kBankHeaderSize, kBankHeaderSize);
    bankLength_ = kBankHeaderSize;
    if (!source) return;
    // Each field takes its ParGen value or its own fallback and is cut to its width.
    for (const BankField& f : kBankFields) store(&bankBuffer_[size_t(f.offset)], f.width, valueOf(*source, f.source, f.fallback));
    bankLength_ = kBankSize;
}

void DeviceImage::buildBankK(const ParGenSource& source)
{
    // Defaults first, then the source's values over them, then the checksum and the copy into the
    // buffer.
    defaultBankK();
    readBankK(source);
    // appendBankK returns 0 here when the buffer is shorter than one record, leaving bankK()
    // empty.
    bankKLength_ = appendBankK(record, 0, bankKBuffer_);
}

void DeviceImage::defaultBankK()
{
    // Zeroing first leaves every byte that no field covers at 0, the checksum field included until
    // appendBankK.
    record.bytes.fill(0);
    for (const ImageField& f : kBankKFields) {
        if (f.shown == ImageField::Shown::Octets) {
            setOctets(record, f.offset, octetsOf(f.initial));
            continue;
        }
        // A repeated field fills `count` entries `width` bytes apart: count 4 at width 4 covers
        // offset, offset+4, offset+8 and offset+12.
        for (int i = 0; i < f.count; ++i) store(&record.bytes[size_t(f.offset + f.width * i)], f.width, f.initial);
    }
}

void DeviceImage::readBankK(const ParGenSource& source)
{
    // Without a source the record keeps the defaults from defaultBankK.
    if (!source) return;
    const ParGenDocument& d = *source;
    // Port 0 always uses slot 0; a missing baud element takes index 7 (115200) and a missing
    // device ID takes 10.
    setSlot(record, 0, valueOf(d, ParId::Port0Baud, 7), valueOf(d, ParId::Port0Parity, 0));
    record.setU8(bankk::kDevId, valueOf(d, ParId::Port0DevId, 10));
    quint8 flags = 0;
    if (isSet(d, ParId::Port0Broadcast)) flags |= 0x02;
    // A missing Port_1_Port leaves bit 0 clear (RS232, slot 3) while the bank
    // image falls back to 1 (RS485): the two images have always differed here
    // and are kept byte for byte.
    if (isSet(d, ParId::Port1Interface)) flags |= 0x01;
    // Only the chosen slot of port 1 is filled; the other keeps its defaults from defaultBankK.
    const int slot = (flags & 0x01) ? 2 : 3;
    setSlot(record, slot, valueOf(d, ParId::Port1Baud, 7), valueOf(d, ParId::Port1Parity, 0));
    record.setU8(bankk::kDevId + 1, valueOf(d, ParId::Port1DevId, 10));
    if (isSet(d, ParId::Port1Broadcast)) flags |= 0x04;
    // Written only once all three bits are known: 0x01 interface, 0x02 port 0 broadcast, 0x04 port
    // 1 broadcast.
    record.setU8(bankk::kPortFlags, flags);
    record.setU16(bankk::kOffReg, valueOf(d, ParId::OffsetRegisters, 0));
    record.setU16(bankk::kOffStatus, valueOf(d, ParId::OffsetStatus, 0));
    // Each octet falls back on its own, so with only Ip4 present as 20 the address is
    // 192.168.0.20.
    setOctets(record, bankk::kEthIp,
               {valueOf(d, ParId::Ip1, 192), valueOf(d, ParId::Ip2, 168), valueOf(d, ParId::Ip3, 0),
                valueOf(d, ParId::Ip4, 10)});
    setOctets(record, bankk::kEthMask,
               {valueOf(d, ParId::Mask1, 255), valueOf(d, ParId::Mask2, 255), valueOf(d, ParId::Mask3, 255),
                valueOf(d, ParId::Mask4, 0)});
    setOctets(record, bankk::kEthGateway,
               {valueOf(d, ParId::Gateway1, 192), valueOf(d, ParId::Gateway2, 168), valueOf(d, ParId::Gateway3, 0),
                valueOf(d, ParId::Gateway4, 1)});
    // A gateway that is not in use goes out as all ones, whatever its octets.
    if (!isSet(d, ParId::GatewayEnabled)) setOctets(record, bankk::kEthGateway, {255, 255, 255, 255});
}

qsizetype DeviceImage::appendBankK(BankKRecord& record, qsizetype position, std::span<quint8> buffer)
{
    // The checksum is stored even when the copy is refused.
    record.setU32(bankk::kChecksum, record.sum());
    // A negative position or too little room returns `position` unchanged, which tells the caller
    // nothing was appended.
    if (position < 0 || qsizetype(buffer.size()) - position < kBankKSize) return position;
    std::copy(record.bytes.begin(), record.bytes.end(), buffer.begin() + position);
    // For a buffer of exactly one record at position 0 this returns kBankKSize.
    return position + kBankKSize;
}

QByteArray DeviceImage::bank() const
{
    return QByteArray(reinterpret_cast<const char*>(bankBuffer_.data()), bankLength_);
}

QByteArray DeviceImage::bankK() const
{
    return QByteArray(reinterpret_cast<const char*>(bankKBuffer_.data()), bankKLength_);
}

DeviceType deviceTypeOf(const ParGenSource& source)
{
    // Ethernet only when the DeviceType element is exactly "1"; no source at all counts as Serial.
    return source && isSet(*source, ParId::DeviceType) ? DeviceType::Ethernet : DeviceType::Serial;
}

Result<ParGenSource> readImageSource(const QString& parGenFile)
{
    // Anything of that name but nothing at all is read, so a folder or a
    // FIFO named ParGen.xml is refused here as everywhere else.
    if (!entryExists(parGenFile)) return ParGenSource();
    // A read or parse error passes through as it is; a missing file gives an empty source, which
    // both builders treat as all defaults.
    return readWholeFile(parGenFile)
        .and_then([&](const QByteArray& bytes) { return parseParGen(bytes, parGenFile); })
        .map([](ParGenDocument document) { return ParGenSource(std::move(document)); });
}

QString bankPath(const QString& projectDir)
{
    return joinPath(joinPath(projectDir, kImageFolder), kBankFileName);
}

QString bankKPath(const QString& projectDir)
{
    return joinPath(joinPath(projectDir, kImageFolder), kBankKFileName);
}

namespace {

// The folder holding the configuration (PROJECTS): every folder below it is
// opened for a write without following a link.
QString writeBase(const QString& projectDir)
{
    // The parent of the configuration folder: /x/PROJECTS/Plant gives /x/PROJECTS.
    return QFileInfo(QDir::cleanPath(projectDir)).absolutePath();
}

} // namespace

QString previousImagesDir(const QString& projectDir)
{
    return joinPath(joinPath(projectDir, kImageFolder), kPreviousImagesFolder);
}

Result<void> keepPreviousImages(const QString& projectDir, const QByteArray& bank, const QByteArray& bankK)
{
    const QString dir = previousImagesDir(projectDir);
    const std::pair<QString, const QByteArray*> images[] = {{bankPath(projectDir), &bank},
                                                            {bankKPath(projectDir), &bankK}};
    std::vector<std::pair<QString, QByteArray>> keep;
    QStringList stale;
    bool changed = false;
    for (const auto& [path, next] : images) {
        const QString kept = joinPath(dir, QFileInfo(path).fileName());
        // A dangling symbolic link still counts as present, so reading it reports an error instead
        // of passing it by.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
            // Nothing to keep; an older copy would pair with the wrong image.
            stale << kept;
            changed = true;
            continue;
        }
        const Result<QByteArray> current = readWholeFile(path);
        if (!current) return failure(current.error());
        // Any image whose bytes on disk differ from the newly built ones marks a change.
        changed = changed || *current != *next;
        keep.push_back({kept, *current});
    }
    // A build that changes nothing keeps the generation before it.
    if (!changed || keep.empty()) return {};
    const QString base = writeBase(projectDir);
    if (Result<void> made = makeFolder(dir, base); !made) return made;
    // Both copies are written before any stale copy is removed.
    if (Result<void> written = writeFilesAtomic(keep, base); !written) return written;
    for (const QString& path : stale) {
        if (Result<void> removed = removeFile(path, base); !removed) return removed;
    }
    return {};
}

Result<DeviceType> buildAndSaveImages(const QString& parGenFile, const QString& projectDir)
{
    // The temporary files and the renames would go through a linked folder
    // to wherever it leads.
    const QString binDir = joinPath(projectDir, kImageFolder);
    // Checked before anything is read, so a linked folder leaves every file as it was.
    if (QFileInfo(binDir).isSymLink()) {
        return failure(QStringLiteral("Cannot write file \"%1\": the folder \"%2\" is a symbolic link")
                           .arg(QDir::toNativeSeparators(bankPath(projectDir)), QDir::toNativeSeparators(binDir)));
    }
    const Result<ParGenSource> input = readImageSource(parGenFile);
    if (!input) return failure(input.error());
    DeviceImage image;
    image.buildBank(*input);
    image.buildBankK(*input);
    // "What did the device get last time?" must have an answer after every
    // build; without the copy the images are not replaced.
    if (Result<void> kept = keepPreviousImages(projectDir, image.bank(), image.bankK()); !kept) {
        return failure(kept.error());
    }
    // Both images are written and synced before either replaces its old
    // version, so a failed write leaves the pair as it was.
    if (Result<void> written = writeFilesAtomic({{bankPath(projectDir), image.bank()}, {bankKPath(projectDir), image.bankK()}},
                                                 writeBase(projectDir));
        !written) {
        return failure(written.error());
    }
    // The device type follows the same source that was just built.
    return deviceTypeOf(*input);
}

ImagePairState imagePairState(const QString& parGenFile, const QString& projectDir)
{
    ImagePairState state;
    const Result<ParGenSource> input = readImageSource(parGenFile);
    // When the source cannot be read, only the error is set and neither image is compared.
    if (!input) {
        state.error = input.error().reason;
        return state;
    }
    DeviceImage image;
    image.buildBank(*input);
    image.buildBankK(*input);
    const auto compare = [&](const QString& path, const QByteArray& built, ImagePairState::Image& out) {
        // A missing image leaves its entry as it was initialized.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return;
        const Result<QByteArray> file = readWholeFile(path);
        if (!file) {
            // Only the first read error is kept, though each unreadable file is marked stale.
            if (state.error.isEmpty()) state.error = file.error().reason;
            out = ImagePairState::Image::Stale;
            return;
        }
        out = *file == built ? ImagePairState::Image::Current : ImagePairState::Image::Stale;
    };
    compare(bankPath(projectDir), image.bank(), state.bank);
    compare(bankKPath(projectDir), image.bankK(), state.bankK);
    return state;
}

ImageReport inspectImage(const QByteArray& bytes)
{
    ImageReport report;
    const auto field = [&](const QString& name, qint64 value) {
        report.lines << QStringLiteral("%1=%2").arg(name).arg(value);
    };
    // Both the header-only and the full bank length count as a bank image.
    if (bytes.size() == kBankHeaderSize || bytes.size() == kBankSize) {
        report.kind = ImageReport::Kind::Bank;
        report.lines << QStringLiteral("image=bank");
        const auto* at = reinterpret_cast<const quint8*>(bytes.constData());
        const quint32 header = load(at, kBankHeaderSize);
        field(QStringLiteral("header"), qint64(header));
        // The header-only image lists the header and nothing more.
        if (bytes.size() == kBankSize) {
            for (const BankField& f : kBankFields) field(QLatin1String(f.name), load(at + f.offset, f.width));
        }
        // Every inspection ends with the same verdict line, so scripts read
        // one answer for both images.
        report.checksumOk = header == 4;
        report.lines << (report.checksumOk ? QStringLiteral("checksum=ok") : QStringLiteral("checksum=bad"));
        return report;
    }
    // Any other length returns a report with no lines.
    if (bytes.size() != kBankKSize) return report;
    report.kind = ImageReport::Kind::BankK;
    BankKRecord r;
    // The size is exactly kBankKSize here, so the copy fits the record.
    std::copy(bytes.begin(), bytes.end(), r.bytes.begin());
    report.lines << QStringLiteral("image=bankK");
    for (const ImageField& f : kBankKFields) {
        const QString name = QLatin1String(f.name);
        if (f.shown == ImageField::Shown::Octets) {
            report.lines << name + u'=' + octetsText(r, f.offset);
        } else if (f.shown == ImageField::Shown::Number && f.count == 1) {
            field(name, load(&r.bytes[size_t(f.offset)], f.width));
        } else if (f.shown == ImageField::Shown::Number) {
            for (int i = 0; i < f.count; ++i) {
                field(QStringLiteral("%1[%2]").arg(name).arg(i), load(&r.bytes[size_t(f.offset + f.width * i)], f.width));
            }
        }
    }
    // The stored checksum is compared with a sum recomputed from the bytes as read.
    report.checksumOk = r.u32(bankk::kChecksum) == r.sum();
    report.lines << (report.checksumOk ? QStringLiteral("checksum=ok") : QStringLiteral("checksum=bad"));
    return report;
}

QStringList imageDifferences(const ImageReport& before, const ImageReport& after)
{
    const auto fields = [](const ImageReport& report) {
        std::vector<std::pair<QString, QString>> out;
        for (const QString& line : report.lines) {
            const qsizetype eq = line.indexOf(u'=');
            // A line without '=' yields the whole line as its name and an empty value.
            out.push_back({line.left(eq), eq < 0 ? QString() : line.mid(eq + 1)});
        }
        return out;
    };
    const auto a = fields(before);
    const auto b = fields(after);
    const auto valueIn = [](const std::vector<std::pair<QString, QString>>& list, const QString& name) {
        for (const auto& [field, value] : list) {
            if (field == name) return std::optional<QString>(value);
        }
        return std::optional<QString>();
    };
    QStringList differences;
    const auto compare = [&](const QString& name) {
        const std::optional<QString> old = valueIn(a, name);
        const std::optional<QString> now = valueIn(b, name);
        if (old == now) return;
        // A name missing on one side shows "-": "header=4" against "header=5" gives "header: 4 ->
        // 5", and a field only in `after` gives "name: - -> value".
        differences << QStringLiteral("%1: %2 -> %3")
                           .arg(name, old.value_or(QStringLiteral("-")), now.value_or(QStringLiteral("-")));
    };
    for (const auto& [name, value] : a) compare(name);
    // Names of `before` come first in their order, then names found only in `after`; with a
    // repeated name, only its first value counts.
    for (const auto& [name, value] : b) {
        if (!valueIn(a, name)) compare(name);
    }
    return differences;
}

} // namespace cs48213
