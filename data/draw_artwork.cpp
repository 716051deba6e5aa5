// Draws the pictures the tool ships: the flags beside the language names in
// the options window and the application icon at the sizes desktops ask for.
// They are drawn here rather than kept as binary files, so every picture can
// be read, reviewed and changed as code.
//
//   cs48213_draw_artwork FLAG_DIR ICON_DIR
//
// writes FLAG_DIR/<Language>.bmp and FLAG_DIR/DefaultFlag.bmp (48 x 32, the
// options window's flag size), ICON_DIR/<n>x<n>/cs48213.png for the desktop,
// and ICON_DIR/cs48213.rgba, the same sizes as raw premultiplied ARGB32 rows,
// smallest first, which the windows carry compiled in (see
// gui/widgets/ToolIcons.h). Every file is written to a temporary file first
// and renamed, so a failed run leaves no half-written picture behind.

#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "gui/widgets/ToolIcons.h"

namespace cs48213 {
namespace {

constexpr QSize kFlagSize(48, 32);
// The options window draws this colour see-through.
const QColor kSeeThrough(0xFF, 0x00, 0xFF);
const QColor kFlagFrame(0x60, 0x60, 0x60);

// The field of a flag, inside its one-pixel frame.
constexpr QRect kField(1, 1, 46, 30);

void stripes(QPainter& p, const QList<QColor>& colours, Qt::Orientation orientation,
             const QList<int>& weights = {})
{
    int total = 0;
    for (int i = 0; i < colours.size(); ++i) total += weights.isEmpty() ? 1 : weights[i];
    const int length = orientation == Qt::Horizontal ? kField.width() : kField.height();
    int done = 0;
    int start = 0;
    for (int i = 0; i < colours.size(); ++i) {
        done += weights.isEmpty() ? 1 : weights[i];
        // Rounded borders keep the stripes of one flag as equal as whole pixels allow.
        const int end = (length * done + total / 2) / total;
        const QRect stripe = orientation == Qt::Horizontal
            ? QRect(kField.left() + start, kField.top(), end - start, kField.height())
            : QRect(kField.left(), kField.top() + start, kField.width(), end - start);
        p.fillRect(stripe, colours[i]);
        start = end;
    }
}

void drawUnionFlag(QPainter& p)
{
    const QColor blue(0x01, 0x21, 0x69), red(0xC8, 0x10, 0x2E);
    p.fillRect(kField, blue);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF tl = kField.topLeft(), br = QPointF(kField.right() + 1, kField.bottom() + 1);
    const QPointF tr(br.x(), tl.y()), bl(tl.x(), br.y());
    const double h = kField.height();
    p.setPen(QPen(Qt::white, h / 5.0, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(tl, br);
    p.drawLine(tr, bl);
    p.setPen(QPen(red, h / 15.0 + 0.5, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(tl, br);
    p.drawLine(tr, bl);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPoint c = kField.center() + QPoint(1, 1);
    p.fillRect(QRect(kField.left(), c.y() - 5, kField.width(), 10), Qt::white);
    p.fillRect(QRect(c.x() - 5, kField.top(), 10, kField.height()), Qt::white);
    p.fillRect(QRect(kField.left(), c.y() - 3, kField.width(), 6), red);
    p.fillRect(QRect(c.x() - 3, kField.top(), 6, kField.height()), red);
}

// A flag for a language without its own: a globe on a pale field.
void drawDefaultFlag(QPainter& p)
{
    p.fillRect(kField, QColor(0xEE, 0xF1, 0xF4));
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x3A, 0x6E, 0xA5);
    const QPointF c(24.0, 16.0);
    const double r = 11.0;
    p.setPen(QPen(ink, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(ink, 1.1));
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    const double dy = r * 0.5, dx = r * 0.866;
    p.drawLine(QPointF(c.x() - dx, c.y() - dy), QPointF(c.x() + dx, c.y() - dy));
    p.drawLine(QPointF(c.x() - dx, c.y() + dy), QPointF(c.x() + dx, c.y() + dy));
}

struct Flag {
    const char* name;   // the language file's name without ".lng", UTF-8
    std::function<void(QPainter&)> draw;
};

const QList<Flag>& flags()
{
    static const QList<Flag> list = {
        {"English", drawUnionFlag},
        {"Italiano", [](QPainter& p) {
             stripes(p, {QColor(0x00, 0x92, 0x46), Qt::white, QColor(0xCE, 0x2B, 0x37)}, Qt::Horizontal);
         }},
        {"Deutsch", [](QPainter& p) {
             stripes(p, {Qt::black, QColor(0xDD, 0x00, 0x00), QColor(0xFF, 0xCE, 0x00)}, Qt::Vertical);
         }},
        {"Fran\xC3\xA7" "ais", [](QPainter& p) {
             stripes(p, {QColor(0x00, 0x26, 0x54), Qt::white, QColor(0xED, 0x29, 0x39)}, Qt::Horizontal);
         }},
        {"Espa\xC3\xB1" "ol", [](QPainter& p) {
             stripes(p, {QColor(0xAA, 0x15, 0x1B), QColor(0xF1, 0xBF, 0x00), QColor(0xAA, 0x15, 0x1B)},
                     Qt::Vertical, {1, 2, 1});
         }},
        {"DefaultFlag", drawDefaultFlag},
    };
    return list;
}

QImage drawFlag(const Flag& flag)
{
    QImage image(kFlagSize, QImage::Format_RGB32);
    image.fill(kFlagFrame);
    {
        QPainter p(&image);
        p.setClipRect(kField);
        flag.draw(p);
    }
    // Cut-off corners, see-through, so the flag does not look like a hard box.
    for (const QPoint corner : {QPoint(0, 0), QPoint(47, 0), QPoint(0, 31), QPoint(47, 31)}) {
        image.setPixelColor(corner, kSeeThrough);
    }
    return image;
}

// The icon: a converter box with a connector on each side and two arrows
// passing data both ways, on a blue tile. data/icons/cs48213.svg draws the
// same shapes in the same 256-unit square; keep the two alike.
QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    p.setPen(Qt::NoPen);

    QLinearGradient tile(0, 8, 0, 248);
    tile.setColorAt(0, QColor(0x2B, 0x6C, 0xA3));
    tile.setColorAt(1, QColor(0x12, 0x3A, 0x5E));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(8, 8, 240, 240), 44, 44);

    const QColor connector(0xF2, 0xA3, 0x3A);
    p.setBrush(connector);
    p.drawRoundedRect(QRectF(30, 100, 30, 56), 6, 6);
    p.drawRoundedRect(QRectF(196, 100, 30, 56), 6, 6);

    p.setBrush(QColor(0xF4, 0xF7, 0xFA));
    p.drawRoundedRect(QRectF(52, 72, 152, 112), 16, 16);

    QPainterPath arrows;
    arrows.addPolygon(QPolygonF({QPointF(78, 96), QPointF(146, 96), QPointF(146, 84), QPointF(178, 104),
                                 QPointF(146, 124), QPointF(146, 112), QPointF(78, 112)}));
    arrows.closeSubpath();
    arrows.addPolygon(QPolygonF({QPointF(178, 144), QPointF(110, 144), QPointF(110, 132), QPointF(78, 152),
                                 QPointF(110, 172), QPointF(110, 160), QPointF(178, 160)}));
    arrows.closeSubpath();
    p.setBrush(QColor(0x1E, 0x5A, 0x8C));
    p.drawPath(arrows);
    return image;
}

bool writeImage(const QImage& image, const QString& path, const char* format)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, format) || !file.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(QDir::toNativeSeparators(path)),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

bool writeBytes(const QByteArray& bytes, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(QDir::toNativeSeparators(path)),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

bool makeFolder(const QString& path)
{
    if (QDir().mkpath(path)) return true;
    std::fprintf(stderr, "cannot create the folder %s\n", qPrintable(QDir::toNativeSeparators(path)));
    return false;
}

} // namespace
} // namespace cs48213

int main(int argc, char* argv[])
{
    using namespace cs48213;
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FLAG_DIR ICON_DIR\n", argv[0]);
        return 2;
    }
    const QString flagDir = QString::fromLocal8Bit(argv[1]);
    const QString iconDir = QString::fromLocal8Bit(argv[2]);
    if (!makeFolder(flagDir)) return 1;
    for (const Flag& flag : flags()) {
        const QString path = flagDir + u'/' + QString::fromUtf8(flag.name) + QStringLiteral(".bmp");
        if (!writeImage(drawFlag(flag), path, "BMP")) return 1;
    }
    QByteArray pixels;
    for (const int size : gui::kDesktopIconSizes) {
        const QString folder = iconDir + QStringLiteral("/%1x%1").arg(size);
        if (!makeFolder(folder)) return 1;
        const QImage icon = drawIcon(size);
        if (!writeImage(icon, folder + QStringLiteral("/cs48213.png"), "PNG")) return 1;
        if (std::find(std::begin(gui::kWindowIconSizes), std::end(gui::kWindowIconSizes), size) ==
            std::end(gui::kWindowIconSizes)) {
            continue;
        }
        for (int y = 0; y < size; ++y) pixels.append(reinterpret_cast<const char*>(icon.constScanLine(y)), size * 4);
    }
    return writeBytes(pixels, iconDir + QStringLiteral("/cs48213.rgba")) ? 0 : 1;
}
