/*
 * Helpers shared by the windows: keeping top-level windows inside their screen's free area,
 * picking a muted text colour by contrast, a label that acts like a button, and builders for the
 * standard title panel, dialog button panel and close row. centerOnScreen and keepOnScreen both
 * work on the outer frame, clamping its top-left corner into the available area. setMutedText
 * passes the label's own palette colours through mutedTextColour, which mixes and tests them with
 * the luminance and contrast helpers.
 */
#include "gui/widgets/Widgets.h"

#include <algorithm>
#include <cmath>

#include <QDialog>
#include <QGuiApplication>
#include <QLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace cs48213::gui {

namespace {

// Recurses into nested layouts, since a widget may sit in a sub-layout of its parent's layout.
bool layoutHolds(const QLayout* layout, const QWidget* widget)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget) return true;
        if (item->layout() && layoutHolds(item->layout(), widget)) return true;
    }
    return false;
}

// Only the parent's layout is searched, so a widget in no layout, or a top-level one, counts as
// placed by hand.
bool placedByLayout(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    return parent && parent->layout() && layoutHolds(parent->layout(), widget);
}

double relativeLuminance(const QColor& colour)
{
    // Each 0..1 channel is linearised before weighting, with green weighing most; white gives 1
    // and black 0.
    const auto channel = [](double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

// Blends each channel in a straight line: a share of 0 gives `from` and 1 gives `to`. The result
// is opaque.
QColor mix(const QColor& from, const QColor& to, double share)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * share),
                            float(a.greenF() + (b.greenF() - a.greenF()) * share),
                            float(a.blueF() + (b.blueF() - a.blueF()) * share));
}

} // namespace

void setCaption(QLabel* label, const QString& text)
{
    label->setText(text);
    if (!placedByLayout(label)) label->adjustSize();
}

void centerOnScreen(QWidget* window)
{
    // A window not yet shown may have no screen, so the primary one is used; with no screen at all
    // nothing moves.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    // The frame the platform draws around the window is known once the
    // window exists; before that it would count as nothing and the frame
    // would stick out of a screen the window just fits.
    if (!window->testAttribute(Qt::WA_WState_Created)) window->winId();
    const QRect frame = window->frameGeometry();
    // The decoration's size (title bar, borders) is taken off the free area, so the inner size is
    // fitted to what is left.
    const QSize frameExtra = frame.size() - window->size();
    const QSize room = available.size() - frameExtra;
    const QSize size = window->size();
    if (size.width() > room.width() || size.height() > room.height()) {
        const QSize fitted = size.boundedTo(room);
        // A layout that fixes the window to its contents would undo the fit.
        if (window->layout() && window->layout()->sizeConstraint() == QLayout::SetFixedSize) {
            window->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        }
        // A fixed side stays fixed, at the size that fits.
        const bool fixedWidth = window->minimumWidth() == window->maximumWidth();
        const bool fixedHeight = window->minimumHeight() == window->maximumHeight();
        // Minimums are lowered to the fit, or the resize below would be held above it.
        window->setMinimumSize(window->minimumSize().boundedTo(fitted));
        if (fixedWidth) window->setMaximumWidth(fitted.width());
        if (fixedHeight) window->setMaximumHeight(fitted.height());
        window->resize(fitted);
    }
    const QSize outer = window->size() + frameExtra;
    // On a free area 1920 px wide starting at x = 0, an outer width of 800 gives 960 − 400 = 560,
    // which is within 0..1120. If the window is still wider than the area, the max makes the left
    // edge the bound, so its left side stays visible.
    QPoint topLeft = available.center() - QPoint(outer.width() / 2, outer.height() / 2);
    topLeft.setX(std::clamp(topLeft.x(), available.left(), std::max(available.left(), available.right() + 1 - outer.width())));
    topLeft.setY(std::clamp(topLeft.y(), available.top(), std::max(available.top(), available.bottom() + 1 - outer.height())));
    window->move(topLeft);
}

QRect availableArea(const QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void keepOnScreen(QWidget* window)
{
    const QRect available = availableArea(window);
    if (available.isEmpty()) return;
    const QRect frame = window->frameGeometry();
    // Frame minus geometry is the decoration's size; the window's own size is left alone.
    const QSize frameExtra = frame.size() - window->geometry().size();
    const QSize outer = window->size() + frameExtra;
    QPoint topLeft = frame.topLeft();
    // A frame at x = 1500 with an outer width of 600 on a free area of 0..1919 moves to 1920 − 600
    // = 1320. A frame already inside is not moved at all.
    topLeft.setX(std::clamp(topLeft.x(), available.left(), std::max(available.left(), available.right() + 1 - outer.width())));
    topLeft.setY(std::clamp(topLeft.y(), available.top(), std::max(available.top(), available.bottom() + 1 - outer.height())));
    if (topLeft != frame.topLeft()) window->move(topLeft);
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The lighter luminance plus 0.05 over the darker plus 0.05: white on black gives 1.05 / 0.05
    // = 21, and equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor mutedTextColour(const QColor& text, const QColor& background)
{
    // 4.6 rather than 4.5 leaves room for the rounding to 8-bit channels.
    for (double share = 0.5; share > 0.0; share -= 0.05) {
        const QColor muted = mix(text, background, share);
        if (contrastRatio(muted, background) >= 4.6) return muted;
    }
    return text;
}

void setMutedText(QLabel* label)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     mutedTextColour(palette.color(QPalette::WindowText), palette.color(QPalette::Window)));
    label->setPalette(palette);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A click counts only when the button is released inside the label, so dragging off cancels it
    // as it would on a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

void ClickLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // These keys are consumed here; any other key goes on to QLabel.
        emit clicked();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void ClickLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 1));
    painter.setBrush(Qt::NoBrush);
    // Shrunk by one on the right and bottom so the 1 px frame lies inside the label.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TitlePanel makeTitlePanel(QWidget* parent, int height)
{
    TitlePanel t;
    t.panel = makeControl<QWidget>(parent, "P_Title");
    t.panel->setFixedHeight(height);
    t.code = makeControl<QLabel>(t.panel, "L_SW_Code");
    t.description = makeControl<QLabel>(t.panel, "L_SW_Desc");
    QFont code = t.code->font();
    code.setPixelSize(28);
    code.setBold(true);
    t.code->setFont(code);
    QFont desc = t.description->font();
    desc.setBold(true);
    t.description->setFont(desc);
    // Both labels are greyed against their own palette's window colour.
    for (QLabel* l : {t.code, t.description}) setMutedText(l);
    auto* layout = new QVBoxLayout(t.panel);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(2);
    layout->addWidget(t.code);
    layout->addWidget(t.description);
    layout->addStretch();
    return t;
}

ButtonPanel makeButtonPanel(QWidget* parent, const char* confirmName, const char* cancelName,
                              ToolIcon confirmIcon)
{
    ButtonPanel b;
    b.panel = makeControl<QWidget>(parent, "P_Button");
    b.panel->setFixedHeight(40);
    b.confirm = makeControl<QPushButton>(b.panel, confirmName);
    b.cancel = makeControl<QPushButton>(b.panel, cancelName);
    b.confirm->setIcon(toolIcon(confirmIcon));
    b.cancel->setIcon(toolIcon(ToolIcon::Cancel));
    for (QPushButton* button : {b.confirm, b.cancel}) {
        // Without this, a button in a dialog becomes the default while it has focus and takes
        // Enter.
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
    }
    auto* row = new QHBoxLayout(b.panel);
    row->setContentsMargins(8, 6, 8, 6);
    row->addStretch();
    row->addWidget(b.confirm, 0, Qt::AlignTop);
    row->addWidget(b.cancel, 0, Qt::AlignTop);
    return b;
}

QHBoxLayout* makeCloseRow(QDialog* box, const QString& text)
{
    auto* close = makeControl<QPushButton>(box, "Btn_Close");
    close->setText(text);
    // Clicking accepts the box, closing it with the accepted result.
    QObject::connect(close, &QPushButton::clicked, box, &QDialog::accept);
    // Created without a parent; the caller must add it to a layout, which then owns it.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch();
    row->addWidget(close);
    return row;
}

} // namespace cs48213::gui
