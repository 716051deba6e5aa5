#pragma once

#include <QDialog>

#include "texts/VersionCheck.h"

class QPushButton;
struct AppContext;

// Language, internet and table options of the tool.
class TFSoftOptions : public QDialog, public VersionCheck {
    Q_OBJECT
public:
    TFSoftOptions(AppContext& ctx, QWidget* parent);
    void Set_Lang();
    bool Check_Version() override;

    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

private:
    AppContext& ctx_;
};
