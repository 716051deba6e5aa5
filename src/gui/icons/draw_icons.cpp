// Draws the tool's button pictures (see gui/widgets/ToolIcons.h) during the
// build, so each can be read and changed as code, and none depends on the
// desktop's icon theme.
//
//   cs48213_draw_icons OUT_DIR
//
// writes OUT_DIR/<name>.rgba for every ToolIcon: the picture at each of
// kToolIconSizes, smallest first, as raw premultiplied ARGB32 rows. Each file
// is written to a temporary file and renamed, so a failed run leaves no
// half-written picture behind.
//
// Every picture is drawn on a 64 x 64 grid and scaled. The fills are mid-tones
// that keep a 3:1 contrast with light and with dark window backgrounds, under
// white glyphs and inside dark outlines, so each reads on either palette.

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QtMath>

#include <cstdio>

#include "gui/widgets/ToolIcons.h"

namespace cs48213::gui {
namespace {

const QColor kBlue(0x3A, 0x7B, 0xD5), kBlueEdge(0x1A, 0x46, 0x7A);
const QColor kGreen(0x2E, 0x9B, 0x48), kGreenEdge(0x1C, 0x63, 0x2D);
const QColor kRed(0xD9, 0x46, 0x3B), kRedEdge(0x84, 0x1E, 0x17);
const QColor kSlate(0x6E, 0x7D, 0x8C), kSlateEdge(0x2F, 0x38, 0x42);
const QColor kPaper(0xFA, 0xFB, 0xFC), kFold(0xD3, 0xD9, 0xE0);
const QColor kAmber(0xF2, 0xB8, 0x40), kAmberBack(0xD9, 0x96, 0x1C), kAmberEdge(0x8A, 0x5A, 0x08);

constexpr qreal kEdge = 2.5;   // outline width on the 64 grid

QPen edge(const QColor& colour)
{
    return QPen(colour, kEdge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QPen glyph(qreal width, const QColor& colour = Qt::white)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A round badge: the common ground of the plain glyph pictures.
void badge(QPainter& p, const QColor& fill, const QColor& outline)
{
    p.setPen(edge(outline));
    p.setBrush(fill);
    p.drawEllipse(QPointF(32, 32), 28.5, 28.5);
}

void drawAbout(QPainter& p)
{
    badge(p, kBlue, kBlueEdge);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(32, 17.5), 5, 5);
    p.drawRoundedRect(QRectF(27, 26, 10, 23), 3, 3);
}

void drawOptions(QPainter& p)
{
    // A gear: eight teeth around a wheel, a light hub inside.
    QPainterPath gear;
    gear.addEllipse(QPointF(32, 32), 20, 20);
    for (int k = 0; k < 8; ++k) {
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-6, -29, 12, 14), 2, 2);
        QTransform turn;
        turn.translate(32, 32);
        turn.rotate(45.0 * k);
        gear = gear.united(turn.map(tooth));
    }
    p.setPen(edge(kSlateEdge));
    p.setBrush(kSlate);
    p.drawPath(gear.simplified());
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(32, 32), 8.5, 8.5);
}

void drawCross(QPainter& p, const QColor& fill, const QColor& outline)
{
    badge(p, fill, outline);
    p.setPen(glyph(7.5));
    p.drawLine(QPointF(21.5, 21.5), QPointF(42.5, 42.5));
    p.drawLine(QPointF(42.5, 21.5), QPointF(21.5, 42.5));
}

void drawClose(QPainter& p) { drawCross(p, kRed, kRedEdge); }
void drawCancel(QPainter& p) { drawCross(p, kRed, kRedEdge); }

void drawConfirm(QPainter& p)
{
    badge(p, kGreen, kGreenEdge);
    p.setPen(glyph(7.5));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(18, 33), QPointF(28, 43), QPointF(46, 22)}));
}

void drawUpdateDevice(QPainter& p)
{
    // The converter's box with two lights, and an arrow going into it.
    p.setPen(edge(kSlateEdge));
    p.setBrush(kSlate);
    p.drawRoundedRect(QRectF(5, 34, 54, 25), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x7C, 0xE0, 0x8E));
    p.drawEllipse(QPointF(14, 46.5), 3.5, 3.5);
    p.setBrush(QColor(0xFF, 0xC8, 0x4A));
    p.drawEllipse(QPointF(24, 46.5), 3.5, 3.5);
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(34, 44, 18, 5), 2, 2);
    QPainterPath arrow;
    arrow.moveTo(26, 3);
    arrow.lineTo(38, 3);
    arrow.lineTo(38, 17);
    arrow.lineTo(47, 17);
    arrow.lineTo(32, 33);
    arrow.lineTo(17, 17);
    arrow.lineTo(26, 17);
    arrow.closeSubpath();
    p.setPen(edge(kGreenEdge));
    p.setBrush(kGreen);
    p.drawPath(arrow);
}

void drawParameters(QPainter& p)
{
    // A panel of three sliders.
    p.setPen(edge(kSlateEdge));
    p.setBrush(kPaper);
    p.drawRoundedRect(QRectF(5, 7, 54, 50), 6, 6);
    const qreal rows[] = {20, 32, 44};
    const qreal knobs[] = {22, 41, 30};
    for (int i = 0; i < 3; ++i) {
        p.setPen(glyph(4, kSlate));
        p.drawLine(QPointF(13, rows[i]), QPointF(51, rows[i]));
        p.setPen(edge(kBlueEdge));
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(knobs[i], rows[i]), 5.5, 5.5);
    }
}

// A sheet of paper with its corner turned down.
void drawSheet(QPainter& p)
{
    QPainterPath sheet;
    sheet.moveTo(11, 3);
    sheet.lineTo(39, 3);
    sheet.lineTo(53, 17);
    sheet.lineTo(53, 61);
    sheet.lineTo(11, 61);
    sheet.closeSubpath();
    p.setPen(edge(kSlateEdge));
    p.setBrush(kPaper);
    p.drawPath(sheet);
    p.setBrush(kFold);
    p.drawPolygon(QPolygonF({QPointF(39, 3), QPointF(39, 17), QPointF(53, 17)}));
    p.setPen(glyph(3, kFold));
    for (const qreal y : {27.0, 35.0, 43.0}) p.drawLine(QPointF(18, y), QPointF(36, y));
}

void drawNewConfiguration(QPainter& p)
{
    drawSheet(p);
    p.setPen(edge(kGreenEdge));
    p.setBrush(kGreen);
    p.drawEllipse(QPointF(45, 47), 14, 14);
    p.setPen(glyph(5));
    p.drawLine(QPointF(45, 39.5), QPointF(45, 54.5));
    p.drawLine(QPointF(37.5, 47), QPointF(52.5, 47));
}

void drawOpenConfiguration(QPainter& p)
{
    // A folder, its front flap opened forward.
    QPainterPath back;
    back.moveTo(4, 12);
    back.lineTo(22, 12);
    back.lineTo(28, 18);
    back.lineTo(56, 18);
    back.lineTo(56, 56);
    back.lineTo(4, 56);
    back.closeSubpath();
    p.setPen(edge(kAmberEdge));
    p.setBrush(kAmberBack);
    p.drawPath(back);
    p.setBrush(kPaper);
    p.drawRect(QRectF(10, 22, 42, 20));
    QPainterPath front;
    front.moveTo(4, 56);
    front.lineTo(12, 29);
    front.lineTo(61, 29);
    front.lineTo(56, 56);
    front.closeSubpath();
    p.setBrush(kAmber);
    p.drawPath(front);
}

void drawRescanPorts(QPainter& p)
{
    // Two arrows chasing each other round.
    badge(p, kBlue, kBlueEdge);
    p.setPen(glyph(5.5));
    p.setBrush(Qt::NoBrush);
    const QRectF ring(18, 18, 28, 28);
    p.drawArc(ring, 20 * 16, 140 * 16);
    p.drawArc(ring, 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The heads sit at the ends of the arcs (160 and 340 degrees).
    for (const qreal degrees : {160.0, 340.0}) {
        const qreal a = qDegreesToRadians(degrees);
        const QPointF tip(32 + 14 * qCos(a), 32 - 14 * qSin(a));
        QTransform turn;
        turn.translate(tip.x(), tip.y());
        turn.rotate(-degrees);
        p.drawPolygon(turn.map(QPolygonF({QPointF(-7, 0), QPointF(7, 0), QPointF(0, 8)})));
    }
}

void draw(ToolIcon icon, QPainter& p)
{
    switch (icon) {
    case ToolIcon::About: return drawAbout(p);
    case ToolIcon::Options: return drawOptions(p);
    case ToolIcon::Close: return drawClose(p);
    case ToolIcon::UpdateDevice: return drawUpdateDevice(p);
    case ToolIcon::Parameters: return drawParameters(p);
    case ToolIcon::NewConfiguration: return drawNewConfiguration(p);
    case ToolIcon::OpenConfiguration: return drawOpenConfiguration(p);
    case ToolIcon::Confirm: return drawConfirm(p);
    case ToolIcon::Cancel: return drawCancel(p);
    case ToolIcon::RescanPorts: return drawRescanPorts(p);
    }
}

QByteArray pixelsOf(ToolIcon icon)
{
    QByteArray out;
    for (const int size : kToolIconSizes) {
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 64.0, size / 64.0);
        draw(icon, p);
        p.end();
        for (int y = 0; y < size; ++y) out.append(reinterpret_cast<const char*>(image.constScanLine(y)), size * 4);
    }
    return out;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        std::fprintf(stderr, "cs48213_draw_icons: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace
} // namespace cs48213::gui

int main(int argc, char* argv[])
{
    using namespace cs48213::gui;
    if (argc != 2) {
        std::fprintf(stderr, "usage: cs48213_draw_icons OUT_DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cs48213_draw_icons: cannot make %s\n", argv[1]);
        return 1;
    }
    for (const ToolIcon icon : kToolIcons) {
        const QString path = QDir(dir).filePath(QString::fromLatin1(toolIconName(icon)) + QStringLiteral(".rgba"));
        if (!writeFile(path, pixelsOf(icon))) return 1;
    }
    return 0;
}
