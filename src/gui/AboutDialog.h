#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class ClickLabel;
struct AppContext;

// Names the software, its code, version and manual, and links to the maker's
// home page. Its texts are fixed English texts: it has no Set_Lang.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 425;
    static constexpr int kClientHeight = 148;

    TFAbout(AppContext& ctx, QWidget* parent);

    // Click on the address or the logo: the maker's home page. The box stays open.
    void Label4Click();

    QPushButton* LbButton1;
    ClickLabel* Image2;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    ClickLabel* Label4;
    QLabel* Label6;
    QLabel* Label8;
    QLabel* Label9;
    QLabel* Label10;
    QLabel* Label12;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    AppContext& ctx_;
};

// The maker's logo, drawn by the tool itself: a square picture.
QPixmap maker_logo(int side);
