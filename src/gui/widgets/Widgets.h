#pragma once

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include "gui/widgets/ToolIcons.h"

class QDialog;
class QHBoxLayout;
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

// A label sized to its text, as a caption that grows with its language. A
// label placed by a layout only takes the text: the layout sizes it, and a
// size set by hand would stick until the layout next runs.
void setCaption(QLabel* label, const QString& text);

// Moves a top-level window to the middle of the screen it is on. A window
// larger than the screen's free area (a small screen, a large scale factor)
// is first made to fit it, so its title bar and buttons stay reachable.
void centerOnScreen(QWidget* window);

// Moves a window that has grown (a verdict, a longer text) back inside the
// free area of its screen, as little as it takes; its size stays.
void keepOnScreen(QWidget* window);

// The free area of the screen a window is on (the primary screen's before it
// has one).
QRect availableArea(const QWidget* window);

// The contrast of two colours as WCAG 2 defines it, from 1 to 21.
double contrastRatio(const QColor& a, const QColor& b);

// The grey of secondary texts for `text` on `background`: as far toward the
// background as it can go while keeping a contrast of 4.5, the least for
// small text, so it reads on light and dark palettes alike.
QColor mutedTextColour(const QColor& text, const QColor& background);

// Shows `label` in the muted colour on its window's background.
void setMutedText(QLabel* label);

// A label that reports clicks (the maker's address, images used as links).
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
signals:
    void clicked();
protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A label that takes the focus answers Space and Enter like a click and
    // shows a frame in the highlight colour while it has the focus.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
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

// The bottom row of a box that only shows something: a `Btn_Close` button
// with `text` at its right end, which accepts the box.
QHBoxLayout* makeCloseRow(QDialog* box, const QString& text);

} // namespace cs48213::gui
