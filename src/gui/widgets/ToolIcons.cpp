#include "gui/widgets/ToolIcons.h"

#include <QImage>
#include <QPixmap>
#include <QResource>

namespace cs48213::gui {

namespace {

// An icon from a resource of raw square pictures, one per size in `sizes`,
// each as premultiplied ARGB32 rows. Stored uncompressed, so the pixels are
// read in place; a resource that is missing or too short gives the sizes it
// holds completely.
template <size_t N>
QIcon iconFromPixels(const QString& resource, const int (&sizes)[N])
{
    QIcon out;
    const QResource file(resource);
    const auto* pixels = file.isValid() && file.compressionAlgorithm() == QResource::NoCompression
        ? file.data() : nullptr;
    qint64 offset = 0;
    for (const int size : sizes) {
        const qint64 bytes = qint64(size) * size * 4;
        if (!pixels || offset + bytes > file.size()) break;
        const QImage image(pixels + offset, size, size, size * 4, QImage::Format_ARGB32_Premultiplied);
        out.addPixmap(QPixmap::fromImage(image));
        offset += bytes;
    }
    return out;
}

} // namespace

QIcon toolIcon(ToolIcon icon)
{
    return iconFromPixels(QStringLiteral(":/icons/%1.rgba").arg(QLatin1String(toolIconName(icon))), kToolIconSizes);
}

QIcon windowIconOfTool()
{
    return iconFromPixels(QStringLiteral(":/window-icon/cs48213.rgba"), kWindowIconSizes);
}

} // namespace cs48213::gui
