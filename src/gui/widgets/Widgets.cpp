#include "gui/widgets/Widgets.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QHBoxLayout>
#include <QVBoxLayout>

void set_caption(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}

void center_on_screen(QWidget* window)
{
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event)
{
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
    layout->addStretch();
    return t;
}

ButtonPanel make_button_panel(QWidget* parent, const char* confirmName, const char* cancelName,
                              QStyle::StandardPixmap confirmIcon)
{
    ButtonPanel b;
    b.P_Button = make_control<QWidget>(parent, "P_Button");
    b.P_Button->setFixedHeight(40);
    b.confirm = make_control<QPushButton>(b.P_Button, confirmName);
    b.cancel = make_control<QPushButton>(b.P_Button, cancelName);
    b.confirm->setIcon(parent->style()->standardIcon(confirmIcon));
    b.cancel->setIcon(parent->style()->standardIcon(QStyle::SP_DialogCancelButton));
    for (QPushButton* button : {b.confirm, b.cancel}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
    }
    auto* row = new QHBoxLayout(b.P_Button);
    row->setContentsMargins(8, 6, 8, 6);
    row->addStretch();
    row->addWidget(b.confirm, 0, Qt::AlignTop);
    row->addWidget(b.cancel, 0, Qt::AlignTop);
    return b;
}
