#pragma once

#include <QLabel>
#include <QPushButton>
#include <QString>

#include "gui/widgets/ToolIcons.h"

class QWidget;

namespace cs48213::gui {

// Small helpers shared by the windows.

// Creates a child control named after its designed control name, which tests
// and style sheets use to find it.
template <class T>
T* makeControl(QWidget* parent, const char* name)
{
    T* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A label sized to its text, as a caption that grows with its language.
void setCaption(QLabel* label, const QString& text);

// Moves a top-level window to the middle of the screen it is on.
void centerOnScreen(QWidget* window);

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

// The title panel that heads most windows (`P_Title`): the software code
// (`L_SW_Code`), large and grey, and a bold grey description (`L_SW_Desc`)
// under it.
struct TitlePanel {
    QWidget* panel;
    QLabel* code;
    QLabel* description;
};
TitlePanel makeTitlePanel(QWidget* parent, int height = 69);

// The bottom panel of a dialog (`P_Button`), 40 pixels high, with a confirm
// and a cancel button at its right end. No button is pressed by Enter unless
// the window makes one the default.
struct ButtonPanel {
    QWidget* panel;
    QPushButton* confirm;
    QPushButton* cancel;
};
ButtonPanel makeButtonPanel(QWidget* parent, const char* confirmName, const char* cancelName,
                            ToolIcon confirmIcon = ToolIcon::Confirm);

} // namespace cs48213::gui
