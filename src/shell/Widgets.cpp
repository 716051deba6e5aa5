/*
 * Widget helpers shared by the forms: setting a label's text and size, centring a window, a label
 * that reports left clicks, and a grey title panel with a code line and a description line.
 */
#include "shell/Widgets.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

void set_caption(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}

void center_on_screen(QWidget* window)
{
    // Falls back to the primary screen when the window has none yet, and does nothing without any
    // screen. The frame size is used so the whole window, border included, is centred.
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A click counts only when the left button is released inside the label, so pressing and then
    // dragging out cancels it; the base handler runs either way.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QLabel::mouseReleaseEvent(event);
}

TitlePanel make_title_panel(QWidget* parent, int height)
{
    TitlePanel t;
    t.P_Title = make_control<QWidget>(parent, "P_Title");
    t.P_Title->setFixedHeight(height);
    t.L_SW_Code = make_control<QLabel>(t.P_Title, "L_SW_Code");
    t.L_SW_Desc = make_control<QLabel>(t.P_Title, "L_SW_Desc");
    QFont code = t.L_SW_Code->font();
    code.setPixelSize(28);
    code.setBold(true);
    t.L_SW_Code->setFont(code);
    QFont desc = t.L_SW_Desc->font();
    desc.setBold(true);
    t.L_SW_Desc->setFont(desc);
    for (QLabel* l : {t.L_SW_Code, t.L_SW_Desc}) l->setStyleSheet(QStringLiteral("color: grey;"));
    auto* layout = new QVBoxLayout(t.P_Title);
    layout->setContentsMargins(12, 6, 12, 6);
    layout->setSpacing(2);
    layout->addWidget(t.L_SW_Code);
    layout->addWidget(t.L_SW_Desc);
    // The stretch keeps both labels at the top when the fixed panel height exceeds their text.
    layout->addStretch();
    return t;
}
