#pragma once

#include <QDialog>

class QPushButton;
struct AppContext;

// Edits the communication parameters of the open configuration.
class TFParGen : public QDialog {
    Q_OBJECT
public:
    TFParGen(AppContext& ctx, QWidget* parent);
    void Set_Lang();

    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

private:
    AppContext& ctx_;
};
