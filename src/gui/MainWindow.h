#pragma once

#include <optional>

#include <QWidget>

#include "core/texts/WebAddresses.h"
#include "core/services/ProgramRunner.h"

class QFrame;
class QLabel;
class QPushButton;
class QTimer;
class ClickLabel;
struct AppContext;

// The main window: a fixed page of numbered steps. It prepares the work
// folders, the settings and the language when it is created, keeps the
// update-check timer, and saves the settings when it closes.
class TFCantavoFirmWare : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFirstCheckDelayMs = 60000;
    static constexpr int kCheckIntervalMs = 7200000;

    explicit TFCantavoFirmWare(AppContext& ctx);

    // The one click handler of the seven buttons; the first match wins.
    void Btn_Click(QObject* sender);
    void L_OrvaneClick();
    void LL_UpdateLinkClick(const QString& link);
    void Timer_UpdateTimer();

    void Set_Files();
    void Set_Lang();
    // Writes Cantavo.xml; shows the error and returns false when it cannot.
    bool Save_Setting();
    void Open_Project();
    void Create_New_Project();
    void Change_Language();
    // Starts an update program and waits for its end without freezing the
    // tool, for at most Program_Wait_Limit_Ms; the program goes on running
    // after that. `tipo` asks for a hidden program window. Returns how the
    // program ended: nothing when it could not start (the message names the
    // file and the reason) or still runs.
    std::optional<ProgramEnd> Start_Program(const QString& NomeSW, const QString& Parameter, bool tipo);
    // Writes bin/bank.bin and bin/bankK.bin from ParGen.xml and shows the
    // update window for the device type. A ParGen.xml that cannot be parsed
    // or an image that cannot be written is shown, and the window stays shut.
    void Update_Device();
    // 1 for a device with Ethernet port, 0 otherwise (also without ParGen.xml).
    int Get_DevideType();

    int Program_Wait_Limit_Ms = kProgramWaitLimitMs;   // tests shorten it

    // Timer_Update on exactly when both internet options are set. Turning an
    // running timer on again keeps its countdown.
    void Apply_Timer_Rule();

    // Shows the message of start-up problems once the window exists.
    void Report_Startup_Problems();

    QLabel* L_Name_Conf;
    QLabel* L_Name_Conf_L2;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QFrame* Shape2;
    QLabel* LL_Update;
    QPushButton* Btn_Info;
    QPushButton* Btn_Opz;
    QPushButton* Btn_Close;
    QTimer* Timer_Update;
    QLabel* L_Begin;
    QLabel* L_Step[8];
    QFrame* Shape1;
    ClickLabel* L_Orvane;
    QPushButton* Btn_CreateBin;
    QPushButton* Btn_Prm_Gen;
    QPushButton* Btn_New;
    QPushButton* Btn_Open;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void Set_Conf_Labels();

    AppContext& ctx_;
    QString settingsProblem_;
    QString languageError_;
};
