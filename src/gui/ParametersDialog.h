#pragma once

#include <array>

#include <QDialog>
#include <QPixmap>

#include <vector>

#include "core/params/ParameterPanels.h"
#include "core/params/ParameterSet.h"
#include "core/texts/TextCatalogue.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace cs48213::gui {

class AddressEntry;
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

    // The headings of the panels in the language of `catalogue`, numbered
    // from 1; retranslate() sets them with every other text.
    using PanelHeadings = std::array<QString, kParPanelCount>;
    static PanelHeadings panelHeadings(const TextCatalogue& catalogue);

    ParametersDialog(AppContext& ctx, QWidget* parent);

    void retranslate();
    // The values the controls hold.
    ParGenSet values() const;
    // A character typed in one of the byte fields of the address rows; a
    // full stop is swallowed (set to the null character) and moves the focus
    // on, from the last byte of a row to the first of the next.
    void handleByteFieldKey(QLineEdit* field, QChar& key);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void buildPanels();
    // A row of one value with its label, or of one flag; returns its control.
    QWidget* buildValueRow(QWidget* body, const ParRow& row, int place);
    // A row of four byte fields; returns the address entry.
    QWidget* buildAddressRow(QWidget* body, const ParRow& row, int place);
    static size_t panelIndexOf(ParId id);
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
    // The chevrons of the panel headers: expanded, collapsed.
    std::array<QPixmap, 2> chevrons_;

    QLabel* softwareCode_;
    QScrollArea* panelGroup_;                 // CPG
    std::array<CategoryPanel*, kParPanelCount> panels_{};   // as kParPanels
    std::array<QWidget*, kParPanelCount> lastRows_{};       // each panel's lowest control
    std::vector<AddressEntry*> addresses_;    // the address rows, top to bottom: the full-stop chain
    CategoryPanel* ethernetPanel_;            // CP_Ethernet
    QComboBox* deviceTypeList_;               // CB_Device_Type_Type
    QPushButton* okButton_;
    QPushButton* cancelButton_;
};

} // namespace cs48213::gui
