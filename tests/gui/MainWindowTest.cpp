/*
 * Tests the main window: which plug-ins its first frame loads, what a first start creates, where
 * each widget sits, captions from the text catalogue, the guards on steps two and three, the
 * update-check timer and its link, language switches, and writing settings on close. Each test
 * builds a GuiApp, optionally writes a settings or language file under app.root, then calls
 * app.start(). The fakes app.dialogs, app.versionCheck and app.urls record messages, version
 * queries and opened links for the checks. Dialogs are made only on first use, so several tests
 * count or name the window's QDialog children.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/BuildConfig.h"
#include "core/config/SettingsFile.h"
#include "gui/MainWindow.h"
#include "gui/services/ServerVersionCheck.h"
#include "gui/NewConfigurationDialog.h"
#include "gui/OpenConfigurationDialog.h"
#include "support/Find.h"
#include "support/GuiApp.h"
#include "core/texts/LanguageFile.h"
#include "gui/OptionsDialog.h"
#include "gui/widgets/Widgets.h"
#include "gui/ParametersDialog.h"
#include "gui/UpdateDialog.h"
#include "gui/widgets/CategoryPanel.h"
#include "support/ResultText.h"

using namespace cs48213;
using namespace cs48213::gui;

namespace {

// Builds default StoredSettings, lets the caller change any fields, and writes the result as the
// settings file, which the window reads at start.
void writeSettingsFile(GuiApp& app, std::function<void(StoredSettings&)> change)
{
    StoredSettings s;
    change(s);
    app.root.write(kSettingsFileName, writeSettings(s));
}

// The image and icon-engine plug-ins mapped into this process, one line each.
QStringList imagePluginsMapped()
{
    // Relies on Linux /proc/self/maps. An unreadable file returns a one-line list, so the
    // emptiness checks fail instead of passing silently.
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return {QStringLiteral("/proc/self/maps unreadable")};
    QStringList found;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // Only libraries under imageformats or iconengines folders count. The path is taken from
        // the line's first '/'.
        if (line.contains("/imageformats/") || line.contains("/iconengines/")) {
            const QString path = QString::fromLocal8Bit(line.mid(line.indexOf('/')));
            // One library maps several segments, so each path is kept once.
            if (!found.contains(path)) found << path;
        }
    }
    return found;
}

// Kept first in this file: run alone (as ctest does) or as the first test of
// the program, so no earlier test has loaded a plug-in into the process.
// A window system asks the window's icon for its pixels at every size, as
// done here; the icon and the first frame must cost no image plug-in.
TEST(MainWindow, FirstFrameLoadsNoImagePlugin)
{
    // Checked before GuiApp exists: any plug-in found here was loaded by an earlier test, not by
    // the window.
    ASSERT_EQ(imagePluginsMapped(), QStringList()) << "loaded before the window: run this test alone";
    GuiApp app;
    MainWindow& w = app.start();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    const QImage frame = w.grab().toImage();
    ASSERT_FALSE(frame.isNull());
    const QIcon icon = w.windowIcon();
    ASSERT_FALSE(icon.availableSizes().isEmpty());
    // Each advertised size must give a picture of exactly that size with a fully opaque centre,
    // e.g. pixel (8,8) of the 16×16 one.
    for (const QSize& size : icon.availableSizes()) {
        const QImage picture = icon.pixmap(size).toImage();
        ASSERT_EQ(picture.size(), size);
        // The tile of the icon fills its middle.
        EXPECT_EQ(qAlpha(picture.pixel(size.width() / 2, size.height() / 2)), 255) << size.width();
    }
    // Lets any deferred work run before the second scan of the maps.
    QCoreApplication::processEvents();
    EXPECT_EQ(imagePluginsMapped(), QStringList());
}

TEST(MainWindow, FirstStartInAnEmptyFolder)
{
    GuiApp app;
    MainWindow& w = app.start();
    // A first start creates the MASTER, PROJECTS and LANGUAGE work folders.
    for (const char* dir : {"MASTER", "PROJECTS", "LANGUAGE"}) EXPECT_TRUE(app.root.exists(dir)) << dir;
    EXPECT_EQ(label(w, "L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    EXPECT_EQ(label(w, "L_Name_Conf_L2"), QStringLiteral("Use Step1 to open or create new configuration"));
    // Default settings leave both internet options off, so the update timer stays idle.
    EXPECT_FALSE(find<QTimer>(w, "Timer_Update")->isActive());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Orvane - Configurator CS48213 - Modbus Slave / Modbus Slave "));
    EXPECT_EQ(label(w, "L_SW_Code"), QStringLiteral("CS48213"));
    EXPECT_EQ(label(w, "L_SW_Desc"), QStringLiteral("Vadezo Zuruz / Oruvaz Uzudu - Vuredazez"));
    EXPECT_TRUE(app.dialogs.shown.empty());
}

TEST(MainWindow, LayoutOfThePage)
{
    GuiApp app;
    MainWindow& w = app.start();
    w.show();
    // The client area is fixed at 694×352. Each Place gives a widget's top-left corner relative to
    // the window and whether it shows; steps 4 to 8 exist but are hidden.
    EXPECT_EQ(w.size(), QSize(694, 352));
    struct Place {
        const char* name;
        int left, top;
        bool visible;
    };
    const Place places[] = {
        {"L_SW_Code", 16, 8, true},      {"L_SW_Desc", 16, 42, true},   {"L_Begin", 16, 84, true},
        {"Shape2", 80, 70, true},        {"L_Name_Conf", 87, 75, true}, {"L_Name_Conf_L2", 87, 88, true},
        {"Btn_Info", 516, 8, true},      {"Btn_Opz", 574, 8, true},     {"Btn_Close", 632, 8, true},
        {"L_Step_1", 16, 128, true},     {"L_Step_2", 16, 172, true},   {"L_Step_3", 16, 216, true},
        {"L_Step_4", 16, 260, false},    {"L_Step_5", 16, 304, false},  {"L_Step_6", 16, 348, false},
        {"L_Step_7", 16, 392, false},    {"L_Step_8", 16, 436, false},  {"Btn_New", 80, 112, true},
        {"Btn_Open", 258, 112, true},    {"Btn_Prm_Gen", 80, 156, true}, {"Btn_CreateBin", 80, 200, true},
        {"L_Orvane", 565, 216, true},    {"Shape1", 10, 251, true},     {"LL_Update", 208, 19, false},
    };
    for (const Place& p : places) {
        QWidget* c = find(w, p.name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->pos(), QPoint(p.left, p.top)) << p.name;
        EXPECT_EQ(c->isVisible(), p.visible) << p.name;
    }
    EXPECT_EQ(find(w, "Shape2")->size(), QSize(348, 36));
    EXPECT_EQ(find(w, "Shape1")->size(), QSize(674, 1));
    for (const char* b : {"Btn_New", "Btn_Open", "Btn_Prm_Gen", "Btn_CreateBin"}) {
        EXPECT_EQ(find(w, b)->size(), QSize(170, 36)) << b;
    }
    // The three icon buttons are 50×50 and carry no text; their meaning is in their tooltips only.
    for (const char* b : {"Btn_Info", "Btn_Opz", "Btn_Close"}) {
        EXPECT_EQ(find(w, b)->size(), QSize(50, 50)) << b;
        EXPECT_TRUE(find<QPushButton>(w, b)->text().isEmpty()) << b;
    }
    // The maker's address is inside the client area.
    EXPECT_LE(find(w, "L_Orvane")->geometry().bottom(), 352);
}

TEST(MainWindow, CaptionsAndHintsComeFromTheCatalogue)
{
    GuiApp app;
    MainWindow& w = app.start();
    EXPECT_EQ(label(w, "L_Begin"), QStringLiteral("Begin"));
    EXPECT_EQ(label(w, "L_Step_3"), QStringLiteral("Step 3"));
    EXPECT_EQ(find<QPushButton>(w, "Btn_New")->text(), QStringLiteral("New Configuration"));
    EXPECT_EQ(find<QPushButton>(w, "Btn_Open")->text(), QStringLiteral("Open Configuration"));
    EXPECT_EQ(find<QPushButton>(w, "Btn_CreateBin")->text(), QStringLiteral("Update Device UDP"));
    EXPECT_EQ(find<QPushButton>(w, "Btn_Prm_Gen")->text(), QStringLiteral("Set Communication"));
    EXPECT_EQ(find(w, "Btn_Info")->toolTip(), QStringLiteral("Information"));
    EXPECT_EQ(find(w, "Btn_Opz")->toolTip(), QStringLiteral("Options"));
    EXPECT_EQ(find(w, "Btn_Close")->toolTip(), QStringLiteral("Close Configurator"));
    EXPECT_EQ(find(w, "Btn_New")->toolTip(), QStringLiteral("Create a new configuration for the device"));
    EXPECT_EQ(find(w, "Btn_Open")->toolTip(), QStringLiteral("Open an exists configuration"));
    EXPECT_EQ(find(w, "Btn_Prm_Gen")->toolTip(), QStringLiteral("Set the main parameters of Protocols"));
    EXPECT_EQ(find(w, "Btn_CreateBin")->toolTip(),
              QStringLiteral("Update the actual Firmware and/or Configuration in the device"));
    // The busy line of the version query follows the language too.
    EXPECT_EQ(w.serverVersionCheck().waitText(),
              QStringLiteral("Asking the maker's server for the latest version of %1"));
    // Replacing catalogue entry 1191 and calling retranslate changes the busy text, so the text is
    // read from the catalogue again on each retranslate.
    app.ctx.catalogue.set(1191, QStringLiteral("Richiesta dell'ultima versione di %1"));
    w.retranslate();
    EXPECT_EQ(w.serverVersionCheck().waitText(), QStringLiteral("Richiesta dell'ultima versione di %1"));
}

TEST(MainWindow, StepsTwoAndThreeAreGuardedWhileNoConfigurationIsOpen)
{
    GuiApp app;
    MainWindow& w = app.start();
    // With no configuration open, each step gives exactly one error and the parameters dialog
    // never shows.
    for (const char* step : {"Btn_Prm_Gen", "Btn_CreateBin"}) {
        app.dialogs.shown.clear();
        QTest::mouseClick(find<QPushButton>(w, step), Qt::LeftButton);
        ASSERT_EQ(app.dialogs.shown.size(), 1u) << step;
        EXPECT_EQ(app.dialogs.shown[0].kind, FakeDialogs::Kind::Error);
        EXPECT_EQ(app.dialogs.shown[0].text, QStringLiteral("Error! Project not Valid"));
        EXPECT_FALSE(app.main->parametersDialog().isVisible());
    }
}

TEST(MainWindow, RememberedConfigurationWhoseFolderIsGone)
{
    GuiApp app;
    // The remembered project's folder does not exist, so nothing opens. The name still survives
    // the write on close.
    writeSettingsFile(app, [](StoredSettings& s) { s.projectName = QStringLiteral("Gone"); });
    MainWindow& w = app.start();
    EXPECT_EQ(label(w, "L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    QTest::mouseClick(find<QPushButton>(w, "Btn_Prm_Gen"), Qt::LeftButton);
    EXPECT_EQ(app.dialogs.texts(), QStringList{QStringLiteral("Error! Project not Valid")});
    w.close();
    EXPECT_EQ(readSettings(app.root.read(kSettingsFileName))->projectName, QStringLiteral("Gone"));
}

TEST(MainWindow, OpenConfigurationShowsItsNameAndOpensStepTwo)
{
    GuiApp app;
    app.root.mkdir("PROJECTS/Plant/bin");
    writeSettingsFile(app, [](StoredSettings& s) { s.projectName = QStringLiteral("Plant"); });
    MainWindow& w = app.start();
    EXPECT_EQ(label(w, "L_Name_Conf"), QStringLiteral("Opened Configuration of the Converter : "));
    EXPECT_EQ(label(w, "L_Name_Conf_L2"), QStringLiteral("Plant"));
    withModal([&] { QTest::mouseClick(find<QPushButton>(w, "Btn_Prm_Gen"), Qt::LeftButton); },
               [&](QDialog& d) { EXPECT_EQ(&d, &app.main->parametersDialog()); });
    EXPECT_TRUE(app.dialogs.shown.empty());
}

TEST(MainWindow, TimerFollowsBothInternetOptions)
{
    // All four combinations of the two options. The timer runs only when both are on, and its
    // first interval is 60000 ms, one minute.
    const std::pair<bool, bool> flags[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& [internet, update] : flags) {
        GuiApp app;
        // Copied into the lambda by name: clang before 16 cannot capture structured bindings.
        writeSettingsFile(app, [internet = internet, update = update](StoredSettings& s) {
            s.enableInternet = internet;
            s.enableUpdateCheck = update;
        });
        MainWindow& w = app.start();
        EXPECT_EQ(find<QTimer>(w, "Timer_Update")->isActive(), internet && update);
        EXPECT_EQ(find<QTimer>(w, "Timer_Update")->interval(), 60000);
    }
}

TEST(MainWindow, TimerTickShowsOrHidesTheLinkAndWaitsTwoHours)
{
    GuiApp app;
    writeSettingsFile(app, [](StoredSettings& s) { s.enableInternet = s.enableUpdateCheck = true; });
    MainWindow& w = app.start();
    w.show();

    // The fake version check answers "newer version", and the tick is called directly. Afterwards
    // the link shows with a link to the download page on kWebHost, and the timer is re-armed at
    // 7200000 ms, two hours.
    app.versionCheck.answer = true;
    w.checkForUpdate();
    EXPECT_EQ(app.versionCheck.calls, 1);
    EXPECT_TRUE(find<QLabel>(w, "LL_Update")->isVisible());
    EXPECT_TRUE(find<QLabel>(w, "LL_Update")
                    ->text()
                    .contains(QStringLiteral("New Version Available. Click Here for more Details")));
    const QString target = QStringLiteral("http://%1/Home/download/download.asp#CD48213").arg(kWebHost);
    EXPECT_TRUE(find<QLabel>(w, "LL_Update")->text().contains(QStringLiteral("href=\"%1\"").arg(target)));
    EXPECT_TRUE(find<QTimer>(w, "Timer_Update")->isActive());
    EXPECT_EQ(find<QTimer>(w, "Timer_Update")->interval(), 7200000);

    // A later check that fails hides the link again.
    app.versionCheck.answer = false;
    w.checkForUpdate();
    EXPECT_FALSE(find<QLabel>(w, "LL_Update")->isVisible());
    EXPECT_TRUE(find<QTimer>(w, "Timer_Update")->isActive());
    EXPECT_EQ(find<QTimer>(w, "Timer_Update")->interval(), 7200000);

    // Options off and on again after the first tick: no new one-minute delay.
    app.ctx.state.enableInternet = false;
    // After the first tick, switching the options off stops the timer. Switching them back on
    // restarts it at the two-hour interval, not the one-minute first delay.
    w.applyTimerRule();
    EXPECT_FALSE(find<QTimer>(w, "Timer_Update")->isActive());
    app.ctx.state.enableInternet = true;
    w.applyTimerRule();
    EXPECT_TRUE(find<QTimer>(w, "Timer_Update")->isActive());
    EXPECT_EQ(find<QTimer>(w, "Timer_Update")->interval(), 7200000);
}

// The new-version link stays whole left of the icon buttons in every shipped
// language, German's long one included, and follows a language change.
TEST(MainWindow, TheNewVersionLinkFitsBesideTheIconButtons)
{
    // Each shipped language file is copied from the build folder into the test root and selected.
    // The link text must contain catalogue entry 19 in HTML-escaped form.
    for (const char* language : {"English", "Deutsch", "Français", "Italiano", "Español"}) {
        SCOPED_TRACE(language);
        GuiApp app;
        QFile file(QStringLiteral(CS_BIN_DIR "/LANGUAGE/%1.lng").arg(QString::fromUtf8(language)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        app.root.write(QStringLiteral("LANGUAGE/%1.lng").arg(QString::fromUtf8(language)), file.readAll());
        writeSettingsFile(app, [&](StoredSettings& s) {
            s.enableInternet = s.enableUpdateCheck = true;
            s.languageName = QString::fromUtf8(language);
        });
        MainWindow& w = app.start();
        w.show();
        app.versionCheck.answer = true;
        w.checkForUpdate();
        auto* link = find<QLabel>(w, "LL_Update");
        ASSERT_TRUE(link->isVisible());
        EXPECT_TRUE(link->text().contains(app.texts()[19].toHtmlEscaped()));
        // The link must end left of Btn_Info and above Shape2. It must be at least as tall as its
        // text needs, whether wrapped or not, and at least as wide as its size hint when it does
        // not wrap.
        EXPECT_LT(link->geometry().right(), find(w, "Btn_Info")->x()) << link->geometry().right();
        // Nothing of it cut: as wide and as high as its text needs.
        const int needed = link->wordWrap() ? link->heightForWidth(link->width()) : link->sizeHint().height();
        EXPECT_GE(link->height(), needed);
        if (!link->wordWrap()) {
            EXPECT_GE(link->width(), link->sizeHint().width());
        }
        EXPECT_LT(link->geometry().bottom(), find(w, "Shape2")->y());
    }
}

TEST(MainWindow, TheRealTimerDrivesTheCheck)
{
    GuiApp app;
    writeSettingsFile(app, [](StoredSettings& s) { s.enableInternet = s.enableUpdateCheck = true; });
    MainWindow& w = app.start();
    app.versionCheck.answer = true;
    // Shortens the one-minute wait so the real timeout fires. QTRY then polls for up to 2000 ms
    // until exactly one query has been made.
    find<QTimer>(w, "Timer_Update")->setInterval(5);   // instead of a minute
    QTRY_COMPARE_WITH_TIMEOUT(app.versionCheck.calls, 1, 2000);
    EXPECT_EQ(find<QTimer>(w, "Timer_Update")->interval(), 7200000);
    EXPECT_FALSE(find<QLabel>(w, "LL_Update")->isHidden());
}

TEST(MainWindow, EnablingARunningTimerKeepsItsCountdown)
{
    GuiApp app;
    writeSettingsFile(app, [](StoredSettings& s) { s.enableInternet = s.enableUpdateCheck = true; });
    MainWindow& w = app.start();
    // After 30 ms the countdown is under way. Applying the rule to a running timer must not
    // restart it, so the remaining time cannot grow.
    QTest::qWait(30);
    const int before = find<QTimer>(w, "Timer_Update")->remainingTime();
    w.applyTimerRule();
    EXPECT_LE(find<QTimer>(w, "Timer_Update")->remainingTime(), before);
}

TEST(MainWindow, LinksOpenTheMakersPages)
{
    GuiApp app;
    MainWindow& w = app.start();
    w.show();
    // A click on this label opens the home page on kWebHost. The update link opens exactly the URL
    // it was activated with, whatever its host.
    QTest::mouseClick(static_cast<QWidget*>(find<ClickLabel>(w, "L_Orvane")), Qt::LeftButton);
    ASSERT_EQ(app.urls.opened.size(), 1);
    EXPECT_EQ(app.urls.opened[0], QStringLiteral("http://%1/HOME/default.asp?frompg=CS48213").arg(kWebHost));
    emit find<QLabel>(w, "LL_Update")
        ->linkActivated(QStringLiteral("http://x.example/Home/download/download.asp#CD48213"));
    EXPECT_EQ(app.urls.opened.value(1), QStringLiteral("http://x.example/Home/download/download.asp#CD48213"));
}

// A language file with an oversized text starts like any other: the text is
// cut, the window shows the cut text, and a warning names the file and line.
// The file is nearly as large as a language file may be.
TEST(MainWindow, AnOversizedTextIsCutAndWarnedAboutOnceAtStart)
{
    GuiApp app;
    // STR0 holds nearly kMaxLanguageFileSize bytes. Its text is cut to kMaxEntryLength characters,
    // and STR3 on the next line is still read.
    app.root.write("LANGUAGE/English.lng", "STR0 = " + QByteArray(kMaxLanguageFileSize - 64, 'B') + "\nSTR3 = Step three\n");
    MainWindow& w = app.start();
    EXPECT_EQ(label(w, "L_Begin"), QString(kMaxEntryLength, u'B'));
    EXPECT_EQ(label(w, "L_Step_3"), QStringLiteral("Step three"));
    // Reporting twice still gives one warning, because startup problems are reported only once.
    w.reportStartupProblems();
    w.reportStartupProblems();
    ASSERT_EQ(app.dialogs.shown.size(), 1u);
    EXPECT_EQ(app.dialogs.shown[0].kind, FakeDialogs::Kind::Warning);
    EXPECT_EQ(app.dialogs.shown[0].text,
              QStringLiteral("Language file \"%1\", line 1: a text longer than 4096 characters is cut to its first 4096")
                  .arg(QDir::toNativeSeparators(app.root.file("LANGUAGE/English.lng"))));
}

TEST(MainWindow, LanguageChangeReachesEveryCaptionButNotTheTitle)
{
    GuiApp app;
    // The file starts with a byte order mark, and STR9 is wrapped in ¶ characters that do not
    // reach the label. Btn_Open has no entry here, so it keeps its English caption, and the window
    // title is not translated.
    app.root.write("LANGUAGE/Italiano.lng",
                   QStringLiteral("\uFEFFSTR0 = Inizio\nSTR3 = Passo 3\nSTR9 = \u00B6Nessuna configurazione \u00B6\n"
                                  "STR10 = Usa il passo 1\nSTR12 = Informazioni\nSTR15 = Nuova\nSTR26 = Aggiorna\n")
                       .toUtf8());
    MainWindow& w = app.start();
    app.ctx.state.languageName = QStringLiteral("Italiano");
    // Reloads the catalogue for the new language name before the windows are retranslated.
    errorOf(loadLanguage(app.ctx.catalogue, app.ctx.state));
    w.retranslateWindows();
    EXPECT_EQ(label(w, "L_Begin"), QStringLiteral("Inizio"));
    EXPECT_EQ(label(w, "L_Step_3"), QStringLiteral("Passo 3"));
    EXPECT_EQ(label(w, "L_Name_Conf"), QStringLiteral("Nessuna configurazione "));
    EXPECT_EQ(label(w, "L_Name_Conf_L2"), QStringLiteral("Usa il passo 1"));
    EXPECT_EQ(find<QPushButton>(w, "Btn_Info")->toolTip(), QStringLiteral("Informazioni"));
    EXPECT_EQ(find<QPushButton>(w, "Btn_New")->text(), QStringLiteral("Nuova"));
    EXPECT_EQ(find<QPushButton>(w, "Btn_CreateBin")->toolTip(), QStringLiteral("Aggiorna"));
    EXPECT_EQ(find<QPushButton>(w, "Btn_Open")->text(), QStringLiteral("Open Configuration"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Orvane - Configurator CS48213 - Modbus Slave / Modbus Slave "));
}

TEST(MainWindow, ClosingWritesTheSettingsFile)
{
    GuiApp app;
    MainWindow& w = app.start();
    w.show();
    // A state value changed after start must reach the file. The expected bytes show the full XML
    // layout, with both internet options written as 0.
    app.ctx.state.lastIpAddress = QStringLiteral("10.0.0.9");
    QTest::mouseClick(find<QPushButton>(w, "Btn_Close"), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(app.root.read(kSettingsFileName),
              QByteArray("<Conf_Settings><lastproj><projectname></projectname></lastproj>"
                         "<lastipadd><ipaddress>10.0.0.9</ipaddress></lastipadd>"
                         "<lastlang><language>English</language></lastlang>"
                         "<lastinternet><enable_internet>0</enable_internet><enable_update>0</enable_update>"
                         "<enable_jump_field_tables>0</enable_jump_field_tables>"
                         "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>"));
}

TEST(MainWindow, SettingsThatCannotBeWrittenAreReportedAndTheWindowStillCloses)
{
    GuiApp app;
    // A folder at the settings path makes the write fail. The error is reported, but close() still
    // returns true and the window hides.
    app.root.mkdir(kSettingsFileName);   // a folder where the file belongs
    MainWindow& w = app.start();
    w.show();
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    ASSERT_EQ(app.dialogs.shown.size(), 1u);
    EXPECT_EQ(app.dialogs.shown[0].kind, FakeDialogs::Kind::Error);
    EXPECT_TRUE(app.dialogs.shown[0].text.contains(kSettingsFileName));
}

// Work folders that cannot be made are reported once at start, each with its
// folder and the system's reason; the tool still starts.
TEST(MainWindow, FoldersThatCannotBeMadeAreReportedOnceAtStart)
{
    GuiApp app;
    // A plain file blocks creating PROJECTS. Its error is joined with a problem recorded before
    // the window, one per line, in a single message.
    app.root.write("PROJECTS", "a plain file where the folder belongs");
    app.ctx.startupProblems << QStringLiteral("found before the window");
    MainWindow& w = app.start();
    w.reportStartupProblems();
    w.reportStartupProblems();
    ASSERT_EQ(app.dialogs.shown.size(), 1u);
    EXPECT_EQ(app.dialogs.shown[0].kind, FakeDialogs::Kind::Error);
    EXPECT_EQ(app.dialogs.shown[0].text,
              QStringLiteral("found before the window\nCannot create folder \"%1\": it exists and is not a folder")
                  .arg(QDir::toNativeSeparators(app.root.file("PROJECTS"))));
}

TEST(MainWindow, CarriesTheToolsIcon)
{
    GuiApp app;
    MainWindow& w = app.start();
    const QIcon icon = w.windowIcon();
    ASSERT_FALSE(icon.isNull());
    // Up to 128 px, for a screen at twice the scale; the 256 px picture is
    // the desktop's (installed), not handed to the window system at each start.
    EXPECT_EQ(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}}));
    EXPECT_FALSE(icon.pixmap(32, 32).isNull());
}

TEST(MainWindow, BrokenSettingsFileIsReportedOnceAndKept)
{
    GuiApp app;
    // A truncated XML file is reported once with its path, and the language falls back to English.
    app.root.write(kSettingsFileName, "<Conf_Settings><lastlang>");
    MainWindow& w = app.start();
    w.reportStartupProblems();
    w.reportStartupProblems();
    ASSERT_EQ(app.dialogs.shown.size(), 1u);
    EXPECT_TRUE(app.dialogs.shown[0].text.contains(app.root.file(kSettingsFileName)));
    EXPECT_EQ(app.ctx.state.languageName, QStringLiteral("English"));
    // On close the broken bytes are kept under kBrokenSettingsFileName, and a default settings
    // file takes their place.
    w.close();
    EXPECT_EQ(app.root.read(kBrokenSettingsFileName), QByteArray("<Conf_Settings><lastlang>"));
    EXPECT_EQ(readSettings(app.root.read(kSettingsFileName)), StoredSettings{});
}

TEST(MainWindow, OptionsOkSavesAndCancelDoesNot)
{
    GuiApp app;
    MainWindow& w = app.start();
    // Reject leaves no settings file and the timer off. Accept, after both options are set, saves
    // the file and starts the timer.
    withModal([&] { QTest::mouseClick(find<QPushButton>(w, "Btn_Opz"), Qt::LeftButton); },
               [](QDialog& d) { d.reject(); });
    EXPECT_FALSE(app.root.exists(kSettingsFileName));
    EXPECT_FALSE(find<QTimer>(w, "Timer_Update")->isActive());

    withModal([&] { QTest::mouseClick(find<QPushButton>(w, "Btn_Opz"), Qt::LeftButton); },
               [&](QDialog& d) {
                   app.ctx.state.enableInternet = app.ctx.state.enableUpdateCheck = true;
                   d.accept();
               });
    EXPECT_TRUE(readSettings(app.root.read(kSettingsFileName))->enableUpdateCheck);
    EXPECT_TRUE(find<QTimer>(w, "Timer_Update")->isActive());
}

// Names only the QDialog objects that are direct children of the window, in the order of
// children().
QStringList dialogNames(MainWindow& w)
{
    QStringList names;
    for (QObject* child : w.children()) {
        if (qobject_cast<QDialog*>(child)) names << child->objectName();
    }
    return names;
}

TEST(MainWindow, EachDialogIsMadeOnItsFirstUseOnly)
{
    GuiApp app;
    app.root.mkdir("PROJECTS/Plant/bin");
    writeSettingsFile(app, [](StoredSettings& s) { s.projectName = QStringLiteral("Plant"); });
    MainWindow& w = app.start();
    // No dialog exists right after start. The context also uses the app's fake version check.
    EXPECT_TRUE(dialogNames(w).isEmpty());
    EXPECT_EQ(app.ctx.versionCheck, &app.versionCheck);

    const std::pair<const char*, const char*> steps[] = {
        {"Btn_Info", "FAbout"},      {"Btn_Opz", "FSoftOptions"}, {"Btn_New", "FNew_Project"},
        {"Btn_Open", "FOpenConf"},   {"Btn_Prm_Gen", "FParGen"},  {"Btn_CreateBin", "FBoot"},
    };
    QStringList made;
    for (const auto& step : steps) {
        // Named copies: clang cannot capture structured bindings in a lambda.
        const char* const button = step.first;
        const char* const dialog = step.second;
        // Opening each dialog twice must add exactly one child, its own name, so the second
        // opening reuses the dialog made by the first.
        for (int showing = 0; showing < 2; ++showing) {
            withModal([&] { QTest::mouseClick(find<QPushButton>(w, button), Qt::LeftButton); },
                       [&](QDialog& d) { EXPECT_EQ(d.objectName(), QLatin1String(dialog)); });
        }
        made << QLatin1String(dialog);
        EXPECT_EQ(dialogNames(w), made) << button;
    }
    EXPECT_TRUE(app.dialogs.shown.empty());
}

TEST(MainWindow, ADialogMadeAfterALanguageSwitchSpeaksTheNewLanguage)
{
    GuiApp app;
    QByteArray file = "STR100 = Nuova\nSTR200 = Apri\nSTR300 = Opzioni\nSTR1000 = Seriale\n";
    // Titles for entries 454, 406, 415, 426 and 431 are overridden with the same text. Headings
    // must then use entry 406 after "2. " and entry 431 after "5. ".
    for (int n : {454, 406, 415, 426, 431}) file += "STR" + QByteArray::number(n) + " = Titolo\n";
    app.root.write("LANGUAGE/Italiano.lng", file);
    app.start();
    app.ctx.state.languageName = QStringLiteral("Italiano");
    errorOf(loadLanguage(app.ctx.catalogue, app.ctx.state));
    app.main->retranslateWindows();
    // The language switch itself creates no dialog. Each getter below creates its dialog
    // afterwards, and each dialog must already speak Italian.
    EXPECT_TRUE(dialogNames(*app.main).isEmpty()) << "a language switch makes no dialog";
    EXPECT_EQ(app.main->newConfigurationDialog().windowTitle(), QStringLiteral("Nuova"));
    EXPECT_EQ(app.main->openConfigurationDialog().windowTitle(), QStringLiteral("Apri"));
    EXPECT_EQ(app.main->optionsDialog().windowTitle(), QStringLiteral("Opzioni"));
    EXPECT_EQ(app.main->updateDialog().windowTitle(), QStringLiteral("Seriale"));
    // The parameter window's panel headings too, made late or not.
    ParametersDialog& parameters = app.main->parametersDialog();
    EXPECT_EQ(find<CategoryPanel>(parameters, "CP_Port0")->heading(), QStringLiteral("2. ") + app.texts()[406]);
    EXPECT_EQ(find<CategoryPanel>(parameters, "CP_Ethernet")->heading(), QStringLiteral("5. ") + app.texts()[431]);
    // Entry 406 must differ from the English heading, or the check above would pass without any
    // switch taking effect.
    EXPECT_NE(app.texts()[406], QStringLiteral("Port 0 (RS485)"));
}

} // namespace
