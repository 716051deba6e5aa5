#pragma once

#include <array>

#include <QDialog>
#include <QPixmap>

#include "core/params/ParameterSet.h"
#include "core/texts/TextCatalogue.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace cs48213::gui {

class CategoryPanel;
struct AppContext;

// Edits the communication parameters of the open configuration: reads
// ParGen.xml each time it opens, checks the values on OK and writes the file.
// The 25 values live in the controls; ParGenSet carries them to and from the
// file.
class ParametersDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 460;
    static constexpr int kClientHeight = 700;
    static constexpr int kHeaderHeight = 26;   // of every panel of CPG
    static constexpr int kLineStep = 20;       // pixels per scrolled line of CPG

    // The headings of the five panels in the language of `catalogue`;
    // retranslate() sets them with every other text.
    using PanelHeadings = std::array<QString, 5>;
    static PanelHeadings panelHeadings(const TextCatalogue& catalogue);

    ParametersDialog(AppContext& ctx, QWidget* parent);

    void retranslate();
    // The values the controls hold.
    ParGenSet values() const;
    // A character typed in one of the twelve byte fields; a full stop is
    // swallowed (set to the null character) and moves the focus on.
    void handleByteFieldKey(QLineEdit* field, QChar& key);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void buildPanels();
    void arrangePanels();
    void prepareForShowing();
    // Each panel as high as its rows; the Ethernet panel only for a device
    // that has the port.
    void fitPanels();
    void showValues(const ParGenSet& set);
    // Runs the rules, shows the first failure, and returns whether every rule
    // that applies holds.
    bool checkValues();
    void showRefusedField(QLineEdit* field);
    void saveAndClose();
    // Returns the handled flag: false when the pointer is not over CPG.
    bool scrollByWheel(int wheelDelta, const QPoint& globalPos);

    AppContext& ctx_;
    std::array<QWidget*, kParCount> controls_{};   // by ParId
    std::array<QLineEdit*, 12> byteFields_{};      // the full-stop chain
    // The chevrons of the panel headers: expanded, collapsed.
    std::array<QPixmap, 2> chevrons_;

    QLabel* softwareCode_;
    QScrollArea* panelGroup_;                 // CPG
    CategoryPanel* deviceTypePanel_;
    CategoryPanel* port0Panel_;
    CategoryPanel* port1Panel_;
    CategoryPanel* optionsPanel_;
    CategoryPanel* ethernetPanel_;
    QComboBox* deviceTypeList_;
    QComboBox* port0BaudList_;
    QComboBox* port0ParityList_;
    QLineEdit* port0DeviceIdEdit_;
    QCheckBox* port0BroadcastBox_;
    QComboBox* port1SerialList_;
    QComboBox* port1BaudList_;
    QComboBox* port1ParityList_;
    QLineEdit* port1DeviceIdEdit_;
    QCheckBox* port1BroadcastBox_;
    QLineEdit* registerOffsetEdit_;
    QLineEdit* statusOffsetEdit_;
    std::array<QLineEdit*, 4> ipEdits_;        // E_Ethernet_IP1 .. E_Ethernet_IP4
    std::array<QLineEdit*, 4> maskEdits_;      // E_Ethernet_SM1 ..
    std::array<QLineEdit*, 4> gatewayEdits_;   // E_Ethernet_GAT1 ..
    QCheckBox* gatewayBox_;                    // CB_Ethernet_En_GAT
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

} // namespace cs48213::gui
