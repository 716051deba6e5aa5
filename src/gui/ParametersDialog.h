#pragma once

#include <array>

#include <QDialog>
#include <QPixmap>

#include "core/params/ParameterSet.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class CategoryPanel;
struct AppContext;

// Edits the communication parameters of the open configuration: reads
// ParGen.xml each time it opens, checks the values on OK and writes the file.
// The 25 values live in the controls; ParGenSet carries them to and from the
// file.
class TFParGen : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 460;
    static constexpr int kClientHeight = 700;
    static constexpr int kHeaderHeight = 26;   // of every panel of CPG
    static constexpr int kLineStep = 20;       // pixels per scrolled line of CPG

    TFParGen(AppContext& ctx, QWidget* parent);

    void Set_Lang();
    void Btn_OKClick();
    // Part of what OK does: runs the rules, shows the first failure, and
    // returns whether every rule that applies holds.
    bool Controllo_Dati();
    void Move_GroupBoxs();
    void On_Change(QObject* sender);
    // A character typed in one of the twelve byte fields; a full stop is
    // swallowed (set to the null character) and moves the focus on.
    void KeyPress(QLineEdit* sender, QChar& key);
    // Returns the handled flag: false when the pointer is not over CPG.
    bool FormMouseWheel(int wheelDelta, const QPoint& globalPos);

    // The values the controls hold, and putting a set into them.
    ParGenSet values() const;
    void show_values(const ParGenSet& set);

    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QScrollArea* CPG;
    CategoryPanel* CP_Device_Type;
    CategoryPanel* CP_Port0;
    CategoryPanel* CP_Port1;
    CategoryPanel* CP_Options;
    CategoryPanel* CP_Ethernet;
    QComboBox* CB_Device_Type_Type;
    QComboBox* CB_Port0_Baudrate;
    QComboBox* CB_Port0_Parity;
    QLineEdit* E_Port0_Device_ID;
    QCheckBox* CB_Port0_Enable_Broadcast;
    QComboBox* CB_Port1_Serial;
    QComboBox* CB_Port1_Baudrate;
    QComboBox* CB_Port1_Parity;
    QLineEdit* E_Port1_Device_ID;
    QCheckBox* CB_Port1_Enable_Broadcast;
    QLineEdit* E_Options_Offset_Registers;
    QLineEdit* E_Options_Offset_Status;
    std::array<QLineEdit*, 4> E_Ethernet_IP;    // E_Ethernet_IP1 .. E_Ethernet_IP4
    std::array<QLineEdit*, 4> E_Ethernet_SM;
    std::array<QLineEdit*, 4> E_Ethernet_GAT;
    QCheckBox* CB_Ethernet_En_GAT;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
    // The chevrons of the panel headers: expanded, collapsed.
    std::array<QPixmap, 2> ImageList1;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void Order_TAB_Panels();
    void build_panels();

    AppContext& ctx_;
    std::array<QWidget*, kParCount> controls_{};   // by ParId
    std::array<QLineEdit*, 12> byteFields_{};      // the full-stop chain
};
