/*
 * Drives the update window through the main window's Step 3 and checks what it shows, starts,
 * writes and logs, with fakes for the ports, the echo pinger, the program runner and the message
 * dialogs. UpdateApp builds a tool folder with the configuration "Plant" and its firmware. step3
 * then opens the window and runs a script inside it, and the assertions after step3 read the state
 * the window left behind: dialogs shown, programs started, files written and log records. The
 * tests cover the images written before the window opens, the layout and texts for each device
 * type, the serial and Ethernet hand-offs, the questions asked before a start, the update lock,
 * the verdict, the JSONL log and the history. Some tests swap in the real QtProgramRunner or
 * IcmpPinger and a FakeUpdater executable so that real processes and sockets are used.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>

#include "fakes/FakeUpdater.h"
#include "platform/IcmpPinger.h"
#include "platform/QtProgramRunner.h"
#include "core/config/SettingsFile.h"
#include "gui/MainWindow.h"
#include "support/Find.h"
#include "support/GuiApp.h"
#include "gui/UpdateDialog.h"
#include "core/image/DeviceImage.h"
#include "core/update/UpdateJob.h"
#include "core/util/FileLock.h"
#include "core/texts/LanguageFile.h"
#include <QScrollBar>

using namespace cs48213;
using namespace cs48213::gui;

namespace {

// A tool folder with the configuration "Plant" open. `parGen` is its
// ParGen.xml, none when null.
struct UpdateApp : GuiApp {
    // Device_Type_Type 0 in the default ParGen.xml gives the serial window. Tests pass
    // kEthernetParGen for the Ethernet window, or nullptr to leave ParGen.xml out and get the
    // built-in default images.
    explicit UpdateApp(const char* parGen = "<Par_Gen><Device_Type_Type>0</Device_Type_Type></Par_Gen>")
    {
        // Step 3 writes bank.bin and bankK.bin into this bin folder before the window opens; the
        // test that removes the folder gets that write error.
        root.mkdir("PROJECTS/Plant/bin");
        if (parGen) root.write("PROJECTS/Plant/ParGen.xml", parGen);
        StoredSettings s;
        s.projectName = QStringLiteral("Plant");
        // The settings naming Plant are written before start(), so the configuration is already
        // open when the main window and its update window are built.
        root.write(kSettingsFileName, writeSettings(s));
        // The firmware the maker supplies, so the checks before a hand-off
        // find nothing missing unless a test takes it away.
        root.write("MASTER/sim48213.sim", "serial firmware");
        // The Ethernet hand-off checks and logs Sim48213K.sim, and the serial one uses
        // sim48213.sim.
        root.write("MASTER/Sim48213K.sim", "ethernet firmware");
        // COM1 comes first and is preselected, so tests that want the second port, COM33, choose
        // index 1.
        ports.ports = {{1, "/dev/ttyS0"}, {33, "/dev/ttyUSB0"}};
        start();
        // The window's echo check runs on the fake pinger's clock; the test that uses the real
        // IcmpPinger sets this back to null.
        boot().setEchoClock(pinger.clock());
    }
    // The main window owns one update window, and step3 asserts that the modal it opens is this
    // same object, so tests can also inspect it while it is hidden.
    UpdateDialog& boot() { return main->updateDialog(); }
    // Clicks the main window's update step (Step 3) and runs `script` in the update window.
    void step3(const std::function<void(UpdateDialog&)>& script)
    {
        withModal([&] { QTest::mouseClick(find<QPushButton>(*main, "Btn_CreateBin"), Qt::LeftButton); },
                   [&](QDialog& d) {
                       ASSERT_EQ(&d, &boot());
                       // Activating the window and waiting for it makes key clicks and
                       // focusWidget() refer to this window, which the focus and typing tests rely
                       // on.
                       d.activateWindow();
                       EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
                       script(boot());
                   });
    }
    // Resolves a path inside the open configuration's folder, e.g. project("bin") is
    // <root>/PROJECTS/Plant/bin.
    QString project(const QString& relative) const { return root.file(QStringLiteral("PROJECTS/Plant/") + relative); }
};

// Device_Type_Type 1 makes Step 3 open the Ethernet window instead of the serial one.
const char* const kEthernetParGen = "<Par_Gen><Device_Type_Type>1</Device_Type_Type></Par_Gen>";

// Runs `action`, failing (instead of hanging) when it leaves a modal window
// open: such a window is closed after two seconds.
bool opensNoWindow(const std::function<void()>& action)
{
    // The guard fires only while `action` lets the event loop run, as a modal's exec does. Each
    // time it fires, it marks any modal it finds and rejects it if it is a QDialog, so the exec
    // returns and `action` can end.
    bool opened = false;
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            opened = true;
            if (auto* d = qobject_cast<QDialog*>(w)) d->reject();
        }
    });
    // QTimer repeats by default, so a second modal opened after the first is rejected too, two
    // seconds later.
    guard.start(2000);
    action();
    return !opened;
}

TEST(UpdateRoad, StepThreeWritesBothImagesAndOpensTheSerialWindow)
{
    UpdateApp app;
    app.step3([&](UpdateDialog& w) {
        EXPECT_EQ(w.deviceType(), DeviceType::Serial);
        // 449 by 232 is the serial window before any verdict; the verdict tests expect the height
        // to grow from 232 by the verdict panel's height.
        EXPECT_EQ(w.size(), QSize(449, 232));
        EXPECT_TRUE(find<QWidget>(w, "P_Serial")->isVisible());
        EXPECT_TRUE(find<QWidget>(w, "P_Options")->isVisible());
        EXPECT_FALSE(find<QWidget>(w, "P_IP_Address")->isVisible());
        EXPECT_FALSE(find<QWidget>(w, "P_Eth_Search")->isVisible());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Update Device by Serial"));
        EXPECT_EQ(find<QLabel>(w, "L_SW_Desc")->text(), QStringLiteral("Update Device Using the Serial Port"));
        EXPECT_EQ(find<QLabel>(w, "L_SW_Code")->text(), QStringLiteral("CS48213"));
        // The list shows COM names built from the port numbers (1 and 33), not the device paths
        // the ports carry.
        EXPECT_EQ(find<QComboBox>(w, "CB_COM_Port")->count(), 2);
        EXPECT_EQ(find<QComboBox>(w, "CB_COM_Port")->itemText(0), QStringLiteral("COM1"));
        EXPECT_EQ(find<QComboBox>(w, "CB_COM_Port")->itemText(1), QStringLiteral("COM33"));
        EXPECT_EQ(find<QComboBox>(w, "CB_COM_Port")->currentIndex(), 0);
        EXPECT_EQ(w.focusWidget(), find<QComboBox>(w, "CB_COM_Port"));
        // P_Serial sits below the title panel and above the options panel, with the hidden
        // Ethernet panels taking no room.
        EXPECT_GE(find<QWidget>(w, "P_Serial")->y(), find<QWidget>(w, "P_Title")->height());
        EXPECT_LT(find<QWidget>(w, "P_Serial")->y(), find<QWidget>(w, "P_Options")->y());
    });
    // Both images are written whatever the device type, each at its fixed size, before the window
    // opens.
    EXPECT_EQ(app.root.read("PROJECTS/Plant/bin/bank.bin").size(), kBankSize);
    EXPECT_EQ(app.root.read("PROJECTS/Plant/bin/bankK.bin").size(), kBankKSize);
    // The good road asks nothing and reports nothing.
    EXPECT_TRUE(app.dialogs.shown.empty());
}

TEST(UpdateRoad, StepThreeOpensTheEthernetWindowForADeviceWithEthernetPort)
{
    UpdateApp app(kEthernetParGen);
    app.step3([&](UpdateDialog& w) {
        EXPECT_EQ(w.deviceType(), DeviceType::Ethernet);
        // The Ethernet window is two pixels lower than the serial one.
        EXPECT_EQ(w.size(), QSize(449, 230));
        EXPECT_TRUE(find<QWidget>(w, "P_IP_Address")->isVisible());
        EXPECT_FALSE(find<QWidget>(w, "P_Serial")->isVisible());
        EXPECT_FALSE(find<QWidget>(w, "P_Eth_Search")->isVisible());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Update Device by Ethernet (UDP)"));
        EXPECT_EQ(find<QLabel>(w, "L_SW_Desc")->text(), QStringLiteral("Update Device Using the Ethernet Port"));
        // The remembered default address.
        EXPECT_EQ(w.typedAddress(), QStringLiteral("192.168.2.205"));
        // In Ethernet mode the focus starts in the first address byte, and in serial mode on the
        // port list.
        EXPECT_EQ(w.focusWidget(), find<QLineEdit>(w, "E_IP1"));
    });
    EXPECT_EQ(app.root.read("PROJECTS/Plant/bin/bank.bin").size(), kBankSize);
}

TEST(UpdateRoad, NoParGenGivesTheSerialWindowAndTheDefaultImages)
{
    UpdateApp app(nullptr);
    app.step3([&](UpdateDialog& w) { EXPECT_EQ(w.deviceType(), DeviceType::Serial); });
    // Without ParGen.xml, bank.bin is compared byte for byte with the four-byte default image.
    EXPECT_EQ(app.root.read("PROJECTS/Plant/bin/bank.bin"), QByteArray("\x04\0\0\0", 4));
}

TEST(UpdateRoad, AnUnparsableParGenIsShownAndNoWindowOpens)
{
    // Device_Type_Type is never closed, so the file is not well-formed and cannot be parsed.
    UpdateApp app("<Par_Gen><Device_Type_Type>1</Par_Gen>");
    // The stale bankK.bin shows that a failed parse writes neither image: this file keeps its
    // bytes and bank.bin is never created.
    app.root.write("PROJECTS/Plant/bin/bankK.bin", "stale");
    EXPECT_TRUE(opensNoWindow(
        [&] { QTest::mouseClick(find<QPushButton>(*app.main, "Btn_CreateBin"), Qt::LeftButton); }));
    // Exactly one error, naming ParGen.xml, and no window, because opensNoWindow returned true.
    ASSERT_EQ(app.dialogs.shown.size(), 1u);
    EXPECT_EQ(app.dialogs.shown[0].kind, FakeDialogs::Kind::Error);
    EXPECT_TRUE(app.dialogs.shown[0].text.contains(QStringLiteral("ParGen.xml")));
    EXPECT_EQ(app.root.read("PROJECTS/Plant/bin/bankK.bin"), QByteArray("stale"));
    EXPECT_FALSE(app.root.exists("PROJECTS/Plant/bin/bank.bin"));
}

TEST(UpdateRoad, AnImageThatCannotBeWrittenIsShownAndNoWindowOpens)
{
    UpdateApp app;
    // Without the bin folder the first image write fails, and the single message names bank.bin.
    QDir(app.project("bin")).removeRecursively();
    EXPECT_TRUE(opensNoWindow(
        [&] { QTest::mouseClick(find<QPushButton>(*app.main, "Btn_CreateBin"), Qt::LeftButton); }));
    ASSERT_EQ(app.dialogs.shown.size(), 1u);
    EXPECT_TRUE(app.dialogs.shown[0].text.contains(QStringLiteral("bank.bin")))
        << app.dialogs.shown[0].text.toStdString();
}

TEST(UpdateWindow, TextsComeFromTheCatalogue)
{
    UpdateApp app;
    // The window is read without step3: it already exists and carries the catalogue's texts before
    // Step 3 shows it.
    UpdateDialog& w = app.boot();
    EXPECT_EQ(find<QLabel>(w, "L_IP_Address")->text(), QStringLiteral("Insert the IP Address of Device"));
    EXPECT_EQ(find<QLabel>(w, "L_List_Device")->text(), QStringLiteral("List of Devices Find in Network"));
    EXPECT_EQ(find<QPushButton>(w, "Btn_Search")->text(), QStringLiteral("Search"));
    EXPECT_EQ(find<QTableWidget>(w, "ACG_List_Devices")->horizontalHeaderItem(0)->text(), QStringLiteral("IP Address"));
    EXPECT_EQ(find<QTableWidget>(w, "ACG_List_Devices")->horizontalHeaderItem(1)->text(),
              QStringLiteral("MAC Address"));
    // The first column is fixed at 180 pixels, and the device list starts empty.
    EXPECT_EQ(find<QTableWidget>(w, "ACG_List_Devices")->columnWidth(0), 180);
    EXPECT_EQ(find<QTableWidget>(w, "ACG_List_Devices")->rowCount(), 0);
    EXPECT_EQ(find<QCheckBox>(w, "CB_Find_All_ORV")->text(), QStringLiteral("Find all Orvane Devices"));
    EXPECT_TRUE(find<QCheckBox>(w, "CB_Find_All_ORV")->isChecked());
    EXPECT_EQ(find<QLabel>(w, "L_Update_Option")->text(), QStringLiteral("Select Update Options"));
    ASSERT_EQ(find<QComboBox>(w, "CB_Update_Options")->count(), 3);
    EXPECT_EQ(find<QComboBox>(w, "CB_Update_Options")->itemText(0), QStringLiteral("Firmware + Configuration"));
    EXPECT_EQ(find<QComboBox>(w, "CB_Update_Options")->itemText(1), QStringLiteral("Firmware"));
    EXPECT_EQ(find<QComboBox>(w, "CB_Update_Options")->itemText(2), QStringLiteral("Configuration"));
    EXPECT_EQ(find<QCheckBox>(w, "CB_Update_Option_Read_Back")->text(), QStringLiteral("Read Back"));
    EXPECT_EQ(find<QPushButton>(w, "Btn_Cancel")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(find<QPushButton>(w, "Btn_Update")->text(), QStringLiteral("Execute Update Firmware"));
    EXPECT_EQ(find<QLineEdit>(w, "E_IP1")->toolTip(), QStringLiteral("Insert first byte of IP Address"));
    EXPECT_EQ(find<QLineEdit>(w, "E_IP4")->toolTip(), QStringLiteral("Insert fourth byte of IP Address"));
    EXPECT_EQ(find<QPushButton>(w, "Btn_Search")->toolTip(), QStringLiteral("Serch ORV Device in Network"));
    EXPECT_EQ(find<QTableWidget>(w, "ACG_List_Devices")->toolTip(), QStringLiteral("Select a device in the list"));
    EXPECT_EQ(find<QCheckBox>(w, "CB_Find_All_ORV")->toolTip(),
              QStringLiteral("Enable or disable the option to find all Orvane Devices"));
    EXPECT_EQ(find<QComboBox>(w, "CB_Update_Options")->toolTip(),
              QStringLiteral("Select the operation to do in update"));
    EXPECT_EQ(find<QCheckBox>(w, "CB_Update_Option_Read_Back")->toolTip(),
              QStringLiteral("Enable or disable the possibility to read back the Firmware/Configuration"));
    EXPECT_EQ(find<QPushButton>(w, "Btn_Cancel")->toolTip(), QStringLiteral("Exit without to do the Update"));
    EXPECT_EQ(find<QPushButton>(w, "Btn_Update")->toolTip(), QStringLiteral("Start the update of Device"));
    // Texts of the window itself, the same in every language.
    EXPECT_EQ(find<QLabel>(w, "L_COM_Port")->text(), QStringLiteral("Select the COM port for the Update"));
    EXPECT_EQ(find<QPushButton>(w, "Btn_COM_List")->toolTip(), QStringLiteral("Update COM Ports List"));
    // The port list carries no tooltip, unlike the other controls.
    EXPECT_TRUE(find<QComboBox>(w, "CB_COM_Port")->toolTip().isEmpty());
    // Before Step 3 applies a remembered address, each byte edit holds "0".
    for (const char* e : {"E_IP1", "E_IP2", "E_IP3", "E_IP4"}) EXPECT_EQ(find<QLineEdit>(w, e)->text(), "0") << e;
}

TEST(UpdateWindow, ALanguageChangeReachesTheWindow)
{
    UpdateApp app;
    // Three entries are overridden; the assertions below find them as the third update option, the
    // update button and the Ethernet title.
    app.ctx.catalogue.set(1017, QStringLiteral("Configurazione"));
    app.ctx.catalogue.set(1002, QStringLiteral("Aggiorna via Ethernet"));
    app.ctx.catalogue.set(1020, QStringLiteral("Esegui"));
    // retranslateWindows pushes the changed catalogue into the already built update window.
    app.main->retranslateWindows();
    EXPECT_EQ(find<QComboBox>(app.boot(), "CB_Update_Options")->itemText(2), QStringLiteral("Configurazione"));
    EXPECT_EQ(find<QPushButton>(app.boot(), "Btn_Update")->text(), QStringLiteral("Esegui"));
    // The title depends on the device type, so the type is switched to Ethernet before
    // retranslating to reach the Ethernet title.
    app.boot().setDeviceType(DeviceType::Ethernet);
    app.boot().retranslate();
    EXPECT_EQ(app.boot().windowTitle(), QStringLiteral("Aggiorna via Ethernet"));
}

// Records the focused widget's name and presses Tab on it, step by step, stopping early when
// nothing has focus. With one step more than the cycle's length, the last name equals the first,
// which shows that the order wraps around.
QStringList tabWalk(QDialog& d, int steps)
{
    QStringList names;
    for (int i = 0; i < steps; ++i) {
        QWidget* focus = d.focusWidget();
        if (!focus) break;
        names << focus->objectName();
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return names;
}

TEST(UpdateWindow, TabOrderFollowsThePanelsOfEachMode)
{
    UpdateApp serial;
    serial.step3([&](UpdateDialog& w) {
        // Serial cycle of seven widgets walked in eight steps: the port list, its refresh button,
        // the options, Read Back, history, Cancel and Update, then back to the port list.
        EXPECT_EQ(tabWalk(w, 8), (QStringList{"CB_COM_Port", "Btn_COM_List", "CB_Update_Options",
                                               "CB_Update_Option_Read_Back", "Btn_History", "Btn_Cancel",
                                               "Btn_Update", "CB_COM_Port"}));
    });
    UpdateApp ethernet(kEthernetParGen);
    ethernet.step3([&](UpdateDialog& w) {
        // The Ethernet cycle has nine widgets, the four address bytes replacing the port list and
        // its button, so ten steps come back to E_IP1.
        EXPECT_EQ(tabWalk(w, 10), (QStringList{"E_IP1", "E_IP2", "E_IP3", "E_IP4", "CB_Update_Options",
                                                "CB_Update_Option_Read_Back", "Btn_History", "Btn_Cancel",
                                                "Btn_Update", "E_IP1"}));
    });
}

TEST(UpdateWindow, RemembersOptionReadBackAndAddress)
{
    UpdateApp app(kEthernetParGen);
    // ConfigurationOnly is expected to come back as index 2 of the option list.
    app.ctx.state.lastUpdateOption = UpdateOption::ConfigurationOnly;
    app.ctx.state.lastReadBack = false;
    // Remembered with surrounding spaces and a leading zero: the spaces are trimmed, but "010"
    // reaches E_IP3 as written.
    app.ctx.state.lastIpAddress = QStringLiteral(" 127.0.010.7 ");
    app.step3([&](UpdateDialog& w) {
        EXPECT_EQ(find<QComboBox>(w, "CB_Update_Options")->currentIndex(), 2);
        EXPECT_FALSE(find<QCheckBox>(w, "CB_Update_Option_Read_Back")->isChecked());
        EXPECT_EQ(find<QLineEdit>(w, "E_IP3")->text(), QStringLiteral("010"));
        EXPECT_EQ(w.typedAddress(), QStringLiteral("127.0.010.7"));
        // The user's edit to the fourth byte stays in the window for the openings below.
        find<QLineEdit>(w, "E_IP4")->setText(QStringLiteral("99"));
    });
    // An address the parser rejects leaves the edits as they were.
    for (const char* rejected : {"192.168.2", "1.2.3.300", ""}) {
        app.ctx.state.lastIpAddress = QString::fromLatin1(rejected);
        app.step3([&](UpdateDialog& w) { EXPECT_EQ(w.typedAddress(), QStringLiteral("127.0.010.99")) << rejected; });
    }
}

TEST(UpdateWindow, TheDotKeyMovesOnAndIsNeverTyped)
{
    UpdateApp app(kEthernetParGen);
    app.step3([&](UpdateDialog& w) {
        // All four edits are emptied, so every character below lands in an empty field.
        for (QLineEdit* e : findAll<QLineEdit>(w, {"E_IP1", "E_IP2", "E_IP3", "E_IP4"})) e->clear();
        find<QLineEdit>(w, "E_IP1")->setFocus();
        // Each key goes to the edit that has the focus at that moment.
        for (const QChar c : QStringLiteral("10.0.a b.7.")) QTest::keyClick(w.focusWidget(), c.toLatin1());
        // Traced: "10" goes into E_IP1, "." moves on, "0" goes into E_IP2, "." moves on, "a b" is
        // typed into E_IP3 because letters and spaces are not filtered, "." moves on, and "7" goes
        // into E_IP4. The last "." finds no edit after E_IP4, so the focus stays there and the dot
        // is not typed.
        EXPECT_EQ(find<QLineEdit>(w, "E_IP1")->text(), QStringLiteral("10"));
        EXPECT_EQ(find<QLineEdit>(w, "E_IP2")->text(), QStringLiteral("0"));
        EXPECT_EQ(find<QLineEdit>(w, "E_IP3")->text(), QStringLiteral("a b"));
        EXPECT_EQ(find<QLineEdit>(w, "E_IP4")->text(), QStringLiteral("7"));
        EXPECT_EQ(w.focusWidget(), find<QLineEdit>(w, "E_IP4"));
        // Other senders and keys pass unchanged.
        EXPECT_FALSE(w.handleAddressKey(find<QComboBox>(w, "CB_Update_Options"), QStringLiteral(".")));
        EXPECT_FALSE(w.handleAddressKey(find<QLineEdit>(w, "E_IP1"), QStringLiteral(",")));
    });
}

TEST(UpdateWindow, TheListButtonRescansThePorts)
{
    UpdateApp app;
    app.step3([&](UpdateDialog& w) {
        // The count before the click shows that the button scans exactly once more.
        const int scans = app.ports.scans;
        // The scan now finds only port 65, which replaces the old entries instead of being added
        // to them.
        app.ports.ports = {{65, "/dev/ttyACM0"}};
        QTest::mouseClick(find<QPushButton>(w, "Btn_COM_List"), Qt::LeftButton);
        EXPECT_EQ(app.ports.scans, scans + 1);
        ASSERT_EQ(find<QComboBox>(w, "CB_COM_Port")->count(), 1);
        EXPECT_EQ(find<QComboBox>(w, "CB_COM_Port")->currentText(), QStringLiteral("COM65"));
        app.ports.ports.clear();
        QTest::mouseClick(find<QPushButton>(w, "Btn_COM_List"), Qt::LeftButton);
        EXPECT_EQ(find<QComboBox>(w, "CB_COM_Port")->count(), 0);
        // An empty scan leaves no selection: index -1.
        EXPECT_EQ(find<QComboBox>(w, "CB_COM_Port")->currentIndex(), -1);
    });
}

// A port the system can describe shows what it is; the update program is
// still handed its COM name alone.
TEST(SerialUpdate, DescribedPortsShowWhatTheyAreAndStartWithTheirName)
{
    UpdateApp app;
    app.ports.ports = {{1, "/dev/ttyS0"}, {33, "/dev/ttyUSB0", "FTDI FT232R USB UART (A10K3XYZ)"}};
    app.step3([&](UpdateDialog& w) {
        QComboBox* list = find<QComboBox>(w, "CB_COM_Port");
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->itemText(0), QStringLiteral("COM1"));
        // A described port shows its COM name, its device path and its description, separated by
        // two spaces each.
        EXPECT_EQ(list->itemText(1), QStringLiteral("COM33  /dev/ttyUSB0  FTDI FT232R USB UART (A10K3XYZ)"));
        list->setCurrentIndex(1);
        QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
        ASSERT_EQ(app.runner.started.size(), 1u);
        // Only "COM33" follows the prefix, then " FW ": neither the path nor the description
        // reaches the program.
        EXPECT_TRUE(app.runner.started[0].parameter.startsWith(QStringLiteral("\\\\.\\COM33 FW ")))
            << app.runner.started[0].parameter.toStdString();
    });
}

TEST(SerialUpdate, StartsTheSerialUpdaterWithTheCommandLine)
{
    UpdateApp app;
    app.step3([&](UpdateDialog& w) {
        find<QComboBox>(w, "CB_COM_Port")->setCurrentIndex(1);
        // Index 1 is Firmware, and with Read Back off the parameter reads "FW NO NO NO". For
        // comparison, index 0 with Read Back on gives "FW FR PW PR" (NoPortStillStartsTheUpdater),
        // and index 2 gives the arguments NO NO PW PR (TheRealUpdaterRunsAndTheToolKeepsPainting).
        find<QComboBox>(w, "CB_Update_Options")->setCurrentIndex(1);
        find<QCheckBox>(w, "CB_Update_Option_Read_Back")->setChecked(false);
        QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
        ASSERT_EQ(app.runner.started.size(), 1u);
        const FakeProgramRunner::Started& s = app.runner.started[0];
        EXPECT_EQ(s.program, app.root.file("Ser_48213_Update.exe"));
        // The two quoted paths are the serial firmware in MASTER and the configuration's bank.bin,
        // in that order.
        EXPECT_EQ(s.parameter, QStringLiteral("\\\\.\\COM33 FW NO NO NO \"%1\" \"%2\"")
                                   .arg(app.root.file("MASTER/sim48213.sim"), app.project("bin/bank.bin")));
        // The serial updater is started visible, not hidden.
        EXPECT_FALSE(s.hidden);
        // The choices are stored when the update starts; the second step3 below reads them back
        // into the new opening.
        EXPECT_EQ(app.ctx.state.lastUpdateOption, UpdateOption::FirmwareOnly);
        EXPECT_FALSE(app.ctx.state.lastReadBack);
        EXPECT_TRUE(w.isVisible());   // the window stays open
    });
    // Shown again: the choice of that update.
    app.step3([&](UpdateDialog& w) {
        EXPECT_EQ(find<QComboBox>(w, "CB_Update_Options")->currentIndex(), 1);
        EXPECT_FALSE(find<QCheckBox>(w, "CB_Update_Option_Read_Back")->isChecked());
    });
}

TEST(SerialUpdate, NoPortStillStartsTheUpdater)
{
    UpdateApp app;
    app.ports.ports.clear();
    app.step3([&](UpdateDialog& w) {
        QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
        ASSERT_EQ(app.runner.started.size(), 1u);
        // With no port listed, the COM name after the prefix is empty, and the update program
        // still gets the rest of its parameter.
        EXPECT_TRUE(app.runner.started[0].parameter.startsWith(QStringLiteral("\\\\.\\ FW FR PW PR \"")));
    });
}

// The check names the missing program before the start; going on anyway, the
// verdict in the window names it with the reason.
TEST(SerialUpdate, AnUpdaterThatCannotStartIsNamedWithTheReason)
{
    UpdateApp app;
    QtProgramRunner real;
    // The real runner finds no Ser_48213_Update.exe in the tool folder, so both the check before
    // the start and the start itself report the missing file.
    app.ctx.platform.runner = &real;
    app.step3([&](UpdateDialog& w) {
        QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
        const QString verdict = find<QLabel>(w, "L_Verdict")->text();
        EXPECT_TRUE(find<QLabel>(w, "L_Verdict")->isVisible());
        EXPECT_TRUE(verdict.startsWith(QStringLiteral("The update program could not be started: "))) << qPrintable(verdict);
        EXPECT_TRUE(verdict.contains(app.root.file("Ser_48213_Update.exe")));
        EXPECT_TRUE(verdict.contains(QStringLiteral("does not exist")));
    });
    // The failure goes to the verdict label; the only dialog is the question asked before the
    // start.
    ASSERT_EQ(app.dialogs.shown.size(), 1u);
    EXPECT_EQ(app.dialogs.shown[0].kind, FakeDialogs::Kind::Confirm);
    EXPECT_TRUE(app.dialogs.shown[0].text.contains(app.root.file("Ser_48213_Update.exe")));
    EXPECT_TRUE(app.dialogs.shown[0].text.contains(QStringLiteral("does not exist")));
}

TEST(EthernetUpdate, AnsweringDeviceGetsTheJobFileAndTheUpdater)
{
    UpdateApp app(kEthernetParGen);
    // Every echo request is answered, so only the job file and the runner decide the outcome.
    app.pinger.otherwise = FakePinger::answered();
    QByteArray jobAtStart;
    // The job file is read at the moment the updater starts, which proves it was written before
    // the start and not after.
    app.runner.onStart = [&](const FakeProgramRunner::Started&) { jobAtStart = app.root.read("Ethernet_Update.xml"); };
    app.step3([&](UpdateDialog& w) {
        find<QLineEdit>(w, "E_IP1")->setText(QStringLiteral("127"));
        find<QLineEdit>(w, "E_IP2")->setText(QStringLiteral("0"));
        find<QLineEdit>(w, "E_IP3")->setText(QStringLiteral("010"));
        find<QLineEdit>(w, "E_IP4")->setText(QStringLiteral("5"));
        find<QComboBox>(w, "CB_Update_Options")->setCurrentIndex(2);
        QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.lastEchoResult(), EchoResult::Answered);
    });
    // Two echo requests go out, the first to the address exactly as typed, with the leading zero.
    ASSERT_EQ(app.pinger.sent().size(), 2u);
    EXPECT_EQ(app.pinger.sent()[0].second, QByteArray("127.0.010.5"));
    ASSERT_EQ(app.runner.started.size(), 1u);
    EXPECT_EQ(app.runner.started[0].program, app.root.file("Ethernet_Update.exe"));
    // The Ethernet updater is given no parameter: the job file carries the address, option and
    // folders.
    EXPECT_TRUE(app.runner.started[0].parameter.isEmpty());
    // The job file and the settings name the device the echo check reached,
    // in the one form no update program can read as another host.
    EthernetJob expected;
    expected.ipAddress = QStringLiteral("127.0.10.5");
    expected.option = UpdateOption::ConfigurationOnly;
    expected.readBack = true;
    expected.masterDir = app.ctx.state.masterDir;
    expected.projectDir = app.ctx.state.configuration.folder;
    // The file must match ethernetUpdateJob's output byte for byte, so any change to the job
    // format shows up here.
    EXPECT_EQ(jobAtStart, ethernetUpdateJob(expected));
    EXPECT_TRUE(app.root.read("Ethernet_Update.xml").contains("<IP_Address_Dev>127.0.10.5</IP_Address_Dev>"));
    // The normalised form is what is remembered for the next opening.
    EXPECT_EQ(app.ctx.state.lastIpAddress, QStringLiteral("127.0.10.5"));
    EXPECT_EQ(app.ctx.state.lastUpdateOption, UpdateOption::ConfigurationOnly);
    EXPECT_TRUE(app.dialogs.shown.empty());
}

TEST(EthernetUpdate, TheRealEchoCheckReachesTheLoopback)
{
    UpdateApp app(kEthernetParGen);
    IcmpPinger real;
    app.ctx.platform.pinger = &real;
    // The real pinger works on its own time, so the fake clock is taken away.
    app.boot().setEchoClock(nullptr);
    app.ctx.state.lastIpAddress = QStringLiteral("127.0.0.1");
    app.step3([&](UpdateDialog& w) { QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton); });
    // A system that refuses every ICMP socket gets the ping_group_range explanation; in that case
    // the test is skipped, not failed.
    if (!app.dialogs.shown.empty() && app.dialogs.shown[0].text.contains(QStringLiteral("ping_group_range"))) {
        GTEST_SKIP() << "this machine allows no ICMP socket";
    }
    EXPECT_TRUE(app.dialogs.shown.empty()) << app.dialogs.texts().join(u'\n').toStdString();
    ASSERT_EQ(app.runner.started.size(), 1u);
    EXPECT_EQ(app.boot().lastEchoResult(), EchoResult::Answered);
}

TEST(EthernetUpdate, FailedEchoCheckShowsWhyAndChangesNothing)
{
    struct Case {
        EchoReply reply;
        FakeDialogs::Kind kind;
        QString text;
    };
    // A silent device and an answer of 0 both give the same "not found" warning. A network error
    // gives an error asking to check the address. NotPermitted gives the full explanation, ending
    // with this program's own path.
    const Case cases[] = {
        {FakePinger::silent(), FakeDialogs::Kind::Warning, QStringLiteral("Device Not Found!")},
        {FakePinger::answered(0), FakeDialogs::Kind::Warning, QStringLiteral("Device Not Found!")},
        {FakePinger::failed(QStringLiteral("Network is unreachable")), FakeDialogs::Kind::Error,
         QStringLiteral("Error!!! Check the Ip Address")},
        {EchoReply{EchoReply::Status::NotPermitted, 0, QStringLiteral("allow net.ipv4.ping_group_range")},
         FakeDialogs::Kind::Error,
         QStringLiteral("The device cannot be checked: this system allows this user neither an unprivileged ping "
                        "socket nor a raw socket, so no ICMP echo request can be sent.\nAllow ping sockets for the "
                        "user's group with the setting net.ipv4.ping_group_range (for example: sysctl -w "
                        "net.ipv4.ping_group_range=\"0 2147483647\"), or give the program the raw-socket capability: "
                        "setcap cap_net_raw+ep \"%1\"")
             .arg(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()))},
    };
    for (const Case& c : cases) {
        UpdateApp app(kEthernetParGen);
        app.pinger.otherwise = c.reply;
        app.ctx.state.lastUpdateOption = UpdateOption::FirmwareOnly;
        app.step3([&](UpdateDialog& w) {
            find<QLineEdit>(w, "E_IP4")->setText(QStringLiteral("9"));
            // The window's choices (option 0, Read Back off) differ from the stored ones, so the
            // checks below show that a failed echo stores none of them.
            find<QComboBox>(w, "CB_Update_Options")->setCurrentIndex(0);
            find<QCheckBox>(w, "CB_Update_Option_Read_Back")->setChecked(false);
            QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
        });
        ASSERT_EQ(app.dialogs.shown.size(), 1u) << c.text.toStdString();
        EXPECT_EQ(app.dialogs.shown[0].kind, c.kind);
        EXPECT_EQ(app.dialogs.shown[0].text, c.text);
        EXPECT_TRUE(app.runner.started.empty());
        // No job file is written and no program is started when the echo check fails.
        EXPECT_FALSE(app.root.exists("Ethernet_Update.xml"));
        // The default address, the option remembered before the run and Read Back's stored true
        // are all left as they were.
        EXPECT_EQ(app.ctx.state.lastIpAddress, QStringLiteral("192.168.2.205"));
        EXPECT_EQ(app.ctx.state.lastUpdateOption, UpdateOption::FirmwareOnly);
        EXPECT_TRUE(app.ctx.state.lastReadBack);
    }
}

TEST(EthernetUpdate, AJobFileThatCannotBeWrittenStartsNothing)
{
    UpdateApp app(kEthernetParGen);
    app.pinger.otherwise = FakePinger::answered();
    // A folder sits where the job file goes, so writing Ethernet_Update.xml fails; the one message
    // names it, and nothing starts.
    app.root.mkdir("Ethernet_Update.xml/blocked");
    app.step3([&](UpdateDialog& w) { QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton); });
    ASSERT_EQ(app.dialogs.shown.size(), 1u);
    EXPECT_TRUE(app.dialogs.shown[0].text.contains(QStringLiteral("Ethernet_Update.xml")));
    EXPECT_TRUE(app.runner.started.empty());
}

// One update at a time per tool's folder: the window holds the update lock
// from writing the job until its program has ended, and an update while
// another holds it is refused naming the holder, with nothing written or
// started.
TEST(EthernetUpdate, OneUpdateAtATimeWindowAndCommandLineAlike)
{
    UpdateApp app(kEthernetParGen);
    app.pinger.otherwise = FakePinger::answered();
    bool heldDuringTheRun = false;
    app.runner.onStart = [&](const FakeProgramRunner::Started&) {
        // A second lock on the same path, tried with zero wait from inside the run.
        // heldDuringTheRun is true only when that try fails and the lock reports another holder.
        FileLock other(updateLockPath(app.root.path()), app.root.path());
        heldDuringTheRun = !other.acquire(0) && other.heldByAnother();
    };
    app.step3([&](UpdateDialog& w) { QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton); });
    ASSERT_EQ(app.runner.started.size(), 1u);
    EXPECT_TRUE(heldDuringTheRun);
    // After the program ends, the lock is released and its file is removed.
    EXPECT_FALSE(app.root.exists("update.lock"));

    // The other update's job file must survive the refused attempt unchanged.
    app.root.write("Ethernet_Update.xml", "the other update's job");
    FileLock holder(updateLockPath(app.root.path()), app.root.path());
    // A zero wait takes the lock at once or fails; the test needs it held before the click.
    ASSERT_TRUE(holder.acquire(0));
    app.step3([&](UpdateDialog& w) { QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton); });
    // Still one start, the first run's, so the refused attempt started nothing.
    EXPECT_EQ(app.runner.started.size(), 1u);
    EXPECT_EQ(app.root.read("Ethernet_Update.xml"), QByteArray("the other update's job"));
    ASSERT_EQ(app.dialogs.shown.size(), 1u);
    EXPECT_EQ(app.dialogs.shown[0].kind, FakeDialogs::Kind::Error);
    // The holder is this test process, so the message must begin with this process's own pid.
    EXPECT_TRUE(app.dialogs.shown[0].text.startsWith(
        QStringLiteral("Another update is running: process %1").arg(QCoreApplication::applicationPid())))
        << app.dialogs.shown[0].text.toStdString();
}

// A tool's folder whose path holds a noncharacter would make a job file that
// is not well-formed XML: nothing is written or started.
TEST(EthernetUpdate, AFolderThatCannotGoIntoTheJobIsRefused)
{
    UpdateApp app(kEthernetParGen);
    app.pinger.otherwise = FakePinger::answered();
    // U+FFFE is a Unicode noncharacter, which cannot appear in well-formed XML.
    app.ctx.state.masterDir = app.root.file(QStringLiteral("MASTER") + QChar(0xFFFE));
    app.step3([&](UpdateDialog& w) { QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton); });
    EXPECT_TRUE(app.runner.started.empty());
    EXPECT_FALSE(app.root.exists("Ethernet_Update.xml"));
    ASSERT_EQ(app.dialogs.shown.size(), 1u);
    EXPECT_TRUE(app.dialogs.shown[0].text.contains(QStringLiteral("holds a control character or a noncharacter")))
        << app.dialogs.shown[0].text.toStdString();
}

// The refusal names the folder with its control character written out, as
// the command line does: a raw line break in the message hides what is wrong.
TEST(SerialUpdate, ARefusedFolderShowsItsControlCharacterWrittenOut)
{
    UpdateApp app;
    // A real line break inside the folder name; the message must show it as the two characters
    // backslash and n.
    app.ctx.state.masterDir = app.root.file(QStringLiteral("MASTER\nOLD"));
    app.step3([&](UpdateDialog& w) { QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton); });
    EXPECT_TRUE(app.runner.started.empty());
    ASSERT_EQ(app.dialogs.shown.size(), 1u);
    const QString& text = app.dialogs.shown[0].text;
    EXPECT_TRUE(text.contains(QStringLiteral("MASTER\\nOLD"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("MASTER\nOLD"))) << text.toStdString();
}

TEST(StartProgram, TheRealUpdaterRunsAndTheToolKeepsPainting)
{
    UpdateApp app;
    QtProgramRunner real;
    app.ctx.platform.runner = &real;
    const QString exe = app.root.file("Ser_48213_Update.exe");
    // Installs FakeUpdater at the serial updater's path, to sleep 900 ms and then exit with code
    // 4.
    ASSERT_TRUE(FakeUpdater::install(exe));
    FakeUpdater fake(exe);
    fake.sleepMs(900);
    fake.exitWith(4);

    int ticks = 0;
    bool progressSeen = false;
    QTimer ticker;
    // Every 20 ms tick counts one event-loop turn and looks for a visible progress box naming the
    // updater with its elapsed and maximum seconds.
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        ++ticks;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QProgressDialog*>(w);
            if (box && box->isVisible() && box->labelText().contains(QStringLiteral("Ser_48213_Update.exe"))
                && box->labelText().contains(QStringLiteral(" s of at most 150 s"))) {
                progressSeen = true;
            }
        }
    });
    ticker.start(20);
    std::optional<ProgramEnd> end;
    app.step3([&](UpdateDialog& w) {
        find<QComboBox>(w, "CB_Update_Options")->setCurrentIndex(2);
        // updateOptions prepends "x " to the option-2 arguments, so the program receives x NO NO
        // PW PR as separate arguments.
        end = app.main->startProgram(exe, w.updateOptions(QStringLiteral("x ")), false).end;
    });
    ASSERT_TRUE(end);
    EXPECT_EQ(end->exitCode, 4);
    EXPECT_EQ(fake.arguments(), (QStringList{"x", "NO", "NO", "PW", "PR"}));
    // More than 20 ticks of 20 ms means over 400 ms of event loop during the 900 ms run, so the
    // wait did not block painting.
    EXPECT_GT(ticks, 20);   // the event loop ran all along
    EXPECT_TRUE(progressSeen);
}

TEST(StartProgram, TheWaitEndsAtTheLimitAndTheUpdaterGoesOn)
{
    UpdateApp app;
    QtProgramRunner real;
    app.ctx.platform.runner = &real;
    const QString exe = app.root.file("Ser_48213_Update.exe");
    ASSERT_TRUE(FakeUpdater::install(exe));
    FakeUpdater fake(exe);
    fake.sleepMs(1500);
    // A 200 ms limit against a 1500 ms sleep: startProgram returns StillRunning with no end, well
    // before the program's 1400 ms mark.
    app.main->setProgramWaitLimit(200);
    QElapsedTimer clock;
    clock.start();
    const ProgramRun run = app.main->startProgram(exe, QString(), false);
    EXPECT_FALSE(run.end);
    EXPECT_EQ(run.kind, ProgramRun::Kind::StillRunning);
    EXPECT_LT(clock.elapsed(), 1400);
    EXPECT_FALSE(fake.done());
    while (!fake.done() && clock.elapsed() < 15000) QThread::msleep(20);
    EXPECT_TRUE(fake.done());
    // A run that outlasts the wait shows no message dialog.
    EXPECT_TRUE(app.dialogs.shown.empty());
}

TEST(StartProgram, TheProgressBoxSpeaksTheLanguageInUse)
{
    UpdateApp app;
    // %1 becomes the program's file name alone, without its folder, and the label goes on after a
    // line break.
    app.ctx.catalogue.set(1129, QStringLiteral("In attesa che %1 termini..."));
    // About a second of polls: long enough for the box to come up.
    app.runner.pollsBeforeEnd = 100;
    QString boxText;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QProgressDialog*>(w);
            if (box && box->isVisible()) boxText = box->labelText();
        }
    });
    ticker.start(20);
    // The fake runner never touches the path, so /x does not have to exist.
    ASSERT_TRUE(app.main->startProgram(QStringLiteral("/x/Ser_48213_Update.exe"), QStringLiteral("a"), true).end);
    EXPECT_TRUE(boxText.startsWith(QStringLiteral("In attesa che Ser_48213_Update.exe termini...\n")))
        << boxText.toStdString();
}

TEST(StartProgram, TheWaitPollsUntilTheEnd)
{
    UpdateApp app;
    app.runner.pollsBeforeEnd = 5;
    // The run ends with exit code 7 after five polls.
    app.runner.endsWith = ProgramEnd{7, false};
    const std::optional<ProgramEnd> end =
        app.main->startProgram(QStringLiteral("/x/u"), QStringLiteral("a"), true).end;
    ASSERT_TRUE(end);
    EXPECT_EQ(end->exitCode, 7);
    ASSERT_EQ(app.runner.started.size(), 1u);
    // The third argument, true, reaches the runner as a hidden start.
    EXPECT_TRUE(app.runner.started[0].hidden);
}

// The records of PROJECTS/Plant/update-log.jsonl, oldest first.
std::vector<QJsonObject> logged(const UpdateApp& app)
{
    std::vector<QJsonObject> records;
    // Each non-empty line is one JSON object; the empty piece after the final newline is skipped.
    for (const QByteArray& line : app.root.read("PROJECTS/Plant/update-log.jsonl").split('\n')) {
        if (line.isEmpty()) continue;
        const QJsonDocument doc = QJsonDocument::fromJson(line);
        EXPECT_TRUE(doc.isObject()) << line.toStdString();
        records.push_back(doc.object());
    }
    return records;
}

QString sha256Of(const QByteArray& bytes)
{
    // Lower-case hex, the form the log's sha256 fields are compared with.
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Lets the update programs this process started end and their QProcess
// objects go, so a test that left one running leaves nothing behind. A child
// stays listed until Qt has reaped it and sent its end.
void letStartedProgramsEnd()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 20000) {
        bool anyChild = false;
        // On Linux, each thread's children file lists the pids of that thread's live child
        // processes; the loop goes on until every list is empty or 20 s have passed.
        for (const QFileInfo& task : QDir(QStringLiteral("/proc/self/task")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile children(task.filePath() + QStringLiteral("/children"));
            if (children.open(QIODevice::ReadOnly) && !children.readAll().trimmed().isEmpty()) anyChild = true;
        }
        if (!anyChild) break;
        QTest::qWait(20);
    }
    // Deletes the QProcess objects queued with deleteLater, which no event loop would otherwise
    // process before the next case.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The real update program (the stand-in) ending each way it can; the verdict
// stays in the window, the details show what the program printed, and the
// log keeps the result.
TEST(HandOffVerdict, TheWindowShowsHowTheUpdateEnded)
{
    struct Case {
        int exitCode;
        int sleepMs;
        long lines;
        QString verdictStart;
        QJsonValue logged;
    };
    // Exit 0 is logged as 0. Exit 3 with 2000 printed lines is logged as 3. A 3000 ms sleep
    // against the 1000 ms limit below gives "still running after 1 s" and is logged as "timeout".
    const Case cases[] = {
        {0, 0, 0, QStringLiteral("Update finished successfully."), 0},
        {3, 0, 2000, QStringLiteral("Update failed: the update program ended with exit code 3."), 3},
        {0, 3000, 0, QStringLiteral("The update program is still running after 1 s."), QStringLiteral("timeout")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.verdictStart.toStdString());
        UpdateApp app;
        QtProgramRunner real;
        app.ctx.platform.runner = &real;
        const QString exe = app.root.file("Ser_48213_Update.exe");
        ASSERT_TRUE(FakeUpdater::install(exe));
        FakeUpdater fake(exe);
        fake.exitWith(c.exitCode);
        fake.sleepMs(c.sleepMs);
        fake.printLines(c.lines);
        // 1000 ms is the limit that the "after 1 s" verdict reports.
        app.main->setProgramWaitLimit(1000);
        app.step3([&](UpdateDialog& w) {
            EXPECT_FALSE(find<QWidget>(w, "P_Verdict")->isVisible());
            QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
            auto* verdict = find<QLabel>(w, "L_Verdict");
            EXPECT_TRUE(verdict->isVisible());
            EXPECT_TRUE(verdict->text().startsWith(c.verdictStart)) << qPrintable(verdict->text());
            // The window grows by exactly the verdict panel's height.
            EXPECT_EQ(w.height(), 232 + find<QWidget>(w, "P_Verdict")->height());
            if (c.exitCode != 0) {
                // The last lines, not the first.
                EXPECT_TRUE(verdict->text().contains(QStringLiteral("Last lines of the output:\n")));
                EXPECT_TRUE(verdict->text().endsWith(QStringLiteral("output line 1999\noutput line 2000")));
                EXPECT_FALSE(verdict->text().contains(QStringLiteral("output line 1\n")));
            }
            // Details are opened only for runs that ended; the sleeping one is still running.
            if (c.sleepMs == 0) {
                withModal([&] { QTest::mouseClick(find<QPushButton>(w, "Btn_Details"), Qt::LeftButton); },
                           [&](QDialog& d) {
                               const QString output = find<QPlainTextEdit>(d, "M_Output")->toPlainText();
                               EXPECT_TRUE(output.contains(QStringLiteral("fake updater was here")));
                               EXPECT_TRUE(output.contains(QStringLiteral("fake updater speaks on standard error")));
                               // The numbered lines appear in the output only when the case prints
                               // any, while both fixed lines, one on standard output and one on
                               // standard error, always do.
                               EXPECT_EQ(output.contains(QStringLiteral("output line 2000")), c.lines > 0);
                               QTest::mouseClick(find<QPushButton>(d, "Btn_Close"), Qt::LeftButton);
                           });
            }
        });
        EXPECT_TRUE(app.dialogs.shown.empty()) << app.dialogs.texts().join(u'\n').toStdString();
        const std::vector<QJsonObject> records = logged(app);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].value("result"), c.logged);
        if (c.sleepMs == 0) {
            EXPECT_TRUE(records[0].value("output").toString().contains(QStringLiteral("fake updater was here")));
        }
        // Opened again, the window starts without a verdict.
        app.step3([&](UpdateDialog& w) {
            EXPECT_FALSE(find<QWidget>(w, "P_Verdict")->isVisible());
            EXPECT_EQ(w.size(), QSize(449, 232));
        });
        // The 3000 ms case is still running here, so the loop waits for it before the next case
        // builds a new tool folder.
        letStartedProgramsEnd();
    }
}

TEST(HandOffVerdict, AProgramThatPrintsALotKeepsItsLastPartBounded)
{
    UpdateApp app;
    QByteArray output;
    // 20000 lines of up to 20 bytes each come to far more than the 64 KiB kept.
    for (int k = 1; k <= 20000; ++k) output += "progress line " + QByteArray::number(k) + '\n';
    app.runner.output = output;
    app.runner.endsWith = ProgramEnd{9, false};
    app.step3([&](UpdateDialog& w) {
        QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
        ASSERT_TRUE(w.lastRun());
        // Exactly the last 65536 bytes are kept and flagged as truncated, and the log record holds
        // the same bytes.
        EXPECT_EQ(w.lastRun()->output, output.right(64 * 1024));
        EXPECT_TRUE(w.lastRun()->outputTruncated);
        // The verdict ends with the last line, without its trailing newline.
        EXPECT_TRUE(find<QLabel>(w, "L_Verdict")->text().endsWith(QStringLiteral("progress line 20000")));
    });
    const std::vector<QJsonObject> records = logged(app);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].value("output").toString().toUtf8(), output.right(64 * 1024));
    EXPECT_TRUE(records[0].value("output_truncated").toBool());
    EXPECT_EQ(records[0].value("result"), 9);
}

// A USB adapter is checked and logged by its number, whatever its entry
// shows beside it: no false "not present", no description in the record.
TEST(SerialUpdate, ADescribedPortIsCheckedAndLoggedByItsNumber)
{
    for (const bool unplugged : {false, true}) {
        SCOPED_TRACE(unplugged ? "unplugged" : "present");
        UpdateApp app;
        app.ports.ports = {{1, "/dev/ttyS0"}, {33, "/dev/ttyUSB0", "FTDI FT232R USB UART (A10K3XYZ)"}};
        app.step3([&](UpdateDialog& w) {
            find<QComboBox>(w, "CB_COM_Port")->setCurrentIndex(1);
            // The port goes away after it was chosen and before the click, so the check looks up
            // port 33 by its number and not by the text shown.
            if (unplugged) app.ports.ports.pop_back();
            QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
        });
        if (unplugged) {
            ASSERT_EQ(app.dialogs.shown.size(), 1u);
            EXPECT_TRUE(app.dialogs.shown[0].text.contains(QStringLiteral("\nThe COM port COM33 is not present.\n")))
                << app.dialogs.shown[0].text.toStdString();
        } else {
            // No message in the present case shows that the described entry matched port 33.
            EXPECT_TRUE(app.dialogs.shown.empty()) << app.dialogs.texts().join(u'|').toStdString();
        }
        ASSERT_EQ(app.runner.started.size(), 1u);
        const std::vector<QJsonObject> records = logged(app);
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].value("port").toString(), QStringLiteral("COM33"));
        // The question's single line is kept in the record's checks when the user goes on; a
        // present port adds none.
        EXPECT_EQ(records[0].value("checks").toArray().size(), unplugged ? 1 : 0);
    }
}

TEST(UpdateLog, EachHandOffAppendsOneRecordWithWhatWasSent)
{
    UpdateApp app;
    app.runner.output = "written 2048 bytes\n";
    app.step3([&](UpdateDialog& w) {
        find<QComboBox>(w, "CB_COM_Port")->setCurrentIndex(1);
        find<QComboBox>(w, "CB_Update_Options")->setCurrentIndex(1);
        find<QCheckBox>(w, "CB_Update_Option_Read_Back")->setChecked(false);
        QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
        // The second run, as configuration only, ends with exit code 3; the first kept the default
        // end.
        app.runner.endsWith = ProgramEnd{3, false};
        find<QComboBox>(w, "CB_Update_Options")->setCurrentIndex(2);
        QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
    });
    const std::vector<QJsonObject> records = logged(app);
    ASSERT_EQ(records.size(), 2u);
    const QJsonObject& r = records[0];
    // Local time in ISO 8601 to the second, with a numeric UTC offset.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$"))
                    .match(r.value("time").toString())
                    .hasMatch())
        << r.value("time").toString().toStdString();
    EXPECT_EQ(r.value("tool").toString(), QStringLiteral("2.001"));
    EXPECT_EQ(r.value("form").toString(), QStringLiteral("serial"));
    EXPECT_EQ(r.value("port").toString(), QStringLiteral("COM33"));
    EXPECT_EQ(r.value("option"), 1);
    EXPECT_EQ(r.value("read_back"), false);
    EXPECT_EQ(r.value("result"), 0);
    EXPECT_EQ(r.value("output").toString(), QStringLiteral("written 2048 bytes\n"));
    EXPECT_TRUE(r.value("checks").toArray().isEmpty());
    EXPECT_GE(r.value("duration_ms").toDouble(), 0.0);
    const QByteArray bank = app.root.read("PROJECTS/Plant/bin/bank.bin");
    const QByteArray bankK = app.root.read("PROJECTS/Plant/bin/bankK.bin");
    const QJsonArray files = r.value("files").toArray();
    // The two images first, then the firmware the option names, each with its size and SHA-256.
    ASSERT_EQ(files.size(), 3);
    const std::tuple<QString, QByteArray> expected[] = {{QStringLiteral("bin/bank.bin"), bank},
                                                        {QStringLiteral("bin/bankK.bin"), bankK},
                                                        {QStringLiteral("MASTER/sim48213.sim"), "serial firmware"}};
    for (int i = 0; i < 3; ++i) {
        const QJsonObject f = files[i].toObject();
        EXPECT_EQ(f.value("file").toString(), std::get<0>(expected[i]));
        EXPECT_EQ(f.value("size").toInteger(), std::get<1>(expected[i]).size());
        EXPECT_EQ(f.value("sha256").toString(), sha256Of(std::get<1>(expected[i])));
    }
    // Reads the four bytes at 0x7FC to 0x7FF lowest first, e.g. 78 56 34 12 gives 0x12345678. The
    // top byte is widened to quint32 before its 24-bit shift, because a byte of 0x80 or more
    // shifted as an int would pass the signed range.
    const quint32 stored = quint8(bankK[0x7FC]) | quint8(bankK[0x7FD]) << 8 | quint8(bankK[0x7FE]) << 16
                           | quint32(quint8(bankK[0x7FF])) << 24;
    EXPECT_EQ(r.value("bankK_checksum").toInteger(), stored);
    // Option 2 names no firmware; the second record keeps its own result.
    EXPECT_EQ(records[1].value("files").toArray().size(), 2);
    EXPECT_EQ(records[1].value("option"), 2);
    EXPECT_EQ(records[1].value("result"), 3);
}

TEST(UpdateLog, AnEthernetHandOffRecordsTheAddressAndTheEcho)
{
    UpdateApp app(kEthernetParGen);
    app.pinger.otherwise = FakePinger::answered();
    // The runner fails to start the program, so the record keeps "not started" as its result and
    // this text as its reason.
    app.runner.startError = QStringLiteral("The program \"x\" cannot be started: no reason at all.");
    app.step3([&](UpdateDialog& w) {
        // Only the last byte is typed. The others keep the remembered 192.168.2, and "07" loses
        // its leading zero, giving 192.168.2.7.
        find<QLineEdit>(w, "E_IP4")->setText(QStringLiteral("07"));
        QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
    });
    const std::vector<QJsonObject> records = logged(app);
    ASSERT_EQ(records.size(), 1u);
    const QJsonObject& r = records[0];
    EXPECT_EQ(r.value("form").toString(), QStringLiteral("udp"));
    EXPECT_EQ(r.value("address").toString(), QStringLiteral("192.168.2.7"));
    EXPECT_EQ(r.value("echo").toString(), QStringLiteral("answered"));
    EXPECT_EQ(r.value("result").toString(), QStringLiteral("not started"));
    EXPECT_EQ(r.value("reason").toString(), app.runner.startError);
    const QJsonArray files = r.value("files").toArray();
    ASSERT_EQ(files.size(), 3);
    // The Ethernet record names the Ethernet firmware third, with its own hash.
    EXPECT_EQ(files[2].toObject().value("file").toString(), QStringLiteral("MASTER/Sim48213K.sim"));
    EXPECT_EQ(files[2].toObject().value("sha256").toString(), sha256Of("ethernet firmware"));
}

// Each problem is one line of one question; No starts nothing and logs
// nothing, Yes goes on and the record keeps what was gone past.
TEST(HandOffChecks, ProblemsAreAskedAboutBeforeTheStart)
{
    struct Case {
        const char* name;
        std::function<void(UpdateApp&)> arrange;
        QStringList lines;
    };
    const Case cases[] = {
        {"missing firmware", [](UpdateApp& a) { QFile::remove(a.root.file("MASTER/sim48213.sim")); },
         {QStringLiteral("The firmware file %1 is missing.")}},
        {"empty firmware", [](UpdateApp& a) { a.root.write("MASTER/sim48213.sim", ""); },
         {QStringLiteral("The firmware file %1 is empty.")}},
        {"missing updater",
         [](UpdateApp& a) { a.runner.problem = QStringLiteral("The program \"U\" cannot be started: the file does not exist."); },
         {QStringLiteral("The program \"U\" cannot be started: the file does not exist.")}},
        {"port gone", [](UpdateApp& a) { a.ports.ports.erase(a.ports.ports.begin()); },
         {QStringLiteral("The COM port COM1 is not present.")}},
        {"no ParGen and no port",
         [](UpdateApp& a) {
             QFile::remove(a.project("ParGen.xml"));
             a.ports.ports.clear();
         },
         {QStringLiteral("The COM port COM1 is not present."),
          QStringLiteral("This configuration has no ParGen.xml: its communication parameters were never confirmed, so "
                         "the images hold the built-in defaults, which nobody has seen.")}},
    };
    for (const Case& c : cases) {
        for (const bool goOn : {false, true}) {
            // Each case runs twice, answering No and then Yes.
            SCOPED_TRACE(std::string(c.name) + (goOn ? ", go on" : ", cancel"));
            UpdateApp app;
            app.dialogs.confirmAnswer = goOn;
            // The message names the firmware with the platform's native separators.
            const QString firmware = QDir::toNativeSeparators(app.root.file("MASTER/sim48213.sim"));
            QStringList lines;
            // Only lines with a %1 take the firmware path; the others are compared as written.
            for (const QString& line : c.lines) lines << (line.contains(u"%1") ? line.arg(firmware) : line);
            app.step3([&](UpdateDialog& w) {
                c.arrange(app);
                QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
                // The verdict panel shows only when the user went on and the program was started.
                EXPECT_EQ(find<QWidget>(w, "P_Verdict")->isVisible(), goOn);
            });
            ASSERT_EQ(app.dialogs.shown.size(), 1u);
            EXPECT_EQ(app.dialogs.shown[0].kind, FakeDialogs::Kind::Confirm);
            // The whole message is matched: a header, a blank line, one line per problem, a blank
            // line and the question. When two problems are found, the port comes before the
            // missing ParGen.xml.
            EXPECT_EQ(app.dialogs.shown[0].text, QStringLiteral("These problems were found before the update:\n\n")
                                                     + lines.join(u'\n')
                                                     + QStringLiteral("\n\nStart the update anyway?"));
            EXPECT_EQ(app.runner.started.size(), goOn ? 1u : 0u);
            const std::vector<QJsonObject> records = logged(app);
            ASSERT_EQ(records.size(), goOn ? 1u : 0u);
            if (goOn) {
                // The record's checks are exactly the lines the user went past, in the same order.
                EXPECT_EQ(records[0].value("checks").toArray(), QJsonArray::fromStringList(lines));
            }
        }
    }
}

TEST(HandOffChecks, TheEthernetFirmwareIsCheckedOnlyWhenTheOptionNamesIt)
{
    for (const int option : {0, 1, 2}) {
        UpdateApp app(kEthernetParGen);
        // Only the Ethernet firmware is removed, so any question must be about it.
        QFile::remove(app.root.file("MASTER/Sim48213K.sim"));
        app.pinger.otherwise = FakePinger::answered();
        // Answering No makes a question visible as an update that never starts.
        app.dialogs.confirmAnswer = false;
        app.step3([&](UpdateDialog& w) {
            find<QComboBox>(w, "CB_Update_Options")->setCurrentIndex(option);
            QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
        });
        // Options 0 and 1 name the firmware and ask about it; option 2, configuration only, asks
        // nothing and starts.
        EXPECT_EQ(app.dialogs.shown.size(), option == 2 ? 0u : 1u) << option;
        EXPECT_EQ(app.runner.started.size(), option == 2 ? 1u : 0u) << option;
        if (option != 2) {
            EXPECT_TRUE(app.dialogs.shown[0].text.contains(QStringLiteral("Sim48213K.sim is missing.")));
            // Cancelled: the job file stays unwritten and the address unremembered.
            EXPECT_FALSE(app.root.exists("Ethernet_Update.xml"));
        }
    }
}

TEST(UpdateHistory, TheLogIsShownNewestFirst)
{
    UpdateApp app;
    app.step3([&](UpdateDialog& w) {
        withModal([&] { QTest::mouseClick(find<QPushButton>(w, "Btn_History"), Qt::LeftButton); },
                   [&](QDialog& d) {
                       // Before any run the table has no rows and a label says so.
                       EXPECT_EQ(find<QTableWidget>(d, "TW_History")->rowCount(), 0);
                       EXPECT_EQ(find<QLabel>(d, "L_History_Empty")->text(),
                                 QStringLiteral("No update of this configuration has been logged yet."));
                   });
        QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
        app.runner.endsWith = ProgramEnd{3, false};
        find<QComboBox>(w, "CB_Update_Options")->setCurrentIndex(2);
        QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
        withModal([&] { QTest::mouseClick(find<QPushButton>(w, "Btn_History"), Qt::LeftButton); },
                   [&](QDialog& d) {
                       EXPECT_EQ(d.windowTitle(), QStringLiteral("Update history"));
                       auto* table = find<QTableWidget>(d, "TW_History");
                       ASSERT_EQ(table->rowCount(), 2);
                       EXPECT_EQ(table->horizontalHeaderItem(4)->text(), QStringLiteral("Result"));
                       // Newest first: row 0 is the second run (configuration only, exit 3) and
                       // row 1 the first (COM1, both parts, succeeded).
                       EXPECT_EQ(table->item(0, 4)->text(), QStringLiteral("Failed (exit code 3)"));
                       EXPECT_EQ(table->item(0, 2)->text(), QStringLiteral("Configuration"));
                       EXPECT_EQ(table->item(1, 4)->text(), QStringLiteral("Succeeded"));
                       EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("COM1"));
                       EXPECT_EQ(table->item(1, 2)->text(), QStringLiteral("Firmware + Configuration"));
                       // Once the log has records, the empty-log label is not created at all.
                       EXPECT_FALSE(d.findChild<QLabel*>(QStringLiteral("L_History_Empty")));
                   });
    });
}

// The tool in a shipped language, as a technician abroad runs it.
void useShippedLanguage(UpdateApp& app, const char* language)
{
    app.ctx.state.languageName = QString::fromUtf8(language);
    app.root.write(QStringLiteral("LANGUAGE/%1.lng").arg(app.ctx.state.languageName),
                   [&] {
                       // The shipped .lng file is copied from the build's LANGUAGE folder into the
                       // tool folder, where loadLanguage reads it.
                       QFile f(QStringLiteral(CS_BIN_DIR "/LANGUAGE/%1.lng").arg(app.ctx.state.languageName));
                       EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << language;
                       return f.readAll();
                   }());
    // A fatal assertion here ends only this helper, not the calling test, so the next step can
    // still run on the English texts.
    ASSERT_TRUE(loadLanguage(app.ctx.catalogue, app.ctx.state).has_value());
    app.main->retranslateWindows();
}

// The whole verdict is in view in every language: of a failed update its
// last quoted line (usually the real error) above all, of an update program
// still running the warning not to switch the device off, the longest
// verdict a translation words.
TEST(HandOffVerdict, TheWholeVerdictIsShownInEveryLanguage)
{
    struct Outcome {
        const char* name;
        std::function<void(UpdateApp&)> arrange;
        // For a failure, the end of the last output line; for a program still running, the entry's
        // text after the seconds.
        std::function<QString(const TextCatalogue&)> ending;   // how the verdict ends
    };
    const Outcome outcomes[] = {
        {"failed",
         [](UpdateApp& app) {
             app.runner.output = "Opening COM1 at 115200 baud\nErasing the flash of the device\n"
                                 "Writing the firmware image, 65536 bytes in 256 blocks\n"
                                 "Verifying the firmware image block by block\n"
                                 "ERROR 0x1F: the device stopped answering during block 17; check the cable and power\n";
             app.runner.endsWith = ProgramEnd{7, false};
         },
         [](const TextCatalogue&) { return QStringLiteral("check the cable and power"); }},
        {"still running",
         [](UpdateApp& app) {
             // With no end set, the fake run never ends, so the 50 ms limit below gives the "still
             // running" verdict.
             app.runner.endsWith.reset();
             app.main->setProgramWaitLimit(50);
         },
         [](const TextCatalogue& t) {
             const QString entry = t[TextId::UpdateStillRunning];
             // +2 skips the two characters "%1", so the ending is everything the translation puts
             // after the seconds.
             return entry.mid(entry.indexOf(QStringLiteral("%1")) + 2);   // all after the seconds
         }},
    };
    for (const Outcome& outcome : outcomes) {
        for (const char* language : {"English", "Italiano", "Deutsch", "Français", "Español"}) {
            SCOPED_TRACE(std::string(outcome.name) + ", " + language);
            UpdateApp app;
            if (std::string(language) != "English") useShippedLanguage(app, language);
            outcome.arrange(app);
            app.step3([&](UpdateDialog& w) {
                QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
                // Lets the layout settle after the verdict is set, before sizes are measured.
                QApplication::processEvents();
                auto* verdict = find<QLabel>(w, "L_Verdict");
                const QString ending = outcome.ending(app.ctx.catalogue);
                // An ending over 20 characters keeps endsWith from passing on a short, common
                // tail.
                ASSERT_GT(ending.size(), 20);
                ASSERT_TRUE(verdict->text().endsWith(ending)) << verdict->text().toStdString();
                // The label is as high as its wrapped text, and all of it, from
                // the first line to the last, is inside the part of the window
                // the user sees: the window grew, nothing is scrolled away.
                EXPECT_GE(verdict->height(), verdict->heightForWidth(verdict->width()));
                const QRect seen = verdict->visibleRegion().boundingRect();
                // The visible part starts within a pixel of the label's top and reaches within two
                // pixels of its wrapped height.
                EXPECT_LE(seen.top(), 1) << seen.top();
                EXPECT_GE(seen.bottom(), verdict->heightForWidth(verdict->width()) - 2) << seen.bottom();
                const QRect inWindow(verdict->mapTo(&w, seen.topLeft()), seen.size());
                // Mapped into window coordinates, the visible part must lie inside the window's
                // own rectangle.
                EXPECT_TRUE(w.rect().contains(inWindow));
                EXPECT_TRUE(find<QPushButton>(w, "Btn_Details")->isVisible());
            });
        }
    }
}

// At 1x the history shows every column whole, in every language.
TEST(UpdateHistory, EveryColumnIsShownWhole)
{
    for (const char* language : {"English", "Français", "Español", "Italiano", "Deutsch"}) {
        SCOPED_TRACE(language);
        UpdateApp app;
        if (std::string(language) != "English") useShippedLanguage(app, language);
        app.runner.endsWith = ProgramEnd{3, false};
        app.step3([&](UpdateDialog& w) {
            // COM33, then two runs: one failed with exit code 3 and one still running after the 50
            // ms limit, which gives the history's longest result texts.
            find<QComboBox>(w, "CB_COM_Port")->setCurrentIndex(1);
            QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
            app.runner.endsWith.reset();   // still running after the wait
            app.main->setProgramWaitLimit(50);
            QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
            withModal([&] { QTest::mouseClick(find<QPushButton>(w, "Btn_History"), Qt::LeftButton); },
                      [&](QDialog& d) {
                          QApplication::processEvents();
                          auto* table = find<QTableWidget>(d, "TW_History");
                          ASSERT_EQ(table->rowCount(), 2);
                          int right = 0;
                          // The column widths together must fit the viewport, and the horizontal
                          // scroll bar has no range.
                          for (int c = 0; c < table->columnCount(); ++c) right += table->columnWidth(c);
                          EXPECT_LE(right, table->viewport()->width());
                          EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
                      });
        });
    }
}

// Details opens on the start of the lines: the reason of a run that could
// not start reads from its beginning, the output shows its last line.
TEST(UpdateHistory, DetailsOpenAtTheStartOfTheLine)
{
    struct Case {
        const char* name;
        std::function<void(UpdateApp&)> arrange;
        bool lastLine;
    };
    // A long path makes the reason wider than the Details box.
    const QString longName = QStringLiteral("/opt/cs48213/a folder with a rather long name/and another one below it/"
                                            "Ser_48213_Update.exe");
    const Case cases[] = {
        {"not started",
         [&](UpdateApp& a) {
             a.runner.startError = QStringLiteral("The program \"%1\" cannot be started: the file does not exist.").arg(longName);
         },
         false},
        {"failed",
         [&](UpdateApp& a) {
             // 400 x's make the last output line wider than the box.
             a.runner.output = "first line\n" + QByteArray(400, 'x') + " the end of a long last line\n";
             a.runner.endsWith = ProgramEnd{2, false};
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateApp app;
        c.arrange(app);
        app.step3([&](UpdateDialog& w) {
            QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton);
            withModal([&] { QTest::mouseClick(find<QPushButton>(w, "Btn_Details"), Qt::LeftButton); },
                      [&](QDialog& d) {
                          QApplication::processEvents();
                          auto* output = find<QPlainTextEdit>(d, "M_Output");
                          // The text is wider than the box, yet the view opens scrolled fully
                          // left.
                          EXPECT_GT(output->horizontalScrollBar()->maximum(), 0);   // wider than the box
                          EXPECT_EQ(output->horizontalScrollBar()->value(), 0);
                          if (c.lastLine) {
                              // For output, the view is scrolled to the bottom, showing the last
                              // line; the reason's vertical position is not checked.
                              EXPECT_EQ(output->verticalScrollBar()->value(), output->verticalScrollBar()->maximum());
                          }
                      });
        });
    }
}

// No English in a translated window: the reasons a program cannot start and
// the paragraph on allowing the echo check come from the catalogue.
TEST(HandOffChecks, ReasonsSpeakTheLanguageInUse)
{
    {
        UpdateApp app;
        useShippedLanguage(app, "Deutsch");
        QtProgramRunner real;
        // With the catalogue handed to the real runner, its reasons for a failed start come out in
        // German.
        real.useTexts(&app.ctx.catalogue);
        app.ctx.platform.runner = &real;
        app.dialogs.confirmAnswer = false;
        app.step3([&](UpdateDialog& w) { QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton); });
        ASSERT_EQ(app.dialogs.shown.size(), 1u);
        EXPECT_TRUE(app.dialogs.shown[0].text.contains(
            QStringLiteral("Das Programm \"%1\" kann nicht gestartet werden: Die Datei existiert nicht.")
                .arg(QDir::toNativeSeparators(app.root.file("Ser_48213_Update.exe")))))
            << app.dialogs.shown[0].text.toStdString();
        // No English reason may remain beside the German one.
        EXPECT_FALSE(app.dialogs.shown[0].text.contains(QStringLiteral("cannot be started")));
    }
    {
        UpdateApp app(kEthernetParGen);
        useShippedLanguage(app, "Español");
        // NotPermitted triggers the paragraph on allowing the echo check, which must come out in
        // Spanish while keeping the setcap command and the program path verbatim.
        app.pinger.otherwise = EchoReply{EchoReply::Status::NotPermitted, 0, QStringLiteral("not allowed")};
        app.step3([&](UpdateDialog& w) { QTest::mouseClick(find<QPushButton>(w, "Btn_Update"), Qt::LeftButton); });
        ASSERT_EQ(app.dialogs.shown.size(), 1u);
        const QString text = app.dialogs.shown[0].text;
        EXPECT_TRUE(text.startsWith(QStringLiteral("No se puede comprobar el equipo"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("setcap cap_net_raw+ep \"%1\"")
                                      .arg(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()))));
        EXPECT_FALSE(text.contains(QStringLiteral("Allow ping sockets")));
    }
}

} // namespace
