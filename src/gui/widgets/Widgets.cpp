#include "gui/widgets/Widgets.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace cs48213::gui {

void setCaption(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}

void centerOnScreen(QWidget* window)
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
    for (QLabel* l : {t.code, t.description}) l->setStyleSheet(QStringLiteral("color: grey;"));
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

} // namespace cs48213::gui
