/*
 * Tests the tool's built-in button pictures. pictureOf renders an icon at a square size as ARGB32,
 * and each test compares or measures those images. They check that every picture is present at
 * every size in kToolIconSizes, that it stands out from both a light and a dark background, that
 * no two differ only in name except Close and Cancel, and that the buttons of the main window and
 * its dialogs show exactly these pictures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPushButton>

#include "gui/MainWindow.h"
#include "gui/NewConfigurationDialog.h"
#include "gui/OpenConfigurationDialog.h"
#include "gui/ParametersDialog.h"
#include "gui/UpdateDialog.h"
#include "gui/widgets/ToolIcons.h"
#include "support/Contrast.h"
#include "support/Find.h"
#include "support/GuiApp.h"

using namespace cs48213;
using namespace cs48213::gui;

namespace {

QImage pictureOf(const QIcon& icon, int size)
{
    // ARGB32 keeps the alpha channel, which the tests below read through qAlpha.
    return icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Share of the picture's opaque pixels that stand out from `background`.
double shareStandingOut(const QImage& picture, QRgb background)
{
    // Pixels with alpha below 250 are skipped, so soft and transparent edges do not count either
    // way.
    int opaque = 0, standing = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (qAlpha(p) < 250) continue;
            ++opaque;
            // A contrast of at least 3.0 against the background counts as standing out.
            if (contrast(p, background) >= 3.0) ++standing;
        }
    }
    // A picture with no opaque pixels scores 0 instead of dividing by zero.
    return opaque ? double(standing) / opaque : 0.0;
}

TEST(ToolIcons, EveryPictureIsCompiledInAtEverySize)
{
    for (const ToolIcon icon : kToolIcons) {
        const QIcon i = toolIcon(icon);
        QList<QSize> expected;
        for (const int size : kToolIconSizes) expected << QSize(size, size);
        // The available sizes must equal kToolIconSizes exactly and in that order, with no extra
        // size.
        EXPECT_EQ(i.availableSizes(), expected) << toolIconName(icon);
        for (const int size : kToolIconSizes) {
            const QImage picture = pictureOf(i, size);
            ASSERT_EQ(picture.size(), QSize(size, size)) << toolIconName(icon);
            // A picture, not an empty or a filled square: its corner is
            // clear and a good part of it is solid.
            EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0) << toolIconName(icon) << " " << size;
            int solid = 0;
            for (int y = 0; y < size; ++y) {
                for (int x = 0; x < size; ++x) solid += qAlpha(picture.pixel(x, y)) == 255;
            }
            // At least a quarter of the pixels must be fully opaque, e.g. 256 of the 1024 at size
            // 32.
            EXPECT_GE(solid, size * size / 4) << toolIconName(icon) << " " << size;
        }
    }
}

// Each picture keeps a good part of itself in contrast with a light and with
// a dark window background, so it reads under either palette.
TEST(ToolIcons, ReadableOnLightAndDarkBackgrounds)
{
    const std::pair<const char*, QRgb> backgrounds[] = {{"light", qRgb(0xEF, 0xEF, 0xEF)},
                                                        {"dark", qRgb(0x2A, 0x2A, 0x2A)}};
    for (const ToolIcon icon : kToolIcons) {
        // Size 32 only; both backgrounds are judged on the same rendering.
        const QImage picture = pictureOf(toolIcon(icon), 32);
        for (const auto& [name, background] : backgrounds) {
            // The same 0.25 share must hold on both backgrounds, so a dark picture fails on the
            // dark one.
            EXPECT_GE(shareStandingOut(picture, background), 0.25) << toolIconName(icon) << " on " << name;
        }
    }
}

TEST(ToolIcons, PicturesDifferWhereTheButtonsDo)
{
    for (const ToolIcon a : kToolIcons) {
        for (const ToolIcon b : kToolIcons) {
            // Close and Cancel may share a picture; every other pair must differ at 32 px.
            if (a == b || (a == ToolIcon::Close && b == ToolIcon::Cancel) ||
                (a == ToolIcon::Cancel && b == ToolIcon::Close)) {
                continue;
            }
            EXPECT_NE(pictureOf(toolIcon(a), 32), pictureOf(toolIcon(b), 32))
                << toolIconName(a) << " and " << toolIconName(b);
        }
    }
}

// Every window takes its button pictures from the tool, not from the
// desktop's theme.
TEST(ToolIcons, ButtonsOfTheWindowsShowThem)
{
    GuiApp app;
    // The dialogs are reached through the started main window, so their buttons are those the tool
    // really builds.
    MainWindow& main = app.start();
    struct Case {
        QWidget* window;
        const char* button;
        ToolIcon icon;
    };
    const Case cases[] = {
        {&main, "Btn_Info", ToolIcon::About},
        {&main, "Btn_Opz", ToolIcon::Options},
        {&main, "Btn_Close", ToolIcon::Close},
        {&main, "Btn_CreateBin", ToolIcon::UpdateDevice},
        {&main, "Btn_Prm_Gen", ToolIcon::Parameters},
        {&main, "Btn_New", ToolIcon::NewConfiguration},
        {&main, "Btn_Open", ToolIcon::OpenConfiguration},
        {&main.newConfigurationDialog(), "Btn_OK", ToolIcon::Confirm},
        {&main.newConfigurationDialog(), "Btn_Cancel", ToolIcon::Cancel},
        {&main.openConfigurationDialog(), "Btn_OK", ToolIcon::OpenConfiguration},
        {&main.openConfigurationDialog(), "Btn_Cancel", ToolIcon::Cancel},
        {&main.parametersDialog(), "Btn_OK", ToolIcon::Confirm},
        {&main.parametersDialog(), "Btn_Cancel", ToolIcon::Cancel},
        {&main.updateDialog(), "Btn_COM_List", ToolIcon::RescanPorts},
    };
    for (const Case& c : cases) {
        auto* button = find<QPushButton>(*c.window, c.button);
        // Each button is compared at its own icon size, so buttons with different icon sizes are
        // each checked at theirs.
        const int size = button->iconSize().width();
        // Pixel-for-pixel equality, so a theme picture of the same shape would still fail.
        EXPECT_EQ(pictureOf(button->icon(), size), pictureOf(toolIcon(c.icon), size))
            << c.window->objectName().toStdString() << " " << c.button;
    }
}

} // namespace
