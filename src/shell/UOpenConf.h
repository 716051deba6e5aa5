#pragma once

#include <QDialog>

class QListWidget;
class QPushButton;
struct AppContext;

// Lists the configurations inside PROJECTS and returns the chosen name.
class TFOpenConf : public QDialog {
    Q_OBJECT
public:
    TFOpenConf(AppContext& ctx, QWidget* parent);
    void Set_Lang();

    QString Name_Conf;
    QListWidget* ListBox1;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;

private:
    AppContext& ctx_;
};
