#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace cs48213::gui {

class ClickLabel;
struct AppContext;

// Names the software, its code, version and manual, and links to the maker's
// home page. Its texts are fixed English texts, the same in every language.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 425;
    static constexpr int kClientHeight = 148;

    AboutDialog(AppContext& ctx, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillValues();
    // Click on the address or the logo: the maker's home page. The box stays open.
    void openHomePage();

    AppContext& ctx_;
    QPushButton* okButton_;         // LbButton1
    ClickLabel* logo_;              // Image2
    QLabel* title_;                 // Label1
    QLabel* description_;           // Label2
    QLabel* versionCaption_;        // Label3
    ClickLabel* address_;           // Label4
    QLabel* codeCaption_;           // Label6
    QLabel* manualCaption_;         // Label8
    QLabel* code_;                  // Label9
    QLabel* version_;               // Label10
    QLabel* manual_;                // Label12
};

// The maker's logo, drawn by the tool itself: a square picture.
QPixmap makerLogo(int side);

} // namespace cs48213::gui
