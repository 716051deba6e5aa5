/*
 * Builds a foldable panel: a fixed-height header holding a bold heading and a chevron, with a body
 * below it that the owner fills. A left click released on the header flips the state through
 * setCollapsed, which swaps the chevron, hides or shows the body, and resets the panel's fixed
 * height. drawChevrons makes the pair the constructor expects, up first and down second.
 */
#include "gui/widgets/CategoryPanel.h"

#include <functional>

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "gui/widgets/Widgets.h"

namespace cs48213::gui {

namespace {

// The header reports a click of the left button released over it, as a
// button does, so a press that is dragged away does not fold the panel.
class PanelHeader : public QWidget {
public:
    explicit PanelHeader(QWidget* parent, std::function<void()> onClick)
        : QWidget(parent), onClick_(std::move(onClick))
    {
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_StyledBackground);
    }

protected:
    // Accepting the press makes the release come to this header rather than to the widget behind
    // it.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The release position is in the header's own coordinates, so rect() and not geometry() is
        // the right test.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) onClick_();
        event->accept();
    }

private:
    std::function<void()> onClick_;
};

} // namespace

CategoryPanel::CategoryPanel(QWidget* parent, const char* name, int headerHeight,
                             const std::array<QPixmap, 2>& chevrons)
    : QWidget(parent), chevrons_(chevrons), headerHeight_(headerHeight), expandedHeight_(headerHeight)
{
    setObjectName(QString::fromLatin1(name));
    // The lambda reads collapsed_ at click time, so each click toggles from the current state.
    header_ = new PanelHeader(this, [this] { setCollapsed(!collapsed_); });
    header_->setObjectName(objectName() + QStringLiteral("_Header"));
    const QColor headerBackground(232, 230, 216);
    // The selector names the header by object name, so the background and border do not cascade
    // into the heading and chevron labels.
    header_->setStyleSheet(QStringLiteral("QWidget#%1 { background: %2; "
                                          "border-bottom: 1px solid rgb(210, 207, 190); }")
                               .arg(header_->objectName(), headerBackground.name()));
    chevron_ = new QLabel(header_);
    chevron_->setPixmap(chevrons_[0]);
    heading_ = new QLabel(header_);
    QFont font = heading_->font();
    font.setFamily(QStringLiteral("Verdana"));
    font.setPixelSize(15);
    font.setBold(true);
    heading_->setFont(font);
    // Grey, yet dark enough to read on the header's own background.
    const QColor headingColour = mutedTextColour(palette().color(QPalette::WindowText), headerBackground);
    heading_->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(headingColour.name()));
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(8);
    row->addWidget(heading_, 1);
    row->addWidget(chevron_);

    body_ = new QWidget(this);
    body_->setObjectName(objectName() + QStringLiteral("_Body"));
    applyHeight();
}

QString CategoryPanel::heading() const
{
    return heading_->text();
}

void CategoryPanel::setHeading(const QString& text)
{
    heading_->setText(text);
}

void CategoryPanel::setCollapsed(bool collapsed)
{
    // A call with the current state returns early, so collapsedChanged fires only on a real
    // change.
    if (collapsed == collapsed_) return;
    collapsed_ = collapsed;
    chevron_->setPixmap(chevrons_[collapsed ? 1 : 0]);
    body_->setVisible(!collapsed);
    applyHeight();
    emit collapsedChanged(collapsed);
}

void CategoryPanel::setExpandedHeight(int height)
{
    // The height is clamped so the panel is never shorter than its header: 10 with a 30-pixel
    // header stores 30.
    expandedHeight_ = std::max(height, headerHeight_);
    applyHeight();
}

void CategoryPanel::applyHeight()
{
    setFixedHeight(collapsed_ ? headerHeight_ : expandedHeight_);
    placeParts();
}

void CategoryPanel::placeParts()
{
    header_->setGeometry(0, 0, width(), headerHeight_);
    // The body keeps its full size even when folded; it is hidden then, and only the panel's
    // height shrinks.
    body_->setGeometry(0, headerHeight_, width(), std::max(0, expandedHeight_ - headerHeight_));
}

void CategoryPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeParts();
}

std::array<QPixmap, 2> drawChevrons(const QColor& color, int size)
{
    std::array<QPixmap, 2> out;
    for (int n = 0; n < 2; ++n) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // For size 16, the stroke runs from x 3.2 to 12.8, between y 5.6 and 10.4; swapping lo and
        // hi turns the point up or down.
        const qreal m = size * 0.2;
        const qreal lo = size * 0.65;
        const qreal hi = size * 0.35;
        QPainterPath path;
        if (n == 0) {   // up: the panel folds up
            path.moveTo(m, lo);
            path.lineTo(size / 2.0, hi);
            path.lineTo(size - m, lo);
        } else {        // down: the panel unfolds
            path.moveTo(m, hi);
            path.lineTo(size / 2.0, lo);
            path.lineTo(size - m, hi);
        }
        p.drawPath(path);
        out[size_t(n)] = pixmap;
    }
    return out;
}

} // namespace cs48213::gui
