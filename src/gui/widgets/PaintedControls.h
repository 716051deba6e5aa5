#pragma once

#include <QColor>
#include <QFrame>
#include <QPushButton>

// The main window's own buttons and lines, drawn by their own paint code
// rather than by style sheets: one style sheet on the first screen makes Qt
// set up its whole style-sheet machinery (a CSS parser and a style of its
// own for every widget), which cost the window's start as much memory as all
// its texts and pictures together.

namespace cs48213::gui {

// A push button with its picture and caption from the left edge (9 px in: the frame and 8 px),
// on the face and with the focus mark the style gives every button.
class StepButton : public QPushButton {
    Q_OBJECT
public:
    explicit StepButton(QWidget* parent = nullptr);

    static constexpr int kPadding = 9;     // from the left edge to the picture, and right of the caption
    static constexpr int kSpacing = 4;     // between the picture and the caption

    // As wide as the picture and the whole caption drawn as paintEvent draws them.
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A flat push button that shows only its picture: a rounded face in the
// palette's midlight under the mouse, in mid while pressed, and a 2 px ring
// in the highlight colour while it has the keyboard focus.
class IconButton : public QPushButton {
    Q_OBJECT
public:
    explicit IconButton(QWidget* parent = nullptr);

    static constexpr int kRing = 2;
    static constexpr qreal kRadius = 6;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A frame drawn as a 1 px outline in one colour (silver unless told); at 1 px
// high it is a line.
class OutlineFrame : public QFrame {
    Q_OBJECT
public:
    explicit OutlineFrame(QWidget* parent = nullptr);
    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_{0xc0, 0xc0, 0xc0};
};

} // namespace cs48213::gui
