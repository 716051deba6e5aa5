#pragma once

#include <QDialog>

class QPushButton;
struct AppContext;

// Hands image and firmware to the update program of the device type.
class TFBoot : public QDialog {
    Q_OBJECT
public:
    TFBoot(AppContext& ctx, QWidget* parent);
    void Set_Lang();

    qint32 Form_Type = 0;
    QPushButton* Btn_Update;
    QPushButton* Btn_Cancel;

private:
    AppContext& ctx_;
};
