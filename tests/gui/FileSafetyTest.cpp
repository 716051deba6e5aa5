/*
 * Checks how the window copes with files that are not what they seem: a language flag that is a
 * FIFO or a link to /dev/zero, a configuration lock held by a second FileLock, symbolic links
 * inside PROJECTS, stale temporary files from the tool, and project names with invisible
 * characters or too many characters. Each test builds a fresh GuiApp and lays out its files under
 * app.root before app.start(), because the window reads them while it starts. Every message the
 * window reports lands in app.dialogs.shown, and the tests check that list's kind and text instead
 * of any real message box.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>

#include "core/config/SettingsFile.h"
#include "core/params/ParameterSet.h"
#include "core/util/FileLock.h"
#include "gui/NewConfigurationDialog.h"
#include "gui/OpenConfigurationDialog.h"
#include "gui/OptionsDialog.h"
#include "gui/ParametersDialog.h"
#include "gui/widgets/Widgets.h"
#include "support/Find.h"
#include "support/GuiApp.h"

using namespace cs48213;

// The windows with files that are not what they seem: special files, links,
// a second writer, litter, names that look like other names.

using namespace cs48213::gui;

namespace {

// Makes PROJECTS/Plant/bin and a settings file naming Plant, so that after app.start() Plant is
// the open configuration that the lock and link tests need.
void openPlant(GuiApp& app)
{
    app.root.mkdir("PROJECTS/Plant/bin");
    StoredSettings settings;
    settings.projectName = QStringLiteral("Plant");
    app.root.write(kSettingsFileName, writeSettings(settings));
}

// Clicks a button that must not open a window; one that opens anyway is
// closed again so the test fails instead of hanging.
void clickExpectingNoWindow(QWidget& main, const char* button)
{
    // The guard fires every 200 ms while a modal dialog's own event loop runs. If the click opens
    // a window anyway, the guard records it and closes it, so mouseClick returns instead of
    // blocking. The timer is local, so it stops when this function returns.
    bool opened = false;
    QTimer guard;
    guard.setInterval(200);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            opened = true;
            modal->close();
        }
    });
    guard.start();
    QTest::mouseClick(find<QPushButton>(main, button), Qt::LeftButton);
    EXPECT_FALSE(opened) << button;
}

TEST(GuiSpecialFiles, AFlagThatIsAFifoOrALinkToDevZeroIsReportedNotRead)
{
    // The same check runs once per kind of special file, each with its own GuiApp. Reading a FIFO
    // that has no writer blocks, and /dev/zero never ends, so either one would hang the start if
    // it were read.
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "link to /dev/zero");
        GuiApp app;
        // A one-entry language file makes Norsk a language, and the flag sits beside it under the
        // same base name.
        app.root.write("LANGUAGE/Norsk.lng", "STR0 = x\n");
        const QString flag = app.root.file("LANGUAGE/Norsk.bmp");
        if (fifo) {
            ASSERT_EQ(mkfifo(QFile::encodeName(flag).constData(), 0600), 0);
        } else {
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), flag));
        }
        app.start();
        OptionsDialog& o = app.main->optionsDialog();
        o.show();
        EXPECT_TRUE(find<ClickLabel>(o, "I_L1")->isHidden());
        EXPECT_FALSE(find<ClickLabel>(o, "L_L1")->isHidden());
        // Exactly one message is expected, and it must name the flag file and say why it was
        // refused.
        ASSERT_EQ(app.dialogs.shown.size(), 1u);
        EXPECT_TRUE(app.dialogs.shown[0].text.contains(QStringLiteral("Norsk.bmp")));
        EXPECT_TRUE(app.dialogs.shown[0].text.contains(QStringLiteral("not a regular file")))
            << app.dialogs.shown[0].text.toStdString();
        o.hide();
    }
}

TEST(GuiLocks, AConfigurationLockedByAnotherWriterSaysWhoHoldsItAndOpensNothing)
{
    GuiApp app;
    openPlant(app);
    MainWindow& w = app.start();
    // This process takes the configuration lock through its own FileLock on the same paths.
    // Because of that, the error must name this process's pid as the holder.
    FileLock held(configurationLockPath(app.root.file("PROJECTS/Plant")), app.root.file("PROJECTS/Plant"));
    ASSERT_TRUE(held.acquire(0));
    for (const char* button : {"Btn_Prm_Gen", "Btn_CreateBin"}) {
        app.dialogs.shown.clear();
        clickExpectingNoWindow(w, button);
        ASSERT_EQ(app.dialogs.shown.size(), 1u) << button;
        EXPECT_EQ(app.dialogs.shown[0].kind, FakeDialogs::Kind::Error);
        EXPECT_TRUE(app.dialogs.shown[0].text.contains(QString::number(QCoreApplication::applicationPid())))
            << app.dialogs.shown[0].text.toStdString();
    }
    // Btn_CreateBin produced no bank.bin while the lock was held.
    EXPECT_FALSE(app.root.exists("PROJECTS/Plant/bin/bank.bin"));

    // Released, the window opens and holds the lock while it is open.
    held.release();
    app.dialogs.shown.clear();
    // Inside the open parameters dialog a second FileLock fails at once and reports another
    // holder, which shows the dialog took the lock.
    withModal([&] { QTest::mouseClick(find<QPushButton>(w, "Btn_Prm_Gen"), Qt::LeftButton); },
               [&](QDialog& d) {
                   EXPECT_EQ(&d, &app.main->parametersDialog());
                   FileLock other(configurationLockPath(app.root.file("PROJECTS/Plant")),
                                  app.root.file("PROJECTS/Plant"));
                   EXPECT_FALSE(other.acquire(0));
                   EXPECT_TRUE(other.heldByAnother());
               });
    EXPECT_TRUE(app.dialogs.shown.empty());
    // After the dialog closes, no ParGen.xml.lock file remains.
    EXPECT_FALSE(app.root.exists("PROJECTS/Plant/ParGen.xml.lock"));
}

TEST(GuiLinks, ALinkedConfigurationIsNotListedAndALinkedFileIsRefusedWithAMessage)
{
    GuiApp app;
    openPlant(app);
    app.root.mkdir("elsewhere/bin");
    app.root.write("victim.xml", "victim");
    // PROJECTS/Link points to a folder that has a bin subfolder, like a real configuration.
    // ParGen.xml inside Plant is a link to a file outside the tree.
    ASSERT_TRUE(QFile::link(app.root.file("elsewhere"), app.root.file("PROJECTS/Link")));
    ASSERT_TRUE(QFile::link(app.root.file("victim.xml"), app.root.file("PROJECTS/Plant/ParGen.xml")));
    MainWindow& w = app.start();
    withModal([&] { QTest::mouseClick(find<QPushButton>(w, "Btn_Open"), Qt::LeftButton); },
               [&](QDialog& d) {
                   // Only Plant is listed; the linked folder is left out even though its target
                   // looks valid.
                   EXPECT_EQ(static_cast<OpenConfigurationDialog&>(d).configurations(), QStringList{"Plant"});
               });
    // OK must refuse to save through the linked ParGen.xml. The dialog stays open, the message
    // names the link, and victim.xml keeps its original content.
    withModal([&] { QTest::mouseClick(find<QPushButton>(w, "Btn_Prm_Gen"), Qt::LeftButton); },
               [&](QDialog& d) {
                   app.dialogs.shown.clear();
                   QTest::mouseClick(find<QPushButton>(d, "Btn_OK"), Qt::LeftButton);
                   EXPECT_TRUE(d.isVisible());
               });
    ASSERT_FALSE(app.dialogs.shown.empty());
    EXPECT_TRUE(app.dialogs.shown.back().text.contains(QStringLiteral("symbolic link")))
        << app.dialogs.shown.back().text.toStdString();
    EXPECT_EQ(app.root.read("victim.xml"), QByteArray("victim"));
}

TEST(GuiLitter, StartUpRemovesTheToolsOwnStaleTemporaryFilesAndNoBackup)
{
    GuiApp app;
    openPlant(app);
    // Stale names have a leading dot, the real file name, ".cs48213-", six characters and ".tmp".
    // The kept names are similar but do not match that shape.
    const QStringList stale = {".Cantavo.xml.cs48213-Ab3dE6.tmp", "PROJECTS/Plant/.ParGen.xml.cs48213-zZ9yY8.tmp",
                               "PROJECTS/Plant/bin/.bankK.bin.cs48213-b0b0b0.tmp"};
    // A user's backups and notes, however old, are no temporary files.
    const QStringList kept = {"PROJECTS/Plant/notes.txt.Ab3dE6", "PROJECTS/Plant/ParGen.xml.backup",
                              "PROJECTS/Plant/ParGen.xml.before", "Cantavo.xml.backup", "PROJECTS/Plant/bin/bank.bin.2024v1"};
    // Every file is backdated the same 120 seconds, so age cannot tell the two groups apart and
    // only the name decides which files go.
    for (const QString& f : stale + kept) {
        app.root.write(f, "x");
        QFile file(app.root.file(f));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
    }
    app.start();
    for (const QString& f : stale) EXPECT_FALSE(app.root.exists(f)) << f.toStdString();
    for (const QString& f : kept) EXPECT_TRUE(app.root.exists(f)) << f.toStdString();
}

TEST(GuiNames, TheNewWindowRefusesLookAlikeNamesAndAddsTheSystemsReason)
{
    GuiApp app;
    MainWindow& w = app.start();
    const auto tryName = [&](const QString& name) {
        app.dialogs.shown.clear();
        withModal([&] { QTest::mouseClick(find<QPushButton>(w, "Btn_New"), Qt::LeftButton); },
                   [&](QDialog& d) {
                       find<QLineEdit>(d, "E_New_Proj")->setText(name);
                       QTest::mouseClick(find<QPushButton>(d, "Btn_OK"), Qt::LeftButton);
                       EXPECT_TRUE(d.isVisible());
                   });
        return app.dialogs.texts();
    };
    // Appending a right-to-left override, a zero-width space or a byte order mark to a valid name
    // must each give only the generic refusal.
    for (const char16_t c : {u'\u202E', u'\u200B', u'\uFEFF'}) {
        EXPECT_EQ(tryName(QStringLiteral("Plant") + QChar(c)), QStringList{"Error! Name project is not valid"}) << int(c);
    }
    // A 300-character name is refused with a second line carrying the system's reason. After all
    // these attempts, no configuration is open.
    const QStringList shown = tryName(QString(300, u'n'));
    ASSERT_EQ(shown.size(), 1);
    const QStringList lines = shown[0].split(u'\n');
    ASSERT_EQ(lines.size(), 2) << shown[0].toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Error! Name project is not valid"));
    EXPECT_TRUE(lines[1].contains(QStringLiteral("File name too long"))) << lines[1].toStdString();
    EXPECT_FALSE(app.ctx.state.configuration.isOpen());
}

} // namespace
