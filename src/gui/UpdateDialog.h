#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QDialog>

#include "core/update/EchoCheck.h"
#include "core/update/HandOff.h"
#include "core/update/HandOffPlan.h"
#include "core/update/UpdateLog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;

namespace cs48213::gui {

class AddressEntry;

struct AppContext;

// The last step of the update road: the user picks the COM port (device
// without Ethernet port) or types the device address (with Ethernet port),
// picks what to update, and the window hands image and firmware to the
// update program of that device type.
class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 449;

    UpdateDialog(AppContext& ctx, QWidget* parent);

    void retranslate();

    // Serial for an update over a COM port, Ethernet over UDP; the window takes its form
    // from it each time it opens.
    DeviceType deviceType() const { return deviceType_; }
    void setDeviceType(DeviceType type) { deviceType_ = type; }

    // `prefix` followed by the four tokens of the selected option and Read Back.
    QString updateOptions(const QString& prefix) const;
    // The address typed in the four edits, joined with ".".
    QString typedAddress() const;
    // The typed address in the form the echo check reached and the job
    // file and the settings keep: "010.1.2.3" is "10.1.2.3".
    QString deviceAddress() const;
    // The "." key of the address edits: moves on to the next edit (as if
    // tabbed into) and is itself discarded. Returns true when the key was
    // handled.
    bool handleAddressKey(QObject* sender, const QString& key);

    // The last echo check's result; nothing before the first.
    std::optional<EchoResult> lastEchoResult() const
    {
        return echo_ ? std::optional(echo_->result) : std::nullopt;
    }
    // The millisecond tick count of the echo check; a steady clock unless a
    // test gives its own.
    void setEchoClock(std::function<qint64()> clock) { echoClock_ = std::move(clock); }

    // The owner's answer to programStartRequested: shows the verdict in the
    // window and adds the record of the hand-off to the update log.
    void handOffEnded(const ProgramRun& run);
    // The run the verdict shown is about; nothing before the first hand-off
    // of this showing.
    const std::optional<ProgramRun>& lastRun() const { return lastRun_; }

signals:
    // Asks the owner to start an update program (the full path, and its
    // command line), to wait for it and to answer with handOffEnded; the
    // dialog stays open meanwhile.
    void programStartRequested(const QString& program, const QString& parameter);
    // Asks the owner to save the commissioning report of the open
    // configuration; the button is there once a verdict is shown.
    void reportRequested();
    // Asks the owner to show the whole output of the last run (Details),
    // and the configuration's update log (History), over this window.
    void detailsRequested();
    void historyRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The panels below the title and the address, each with its controls.
    void buildSerialPanel();
    void buildSearchPanel();
    void buildOptionsPanel();
    void buildVerdictPanel();
    void buildButtonPanel();
    void prepareForShowing();
    void orderTabs();
    void refreshPorts();
    // The port chosen in the list by its name, "COM33", whatever the entry
    // shows beside it; empty for none.
    QString chosenPort() const;
    void startUpdate();
    void rememberOptions();
    // What the window's controls say: the device type, port or address,
    // option and Read Back.
    HandOffChoice choice() const;
    // Takes the tool's update lock, or says who holds it.
    bool lockUpdate(HandOffPlan& plan);
    // The echo check of the typed address, off the user-interface thread;
    // true when the device answered.
    bool runEchoCheck();
    // The checks before the hand-off; when they find problems the user
    // decides whether to go on. `problems` gets what was found.
    bool checksAllowHandOff(const HandOffPlan& plan, QStringList& problems);
    // Notes what the log needs before the start, then asks for it.
    void handOff(std::unique_ptr<HandOffPlan> plan, const QString& parameter, const QStringList& problems);
    void showVerdict();
    // The verdict panel as high as the whole verdict, within the screen.
    void fitVerdict();
    void fitHeight();

    AppContext& ctx_;
    DeviceType deviceType_ = DeviceType::Serial;
    std::optional<EchoOutcome> echo_;
    std::function<qint64()> echoClock_;

    QWidget* titlePanel_;
    QLabel* softwareCode_;
    QLabel* softwareDescription_;
    QWidget* addressPanel_;                   // P_IP_Address
    QLabel* addressCaption_;
    AddressEntry* address_;                   // E_IP1 .. E_IP4
    QWidget* serialPanel_;                    // P_Serial
    QLabel* portCaption_;
    QComboBox* portList_;                     // CB_COM_Port
    QPushButton* rescanPortsButton_;          // Btn_COM_List
    QWidget* searchPanel_;                    // P_Eth_Search
    QLabel* deviceListCaption_;
    QPushButton* searchButton_;
    QTableWidget* deviceList_;                // ACG_List_Devices
    QCheckBox* findAllBox_;                   // CB_Find_All_ORV
    QWidget* optionsPanel_;                   // P_Options
    QLabel* optionCaption_;
    QComboBox* optionList_;                   // CB_Update_Options
    QCheckBox* readBackBox_;                  // CB_Update_Option_Read_Back
    QWidget* verdictPanel_;                   // P_Verdict, shown after a hand-off
    QScrollArea* verdictScroll_;              // SB_Verdict, holds L_Verdict
    QLabel* verdictLabel_;                    // L_Verdict
    QPushButton* detailsButton_;              // Btn_Details
    QPushButton* reportButton_;               // Btn_Report
    QWidget* buttonPanel_;
    QPushButton* historyButton_;              // Btn_History
    QPushButton* cancelButton_;
    QPushButton* updateButton_;

    std::optional<ProgramRun> lastRun_;
    std::optional<UpdateRecord> pendingRecord_;   // the hand-off under way
    std::unique_ptr<HandOffPlan> pendingPlan_;    // its plan, holding the update lock
};

} // namespace cs48213::gui
