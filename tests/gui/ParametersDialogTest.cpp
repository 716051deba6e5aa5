/*
 * Exercises the parameters window for ParGen.xml through the GuiApp harness, which gives a
 * temporary root folder, a settings file and recorded message dialogs in place of real ones. Each
 * test writes settings naming the configuration "Plant", and optionally a ParGen.xml, before
 * starting the app. It then either inspects the dialog directly or opens it modally from the main
 * window's step-2 button with a script that runs while it is shown. Controls are looked up by
 * object name, so those names are part of what the tests pin down. The checks cover reading and
 * writing the file, the order of the OK rules, panel layout and folding, keyboard and wheel
 * handling, styling, translation and accessible names.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "gui/widgets/CategoryPanel.h"
#include "core/params/ParameterSet.h"
#include "gui/ParametersDialog.h"
#include "core/config/SettingsFile.h"
#include "gui/MainWindow.h"
#include "support/Find.h"
#include "support/GuiApp.h"
#include "core/texts/LanguageFile.h"
#include "support/ResultText.h"

using namespace cs48213;
using namespace cs48213::gui;

namespace {

// Path relative to the harness root; tests compare this file's exact bytes or check whether it
// exists at all.
const QString kFile = QStringLiteral("PROJECTS/Plant/ParGen.xml");

// The tool started with the configuration "Plant" open, its ParGen.xml
// holding `file` (none when null).
ParametersDialog& startWithPlant(GuiApp& app, const char* file = nullptr)
{
    // The configuration folder is created even when no file is written, so the folder that
    // ParGen.xml belongs in exists.
    app.root.mkdir("PROJECTS/Plant/bin");
    // With a null `file`, no ParGen.xml exists, and the window reads the no-file defaults (see the
    // second test).
    if (file) app.root.write(kFile, file);
    StoredSettings settings;
    settings.projectName = QStringLiteral("Plant");
    // The settings name "Plant" as the open configuration and are written before start so that
    // startup finds them.
    app.root.write(kSettingsFileName, writeSettings(settings));
    app.start();
    // The dialog belongs to the main window and is not shown yet; tests that skip inWindow call
    // show() themselves.
    return app.main->parametersDialog();
}

// Opens the window as the main window's step-2 button does and runs `script`.
void inWindow(GuiApp& app, const std::function<void(ParametersDialog&)>& script)
{
    // withModal clicks the button in its first callable and runs the second while the modal dialog
    // is up.
    withModal([&] { QTest::mouseClick(find<QPushButton>(*app.main, "Btn_Prm_Gen"), Qt::LeftButton); },
               [&](QDialog& d) {
                   // ASSERT inside a lambda only returns from the lambda, so a wrong dialog skips
                   // the script instead of ending the test.
                   ASSERT_EQ(&d, &app.main->parametersDialog());
                   script(static_cast<ParametersDialog&>(d));
               });
}

// Before the window is first opened, its controls hold built-in values that differ from
// ParGenSet::noFile() in the fields overridden below.
TEST(ParGenWindow, ControlsBeforeTheFirstReading)
{
    GuiApp app;
    ParametersDialog& w = startWithPlant(app);
    // Starts from the no-file set and changes only the entries whose controls hold other values
    // before any reading.
    ParGenSet expected = ParGenSet::noFile();
    expected.setIndex(ParId::DeviceType, 0);
    expected.setIndex(ParId::Port1Interface, 0);
    for (ParId id : {ParId::Port0DevId, ParId::Port1DevId, ParId::OffsetRegisters, ParId::OffsetStatus}) expected.setText(id, "1");
    for (ParId id : {ParId::Ip4, ParId::Mask4, ParId::Gateway4}) expected.setText(id, "5");
    for (ParId id : {ParId::Mask1, ParId::Gateway1}) expected.setText(id, "192");
    for (ParId id : {ParId::Mask2, ParId::Gateway2}) expected.setText(id, "168");
    for (ParId id : {ParId::Mask3, ParId::Gateway3}) expected.setText(id, "0");
    // Compares the whole set at once, so any field not overridden above must equal its no-file
    // value.
    EXPECT_EQ(w.values(), expected);
    // Device type index 0 is the type without an Ethernet port, so the Ethernet panel is hidden at
    // this stage.
    EXPECT_FALSE(find<CategoryPanel>(w, "CP_Ethernet")->isVisibleTo(&w));
    // Every control of the table carries its name.
    for (const ParElementInfo& info : kParElements) find(w, QString::fromLatin1(info.control));
}

// Opening with no ParGen.xml loads the no-file defaults, which select the device with an Ethernet
// port, so all five panels show.
TEST(ParGenWindow, NoFileShowsTheDefaultsAndFivePanels)
{
    GuiApp app;
    startWithPlant(app);
    inWindow(app, [&](ParametersDialog& w) {
        EXPECT_EQ(w.values(), ParGenSet::noFile());
        EXPECT_EQ(find<QComboBox>(w, "CB_Device_Type_Type")->currentText(), QStringLiteral("With Ethernet Port"));
        EXPECT_EQ(find<QComboBox>(w, "CB_Port0_Baudrate")->currentText(), QStringLiteral("115200"));
        EXPECT_EQ(find<QComboBox>(w, "CB_Port1_Serial")->currentText(), QStringLiteral("RS485"));
        EXPECT_EQ(find<QLineEdit>(w, "E_Ethernet_IP4")->text(), QStringLiteral("10"));
        int shown = 0;
        for (CategoryPanel* p :
             findAll<CategoryPanel>(w, {"CP_Device_Type", "CP_Port0", "CP_Port1", "CP_Options", "CP_Ethernet"})) {
            // bool converts to 0 or 1, so `shown` counts the visible panels.
            shown += p->isVisible();
        }
        EXPECT_EQ(shown, 5);
        // The heading is the panel's number followed by its catalogue caption.
        EXPECT_EQ(find<CategoryPanel>(w, "CP_Ethernet")->heading(), QStringLiteral("5. Ethernet"));
    });
    // A missing file is not reported as an error.
    EXPECT_TRUE(app.dialogs.shown.empty());
    EXPECT_FALSE(app.root.exists(kFile));   // Cancel: nothing written
}

// A file without Device_Type_Type falls back to index 0, so the Ethernet panel stays hidden.
TEST(ParGenWindow, FileWithoutDeviceTypeShowsNoEthernetPort)
{
    GuiApp app;
    // A baud index of 9 has no matching list entry, and "abc" is no number; neither is checked
    // while loading.
    startWithPlant(app, "<Par_Gen><Port_0_Baud>9</Port_0_Baud><Port_1_DevID>abc</Port_1_DevID></Par_Gen>");
    inWindow(app, [&](ParametersDialog& w) {
        EXPECT_EQ(find<QComboBox>(w, "CB_Device_Type_Type")->currentIndex(), 0);
        EXPECT_FALSE(find<CategoryPanel>(w, "CP_Ethernet")->isVisible());
        // The out-of-range baud leaves the list with no selection (-1) rather than being clamped.
        EXPECT_EQ(find<QComboBox>(w, "CB_Port0_Baudrate")->currentIndex(), -1);
        // Device IDs are loaded as text, so a value that would fail the OK rules still shows as
        // read.
        EXPECT_EQ(find<QLineEdit>(w, "E_Port1_Device_ID")->text(), QStringLiteral("abc"));
    });
}

// OK rewrites the whole file from the controls; elements the window does not know are dropped.
TEST(ParGenWindow, OkWritesTheFileExactlyAndItReadsBack)
{
    GuiApp app;
    startWithPlant(app, "<Par_Gen><Port_0_Baud>9</Port_0_Baud><Extra>gone after saving</Extra></Par_Gen>");
    inWindow(app, [&](ParametersDialog& w) {
        // Index 1 shows the Ethernet panel, so the Ethernet rules run and the Ethernet fields are
        // saved.
        find<QComboBox>(w, "CB_Device_Type_Type")->setCurrentIndex(1);
        find<QComboBox>(w, "CB_Port1_Parity")->setCurrentIndex(2);
        find<QLineEdit>(w, "E_Port0_Device_ID")->setText(QStringLiteral(" $0A"));   // passes and is kept as typed
        find<QCheckBox>(w, "CB_Port1_Enable_Broadcast")->setChecked(true);
        find<QLineEdit>(w, "E_Ethernet_IP1")->setText(QStringLiteral("10"));
        QTest::mouseClick(find<QPushButton>(w, "Btn_OK"), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
    });
    EXPECT_TRUE(app.dialogs.shown.empty());
    // Expected bytes: every element in one fixed order, the unknown Extra element gone,
    // Port_0_Baud written as -1 because its list still has no selection, and a trailing comment
    // after the root element.
    EXPECT_EQ(app.root.read(kFile),
              QByteArray("<Par_Gen><Device_Type_Type>1</Device_Type_Type><Port_0_Baud>-1</Port_0_Baud>"
                         "<Port_0_Par>0</Port_0_Par><Port_0_DevID> $0A</Port_0_DevID>"
                         "<Port_0_BroadCast>0</Port_0_BroadCast><Port_1_Port>1</Port_1_Port>"
                         "<Port_1_Baud>7</Port_1_Baud><Port_1_Par>2</Port_1_Par><Port_1_DevID>1</Port_1_DevID>"
                         "<Port_1_BroadCast>1</Port_1_BroadCast><Opt_Off_Reg>0</Opt_Off_Reg>"
                         "<Opt_Off_Status>0</Opt_Off_Status><Ethernet_IP1>10</Ethernet_IP1>"
                         "<Ethernet_IP2>168</Ethernet_IP2><Ethernet_IP3>0</Ethernet_IP3>"
                         "<Ethernet_IP4>10</Ethernet_IP4><Ethernet_SM1>255</Ethernet_SM1>"
                         "<Ethernet_SM2>255</Ethernet_SM2><Ethernet_SM3>255</Ethernet_SM3>"
                         "<Ethernet_SM4>0</Ethernet_SM4><Ethernet_GAT1>192</Ethernet_GAT1>"
                         "<Ethernet_GAT2>168</Ethernet_GAT2><Ethernet_GAT3>0</Ethernet_GAT3>"
                         "<Ethernet_GAT4>1</Ethernet_GAT4><Ethernet_EN_GAT>0</Ethernet_EN_GAT></Par_Gen>"
                         "<!--SW_VERSION = 2.001-->"));
    // Read back on the next opening: the same values.
    inWindow(app, [&](ParametersDialog& w) {
        // Reopening rereads the file, so the text typed with a leading space comes back unchanged.
        EXPECT_EQ(find<QLineEdit>(w, "E_Port0_Device_ID")->text(), QStringLiteral(" $0A"));
        // -1 written for the baud reads back as no selection again.
        EXPECT_EQ(find<QComboBox>(w, "CB_Port0_Baudrate")->currentIndex(), -1);
        EXPECT_TRUE(find<QCheckBox>(w, "CB_Port1_Enable_Broadcast")->isChecked());
        EXPECT_EQ(find<QComboBox>(w, "CB_Port1_Parity")->currentIndex(), 2);
    });
}

// Both Cancel and the close box reject the dialog; neither writes the file, and the next opening
// reads the file again.
TEST(ParGenWindow, CancelAfterEditingThenReopeningShowsTheFile)
{
    GuiApp app;
    startWithPlant(app, "<Par_Gen><Device_Type_Type>1</Device_Type_Type><Port_0_DevID>42</Port_0_DevID></Par_Gen>");
    const QByteArray before = app.root.read(kFile);
    // The first pass uses the Cancel button and the second the window's close box; the file must
    // match `before` after each.
    for (const bool byCloseBox : {false, true}) {
        inWindow(app, [&](ParametersDialog& w) {
            EXPECT_EQ(find<QLineEdit>(w, "E_Port0_Device_ID")->text(), QStringLiteral("42"));
            find<QLineEdit>(w, "E_Port0_Device_ID")->setText(QStringLiteral("7"));
            // Switching to index 0 hides the Ethernet panel; the rereading below must bring it
            // back from the file's value 1.
            find<QComboBox>(w, "CB_Device_Type_Type")->setCurrentIndex(0);
            if (byCloseBox) {
                w.close();
            } else {
                QTest::mouseClick(find<QPushButton>(w, "Btn_Cancel"), Qt::LeftButton);
            }
            EXPECT_EQ(w.result(), QDialog::Rejected);
        });
        // Byte-for-byte equal, so a rejected dialog does not even normalise the file.
        EXPECT_EQ(app.root.read(kFile), before);
    }
    // The edits ("7", device type 0) are gone and the file's values return.
    inWindow(app, [&](ParametersDialog& w) {
        EXPECT_EQ(find<QLineEdit>(w, "E_Port0_Device_ID")->text(), QStringLiteral("42"));
        EXPECT_TRUE(find<CategoryPanel>(w, "CP_Ethernet")->isVisible());
    });
}

// OK reports only the first rule that fails: the Port 0 ID, not the Ethernet byte.
TEST(ParGenWindow, RefusedValueKeepsEverythingAndWritesNothing)
{
    GuiApp app;
    startWithPlant(app);
    inWindow(app, [&](ParametersDialog& w) {
        find<QLineEdit>(w, "E_Port0_Device_ID")->setText(QStringLiteral("0"));
        find<QLineEdit>(w, "E_Ethernet_IP1")->setText(QStringLiteral("256"));
        // Folding Port 1 checks that a refusal leaves the fold state of panels other than the
        // refused field's own untouched.
        find<CategoryPanel>(w, "CP_Port1")->setCollapsed(true);
        QTest::mouseClick(find<QPushButton>(w, "Btn_OK"), Qt::LeftButton);
        // A refusal keeps the window open.
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(app.dialogs.texts(),
                  QStringList{QStringLiteral("Port 0 (RS485)!! Device ID must be between 1 and 250")});
        // The refused text stays as typed, for correcting.
        EXPECT_EQ(find<QLineEdit>(w, "E_Port0_Device_ID")->text(), QStringLiteral("0"));
        EXPECT_TRUE(find<CategoryPanel>(w, "CP_Port1")->isCollapsed());
        EXPECT_FALSE(app.root.exists(kFile));

        // Corrected, OK runs the rules again from the first.
        find<QLineEdit>(w, "E_Port0_Device_ID")->setText(QStringLiteral("250"));
        // The recorded dialogs are cleared so that texts() below holds only the second run's
        // message.
        app.dialogs.shown.clear();
        QTest::mouseClick(find<QPushButton>(w, "Btn_OK"), Qt::LeftButton);
        // With Port 0 now at the top of its range (250), the rules reach the Ethernet byte, which
        // still fails.
        EXPECT_EQ(app.dialogs.texts(),
                  QStringList{QStringLiteral("Error Ethernet!! IP Address 1 must be between 0 and 255")});
        EXPECT_FALSE(app.root.exists(kFile));
        ASSERT_EQ(app.dialogs.shown.size(), 1u);
        // The refusal is shown as an error-kind dialog.
        EXPECT_EQ(app.dialogs.shown[0].kind, FakeDialogs::Kind::Error);
    });
}

// After a refusal, the window unfolds the field's panel, focuses the field, selects all its text
// and scrolls it into view.
TEST(ParGenWindow, RefusedFieldTakesTheFocusWithItsTextSelected)
{
    struct Case {
        const char* field;
        const char* value;
        const char* panel;
    };
    // One case per group of rules; each gives a field, an out-of-range value and the panel holding
    // it.
    const Case cases[] = {
        {"E_Port0_Device_ID", "0", "CP_Port0"},
        {"E_Port1_Device_ID", "251", "CP_Port1"},
        {"E_Options_Offset_Status", "61536", "CP_Options"},
        {"E_Ethernet_SM3", "256", "CP_Ethernet"},
        {"E_Ethernet_GAT4", "-1", "CP_Ethernet"},
    };
    // A new app for each case keeps fold state and recorded dialogs from carrying over, since the
    // dialog persists between openings.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        GuiApp app;
        startWithPlant(app);
        inWindow(app, [&](ParametersDialog& w) {
            // A short window, the field's panel folded, the focus elsewhere.
            w.resize(w.width(), 300);
            // The gateway box is turned on so that the GAT4 case is checked at all; with it off,
            // gateway bytes are skipped (see the next test).
            find<QCheckBox>(w, "CB_Ethernet_En_GAT")->setChecked(true);
            auto* field = find<QLineEdit>(w, c.field);
            field->setText(QString::fromLatin1(c.value));
            // The field's own panel is folded, so the refusal must unfold it.
            find<CategoryPanel>(w, c.panel)->setCollapsed(true);
            // Focus is moved away first, so the later focus check proves the window moved it.
            find<QComboBox>(w, "CB_Device_Type_Type")->setFocus();
            QTest::mouseClick(find<QPushButton>(w, "Btn_OK"), Qt::LeftButton);
            ASSERT_EQ(app.dialogs.shown.size(), 1u);
            EXPECT_TRUE(w.isVisible());
            EXPECT_FALSE(find<CategoryPanel>(w, c.panel)->isCollapsed());
            EXPECT_EQ(w.focusWidget(), field);
            EXPECT_EQ(field->selectedText(), QString::fromLatin1(c.value));
            // Scrolled into view.
            QWidget* viewport = find<QScrollArea>(w, "CPG")->viewport();
            // The field's rectangle in viewport coordinates, for comparing with the visible area.
            const QRect shown(field->mapTo(viewport, QPoint(0, 0)), field->size());
            // On failure, prints the field's offset and the viewport height.
            EXPECT_TRUE(viewport->rect().contains(shown)) << shown.y() << " in " << viewport->height();
        });
    }
}

// Ethernet rules apply only while the Ethernet panel is shown, and gateway bytes only while the
// gateway box is ticked.
TEST(ParGenWindow, EthernetRulesFollowTheShownPanelAndTheGatewayBox)
{
    struct Case {
        int deviceType;
        bool gateway;
        const char* ip4;
        const char* gat1;
        const char* message;   // empty: written
    };
    // Rows: type 0 skips all Ethernet rules; a clear gateway box skips the "x" gateway byte; a
    // ticked box checks GAT1 ahead of IP4; " 0x10" passes the byte rule.
    const Case cases[] = {
        {0, true, "300", "x", ""},
        {1, false, "1", "x", ""},
        {1, true, "1", "x", "Error Ethernet!! GATEWAY IP 1 must be between 0 and 255"},
        {1, true, "300", "1", "Error Ethernet!! IP Address 4 must be between 0 and 255"},
        {1, true, " 0x10", "1", ""},
    };
    // Each case starts a fresh app so that only that case's dialog and file are checked.
    for (const Case& c : cases) {
        GuiApp app;
        startWithPlant(app);
        inWindow(app, [&](ParametersDialog& w) {
            find<QComboBox>(w, "CB_Device_Type_Type")->setCurrentIndex(c.deviceType);
            find<QCheckBox>(w, "CB_Ethernet_En_GAT")->setChecked(c.gateway);
            find<QLineEdit>(w, "E_Ethernet_IP4")->setText(QString::fromLatin1(c.ip4));
            find<QLineEdit>(w, "E_Ethernet_GAT1")->setText(QString::fromLatin1(c.gat1));
            QTest::mouseClick(find<QPushButton>(w, "Btn_OK"), Qt::LeftButton);
        });
        const QString message = QString::fromLatin1(c.message);
        // An empty expected message means no dialog at all and a written file.
        EXPECT_EQ(app.dialogs.texts(), message.isEmpty() ? QStringList{} : QStringList{message}) << c.ip4;
        EXPECT_EQ(app.root.exists(kFile), message.isEmpty()) << c.ip4;
        if (message.isEmpty()) {
            // Written as they stand, Ethernet fields of a device without the port included.
            const auto doc = parseParGen(app.root.read(kFile));
            ASSERT_TRUE(doc.has_value());
            EXPECT_EQ(doc->element[size_t(ParId::Ip4)], QString::fromLatin1(c.ip4));
            EXPECT_EQ(doc->element[size_t(ParId::Gateway1)], QString::fromLatin1(c.gat1));
        }
    }
}

// Ticking or clearing the gateway box leaves the four gateway fields enabled and visible.
TEST(ParGenWindow, TheGatewayBoxDoesNotLockTheGatewayFields)
{
    GuiApp app;
    ParametersDialog& w = startWithPlant(app);
    // Shown directly rather than modally, so that visibility can be checked outside withModal.
    w.show();
    for (const bool on : {false, true}) {
        find<QCheckBox>(w, "CB_Ethernet_En_GAT")->setChecked(on);
        for (int n = 1; n <= 4; ++n) {
            auto* e = find<QLineEdit>(w, QStringLiteral("E_Ethernet_GAT%1").arg(n));
            EXPECT_TRUE(e->isEnabled() && e->isVisible());
        }
    }
    w.hide();
}

// In the twelve byte fields, a full stop moves the focus to the next field instead of being typed.
TEST(ParGenWindow, FullStopMovesAlongTheByteFields)
{
    GuiApp app;
    ParametersDialog& w = startWithPlant(app);
    w.show();
    // The chain runs through the IP row, then the mask row, then the gateway row, in that order.
    std::array<QLineEdit*, 12> chain;
    for (int n = 0; n < 4; ++n) {
        chain[size_t(n)] = find<QLineEdit>(w, QStringLiteral("E_Ethernet_IP%1").arg(n + 1));
        chain[size_t(4 + n)] = find<QLineEdit>(w, QStringLiteral("E_Ethernet_SM%1").arg(n + 1));
        chain[size_t(8 + n)] = find<QLineEdit>(w, QStringLiteral("E_Ethernet_GAT%1").arg(n + 1));
    }
    // A snapshot for proving that the full stops changed no values.
    const ParGenSet before = w.values();
    for (size_t n = 0; n < chain.size(); ++n) {
        chain[n]->setFocus();
        QTest::keyClick(chain[n], '.');
        // The last gateway byte has no next field, so its focus stays put.
        QLineEdit* expected = n + 1 < chain.size() ? chain[n + 1] : chain[n];
        EXPECT_EQ(w.focusWidget(), expected) << chain[n]->objectName().toStdString();
    }
    EXPECT_EQ(w.values(), before);   // no text took a full stop

    // Typing an address across a row: the focus moves on and each byte
    // replaces the one it lands on.
    w.activateWindow();
    // The typing below goes to whatever w.focusWidget() is, so the window is made active first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    find<QLineEdit>(w, "E_Ethernet_IP1")->setFocus();
    // Selecting all the text makes "10" replace the existing value instead of adding to it.
    find<QLineEdit>(w, "E_Ethernet_IP1")->selectAll();
    QTest::keyClicks(w.focusWidget(), "10");
    // Trace: "10" into IP1, then "." to IP2 and "1", "." to IP3 and "2", "." to IP4 and "3"; each
    // arrival selects the old text, so it is replaced.
    for (const char* part : {"1", "2", "3"}) {
        QTest::keyClick(w.focusWidget(), '.');
        QTest::keyClicks(w.focusWidget(), part);
    }
    EXPECT_EQ(w.values().text(ParId::Ip1), QStringLiteral("10"));
    EXPECT_EQ(w.values().text(ParId::Ip2), QStringLiteral("1"));
    EXPECT_EQ(w.values().text(ParId::Ip4), QStringLiteral("3"));

    // Letters pass; a field that cannot take the focus is skipped over by
    // nothing: the full stop is swallowed and the focus stays.
    find<QLineEdit>(w, "E_Ethernet_SM2")->setEnabled(false);
    find<QLineEdit>(w, "E_Ethernet_SM1")->setFocus();
    // "a" is kept (255 becomes "255a"), while "." finds no next field that can take the focus, is
    // dropped, and leaves the focus where it was.
    QTest::keyClicks(find<QLineEdit>(w, "E_Ethernet_SM1"), "a.");
    EXPECT_EQ(w.focusWidget(), find<QLineEdit>(w, "E_Ethernet_SM1"));
    EXPECT_EQ(find<QLineEdit>(w, "E_Ethernet_SM1")->text(), QStringLiteral("255a"));

    // Elsewhere a full stop is a character like any other.
    find<QLineEdit>(w, "E_Port0_Device_ID")->setFocus();
    // end(false) puts the cursor after "1" without selecting, so the full stop is added rather
    // than replacing.
    find<QLineEdit>(w, "E_Port0_Device_ID")->end(false);
    QTest::keyClick(find<QLineEdit>(w, "E_Port0_Device_ID"), '.');
    EXPECT_EQ(find<QLineEdit>(w, "E_Port0_Device_ID")->text(), QStringLiteral("1."));
    EXPECT_EQ(w.focusWidget(), find<QLineEdit>(w, "E_Port0_Device_ID"));
    w.hide();
}

// Enter in a field presses OK, checks first; in a list, on a check box or on
// a button it keeps its meaning there: nothing, as no button is the default.
TEST(ParGenWindow, EnterInAFieldPressesOk)
{
    // `value` lets the same table hold a case that passes the rules ("17") and one that fails them
    // ("0").
    struct Case {
        const char* control;
        const char* value;   // typed into E_Port0_Device_ID first
        bool saved;
        bool error;
    };
    // Only the line edits press OK; a list, a check box and the Cancel button leave the window
    // open and the file unwritten.
    const Case cases[] = {
        {"E_Port0_Device_ID", "17", true, false},
        {"E_Ethernet_IP1", "17", true, false},
        {"E_Port0_Device_ID", "0", false, true},   // refused by the check, the window stays
        {"CB_Port0_Baudrate", "17", false, false},
        {"CB_Port0_Enable_Broadcast", "17", false, false},
        {"Btn_Cancel", "17", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + c.value);
        GuiApp app;
        startWithPlant(app);
        bool stillOpen = false;
        inWindow(app, [&](ParametersDialog& w) {
            // The text is set before the focus moves, so the Enter key is what triggers the rules.
            find<QLineEdit>(w, "E_Port0_Device_ID")->setText(QString::fromLatin1(c.value));
            QWidget* target = find(w, c.control);
            target->setFocus();
            // Return is tried first; keypad Enter is sent only while the window is still open, so
            // unsaved cases prove that neither key presses OK.
            QTest::keyClick(target, Qt::Key_Return);
            if (w.isVisible()) QTest::keyClick(target, Qt::Key_Enter, Qt::KeypadModifier);
            stillOpen = w.isVisible();
        });
        EXPECT_EQ(app.root.exists(kFile), c.saved);
        // The window is still open exactly when nothing was saved, including the refused case.
        EXPECT_EQ(stillOpen, !c.saved);
        // On failure, prints every recorded message joined with '|'.
        EXPECT_EQ(!app.dialogs.shown.empty(), c.error) << app.dialogs.texts().join(u'|').toStdString();
        if (c.saved) {
            // A saved file holds the typed ID, proving that the field's text was read before
            // writing.
            EXPECT_TRUE(app.root.read(kFile).contains("<Port_0_DevID>17</Port_0_DevID>"));
        }
    }
}

// The bottom of a panel's last control, in the panel's coordinates, plus 12.
int fittedHeight(CategoryPanel* panel, QWidget* last)
{
    // Example: a last control whose bottom edge lies at y 60 in the panel gives 72.
    return last->mapTo(panel, QPoint(0, last->height())).y() + 12;
}

// Each panel's height fits its last control plus a margin, the panels stack with no gaps, and the
// Ethernet panel hides and returns with the device type.
TEST(ParGenWindow, PanelHeightsAndTheEthernetPanelFollowingTheDeviceType)
{
    GuiApp app;
    ParametersDialog& w = startWithPlant(app);
    w.show();
    // Lets the layout run so that the heights and positions below are final.
    QApplication::processEvents();
    // Pairs each panel with the control lowest in it, from which the fitted height is measured.
    const std::pair<CategoryPanel*, QWidget*> panels[] = {
        {find<CategoryPanel>(w, "CP_Device_Type"), find(w, "CB_Device_Type_Type")},
        {find<CategoryPanel>(w, "CP_Port0"), find(w, "CB_Port0_Enable_Broadcast")},
        {find<CategoryPanel>(w, "CP_Port1"), find(w, "CB_Port1_Enable_Broadcast")},
        {find<CategoryPanel>(w, "CP_Options"), find(w, "E_Options_Offset_Status")},
        {find<CategoryPanel>(w, "CP_Ethernet"), find<QLineEdit>(w, "E_Ethernet_GAT4")},
    };
    for (const auto& [panel, last] : panels) {
        EXPECT_EQ(panel->height(), fittedHeight(panel, last)) << panel->objectName().toStdString();
        // An unfolded panel's remembered full height equals its current height.
        EXPECT_EQ(panel->expandedHeight(), panel->height());
    }
    ASSERT_TRUE(find<CategoryPanel>(w, "CP_Ethernet")->isVisible());   // no file: with Ethernet port
    // Stacked in order from the top, without gaps.
    int top = 0;
    for (const auto& [panel, last] : panels) {
        EXPECT_EQ(panel->y(), top) << panel->objectName().toStdString();
        top += panel->height();
    }

    // A marker value for showing that hiding the panel does not reset its fields.
    find<QLineEdit>(w, "E_Ethernet_IP1")->setText(QStringLiteral("172"));
    find<QComboBox>(w, "CB_Device_Type_Type")->setCurrentIndex(0);
    EXPECT_FALSE(find<CategoryPanel>(w, "CP_Ethernet")->isVisible());   // at once, before any layout pass
    QApplication::processEvents();
    top = 0;
    for (const auto& [panel, last] : panels) {
        // Stops at the hidden Ethernet panel, leaving `top` at the bottom of the Options panel.
        if (panel == find<CategoryPanel>(w, "CP_Ethernet")) break;
        EXPECT_EQ(panel->y(), top) << panel->objectName().toStdString();
        top += panel->height();
    }
    find<QComboBox>(w, "CB_Device_Type_Type")->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_TRUE(find<CategoryPanel>(w, "CP_Ethernet")->isVisible());
    // The Ethernet panel returns directly below Options, where the loop above left `top`.
    EXPECT_EQ(find<CategoryPanel>(w, "CP_Ethernet")->y(), top);
    EXPECT_EQ(find<QLineEdit>(w, "E_Ethernet_IP1")->text(), QStringLiteral("172"));

    // No selection counts as a device with an Ethernet port.
    find<QComboBox>(w, "CB_Device_Type_Type")->setCurrentIndex(-1);
    // No layout pass is run here, so the panel's visibility follows the selection directly.
    EXPECT_TRUE(find<CategoryPanel>(w, "CP_Ethernet")->isVisible());
    w.hide();
}

// Clicking a panel header folds it to the header height; the fold state lasts across openings
// because the same dialog object is reused.
TEST(ParGenWindow, PanelsFoldByTheirHeaderAndStaySoAcrossOpenings)
{
    GuiApp app;
    startWithPlant(app);
    int fullHeight = 0;
    inWindow(app, [&](ParametersDialog& w) {
        fullHeight = find<CategoryPanel>(w, "CP_Port0")->height();
        QTest::mouseClick(find<CategoryPanel>(w, "CP_Port0")->header(), Qt::LeftButton);
        EXPECT_TRUE(find<CategoryPanel>(w, "CP_Port0")->isCollapsed());
        // A folded panel is exactly the header height, with its fields hidden.
        EXPECT_EQ(find<CategoryPanel>(w, "CP_Port0")->height(), ParametersDialog::kHeaderHeight);
        EXPECT_FALSE(find<QLineEdit>(w, "E_Port0_Device_ID")->isVisible());
        // The panels below move up only after a layout pass.
        QApplication::processEvents();
        EXPECT_EQ(find<CategoryPanel>(w, "CP_Port1")->y(),
                  find<CategoryPanel>(w, "CP_Port0")->y() + ParametersDialog::kHeaderHeight);
    });
    inWindow(app, [&](ParametersDialog& w) {
        EXPECT_TRUE(find<CategoryPanel>(w, "CP_Port0")->isCollapsed());
        EXPECT_EQ(find<CategoryPanel>(w, "CP_Port0")->height(), ParametersDialog::kHeaderHeight);
        // Folding does not change the heading text.
        EXPECT_EQ(find<CategoryPanel>(w, "CP_Port0")->heading(), QStringLiteral("2. Port 0 (RS485)"));
        QTest::mouseClick(find<CategoryPanel>(w, "CP_Port0")->header(), Qt::LeftButton);
        EXPECT_FALSE(find<CategoryPanel>(w, "CP_Port0")->isCollapsed());
        // Unfolding restores the height recorded before the fold.
        EXPECT_EQ(find<CategoryPanel>(w, "CP_Port0")->height(), fullHeight);
        EXPECT_TRUE(find<QLineEdit>(w, "E_Port0_Device_ID")->isVisible());
    });
}

// Folding the panel hides the next byte field, so the full stop must not move the focus into it.
TEST(ParGenWindow, FoldedPanelStopsTheFullStopChain)
{
    GuiApp app;
    ParametersDialog& w = startWithPlant(app);
    w.show();
    // The chain leaves the panel only at its end, so fold the panel under a
    // field that still has the focus: the next field is hidden with it.
    find<QLineEdit>(w, "E_Ethernet_IP1")->setFocus();
    find<CategoryPanel>(w, "CP_Ethernet")->setCollapsed(true);
    QChar key = u'.';
    // Called directly so that the key can be inspected afterwards; the method takes the character
    // by reference.
    w.handleByteFieldKey(find<QLineEdit>(w, "E_Ethernet_IP1"), key);
    // A null key means the full stop was swallowed, not typed into IP1.
    EXPECT_TRUE(key.isNull());
    EXPECT_NE(w.focusWidget(), find<QLineEdit>(w, "E_Ethernet_IP2"));
    w.hide();
}

// Tab visits every control row by row through the panels, then OK, then Cancel.
TEST(ParGenWindow, TabOrderRunsRowByRowThenTheButtons)
{
    GuiApp app;
    ParametersDialog& w = startWithPlant(app);
    w.show();
    find<QComboBox>(w, "CB_Device_Type_Type")->setFocus();
    QStringList order{w.focusWidget()->objectName()};
    // The cap of 40 stops the loop if Tab never reaches Cancel, so a wrong order fails instead of
    // hanging.
    while (order.size() < 40 && w.focusWidget() != find<QPushButton>(w, "Btn_Cancel")) {
        QTest::keyClick(w.focusWidget(), Qt::Key_Tab);
        order << w.focusWidget()->objectName();
    }
    EXPECT_EQ(order, (QStringList{"CB_Device_Type_Type", "CB_Port0_Baudrate", "CB_Port0_Parity",
                                  "E_Port0_Device_ID", "CB_Port0_Enable_Broadcast", "CB_Port1_Serial",
                                  "CB_Port1_Baudrate", "CB_Port1_Parity", "E_Port1_Device_ID",
                                  "CB_Port1_Enable_Broadcast", "E_Options_Offset_Registers",
                                  "E_Options_Offset_Status", "E_Ethernet_IP1", "E_Ethernet_IP2",
                                  "E_Ethernet_IP3", "E_Ethernet_IP4", "E_Ethernet_SM1", "E_Ethernet_SM2",
                                  "E_Ethernet_SM3", "E_Ethernet_SM4", "CB_Ethernet_En_GAT", "E_Ethernet_GAT1",
                                  "E_Ethernet_GAT2", "E_Ethernet_GAT3", "E_Ethernet_GAT4", "Btn_OK",
                                  "Btn_Cancel"}));
    w.hide();
}

// Sends a wheel turn to the widget under `global`, as the window system does.
void turnWheel(QWidget* target, const QPoint& global, int delta, Qt::ScrollPhase phase = Qt::NoScrollPhase)
{
    // The event carries positions local to `target` as well as the global position.
    const QPointF local = target->mapFromGlobal(global);
    // Only a vertical angle delta is given; there is no pixel delta, no button or modifier, and
    // the direction is not inverted.
    QWheelEvent event(local, global, QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, phase, false);
    // sendEvent is synchronous, so the event on the stack is finished with before the function
    // returns.
    QApplication::sendEvent(target, &event);
}

// The widget's centre in global coordinates, for use with turnWheel.
QPoint centreOf(QWidget* w)
{
    return w->mapToGlobal(w->rect().center());
}

// The wheel scrolls the panel group by whole steps, and only over the group; lists under the
// pointer keep their choice.
TEST(ParGenWindow, WheelScrollsThePanelGroupOnlyOverIt)
{
    GuiApp app;
    ParametersDialog& w = startWithPlant(app);
    w.show();
    // The width is fixed at 460, so only the height of the request takes effect.
    w.resize(600, 400);   // smaller than the panels; the width stays
    QApplication::processEvents();
    EXPECT_EQ(w.size(), QSize(460, 400));
    QScrollBar* bar = find<QScrollArea>(w, "CPG")->verticalScrollBar();
    // The panels must be taller than the view, or there would be nothing to scroll.
    ASSERT_GT(bar->maximum(), 0);
    // The application-wide setting is saved here and restored at the end, as it outlives this
    // test.
    const int lines = QApplication::wheelScrollLines();
    // With 2 lines, one notch down moves the bar by 2 × kLineStep.
    QApplication::setWheelScrollLines(2);

    // Over a list: the group scrolls, the list keeps its choice.
    find<QComboBox>(w, "CB_Port1_Baudrate")->setFocus();
    // -120 is one notch towards the user, which scrolls down.
    turnWheel(find<QComboBox>(w, "CB_Device_Type_Type"), centreOf(find<QComboBox>(w, "CB_Device_Type_Type")), -120);
    EXPECT_EQ(bar->value(), 2 * ParametersDialog::kLineStep);
    EXPECT_EQ(find<QComboBox>(w, "CB_Device_Type_Type")->currentIndex(), 1);
    EXPECT_EQ(find<QComboBox>(w, "CB_Port1_Baudrate")->currentIndex(), 7);
    // Only the sign counts; 0 scrolls down.
    turnWheel(find<QScrollArea>(w, "CPG")->viewport(), centreOf(find<QScrollArea>(w, "CPG")->viewport()), 1);
    // +1 scrolls up by one full notch, back to the top.
    EXPECT_EQ(bar->value(), 0);
    turnWheel(find<QScrollArea>(w, "CPG")->viewport(), centreOf(find<QScrollArea>(w, "CPG")->viewport()), 0);
    // A zero delta is treated like a downward turn.
    EXPECT_EQ(bar->value(), 2 * ParametersDialog::kLineStep);

    // Over the title and the buttons: nothing scrolls.
    for (QWidget* outside : findAll(w, {"L_SW_Code", "Btn_OK"})) {
        turnWheel(outside, centreOf(outside), -120);
        EXPECT_EQ(bar->value(), 2 * ParametersDialog::kLineStep) << outside->objectName().toStdString();
    }
    // The start of a touchpad gesture is no turn.
    QWidget* group = find<QScrollArea>(w, "CPG")->viewport();
    // A touchpad ScrollBegin phase with no delta must not move the bar.
    turnWheel(group, centreOf(group), 0, Qt::ScrollBegin);
    EXPECT_EQ(bar->value(), 2 * ParametersDialog::kLineStep);

    // Restored here; the assertions that come before the setting is changed leave it untouched.
    QApplication::setWheelScrollLines(lines);
    w.hide();
}

// Checks the fixed width, the resizable height, the window buttons, the font, the background
// colour and the title and button strip heights.
TEST(ParGenWindow, WindowSizeFontAndColours)
{
    GuiApp app;
    ParametersDialog& w = startWithPlant(app);
    EXPECT_EQ(w.size(), QSize(460, 700));
    EXPECT_EQ(w.minimumWidth(), 460);
    EXPECT_EQ(w.maximumWidth(), 460);
    // The height can grow beyond the starting 700.
    EXPECT_GT(w.maximumHeight(), 700);
    // Neither a minimise nor a maximise button is shown.
    EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(w.font().family(), QStringLiteral("Verdana"));
    EXPECT_EQ(w.font().pixelSize(), 11);
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(248, 247, 237));
    EXPECT_EQ(find<QLabel>(w, "L_SW_Code")->text(), QStringLiteral("CS48213"));
    EXPECT_EQ(find(w, "P_Title")->height(), 69);
    EXPECT_EQ(find(w, "P_Button")->height(), 40);
    w.show();
    QApplication::processEvents();
    // The two buttons at the right end, OK first.
    EXPECT_LT(find<QPushButton>(w, "Btn_OK")->geometry().right(), find<QPushButton>(w, "Btn_Cancel")->x());
    // OK lies in the right half of the window, left of Cancel.
    EXPECT_GT(find<QPushButton>(w, "Btn_OK")->x(), 460 / 2);
    w.hide();
    // The lists offer fixed choices and cannot be typed into.
    EXPECT_FALSE(find<QComboBox>(w, "CB_Port0_Baudrate")->isEditable());
    EXPECT_EQ(find<QComboBox>(w, "CB_Port0_Parity")->count(), 3);
    EXPECT_EQ(find<QComboBox>(w, "CB_Port1_Serial")->itemText(0), QStringLiteral("RS232"));
}

// `caption` and `hint` are catalogue numbers for a control's text and its tooltip; 0 means that
// one is not checked.
struct TextCase {
    const char* control;
    int caption;
    int hint;
};

TEST(ParGenWindow, LanguageChangeReachesEveryCaptionAndThePanelHeadings)
{
    // Every caption and tooltip in the window, with the catalogue entry each must show.
    const TextCase table[] = {
        {"L_SW_Desc", 401, 0},
        {"Btn_OK", 402, 404},
        {"Btn_Cancel", 403, 405},
        {"L_Device_Type_Type", 455, 0},
        {"CB_Device_Type_Type", 0, 456},
        {"L_Port0_Baudrate", 407, 0},
        {"CB_Port0_Baudrate", 0, 408},
        {"L_Port0_Parity", 409, 0},
        {"CB_Port0_Parity", 0, 410},
        {"L_Port0_Device_ID", 411, 0},
        {"E_Port0_Device_ID", 0, 412},
        {"CB_Port0_Enable_Broadcast", 413, 414},
        {"L_Port1_Serial", 416, 0},
        {"CB_Port1_Serial", 0, 417},
        {"L_Port1_Baudrate", 418, 0},
        {"CB_Port1_Baudrate", 0, 419},
        {"L_Port1_Parity", 420, 0},
        {"CB_Port1_Parity", 0, 421},
        {"L_Port1_Device_ID", 422, 0},
        {"E_Port1_Device_ID", 0, 423},
        {"CB_Port1_Enable_Broadcast", 424, 425},
        {"L_Options_Offset_Registers", 427, 0},
        {"E_Options_Offset_Registers", 0, 428},
        {"L_Options_Offset_Status", 429, 0},
        {"E_Options_Offset_Status", 0, 430},
        {"L_Ethernet_IP", 432, 0},
        {"E_Ethernet_IP1", 0, 433},
        {"E_Ethernet_IP2", 0, 434},
        {"E_Ethernet_IP3", 0, 435},
        {"E_Ethernet_IP4", 0, 436},
        {"L_Ethernet_SM", 437, 0},
        {"E_Ethernet_SM1", 0, 438},
        {"E_Ethernet_SM2", 0, 439},
        {"E_Ethernet_SM3", 0, 440},
        {"E_Ethernet_SM4", 0, 441},
        {"CB_Ethernet_En_GAT", 442, 443},
        {"E_Ethernet_GAT1", 0, 444},
        {"E_Ethernet_GAT2", 0, 445},
        {"E_Ethernet_GAT3", 0, 446},
        {"E_Ethernet_GAT4", 0, 447},
    };
    QByteArray file;
    // A language file that maps entries 400 to 456 to "Testo" plus their number, so each text
    // reveals which entry it came from.
    for (int n = 400; n <= 456; ++n) file += "STR" + QByteArray::number(n) + " = Testo " + QByteArray::number(n) + "\n";
    GuiApp app;
    app.root.write("LANGUAGE/Italiano.lng", file);
    ParametersDialog& w = startWithPlant(app);

    // Labels and buttons carry their text differently; any other control yields a marker that no
    // catalogue text matches.
    const auto caption = [&](const TextCase& c) {
        QWidget* control = find(w, QString::fromLatin1(c.control));
        if (auto* l = qobject_cast<QLabel*>(control)) return l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(control)) return b->text();
        return QStringLiteral("<no caption>");
    };
    // The window title comes from entry 400; table rows are checked only where they give a number.
    const auto check = [&](const std::function<QString(int)>& text) {
        EXPECT_EQ(w.windowTitle(), text(400));
        for (const TextCase& c : table) {
            if (c.caption) {
                EXPECT_EQ(caption(c), text(c.caption)) << c.control;
            }
            if (c.hint) {
                EXPECT_EQ(find(w, QString::fromLatin1(c.control))->toolTip(), text(c.hint)) << c.control;
            }
        }
    };
    // The texts must first match the catalogue already loaded.
    check([&](int n) { return app.ctx.catalogue[n]; });
    const QStringList headings = {"1. Device Type", "2. Port 0 (RS485)", "3. Port 1 (RS232 / RS485)", "4. Options",
                                  "5. Ethernet"};
    const auto currentHeadings = [&] {
        QStringList current;
        for (CategoryPanel* p :
             findAll<CategoryPanel>(w, {"CP_Device_Type", "CP_Port0", "CP_Port1", "CP_Options", "CP_Ethernet"})) {
            current << p->heading();
        }
        return current;
    };
    EXPECT_EQ(currentHeadings(), headings);

    // The language is switched by name, then the catalogue is reloaded and the open windows are
    // told to retranslate.
    app.ctx.state.languageName = QStringLiteral("Italiano");
    errorOf(loadLanguage(app.ctx.catalogue, app.ctx.state));
    app.main->retranslateWindows();
    check([](int n) { return QStringLiteral("Testo %1").arg(n); });
    // The headings keep their number prefix and take new catalogue text.
    EXPECT_EQ(currentHeadings(), (QStringList{"1. Testo 454", "2. Testo 406", "3. Testo 415", "4. Testo 426",
                                              "5. Testo 431"}));
    // The fixed list entries and the full stops are never translated.
    EXPECT_EQ(find<QComboBox>(w, "CB_Device_Type_Type")->itemText(1), QStringLiteral("With Ethernet Port"));
    // A separator label between two bytes.
    EXPECT_EQ(find<QLabel>(w, "L_Ethernet_IP_Dot1")->text(), QStringLiteral("."));
    // The rules speak the language in use too.
    app.ctx.catalogue.set(476, QStringLiteral("ID fuori campo"));
    inWindow(app, [&](ParametersDialog& d) {
        find<QLineEdit>(d, "E_Port0_Device_ID")->setText(QStringLiteral("0"));
        QTest::mouseClick(find<QPushButton>(d, "Btn_OK"), Qt::LeftButton);
    });
    EXPECT_EQ(app.dialogs.texts(), QStringList{QStringLiteral("ID fuori campo")});
}

// A screen reader names a value without a caption of its own by its row's
// caption: the gateway's bytes by the gateway's check box, not by the row
// above it.
TEST(ParGenWindow, EveryValueIsNamedByTheCaptionOfItsRow)
{
    // Each value control paired with the catalogue entry of its row's caption.
    const std::pair<const char*, int> table[] = {
        {"CB_Device_Type_Type", 455},
        {"CB_Port0_Baudrate", 407},
        {"E_Port0_Device_ID", 411},
        {"CB_Port1_Serial", 416},
        {"E_Options_Offset_Status", 429},
        {"E_Ethernet_IP1", 432},
        {"E_Ethernet_IP4", 432},
        {"E_Ethernet_SM2", 437},
        {"E_Ethernet_GAT1", 442},
        {"E_Ethernet_GAT4", 442},
    };
    QByteArray file;
    for (int n = 400; n <= 456; ++n) file += "STR" + QByteArray::number(n) + " = Testo " + QByteArray::number(n) + "\n";
    GuiApp app;
    app.root.write("LANGUAGE/Italiano.lng", file);
    ParametersDialog& w = startWithPlant(app);
    // Before switching, the names match the catalogue loaded at startup.
    for (const auto& [control, caption] : table) {
        EXPECT_EQ(find(w, QString::fromLatin1(control))->accessibleName(), app.ctx.catalogue[caption]) << control;
    }
    app.ctx.state.languageName = QStringLiteral("Italiano");
    errorOf(loadLanguage(app.ctx.catalogue, app.ctx.state));
    app.main->retranslateWindows();
    // After retranslating, the accessible names follow the new language.
    for (const auto& [control, caption] : table) {
        EXPECT_EQ(find(w, QString::fromLatin1(control))->accessibleName(), QStringLiteral("Testo %1").arg(caption))
            << control;
    }
}

// A file that cannot be parsed is reported once, the window keeps what it showed before, and OK
// overwrites the broken file.
TEST(ParGenWindow, FileThatCannotBeParsedIsReportedAndOkWritesOverIt)
{
    GuiApp app;
    startWithPlant(app, "<Par_Gen><Port_0_DevID>42</Port_0_DevID></Par_Gen>");
    // A first opening shows the file's values.
    inWindow(app, [&](ParametersDialog& w) {
        EXPECT_EQ(find<QLineEdit>(w, "E_Port0_Device_ID")->text(), QStringLiteral("42"));
    });
    // The closing tag is missing, so parsing fails.
    app.root.write(kFile, "<Par_Gen><Port_0_DevID>7</Port_0_DevID>");
    inWindow(app, [&](ParametersDialog& w) {
        // The error is shown and the window still opens with what it showed.
        ASSERT_EQ(app.dialogs.shown.size(), 1u);
        EXPECT_EQ(app.dialogs.shown[0].kind, FakeDialogs::Kind::Error);
        EXPECT_TRUE(app.dialogs.shown[0].text.contains(QStringLiteral("ParGen.xml")));
        EXPECT_TRUE(w.isVisible());
        // Still 42 from the first opening, not the broken file's 7.
        EXPECT_EQ(find<QLineEdit>(w, "E_Port0_Device_ID")->text(), QStringLiteral("42"));
        find<QLineEdit>(w, "E_Port1_Device_ID")->setText(QStringLiteral("9"));
        QTest::mouseClick(find<QPushButton>(w, "Btn_OK"), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    });
    // Saving over the broken file adds no dialog; only the parse error is recorded.
    ASSERT_EQ(app.dialogs.shown.size(), 1u);
    // The values of the first file as the window showed them, and the edit.
    ParGenSet expected = parGenSetOf(*parseParGen("<Par_Gen><Port_0_DevID>42</Port_0_DevID></Par_Gen>"));
    expected.setText(ParId::Port1DevId, QStringLiteral("9"));
    EXPECT_EQ(app.root.read(kFile), writeParGen(expected));
}

// When writing fails, the error names the file, the window stays open, and the typed values
// remain.
TEST(ParGenWindow, SaveThatFailsKeepsTheWindowOpenWithTheUsersValues)
{
    GuiApp app;
    startWithPlant(app);
    inWindow(app, [&](ParametersDialog& w) {
        // The configuration's folder disappears while the window is open.
        QDir(app.root.file("PROJECTS/Plant")).removeRecursively();
        find<QLineEdit>(w, "E_Port0_Device_ID")->setText(QStringLiteral("17"));
        QTest::mouseClick(find<QPushButton>(w, "Btn_OK"), Qt::LeftButton);
        EXPECT_TRUE(w.isVisible());
        ASSERT_EQ(app.dialogs.shown.size(), 1u);
        EXPECT_EQ(app.dialogs.shown[0].kind, FakeDialogs::Kind::Error);
        EXPECT_TRUE(app.dialogs.shown[0].text.contains(QStringLiteral("ParGen.xml")));
        EXPECT_EQ(find<QLineEdit>(w, "E_Port0_Device_ID")->text(), QStringLiteral("17"));
    });
    // A failed save does not recreate the configuration's folder.
    EXPECT_FALSE(app.root.exists("PROJECTS/Plant"));
}

// After another configuration is opened, the window reads and writes that configuration's
// ParGen.xml and leaves Plant's alone.
TEST(ParGenWindow, AnotherConfigurationReadsItsOwnFile)
{
    GuiApp app;
    startWithPlant(app, "<Par_Gen><Port_0_DevID>42</Port_0_DevID></Par_Gen>");
    app.root.mkdir("PROJECTS/Other/bin");
    app.root.write("PROJECTS/Other/ParGen.xml", "<Par_Gen><Device_Type_Type>1</Device_Type_Type></Par_Gen>");
    inWindow(app, [&](ParametersDialog& w) {
        EXPECT_EQ(find<QLineEdit>(w, "E_Port0_Device_ID")->text(), QStringLiteral("42"));
    });
    // Uses the main window's open button and its list dialog, as a user would.
    withModal([&] { QTest::mouseClick(find<QPushButton>(*app.main, "Btn_Open"), Qt::LeftButton); },
               [&](QDialog& d) {
                   auto* list = d.findChild<QListWidget*>(QStringLiteral("ListBox1"));
                   list->setCurrentRow(0);   // "Other"
                   d.accept();
               });
    ASSERT_EQ(app.ctx.state.configuration.name, QStringLiteral("Other"));
    inWindow(app, [&](ParametersDialog& w) {
        // The Other file has no Port_0_DevID, so the field shows 1, not Plant's 42.
        EXPECT_EQ(find<QLineEdit>(w, "E_Port0_Device_ID")->text(), QStringLiteral("1"));
        EXPECT_TRUE(find<CategoryPanel>(w, "CP_Ethernet")->isVisible());
        QTest::mouseClick(find<QPushButton>(w, "Btn_OK"), Qt::LeftButton);
    });
    // OK writes Other's values in the full element order produced by writeParGen.
    EXPECT_EQ(app.root.read("PROJECTS/Other/ParGen.xml"), writeParGen(parGenSetOf(
        *parseParGen("<Par_Gen><Device_Type_Type>1</Device_Type_Type></Par_Gen>"))));
    // Plant's file keeps its original short form, since OK was not pressed while Plant was open.
    EXPECT_EQ(app.root.read(kFile), QByteArray("<Par_Gen><Port_0_DevID>42</Port_0_DevID></Par_Gen>"));
}

} // namespace
