/*
 * Tests that decodeFlagPicture refuses pictures wider or taller than kMaxFlagSide judging by their
 * header. rleBmp builds a small 8-bit run-length BMP whose header may claim any size, so a huge
 * claimed size costs only a few bytes. A real 24 x 16 BMP must decode with its size and colour
 * kept, and one at exactly the bound must pass. Claims over the bound on either side, non-picture
 * bytes and empty input are all refused.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include "gui/widgets/FlagPicture.h"

using namespace cs48213::gui;

namespace {

// An 8-bit run-length coded BMP of `width` x `height` whose data is a few
// hundred bytes: the size is what the header claims, not what the file holds.
QByteArray rleBmp(qint32 width, qint32 height)
{
    QByteArray palette;
    // A grey palette of 256 four-byte entries, 1024 bytes in all.
    for (int i = 0; i < 256; ++i) palette += QByteArray(3, char(i)) + '\0';
    QByteArray pixels;
    for (int i = 0; i < 200; ++i) pixels += QByteArray("\xff\x01", 2);
    pixels += QByteArray("\x00\x01", 2);
    // Pixel data starts after the 14-byte file header, the 40-byte info header and the palette: 14
    // + 40 + 1024 = 1078.
    const quint32 offset = 14 + 40 + quint32(palette.size());
    QByteArray bmp("BM");
    // Each value is converted to little-endian before its bytes are appended, so the header is
    // right on any host.
    const auto u32 = [&](quint32 v) { bmp += QByteArray(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 4); };
    const auto u16 = [&](quint16 v) { bmp += QByteArray(reinterpret_cast<const char*>(&(v = qToLittleEndian(v))), 2); };
    // The file size: 1078 bytes before the pixel data plus its 402 bytes, 1480 in all, below the
    // 2048 checked later.
    u32(offset + quint32(pixels.size()));
    u32(0);
    u32(offset);
    u32(40);
    u32(quint32(width));
    u32(quint32(height));
    u16(1);
    u16(8);
    u32(1);   // BI_RLE8
    u32(quint32(pixels.size()));
    u32(2835);
    u32(2835);
    u32(256);
    u32(0);
    return bmp + palette + pixels;
}

TEST(FlagPicture, AFlagWithinTheBoundIsDecoded)
{
    QImage flag(24, 16, QImage::Format_RGB32);
    flag.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(flag.save(&buffer, "BMP"));
    const cs48213::Result<QImage> image = decodeFlagPicture(bytes);
    ASSERT_TRUE(image.has_value()) << image.error().reason.toStdString();
    EXPECT_EQ(image->size(), QSize(24, 16));
    EXPECT_EQ(QColor(image->pixel(12, 8)), QColor(Qt::green));
    // The bound itself is allowed: kMaxFlagSide on both sides decodes.
    EXPECT_TRUE(decodeFlagPicture(rleBmp(kMaxFlagSide, kMaxFlagSide)).has_value());
}

// A 1 KiB file claiming 5000 x 5000 pixels is refused by its header, before
// hundreds of MiB are spent decoding it.
TEST(FlagPicture, AHugePictureIsRefusedByItsHeader)
{
    // One claim far over the bound, and one just over it on each side alone.
    for (const QSize size : {QSize(5000, 5000), QSize(kMaxFlagSide + 1, 10), QSize(10, kMaxFlagSide + 1)}) {
        const QByteArray bytes = rleBmp(size.width(), size.height());
        ASSERT_LT(bytes.size(), 2048);
        const cs48213::Result<QImage> image = decodeFlagPicture(bytes);
        ASSERT_FALSE(image.has_value()) << size.width() << "x" << size.height();
        // The refusal names the claimed size, e.g. "5000 x 5000".
        EXPECT_EQ(image.error().reason, QStringLiteral("the picture is %1 x %2 pixels; a flag may have at most 256 x 256")
                                            .arg(size.width())
                                            .arg(size.height()));
    }
    EXPECT_FALSE(decodeFlagPicture("this is not a picture").has_value());
    EXPECT_FALSE(decodeFlagPicture(QByteArray()).has_value());
}

} // namespace
