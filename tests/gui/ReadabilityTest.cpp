// Every window as the user sees it, drawn offscreen: readable under a light
// and a dark palette, with a visible keyboard focus, and inside a small
// screen.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

#include "core/config/SettingsFile.h"
#include "gui/AboutDialog.h"
#include "gui/MainWindow.h"
#include "gui/NewConfigurationDialog.h"
#include "gui/OpenConfigurationDialog.h"
#include "gui/OptionsDialog.h"
#include "gui/ParametersDialog.h"
#include "gui/UpdateDialog.h"
#include "gui/widgets/Widgets.h"
#include "support/Contrast.h"
#include "support/Find.h"
#include "support/GuiApp.h"

using namespace cs48213;
using namespace cs48213::gui;

namespace {

// The background of a drawn area is its most frequent colour; the strongest
// contrast of any pixel against it is what the eye gets from the glyphs.
struct Drawn {
    QRgb background = 0;
    double strongest = 1.0;
};

Drawn measure(const QImage& image, QRect area)
{
    area = area.intersected(image.rect());
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y) | 0xFF000000u];
    }
    Drawn d;
    int most = 0;
    for (const auto& [colour, n] : counts) {
        if (n > most) {
            most = n;
            d.background = colour;
        }
    }
    for (const auto& [colour, n] : counts) d.strongest = std::max(d.strongest, contrast(colour, d.background));
    return d;
}

// The part of `w` the user sees (a scroll area may hide the rest), in the
// pixels of the window's picture.
QRect areaIn(QWidget& window, const QWidget* w, qreal scale)
{
    const QRect seen = w->visibleRegion().boundingRect();
    const QRect r(w->mapTo(&window, seen.topLeft()), seen.size());
    return QRect((r.topLeft() * scale), r.size() * scale);
}

QPalette darkPalette()
{
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x2A, 0x2A, 0x2A), text(0xF0, 0xF0, 0xF0);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    p.setColor(QPalette::Midlight, QColor(0x45, 0x45, 0x45));
    p.setColor(QPalette::Mid, QColor(0x28, 0x28, 0x28));
    p.setColor(QPalette::Dark, QColor(0x20, 0x20, 0x20));
    p.setColor(QPalette::Shadow, Qt::black);
    p.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(0x8A, 0xB4, 0xF8));
    p.setColor(QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0));
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    }
    return p;
}

// The application palette for the time of a test, as a system theme sets it.
class PaletteInUse {
public:
    explicit PaletteInUse(const QPalette& palette) : before_(QApplication::palette())
    {
        QApplication::setPalette(palette);
    }
    ~PaletteInUse() { QApplication::setPalette(before_); }

private:
    QPalette before_;
};

struct Theme {
    const char* name;
    std::function<QPalette()> palette;
};

const Theme kThemes[] = {
    {"light", [] { return QApplication::style()->standardPalette(); }},
    {"dark", darkPalette},
};

// The tool with a configuration open, two languages without flags and the
// internet options on, so every window has all its labels to show.
void prepare(GuiApp& app)
{
    app.root.mkdir("PROJECTS/Plant/bin");
    app.root.write("PROJECTS/Plant/ParGen.xml", "<Par_Gen><Device_Type_Type>1</Device_Type_Type></Par_Gen>");
    app.root.write("LANGUAGE/Deutsch.lng", "STR0 = Anfang\n");
    app.root.write("LANGUAGE/Italiano.lng", "STR0 = Inizio\n");
    StoredSettings s;
    s.projectName = QStringLiteral("Plant");
    s.enableInternet = s.enableUpdateCheck = true;
    app.root.write(kSettingsFileName, writeSettings(s));
}

// Every shown text label of `window` as drawn, with its contrast.
void expectReadableLabels(QWidget& window, const std::string& where)
{
    QApplication::processEvents();
    const QImage image = window.grab().toImage();
    const qreal scale = image.devicePixelRatio();
    int measured = 0;
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || label->text().trimmed().isEmpty() || !label->pixmap().isNull()) continue;
        const QRect area = areaIn(window, label, scale);
        if (area.width() < 2 || area.height() < 2) continue;
        const Drawn d = measure(image, area);
        EXPECT_GE(d.strongest, 4.5) << where << ": " << label->objectName().toStdString() << " \""
                                    << label->text().toStdString() << "\"";
        ++measured;
    }
    EXPECT_GT(measured, 0) << where;
}

// Runs `check` on every window of the tool, each shown as the user meets it.
void forEveryWindow(GuiApp& app, const std::function<void(QWidget&, const std::string&)>& check)
{
    MainWindow& main = *app.main;
    main.show();
    check(main, "main window");

    const auto dialog = [&](QDialog& d, const std::string& name, const std::function<void()>& inside = {}) {
        d.show();
        QApplication::processEvents();
        if (inside) inside();
        check(d, name);
        d.hide();
    };
    dialog(main.aboutDialog(), "about box");
    dialog(main.newConfigurationDialog(), "new configuration");
    dialog(main.openConfigurationDialog(), "open configuration");
    OptionsDialog& options = main.optionsDialog();
    for (const char* page : {"TS_Language", "TS_Con_Options", "TS_Soft_Settings"}) {
        dialog(options, std::string("options, ") + page, [&] {
            find<QTabWidget>(options, "PC_Options")->setCurrentWidget(find(options, page));
            if (std::string(page) == "TS_Con_Options") {
                app.http.answer("VER. 2.002");   // the link of a newer version
                options.checkForUpdateNow();
            }
        });
    }
    dialog(main.parametersDialog(), "parameters");
    for (const int deviceType : {0, 1}) {
        main.updateDialog().setDeviceType(DeviceType(deviceType));
        dialog(main.updateDialog(), "update, device type " + std::to_string(deviceType));
    }
    main.hide();
}

TEST(Readability, EveryLabelContrastsWithItsBackground)
{
    for (const Theme& theme : kThemes) {
        SCOPED_TRACE(theme.name);
        PaletteInUse palette(theme.palette());
        GuiApp app;
        prepare(app);
        app.start();
        forEveryWindow(app, [](QWidget& w, const std::string& name) { expectReadableLabels(w, name); });
    }
}

TEST(Readability, TheIconButtonsShowOnTheWindow)
{
    for (const Theme& theme : kThemes) {
        SCOPED_TRACE(theme.name);
        PaletteInUse palette(theme.palette());
        GuiApp app;
        MainWindow& main = app.start();
        main.show();
        QApplication::processEvents();
        const QImage image = main.grab().toImage();
        for (const char* name : {"Btn_Info", "Btn_Opz", "Btn_Close"}) {
            auto* button = find<QPushButton>(main, name);
            // The icon against the window around it; 3 is the least for
            // pictures that carry meaning.
            const Drawn d = measure(image, areaIn(main, button, image.devicePixelRatio()));
            EXPECT_GE(d.strongest, 3.0) << name;
        }
        main.hide();
    }
}

TEST(Readability, TheFlatIconButtonsShowTheKeyboardFocus)
{
    for (const Theme& theme : kThemes) {
        SCOPED_TRACE(theme.name);
        PaletteInUse palette(theme.palette());
        GuiApp app;
        MainWindow& main = app.start();
        main.show();
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        for (const char* name : {"Btn_Info", "Btn_Opz", "Btn_Close"}) {
            auto* button = find<QPushButton>(main, name);
            find<QPushButton>(main, "Btn_New")->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            const QImage without = button->grab().toImage();
            // Reached with Tab, as a keyboard user does.
            while (!button->hasFocus()) {
                QWidget* before = QApplication::focusWidget();
                QTest::keyClick(before, Qt::Key_Tab);
                ASSERT_NE(QApplication::focusWidget(), before) << "Tab does not reach " << name;
            }
            QApplication::processEvents();
            const QImage with = button->grab().toImage();
            ASSERT_EQ(with.size(), without.size());
            // The ring: pixels that change with the focus and stand out
            // from what was there before.
            double strongest = 1.0;
            for (int y = 0; y < with.height(); ++y) {
                for (int x = 0; x < with.width(); ++x) {
                    strongest = std::max(strongest, contrast(with.pixel(x, y), without.pixel(x, y)));
                }
            }
            EXPECT_GE(strongest, 3.0) << name;
        }
        main.hide();
    }
}

// The small-screen checks run in a child process of this program, started
// with a scale factor of 2 on a 1024 x 768 offscreen screen: 512 x 384
// logical pixels.
constexpr const char* kChildVariable = "CS48213_SMALL_SCREEN_CHILD";

TEST(SmallScreen, EveryWindowFitsTheScreen)
{
    if (qEnvironmentVariableIsSet(kChildVariable)) GTEST_SKIP() << "the child runs the windows";
    TempRoot root;
    QJsonObject screen{{"name", "Small"},  {"x", 0},          {"y", 0},          {"width", 1024},
                       {"height", 768},    {"logicalDpi", 96}, {"logicalBaseDpi", 96}, {"dpr", 1}};
    root.write("screens.json", QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}}).toJson());
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + root.file("screens.json"));
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SmallScreenChild.*")});
    ASSERT_TRUE(child.waitForFinished(120000));
    const QByteArray out = child.readAllStandardOutput() + child.readAllStandardError();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}

TEST(SmallScreenChild, EveryWindowStaysInsideTheScreen)
{
    if (!qEnvironmentVariableIsSet(kChildVariable)) GTEST_SKIP() << "runs in the child of SmallScreen";
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_LE(available.width(), 512) << "the small screen was not set up";
    ASSERT_LE(available.height(), 384);
    GuiApp app;
    prepare(app);
    app.start();
    forEveryWindow(app, [&](QWidget& w, const std::string& name) {
        // The main window is placed by the program's start, as app/main.cpp does.
        if (&w == app.main.get()) centerOnScreen(&w);
        QApplication::processEvents();
        EXPECT_TRUE(available.contains(w.frameGeometry()))
            << name << ": " << w.frameGeometry().x() << "," << w.frameGeometry().y() << " "
            << w.frameGeometry().width() << "x" << w.frameGeometry().height();
        // The buttons that close a dialog are inside it.
        for (const char* button : {"Btn_OK", "Btn_Cancel"}) {
            if (auto* b = w.findChild<QPushButton*>(QString::fromLatin1(button)); b && b->isVisibleTo(&w)) {
                const QRect inWindow(b->mapTo(&w, QPoint(0, 0)), b->size());
                EXPECT_TRUE(w.rect().contains(inWindow)) << name << ": " << button;
            }
        }
    });
}

} // namespace
