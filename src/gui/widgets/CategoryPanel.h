#pragma once

#include <array>

#include <QPixmap>
#include <QWidget>

class QLabel;

namespace cs48213::gui {

// One panel of a vertically scrolling group of category panels: a header
// with a chevron and a heading, clicked to collapse or expand the panel, and
// under it the body, where the panel's controls sit at fixed places in the
// body's coordinates. The panel's height is set from outside (the owner knows
// which control is its last row); a collapsed panel keeps that height for
// when it is expanded again.
class CategoryPanel : public QWidget {
    Q_OBJECT
public:
    // `chevrons`: the picture shown while expanded, then while collapsed.
    CategoryPanel(QWidget* parent, const char* name, int headerHeight,
                  const std::array<QPixmap, 2>& chevrons);

    QWidget* body() const { return body_; }
    QWidget* header() const { return header_; }
    int headerHeight() const { return headerHeight_; }

    QString heading() const;
    void setHeading(const QString& text);

    bool isCollapsed() const { return collapsed_; }
    void setCollapsed(bool collapsed);

    // The height when expanded, header included.
    int expandedHeight() const { return expandedHeight_; }
    void setExpandedHeight(int height);

signals:
    void collapsedChanged(bool collapsed);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyHeight();
    void placeParts();

    QWidget* header_;
    QLabel* chevron_;
    QLabel* heading_;
    QWidget* body_;
    std::array<QPixmap, 2> chevrons_;
    int headerHeight_;
    int expandedHeight_;
    bool collapsed_ = false;
};

// The chevron pictures of the panel headers, drawn in `color`: pointing up
// (the panel is expanded and folds up when clicked) and pointing down.
std::array<QPixmap, 2> drawChevrons(const QColor& color, int size = 12);

} // namespace cs48213::gui
