/*
 * Reads a flag picture's stated size through QImageReader before any pixel is decoded, then checks
 * the decoded image again, and returns either the image or the reason it was refused as a failure.
 */
#include "gui/widgets/FlagPicture.h"

#include <QBuffer>
#include <QImageReader>

namespace cs48213::gui {

Result<QImage> decodeFlagPicture(const QByteArray& bytes)
{
    // QBuffer takes a pointer to a modifiable byte array, so the const input is copied; the buffer
    // only reads it.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) return failure(QStringLiteral("the picture cannot be read"));
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    // A format whose header gives no size leaves an invalid size here, and such a picture is
    // refused rather than decoded to find out.
    if (!size.isValid()) return failure(QStringLiteral("it is not a picture that states its size"));
    if (size.width() > kMaxFlagSide || size.height() > kMaxFlagSide) {
        return failure(QStringLiteral("the picture is %1 x %2 pixels; a flag may have at most %3 x %3")
                           .arg(size.width())
                           .arg(size.height())
                           .arg(kMaxFlagSide));
    }
    QImage image = reader.read();
    if (image.isNull()) return failure(reader.errorString());
    // The header may understate what the decoder then made of the data.
    if (image.width() > kMaxFlagSide || image.height() > kMaxFlagSide) {
        return failure(QStringLiteral("the picture is larger than %1 x %1 pixels").arg(kMaxFlagSide));
    }
    return image;
}

} // namespace cs48213::gui
