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
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QAbstractItemView>
#include <QTest>

#include "core/config/SettingsFile.h"
#include "core/texts/LanguageFile.h"
#include "gui/widgets/CategoryPanel.h"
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

// Runs `check` on every window of the tool, each shown as the user meets it;
// with `afterUpdates` also the update window after a failed update, with its
// output and history boxes.
void forEveryWindow(GuiApp& app, const std::function<void(QWidget&, const std::string&)>& check,
                    bool afterUpdates = false)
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
    if (afterUpdates) {
        // A failed update whose last lines are long, then one that could not
        // start: the verdict grows, the boxes open on top.
        UpdateDialog& update = main.updateDialog();
        update.setDeviceType(DeviceType::Serial);
        update.show();
        QApplication::processEvents();
        QByteArray output;
        for (int n = 1; n <= 8; ++n) {
            output += "Writing block " + QByteArray::number(n) + " of the configuration image to the device, "
                      "checking it and going on with the next block of 256 bytes\n";
        }
        app.runner.output = output;
        app.runner.endsWith = ProgramEnd{3, false};
        QTest::mouseClick(find<QPushButton>(update, "Btn_Update"), Qt::LeftButton);
        QApplication::processEvents();
        check(update, "update, after a failed update");
        withModal([&] { QTest::mouseClick(find<QPushButton>(update, "Btn_Details"), Qt::LeftButton); },
                  [&](QDialog& d) {
                      QApplication::processEvents();
                      check(d, "update output");
                  });
        withModal([&] { QTest::mouseClick(find<QPushButton>(update, "Btn_History"), Qt::LeftButton); },
                  [&](QDialog& d) {
                      QApplication::processEvents();
                      check(d, "update history");
                  });
        app.runner.startError = QStringLiteral("The program cannot be started.");
        QTest::mouseClick(find<QPushButton>(update, "Btn_Update"), Qt::LeftButton);
        QApplication::processEvents();
        check(update, "update, after an update that could not start");
        app.runner.startError.clear();
        update.hide();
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
// with a scale factor of 2: on a 2048 x 1200 offscreen screen, a laptop's
// 1024 x 600 logical pixels, and on a 1024 x 768 one, 512 x 384.
constexpr const char* kChildVariable = "CS48213_SMALL_SCREEN_CHILD";

TEST(SmallScreen, EveryWindowFitsTheScreen)
{
    if (qEnvironmentVariableIsSet(kChildVariable)) GTEST_SKIP() << "the child runs the windows";
    for (const QSize physical : {QSize(2048, 1200), QSize(1024, 768)}) {
        SCOPED_TRACE(std::to_string(physical.width()) + "x" + std::to_string(physical.height()));
        TempRoot root;
        QJsonObject screen{{"name", "Small"},
                           {"x", 0},
                           {"y", 0},
                           {"width", physical.width()},
                           {"height", physical.height()},
                           {"logicalDpi", 96},
                           {"logicalBaseDpi", 96},
                           {"dpr", 1}};
        root.write("screens.json", QJsonDocument(QJsonObject{{"screens", QJsonArray{screen}}}).toJson());
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kChildVariable), QStringLiteral("%1x%2").arg(physical.width() / 2).arg(physical.height() / 2));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + root.file("screens.json"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SmallScreenChild.*")});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QByteArray out = child.readAllStandardOutput() + child.readAllStandardError();
        EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
    }
}

TEST(SmallScreenChild, EveryWindowStaysInsideTheScreen)
{
    if (!qEnvironmentVariableIsSet(kChildVariable)) GTEST_SKIP() << "runs in the child of SmallScreen";
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QStringList logical = qEnvironmentVariable(kChildVariable).split(u'x');
    ASSERT_EQ(logical.size(), 2);
    ASSERT_EQ(available.size(), QSize(logical[0].toInt(), logical[1].toInt())) << "the small screen was not set up";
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
        if (&w == app.main.get()) return;
        for (const char* button : {"Btn_OK", "Btn_Cancel", "Btn_Update", "Btn_History", "Btn_Close", "Btn_Details"}) {
            if (auto* b = w.findChild<QPushButton*>(QString::fromLatin1(button)); b && b->isVisibleTo(&w)) {
                const QRect inWindow(b->mapTo(&w, QPoint(0, 0)), b->size());
                EXPECT_TRUE(w.rect().contains(inWindow)) << name << ": " << button;
            }
        }
    }, true);
}

// A language file whose every entry reads as its own number behind a tag,
// "it#304": a text left from another language shows at once.
QByteArray numberedLanguage(const char* tag)
{
    QByteArray file = "\xEF\xBB\xBF";
    for (int n = 0; n < TextCatalogue::kCatalogueSize; ++n) {
        file += "STR" + QByteArray::number(n) + " = \xC2\xB6" + tag + "#" + QByteArray::number(n) + "\xC2\xB6\n";
    }
    return file;
}

// Every text a window shows or gives a screen reader, by where it stands.
std::map<QString, QString> textsOf(QWidget& window)
{
    std::map<QString, QString> texts;
    texts[QStringLiteral("title")] = window.windowTitle();
    int unnamed = 0;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&window)) continue;
        const QString at = w->objectName().isEmpty() ? QStringLiteral("#%1").arg(++unnamed) : w->objectName();
        if (auto* l = qobject_cast<QLabel*>(w)) texts[at + QStringLiteral(":text")] = l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texts[at + QStringLiteral(":text")] = b->text();
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i) texts[at + QStringLiteral(":item") + QString::number(i)] = c->itemText(i);
        }
        if (auto* t = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < t->count(); ++i) texts[at + QStringLiteral(":tab") + QString::number(i)] = t->tabText(i);
        }
        if (auto* t = qobject_cast<QTableWidget*>(w)) {
            for (int i = 0; i < t->columnCount(); ++i) {
                if (t->horizontalHeaderItem(i)) texts[at + QStringLiteral(":column") + QString::number(i)] = t->horizontalHeaderItem(i)->text();
            }
        }
        if (auto* p = qobject_cast<CategoryPanel*>(w)) texts[at + QStringLiteral(":heading")] = p->heading();
        texts[at + QStringLiteral(":hint")] = w->toolTip();
        if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w)) {
            texts[at + QStringLiteral(":name")] = a->text(QAccessible::Name);
            texts[at + QStringLiteral(":description")] = a->text(QAccessible::Description);
        }
    }
    return texts;
}

// The controls a user works with or reads: every designed control that is
// shown, save the bare containers.
bool isControl(QWidget* w)
{
    if (w->objectName().isEmpty() || w->objectName().startsWith(u"qt_")) return false;
    if (auto* l = qobject_cast<QLabel*>(w)) return !l->text().trimmed().isEmpty() || !l->pixmap().isNull();
    return qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
           || qobject_cast<QAbstractItemView*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTabWidget*>(w);
}

// Switched at run time from English to Italiano to Deutsch, every window
// shows every caption, hint, heading and screen-reader text of the language
// in use: nothing of English or Italiano is left behind.
TEST(Languages, ARunTimeSwitchReachesEveryTextOfEveryWindow)
{
    GuiApp app;
    prepare(app);
    app.root.write("LANGUAGE/Italiano.lng", numberedLanguage("it"));
    app.root.write("LANGUAGE/Deutsch.lng", numberedLanguage("de"));
    app.start();
    // Each window as the user first opens it, in English.
    std::map<std::string, std::map<QString, QString>> english;
    forEveryWindow(app, [&](QWidget& w, const std::string& name) { english[name] = textsOf(w); });
    // The English texts of the catalogue that a window may show.
    QStringList defaults;
    for (int n = 0; n < TextCatalogue::kCatalogueSize; ++n) {
        if (app.texts()[n].trimmed().size() >= 3) defaults << app.texts()[n].trimmed();
    }

    for (const char* language : {"Italiano", "Deutsch"}) {
        SCOPED_TRACE(language);
        const QString tag = QString::fromLatin1(language).left(2).toLower() + u'#';
        const QString stale = tag == u"it#" ? QStringLiteral("de#") : QStringLiteral("it#");
        app.ctx.state.languageName = QString::fromLatin1(language);
        ASSERT_TRUE(loadLanguage(app.ctx.catalogue, app.ctx.state).has_value());
        app.main->retranslateWindows();
        forEveryWindow(app, [&](QWidget& w, const std::string& name) {
            // The about box keeps its English on purpose.
            if (name == "about box") return;
            // So do the COM caption and hint and the device-type list entries.
            const QStringList fixedEnglish = {QStringLiteral("Btn_COM_List"), QStringLiteral("L_COM_Port"),
                                              QStringLiteral("CB_COM_Port"), QStringLiteral("CB_Device_Type_Type")};
            const std::map<QString, QString>& before = english[name];
            for (const auto& [at, text] : textsOf(w)) {
                EXPECT_FALSE(text.contains(stale)) << name << " " << at.toStdString() << ": " << text.toStdString();
                if (std::string(language) != "Italiano" || text.contains(tag)) continue;
                if (fixedEnglish.contains(at.section(u':', 0, 0))) continue;
                // Unchanged since English and holding a text of the catalogue: left behind.
                const auto was = before.find(at);
                if (was == before.end() || was->second != text) continue;
                for (const QString& d : defaults) {
                    if (text == d || (text.contains(d) && d.size() >= 8)) {
                        ADD_FAILURE() << name << " " << at.toStdString() << " still reads \"" << text.toStdString()
                                      << "\" after the switch";
                        break;
                    }
                }
            }
        });
    }
}

// A screen reader names every control it reaches, and says its hint, in the
// language in use.
TEST(Languages, EveryControlHasAnAccessibleNameAndDescription)
{
    for (const char* language : {"English", "Deutsch"}) {
        SCOPED_TRACE(language);
        GuiApp app;
        prepare(app);
        app.root.write("LANGUAGE/Deutsch.lng", numberedLanguage("de"));
        app.start();
        if (std::string(language) == "Deutsch") {
            app.ctx.state.languageName = QStringLiteral("Deutsch");
            ASSERT_TRUE(loadLanguage(app.ctx.catalogue, app.ctx.state).has_value());
            app.main->retranslateWindows();
        }
        int controls = 0;
        forEveryWindow(app, [&](QWidget& window, const std::string& name) {
            for (QWidget* w : window.findChildren<QWidget*>()) {
                if (!w->isVisibleTo(&window) || !isControl(w)) continue;
                ++controls;
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
                ASSERT_NE(a, nullptr) << name << " " << w->objectName().toStdString();
                const std::string at = name + " " + w->objectName().toStdString();
                EXPECT_FALSE(a->text(QAccessible::Name).trimmed().isEmpty()) << at;
                if (!w->toolTip().isEmpty()) {
                    EXPECT_EQ(a->text(QAccessible::Description), w->toolTip()) << at;
                }
            }
        }, true);
        EXPECT_GT(controls, 100);
    }
}

// The language names of the options window and the home-page link of the
// main window are reached with Tab, show the focus, and answer Space and
// Enter like a click.
TEST(Readability, ClickableTextsTakeTheKeyboard)
{
    GuiApp app;
    prepare(app);
    MainWindow& main = app.start();
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    const auto focusMark = [](QWidget* control, QWidget* start) {
        start->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage without = control->grab().toImage();
        while (!control->hasFocus()) {
            QWidget* before = QApplication::focusWidget();
            QTest::keyClick(before, Qt::Key_Tab);
            if (QApplication::focusWidget() == before || QApplication::focusWidget() == start) return -1.0;
        }
        QApplication::processEvents();
        const QImage with = control->grab().toImage();
        double strongest = 1.0;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) strongest = std::max(strongest, contrast(with.pixel(x, y), without.pixel(x, y)));
        }
        return strongest;
    };
    auto* link = find<QLabel>(main, "L_Orvane");
    EXPECT_GE(focusMark(link, find(main, "Btn_New")), 3.0) << "L_Orvane";
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) QTest::keyClick(link, key);
    EXPECT_EQ(app.urls.opened.size(), 3);

    OptionsDialog& options = main.optionsDialog();
    app.dialogs.confirmAnswer = false;
    withModal([&] { QTest::mouseClick(find<QPushButton>(main, "Btn_Opz"), Qt::LeftButton); },
              [&](QDialog& d) {
                  ASSERT_EQ(&d, &options);
                  d.activateWindow();
                  ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
                  auto* name = find<QLabel>(d, "L_L1");
                  EXPECT_GE(focusMark(name, find(d, "Btn_OK")), 3.0) << "L_L1";
                  QTest::keyClick(name, Qt::Key_Space);
                  EXPECT_EQ(app.dialogs.shown.size(), 1u);   // the question before a switch
              });
    main.hide();
}

} // namespace
