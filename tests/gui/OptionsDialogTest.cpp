/*
 * Tests of the software options dialog. Each test builds a GuiApp over a temporary root, writes
 * language files, flag pictures or a settings file into it, and calls start() before reaching the
 * dialog through the main window. Some files are written or changed after start() to show that
 * each showing of the dialog reads the language folder again. Confirm and error boxes go to
 * app.dialogs, page openings go to app.urls, and version queries go either to the fake app.http or
 * to a real curl client talking to a LocalHttpServer. The HeldHttpGet tests hold a query open to
 * show how overlapping update checks share or restart it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "platform/CurlHttpGet.h"
#include "core/services/HttpGet.h"
#include "core/config/SettingsFile.h"
#include "gui/MainWindow.h"
#include "gui/NewConfigurationDialog.h"
#include "gui/OpenConfigurationDialog.h"
#include "gui/widgets/Widgets.h"
#include "support/Find.h"
#include "support/GuiApp.h"
#include "support/LocalHttpServer.h"
#include "gui/OptionsDialog.h"
#include "gui/services/ServerVersionCheck.h"
#include "core/texts/VersionQuery.h"
#include "core/texts/WebAddresses.h"

using namespace cs48213;
using namespace cs48213::gui;

// Readable failure messages for texts.
static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Marks where a language text starts and ends when the text begins or ends with blanks. The
// expected label texts below keep the blanks and drop the marks, e.g. "¶ di ¶" gives "Pagina 1 di
// 1".
const QString kPilcrow = QStringLiteral("\u00B6");

// Valid only after app.start(), because app.main is set by that call.
OptionsDialog& options(GuiApp& app)
{
    return app.main->optionsDialog();
}

// Writes LANGUAGE/<name>.lng under the test root. The default content gives the file one key, so
// it is listed as a language without changing any text a test checks.
void writeLanguage(GuiApp& app, const QString& name, const QByteArray& content = "STR0 = x\n")
{
    app.root.write(QStringLiteral("LANGUAGE/") + name + QStringLiteral(".lng"), content);
}

// A flag picture: `colour` inside a one-pixel frame of `frame`.
void writeFlag(GuiApp& app, const QString& file, QColor colour, QColor frame = QColor(0xFF, 0x00, 0xFF))
{
    // The image is 24×16 and the inner fill covers x 1..22 and y 1..14. That leaves exactly the
    // outer pixel ring in the frame colour.
    QImage image(24, 16, QImage::Format_RGB32);
    image.fill(frame);
    QPainter p(&image);
    p.fillRect(1, 1, 22, 14, colour);
    p.end();
    // QImage::save does not create folders, so LANGUAGE must exist before the picture can be
    // written into it.
    app.root.mkdir("LANGUAGE");
    // A fatal assertion inside a void helper only leaves the helper, and the calling test goes on.
    // A failed save therefore shows up as this failure followed by later mismatches.
    ASSERT_TRUE(image.save(app.root.file(QStringLiteral("LANGUAGE/") + file), "BMP"));
}

// Starts from a default-built StoredSettings, so only the fields the lambda sets differ from the
// defaults. The result is stored in the settings file before start(), and start() reads it.
void writeSettingsFile(GuiApp& app, const std::function<void(StoredSettings&)>& change)
{
    StoredSettings s;
    change(s);
    app.root.write(kSettingsFileName, writeSettings(s));
}

QColor flagCentre(const ClickLabel* image)
{
    const QImage picture = image->pixmap().toImage();
    // For a 24×16 flag this reads pixel (12, 8), which lies inside the 22×14 fill. It returns the
    // flag colour, never the frame.
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

QStringList shownNames(OptionsDialog& o)
{
    QStringList names;
    // The dialog has six language slots, L_L1 to L_L6, per page. A hidden slot holds no language,
    // so only visible names are collected, in slot order.
    for (int k = 1; k <= 6; ++k) {
        auto* name = find<ClickLabel>(o, QStringLiteral("L_L%1").arg(k));
        if (!name->isHidden()) names << name->text();
    }
    return names;
}

// Italian texts for every entry of the options window, a few of the main
// window and of the configuration windows: "I<index>" or a text with blanks.
QByteArray italianFile()
{
    // The text starts with a byte order mark. The first key, STR300, must still be read, as the
    // window title "I300" expected later shows.
    QString text = QStringLiteral("\uFEFF");
    // Gives keys 300 to 321 the placeholder "I<n>". STR318 keeps its placeholder, so the Italian
    // confirm question ends in "I318".
    for (int i = 300; i <= 321; ++i) text += QStringLiteral("STR%1 = I%1\n").arg(i);
    // These lines repeat keys already written by the loop. The expected texts show that the later
    // entry for a key wins.
    text += QStringLiteral("STR304 = %1Lingua selezionata : %1\n").arg(kPilcrow);
    text += QStringLiteral("STR305 = %1Pagina %1\n").arg(kPilcrow);
    text += QStringLiteral("STR306 = %1 di %1\n").arg(kPilcrow);
    text += QStringLiteral("STR316 = %1Cambiare la lingua da %1\n").arg(kPilcrow);
    text += QStringLiteral("STR317 = %1 a %1\n").arg(kPilcrow);
    // STR0, STR15, STR100 and STR200 are texts of the main and configuration windows. They let the
    // language tests see every window switch, not only the options dialog.
    text += QStringLiteral("STR0 = Inizio\nSTR15 = Nuova configurazione\nSTR100 = Nuova\nSTR200 = Apri\n");
    return text.toUtf8();
}

// Language names are listed sorted, six per page. The caption reads "Page <current> / <count>".
// With no languages the count is 0, the caption reads "Page 1 / 0", and Next is still shown.
TEST(SoftOptions, PagesOfLanguages)
{
    struct View {
        int page;
        bool prev, next;
        // firstName is combined with `shown` to build the expected names. For example, firstName 7
        // and shown 6 give Lang07 to Lang12.
        int firstName;   // number of the first language shown, 0 for none
        int shown;
    };
    struct Case {
        int count;
        std::vector<View> pages;
    };
    // Traced for 13 languages: page 1 shows Lang01–Lang06 with only Next, page 2 shows
    // Lang07–Lang12 with both buttons, and page 3 shows Lang13 alone with only Prev.
    const Case cases[] = {
        {0, {{1, false, true, 0, 0}}},
        {6, {{1, false, false, 1, 6}}},
        {7, {{1, false, true, 1, 6}, {2, true, false, 7, 1}}},
        {13, {{1, false, true, 1, 6}, {2, true, true, 7, 6}, {3, true, false, 13, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        GuiApp app;
        // The two-digit padding makes the sorted order match the numeric order. Without it,
        // "Lang10" would sort before "Lang2" and the page contents would not follow n.
        for (int n = 1; n <= c.count; ++n) writeLanguage(app, QStringLiteral("Lang%1").arg(n, 2, 10, QChar(u'0')));
        app.start();
        OptionsDialog& o = options(app);
        o.show();
        // The expected page count is the number of listed views, except with no languages. Then
        // the caption shows 0 pages even though page 1 is displayed.
        const int pages = c.count == 0 ? 0 : int(c.pages.size());
        for (const View& v : c.pages) {
            SCOPED_TRACE(v.page);
            EXPECT_EQ(o.currentPage(), v.page);
            EXPECT_EQ(find<QLabel>(o, "L_Page_Lang")->text(), QStringLiteral("Page %1 / %2").arg(v.page).arg(pages));
            EXPECT_EQ(!find<QPushButton>(o, "Btn_Prev")->isHidden(), v.prev);
            EXPECT_EQ(!find<QPushButton>(o, "Btn_Next")->isHidden(), v.next);
            QStringList expected;
            for (int n = 0; n < v.shown; ++n) {
                expected << QStringLiteral("Lang%1").arg(v.firstName + n, 2, 10, QChar(u'0'));
            }
            EXPECT_EQ(shownNames(o), expected);
            for (int k = 0; k < 6; ++k) {
                // A slot's name is visible exactly for the first `shown` slots of the page. No
                // test language has a flag and no DefaultFlag.bmp exists, so every flag slot stays
                // hidden.
                EXPECT_EQ(!find<ClickLabel>(o, QStringLiteral("L_L%1").arg(k + 1))->isHidden(), k < v.shown) << k;
                EXPECT_TRUE(find<ClickLabel>(o, QStringLiteral("I_L%1").arg(k + 1))->isHidden())
                    << k << ": no flag picture, no image";
            }
            // The view list already covers every page, so clicking Next after each view with
            // v.next moves the dialog to the page the next view describes.
            if (v.next) QTest::mouseClick(find<QPushButton>(o, "Btn_Next"), Qt::LeftButton);
        }
        // Past the last page Next changes nothing; Prev walks back to page 1.
        o.showNextPage();
        EXPECT_EQ(o.currentPage(), std::max(pages, 1));
        for (int p = pages; p > 1; --p) QTest::mouseClick(find<QPushButton>(o, "Btn_Prev"), Qt::LeftButton);
        EXPECT_EQ(o.currentPage(), 1);
        o.showPreviousPage();
        EXPECT_EQ(o.currentPage(), 1);
        o.hide();
    }
}

// Covers four cases: a language with its own flag, one with no flag (with and without
// DefaultFlag.bmp), and one whose .bmp is not a picture.
TEST(SoftOptions, FlagsOwnDefaultNoneAndUnreadable)
{
    GuiApp app;
    for (const char* name : {"Deutsch", "English", "Italiano", "Norsk"}) writeLanguage(app, QLatin1String(name));
    writeFlag(app, "Italiano.bmp", Qt::green);
    writeFlag(app, "Deutsch.bmp", Qt::black);
    app.root.write("LANGUAGE/Norsk.bmp", "this is not a picture");
    app.start();
    OptionsDialog& o = options(app);

    // Without DefaultFlag.bmp a language with no flag shows only its name.
    o.show();
    // Sorted order puts Deutsch, English, Italiano and Norsk in slots 1 to 4. The slot checks
    // below rely on that.
    ASSERT_EQ(shownNames(o), (QStringList{"Deutsch", "English", "Italiano", "Norsk"}));
    EXPECT_FALSE(find<ClickLabel>(o, "I_L1")->isHidden());
    EXPECT_TRUE(find<ClickLabel>(o, "I_L2")->isHidden());
    EXPECT_FALSE(find<ClickLabel>(o, "L_L2")->isHidden());
    EXPECT_EQ(flagCentre(find<ClickLabel>(o, "I_L3")), QColor(Qt::green));
    // The magenta frame is see-through, the flag itself is not.
    const QImage italy = find<ClickLabel>(o, "I_L3")->pixmap().toImage();
    // (0, height-1) is a frame pixel, so it must be fully transparent. The centre pixel is inside
    // the green fill and keeps full opacity.
    EXPECT_EQ(qAlpha(italy.pixel(0, italy.height() - 1)), 0);
    EXPECT_EQ(qAlpha(italy.pixel(italy.width() / 2, italy.height() / 2)), 255);
    // A flag that is not a picture is reported; the name stays and says why
    // there is no flag.
    EXPECT_TRUE(find<ClickLabel>(o, "I_L4")->isHidden());
    EXPECT_FALSE(find<ClickLabel>(o, "L_L4")->isHidden());
    EXPECT_TRUE(find<ClickLabel>(o, "L_L4")->toolTip().contains(QStringLiteral("Norsk.bmp")));
    // The only dialog shown so far is one error box naming Norsk.bmp. The dialog reports the
    // unreadable file once when shown and also gives the name a tooltip with the reason.
    ASSERT_EQ(app.dialogs.shown.size(), 1u);
    EXPECT_EQ(app.dialogs.shown[0].kind, FakeDialogs::Kind::Error);
    EXPECT_TRUE(app.dialogs.shown[0].text.contains(QStringLiteral("Norsk.bmp")));
    o.hide();

    // Written while the dialog is hidden. The next show() must read the folder again to pick it
    // up; English then shows the blue default, while the languages with their own flags keep them.
    writeFlag(app, "DefaultFlag.bmp", Qt::blue);
    o.show();
    // Every showing reports it again, the file being still unreadable.
    EXPECT_EQ(app.dialogs.shown.size(), 2u);
    EXPECT_FALSE(find<ClickLabel>(o, "I_L2")->isHidden());
    EXPECT_EQ(flagCentre(find<ClickLabel>(o, "I_L2")), QColor(Qt::blue));
    EXPECT_EQ(flagCentre(find<ClickLabel>(o, "I_L1")), QColor(Qt::black));
    EXPECT_EQ(flagCentre(find<ClickLabel>(o, "I_L3")), QColor(Qt::green));
    o.hide();
}

// An installation's languages and flags are offered beside the tool's own;
// the own file of a name wins, and picking an installed one loads it.
TEST(SoftOptions, InstalledLanguagesAreOfferedWithTheirFlags)
{
    GuiApp app;
    // Set before start() so the installed folder is scanned along with the tool's own LANGUAGE
    // folder. The directory is created by the writes below.
    app.ctx.state.installedLanguageDir = app.root.file("share/LANGUAGE");
    writeLanguage(app, QStringLiteral("English"), "STR0 = Own begin\n");
    writeFlag(app, "English.bmp", Qt::black);
    // Both folders hold an English.lng. The main window's "Own begin" shows the tool's own file
    // winning for a shared name.
    app.root.write("share/LANGUAGE/English.lng", "STR0 = Installed begin\n");
    app.root.write("share/LANGUAGE/Deutsch.lng", "STR0 = Anfang\n");
    QImage german(24, 16, QImage::Format_RGB32);
    german.fill(Qt::yellow);
    // Saved without a frame. This flag has no magenta border, and its centre is the plain yellow
    // fill.
    ASSERT_TRUE(german.save(app.root.file("share/LANGUAGE/Deutsch.bmp"), "BMP"));
    MainWindow& w = app.start();
    EXPECT_EQ(find<QLabel>(w, "L_Begin")->text(), QStringLiteral("Own begin"));
    OptionsDialog& o = options(app);
    o.show();
    // The names of both folders are merged into one sorted list. English appears once, not once
    // per folder.
    ASSERT_EQ(shownNames(o), (QStringList{"Deutsch", "English"}));
    EXPECT_EQ(flagCentre(find<ClickLabel>(o, "I_L1")), QColor(Qt::yellow));
    EXPECT_EQ(flagCentre(find<ClickLabel>(o, "I_L2")), QColor(Qt::black));
    // No confirmAnswer is set here. The default answer accepts, so picking the installed Deutsch
    // loads its text "Anfang" into the main window.
    QTest::mouseClick(find<ClickLabel>(o, "L_L1"), Qt::LeftButton);
    EXPECT_EQ(o.languageInUse(), QStringLiteral("Deutsch"));
    EXPECT_EQ(find<QLabel>(w, "L_Begin")->text(), QStringLiteral("Anfang"));
    o.hide();
}

// Norsk is sixth in sorted order, so its flag is in slot 6 of page 1. Turning to page 2 and back
// re-displays that slot without a second error box.
TEST(SoftOptions, AnUnreadableFlagIsReportedOnceAShowingWhateverThePaging)
{
    GuiApp app;
    for (const char* name : {"Dansk", "Deutsch", "English", "Espanol", "Italiano", "Norsk", "Svenska"}) {
        writeLanguage(app, QLatin1String(name));
    }
    app.root.write("LANGUAGE/Norsk.bmp", "this is not a picture");
    app.start();
    OptionsDialog& o = options(app);
    o.show();
    // Seven languages make two pages. Page 2 holds only Svenska, and the return trip redraws page
    // 1.
    QTest::mouseClick(find<QPushButton>(o, "Btn_Next"), Qt::LeftButton);
    QTest::mouseClick(find<QPushButton>(o, "Btn_Prev"), Qt::LeftButton);
    EXPECT_TRUE(find<ClickLabel>(o, "L_L6")->toolTip().contains(QStringLiteral("Norsk.bmp")));
    EXPECT_EQ(app.dialogs.shown.size(), 1u);
    o.hide();
}

// Svenska is the seventh language, alone on page 2. Its broken flag is reported only when that
// page is turned to, not at the first showing.
TEST(SoftOptions, TheFlagBoxComesUpOnAFullyTurnedPage)
{
    GuiApp app;
    for (int n = 1; n <= 6; ++n) writeLanguage(app, QStringLiteral("Lang%1").arg(n));
    writeLanguage(app, QStringLiteral("Svenska"));
    app.root.write("LANGUAGE/Svenska.bmp", "this is not a picture");
    app.start();
    OptionsDialog& o = options(app);
    o.show();
    QStringList namesBehindTheBox;
    QString pageBehindTheBox;
    // Runs while the fake error box is up. It records what the dialog shows behind the box, so the
    // test can require that the page was fully turned before the report.
    app.dialogs.whileErrorShown = [&](const QString&) {
        namesBehindTheBox = shownNames(o);
        pageBehindTheBox = find<QLabel>(o, "L_Page_Lang")->text();
    };
    QTest::mouseClick(find<QPushButton>(o, "Btn_Next"), Qt::LeftButton);
    ASSERT_EQ(app.dialogs.shown.size(), 1u);
    // Only one box is counted in total, which confirms the first page's display reported nothing.
    EXPECT_EQ(namesBehindTheBox, QStringList{QStringLiteral("Svenska")});
    EXPECT_EQ(pageBehindTheBox, QStringLiteral("Page 2 / 2"));
    o.hide();
}

// The vertical middle of a control in the language page's coordinates.
int middleOf(QWidget* w)
{
    return w->geometry().center().y();
}

// With DefaultFlag.bmp every slot has a flag. Each visible name must stay within one pixel,
// vertically, of its flag on every page.
TEST(SoftOptions, TurnedPagesKeepNamesLevelWithTheirFlags)
{
    GuiApp app;
    for (int n = 1; n <= 13; ++n) writeLanguage(app, QStringLiteral("Lang%1").arg(n, 2, 10, QChar(u'0')));
    writeFlag(app, "DefaultFlag.bmp", Qt::blue);
    app.start();
    OptionsDialog& o = options(app);
    o.show();
    // Lets the layout run so the geometries read below are final and not those from before the
    // dialog was shown.
    QApplication::processEvents();
    const auto expectLevel = [&](const char* when) {
        for (int k = 1; k <= 6; ++k) {
            auto* name = find<ClickLabel>(o, QStringLiteral("L_L%1").arg(k));
            auto* flag = find<ClickLabel>(o, QStringLiteral("I_L%1").arg(k));
            if (name->isHidden()) continue;
            EXPECT_LE(std::abs(middleOf(name) - middleOf(flag)), 1) << when << ", slot " << k;
        }
    };
    expectLevel("first showing");
    // Walks pages 1, 2, 3 and back to 2. Page 3 has a single name, so the check also covers a
    // partly filled page.
    for (const char* button : {"Btn_Next", "Btn_Next", "Btn_Prev"}) {
        QTest::mouseClick(find<QPushButton>(o, button), Qt::LeftButton);
        expectLevel(button);
    }
    o.hide();
}

// Clicking Next with nothing to page to keeps the caption text. The caption's geometry must then
// not move either.
TEST(SoftOptions, PageCaptionStaysInPlaceWhenItsTextStays)
{
    GuiApp app;   // no language at all: "Page 1 / 0" whatever is clicked
    app.start();
    OptionsDialog& o = options(app);
    o.show();
    QApplication::processEvents();
    auto* caption = find<QLabel>(o, "L_Page_Lang");
    // Read after processEvents, so it is the laid-out position and not a pre-layout guess.
    const QRect placed = caption->geometry();
    QTest::mouseClick(find<QPushButton>(o, "Btn_Next"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(caption->text(), QStringLiteral("Page 1 / 0"));
    EXPECT_EQ(caption->geometry(), placed);
    o.hide();
}

// Only writable .lng files are offered, and files are sorted ignoring case. The lower-case
// "deutsch" comes first.
TEST(SoftOptions, ReadOnlyFilesAreNotOfferedAndCaseIsIgnored)
{
    GuiApp app;
    for (const char* name : {"English", "deutsch", "Italiano", "Locked"}) writeLanguage(app, QLatin1String(name));
    // Leaves Locked.lng readable but not writable. That alone must remove it from the offered
    // list.
    ASSERT_TRUE(QFile::setPermissions(app.root.file("LANGUAGE/Locked.lng"), QFile::ReadOwner | QFile::ReadGroup));
    app.start();
    OptionsDialog& o = options(app);
    o.show();
    EXPECT_EQ(o.languageFiles(), (QStringList{"deutsch.lng", "English.lng", "Italiano.lng"}));
    EXPECT_EQ(shownNames(o), (QStringList{"deutsch", "English", "Italiano"}));
}

// Before showing, the test moves the tab and shows the check result. This proves show() resets
// both, and fills the boxes from the settings file read at start().
TEST(SoftOptions, FirstShowingReadsTheOptionsAndAppliesTheRule)
{
    GuiApp app;
    writeSettingsFile(app, [](StoredSettings& s) {
        s.enableInternet = false;
        s.enableUpdateCheck = true;
        s.jumpFieldTables = true;
        s.doubleClickAutoSize = false;
        s.languageName = QStringLiteral("English");
    });
    app.start();
    OptionsDialog& o = options(app);
    // Moves to another tab first so the expectation below proves show() returns to the language
    // tab.
    find<QTabWidget>(o, "PC_Options")->setCurrentWidget(find<QWidget>(o, "TS_Soft_Settings"));
    find<QLabel>(o, "LL_Check_Update")->show();
    o.show();
    // The dialog opens on TS_Language whatever tab was current before.
    EXPECT_EQ(find<QTabWidget>(o, "PC_Options")->currentWidget(), find<QWidget>(o, "TS_Language"));
    EXPECT_TRUE(find<QLabel>(o, "LL_Check_Update")->isHidden());
    EXPECT_FALSE(find<QCheckBox>(o, "CB_En_Con")->isChecked());
    EXPECT_TRUE(find<QCheckBox>(o, "CB_Update")->isChecked());
    // Internet is off in the stored settings, so the update box is checked but disabled and the
    // check button is disabled too.
    EXPECT_FALSE(find<QCheckBox>(o, "CB_Update")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(o, "Btn_Check_Update")->isEnabled());
    EXPECT_TRUE(find<QCheckBox>(o, "CB_Soft_Set_Jump_Table")->isChecked());
    EXPECT_FALSE(find<QCheckBox>(o, "CB_DoubleClick_Auto_Size")->isChecked());
    EXPECT_EQ(find<QLabel>(o, "L_Sel_Lang")->text(), QStringLiteral("Selected Language : English"));
    EXPECT_EQ(find<QLabel>(o, "L_SW_Code")->text(), QStringLiteral("CS48213"));
    // The dialog has three tabs, and the connection tab is among the visible ones.
    EXPECT_EQ(find<QTabWidget>(o, "PC_Options")->count(), 3);
    QTabWidget* tabs = find<QTabWidget>(o, "PC_Options");
    EXPECT_TRUE(tabs->isTabVisible(tabs->indexOf(find<QWidget>(o, "TS_Con_Options"))));
}

// Expected rule: the update box is enabled exactly when internet is checked. The check button is
// enabled only when both are checked.
TEST(SoftOptions, EnablingRule)
{
    GuiApp app;
    app.start();
    OptionsDialog& o = options(app);
    o.show();
    struct Case {
        bool internet, update;
        bool updateEnabled, checkEnabled;
    };
    // Each row gives internet, update, and the expected enabled state of the box and of the
    // button. The rows cover all four combinations of the two boxes.
    const Case cases[] = {
        {false, false, false, false},
        {false, true, false, false},
        {true, false, true, false},
        {true, true, true, true},
    };
    for (const Case& c : cases) {
        find<QCheckBox>(o, "CB_En_Con")->setChecked(true);   // so CB_Update takes the click
        // QAbstractButton::click does nothing on a disabled button. Internet is switched on first
        // so the update box can take this click.
        if (find<QCheckBox>(o, "CB_Update")->isChecked() != c.update) find<QCheckBox>(o, "CB_Update")->click();
        // Internet is set last, so its handler applies the rule to the final pair of states.
        if (find<QCheckBox>(o, "CB_En_Con")->isChecked() != c.internet) find<QCheckBox>(o, "CB_En_Con")->click();
        EXPECT_EQ(find<QCheckBox>(o, "CB_Update")->isEnabled(), c.updateEnabled) << c.internet << c.update;
        EXPECT_EQ(find<QPushButton>(o, "Btn_Check_Update")->isEnabled(), c.checkEnabled) << c.internet << c.update;
        // Disabling the update box must not clear it. OK stores this state, as a later test
        // checks.
        EXPECT_EQ(find<QCheckBox>(o, "CB_Update")->isChecked(), c.update) << "a disabled box keeps its state";
    }
    // Unchecking internet and checking it again brings both back with update checked.
    find<QCheckBox>(o, "CB_En_Con")->click();
    EXPECT_FALSE(find<QCheckBox>(o, "CB_Update")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(o, "Btn_Check_Update")->isEnabled());
    find<QCheckBox>(o, "CB_En_Con")->click();
    EXPECT_TRUE(find<QCheckBox>(o, "CB_Update")->isEnabled());
    EXPECT_TRUE(find<QPushButton>(o, "Btn_Check_Update")->isEnabled());
    // The table boxes run the same handler without changing the rule.
    find<QCheckBox>(o, "CB_Soft_Set_Jump_Table")->click();
    find<QCheckBox>(o, "CB_DoubleClick_Auto_Size")->click();
    EXPECT_TRUE(find<QPushButton>(o, "Btn_Check_Update")->isEnabled());
    // With update unchecked, internet on again enables only the box.
    find<QCheckBox>(o, "CB_Update")->click();
    find<QCheckBox>(o, "CB_En_Con")->click();
    find<QCheckBox>(o, "CB_En_Con")->click();
    EXPECT_TRUE(find<QCheckBox>(o, "CB_Update")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(o, "Btn_Check_Update")->isEnabled());
}

// A disabled update box still has its checked state saved by OK, both in ctx.state and in the
// settings file.
TEST(SoftOptions, OkStoresTheUpdateCheckEvenWhileItIsDisabled)
{
    GuiApp app;
    MainWindow& w = app.start();
    // The first lambda opens the modal dialog from the main window's button. The second lambda
    // runs against the open dialog and must close it.
    withModal([&] { QTest::mouseClick(find<QPushButton>(w, "Btn_Opz"), Qt::LeftButton); },
               [&](QDialog& d) {
                   auto& o = static_cast<OptionsDialog&>(d);
                   // Internet on lets the update box take its click. Internet off again then
                   // disables the box while it stays checked.
                   find<QCheckBox>(o, "CB_En_Con")->click();
                   find<QCheckBox>(o, "CB_Update")->click();
                   find<QCheckBox>(o, "CB_En_Con")->click();
                   find<QCheckBox>(o, "CB_Soft_Set_Jump_Table")->click();
                   ASSERT_FALSE(find<QCheckBox>(o, "CB_Update")->isEnabled());
                   QTest::mouseClick(find<QPushButton>(o, "Btn_OK"), Qt::LeftButton);
                   EXPECT_EQ(d.result(), QDialog::Accepted);
               });
    // OK copied every box into ctx.state, including the disabled update box, which is stored as
    // checked.
    EXPECT_FALSE(app.ctx.state.enableInternet);
    EXPECT_TRUE(app.ctx.state.enableUpdateCheck);
    EXPECT_TRUE(app.ctx.state.jumpFieldTables);
    EXPECT_FALSE(app.ctx.state.doubleClickAutoSize);
    // With internet off, OK leaves the update timer stopped even though the update check is stored
    // as on.
    EXPECT_FALSE(find<QTimer>(w, "Timer_Update")->isActive());
    // An unreadable or missing file falls back to defaults, so the expectations below would then
    // fail on the true fields rather than crash.
    const StoredSettings saved = readSettings(app.root.read(kSettingsFileName)).value_or(StoredSettings{});
    EXPECT_FALSE(saved.enableInternet);
    EXPECT_TRUE(saved.enableUpdateCheck);
    EXPECT_TRUE(saved.jumpFieldTables);
    EXPECT_FALSE(saved.doubleClickAutoSize);
}

// Cancel and the close box must leave ctx.state, the settings file and the timer as they were. OK
// with internet and update checked must start the timer.
TEST(SoftOptions, OkWithBothInternetOptionsStartsTheTimerAndCancelCommitsNothing)
{
    GuiApp app;
    MainWindow& w = app.start();
    // Cancel, and the close box, after changing every box.
    for (const bool closeBox : {false, true}) {
        withModal([&] { QTest::mouseClick(find<QPushButton>(w, "Btn_Opz"), Qt::LeftButton); },
                   [&](QDialog& d) {
                       auto& o = static_cast<OptionsDialog&>(d);
                       for (QCheckBox* b : findAll<QCheckBox>(o, {"CB_En_Con", "CB_Update", "CB_Soft_Set_Jump_Table",
                                                                  "CB_DoubleClick_Auto_Size"})) {
                           b->click();
                       }
                       if (closeBox) d.close();
                       else QTest::mouseClick(find<QPushButton>(o, "Btn_Cancel"), Qt::LeftButton);
                       EXPECT_EQ(d.result(), QDialog::Rejected);
                   });
        // All four fields are still false, so none of the toggles reached ctx.state.
        EXPECT_FALSE(app.ctx.state.enableInternet || app.ctx.state.enableUpdateCheck || app.ctx.state.jumpFieldTables
                     || app.ctx.state.doubleClickAutoSize);
        // No settings file exists at all, so rejecting the dialog writes nothing.
        EXPECT_FALSE(app.root.exists(kSettingsFileName));
        EXPECT_FALSE(find<QTimer>(w, "Timer_Update")->isActive());
    }
    // Leaves the jump-table box unchecked, so the saved file can show one false field beside three
    // true ones.
    withModal([&] { QTest::mouseClick(find<QPushButton>(w, "Btn_Opz"), Qt::LeftButton); },
               [&](QDialog& d) {
                   auto& o = static_cast<OptionsDialog&>(d);
                   find<QCheckBox>(o, "CB_En_Con")->click();
                   find<QCheckBox>(o, "CB_Update")->click();
                   find<QCheckBox>(o, "CB_DoubleClick_Auto_Size")->click();
                   QTest::mouseClick(find<QPushButton>(o, "Btn_OK"), Qt::LeftButton);
               });
    EXPECT_TRUE(find<QTimer>(w, "Timer_Update")->isActive());
    // The stored interval is one minute, 60000 ms.
    EXPECT_EQ(find<QTimer>(w, "Timer_Update")->interval(), 60000);
    const StoredSettings saved = readSettings(app.root.read(kSettingsFileName)).value_or(StoredSettings{});
    EXPECT_TRUE(saved.enableInternet && saved.enableUpdateCheck && saved.doubleClickAutoSize);
    EXPECT_FALSE(saved.jumpFieldTables);
}

// Picking a language and confirming switches every window at once. The stored setting changes only
// on OK; Cancel keeps the old setting but leaves the new texts in use.
TEST(SoftOptions, PickingALanguageSwitchesEveryWindowAndCancelKeepsTheSetting)
{
    GuiApp app;
    writeLanguage(app, QStringLiteral("English"), "STR0 = Begin\n");
    writeLanguage(app, QStringLiteral("Italiano"), italianFile());
    MainWindow& w = app.start();

    withModal([&] { QTest::mouseClick(find<QPushButton>(w, "Btn_Opz"), Qt::LeftButton); },
               [&](QDialog& d) {
                   auto& o = static_cast<OptionsDialog&>(d);
                   ASSERT_EQ(find<ClickLabel>(o, "L_L2")->text(), QStringLiteral("Italiano"));
                   // Sorted order puts English in slot 1 and Italiano in slot 2.
                   QTest::mouseClick(find<ClickLabel>(o, "L_L2"), Qt::LeftButton);
                   ASSERT_EQ(app.dialogs.shown.size(), 1u);
                   EXPECT_EQ(app.dialogs.shown[0].kind, FakeDialogs::Kind::Confirm);
                   // The confirm question is built from the texts of the language in use, here
                   // English. It names the old language and then the picked one.
                   EXPECT_EQ(app.dialogs.shown[0].text,
                             QStringLiteral("Do you want to change the Language from English to Italiano?"));
                   // Every window now speaks Italian; the setting is untouched.
                   EXPECT_EQ(find<QLabel>(w, "L_Begin")->text(), QStringLiteral("Inizio"));
                   EXPECT_EQ(find<QPushButton>(w, "Btn_New")->text(), QStringLiteral("Nuova configurazione"));
                   EXPECT_EQ(app.main->newConfigurationDialog().windowTitle(), QStringLiteral("Nuova"));
                   EXPECT_EQ(app.main->openConfigurationDialog().windowTitle(), QStringLiteral("Apri"));
                   EXPECT_EQ(o.windowTitle(), QStringLiteral("I300"));
                   EXPECT_EQ(find<QLabel>(o, "L_Sel_Lang")->text(), QStringLiteral("Lingua selezionata : Italiano"));
                   EXPECT_EQ(find<QLabel>(o, "L_Page_Lang")->text(), QStringLiteral("Pagina 1 di 1"));
                   EXPECT_EQ(o.languageInUse(), QStringLiteral("Italiano"));
                   // The stored setting keeps the old language until the dialog is accepted.
                   EXPECT_EQ(app.ctx.state.languageName, QStringLiteral("English"));
                   QTest::mouseClick(find<QPushButton>(o, "Btn_Cancel"), Qt::LeftButton);
               });
    // Cancel left the setting unchanged and wrote no settings file.
    EXPECT_EQ(app.ctx.state.languageName, QStringLiteral("English"));
    EXPECT_FALSE(app.root.exists(kSettingsFileName));
    // The Italian texts stay loaded after Cancel, so the windows keep speaking Italian.
    EXPECT_EQ(find<QLabel>(w, "L_Begin")->text(), QStringLiteral("Inizio"));

    // The next showing names the earlier language, in the new texts.
    withModal([&] { QTest::mouseClick(find<QPushButton>(w, "Btn_Opz"), Qt::LeftButton); },
               [&](QDialog& d) {
                   auto& o = static_cast<OptionsDialog&>(d);
                   // On a new showing, languageInUse is read back from the stored setting,
                   // "English". The label still uses the Italian texts that are loaded.
                   EXPECT_EQ(o.languageInUse(), QStringLiteral("English"));
                   EXPECT_EQ(find<QLabel>(o, "L_Sel_Lang")->text(), QStringLiteral("Lingua selezionata : English"));
                   // This time through the flag's place and OK.
                   QTest::mouseClick(find<ClickLabel>(o, "I_L2"), Qt::LeftButton);
                   // Traced from italianFile(): STR316 "Cambiare la lingua da ", then English,
                   // STR317 " a ", then Italiano, then STR318 "I318".
                   EXPECT_EQ(app.dialogs.shown.back().text,
                             QStringLiteral("Cambiare la lingua da English a ItalianoI318"));
                   QTest::mouseClick(find<QPushButton>(o, "Btn_OK"), Qt::LeftButton);
               });
    // OK stores the picked language in ctx.state and in the settings file.
    EXPECT_EQ(app.ctx.state.languageName, QStringLiteral("Italiano"));
    EXPECT_EQ(readSettings(app.root.read(kSettingsFileName))->languageName, QStringLiteral("Italiano"));
}

// With the confirmation refused, nothing changes: not the language in use, not the label, not the
// catalogue, and not any window text.
TEST(SoftOptions, AnsweringNoChangesNothing)
{
    GuiApp app;
    writeLanguage(app, QStringLiteral("Italiano"), italianFile());
    MainWindow& w = app.start();
    // Set after start() but before the click, so only the question below is refused.
    app.dialogs.confirmAnswer = false;
    OptionsDialog& o = options(app);
    o.show();
    const QString before = find<QLabel>(o, "L_Sel_Lang")->text();
    QTest::mouseClick(find<ClickLabel>(o, "L_L1"), Qt::LeftButton);
    EXPECT_EQ(app.dialogs.shown.size(), 1u);
    EXPECT_EQ(o.languageInUse(), QStringLiteral("English"));
    EXPECT_EQ(find<QLabel>(o, "L_Sel_Lang")->text(), before);
    // Entry 0 of the catalogue keeps the text that start() loaded; no English.lng exists in this
    // test.
    EXPECT_EQ(app.ctx.catalogue[0], QStringLiteral("Begin"));
    EXPECT_EQ(find<QLabel>(w, "L_Begin")->text(), QStringLiteral("Begin"));
    // The dialog keeps the title it has before any language is picked.
    EXPECT_EQ(o.windowTitle(), QStringLiteral("Software Options"));
}

// Space on the focused name label must ask the same question as a mouse click.
TEST(SoftOptions, TheKeyboardPicksALanguageToo)
{
    GuiApp app;
    writeLanguage(app, QStringLiteral("Italiano"), italianFile());
    app.start();
    app.dialogs.confirmAnswer = false;
    OptionsDialog& o = options(app);
    o.show();
    find<ClickLabel>(o, "L_L1")->setFocus();
    // keyClick goes to the focused widget. setFocus above makes the label that widget.
    QTest::keyClick(find<ClickLabel>(o, "L_L1"), Qt::Key_Space);
    ASSERT_EQ(app.dialogs.shown.size(), 1u);
    EXPECT_TRUE(app.dialogs.shown[0].text.endsWith(QStringLiteral(" to Italiano?")));
}

// Picking the language already in use still asks the question; there is no shortcut for it.
TEST(SoftOptions, TheSameLanguageIsAskedAboutAsWell)
{
    GuiApp app;
    writeLanguage(app, QStringLiteral("English"));
    app.start();
    OptionsDialog& o = options(app);
    o.show();
    QTest::mouseClick(find<ClickLabel>(o, "L_L1"), Qt::LeftButton);
    // Exactly one text was shown, so no other box came before or after it.
    EXPECT_EQ(app.dialogs.texts(),
              QStringList{QStringLiteral("Do you want to change the Language from English to English?")});
}

// On page 2, slot 1 maps to the seventh language, index 6 × (page − 1) + 0, which is L7.
TEST(SoftOptions, LanguageOnALaterPage)
{
    GuiApp app;
    for (int n = 1; n <= 7; ++n) writeLanguage(app, QStringLiteral("L%1").arg(n));
    app.start();
    app.dialogs.confirmAnswer = false;
    OptionsDialog& o = options(app);
    o.show();
    QTest::mouseClick(find<QPushButton>(o, "Btn_Next"), Qt::LeftButton);
    // Slot indices restart on each page. The page number decides which language a slot means.
    QTest::mouseClick(find<ClickLabel>(o, "L_L1"), Qt::LeftButton);
    ASSERT_EQ(app.dialogs.shown.size(), 1u);
    EXPECT_TRUE(app.dialogs.shown[0].text.endsWith(QStringLiteral(" to L7?")));
}

// The file is listed at showing but deleted before the click. The load then ends with English in
// use, English texts in the main window, and English stored.
TEST(SoftOptions, ALanguageFileRemovedAfterListingFallsBackToEnglish)
{
    GuiApp app;
    writeLanguage(app, QStringLiteral("Italiano"), italianFile());
    MainWindow& w = app.start();
    OptionsDialog& o = options(app);
    o.show();
    // Removed after show(), so the list still offers Italiano while its file is gone.
    ASSERT_TRUE(QFile::remove(app.root.file("LANGUAGE/Italiano.lng")));
    QTest::mouseClick(find<ClickLabel>(o, "L_L1"), Qt::LeftButton);
    EXPECT_EQ(o.languageInUse(), QStringLiteral("English"));
    EXPECT_EQ(find<QLabel>(w, "L_Begin")->text(), QStringLiteral("Begin"));
    EXPECT_EQ(app.ctx.state.languageName, QStringLiteral("English"));
}

// A language file that cannot be read is reported, and the language in use, the window texts and
// the setting all stay as they were.
TEST(SoftOptions, AnUnreadableLanguageFileIsReportedAndTheLanguageInUseStays)
{
    // The superuser can read a file regardless of its permission bits, so the file would not be
    // unreadable.
    if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
    GuiApp app;
    writeLanguage(app, QStringLiteral("Deutsch"), "STR0 = Anfang\n");
    writeLanguage(app, QStringLiteral("Italiano"), italianFile());
    writeSettingsFile(app, [](StoredSettings& s) { s.languageName = QStringLiteral("Deutsch"); });
    MainWindow& w = app.start();
    ASSERT_EQ(find<QLabel>(w, "L_Begin")->text(), QStringLiteral("Anfang"));
    OptionsDialog& o = options(app);
    o.show();
    // Leaves only the owner's write permission, so the file can no longer be read.
    ASSERT_TRUE(QFile::setPermissions(app.root.file("LANGUAGE/Italiano.lng"), QFile::WriteOwner));
    QTest::mouseClick(find<ClickLabel>(o, "L_L2"), Qt::LeftButton);
    // Two boxes: the confirm question first, then the error naming the file.
    ASSERT_EQ(app.dialogs.shown.size(), 2u);
    EXPECT_EQ(app.dialogs.shown[1].kind, FakeDialogs::Kind::Error);
    EXPECT_TRUE(app.dialogs.shown[1].text.contains(QStringLiteral("Italiano.lng")));
    EXPECT_EQ(o.languageInUse(), QStringLiteral("Deutsch"));
    EXPECT_EQ(find<QLabel>(w, "L_Begin")->text(), QStringLiteral("Anfang"));
    EXPECT_EQ(app.ctx.state.languageName, QStringLiteral("Deutsch"));
}

// The dialog is never shown, yet every control already carries its Italian text. Loading the
// stored language at start() sets the texts.
TEST(SoftOptions, SetLangTakesEveryTextFromTheCatalogue)
{
    GuiApp app;
    writeLanguage(app, QStringLiteral("Italiano"), italianFile());
    // Italiano is stored, so start() loads it without any confirmation.
    writeSettingsFile(app, [](StoredSettings& s) { s.languageName = QStringLiteral("Italiano"); });
    app.start();
    OptionsDialog& o = options(app);
    QTabWidget* tabs = find<QTabWidget>(o, "PC_Options");
    const auto tab = [&](QWidget* page) { return tabs->tabText(tabs->indexOf(page)); };
    const std::pair<QString, QString> texts[] = {
        {o.windowTitle(), "I300"},
        {find<QLabel>(o, "L_SW_Desc")->text(), "I301"},
        {tab(find<QWidget>(o, "TS_Language")), "I302"},
        {tab(find<QWidget>(o, "TS_Con_Options")), "I303"},
        {find<QLabel>(o, "L_Sel_Lang")->text(), "Lingua selezionata : "},
        {find<QLabel>(o, "L_Page_Lang")->text(), "Pagina 1 di 1"},
        {find<QPushButton>(o, "Btn_Prev")->text(), "I307"},
        {find<QPushButton>(o, "Btn_Next")->text(), "I308"},
        {find<QCheckBox>(o, "CB_En_Con")->text(), "I309"},
        {find<QCheckBox>(o, "CB_Update")->text(), "I310"},
        {find<QPushButton>(o, "Btn_Check_Update")->text(), "I311"},
        {find<QPushButton>(o, "Btn_OK")->text(), "I312"},
        {find<QPushButton>(o, "Btn_Cancel")->text(), "I313"},
        {tab(find<QWidget>(o, "TS_Soft_Settings")), "I319"},
        {find<QCheckBox>(o, "CB_Soft_Set_Jump_Table")->text(), "I320"},
        {find<QCheckBox>(o, "CB_DoubleClick_Auto_Size")->text(), "I321"},
    };
    // Structured bindings pair each displayed text with the expected key text. L_Sel_Lang has no
    // language name yet because the dialog has not been shown.
    for (const auto& [shown, expected] : texts) EXPECT_EQ(shown, expected);
}

// The manual check, with the query answered by a fake.
TEST(SoftOptions, ManualCheckShowsTheLinkOrNoUpdate)
{
    // setUp prepares the fake's reply, and `link` tells whether the dialog should show the
    // download link or the no-update text.
    struct Case {
        const char* what;
        std::function<void(FakeHttpGet&)> setUp;
        bool link;
    };
    // Only the answer labelled newer gives the link. The lower-case prefix, the case labelled
    // equal, and a failed request all give "No Update Available".
    const Case cases[] = {
        {"newer", [](FakeHttpGet& h) { h.answer("VER. 2.002\r\n"); }, true},
        {"none known", [](FakeHttpGet& h) { h.answer("ver. 0.000\r\n"); }, false},
        {"equal", [](FakeHttpGet& h) { h.answer("VER. 2.001"); }, false},
        {"unreachable", [](FakeHttpGet& h) { h.fail(QStringLiteral("Connection refused")); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GuiApp app;
        writeSettingsFile(app, [](StoredSettings& s) { s.enableInternet = s.enableUpdateCheck = true; });
        app.start();
        // Set after start() and before the click, so the only request the fake sees is the manual
        // check.
        c.setUp(app.http);
        OptionsDialog& o = options(app);
        o.show();
        find<QTabWidget>(o, "PC_Options")->setCurrentWidget(find<QWidget>(o, "TS_Con_Options"));
        ASSERT_TRUE(find<QPushButton>(o, "Btn_Check_Update")->isEnabled());
        QTest::mouseClick(find<QPushButton>(o, "Btn_Check_Update"), Qt::LeftButton);
        ASSERT_EQ(app.http.requests().size(), 1u);
        // The query goes to the version address built from the web server address.
        EXPECT_EQ(app.http.requests()[0].url, versionQueryAddress(webServerAddress()));
        EXPECT_FALSE(find<QLabel>(o, "LL_Check_Update")->isHidden());
        if (c.link) {
            EXPECT_EQ(find<QLabel>(o, "LL_Check_Update")->text(),
                      QStringLiteral("<a href=\"%1\">New Version Available. Click Here for more Details</a>")
                          .arg(downloadPageAddress()));
            // The signal is emitted directly instead of clicking the link. Its handler must open
            // the download page through app.urls.
            emit find<QLabel>(o, "LL_Check_Update")->linkActivated(downloadPageAddress());
            EXPECT_EQ(app.urls.opened, QStringList{downloadPageAddress()});
        } else {
            EXPECT_EQ(find<QLabel>(o, "LL_Check_Update")->text(), QStringLiteral("No Update Available"));
        }
        // The next showing hides the result again.
        o.hide();
        // The hide and show cycle must hide the earlier result.
        o.show();
        EXPECT_TRUE(find<QLabel>(o, "LL_Check_Update")->isHidden());
    }
}

// Internet is off by default, so the check button is disabled. A click on it sends no query and
// shows no result.
TEST(SoftOptions, CheckButtonIsInertWhileDisabled)
{
    GuiApp app;
    app.start();
    // A prepared answer that is never fetched. The empty request list then proves nothing was
    // sent.
    app.http.answer("VER. 2.002");
    OptionsDialog& o = options(app);
    o.show();
    find<QTabWidget>(o, "PC_Options")->setCurrentWidget(find<QWidget>(o, "TS_Con_Options"));
    // A mouse click on a disabled button is not delivered as a press, so the slot never runs.
    QTest::mouseClick(find<QPushButton>(o, "Btn_Check_Update"), Qt::LeftButton);
    EXPECT_TRUE(app.http.requests().empty());
    EXPECT_TRUE(find<QLabel>(o, "LL_Check_Update")->isHidden());
}

// Markup in the texts of a language file is escaped. It is displayed as literal characters, and
// only the dialog's own anchor to the download page is a link.
TEST(SoftOptions, LinkTextFromALanguageFileStaysText)
{
    GuiApp app;
    // STR314 is used as the link text and STR315 as the no-update text, as the expectations below
    // show.
    writeLanguage(app, QStringLiteral("Evil"),
                   "STR314 = <a href=\"file:///etc/passwd\">x</a>\nSTR315 = <b>no</b>\n");
    writeSettingsFile(app, [](StoredSettings& s) {
        s.languageName = QStringLiteral("Evil");
        s.enableInternet = s.enableUpdateCheck = true;
    });
    app.start();
    OptionsDialog& o = options(app);
    o.show();
    app.http.answer("VER. 2.002");
    // Called directly, so it runs even without clicking the button.
    o.checkForUpdateNow();
    // The translated text appears with &lt;, &gt; and &quot; entities inside the dialog's anchor.
    EXPECT_EQ(find<QLabel>(o, "LL_Check_Update")->text(),
              QStringLiteral("<a href=\"%1\">&lt;a href=&quot;file:///etc/passwd&quot;&gt;x&lt;/a&gt;</a>")
                  .arg(downloadPageAddress()));
    app.http.answer("VER. 0.000");
    o.checkForUpdateNow();
    // The no-update text is escaped the same way, with no anchor around it.
    EXPECT_EQ(find<QLabel>(o, "LL_Check_Update")->text(), QStringLiteral("&lt;b&gt;no&lt;/b&gt;"));
}

// The real client against a server on this machine.
TEST(SoftOptionsVersionCheck, ManualCheckAgainstALocalServer)
{
    // Both tests in this group replace the fake with the curl client and point the version check
    // at a server on this machine.
    LocalHttpServer server;
    server.answer("VER. 2.002\r\n");
    CurlHttpGet http;
    GuiApp app;
    // Must be set before start() so the main window builds its checks on this client.
    app.ctx.platform.http = &http;
    writeSettingsFile(app, [](StoredSettings& s) { s.enableInternet = s.enableUpdateCheck = true; });
    app.start();
    OptionsDialog& o = options(app);
    // Redirects the main window's ServerVersionCheck, which the dialog's manual check also uses,
    // to the local server.
    app.main->serverVersionCheck().setServer(server.baseUrl());
    o.show();
    QTest::mouseClick(find<QPushButton>(o, "Btn_Check_Update"), Qt::LeftButton);
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(find<QLabel>(o, "LL_Check_Update")
                    ->text()
                    .startsWith(QStringLiteral("<a href=\"%1\">").arg(downloadPageAddress())));

    // Points at a port where nothing listens, so the request fails.
    app.main->serverVersionCheck().setServer(QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpServer::closedPort()));
    QTest::mouseClick(find<QPushButton>(o, "Btn_Check_Update"), Qt::LeftButton);
    EXPECT_EQ(find<QLabel>(o, "LL_Check_Update")->text(), QStringLiteral("No Update Available"));
    // A failed query shows "No Update Available" and opens no error box.
    EXPECT_TRUE(app.dialogs.shown.empty()) << "a failed query is not reported";
}

// With the real version check, the main window's timer queries the server. After a success, the
// interval changes from the short test value to 7200000 ms, two hours.
TEST(SoftOptionsVersionCheck, TheTimersRealCheckShowsTheLink)
{
    LocalHttpServer server;
    server.answer("VER. 2.002");
    CurlHttpGet http;
    GuiApp app;
    app.ctx.platform.http = &http;
    writeSettingsFile(app, [](StoredSettings& s) { s.enableInternet = s.enableUpdateCheck = true; });
    // The true argument makes ctx.versionCheck the main window's ServerVersionCheck rather than a
    // fake. The next line asserts exactly that.
    MainWindow& w = app.start(/*realVersionCheck=*/true);
    ASSERT_EQ(app.ctx.versionCheck, static_cast<VersionCheck*>(&app.main->serverVersionCheck()));
    app.main->serverVersionCheck().setServer(server.baseUrl());
    w.show();
    find<QTimer>(w, "Timer_Update")->setInterval(5);   // instead of a minute
    // Waits up to 10 s while processing events, so the timer can fire and the query finish.
    QTRY_VERIFY_WITH_TIMEOUT(!find<QLabel>(w, "LL_Update")->isHidden(), 10000);
    EXPECT_EQ(server.requestCount(), 1);
    EXPECT_TRUE(
        find<QLabel>(w, "LL_Update")->text().contains(QStringLiteral("href=\"%1\"").arg(downloadPageAddress())));
    // The timer goes from 5 ms to two hours after the found update.
    EXPECT_EQ(find<QTimer>(w, "Timer_Update")->interval(), 7200000);

    // A later tick that finds nothing newer hides the link.
    server.answer("VER. 0.000");
    // Checks on demand rather than waiting for the long interval. An answer with nothing newer
    // must hide the link again.
    w.checkForUpdate();
    EXPECT_TRUE(find<QLabel>(w, "LL_Update")->isHidden());
    EXPECT_EQ(server.requestCount(), 2);
}

// Holds every request until the test lets it go, so a second check can
// start while the first one waits.
class HeldHttpGet final : public HttpGet {
public:
    // Atomic because get runs off the GUI thread. The GUI thread sets release and reads calls from
    // timers while a request waits.
    std::atomic<int> calls{0};
    // While false, every get call waits; setting it to true lets all waiting calls return.
    std::atomic<bool> release{false};
    // Counts the call, then polls every 5 ms until released, and answers 200 with a version line
    // that the other tests treat as newer.
    HttpResponse get(const HttpRequest&) override
    {
        ++calls;
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Every released call gets the same newer version, so each completed check shows the link.
        return HttpResponse{true, 200, "VER. 2.002", {}};
    }
};

// A timer tick that arrives while the manual check is waiting must join that query. The server is
// called only once and both the main window and the dialog get its result.
TEST(SoftOptionsVersionCheck, ATimerTickDuringTheManualCheckSharesItsQuery)
{
    HeldHttpGet http;
    GuiApp app;
    app.ctx.platform.http = &http;
    writeSettingsFile(app, [](StoredSettings& s) { s.enableInternet = s.enableUpdateCheck = true; });
    MainWindow& w = app.start(/*realVersionCheck=*/true);
    OptionsDialog& o = options(app);
    o.show();
    // While the manual check waits, the main window's timer ticks.
    QTimer::singleShot(50, [&] {
        // Sets release 100 ms after the tick, while the manual check and the tick both wait on the
        // same query.
        QTimer::singleShot(100, [&] { http.release = true; });
        // Runs in the event loop that the waiting manual click keeps going, at the moment the
        // manual query is pending.
        w.checkForUpdate();
    });
    // Returns only once the held query is released, about 150 ms after the click.
    QTest::mouseClick(find<QPushButton>(o, "Btn_Check_Update"), Qt::LeftButton);
    // One call for two checks shows that the tick shared the pending query instead of sending its
    // own.
    EXPECT_EQ(http.calls.load(), 1);
    // The tick's result reached the main window's link as well as the dialog's label.
    EXPECT_FALSE(find<QLabel>(w, "LL_Update")->isHidden());
    EXPECT_TRUE(find<QLabel>(o, "LL_Check_Update")->text().contains(QStringLiteral("href=")));

    // The next check sends a new query.
    o.checkForUpdateNow();
    // The shared query was over, so this check makes a second call.
    EXPECT_EQ(http.calls.load(), 2);
}

// Starting a check must hide and empty the previous result before the new answer comes.
TEST(SoftOptionsVersionCheck, ANewManualCheckClearsTheEarlierResultFirst)
{
    HeldHttpGet http;
    // Released from the start, so the first check finishes at once and leaves a visible result.
    http.release = true;
    GuiApp app;
    app.ctx.platform.http = &http;
    writeSettingsFile(app, [](StoredSettings& s) { s.enableInternet = s.enableUpdateCheck = true; });
    app.start();
    OptionsDialog& o = options(app);
    o.show();
    auto* result = find<QLabel>(o, "LL_Check_Update");
    QTest::mouseClick(find<QPushButton>(o, "Btn_Check_Update"), Qt::LeftButton);
    ASSERT_FALSE(result->isHidden());

    // The next check waits for its answer: nothing of the first shows meanwhile.
    http.release = false;
    // The default values differ from what the check should set, so the expectations fail if the
    // timer never ran.
    bool hiddenMeanwhile = false;
    QString textMeanwhile = QStringLiteral("not looked at");
    // Fires while the second check waits. It records the label at that moment, then releases the
    // query so the click can return.
    QTimer::singleShot(50, [&] {
        hiddenMeanwhile = result->isHidden();
        textMeanwhile = result->text();
        http.release = true;
    });
    // Blocks until the timer above releases the request, about 50 ms later.
    QTest::mouseClick(find<QPushButton>(o, "Btn_Check_Update"), Qt::LeftButton);
    EXPECT_EQ(http.calls.load(), 2);
    // While the second query waited, the earlier result was hidden.
    EXPECT_TRUE(hiddenMeanwhile);
    // The text was also cleared, not only hidden. Stale text cannot show while the new answer is
    // pending.
    EXPECT_TRUE(textMeanwhile.isEmpty()) << textMeanwhile.toStdString();
    EXPECT_FALSE(result->isHidden());
    o.hide();
}

} // namespace
