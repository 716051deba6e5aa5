#pragma once

#include <functional>

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
struct AppContext;

// The last step of the update road: the user picks the COM port (device
// without Ethernet port) or types the device address (with Ethernet port),
// picks what to update, and the window hands image and firmware to the
// update program of that device type.
class TFBoot : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 449;

    TFBoot(AppContext& ctx, QWidget* parent);

    // Prepares the window for Form_Type each time it opens.
    void FormShow();
    void Set_Lang();
    void Btn_UpdateClick();
    // `s_opt` with the four tokens of the selected option and Read Back.
    QString Update_Options(const QString& s_opt) const;
    // Writes Ethernet_Update.xml next to the tool; shows the error and
    // returns false when it cannot.
    bool Compile_XML_Parameter_New_Boot();
    // The echo check of the address in the four edits, off the user-interface
    // thread; true when the device answered.
    bool Send_Ping();
    void update_ComPort();
    void Btn_COM_ListClick();
    // The "." key of the address edits: moves on to the next edit and is
    // itself discarded. Returns true when the key was handled.
    bool KeyPress(QObject* sender, const QString& key);

    // The address typed in the four edits, joined with ".".
    QString typed_address() const;

    qint32 Form_Type = 0;   // 0 serial update, 1 UDP update
    qint32 ping_res = 0;    // the last echo check's result
    // The millisecond tick count of the echo check; a steady clock unless a
    // test gives its own.
    std::function<qint64()> Ping_Clock;

    QWidget* P_Title;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QWidget* P_IP_Address;
    QLabel* L_IP_Address;
    QLineEdit* E_IP1;
    QLineEdit* E_IP2;
    QLineEdit* E_IP3;
    QLineEdit* E_IP4;
    QWidget* P_Serial;
    QLabel* L_COM_Port;
    QComboBox* CB_COM_Port;
    QPushButton* Btn_COM_List;
    QWidget* P_Eth_Search;
    QLabel* L_List_Device;
    QPushButton* Btn_Search;
    QTableWidget* ACG_List_Devices;
    QCheckBox* CB_Find_All_ORV;
    QWidget* P_Options;
    QLabel* L_Update_Option;
    QComboBox* CB_Update_Options;
    QCheckBox* CB_Update_Option_Read_Back;
    QWidget* P_Button;
    QPushButton* Btn_Cancel;
    QPushButton* Btn_Update;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Set_Tab_Order();
    void Remember_Options();

    AppContext& ctx_;
    QString pingError_;
    bool pingNotPermitted_ = false;
};
