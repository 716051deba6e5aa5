/*
 * Paints three controls by hand. StepButton lets the style draw its face and focus mark with the
 * caption and picture removed, then places them from the left itself. IconButton draws a rounded
 * hover or press face and a focus ring around its centred picture. OutlineFrame draws a one-pixel
 * outline. Both buttons use the icon's disabled mode when disabled and its On state when checked.
 */
#include "gui/widgets/PaintedControls.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace cs48213::gui {

namespace {

QIcon::Mode iconMode(const QPushButton& button)
{
    return button.isEnabled() ? QIcon::Normal : QIcon::Disabled;
}

} // namespace

StepButton::StepButton(QWidget* parent) : QPushButton(parent) {}

QSize StepButton::sizeHint() const
{
    // This matches paintEvent's layout, and mnemonic ampersands are not counted. A 60 px caption
    // with a 24 px picture gives 18 + 60 + 24 + 4 = 106 px; the height stays the standard
    // button's.
    int width = 2 * kPadding + fontMetrics().size(Qt::TextShowMnemonic, text()).width();
    if (!icon().isNull()) width += iconSize().width() + kSpacing;
    return {width, QPushButton::sizeHint().height()};
}

void StepButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The face and the focus mark as the style draws them for any button,
    // without its centred contents.
    const QString caption = option.text;
    // Left in, these would be drawn centred by the style, under the picture and caption drawn
    // below.
    option.text.clear();
    option.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, option);

    QRect content = rect().adjusted(kPadding, 0, -kPadding, 0);
    if (!icon().isNull()) {
        const QRect picture(content.left(), (height() - iconSize().height()) / 2, iconSize().width(),
                            iconSize().height());
        icon().paint(&p, picture, Qt::AlignCenter, iconMode(*this), isChecked() ? QIcon::On : QIcon::Off);
        content.setLeft(picture.right() + 1 + kSpacing);
    }
    p.drawItemText(content, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(), isEnabled(), caption,
                   QPalette::ButtonText);
}

IconButton::IconButton(QWidget* parent) : QPushButton(parent)
{
    setFlat(true);
    // Repainted as the mouse comes and goes, for the face under it.
    setAttribute(Qt::WA_Hover);
}

void IconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half the ring width, so the focus stroke, which is centred on the path, stays
    // inside the widget.
    const QRectF outer = QRectF(rect()).adjusted(kRing / 2.0, kRing / 2.0, -kRing / 2.0, -kRing / 2.0);
    QPainterPath shape;
    shape.addRoundedRect(outer, kRadius, kRadius);
    if (isEnabled() && (isDown() || underMouse())) {
        p.fillPath(shape, palette().brush(isDown() ? QPalette::Mid : QPalette::Midlight));
    }
    if (hasFocus()) p.strokePath(shape, QPen(palette().color(QPalette::Highlight), kRing));
    QRect picture(QPoint(), iconSize());
    picture.moveCenter(rect().center());
    icon().paint(&p, picture, Qt::AlignCenter, iconMode(*this), isChecked() ? QIcon::On : QIcon::Off);
}

OutlineFrame::OutlineFrame(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::NoFrame);
}

void OutlineFrame::setColour(const QColor& colour)
{
    colour_ = colour;
    update();
}

void OutlineFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    // Too small for an outline with an inside, so the whole area is filled; this is how a 1 px
    // high frame becomes a line.
    if (r.width() <= 2 || r.height() <= 2) {
        p.fillRect(r, colour_);
        return;
    }
    p.setPen(QPen(colour_, 1));
    // Shrunk by one on the right and bottom so the 1 px pen stays inside the widget.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

} // namespace cs48213::gui
