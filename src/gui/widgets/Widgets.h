#pragma once

#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QString>

class QWidget;

// Small helpers shared by the windows.

// Creates a child control with its object name, which tests and the style use.
template <class T>
T* make_control(QWidget* parent, const char* name)
{
    T* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A label sized to its text, as a caption that grows with its language.
void set_caption(QLabel* label, const QString& text);

// Moves a top-level window to the middle of the screen it is on.
void center_on_screen(QWidget* window);

// A label that reports clicks (the maker's address, images used as links).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The title panel that heads most windows: the software code, large and grey,
// and a bold grey description under it.
struct TitlePanel {
    QWidget* P_Title;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
};
TitlePanel make_title_panel(QWidget* parent, int height = 69);

// The bottom panel of a dialog, 40 pixels high, with a confirm and a cancel
// button at its right end. No button is pressed by Enter unless the window
// makes one the default.
struct ButtonPanel {
    QWidget* P_Button;
    QPushButton* confirm;
    QPushButton* cancel;
};
ButtonPanel make_button_panel(QWidget* parent, const char* confirmName, const char* cancelName,
                              QStyle::StandardPixmap confirmIcon = QStyle::SP_DialogApplyButton);
