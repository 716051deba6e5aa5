/*
 * Exercises the new-configuration and open-configuration windows as modal dialogs started from the
 * main window's step-1 buttons. Each test builds a GuiApp with its own folder tree under app.root
 * and may create PROJECTS subfolders, language files or a settings file before start(). It then
 * clicks or types inside withModal's callback and afterwards checks app.ctx.state.configuration,
 * the main window's name labels and the messages the fake dialogs recorded. createThroughWindow
 * and inOpenWindow wrap the button click and the modal handling. Language checks load a .lng file
 * into the catalogue and call retranslateWindows before reading the texts again.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "core/config/Configurations.h"
#include "core/config/SettingsFile.h"
#include "gui/MainWindow.h"
#include "gui/NewConfigurationDialog.h"
#include "gui/OpenConfigurationDialog.h"
#include "support/Find.h"
#include "support/GuiApp.h"
#include "core/texts/LanguageFile.h"
#include "core/util/Paths.h"
#include "core/config/ToolState.h"
#include "support/ResultText.h"

using namespace cs48213;
using namespace cs48213::gui;

namespace {

// Reads every row in display order, so a whole listing compares with one QStringList.
QStringList listLines(QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

// Creates `name` through the main window's step-1 button; `how` finishes the
// window (click OK, press Enter, ...). Returns the messages shown.
QStringList createThroughWindow(GuiApp& app, const QString& name,
                                  const std::function<void(NewConfigurationDialog&)>& how)
{
    // Cleared first so the returned list holds only messages from this showing, not from earlier
    // calls in the same test.
    app.dialogs.shown.clear();
    withModal([&] { QTest::mouseClick(find<QPushButton>(*app.main, "Btn_New"), Qt::LeftButton); },
               [&](QDialog& d) {
                   auto& w = static_cast<NewConfigurationDialog&>(d);
                   // The shown dialog must be the object the main window's accessor returns, which
                   // other tests inspect without showing it.
                   EXPECT_EQ(&d, &app.main->newConfigurationDialog());
                   // Each showing starts with an empty name field; once the window is active, the
                   // field has the focus, so typing goes straight into it.
                   EXPECT_TRUE(find<QLineEdit>(w, "E_New_Proj")->text().isEmpty());
                   EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
                   EXPECT_TRUE(find<QLineEdit>(w, "E_New_Proj")->hasFocus());
                   find<QLineEdit>(w, "E_New_Proj")->setText(name);
                   how(w);
               });
    return app.dialogs.texts();
}

// Has the finishing-step signature, so it can be passed directly to createThroughWindow.
void clickOk(NewConfigurationDialog& w)
{
    QTest::mouseClick(find<QPushButton>(w, "Btn_OK"), Qt::LeftButton);
}

TEST(NewProjectWindow, ErrorsInTheirOrderKeepTheWindowAndTheText)
{
    GuiApp app;
    app.root.mkdir("PROJECTS/Plant");
    app.start();
    struct Case {
        QString name;
        QString message;
    };
    // The empty-name message differs from the others in the case of "Project", so each case
    // expects its exact text. A refused name is checked before the folder exists; Plant exists
    // only for the second case.
    const Case cases[] = {
        {QString(), QStringLiteral("Error! Name Project is not valid")},
        {QStringLiteral("Plant"), QStringLiteral("Error! Name project is not valid because directory already exists")},
        {QStringLiteral("a/b"), QStringLiteral("Error! Name project is not valid")},
        {QStringLiteral(".."), QStringLiteral("Error! Name project is not valid")},
        // A hidden folder would never be listed in the open window.
        {QStringLiteral(".cfg"), QStringLiteral("Error! Name project is not valid")},
    };
    // Each name gets a fresh showing. OK with a refused name must leave the window open with the
    // typed text untouched.
    for (const Case& c : cases) {
        const QStringList shown = createThroughWindow(app, c.name, [&](NewConfigurationDialog& w) {
            clickOk(w);
            EXPECT_TRUE(w.isVisible()) << c.name.toStdString();
            EXPECT_EQ(find<QLineEdit>(w, "E_New_Proj")->text(), c.name);
        });
        // Exactly one message per refusal, and it must be an error box, not a warning or
        // information.
        EXPECT_EQ(shown, QStringList{c.message}) << c.name.toStdString();
        ASSERT_EQ(app.dialogs.shown.size(), 1u);
        EXPECT_EQ(app.dialogs.shown[0].kind, FakeDialogs::Kind::Error);
    }
    // After all refusals nothing was opened, so the main window still shows its no-configuration
    // label.
    EXPECT_FALSE(app.ctx.state.configuration.isOpen());
    EXPECT_EQ(label(*app.main, "L_Name_Conf"), QStringLiteral("None Configuration Opened "));
}

// A folder that cannot be made is reported as that, naming it and the
// system's reason; the name itself was fine.
TEST(NewProjectWindow, FolderThatCannotBeMadeIsNotCalledAnInvalidName)
{
    GuiApp app;
    app.start();
    // Replacing PROJECTS by a plain file makes creating PROJECTS/Plant fail in the file system,
    // while the name passes every check.
    ASSERT_TRUE(QDir(app.root.file("PROJECTS")).removeRecursively());
    app.root.write("PROJECTS", "a plain file where the folder belongs");
    const QStringList shown = createThroughWindow(app, QStringLiteral("Plant"), [](NewConfigurationDialog& w) {
        clickOk(w);
        EXPECT_TRUE(w.isVisible());
    });
    // The message names the folder with native separators and appends the system's reason for a
    // plain file in the path.
    EXPECT_EQ(shown, QStringList{QStringLiteral("Cannot create folder \"%1\": Not a directory")
                                     .arg(QDir::toNativeSeparators(app.root.file("PROJECTS/Plant")))});
}

TEST(NewProjectWindow, EnterActsExactlyLikeOk)
{
    GuiApp app;
    app.start();
    // Enter with an empty name: the same error box, the window stays.
    QStringList shown = createThroughWindow(app, QString(), [](NewConfigurationDialog& w) {
        // Return in the name field runs the same check as OK: an empty name gives the same error
        // and the window stays.
        QTest::keyClick(find<QLineEdit>(w, "E_New_Proj"), Qt::Key_Return);
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_EQ(shown, QStringList{QStringLiteral("Error! Name Project is not valid")});

    // The keypad's Enter creates the configuration and closes the window.
    shown = createThroughWindow(app, QStringLiteral(" Line 2"), [](NewConfigurationDialog& w) {
        // Keypad Enter arrives with KeypadModifier and must act like OK as well.
        QTest::keyClick(find<QLineEdit>(w, "E_New_Proj"), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(shown.isEmpty());
    // The leading space survives in both the folder and the configuration name, so the name is not
    // trimmed.
    EXPECT_TRUE(app.root.exists("PROJECTS/ Line 2/bin"));
    EXPECT_EQ(app.ctx.state.configuration.name, QStringLiteral(" Line 2"));
}

TEST(NewProjectWindow, EnterOnAButtonReachedByTabPressesIt)
{
    GuiApp app;
    app.start();
    QStringList shown = createThroughWindow(app, QStringLiteral("Line 3"), [](NewConfigurationDialog& w) {
        // Tab moves focus from the name field to OK; Return on the focused button presses it.
        QTest::keyClick(find<QLineEdit>(w, "E_New_Proj"), Qt::Key_Tab);
        ASSERT_TRUE(find<QPushButton>(w, "Btn_OK")->hasFocus());
        QTest::keyClick(find<QPushButton>(w, "Btn_OK"), Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(app.root.exists("PROJECTS/Line 3/bin"));
    EXPECT_EQ(app.ctx.state.configuration.name, QStringLiteral("Line 3"));

    // On OK with a refused name: the error box, the window stays.
    shown = createThroughWindow(app, QStringLiteral("Line 3"), [](NewConfigurationDialog& w) {
        QTest::keyClick(find<QLineEdit>(w, "E_New_Proj"), Qt::Key_Tab);
        QTest::keyClick(find<QPushButton>(w, "Btn_OK"), Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_TRUE(w.isVisible());
    });
    EXPECT_EQ(shown, QStringList{QStringLiteral("Error! Name project is not valid because directory already exists")});

    // On Cancel: closed, nothing created.
    shown = createThroughWindow(app, QStringLiteral("Other"), [](NewConfigurationDialog& w) {
        QTest::keyClick(find<QLineEdit>(w, "E_New_Proj"), Qt::Key_Tab);
        QTest::keyClick(find<QPushButton>(w, "Btn_OK"), Qt::Key_Tab);
        ASSERT_TRUE(find<QPushButton>(w, "Btn_Cancel")->hasFocus());
        QTest::keyClick(find<QPushButton>(w, "Btn_Cancel"), Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_FALSE(app.root.exists("PROJECTS/Other"));
    EXPECT_EQ(app.ctx.state.configuration.name, QStringLiteral("Line 3"));
}

TEST(NewProjectWindow, CreatedConfigurationBecomesTheOpenOne)
{
    GuiApp app;
    MainWindow& main = app.start();
    // With a valid name, OK shows no message at all.
    createThroughWindow(app, QStringLiteral("Plant North"), clickOk);
    EXPECT_TRUE(app.dialogs.shown.empty());
    const ToolState& s = app.ctx.state;
    EXPECT_EQ(s.configuration.name, QStringLiteral("Plant North"));
    EXPECT_EQ(s.configuration.folder, app.root.file("PROJECTS/Plant North"));
    EXPECT_EQ(s.configuration.parGenFile, app.root.file("PROJECTS/Plant North/ParGen.xml"));
    EXPECT_TRUE(app.root.exists("PROJECTS/Plant North/bin"));
    // Only the folder and its bin subfolder are made; ParGen.xml is recorded as the path but not
    // written.
    EXPECT_FALSE(app.root.exists("PROJECTS/Plant North/ParGen.xml"));
    // Both name labels switch from the none texts to the open text and the new name.
    EXPECT_EQ(label(main, "L_Name_Conf"), QStringLiteral("Opened Configuration of the Converter : "));
    EXPECT_EQ(label(main, "L_Name_Conf_L2"), QStringLiteral("Plant North"));
    // Creating or opening does not write the settings file.
    EXPECT_FALSE(app.root.exists(kSettingsFileName));

    // The open window shown next pre-selects it.
    app.root.mkdir("PROJECTS/Alpha");
    // Alpha is made after creation and still appears, so the list is read no earlier than the
    // showing. Sorted, the new configuration is row 1 and is pre-selected.
    withModal([&] { QTest::mouseClick(find<QPushButton>(main, "Btn_Open"), Qt::LeftButton); },
               [&](QDialog& d) {
                   auto& w = static_cast<OpenConfigurationDialog&>(d);
                   EXPECT_EQ(listLines(find<QListWidget>(w, "ListBox1")), (QStringList{"Alpha", "Plant North"}));
                   EXPECT_EQ(find<QListWidget>(w, "ListBox1")->currentRow(), 1);
                   EXPECT_EQ(w.chosenName(), QStringLiteral("Plant North"));
               });
}

TEST(NewProjectWindow, CancelChangesNothing)
{
    GuiApp app;
    app.root.mkdir("PROJECTS/Plant/bin");
    // A settings file naming Plant makes Plant the open configuration as soon as the app starts.
    StoredSettings settings;
    settings.projectName = QStringLiteral("Plant");
    app.root.write(kSettingsFileName, writeSettings(settings));
    MainWindow& main = app.start();
    // Both ways of leaving must change nothing: the Cancel button and closing the window itself.
    for (const bool byCloseBox : {false, true}) {
        createThroughWindow(app, QStringLiteral("Other"), [&](NewConfigurationDialog& w) {
            if (byCloseBox) {
                w.close();
            } else {
                QTest::mouseClick(find<QPushButton>(w, "Btn_Cancel"), Qt::LeftButton);
            }
            EXPECT_FALSE(w.isVisible());
        });
        EXPECT_FALSE(app.root.exists("PROJECTS/Other"));
        EXPECT_EQ(app.ctx.state.configuration.name, QStringLiteral("Plant"));
        EXPECT_EQ(label(main, "L_Name_Conf_L2"), QStringLiteral("Plant"));
    }
}

TEST(NewProjectWindow, LayoutTextsAndLanguage)
{
    GuiApp app;
    // STR100 to STR104 and STR108 to STR110 give, in order, the eight texts the lambda below
    // collects.
    app.root.write("LANGUAGE/Italiano.lng",
                   "STR100 = Nuova\nSTR101 = Crea\nSTR102 = Nome\nSTR103 = Va bene\nSTR104 = Annulla\n"
                   "STR108 = Nome qui\nSTR109 = Conferma\nSTR110 = Annulla la creazione\n");
    app.start();
    NewConfigurationDialog& w = app.main->newConfigurationDialog();
    EXPECT_EQ(w.size(), QSize(331, 162));
    // Equal minimum and maximum sizes fix the window's size, and it offers neither minimize nor
    // maximize buttons.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(label(w, "L_SW_Code"), QStringLiteral("CS48213"));
    const auto texts = [&] {
        return QStringList{w.windowTitle(),          label(w, "L_SW_Desc"),   label(w, "Label1"),
                           find<QPushButton>(w, "Btn_OK")->text(),     find<QPushButton>(w, "Btn_Cancel")->text(),
                           find<QLineEdit>(w, "E_New_Proj")->toolTip(), find<QPushButton>(w, "Btn_OK")->toolTip(),
                           find<QPushButton>(w, "Btn_Cancel")->toolTip()};
    };
    EXPECT_EQ(texts(), (QStringList{"Create New Configuration", "Create New Configuration",
                                    "Name of the new Configuration", "OK", "Cancel",
                                    "Insert here the name of new configuration",
                                    "Confirm the Name of new Configuration", "Cancel the New Configuration"}));
    // Switching language: set the name, load its file into the catalogue, then have the main
    // window retranslate its windows.
    app.ctx.state.languageName = QStringLiteral("Italiano");
    errorOf(loadLanguage(app.ctx.catalogue, app.ctx.state));
    app.main->retranslateWindows();
    EXPECT_EQ(texts(), (QStringList{"Nuova", "Crea", "Nome", "Va bene", "Annulla", "Nome qui", "Conferma",
                                    "Annulla la creazione"}));
    // The refusals come in the language in use.
    app.ctx.catalogue.set(107, QStringLiteral("Nome non valido"));
    // Setting catalogue entry 107 changes the empty-name refusal, so the message is looked up in
    // the catalogue when OK is pressed, not when the window is built.
    EXPECT_EQ(createThroughWindow(app, QString(), clickOk), QStringList{"Nome non valido"});
}

// Shows the open window through the main window and runs `script` in it.
void inOpenWindow(GuiApp& app, const std::function<void(OpenConfigurationDialog&)>& script)
{
    withModal([&] { QTest::mouseClick(find<QPushButton>(*app.main, "Btn_Open"), Qt::LeftButton); },
               [&](QDialog& d) {
                   // ASSERT inside the callback returns from the callback only, skipping the
                   // script when a different dialog is shown.
                   ASSERT_EQ(&d, &app.main->openConfigurationDialog());
                   script(static_cast<OpenConfigurationDialog&>(d));
               });
}

TEST(OpenConfWindow, ListsFoldersSortedAndPreSelectsTheFirstWhenNoneIsOpen)
{
    GuiApp app;
    // zeta, Alpha and beta are valid folders, and beta lacks a bin subfolder. The dot folder .git
    // and the plain readme.txt must not be listed.
    for (const char* dir : {"PROJECTS/zeta/bin", "PROJECTS/Alpha/bin", "PROJECTS/beta", "PROJECTS/.git"}) {
        app.root.mkdir(dir);
    }
    app.root.write("PROJECTS/readme.txt", "not a configuration");
    MainWindow& main = app.start();
    inOpenWindow(app, [&](OpenConfigurationDialog& w) {
        EXPECT_EQ(w.configurations(), (QStringList{"Alpha", "beta", "zeta"}));
        EXPECT_EQ(listLines(find<QListWidget>(w, "ListBox1")), w.configurations());
        // With nothing open, row 0 is pre-selected, and the list has focus once the window is
        // active.
        EXPECT_EQ(find<QListWidget>(w, "ListBox1")->currentRow(), 0);
        EXPECT_EQ(w.chosenName(), QStringLiteral("Alpha"));
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        EXPECT_TRUE(find<QListWidget>(w, "ListBox1")->hasFocus());
        // Choosing another line with the mouse, then OK.
        const QRect line = find<QListWidget>(w, "ListBox1")->visualItemRect(find<QListWidget>(w, "ListBox1")->item(2));
        // Clicking the centre of row 2 changes chosenName at once, before OK.
        QTest::mouseClick(find<QListWidget>(w, "ListBox1")->viewport(), Qt::LeftButton, {}, line.center());
        EXPECT_EQ(w.chosenName(), QStringLiteral("zeta"));
        QTest::mouseClick(find<QPushButton>(w, "Btn_OK"), Qt::LeftButton);
    });
    // OK opens the chosen folder: its name, its path and the ParGen.xml path inside it.
    EXPECT_EQ(app.ctx.state.configuration.name, QStringLiteral("zeta"));
    EXPECT_EQ(app.ctx.state.configuration.folder, app.root.file("PROJECTS/zeta"));
    EXPECT_EQ(app.ctx.state.configuration.parGenFile, app.root.file("PROJECTS/zeta/ParGen.xml"));
    EXPECT_EQ(label(main, "L_Name_Conf_L2"), QStringLiteral("zeta"));
    // The next showing pre-selects the open configuration; arrow keys choose too.
    inOpenWindow(app, [&](OpenConfigurationDialog& w) {
        // zeta, now open, is row 2 of three.
        EXPECT_EQ(find<QListWidget>(w, "ListBox1")->currentRow(), 2);
        QTest::keyClick(find<QListWidget>(w, "ListBox1"), Qt::Key_Up);
        EXPECT_EQ(w.chosenName(), QStringLiteral("beta"));
        QTest::keyClick(find<QListWidget>(w, "ListBox1"), Qt::Key_Return);   // Enter opens, as OK does
        EXPECT_FALSE(w.isVisible());
    });
    EXPECT_EQ(app.ctx.state.configuration.name, QStringLiteral("beta"));
}

TEST(OpenConfWindow, OpenNameDifferingOnlyInAsciiCaseIsFound)
{
    struct Case {
        const char* openFolder;   // the open configuration's folder name
        int row;                  // the line pre-selected
    };
    // Worked cases: "cITTà" differs from "Città" only in C/c, I/i and T/t, so row 1. "citta" ends
    // in a plain a instead of à, so no row matches and row 0 is taken. "Gone" has no folder and
    // also falls back to row 0.
    const Case cases[] = {
        {"PLANT NORTH", 2},
        {"plant north", 2},
        {"Città", 1},
        {"cITTà", 1},
        {"citta", 0},             // not found: the first line
        {"CITTÀ", 0},             // À is not ASCII: it must match exactly
        {"Zeta", 3},
        {"Gone", 0},
    };
    // A fresh app per case, so each pre-selection starts from the same four folders: Alpha, Città,
    // Plant North, zeta in list order.
    for (const Case& c : cases) {
        GuiApp app;
        for (const char* dir : {"PROJECTS/Città", "PROJECTS/Plant North", "PROJECTS/zeta", "PROJECTS/Alpha"}) {
            app.root.mkdir(QString::fromUtf8(dir));
        }
        app.start();
        // Sets the open configuration directly, bypassing the window, with the case's spelling.
        app.ctx.state.configuration = Configuration::open(app.ctx.state.projectsDir, QString::fromUtf8(c.openFolder));
        inOpenWindow(app, [&](OpenConfigurationDialog& w) {
            EXPECT_EQ(find<QListWidget>(w, "ListBox1")->currentRow(), c.row) << c.openFolder;
            // chosenName must follow the pre-selected row in every case.
            EXPECT_EQ(w.chosenName(), w.configurations().value(c.row)) << c.openFolder;
        });
    }
}

TEST(OpenConfWindow, ExactNameIsPreSelectedBeforeOneDifferingInCase)
{
    // "Alpha" and "alpha" side by side: Enter must open the open one, not
    // the first look-alike in the list, or the wrong device gets flashed.
    struct Case {
        const char* openFolder;
        const char* chosen;
    };
    // Worked cases: "alpha" matches row 1 exactly and wins over row 0, and "Alpha" matches row 0.
    // "ALPHA" has no exact match, so the first line equal apart from ASCII case, Alpha, is chosen.
    const Case cases[] = {{"alpha", "alpha"}, {"Alpha", "Alpha"}, {"ALPHA", "Alpha"}};
    for (const Case& c : cases) {
        GuiApp app;
        for (const char* dir : {"PROJECTS/Alpha", "PROJECTS/alpha", "PROJECTS/beta"}) app.root.mkdir(dir);
        app.start();
        openConfiguration(app.ctx.state, QString::fromUtf8(c.openFolder));
        inOpenWindow(app, [&](OpenConfigurationDialog& w) {
            ASSERT_EQ(w.configurations(), (QStringList{"Alpha", "alpha", "beta"}));
            EXPECT_EQ(find<QListWidget>(w, "ListBox1")->currentItem()->text(), QString::fromUtf8(c.chosen));
            // Return in the list opens the pre-selected line, so the state ends with that exact
            // spelling.
            QTest::keyClick(find<QListWidget>(w, "ListBox1"), Qt::Key_Return);
        });
        EXPECT_EQ(app.ctx.state.configuration.name, QString::fromUtf8(c.chosen)) << c.openFolder;
    }
}

// With PROJECTS empty, OK has nothing to open; both main labels keep their none texts.
TEST(OpenConfWindow, EmptyListAndOkLeavesNoConfigurationOpenWhenNoneWasChosen)
{
    GuiApp app;
    MainWindow& main = app.start();
    inOpenWindow(app, [&](OpenConfigurationDialog& w) {
        EXPECT_EQ(find<QListWidget>(w, "ListBox1")->count(), 0);
        EXPECT_TRUE(w.chosenName().isEmpty());
        QTest::mouseClick(find<QPushButton>(w, "Btn_OK"), Qt::LeftButton);
    });
    EXPECT_FALSE(app.ctx.state.configuration.isOpen());
    EXPECT_EQ(label(main, "L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    EXPECT_EQ(label(main, "L_Name_Conf_L2"), QStringLiteral("Use Step1 to open or create new configuration"));
}

TEST(OpenConfWindow, NameConfIsKeptBetweenShowingsWhenTheListIsEmpty)
{
    GuiApp app;
    app.root.mkdir("PROJECTS/Plant");
    app.start();
    inOpenWindow(app, [&](OpenConfigurationDialog& w) {
        QTest::mouseClick(find<QPushButton>(w, "Btn_Cancel"), Qt::LeftButton);
    });
    EXPECT_FALSE(app.ctx.state.configuration.isOpen());   // Cancel opened nothing
    // Row 0, Plant, was pre-selected, so chosenName holds it even though Cancel opened nothing.
    EXPECT_EQ(app.main->openConfigurationDialog().chosenName(), QStringLiteral("Plant"));
    // With the folder removed, the next showing has no rows and no selection, yet chosenName still
    // answers Plant.
    QDir(app.root.file("PROJECTS/Plant")).removeRecursively();
    inOpenWindow(app, [&](OpenConfigurationDialog& w) {
        EXPECT_EQ(find<QListWidget>(w, "ListBox1")->count(), 0);
        EXPECT_EQ(find<QListWidget>(w, "ListBox1")->selectedItems().size(), 0);
        EXPECT_EQ(w.chosenName(), QStringLiteral("Plant"));
    });
}

TEST(OpenConfWindow, CancelChangesNothingIncludingTheLabels)
{
    GuiApp app;
    app.root.mkdir("PROJECTS/Alpha");
    app.root.mkdir("PROJECTS/Beta");
    MainWindow& main = app.start();
    inOpenWindow(app, [&](OpenConfigurationDialog& w) {
        // Alpha is row 0 and pre-selected since nothing was open, so OK opens it.
        QTest::mouseClick(find<QPushButton>(w, "Btn_OK"), Qt::LeftButton);
    });
    ASSERT_EQ(app.ctx.state.configuration.name, QStringLiteral("Alpha"));
    for (const bool byCloseBox : {false, true}) {
        inOpenWindow(app, [&](OpenConfigurationDialog& w) {
            // Moving to Beta must not reach the state or the labels when the window is then
            // cancelled or closed.
            find<QListWidget>(w, "ListBox1")->setCurrentRow(1);
            if (byCloseBox) {
                w.close();
            } else {
                QTest::mouseClick(find<QPushButton>(w, "Btn_Cancel"), Qt::LeftButton);
            }
        });
        EXPECT_EQ(app.ctx.state.configuration.name, QStringLiteral("Alpha"));
        EXPECT_EQ(app.ctx.state.configuration.folder, app.root.file("PROJECTS/Alpha"));
        EXPECT_EQ(label(main, "L_Name_Conf_L2"), QStringLiteral("Alpha"));
    }
}

TEST(OpenConfWindow, DoubleClickOpensTheLine)
{
    GuiApp app;
    app.root.mkdir("PROJECTS/Alpha");
    app.root.mkdir("PROJECTS/Beta");
    app.start();
    inOpenWindow(app, [&](OpenConfigurationDialog& w) {
        const QRect line = find<QListWidget>(w, "ListBox1")->visualItemRect(find<QListWidget>(w, "ListBox1")->item(1));
        // As the window system sends it: a click, then the second press
        // as a double click, then its release.
        QTest::mouseClick(find<QListWidget>(w, "ListBox1")->viewport(), Qt::LeftButton, {}, line.center());
        QTest::mouseDClick(find<QListWidget>(w, "ListBox1")->viewport(), Qt::LeftButton, {}, line.center());
        QTest::mouseRelease(find<QListWidget>(w, "ListBox1")->viewport(), Qt::LeftButton, {}, line.center());
    });
    // The double click on row 1 opens Beta without pressing OK.
    EXPECT_EQ(app.ctx.state.configuration.name, QStringLiteral("Beta"));
}

TEST(OpenConfWindow, SizeTextsAndLanguage)
{
    GuiApp app;
    app.root.write("LANGUAGE/Deutsch.lng",
                   "STR200 = Offnen\nSTR201 = Bestehende\nSTR202 = Liste\nSTR203 = Gut\nSTR204 = Abbruch\n"
                   "STR205 = Waehlen\nSTR206 = Oeffnet\nSTR207 = Bricht ab\n");
    app.start();
    OpenConfigurationDialog& w = app.main->openConfigurationDialog();
    // Unlike the new-configuration window, this one starts at 377 by 351 but is not fixed in size.
    EXPECT_EQ(w.size(), QSize(377, 351));
    EXPECT_LT(w.minimumWidth(), w.maximumWidth());   // the user may resize it
    EXPECT_EQ(label(w, "L_SW_Code"), QStringLiteral("CS48213"));
    const auto texts = [&] {
        return QStringList{w.windowTitle(),     label(w, "L_SW_Desc"), label(w, "Label1"),
                           find<QPushButton>(w, "Btn_OK")->text(), find<QPushButton>(w, "Btn_Cancel")->text(),
                           find<QListWidget>(w, "ListBox1")->toolTip(),
                           find<QPushButton>(w, "Btn_OK")->toolTip(), find<QPushButton>(w, "Btn_Cancel")->toolTip()};
    };
    EXPECT_EQ(texts(), (QStringList{"Open Configuration", "Open an Existing Configuration",
                                    "List of Avaliable Configurations", "OK", "Cancel",
                                    "Select from this list the configuration to open",
                                    "Open the Selected Configuration", "Cancel open of Configuration"}));
    app.ctx.state.languageName = QStringLiteral("Deutsch");
    errorOf(loadLanguage(app.ctx.catalogue, app.ctx.state));
    app.main->retranslateWindows();
    EXPECT_EQ(texts(), (QStringList{"Offnen", "Bestehende", "Liste", "Gut", "Abbruch", "Waehlen", "Oeffnet",
                                    "Bricht ab"}));

    // The list grows with the window.
    w.show();
    const QSize before = find<QListWidget>(w, "ListBox1")->size();
    w.resize(500, 500);
    // One short wait processes events, so the resize reaches the layout before sizes are read.
    QTest::qWait(1);
    EXPECT_EQ(find<QListWidget>(w, "ListBox1")->width() - before.width(), 500 - 377);
    EXPECT_EQ(find<QListWidget>(w, "ListBox1")->height() - before.height(), 500 - 351);
    w.hide();
}

} // namespace
