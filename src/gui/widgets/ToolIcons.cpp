#include "gui/widgets/ToolIcons.h"

#include <QImage>
#include <QPixmap>
#include <QResource>

namespace cs48213::gui {

QIcon toolIcon(ToolIcon icon)
{
    QIcon out;
    const QResource file(QStringLiteral(":/icons/%1.rgba").arg(QLatin1String(toolIconName(icon))));
    // Stored uncompressed, so the pixels are read in place.
    const auto* pixels = file.isValid() && file.compressionAlgorithm() == QResource::NoCompression
        ? file.data() : nullptr;
    qint64 offset = 0;
    for (const int size : kToolIconSizes) {
        const qint64 bytes = qint64(size) * size * 4;
        if (!pixels || offset + bytes > file.size()) break;
        const QImage image(pixels + offset, size, size, size * 4, QImage::Format_ARGB32_Premultiplied);
        out.addPixmap(QPixmap::fromImage(image));
        offset += bytes;
    }
    return out;
}

QIcon windowIconOfTool()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/window-icon/%1x%1/cs48213.png").arg(size);
        if (QResource(file).isValid()) icon.addFile(file, QSize(size, size));
    }
    return icon;
}

} // namespace cs48213::gui
