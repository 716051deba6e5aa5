#pragma once

#include <array>
#include <memory>
#include <optional>

#include <QStringList>
#include <QWidget>

#include "core/services/ProgramRunner.h"
#include "core/update/HandOff.h"
#include "core/texts/WebAddresses.h"

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace cs48213 {
class FileLock;
}

namespace cs48213::gui {

class AboutDialog;
class ClickLabel;
class NewConfigurationDialog;
class OpenConfigurationDialog;
class OptionsDialog;
class ParametersDialog;
class ServerVersionCheck;
class UpdateDialog;
struct AppContext;

// The main window: a fixed page of numbered steps. It prepares the work
// folders, the settings and the language when it is created, keeps the
// update-check timer, and saves the settings when it closes. It owns the
// dialogs and makes each on its first use, so the start shows the page
// without building six windows nobody may open; they report back through
// their signals, so no dialog knows another window.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFirstCheckDelayMs = 60000;
    static constexpr int kCheckIntervalMs = 7200000;
    // How long a step waits for the configuration's lock before it says who
    // holds it: long enough for a command line's write, short for a click.
    static constexpr int kGuiLockWaitMs = 1000;

    // Unless the context already names a version check, the timer asks the
    // maker's server, as the options window's check button does.
    explicit MainWindow(AppContext& ctx);
    ~MainWindow() override;

    // The dialogs, made on first use in the current language.
    AboutDialog& aboutDialog();
    NewConfigurationDialog& newConfigurationDialog();
    OpenConfigurationDialog& openConfigurationDialog();
    OptionsDialog& optionsDialog();
    ParametersDialog& parametersDialog();
    UpdateDialog& updateDialog();
    // The server check behind the options window's button and, by default, the timer.
    ServerVersionCheck& serverVersionCheck() { return *serverCheck_; }

    void retranslate();
    // Gives every window made so far the texts of the catalogue just loaded.
    void retranslateWindows();

    // Writes Cantavo.xml; shows the error and returns false when it cannot.
    bool saveSettings();
    // The update-check timer runs exactly when both internet options are set.
    // Turning a running timer on again keeps its countdown.
    void applyTimerRule();
    // One tick of the update-check timer: asks for a newer version, shows or
    // hides the link, and waits two hours for the next tick.
    void checkForUpdate();
    // Shows the message of start-up problems once the window exists.
    void reportStartupProblems();

    // Starts an update program and waits for its end without freezing the
    // tool, for at most the wait limit; the program goes on running after
    // that. `hiddenWindow` asks for a hidden program window. Returns how the
    // run ended, with the program's last output; shows nothing itself.
    ProgramRun startProgram(const QString& program, const QString& parameter, bool hiddenWindow);
    void setProgramWaitLimit(int ms) { programWaitLimitMs_ = ms; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The page: its controls made, given their fonts and frames, placed on
    // the step grid, and given their tab order and handlers.
    void buildPage();
    void makeControls();
    void styleControls();
    void placeControls();
    void connectControls();
    void showConfigurationCaption();
    // Makes `name` the open configuration; an empty name leaves none open.
    void useConfiguration(const QString& name);

    // The step buttons. Steps 2 and 3 need an open configuration.
    void createConfiguration();
    void openConfiguration();
    bool configurationIsOpen();
    // Takes the open configuration's lock, or shows who holds it.
    bool lockConfiguration(FileLock& lock);
    void editParameters();
    // Writes bin/bank.bin and bin/bankK.bin from ParGen.xml and shows the
    // update window for the device type. A ParGen.xml that cannot be parsed
    // or an image that cannot be written is shown, and the window stays shut.
    void updateDevice();
    // The update window's button: asks where, then writes the commissioning
    // report of the open configuration as a PDF.
    void saveReport();
    // The update window's Details and History boxes, shown over it.
    void showUpdateOutput();
    void showUpdateHistory();
    void showAbout();
    void showOptions();
    void openHomePage();
    // The new-version link in the language in use, when a check found one;
    // fitted left of the icon buttons.
    void showUpdateLink();
    void openLink(const QString& link);

    AppContext& ctx_;
    QString settingsProblem_;
    QStringList folderProblems_;   // work folders that could not be made, or a read-only tool's folder
    QString languageError_;
    QStringList languageWarnings_;   // texts of the language file cut to their longest length
    int programWaitLimitMs_ = kProgramWaitLimitMs;
    std::unique_ptr<ServerVersionCheck> serverCheck_;

    AboutDialog* about_ = nullptr;
    NewConfigurationDialog* newConfiguration_ = nullptr;
    OpenConfigurationDialog* openConfiguration_ = nullptr;
    OptionsDialog* options_ = nullptr;
    ParametersDialog* parameters_ = nullptr;
    UpdateDialog* update_ = nullptr;

    QLabel* configurationCaption_;   // L_Name_Conf
    QLabel* configurationName_;      // L_Name_Conf_L2
    QLabel* softwareCode_;
    QLabel* softwareDescription_;
    QFrame* configurationFrame_;     // Shape2
    QLabel* updateLink_;             // LL_Update
    bool newerVersionShown_ = false;   // the last check found a newer version
    QPushButton* aboutButton_;
    QPushButton* optionsButton_;
    QPushButton* closeButton_;
    QTimer* updateTimer_;
    QLabel* beginCaption_;
    std::array<QLabel*, 8> stepCaptions_;
    QFrame* separator_;              // Shape1
    ClickLabel* homePageLink_;       // L_Orvane
    QPushButton* updateDeviceButton_;   // Btn_CreateBin
    QPushButton* parametersButton_;     // Btn_Prm_Gen
    QPushButton* newButton_;
    QPushButton* openButton_;
};

} // namespace cs48213::gui
