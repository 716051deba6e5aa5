#pragma once

#include <QDialog>

class QPushButton;
struct AppContext;

// Names the software, its code, version and manual; fixed English texts.
class TFAbout : public QDialog {
    Q_OBJECT
public:
    TFAbout(AppContext& ctx, QWidget* parent);

    QPushButton* LbButton1;

private:
    AppContext& ctx_;
};
