#include "core/image/DeviceImage.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/util/Files.h"
#include "core/config/ToolState.h"

namespace {

// The builders' own fallbacks: they differ from what the parameter window
// shows for a missing element (a missing device ID is 10 here, not 1).
qint32 value_of(const ParGenDocument& d, ParId id, qint32 fallback)
{
    const std::optional<QString>& text = d.element[size_t(id)];
    return text ? to_int_def(*text, fallback) : fallback;
}

// Flags count only when the whole text is "1"; a missing element is clear.
bool is_set(const ParGenDocument& d, ParId id)
{
    const std::optional<QString>& text = d.element[size_t(id)];
    return text && *text == u"1";
}

void put_u8(std::span<quint8> buffer, qsizetype& position, qint64 value)
{
    buffer[size_t(position++)] = quint8(value);
}

void put_u16(std::span<quint8> buffer, qsizetype& position, qint64 value)
{
    put_u8(buffer, position, value);
    put_u8(buffer, position, value >> 8);
}

void put_u32(std::span<quint8> buffer, qsizetype& position, qint64 value)
{
    put_u16(buffer, position, value);
    put_u16(buffer, position, value >> 16);
}

void set_octets(BankKRecord& r, int offset, std::array<qint64, 4> octets)
{
    for (int i = 0; i < 4; ++i) r.set_u8(offset + i, octets[size_t(i)]);
}

// One serial slot from a baud index and a parity code. An index outside the
// table writes no rate, so the slot keeps its default 0.
void set_slot(BankKRecord& r, int slot, qint32 baudIndex, qint32 parity)
{
    if (const std::optional<quint32> rate = baud_rate_of_index(baudIndex)) r.set_u32(bankk::Ser_Baud + 4 * slot, *rate);
    r.set_u8(bankk::Ser_Parity + slot, parity);
    r.set_u8(bankk::Ser_DataBits + slot, 8);
    r.set_u8(bankk::Ser_Extra + slot, 0);
}

QString octets_text(const BankKRecord& r, int offset)
{
    return QStringLiteral("%1.%2.%3.%4").arg(r.u8(offset)).arg(r.u8(offset + 1)).arg(r.u8(offset + 2)).arg(r.u8(offset + 3));
}

quint16 le16(const QByteArray& b, int offset)
{
    return quint16(quint8(b[offset]) | quint8(b[offset + 1]) << 8);
}

} // namespace

quint16 BankKRecord::u16(int offset) const
{
    return quint16(u8(offset) | u8(offset + 1) << 8);
}

quint32 BankKRecord::u32(int offset) const
{
    return quint32(u16(offset)) | quint32(u16(offset + 2)) << 16;
}

void BankKRecord::set_u8(int offset, qint64 value)
{
    bytes[size_t(offset)] = quint8(value);
}

void BankKRecord::set_u16(int offset, qint64 value)
{
    set_u8(offset, value);
    set_u8(offset + 1, value >> 8);
}

void BankKRecord::set_u32(int offset, qint64 value)
{
    set_u16(offset, value);
    set_u16(offset + 2, value >> 16);
}

quint32 BankKRecord::sum() const
{
    quint32 total = 0;
    for (int i = 0; i < bankk::Checksum; ++i) total += bytes[size_t(i)];
    return total;
}

std::optional<quint32> baud_rate_of_index(qint64 index)
{
    static constexpr quint32 kRates[] = {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
    if (index < 0 || index >= qint64(std::size(kRates))) return std::nullopt;
    return kRates[index];
}

void DeviceImage::Build_Bank(const ParGenSource& source)
{
    qsizetype position = 0;
    put_u32(bankBuffer_, position, kBankHeaderSize);
    bankLength_ = position;
    if (!source) return;
    const ParGenDocument& d = *source;
    put_u8(bankBuffer_, position, value_of(d, Port_0_Baud, 7));
    put_u8(bankBuffer_, position, value_of(d, Port_0_Par, 0));
    put_u8(bankBuffer_, position, value_of(d, Port_0_DevID, 10));
    put_u8(bankBuffer_, position, value_of(d, Port_1_Port, 1));
    put_u8(bankBuffer_, position, value_of(d, Port_1_Baud, 7));
    put_u8(bankBuffer_, position, value_of(d, Port_1_Par, 0));
    put_u8(bankBuffer_, position, value_of(d, Port_1_DevID, 10));
    put_u16(bankBuffer_, position, value_of(d, Opt_Off_Reg, 0));
    put_u16(bankBuffer_, position, value_of(d, Opt_Off_Status, 0));
    put_u8(bankBuffer_, position, value_of(d, Port_0_BroadCast, 0));
    put_u8(bankBuffer_, position, value_of(d, Port_1_BroadCast, 0));
    bankLength_ = position;
}

void DeviceImage::Build_BankK(const ParGenSource& source)
{
    Default_BankK();
    Read_BankK(source);
    bankKLength_ = Append_BankK(record, 0, bankKBuffer_);
}

void DeviceImage::Default_BankK()
{
    record.bytes.fill(0);
    record.set_u32(bankk::Fixed_250000_A, 250000);
    record.set_u32(bankk::Fixed_250000_B, 250000);
    record.set_u32(bankk::Fixed_9600, 9600);
    set_octets(record, bankk::Eth_IP, {192, 168, 2, 205});
    set_octets(record, bankk::Eth_Mask, {255, 255, 255, 0});
    set_octets(record, bankk::Eth_Gateway, {255, 255, 255, 255});
    record.set_u16(bankk::Fixed_10000, 10000);
    record.set_u16(bankk::Fixed_10001_A, 10001);
    record.set_u16(bankk::Fixed_10001_B, 10001);
    for (int i = 0; i < bankk::Ser_DataBits_Count; ++i) record.set_u8(bankk::Ser_DataBits + i, 8);
}

void DeviceImage::Read_BankK(const ParGenSource& source)
{
    if (!source) return;
    const ParGenDocument& d = *source;
    set_slot(record, 0, value_of(d, Port_0_Baud, 7), value_of(d, Port_0_Par, 0));
    record.set_u8(bankk::Dev_ID, value_of(d, Port_0_DevID, 10));
    quint8 flags = 0;
    if (is_set(d, Port_0_BroadCast)) flags |= 0x02;
    // A missing Port_1_Port leaves bit 0 clear (RS232, slot 3) while the bank
    // image falls back to 1 (RS485): the two images have always differed here
    // and are kept byte for byte.
    if (is_set(d, Port_1_Port)) flags |= 0x01;
    const int slot = (flags & 0x01) ? 2 : 3;
    set_slot(record, slot, value_of(d, Port_1_Baud, 7), value_of(d, Port_1_Par, 0));
    record.set_u8(bankk::Dev_ID + 1, value_of(d, Port_1_DevID, 10));
    if (is_set(d, Port_1_BroadCast)) flags |= 0x04;
    record.set_u8(bankk::Port_Flags, flags);
    record.set_u16(bankk::Off_Reg, value_of(d, Opt_Off_Reg, 0));
    record.set_u16(bankk::Off_Status, value_of(d, Opt_Off_Status, 0));
    set_octets(record, bankk::Eth_IP,
               {value_of(d, Ethernet_IP1, 192), value_of(d, Ethernet_IP2, 168), value_of(d, Ethernet_IP3, 0),
                value_of(d, Ethernet_IP4, 10)});
    set_octets(record, bankk::Eth_Mask,
               {value_of(d, Ethernet_SM1, 255), value_of(d, Ethernet_SM2, 255), value_of(d, Ethernet_SM3, 255),
                value_of(d, Ethernet_SM4, 0)});
    set_octets(record, bankk::Eth_Gateway,
               {value_of(d, Ethernet_GAT1, 192), value_of(d, Ethernet_GAT2, 168), value_of(d, Ethernet_GAT3, 0),
                value_of(d, Ethernet_GAT4, 1)});
    // A gateway that is not in use goes out as all ones, whatever its octets.
    if (!is_set(d, Ethernet_EN_GAT)) set_octets(record, bankk::Eth_Gateway, {255, 255, 255, 255});
}

qsizetype DeviceImage::Append_BankK(BankKRecord& record, qsizetype position, std::span<quint8> buffer)
{
    record.set_u32(bankk::Checksum, record.sum());
    if (position < 0 || qsizetype(buffer.size()) - position < kBankKSize) return position;
    std::copy(record.bytes.begin(), record.bytes.end(), buffer.begin() + position);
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

int Get_DevideType(const ParGenSource& source)
{
    return source && is_set(*source, Device_Type_Type) ? 1 : 0;
}

ImageSource read_image_source(const QString& parGenFile)
{
    ImageSource result;
    // Anything of that name but nothing at all is read, so a folder or a
    // FIFO named ParGen.xml is refused here as everywhere else.
    if (!entry_exists(parGenFile)) return result;
    const FileRead file = read_whole_file(parGenFile);
    if (!file.error.isEmpty()) {
        result.error = file.error;
        return result;
    }
    QString problem;
    result.source = parse_par_gen(file.data, &problem, parGenFile);
    if (!result.source) result.error = problem;
    return result;
}

QString bank_path(const QString& projectDir)
{
    return join_path(join_path(projectDir, QStringLiteral("bin")), QStringLiteral("bank.bin"));
}

QString bankK_path(const QString& projectDir)
{
    return join_path(join_path(projectDir, QStringLiteral("bin")), QStringLiteral("bankK.bin"));
}

QString Save_Bank(const QString& projectDir, const DeviceImage& image)
{
    return write_file_atomic(bank_path(projectDir), image.bank());
}

QString Save_BankK(const QString& projectDir, const DeviceImage& image)
{
    return write_file_atomic(bankK_path(projectDir), image.bankK());
}

QString previousImagesDir(const QString& projectDir)
{
    return join_path(join_path(projectDir, QStringLiteral("bin")), QStringLiteral("previous"));
}

QString keepPreviousImages(const QString& projectDir, const QByteArray& bank, const QByteArray& bankK)
{
    const QString dir = previousImagesDir(projectDir);
    const std::pair<QString, const QByteArray*> images[] = {{bank_path(projectDir), &bank},
                                                            {bankK_path(projectDir), &bankK}};
    std::vector<std::pair<QString, QByteArray>> keep;
    QStringList stale;
    bool changed = false;
    for (const auto& [path, next] : images) {
        const QString kept = join_path(dir, QFileInfo(path).fileName());
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
            // Nothing to keep; an older copy would pair with the wrong image.
            stale << kept;
            changed = true;
            continue;
        }
        const FileRead current = read_whole_file(path);
        if (!current.error.isEmpty()) return current.error;
        changed = changed || current.data != *next;
        keep.push_back({kept, current.data});
    }
    // A build that changes nothing keeps the generation before it.
    if (!changed || keep.empty()) return {};
    if (!QDir().mkpath(dir)) {
        return QStringLiteral("The folder \"%1\" cannot be created.").arg(QDir::toNativeSeparators(dir));
    }
    if (const QString error = write_files_atomic(keep); !error.isEmpty()) return error;
    for (const QString& path : stale) QFile::remove(path);
    return {};
}

ImageBuild build_and_save_images(const QString& parGenFile, const QString& projectDir)
{
    ImageBuild build;
    // The temporary files and the renames would go through a linked folder
    // to wherever it leads.
    const QString binDir = join_path(projectDir, QStringLiteral("bin"));
    if (QFileInfo(binDir).isSymLink()) {
        build.error = QStringLiteral("Cannot write file \"%1\": the folder \"%2\" is a symbolic link")
                          .arg(QDir::toNativeSeparators(bank_path(projectDir)), QDir::toNativeSeparators(binDir));
        return build;
    }
    const ImageSource input = read_image_source(parGenFile);
    if (!input.error.isEmpty()) {
        build.error = input.error;
        return build;
    }
    DeviceImage image;
    image.Build_Bank(input.source);
    image.Build_BankK(input.source);
    // "What did the device get last time?" must have an answer after every
    // build; without the copy the images are not replaced.
    build.error = keepPreviousImages(projectDir, image.bank(), image.bankK());
    if (!build.error.isEmpty()) return build;
    // Both images are written and synced before either replaces its old
    // version, so a failed write leaves the pair as it was.
    build.error = write_files_atomic({{bank_path(projectDir), image.bank()}, {bankK_path(projectDir), image.bankK()}});
    build.deviceType = Get_DevideType(input.source);
    return build;
}

ImagePairState image_pair_state(const QString& parGenFile, const QString& projectDir)
{
    ImagePairState state;
    const ImageSource input = read_image_source(parGenFile);
    if (!input.error.isEmpty()) {
        state.error = input.error;
        return state;
    }
    DeviceImage image;
    image.Build_Bank(input.source);
    image.Build_BankK(input.source);
    const auto compare = [&](const QString& path, const QByteArray& built, ImagePairState::Image& out) {
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return;
        const FileRead file = read_whole_file(path);
        if (!file.error.isEmpty()) {
            if (state.error.isEmpty()) state.error = file.error;
            out = ImagePairState::Image::Stale;
            return;
        }
        out = file.data == built ? ImagePairState::Image::Current : ImagePairState::Image::Stale;
    };
    compare(bank_path(projectDir), image.bank(), state.bank);
    compare(bankK_path(projectDir), image.bankK(), state.bankK);
    return state;
}

ImageReport inspect_image(const QByteArray& bytes)
{
    ImageReport report;
    const auto field = [&](const QString& name, qint64 value) {
        report.lines << QStringLiteral("%1=%2").arg(name).arg(value);
    };
    if (bytes.size() == kBankHeaderSize || bytes.size() == kBankSize) {
        report.kind = ImageReport::Kind::Bank;
        report.lines << QStringLiteral("image=bank");
        const quint32 header = quint32(le16(bytes, 0)) | quint32(le16(bytes, 2)) << 16;
        field(QStringLiteral("header"), qint64(header));
        if (bytes.size() == kBankSize) {
            static const char* const kBytes[] = {"Port_0_Baud", "Port_0_Par",  "Port_0_DevID", "Port_1_Port",
                                                 "Port_1_Baud", "Port_1_Par", "Port_1_DevID"};
            for (int i = 0; i < 7; ++i) field(QLatin1String(kBytes[i]), quint8(bytes[4 + i]));
            field(QStringLiteral("Opt_Off_Reg"), le16(bytes, 11));
            field(QStringLiteral("Opt_Off_Status"), le16(bytes, 13));
            field(QStringLiteral("Port_0_BroadCast"), quint8(bytes[15]));
            field(QStringLiteral("Port_1_BroadCast"), quint8(bytes[16]));
        }
        // Every inspection ends with the same verdict line, so scripts read
        // one answer for both images.
        report.checksumOk = header == 4;
        report.lines << (report.checksumOk ? QStringLiteral("checksum=ok") : QStringLiteral("checksum=bad"));
        return report;
    }
    if (bytes.size() != kBankKSize) return report;
    report.kind = ImageReport::Kind::BankK;
    BankKRecord r;
    std::copy(bytes.begin(), bytes.end(), r.bytes.begin());
    report.lines << QStringLiteral("image=bankK");
    report.lines << QStringLiteral("Eth_IP=") + octets_text(r, bankk::Eth_IP);
    report.lines << QStringLiteral("Eth_Mask=") + octets_text(r, bankk::Eth_Mask);
    report.lines << QStringLiteral("Eth_Gateway=") + octets_text(r, bankk::Eth_Gateway);
    for (int s = 0; s < bankk::Ser_Slots; ++s) field(QStringLiteral("Ser_Baud[%1]").arg(s), r.u32(bankk::Ser_Baud + 4 * s));
    for (int s = 0; s < bankk::Ser_Slots; ++s) field(QStringLiteral("Ser_Parity[%1]").arg(s), r.u8(bankk::Ser_Parity + s));
    for (int s = 0; s < bankk::Ser_Slots; ++s) field(QStringLiteral("Ser_Extra[%1]").arg(s), r.u8(bankk::Ser_Extra + s));
    for (int s = 0; s < bankk::Ser_DataBits_Count; ++s) {
        field(QStringLiteral("Ser_DataBits[%1]").arg(s), r.u8(bankk::Ser_DataBits + s));
    }
    field(QStringLiteral("Port_Flags"), r.u8(bankk::Port_Flags));
    field(QStringLiteral("Dev_ID[0]"), r.u8(bankk::Dev_ID));
    field(QStringLiteral("Dev_ID[1]"), r.u8(bankk::Dev_ID + 1));
    field(QStringLiteral("Off_Reg"), r.u16(bankk::Off_Reg));
    field(QStringLiteral("Off_Status"), r.u16(bankk::Off_Status));
    field(QStringLiteral("Checksum"), r.u32(bankk::Checksum));
    report.checksumOk = r.u32(bankk::Checksum) == r.sum();
    report.lines << (report.checksumOk ? QStringLiteral("checksum=ok") : QStringLiteral("checksum=bad"));
    return report;
}

QStringList imageDifferences(const ImageReport& before, const ImageReport& after)
{
    const auto fields = [](const ImageReport& report) {
        std::vector<std::pair<QString, QString>> out;
        for (const QString& line : report.lines) {
            const qsizetype eq = line.indexOf(u'=');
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
        differences << QStringLiteral("%1: %2 -> %3")
                           .arg(name, old.value_or(QStringLiteral("-")), now.value_or(QStringLiteral("-")));
    };
    for (const auto& [name, value] : a) compare(name);
    for (const auto& [name, value] : b) {
        if (!valueIn(a, name)) compare(name);
    }
    return differences;
}
