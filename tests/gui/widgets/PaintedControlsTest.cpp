#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSet>
#include <QStyle>
#include <QTest>

#include "gui/MainWindow.h"
#include "gui/widgets/PaintedControls.h"
#include "gui/widgets/ToolIcons.h"
#include "support/GuiApp.h"

using namespace cs48213;
using namespace cs48213::gui;

namespace {

QImage grabbed(QWidget& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The columns (left, right) and rows (top, bottom) where two pictures of the
// same size differ; an empty rectangle when they do not.
QRect differing(const QImage& a, const QImage& b)
{
    QRect r;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) r |= QRect(x, y, 1, 1);
        }
    }
    return r;
}

// The main window's step buttons start their picture and caption at the left
// edge, whatever the caption's length: a long translation reads from its
// start, and sizeHint tells when it no longer fits.
TEST(StepButton, PictureAndCaptionStartAtTheLeftEdge)
{
    for (const QString& caption : {QStringLiteral("Nuova configurazione"), QStringLiteral("Neu"), QString()}) {
        SCOPED_TRACE(caption.toStdString());
        StepButton button;
        button.setFixedSize(170, 36);
        button.setIconSize(QSize(24, 24));
        const QImage plain = grabbed(button);
        button.setIcon(toolIcon(ToolIcon::NewConfiguration));
        const QImage withPicture = grabbed(button);
        button.setText(caption);
        const QImage withBoth = grabbed(button);

        const QRect picture = differing(plain, withPicture);
        ASSERT_FALSE(picture.isEmpty());
        EXPECT_GE(picture.left(), StepButton::kPadding);
        EXPECT_LE(picture.right(), StepButton::kPadding + 24 - 1);
        const QRect text = differing(withPicture, withBoth);
        if (caption.isEmpty()) {
            EXPECT_TRUE(text.isEmpty());
            continue;
        }
        ASSERT_FALSE(text.isEmpty());
        EXPECT_GE(text.left(), StepButton::kPadding + 24 + StepButton::kSpacing - 1);
        EXPECT_LE(text.left(), StepButton::kPadding + 24 + StepButton::kSpacing + 3);
        EXPECT_LE(text.right(), button.sizeHint().width()) << "the hint is narrower than what is drawn";
    }
}

// On a laptop at twice the scale the picture keeps its place and size in
// the button's own coordinates and is drawn from the larger picture.
TEST(StepButton, AtTwiceTheScaleThePictureKeepsItsPlace)
{
    StepButton button;
    button.setFixedSize(170, 36);
    button.setIconSize(QSize(24, 24));   // no caption: it would move with the picture
    const auto drawn = [&button] {
        QImage image(button.size() * 2, QImage::Format_ARGB32);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        button.render(&image);
        return image;
    };
    const QImage without = drawn();
    button.setIcon(toolIcon(ToolIcon::NewConfiguration));
    const QImage with = drawn();
    const QRect picture = differing(without, with);
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_GE(picture.left(), 2 * StepButton::kPadding);
    EXPECT_LE(picture.right(), 2 * (StepButton::kPadding + 24) - 1);
    EXPECT_GT(picture.width(), 24) << "drawn at the size of one scale, not two";
    // The 48 px picture, not the 24 px one blown up: more colours in it.
    QSet<QRgb> colours;
    for (int y = picture.top(); y <= picture.bottom(); ++y) {
        for (int x = picture.left(); x <= picture.right(); ++x) colours.insert(with.pixel(x, y));
    }
    QSet<QRgb> small;
    const QImage smallPicture = toolIcon(ToolIcon::NewConfiguration).pixmap(24, 24).toImage();
    for (int y = 0; y < smallPicture.height(); ++y) {
        for (int x = 0; x < smallPicture.width(); ++x) small.insert(smallPicture.pixel(x, y));
    }
    EXPECT_GT(colours.size(), small.size());
}

TEST(StepButton, TheHintGrowsWithTheCaption)
{
    StepButton button;
    button.setIcon(toolIcon(ToolIcon::OpenConfiguration));
    button.setIconSize(QSize(24, 24));
    button.setText(QStringLiteral("Apri"));
    const int shortHint = button.sizeHint().width();
    button.setText(QStringLiteral("Apri una configurazione esistente"));
    EXPECT_GT(button.sizeHint().width(), 170) << "a caption wider than the button is not reported as such";
    EXPECT_GT(button.sizeHint().width(), shortHint);
}

// A flat icon button draws its picture at the icon size, centred, and shows
// a face while pressed and a ring while it has the focus.
TEST(IconButton, PictureAtItsSizeFaceWhenPressed)
{
    QWidget window;
    auto* button = new IconButton(&window);
    button->setFixedSize(50, 50);
    button->setIconSize(QSize(32, 32));
    auto* other = new QPushButton(&window);
    other->move(60, 0);
    window.show();
    const QImage empty = grabbed(*button);
    button->setIcon(toolIcon(ToolIcon::Options));
    const QImage idle = grabbed(*button);
    const QRect picture = differing(empty, idle);
    ASSERT_FALSE(picture.isEmpty());
    EXPECT_LE(picture.width(), 32);
    EXPECT_LE(picture.height(), 32);
    EXPECT_GE(picture.left(), (50 - 32) / 2);
    EXPECT_LE(picture.right(), (50 + 32) / 2 - 1);

    button->setDown(true);
    const QRect pressed = differing(idle, grabbed(*button));
    button->setDown(false);
    EXPECT_GT(pressed.width(), 40) << "no face while pressed";

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    button->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(button->hasFocus());
    const QRect ring = differing(idle, grabbed(*button));
    EXPECT_LE(ring.left(), IconButton::kRing) << "the focus ring is not at the edge";
    EXPECT_GE(ring.right(), 50 - 1 - IconButton::kRing);
}

TEST(OutlineFrame, ALineIsFilledABoxOnlyOutlined)
{
    const QRgb silver = qRgb(0xc0, 0xc0, 0xc0);
    OutlineFrame line;
    line.setFixedSize(674, 1);
    const QImage l = grabbed(line);
    for (const int x : {0, 300, 673}) EXPECT_EQ(l.pixel(x, 0), silver) << x;

    OutlineFrame box;
    box.setFixedSize(348, 36);
    const QImage b = grabbed(box);
    for (const QPoint p : {QPoint(0, 0), QPoint(347, 0), QPoint(0, 35), QPoint(347, 35), QPoint(170, 0)}) {
        EXPECT_EQ(b.pixel(p), silver) << p.x() << "," << p.y();
    }
    EXPECT_NE(b.pixel(170, 18), silver);
}

// The first screen uses no style sheet: one would set up Qt's whole
// style-sheet machinery before the window is first drawn.
TEST(FirstScreen, NoWidgetOfTheMainWindowIsStyledBySheet)
{
    GuiApp app;
    MainWindow& main = app.start();
    main.show();
    QApplication::processEvents();
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    QList<QWidget*> widgets = main.findChildren<QWidget*>();
    widgets << &main;
    for (QWidget* w : widgets) {
        if (w->window() != &main) continue;   // the other windows open later
        EXPECT_TRUE(w->styleSheet().isEmpty()) << qPrintable(w->objectName());
        EXPECT_STRNE(w->style()->metaObject()->className(), "QStyleSheetStyle") << qPrintable(w->objectName());
    }
    main.hide();
}

} // namespace
